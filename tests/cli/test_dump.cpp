/*
 * Drives the `dump` command through lance_cli and judges each run by exit code, stdout and stderr.
 * The demo base fixes the figures a good load must give, and small files written to the temporary
 * directory provoke a failed load and a species that can't be computed. One test runs other
 * commands too, since it is about how any output ends when it is cut short. A failed load leaves
 * stdout empty, while an uncomputed species still yields a full JSON with its warnings on stderr.
 */
#include "outils_cli.hpp"

#include "commun/fixtures.hpp"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin {
namespace test_dump {
namespace {

using nlohmann::json;
using test::lance_cli;

TEST(cli_dump, base_de_demonstration_entierement_calculee) {
    // Under a French locale too: numbers in the JSON must keep their decimal point.
    const auto r = lance_cli({"dump", test::chemin_donnees("base.equ")}, {"LC_ALL=fr_FR.UTF-8"});
    // Stops here on failure: json::parse below throws on text that is not JSON, which would hide
    // the message.
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    const json doc = json::parse(r.sortie);
    EXPECT_EQ(doc["version_base"], 1);
    EXPECT_EQ(doc["date_base"], "15-12-26 10:00:00");
    EXPECT_EQ(doc["table_base"].size(), 31u);
    // Not one entry per record: the 31 base species and the 279 formed ones counted below make
    // 310.
    EXPECT_EQ(doc["liste_identifiants"].size(), 297u);
    EXPECT_EQ(doc["nombre_lignes_base"], 9537);
    std::size_t formees = 0;
    for (const char* table : {"table_aqueux", "table_mineraux", "table_gazeux", "table_organiques"})
        for (const auto& e : doc[table]) {
            EXPECT_TRUE(e["calcule"].get<bool>()) << e["identifiant"];
            ++formees;
            for (const auto& c : e["composeurs"])
                EXPECT_NE(c["categorie"], 0) << e["identifiant"];
        }
    // Without this total the loop would also pass on empty tables.
    EXPECT_EQ(formees, 279u);
    const json& oh = doc["table_aqueux"][0];
    EXPECT_EQ(oh["identifiant"], "OH[-]");
    EXPECT_EQ(oh["log_k"], -14.0);
    // 18.015 - 1.008 = 17.007, from a subtraction in floating point, hence a tolerance where log_k
    // is compared exactly.
    EXPECT_NEAR(oh["masse_molaire"].get<double>(), 18.015 - 1.008, 1e-12);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(oh["composition_atomique"][0], (json{{"nombre", -1.0}, {"numero_atome", -1}}));
}

TEST(cli_dump, echecs_au_chargement_sur_stderr_et_code_non_nul) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dossier = std::filesystem::temp_directory_path() /
                         ("kelvarin_cli_dump_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    const std::string mal_formee = (dossier / "mal.equ").string();
    // The file ends inside an open <Element>. The unnamed stream closes at the end of the
    // statement, so the text is on disk before the command reads it.
    std::ofstream(mal_formee)
        << "<Version>\n1\n</Version>\n<Date>\nd\n</Date>\n<Base>\n<Element>\n";
    const struct {
        std::vector<std::string> arguments;
        const char* debut_erreur;
    } cas[] = {
        {{"dump", test::chemin_donnees("base.equ"), "--atomes", "/nonexistent/atomes.ato"},
         "Hélas !: Fichier des atomes non trouvé...\n"
         "Le fichier « /nonexistent/atomes.ato » n'existe pas.\n"},
        {{"dump", "/nonexistent/base.equ"}, "Hélas !: Fichier de la base non trouvé..."},
        {{"dump", mal_formee}, "Hélas...: Impossible de charger "},
    };
    for (const auto& c : cas) {
        const auto r = lance_cli(c.arguments);
        EXPECT_NE(r.code, 0) << c.debut_erreur;
        EXPECT_EQ(r.sortie, "");
        // rfind from position 0 can only match at the start, so 0 means the message begins with
        // this text.
        EXPECT_EQ(r.erreurs.rfind(c.debut_erreur, 0), 0u) << r.erreurs;
    }
    // Reached even when a case fails, since the loop uses EXPECT and not ASSERT.
    std::filesystem::remove_all(dossier);
}

// A full disk or a file-size limit cut the output while the command still said 0: a script took
// half a JSON for the whole. The cut is said and the code is 1, small outputs (written at exit)
// and large ones (cut in the middle) alike.
TEST(cli_dump, sortie_coupee_dite_et_code_non_nul) {
    const std::string base = test::chemin_donnees("base.equ");
    // The last two print less than the output's buffer, flushed only at exit.
    const std::vector<std::string> commandes[] = {
        {"dump", base}, {"verifie", base, "--json"}, {"reactions", base, "Ca[2+]"}, {"--help"}};
    for (const auto& arguments : commandes) {
        SCOPED_TRACE(arguments.front());
        const auto entiere = lance_cli(arguments);
        // The full run must not carry the message, or finding it in the cut run would prove
        // nothing.
        ASSERT_EQ(entiere.erreurs.find("n'a pas pu être écrite"), std::string::npos);
        // The limit holds for stderr too: room is left for the message.
        const unsigned long limite = 512;
        // An output of 512 bytes or less would fit under the limit and never be cut.
        ASSERT_GT(entiere.sortie.size(), limite);
        const auto coupee = test::lance_cli_octets(arguments, limite);
        EXPECT_EQ(coupee.code, 1) << coupee.erreurs;
        EXPECT_NE(coupee.erreurs.find("Hélas: La sortie n'a pas pu être écrite : elle est "
                                      "incomplète."),
                  std::string::npos)
            << coupee.erreurs;
        EXPECT_LE(coupee.sortie.size(), limite);
    }
}

TEST(cli_dump, especes_non_calculees_nommees) {
    const auto dossier = std::filesystem::temp_directory_path() /
                         ("kelvarin_cli_cycle_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    const std::string base = (dossier / "cycle.equ").string();
    // A is formed from "Inconnue", which none of the lines added here define.
    std::ofstream(base) << test::entete()
                        << test::lignes({"<Element>", "<Identifiant>", "A", "</Identifiant>",
                                         "<Typegenerique>", "aqueux", "</Typegenerique>",
                                         "<Composition>", "1", "Inconnue", "</Composition>",
                                         "<Thermo>", "</Thermo>", "</Element>", "</Base>"});
    const auto r = lance_cli({"dump", base});
    // A warning and not a failure: the base loads, so the code stays 0, unlike the refused files
    // above.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.erreurs.find("attention: element non trouve"), std::string::npos) << r.erreurs;
    EXPECT_NE(r.erreurs.find("Espèces non calculées :\nA"), std::string::npos) << r.erreurs;
    EXPECT_FALSE(json::parse(r.sortie)["table_aqueux"][0]["calcule"].get<bool>());
    std::filesystem::remove_all(dossier);
}

} // namespace
} // namespace test_dump
} // namespace kelvarin
