// kelvarin-cli exporte-phreeqc: a base written as a PHREEQC database, which `phreeqc` converts
// back with the temperatures the report names; refusals leave the destination as it was.

#include "outils_cli.hpp"

#include "commun/base_comparaison.hpp"
#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace kelvarin {
namespace test_exporte_phreeqc {
namespace {

using nlohmann::json;
using test::lance_cli;

// Binary mode keeps line ends as given, and an existing file is truncated. The stream is closed on
// return, so a command run next sees the whole text.
void ecrit(const std::string& chemin, std::string_view texte) {
    std::ofstream(chemin, std::ios::binary) << texte;
}

// A round trip: llnl.dat becomes a base, the base a PHREEQC file, and that file a base again. The
// 1122 minerals must be counted both on export and on the way back, with nothing ignored.
TEST(cli_exporte_phreeqc, llnl_converti_exporte_et_reconverti) {
    QTemporaryDir dossier;
    const std::string equ = dossier.filePath("llnl.equ").toStdString();
    const std::string dat = dossier.filePath("llnl.dat").toStdString();
    const std::string relu = dossier.filePath("relu.equ").toStdString();
    ASSERT_EQ(
        lance_cli({"phreeqc", test::chemin_donnees_tests("phreeqc/llnl.dat"), "-o", equ}).code, 0);
    auto r = lance_cli({"exporte-phreeqc", equ, "-o", dat, "--json"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const json j = json::parse(r.sortie);
    // nlohmann compares integers and floating-point numbers by value, so 25 here also matches
    // 25.0.
    EXPECT_EQ(j["temperatures"], json::parse("[0.01, 25, 60, 100, 150, 200, 250, 300]"));
    EXPECT_EQ(j["non_exportees"], json::array());
    EXPECT_EQ(j["ecrites"]["mineral"], 1122);
    // Guards the loop below, which would pass on an empty list.
    ASSERT_GT(j["ajustements"].size(), 1000u);
    for (const json& a : j["ajustements"])
        EXPECT_FALSE(a["approchee"].get<bool>()) << a["identifiant"];
    // The text report names the temperatures to convert back with.
    r = lance_cli({"exporte-phreeqc", equ, "-o", dat, "--ecrase"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // The final period and line break pin the end of the list: a ninth temperature would fail.
    EXPECT_NE(r.sortie.find("--temperatures 0.01,25,60,100,150,200,250,300.\n"), std::string::npos)
        << r.sortie;
    // Given the same eight temperatures the report has just named.
    r = lance_cli(
        {"phreeqc", dat, "-o", relu, "--temperatures", "0.01,25,60,100,150,200,250,300", "--json"});
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const json c = json::parse(r.sortie);
    EXPECT_EQ(c["ignorees"], json::array());
    EXPECT_EQ(c["blocs_ignores"], json::array());
    EXPECT_EQ(c["converties"]["mineral"], 1122);
}

TEST(cli_exporte_phreeqc, refus_sans_rien_ecrire) {
    QTemporaryDir dossier;
    const std::string base = dossier.filePath("base.equ").toStdString();
    const std::string non_resolue = dossier.filePath("non_resolue.equ").toStdString();
    const std::string existant = dossier.filePath("existant.dat").toStdString();
    ecrit(base, test::base_comparee());
    // Swaps H[+] for Xx[+] in one composition, which leaves a species that can't be resolved.
    ecrit(non_resolue, test::remplace(test::base_comparee(), "1\nHCO3[-]\n1\nH[+]\n</Composition>",
                                      "1\nHCO3[-]\n1\nXx[+]\n</Composition>"));
    // Known content that shows at the end whether a refused export touched the file.
    ecrit(existant, "ancien");
    // The second case passes --ecrase so that the unresolved species, not the existing file, is
    // what stops it. The third aims at a directory that was not created, and the last gives no
    // destination, so the error must name the option.
    const struct {
        std::vector<std::string> arguments;
        std::string erreur;
    } cas[] = {
        {{"exporte-phreeqc", base, "-o", existant}, "existe déjà : il n'a pas été remplacé."},
        {{"exporte-phreeqc", non_resolue, "-o", existant, "--ecrase"},
         "espèce(s) non résolue(s) : rien n'a été écrit."},
        {{"exporte-phreeqc", base, "-o", dossier.filePath("absent/x.dat").toStdString()},
         "n'a pas pu être écrit"},
        {{"exporte-phreeqc", base}, "--sortie"},
    };
    for (const auto& c : cas) {
        const auto r = lance_cli(c.arguments);
        EXPECT_NE(r.code, 0) << c.erreur;
        EXPECT_NE(r.erreurs.find(c.erreur), std::string::npos) << r.erreurs;
        EXPECT_EQ(r.sortie, "");
        // Each line of the message once: its detail was once printed a second time.
        std::set<std::string> vues;
        std::istringstream lignes(r.erreurs);
        // insert gives false for a line already seen; empty lines may repeat.
        for (std::string ligne; std::getline(lignes, ligne);)
            EXPECT_TRUE(ligne.empty() || vues.insert(ligne).second) << r.erreurs;
    }
    // Checked once after all the cases, the one allowed to overwrite included. A deleted file
    // would fail too, as an empty optional never equals a text.
    EXPECT_EQ(lit_fichier(existant), "ancien");
}

} // namespace
} // namespace test_exporte_phreeqc
} // namespace kelvarin
