// kelvarin-cli compare and importe as a script or a version-control hook runs them: what they
// print, their exit codes and the bases they write.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace kelvarin {
namespace test_compare {
namespace {

using test::lance_cli;
using test::lignes_de;

// Changes the first occurrence only. When the text to replace is missing, the test is marked
// failed and the input comes back unchanged; EXPECT is used because ASSERT cannot return from a
// function that yields a value.
std::string remplace(std::string texte, const std::string& avant, const std::string& apres) {
    const std::size_t p = texte.find(avant);
    EXPECT_NE(p, std::string::npos) << avant;
    if (p != std::string::npos) texte.replace(p, avant.size(), apres);
    return texte;
}

class compare_cli : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so every test has its own directory, removed
    // with it, and file names such as refus.equ cannot clash between tests.
    QTemporaryDir dossier;
    const std::string demo = test::chemin_donnees("base.equ");
    const std::string minteq = test::chemin_minteq();

    // Builds the path without creating anything, which lets a test name a file that must not
    // exist.
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }
    std::string ecrit(const char* nom, const std::string& contenu) const {
        // Binary mode keeps each \n as it is on every platform. The stream is a temporary, closed
        // at the end of this statement, so the file is complete before its path is handed to the
        // program. An earlier file of that name is overwritten.
        std::ofstream(chemin(nom), std::ios::binary) << contenu;
        return chemin(nom);
    }

    // The demo base with one log K changed, one species renamed, one deleted, one added: none
    // of the four is a term of another species.
    std::string copie_modifiee() const {
        std::string texte = lit_fichier(demo).value_or("");
        // The newlines and the 25 on the next line tie the match to a whole log K entry at 25 °C.
        // As remplace stops at the first match, Aragonite(s) must stay the first species of the
        // demo base with this value.
        texte = remplace(texte, "\n8.336\n25\n", "\n8.4\n25\n");
        texte = remplace(texte, "<Identifiant>\nDolomite(s)\n",
                         "<Identifiant>\nDolomite-ordonnee(s)\n");
        // Cuts out the whole Siderite(s) block: from its identifier, back to the nearest opening
        // <Element>, then forward to the closing tag. The 11 is the length of "</Element>" plus
        // its newline, so no blank line remains.
        const std::size_t siderite = texte.find("<Identifiant>\nSiderite(s)\n");
        const std::size_t debut_bloc = texte.rfind("<Element>\n", siderite);
        const std::size_t fin_bloc = texte.find("</Element>\n", siderite) + 11;
        texte.erase(debut_bloc, fin_bloc - debut_bloc);
        // clang-format off
        return remplace(texte, "</Base>\n",
            test::lignes({"<Element>", "<Identifiant>", "Portlandite(s)", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
                          "<Composition>", "1", "Ca[2+]", "2", "H2O", "-2", "H[+]", "</Composition>",
                          "<Thermo>", "<Log K>", "22.8", "25", "</Log K>", "</Thermo>", "</Element>"}) + "</Base>\n");
        // clang-format on
    }
};

TEST_F(compare_cli, une_base_et_elle_meme_rien_et_code_0) {
    for (bool json : {false, true}) {
        std::vector<std::string> arguments = {"compare", demo, demo};
        if (json) arguments.push_back("--json");
        const auto e = lance_cli(arguments);
        EXPECT_EQ(e.code, 0) << e.erreurs;
        // No difference is an empty array in JSON, so a script can still parse the output, but no
        // text at all in plain mode.
        EXPECT_EQ(e.sortie, json ? "[]\n" : "");
        EXPECT_EQ(e.erreurs, "");
    }
}

TEST_F(compare_cli, les_quatre_changements_exactement_et_code_1) {
    const std::string copie = ecrit("copie.equ", copie_modifiee());
    const auto e = lance_cli({"compare", demo, copie});
    EXPECT_EQ(e.code, 1) << e.erreurs;
    const std::vector<std::string> lignes = lignes_de(e.sortie);
    ASSERT_EQ(lignes.size(), 4u) << e.sortie;
    // Only the start is compared: the free enthalpy changes along with log K, and its figures are
    // not pinned here.
    EXPECT_TRUE(lignes[0].starts_with(
        "Modifiée\tmineral\tAragonite(s)\tLog K à 25 °C : 8.336 → 8.4 ; Enthalpie libre : "))
        << lignes[0];
    // Dolomite(s) keeps everything but its name, so it gives one rename line instead of a removal
    // and an addition. Siderite(s) and Portlandite(s) are not paired this way and keep a line
    // each.
    EXPECT_EQ(lignes[1], "Renommée ?\tmineral\tDolomite(s)\tIdentifiant : Dolomite(s) → "
                         "Dolomite-ordonnee(s)");
    EXPECT_EQ(lignes[2], "Seulement ici\tmineral\tSiderite(s)");
    EXPECT_EQ(lignes[3], "Seulement dans l'autre base\tmineral\tPortlandite(s)");
    // The count goes to stderr, leaving stdout with just the four lines, one per species.
    EXPECT_NE(e.erreurs.find("4 espèce(s) différente(s)"), std::string::npos) << e.erreurs;

    const auto j = lance_cli({"compare", demo, copie, "--json"});
    EXPECT_EQ(j.code, 1);
    const nlohmann::json tableau = nlohmann::json::parse(j.sortie);
    ASSERT_EQ(tableau.size(), 4u);
    EXPECT_EQ(tableau[0]["etat"], "modifiee");
    EXPECT_EQ(tableau[0]["nature"], "mineral");
    EXPECT_EQ(tableau[0]["identifiant"], "Aragonite(s)");
    // Field values are strings in the JSON, written as in the text output, not numbers.
    EXPECT_EQ(tableau[0]["champs"][0],
              (nlohmann::json{{"champ", "log_k"}, {"ici", "8.336"}, {"ailleurs", "8.4"}}));
    EXPECT_EQ(tableau[1]["etat"], "renommee");
    EXPECT_EQ(tableau[2]["etat"], "seulement_ici");
    EXPECT_EQ(tableau[3]["etat"], "seulement_ailleurs");
    // Portlandite(s) has three components in the file, yet this array is empty: it does not give
    // the composition of a species found on one side only.
    EXPECT_EQ(tableau[3]["composants"], nlohmann::json::array());
}

// A sorted copy: thousands of lines moved, one line said, and the same species (code 0).
TEST_F(compare_cli, copie_triee_une_ligne) {
    // Stops the test if sorting fails, as there would be no valid copy to compare.
    ASSERT_EQ(lance_cli({"trie", demo, "-o", chemin("triee.equ")}).code, 0);
    const auto e = lance_cli({"compare", demo, chemin("triee.equ")});
    EXPECT_EQ(e.code, 0) << e.erreurs;
    const std::vector<std::string> lignes = lignes_de(e.sortie);
    ASSERT_EQ(lignes.size(), 1u) << e.sortie;
    EXPECT_TRUE(lignes[0].starts_with("Ordre différent\t")) << lignes[0];
}

TEST_F(compare_cli, base_illisible_code_2) {
    const std::string cassee = ecrit("cassee.equ", "<Version>\n1\n</Version>\n");
    // The unreadable base is tried in each position, once absent and once broken. Code 2 keeps
    // this apart from code 1, which means that differences were found.
    for (const auto& paire : std::vector<std::pair<std::string, std::string>>{
             {demo, chemin("absente.equ")}, {cassee, demo}}) {
        const auto e = lance_cli({"compare", paire.first, paire.second});
        EXPECT_EQ(e.code, 2) << paire.first << " " << paire.second;
        EXPECT_EQ(e.sortie, "");
        EXPECT_NE(e.erreurs, "");
    }
}

// Either base unreadable: import says which, with code 1 (compare's 2 is diff's habit), and writes
// nothing.
TEST_F(compare_cli, importe_base_illisible_code_1_sans_rien_ecrire) {
    const std::string cassee = ecrit("cassee.equ", "<Version>\n1\n</Version>\n");
    const std::string absente = chemin("absente.equ");
    // The third value is the base that the message must name. In the first two rows the same
    // absent file changes sides, so blaming a fixed position would fail one of them.
    for (const auto& [ici, ailleurs, fautive] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{demo, absente, absente},
                                                                        {absente, demo, absente},
                                                                        {cassee, minteq, cassee},
                                                                        {demo, cassee, cassee}}) {
        const auto e =
            lance_cli({"importe", ici, ailleurs, "Ag2CO3(s)", "-o", chemin("refus.equ")});
        EXPECT_EQ(e.code, 1) << ici << " " << ailleurs;
        EXPECT_EQ(e.sortie, "");
        // Looks for the file name alone, so the test does not depend on how the directory is
        // printed.
        EXPECT_NE(e.erreurs.find(std::filesystem::path(fautive).filename().string()),
                  std::string::npos)
            << e.erreurs;
        // lit_fichier gives no value when the file is absent, which is how the tests see that
        // nothing was written.
        EXPECT_FALSE(lit_fichier(chemin("refus.equ")));
    }
}

TEST_F(compare_cli, importe_sans_o_dit_ce_qu_il_ferait_avec_o_l_ecrit) {
    const auto apercu = lance_cli({"importe", demo, minteq, "Ag2CO3(s)"});
    EXPECT_EQ(apercu.code, 0) << apercu.erreurs;
    // Ag2CO3(s) is made from Ag[+], which the demo base lacks, so the import brings in both. The
    // needed species comes first and is marked as such.
    EXPECT_EQ(lignes_de(apercu.sortie),
              (std::vector<std::string>{"Ajoutée (nécessaire)\tde_base\tAg[+]",
                                        "Ajoutée\tmineral\tAg2CO3(s)"}));

    const std::string sortie = chemin("importee.equ");
    const auto e = lance_cli({"importe", demo, minteq, "Ag2CO3(s)", "-o", sortie, "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const nlohmann::json plan = nlohmann::json::parse(e.sortie);
    EXPECT_EQ(plan["especes"][0]["identifiant"], "Ag[+]");
    // False because Ag[+] was pulled in by Ag2CO3(s) and not named on the command line.
    EXPECT_EQ(plan["especes"][0]["demandee"], false);
    const auto c = lance_cli({"compare", demo, sortie});
    // Comparing the result with the starting base shows that the import added these two species
    // and altered no other.
    EXPECT_EQ(lignes_de(c.sortie),
              (std::vector<std::string>{"Seulement dans l'autre base\tde_base\tAg[+]",
                                        "Seulement dans l'autre base\tmineral\tAg2CO3(s)"}));
    // What came in agrees with where it came from.
    const auto m = lance_cli({"compare", sortie, minteq});
    // The two bases may well differ elsewhere, so neither the exit code nor the number of lines is
    // checked, only that no line has Ag2CO3(s) at the start of a column.
    for (const std::string& ligne : lignes_de(m.sortie))
        EXPECT_EQ(ligne.find("\tAg2CO3(s)"), std::string::npos) << ligne;
}

TEST_F(compare_cli, importe_un_champ_puis_plus_de_difference) {
    const std::string copie = ecrit("copie.equ", copie_modifiee());
    const std::string sortie = chemin("prise.equ");
    const auto e =
        lance_cli({"importe", demo, copie, "--champ", "Aragonite(s)=log_k", "-o", sortie});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.sortie, "Champ pris\tmineral\tAragonite(s)\tLog K à 25 °C : 8.336 → 8.4\n");
    const auto c = lance_cli({"compare", sortie, copie});
    // Of the four differences in the modified copy, the one taken is gone and three remain.
    // Aragonite(s) no longer appears at all, so its free enthalpy has followed the imported log K.
    EXPECT_EQ(lignes_de(c.sortie).size(), 3u) << c.sortie;
    EXPECT_EQ(c.sortie.find("Aragonite"), std::string::npos) << c.sortie;
}

// A refusal: the reason on stderr, a non-zero code, no file.
TEST_F(compare_cli, importe_refuse_sans_rien_ecrire) {
    const std::vector<std::vector<std::string>> demandes = {
        {"Calcite(s)"},                              // already here
        {"Inexistante"},                             // not there
        {"--champ", "Aragonite(s)=couleur"},         // no such field
        {"--champ", "Aragonite(s)=enthalpie_libre"}, // derived, not alone
        {},                                          // nothing asked
    };
    for (const auto& demande : demandes) {
        std::vector<std::string> arguments = {"importe", demo, minteq};
        arguments.insert(arguments.end(), demande.begin(), demande.end());
        // Every request gets an output path, the empty one included, so a missing file afterwards
        // comes from the refusal and not from a preview run.
        arguments.insert(arguments.end(), {"-o", chemin("refus.equ")});
        const auto e = lance_cli(arguments);
        // back() on an empty vector is undefined, hence the test before building the label.
        EXPECT_NE(e.code, 0) << (demande.empty() ? "" : demande.back());
        EXPECT_NE(e.erreurs, "");
        EXPECT_FALSE(lit_fichier(chemin("refus.equ")));
    }
}

// A block taken whole from another base meets the rules a typed value meets: refused with
// the reason, nothing written.
TEST_F(compare_cli, importe_refuse_les_valeurs_hostiles) {
    // clang-format off
    const auto bloc = [](const std::string& id, const std::string& log_k) {
        // Blocks differ only in identifier and log K; the rest is the same ordinary mineral each
        // time.
        return test::lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>",
                             "mineral", "</Typegenerique>", "<Composition>", "1", "Ca[2+]", "1",
                             "H2O", "</Composition>", "<Thermo>", "<Log K>", log_k, "25",
                             "</Log K>", "</Thermo>", "</Element>"});
    };
    // clang-format on
    const struct {
        std::string identifiant, log_k;
        // Part of the expected reason. 1e999 is beyond a double, whose maximum is about 1.8e308.
        // -1e308 fits, but the free enthalpy multiplies it by RT ln 10, about 5.7 even in kJ/mol
        // at 25 °C, which goes past that maximum.
        const char* message;
    } cas[] = {
        {"Zz\u200B(s)", "1", "ne peut pas contenir le caractère invisible U+200B !"},
        {"\u2066Zz(s)", "1", "ne peut pas contenir le caractère invisible U+2066 !"},
        {"Zz\t(s)", "1", "ne peut pas contenir de tabulation !"},
        {"Zz(s) ", "1", "ne peut pas commencer ni finir par un blanc !"},
        {"Zz(s)", "1e999", "« 1e999 » dépasse les limites des nombres"},
        {"Zz(s)", "-1e308", "donnerait une enthalpie libre hors des limites"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.identifiant + " " + c.log_k);
        // Adds the block at the end of a fresh copy of the demo base, overwriting the file of the
        // previous case.
        const std::string autre =
            ecrit("autre.equ", remplace(lit_fichier(demo).value_or(""), "</Base>\n",
                                        bloc(c.identifiant, c.log_k) + "</Base>\n"));
        const auto e =
            lance_cli({"importe", demo, autre, c.identifiant, "-o", chemin("refus.equ")});
        EXPECT_NE(e.code, 0);
        // The message matters as much as the code: a species simply not found would also be
        // refused, without showing that the value was checked.
        EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
        EXPECT_FALSE(lit_fichier(chemin("refus.equ")));
    }
}

} // namespace
} // namespace test_compare
} // namespace kelvarin
