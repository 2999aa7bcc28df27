#include "commands/recherche_identifiant.hpp"

#include <gtest/gtest.h>

namespace kelvarin {
namespace test_recherche_identifiant {
namespace {

document doc_de_noms() {
    document doc;
    doc.table_base = {{.identifiant = "Na[+]", .synonyme = "Sodium", .masse_molaire = 22.99L},
                      {.identifiant = "Acide", .synonyme = "", .masse_molaire = 100}};
    doc.table_aqueux = {
        {.identifiant = "Malonate", .synonyme = "Acide propanedioïque", .formule_brute = "C3H4O4"},
        {.identifiant = "Acetate",
         .synonyme = "éthanoïque",
         .masse_molaire = 59.044L,
         .formule_brute = "C2H3O2[-]"}};
    doc.table_mineraux = {{.identifiant = "Halite",
                           .synonyme = "Sel",
                           .masse_molaire = 58.44L,
                           .formule_brute = "NaCl"}};
    doc.table_organiques = {{.identifiant = "Acide_glutarique",
                             .synonyme = "Acide pentanedioïque",
                             .formule_brute = "C5H8O4"}};
    doc.table_gazeux = {{.identifiant = "Acide(g)", .synonyme = "Acide gazeux"}};
    return doc;
}

TEST(recherche_par_identifiant, casse_ascii_accents_blancs_et_ordre_des_tables) {
    const document doc = doc_de_noms();
    using ids = std::vector<std::string>;
    const struct {
        const char* fragment;
        ids attendus;
    } cas[] = {
        // base, then mineral, then aqueous, then organic; never the gas; each species once even
        // when both its identifier and its synonym hold the fragment (Acide_glutarique).
        {"ACIDE", {"Acide", "Malonate", "Acide_glutarique"}},
        {"acide pentane", {"Acide_glutarique"}},
        {"éthanoïque", {"Acetate"}},
        {"ETHANOÏQUE", {}}, // accented letters are compared byte for byte
        {"ethanoique", {}},
        {"Éthanoïque", {}},
        {"acide ", {"Malonate", "Acide_glutarique"}}, // the blank is kept: not "Acide" alone
        {"a", {"Na[+]", "Acide", "Halite", "Malonate", "Acetate", "Acide_glutarique"}},
        {"gazeux", {}},
        {"", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(recherche_par_identifiant(doc, c.fragment), c.attendus) << c.fragment;
}

TEST(minuscules_ascii, seules_les_capitales_ascii_changent) {
    EXPECT_EQ(minuscules_ascii("ACIDE Éthanoïque [2+] Z"), "acide Éthanoïque [2+] z");
    EXPECT_EQ(minuscules_ascii("ÀÉÏ@[`{"), "ÀÉÏ@[`{");
}

TEST(decrit_espece, colonnes_selon_la_table) {
    document doc = doc_de_noms();
    // An aqueous species whose formula equals the identifier of a later one: the row of that
    // later one must show its own synonym, not the first match of the formula lookup.
    doc.table_aqueux.insert(
        doc.table_aqueux.begin(),
        {.identifiant = "HSg[-]", .synonyme = "faux", .formule_brute = "HS[-]"});
    doc.table_aqueux.push_back(
        {.identifiant = "HS[-]", .synonyme = "vrai", .masse_molaire = 33.07L});
    const struct {
        const char* id;
        ligne_resultat attendue;
    } cas[] = {
        {"Na[+]", {"Na[+]", "Sodium", "", "22.99"}},
        {"Acide", {"Acide", "", "", "100"}},
        {"Halite", {"Halite", "Sel", "NaCl", "58.44"}},
        {"Acetate", {"Acetate", "éthanoïque", "C2H3O2[-]", "59.044"}},
        {"Acide_glutarique", {"Acide_glutarique", "Acide pentanedioïque", "C5H8O4", "0"}},
        {"HS[-]", {"HS[-]", "vrai", "", "33.07"}},
        {"Acide(g)", {"Acide(g)", "", "", ""}}, // gases are not described
        {"Inconnu", {"Inconnu", "", "", ""}},
    };
    for (const auto& c : cas) {
        const ligne_resultat l = decrit_espece(doc, c.id);
        EXPECT_EQ(l.identifiant, c.attendue.identifiant) << c.id;
        EXPECT_EQ(l.synonyme, c.attendue.synonyme) << c.id;
        EXPECT_EQ(l.formule_brute, c.attendue.formule_brute) << c.id;
        EXPECT_EQ(l.masse_molaire, c.attendue.masse_molaire) << c.id;
    }
    // Described all at once (a search over the whole base), each row is the same, a name asked
    // twice and an empty one included.
    std::vector<std::string> ids;
    for (const auto& c : cas)
        ids.push_back(c.id);
    ids.push_back("Halite");
    ids.push_back("");
    const std::vector<ligne_resultat> lignes = decrit_especes(doc, ids);
    ASSERT_EQ(lignes.size(), ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const ligne_resultat une = decrit_espece(doc, ids[k]);
        EXPECT_EQ(lignes[k].identifiant, une.identifiant) << ids[k];
        EXPECT_EQ(lignes[k].synonyme, une.synonyme) << ids[k];
        EXPECT_EQ(lignes[k].formule_brute, une.formule_brute) << ids[k];
        EXPECT_EQ(lignes[k].masse_molaire, une.masse_molaire) << ids[k];
    }
}

} // namespace
} // namespace test_recherche_identifiant
} // namespace kelvarin
