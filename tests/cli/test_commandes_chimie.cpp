/*
 * Runs kelvarin-cli on formula parsing, species search and reaction balancing, and checks the exit
 * code and what reaches stdout and stderr. The first test walks a table of command lines whose
 * printed text must match to the byte; the second asks for JSON and compares parsed values. Both
 * go through lance, which puts the real path of the demo base in place of a marker word. Each run
 * stands alone, so cases may be added or reordered freely.
 */
#include "outils_cli.hpp"

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_commandes_chimie {
namespace {

// Runs kelvarin-cli with `arguments`; "BASE" stands for the demo base.
test::sortie_cli lance(std::vector<std::string> arguments) {
    // Works on lance's own copy of the list, so the table keeps the word BASE and the failure
    // labels stay short. Just a whole argument equal to BASE is replaced.
    for (auto& a : arguments)
        if (a == "BASE") a = test::chemin_donnees("base.equ");
    return test::lance_cli(arguments);
}

TEST(kelvarin_cli, commandes_chimie_sorties_lisibles) {
    const struct {
        std::vector<std::string> arguments;
        int code;
        // For equilibre, the lines after the equation give the signed coefficients that build the
        // first species named. Fe[3+] is 1 Fe[2+] + 0.25 O2(aq) + 1 H[+] - 0.5 H2O, so water, the
        // negative term, moves to the right of the equation beside Fe[3+].
        std::string sortie;
        std::string erreurs;
    } cas[] = {
        {{"formule", "HCO3[-]"},
         0,
         "Formule acceptée\nComposition : charge -1, H 1, C 1, O 3\nFormule brute : HCO3[-]\n",
         ""},
        {{"formule", "CH3COOH"},
         0,
         "Formule acceptée\nComposition : H 4, C 2, O 2\nFormule brute : H4C2O2\n",
         ""},
        {{"formule", "[]"}, 0, "Formule acceptée\nComposition : (vide)\nFormule brute : \n", ""},
        {{"formule", "Cu(NH3)4"}, 1, "Formule refusée\n", ""},
        {{"formule", "H2O", "--atomes", "/nulle/part/atomes.ato"},
         1,
         "",
         "Hélas !: Fichier des atomes non trouvé...\n"
         "Le fichier « /nulle/part/atomes.ato » n'existe pas.\n"},
        {{"cherche", "BASE", "CO2", "--mode", "3"}, 0, "CO3[2-]\nCO2(aq)\n(CO2)2(aq)\n", ""},
        {{"cherche", "BASE", "CO2", "--mode", "3", "--avec-gaz"},
         0,
         "CO3[2-]\nCO2(aq)\n(CO2)2(aq)\nCO2(g)\n",
         ""},
        {{"cherche", "BASE", "H2O"}, 0, "H2O\n", ""},
        {{"cherche", "BASE", "h2o"},
         1,
         "",
         "Attention !: La syntaxe de votre formule brute n'est pas correcte.\n"},
        {{"equilibre", "BASE", "Fe[3+]", "H2O", "Fe[2+]", "O2(aq)", "H[+]"},
         0,
         "Fe[2+] + 0.25 O2(aq) + H[+] = Fe[3+] + 0.5 H2O\n-0.5 H2O\n1 Fe[2+]\n0.25 O2(aq)\n"
         "1 H[+]\nMasse molaire : 55.845 g/mol\n",
         ""},
        {{"equilibre", "BASE", "HO[-]", "H2O", "H[+]", "--nom", "OH[-]"},
         0,
         "H2O = OH[-] + H[+]\n1 H2O\n-1 H[+]\nMasse molaire : 17.007 g/mol\n",
         ""},
        {{"equilibre", "BASE", "OH[-]"},
         1,
         "",
         "Attention !: Impossible d'équilibrer avec ces espèces !\n"},
        {{"equilibre", "BASE", "OH[-]", "H2O", "H[+]", "O2(aq)", "H2(aq)"},
         1,
         "",
         "Attention !: Trop d'espèces imposées !\n"},
        {{"equilibre", "BASE", "Hex", "H2O"},
         1,
         "",
         "Attention !: La syntaxe de votre formule brute n'est pas correcte.\n"},
    };
    for (const auto& k : cas) {
        const auto e = lance(k.arguments);
        // Indexes two arguments without a check: every row needs a command and at least one
        // operand.
        const std::string quoi = k.arguments[0] + " " + k.arguments[1];
        EXPECT_EQ(e.code, k.code) << quoi << "\n" << e.erreurs;
        EXPECT_EQ(e.sortie, k.sortie) << quoi;
        EXPECT_EQ(e.erreurs, k.erreurs) << quoi;
    }
}

TEST(kelvarin_cli, commandes_chimie_en_json) {
    using json = nlohmann::json;
    auto e = lance({"formule", "FeO3H3[3+]", "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    // Atoms come sorted by number, with the charge first as -1, whatever order was typed:
    // FeO3H3[3+] gives H, O, Fe, hence H3O3Fe[3+].
    EXPECT_EQ(json::parse(e.sortie), json::parse(R"j({"texte": "FeO3H3[3+]", "acceptee": true,
        "composition": [{"nombre": 3.0, "numero_atome": -1, "symbole": "charge"},
                        {"nombre": 3.0, "numero_atome": 1, "symbole": "H"},
                        {"nombre": 3.0, "numero_atome": 8, "symbole": "O"},
                        {"nombre": 1.0, "numero_atome": 26, "symbole": "Fe"}],
        "formule_brute": "H3O3Fe[3+]"})j"));

    e = lance({"cherche", "BASE", "CO2", "--mode", "3", "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    // The j delimiter is needed here: CO2(aq)" contains the two characters that would close a
    // plain raw string.
    EXPECT_EQ(json::parse(e.sortie), json::parse(R"j({"formule": "CO2", "mode": 3,
        "exclure_gaz": true, "acceptee": true, "trouves": ["CO3[2-]", "CO2(aq)", "(CO2)2(aq)"]})j"));

    e = lance({"equilibre", "BASE", "CO3[2-]", "H2O", "HCO3[-]", "H[+]", "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const json reaction = json::parse(e.sortie);
    EXPECT_EQ(reaction["texte"], "HCO3[-] = CO3[2-] + H[+]");
    // H2O was offered too, but its coefficient is zero, so it is absent from the list.
    EXPECT_EQ(reaction["composeurs"], json::parse(R"j([
        {"coefficient": 1.0, "identifiant": "HCO3[-]", "categorie": 2, "indice": 4},
        {"coefficient": -1.0, "identifiant": "H[+]", "categorie": 1, "indice": 2}])j"));
    EXPECT_NEAR(reaction["masse_molaire"].get<double>(), 60.008, 1e-9);

    e = lance({"equilibre", "BASE", "OH[-]", "--json"});
    EXPECT_EQ(e.code, 1);
    // With --json a refusal goes to stdout as an object, title and text apart, and the code
    // remains 1.
    EXPECT_EQ(json::parse(e.sortie), json::parse(R"j({"refus": {"titre": "Attention !",
        "texte": "Impossible d'équilibrer avec ces espèces !"}})j"));
}

} // namespace
} // namespace test_commandes_chimie
} // namespace kelvarin
