/*
 * Checks how a document finds species and atoms from a text, and how the periodic table is filled
 * from a text or a file. Lookups answer positions counted from 1, with 0 for nothing found. The
 * species tests share one document built by hand, whose repeated names make the search order
 * visible; the atom tests fill an empty document through the reader first.
 */
#include "commun/fixtures.hpp"
#include "formats/atomes.hpp"
#include "model/modif_1.hpp"

#include <gtest/gtest.h>

namespace kelvarin {
namespace test_modif_1 {
namespace {

using test::document_depuis;
using test::entete;

// Fills the tables directly, without reading a base. Three texts are planted twice: "H[+]" as two
// base records, "CO3[2-]" as a base identifier and an aqueous formula, "CaCO3" as the formula of
// one solid and the identifier of a later one.
document doc_de_recherche() {
    document doc;
    doc.table_base = {{.identifiant = "H[+]"}, {.identifiant = "CO3[2-]"}, {.identifiant = "H[+]"}};
    doc.table_aqueux = {{.identifiant = "OH[-]", .formule_brute = "HO[-]"},
                        {.identifiant = "HCO3[-]", .formule_brute = "CO3[2-]"}};
    doc.table_mineraux.resize(5);
    for (int i = 0; i < 5; ++i)
        doc.table_mineraux[i].identifiant = "M" + std::to_string(i + 1);
    doc.table_mineraux[2].formule_brute = "CaCO3";
    // Replaces the "M5" given by the loop, so the solids are named M1 to M4, then CaCO3.
    doc.table_mineraux[4].identifiant = "CaCO3";
    doc.table_organiques = {{.identifiant = "Acetate[-]", .formule_brute = "C2H3O2[-]"}};
    doc.table_gazeux = {{.identifiant = "CO2(g)"}};
    return doc;
}

TEST(recherches, premier_trouve_casse_significative_et_texte_vide) {
    const document doc = doc_de_recherche();
    const struct {
        const char* texte;
        entier base, aqueux, mineral, organique;
    } cas[] = {
        {"H[+]", 1, 0, 0, 0},    // two records: the first wins
        {"h[+]", 0, 0, 0, 0},    // letter case counts
        {"", 0, 0, 0, 0},        // empty text finds nothing, even an empty formula
        {"HO[-]", 0, 1, 0, 0},   // by brute formula
        {"CO3[2-]", 2, 2, 0, 0}, // identifier of a base species and formula of an aqueous
        {"CaCO3", 0, 0, 3, 0},   // formula of the 3rd solid before identifier of the 5th
        {"C2H3O2[-]", 0, 0, 0, 1}, {"CO2(g)", 0, 0, 0, 0}, // gases have no lookup
    };
    for (const auto& c : cas) {
        EXPECT_EQ(doc.indice_base(c.texte), c.base) << c.texte;
        EXPECT_EQ(doc.indice_aqueux(c.texte), c.aqueux) << c.texte;
        EXPECT_EQ(doc.indice_mineral(c.texte), c.mineral) << c.texte;
        EXPECT_EQ(doc.indice_organique(c.texte), c.organique) << c.texte;
    }
}

TEST(cherche_espece, base_avant_aqueux_et_jamais_les_gaz) {
    const document doc = doc_de_recherche();
    entier position = -1;
    // The text is also the formula of the second aqueous record; the base table is searched first
    // and wins.
    EXPECT_EQ(doc.cherche_espece("CO3[2-]", position), table_de_base);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(doc.cherche_espece("HCO3[-]", position), table_aqueuse);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(doc.cherche_espece("M4", position), table_minerale);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(doc.cherche_espece("Acetate[-]", position), table_organique);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(doc.cherche_espece("CO2(g)", position), table_aucune);
    // The previous call left 1 here, so 0 shows that a miss resets the position instead of leaving
    // it alone.
    EXPECT_EQ(position, 0);
    EXPECT_EQ(document{}.cherche_espece("H[+]", position), table_aucune);
}

TEST(lit_atomes, entrees_dans_le_desordre_symboles_tronques_et_trous) {
    document doc;
    // An entry is three lines: number, symbol, label. The number decides the slot, number minus 1,
    // whatever the order of entries: 8 fills index 7. Text after the number is dropped, both line
    // endings are accepted, and 200, past the end of the table, is skipped without stopping the
    // read.
    lit_atomes_texte(doc, "2\nHe\nHélium\n  1 reste ignoré\r\nHyd\r\nHydrogène\r\n8\nO\nOxygène\n"
                          "200\nXx\nhors table\n\n");
    EXPECT_EQ(doc.table_periodique[0].numero, 1);
    EXPECT_EQ(doc.table_periodique[0].symbole, "Hy") << "only two characters are kept";
    EXPECT_EQ(doc.table_periodique[0].libelle, "Hydrogène");
    EXPECT_EQ(doc.table_periodique[1].symbole, "He");
    EXPECT_EQ(doc.table_periodique[7].symbole, "O");
    EXPECT_EQ(doc.table_periodique[2].numero, 0) << "a position left out stays empty";
    EXPECT_EQ(doc.table_periodique[2].symbole, "");
    EXPECT_EQ(doc.cherche_atome("O"), 8);
    EXPECT_EQ(doc.cherche_atome("o"), 0) << "letter case counts";
    EXPECT_EQ(doc.cherche_atome(""), 3) << "the first empty position answers the empty symbol";
}

TEST(lit_atomes, fichier_du_projet_complet) {
    document doc;
    // An empty result means success; the assertion is fatal because the loop below needs the table
    // filled.
    ASSERT_EQ(lit_atomes(doc, test::chemin_donnees("atomes.ato")), std::nullopt);
    for (int p = 1; p <= taille_table_periodique; ++p) {
        EXPECT_EQ(doc.table_periodique[p - 1].numero, p);
        EXPECT_FALSE(doc.table_periodique[p - 1].symbole.empty()) << p;
    }
    EXPECT_EQ(doc.cherche_atome("Fe"), 26);
    EXPECT_EQ(doc.cherche_atome(""), 0) << "all 103 positions are filled";
    EXPECT_EQ(lit_atomes(doc, "/nonexistent/atomes.ato"), message_atomes_absents());
}

TEST(liste_identifiants, base_aqueux_mineral_organique_sans_gaz) {
    document doc = doc_de_recherche();
    doc.construit_liste_identifiants();
    // Eleven entries, 3 + 2 + 5 + 1, in table order and then record order. Only identifiers enter
    // the list, not formulas, and the second "H[+]" is kept.
    const std::vector<std::string> attendu = {"H[+]", "CO3[2-]", "H[+]", "OH[-]", "HCO3[-]",   "M1",
                                              "M2",   "M3",      "M4",   "CaCO3", "Acetate[-]"};
    EXPECT_EQ(doc.liste_identifiants, attendu);
}

} // namespace
} // namespace test_modif_1
} // namespace kelvarin
