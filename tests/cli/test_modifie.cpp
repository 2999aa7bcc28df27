// kelvarin-cli modifie, run as a user would run it on the demo base.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace kelvarin {
namespace test_modifie {
namespace {

using execution = test::sortie_cli;

class modifie : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    const std::string demo = test::chemin_donnees("base.equ");
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }

    execution lance(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"modifie", demo});
        return test::lance_cli(arguments);
    }
};

TEST_F(modifie, sans_sortie_montre_les_lignes_changees) {
    const execution e = lance({"Calcite(s)", "--logk", "8.30", "--synonyme", "Calcaire", "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const auto j = nlohmann::json::parse(e.sortie);
    EXPECT_EQ(j["avant"]["log_k"], 8.45);
    EXPECT_EQ(j["apres"]["log_k"], 8.3);
    EXPECT_EQ(j["avant"]["synonyme"], "");
    EXPECT_EQ(j["apres"]["synonyme"], "Calcaire");
    // The synonym lands right after "</Typegenerique>", the value as typed beside "25".
    const auto lignes = j["lignes"];
    ASSERT_EQ(lignes.size(), 2u) << lignes.dump();
    EXPECT_EQ(lignes[0]["avant"], nlohmann::json::array());
    EXPECT_EQ(lignes[0]["apres"], nlohmann::json({"<Synonyme>", "Calcaire", "</Synonyme>"}));
    EXPECT_EQ(lignes[1]["avant"], nlohmann::json({"8.45"}));
    EXPECT_EQ(lignes[1]["apres"], nlohmann::json({"8.30"}));

    const execution texte = lance({"Calcite(s)", "--logk", "8.30"});
    ASSERT_EQ(texte.code, 0) << texte.erreurs;
    EXPECT_NE(texte.sortie.find("- 8.45\n+ 8.30\n"), std::string::npos) << texte.sortie;
}

TEST_F(modifie, reaction_equilibree_comme_dans_le_constructeur) {
    const execution e = lance({"HCO3[-]", "--reaction", "CO3[2-]", "H2O", "H[+]", "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const auto j = nlohmann::json::parse(e.sortie);
    // H2O takes no part: two terms, and four lines between the composition tags.
    ASSERT_EQ(j["apres"]["composeurs"].size(), 2u);
    EXPECT_EQ(j["apres"]["composeurs"][0]["identifiant"], "CO3[2-]");
    EXPECT_EQ(j["apres"]["composeurs"][1]["identifiant"], "H[+]");
    EXPECT_EQ(j["apres"]["log_k"], j["avant"]["log_k"]);
}

TEST_F(modifie, refus_sans_rien_ecrire) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cas[] = {
        {{"CO2(aq)", "--identifiant", "CO2"},
         "Ce nouvel identifiant est déjà utilisé dans la base..."},
        {{"CO2(aq)", "--identifiant", "h2o"}, ""}, // differs from H2O only in case
        {{"Calcite(s)", "--conductivite", "1"}, "L'option --conductivite ne s'applique pas"},
        {{"H[+]", "--logk", "2"}, "L'option --logk ne s'applique pas"},
        {{"H[+]", "--reaction", "H2O"}, "L'option --reaction ne s'applique pas"},
        {{"HCO3[-]", "--logk", "1,5"}, "Erreur de syntaxe pour la valeur de log K !"},
        {{"HCO3[-]", "--conductivite", ""},
         "Erreur de syntaxe pour la valeur de la conductivité !"},
        {{"HCO3[-]", "--reaction", "H[+]"}, "Impossible d'équilibrer avec ces espèces !"},
        {{"HCO3[-]", "--soustype", "bidule"}, "Mot inconnu pour --soustype"},
        {{"Calcite(s)", "--reaction", "Aragonite(s)"}, "Il est interdit d'utiliser un solide"},
        {{"HCO3[-]", "--reaction", "HCO3[-]"}, "Réaction refusée"},
        {{"Inconnu(aq)", "--logk", "1"}, "Aucune espèce modifiable"},
        {{"HCO3[-]", "--identifiant", ""}, "L'identifiant ne peut pas être vide !"},
        // Texts the file cannot hold on a line, whichever field they are typed into.
        {{"CO3[2-]", "--identifiant", " "}, "L'identifiant ne peut pas être vide !"},
        {{"CO3[2-]", "--identifiant", "</Base>"}, "L'identifiant ne peut pas contenir une balise"},
        {{"Calcite(s)", "--synonyme", "Calc\nite"},
         "Le synonyme ne peut pas tenir sur plusieurs lignes !"},
        {{"Calcite(s)", "--formule", "Ca\rCO3"},
         "La formule ne peut pas tenir sur plusieurs lignes !"},
        {{"Calcite(s)", "--synonyme",
          "Calc\xff"
          "ite"},
         "Le synonyme contient des octets qui ne sont pas du texte UTF-8 !"},
        {{"Calcite(s)", "--formule", "<Thermo>"}, "La formule ne peut pas contenir une balise"},
        // Names refuse what a reader cannot see; numbers, what a double cannot hold.
        {{"Calcite(s)", "--identifiant", "Calc\tite(s)"},
         "L'identifiant ne peut pas contenir de tabulation !"},
        {{"Calcite(s)", "--identifiant", "Calcite\u200B(s)"}, "caractère invisible U+200B !"},
        {{"Calcite(s)", "--identifiant", "Calcite(s)\u2069"}, "caractère invisible U+2069 !"},
        {{"Calcite(s)", "--identifiant", "Aragonite(s) "}, "déjà utilisé"},
        {{"Calcite(s)", "--formule", "Ca\u200FCO3"}, "caractère invisible U+200F !"},
        {{"Calcite(s)", "--logk", "1e999"}, "Le log K « 1e999 » dépasse les limites"},
        {{"Calcite(s)", "--logk", "1e308"}, "enthalpie libre hors des limites"},
        {{"Calcite(s)", "--logk-t", "60=1e400"}, "« 1e400 » dépasse les limites"},
        {{"Calcite(s)", "--logk-t", "1e400=1"}, "« 1e400 » dépasse les limites"},
        {{"Calcite(s)", "--enthalpie", "-1e4000"}, "« -1e4000 » dépasse les limites"},
        {{"HCO3[-]", "--conductivite", "1e400"}, "« 1e400 » dépasse les limites"},
        {{"HCO3[-]", "--rayon", "1e400"}, "« 1e400 » dépasse les limites"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"-o", chemin("sortie.equ")});
        arguments.insert(arguments.begin(), {"modifie", demo});
        // Byte for byte: a text that is not UTF-8 must reach the command as typed.
        const execution e = test::lance_cli_octets(arguments);
        EXPECT_NE(e.code, 0);
        EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
        EXPECT_FALSE(lit_fichier(chemin("sortie.equ")).has_value());
    }
}

// Blanks pasted around the value a field holds are no change: no line differs.
TEST_F(modifie, blancs_autour_d_une_valeur_ne_changent_rien) {
    const std::vector<std::string> cas[] = {
        {"Calcite(s)", "--logk", " 8.45"},
        {"Calcite(s)", "--logk", "8.45 \t"},
        {"Calcite(s)", "--identifiant", "Calcite(s) "},
        {"Calcite(s)", "--identifiant", "\tCalcite(s)"},
        {"Calcite(s)", "--formule", " CaCO3 "},
    };
    for (const auto& arguments : cas) {
        SCOPED_TRACE(arguments.at(1) + " «" + arguments.at(2) + "»");
        auto avec_json = arguments;
        avec_json.push_back("--json");
        const execution e = lance(avec_json);
        ASSERT_EQ(e.code, 0) << e.erreurs;
        EXPECT_EQ(nlohmann::json::parse(e.sortie)["lignes"], nlohmann::json::array()) << e.sortie;
    }
    // Around a new value, the blanks are not written.
    const execution e = lance({"Calcite(s)", "--logk", " 8.30 "});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_NE(e.sortie.find("- 8.45\n+ 8.30\n"), std::string::npos) << e.sortie;
}

// A synonym with a line break, or with a byte that is not UTF-8, was written and "Base écrite"
// said, but the file no longer read back as the base: the save checked the lines in memory, not
// the bytes it wrote.
TEST_F(modifie, synonyme_qui_ne_se_relirait_pas_n_est_pas_ecrit) {
    const struct {
        const char* nom;
        std::string synonyme;
        const char* message;
    } cas[] = {
        {"line feed", "Calcaire\nmassif", "plusieurs lignes"},
        {"carriage return", "Calcaire\r", "plusieurs lignes"},
        {"ISO-8859-1 byte", "Calcaire \xE9pais", "UTF-8"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // As bytes: through QString the ISO-8859-1 byte would become valid UTF-8.
        const execution e = test::lance_cli_octets(
            {"modifie", demo, "Calcite(s)", "--synonyme", c.synonyme, "-o", chemin("sortie.equ")});
        EXPECT_EQ(e.code, 1);
        EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
        EXPECT_EQ(e.erreurs.find("Base écrite"), std::string::npos) << e.erreurs;
        EXPECT_FALSE(lit_fichier(chemin("sortie.equ")).has_value());
    }
}

// Renaming a base species used by many reactions, written and read back: every reaction names
// the new identifier and every species keeps its molar mass and free enthalpy.
TEST_F(modifie, renommer_ecrit_une_base_relisible) {
    const execution e =
        lance({"CO3[2-]", "--identifiant", "Carbonate[2-]", "-o", chemin("renommee.equ")});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const execution avant = test::lance_cli({"dump", demo});
    const execution apres = test::lance_cli({"dump", chemin("renommee.equ")});
    ASSERT_EQ(apres.code, 0) << apres.erreurs;
    const auto a = nlohmann::json::parse(avant.sortie), b = nlohmann::json::parse(apres.sortie);
    int renommes = 0;
    for (const char* table :
         {"table_base", "table_aqueux", "table_mineraux", "table_gazeux", "table_organiques"}) {
        ASSERT_EQ(a[table].size(), b[table].size()) << table;
        for (std::size_t i = 0; i < a[table].size(); ++i) {
            const auto &x = a[table][i], &y = b[table][i];
            EXPECT_EQ(x["masse_molaire"], y["masse_molaire"]) << x["identifiant"];
            EXPECT_EQ(x["enthalpie_libre"], y["enthalpie_libre"]) << x["identifiant"];
            EXPECT_EQ(x["composition_atomique"], y["composition_atomique"]);
            if (!x.contains("composeurs")) continue;
            for (std::size_t k = 0; k < x["composeurs"].size(); ++k) {
                const auto ancien = x["composeurs"][k]["identifiant"];
                const auto nouveau = y["composeurs"][k]["identifiant"];
                EXPECT_NE(nouveau, "CO3[2-]");
                if (ancien == "CO3[2-]") {
                    EXPECT_EQ(nouveau, "Carbonate[2-]");
                    ++renommes;
                }
            }
        }
    }
    EXPECT_GT(renommes, 10);
    EXPECT_EQ(b["liste_identifiants"].size(), a["liste_identifiants"].size());
}

} // namespace
} // namespace test_modifie
} // namespace kelvarin
