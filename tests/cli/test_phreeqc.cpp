// kelvarin-cli phreeqc: a PHREEQC database converted and written, its report on stdout, in a
// file or as JSON, and the exit code a script can gate on.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin {
namespace test_phreeqc {
namespace {

using nlohmann::json;
using test::lance_cli;

std::string dat(std::string_view nom) {
    // The view is turned into a string first because the two cannot be joined with +.
    return test::chemin_donnees_tests(std::string("phreeqc/") + std::string(nom));
}

void ecrit(const std::string& chemin, std::string_view texte) {
    std::ofstream(chemin, std::ios::binary) << texte;
}

// Three runs in a row: the conversion, then verifie and dump on the file it wrote. The conversion
// is asserted because the other two have nothing to read without it.
TEST(cli_phreeqc, ecrit_la_base_et_imprime_le_rapport) {
    QTemporaryDir dossier;
    const std::string sortie = dossier.filePath("phreeqc.equ").toStdString();
    const std::string rapport = dossier.filePath("rapport.txt").toStdString();
    const auto r = lance_cli({"phreeqc", dat("phreeqc.dat"), "-o", sortie, "--rapport", rapport});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_NE(r.sortie.find("Espèces converties : "), std::string::npos);
    EXPECT_NE(r.sortie.find("bloc EXCHANGE_SPECIES ignoré en entier"), std::string::npos);
    EXPECT_NE(r.sortie.find("« Alkalinity » non convertie"), std::string::npos);
    // The file must hold the same bytes as stdout. lit_fichier gives an optional, so a report that
    // was never written compares unequal and fails too.
    EXPECT_EQ(lit_fichier(rapport), r.sortie);
    // The written base is one the check finds no error in, at version 1.
    const auto v = lance_cli({"verifie", sortie});
    // Code 0 still allows warnings; it only rules out errors.
    EXPECT_EQ(v.code, 0) << v.sortie;
    const auto d = lance_cli({"dump", sortie});
    ASSERT_EQ(d.code, 0);
    EXPECT_EQ(json::parse(d.sortie)["version_base"], 1);
}

// --rapport replaced any file without a word, the .dat being converted included, and was
// written after the base: a report that could not be written left the base behind it. It is
// checked first, and an existing file is replaced only with --ecrase, as for -o.
TEST(cli_phreeqc, rapport_verifie_avant_toute_ecriture) {
    QTemporaryDir dossier;
    const std::string source = dossier.filePath("source.dat").toStdString();
    ASSERT_TRUE(std::filesystem::copy_file(dat("phreeqc.dat"), source));
    const std::string original = *lit_fichier(source);
    const std::string sortie = dossier.filePath("base.equ").toStdString();
    const std::string existant = dossier.filePath("existant.txt").toStdString();
    ecrit(existant, "à garder");
    const struct {
        std::string rapport;
        const char* raison;
    } cas[] = {
        {source, "est la base PHREEQC lue"},
        {dossier.filePath("./source.dat").toStdString(), "est la base PHREEQC lue"},
        {sortie, "est aussi le fichier de la base écrite (-o)"},
        {existant, "existe déjà : ajoutez --ecrase pour le remplacer."},
        {dossier.path().toStdString(), "est un dossier."},
        {dossier.filePath("absent/rapport.txt").toStdString(), "n'existe pas."},
    };
    for (const auto& c : cas) {
        const auto r = lance_cli({"phreeqc", source, "-o", sortie, "--rapport", c.rapport});
        EXPECT_EQ(r.code, 1) << c.rapport;
        EXPECT_NE(r.erreurs.find(c.raison), std::string::npos) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        EXPECT_FALSE(std::filesystem::exists(sortie)) << c.rapport;
    }
    EXPECT_EQ(lit_fichier(source), original);
    EXPECT_EQ(lit_fichier(existant), "à garder");
    // --ecrase replaces the existing report, never the .dat.
    const auto r = lance_cli({"phreeqc", source, "-o", sortie, "--rapport", existant, "--ecrase"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lit_fichier(existant), r.sortie);
    EXPECT_EQ(lance_cli({"phreeqc", source, "-o", sortie, "--rapport", source, "--ecrase"}).code,
              1);
    // Nor does -o, even with --ecrase.
    const auto sur_la_source = lance_cli({"phreeqc", source, "-o", source, "--ecrase"});
    EXPECT_EQ(sur_la_source.code, 1);
    EXPECT_NE(sur_la_source.erreurs.find("est la base PHREEQC lue"), std::string::npos)
        << sur_la_source.erreurs;
    EXPECT_EQ(lit_fichier(source), original);
}

TEST(cli_phreeqc, json_et_fichier_existant) {
    QTemporaryDir dossier;
    const std::string sortie = dossier.filePath("minteq.equ").toStdString();
    ecrit(sortie, "ancien");
    // An existing file is kept without --ecrase.
    auto r = lance_cli({"phreeqc", dat("minteq.v4.dat"), "-o", sortie, "--json"});
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(lit_fichier(sortie), "ancien");
    r = lance_cli({"phreeqc", dat("minteq.v4.dat"), "-o", sortie, "--json", "--ecrase"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const json j = json::parse(r.sortie);
    EXPECT_GT(j["converties"]["organique"].get<int>(), 100);
    EXPECT_GT(j["converties"]["mineral"].get<int>(), 100);
    bool no_check = false;
    for (const auto& e : j["ignorees"])
        no_check =
            no_check || e["raison"].get<std::string>().find("-no_check") != std::string::npos;
    EXPECT_TRUE(no_check);
    EXPECT_EQ(j["blocs_ignores"][0]["mot_cle"], "SURFACE_MASTER_SPECIES");
    EXPECT_FALSE(j["notes"].empty());
    // minteq.v4.dat gives no -dw: no ion gets a conductivity.
    EXPECT_GT(j["conductivites"]["ions"].get<int>(), 500);
    EXPECT_EQ(j["conductivites"]["absentes"], j["conductivites"]["ions"]);
}

TEST(cli_phreeqc, refus_sans_rien_ecrire) {
    QTemporaryDir dossier;
    const std::string vide = dossier.filePath("vide.dat").toStdString();
    ecrit(vide, "TITLE rien\nEND\n");
    struct cas {
        const char* nom;
        std::string fichier;
    } const cas_refus[] = {{"fichier absent", dossier.filePath("absent.dat").toStdString()},
                           {"dossier", dossier.path().toStdString()},
                           {"rien à convertir", vide}};
    for (const cas& c : cas_refus) {
        SCOPED_TRACE(c.nom);
        const std::string sortie = dossier.filePath("sortie.equ").toStdString();
        const auto r = lance_cli({"phreeqc", c.fichier, "-o", sortie});
        EXPECT_NE(r.code, 0);
        EXPECT_FALSE(r.erreurs.empty());
        EXPECT_FALSE(std::filesystem::exists(sortie));
        // The report of a refused conversion is told once.
        const std::string premier = "Espèces converties";
        const auto ici = r.erreurs.find(premier);
        if (ici != std::string::npos) {
            EXPECT_EQ(r.erreurs.find(premier, ici + 1), std::string::npos) << r.erreurs;
        }
    }
}

// The report keeps the base's rule for an existing file and never takes the base's place: a
// refusal writes neither file and leaves what was there.
TEST(cli_phreeqc, rapport_sans_perte) {
    QTemporaryDir dossier;
    const std::string sortie = dossier.filePath("base.equ").toStdString();
    const std::string rapport = dossier.filePath("rapport.txt").toStdString();
    struct cas {
        const char* nom;
        std::string rapport;
        bool rapport_existe, base_existe, ecrase, reussit;
    } const cas_rapport[] = {
        {"le fichier de la base", sortie, false, false, false, false},
        {"le fichier de la base, existant, avec --ecrase", sortie, false, true, true, false},
        {"le fichier de la base par un autre chemin",
         dossier.path().toStdString() + "/./../" + dossier.path().section('/', -1).toStdString() +
             "/base.equ",
         false, false, false, false},
        {"rapport existant sans --ecrase", rapport, true, false, false, false},
        {"rapport existant avec --ecrase", rapport, true, false, true, true},
    };
    for (const cas& c : cas_rapport) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(sortie);
        std::filesystem::remove(rapport);
        if (c.base_existe) ecrit(sortie, "ancienne base");
        if (c.rapport_existe) ecrit(rapport, "ancien rapport");
        std::vector<std::string> arguments = {"phreeqc", dat("phreeqc.dat"), "-o", sortie,
                                              "--rapport", c.rapport};
        if (c.ecrase) arguments.push_back("--ecrase");
        const auto r = lance_cli(arguments);
        if (c.reussit) {
            ASSERT_EQ(r.code, 0) << r.erreurs;
            EXPECT_EQ(lit_fichier(rapport), r.sortie);
            EXPECT_NE(lit_fichier(sortie)->find("<Element>"), std::string::npos);
            continue;
        }
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.erreurs.find("--rapport"), std::string::npos) << r.erreurs;
        EXPECT_EQ(r.erreurs.find("Base écrite"), std::string::npos) << r.erreurs;
        if (c.base_existe) {
            EXPECT_EQ(lit_fichier(sortie), "ancienne base");
        } else {
            EXPECT_FALSE(std::filesystem::exists(sortie));
        }
        if (c.rapport_existe) {
            EXPECT_EQ(lit_fichier(rapport), "ancien rapport");
        }
    }
}

// The pairs the conversion computes reach the base at the chosen temperatures and are what
// `thermo` reads back; a list that does not read writes nothing.
TEST(cli_phreeqc, temperatures_choisies) {
    QTemporaryDir dossier;
    const std::string sortie = dossier.filePath("llnl.equ").toStdString();
    auto r = lance_cli({"phreeqc", dat("llnl.dat"), "-o", sortie, "--temperatures", "25,0,a"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.erreurs.find("--temperatures"), std::string::npos) << r.erreurs;
    EXPECT_FALSE(std::filesystem::exists(sortie));

    r = lance_cli(
        {"phreeqc", dat("llnl.dat"), "-o", sortie, "--temperatures", "60, 0,25", "--json"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const json j = json::parse(r.sortie);
    EXPECT_EQ(j["paires"]["temperatures"], json::parse("[0, 25, 60]"));
    EXPECT_GT(j["paires"]["ecrites"].get<int>(), 2000);
    EXPECT_GT(j["enthalpies"]["absentes"].get<int>(), 0);
    EXPECT_FALSE(j["desaccords"].empty());
    // Calcite: llnl.dat's expression for Calcite + H+ = Ca++ + HCO3-, reversed, at 60 °C.
    const auto t = lance_cli({"thermo", sortie, "Calcite(s)", "--temperature", "60", "--json"});
    ASSERT_EQ(t.code, 0) << t.erreurs;
    const json c = json::parse(t.sortie);
    ASSERT_EQ(c["paires"].size(), 3u) << t.sortie;
    EXPECT_NEAR(c["log_k"][0]["log_k"].get<double>(), -1.320267, 1e-6) << t.sortie;
    EXPECT_EQ(c["log_k"][0]["methode"], "paire");
}

} // namespace
} // namespace test_phreeqc
} // namespace kelvarin
