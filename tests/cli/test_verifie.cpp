// kelvarin-cli verifie as a script or a CI job runs it: the report and the exit code.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace kelvarin {
namespace test_verifie {
namespace {

using nlohmann::json;
using test::lance_cli;
using test::lignes_de;

// A base with an unknown term (an error) and an ion without diameter (a warning).
std::string base_fautive() {
    // Each species is there for one purpose. H[+] is complete and gives no finding. H3[3+] is made
    // of three H[+], so its charge balances (3 × 1 = 3), and it has a conductivity; only its
    // <Rayon> is left out, which gives the zero diameter. Perdu has a log K but names a term that
    // no element defines. Adding or removing a field here can change the number of findings, and
    // the tests below compare the whole list.
    return test::entete() + test::lignes({"<Element>",
                                          "<Identifiant>",
                                          "H[+]",
                                          "</Identifiant>",
                                          "<Typegenerique>",
                                          "de_base",
                                          "</Typegenerique>",
                                          "<Charge>",
                                          "1",
                                          "</Charge>",
                                          "<Conductivite>",
                                          "349.6",
                                          "</Conductivite>",
                                          "<Representant de l'element>",
                                          "H",
                                          "</Representant de l'element>",
                                          "<Rayon>",
                                          "9",
                                          "</Rayon>",
                                          "</Element>",
                                          "<Element>",
                                          "<Identifiant>",
                                          "H3[3+]",
                                          "</Identifiant>",
                                          "<Typegenerique>",
                                          "aqueux",
                                          "</Typegenerique>",
                                          "<Charge>",
                                          "3",
                                          "</Charge>",
                                          "<Conductivite>",
                                          "1",
                                          "</Conductivite>",
                                          "<Composition>",
                                          "3",
                                          "H[+]",
                                          "</Composition>",
                                          "<Thermo>",
                                          "<Log K>",
                                          "1",
                                          "25",
                                          "</Log K>",
                                          "</Thermo>",
                                          "</Element>",
                                          "<Element>",
                                          "<Identifiant>",
                                          "Perdu",
                                          "</Identifiant>",
                                          "<Typegenerique>",
                                          "mineral",
                                          "</Typegenerique>",
                                          "<Composition>",
                                          "1",
                                          "Introuvable",
                                          "</Composition>",
                                          "<Thermo>",
                                          "<Log K>",
                                          "1",
                                          "25",
                                          "</Log K>",
                                          "</Thermo>",
                                          "</Element>",
                                          "</Base>"});
}

// Writes the faulty base before each test and removes it afterwards, so the text and JSON tests
// read the same input without depending on each other.
class cli_verifie : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // directory. Within one process the tests run one after another, so they can reuse the
        // name.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("kelvarin_cli_verifie_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dossier_);
        fautive_ = (dossier_ / "fautive.equ").string();
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before a test starts the command.
        std::ofstream(fautive_) << base_fautive();
    }
    // GoogleTest calls this even when an ASSERT has ended the test early, so the directory does
    // not stay behind.
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::filesystem::path dossier_;
    std::string fautive_;
};

TEST_F(cli_verifie, une_erreur_donne_le_code_1_et_une_ligne_par_constat) {
    const auto r = lance_cli({"verifie", fautive_});
    // One error is enough for code 1. The warning beside it would not be: the project's own bases,
    // further down, give warnings and code 0.
    EXPECT_EQ(r.code, 1) << r.erreurs;
    // Four columns separated by tabs: severity, code, species, message. The findings come in the
    // order of the species in the file, so the warning on H3[3+] stands before the error on Perdu.
    const std::vector<std::string> attendues = {
        "avertissement\tdiametre_nul\tH3[3+]\tL'espèce chargée « H3[3+] » (charge 3) a un "
        "diamètre d'ion nul.",
        "erreur\tterme_inconnu\tPerdu\t« Introuvable », dans la réaction de formation de "
        "« Perdu », ne désigne aucune espèce."};
    // The whole list is compared, so a third finding, for instance on H[+], would fail as well.
    EXPECT_EQ(lignes_de(r.sortie), attendues);
    // The load's own box for the unknown term would say the same thing twice.
    EXPECT_EQ(r.erreurs.find("element non trouve"), std::string::npos) << r.erreurs;
    // The summary has one count per code and goes to stderr, so stdout can be cut into columns
    // without skipping lines. Here the error comes first, unlike on stdout.
    EXPECT_EQ(lignes_de(r.erreurs),
              (std::vector<std::string>{"terme_inconnu : 1", "diametre_nul : 1"}));
}

TEST_F(cli_verifie, json_un_objet_par_constat) {
    const auto r = lance_cli({"verifie", fautive_, "--json"});
    EXPECT_EQ(r.code, 1) << r.erreurs;
    const json constats = json::parse(r.sortie);
    // Fatal, because the second element is read next.
    ASSERT_EQ(constats.size(), 2u);
    // The same finding as the second line of the text report, with its four columns as keys.
    // Comparing whole objects means that a missing or extra key fails.
    EXPECT_EQ(constats[1], (json{{"code", "terme_inconnu"},
                                 {"gravite", "erreur"},
                                 {"espece", "Perdu"},
                                 {"message", "« Introuvable », dans la réaction de formation de "
                                             "« Perdu », ne désigne aucune espèce."}}));
    // With --json the summary of counts is not printed either.
    EXPECT_EQ(r.erreurs, "");
}

// Both bases shipped with the project hold warnings only: a CI gate on them passes.
TEST(cli_verifie_bases, bases_du_projet_sans_erreur) {
    // The list holds strings, not references to the helpers' results, and it lives as long as the
    // loop, so the reference stays valid.
    for (const std::string& base : {test::chemin_donnees("base.equ"), test::chemin_minteq()}) {
        const auto r = lance_cli({"verifie", base, "--json"});
        EXPECT_EQ(r.code, 0) << base << r.erreurs;
        // No number of findings is fixed, so a base may gain or lose warnings without touching
        // this test. What is fixed is that none is an error.
        for (const auto& c : json::parse(r.sortie)) {
            EXPECT_EQ(c["gravite"], "avertissement") << c.dump();
            // The four keys are code, gravite, espece and message; a fifth would change the format
            // that scripts read.
            EXPECT_EQ(c.size(), 4u);
        }
    }
}

TEST(cli_verifie_bases, base_illisible_code_1_et_message) {
    const auto r = lance_cli({"verifie", "/nonexistent/base.equ"});
    // The same code as for a base with errors, unlike compare, which answers 2 for a base it
    // cannot read. A script tells the two apart by stdout: empty here, findings there.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie, "");
    // The full text is compared, down to the last line break, so the path must appear as it was
    // given and nothing may follow it.
    EXPECT_EQ(r.erreurs, "Hélas !: Fichier de la base non trouvé...\nLe fichier « "
                         "/nonexistent/base.equ » n'existe pas.\n");
}

} // namespace
} // namespace test_verifie
} // namespace kelvarin
