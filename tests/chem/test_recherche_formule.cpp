/*
 * Checks the search for species by formula, which compares the composition of a query with those
 * stored in the species tables of a document. base_de_recherche reads the elements first, since
 * parsing a formula needs their symbols, then files each species under its table with its parsed
 * composition. One test varies the formula, the mode and the exclusion of gases over that
 * document; the other calls the comparison functions directly on counts that differ by a rounding.
 */
#include "chem/formule_brute.hpp"
#include "chem/recherche_formule.hpp"
#include "commun/fixtures.hpp"
#include "formats/atomes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin {
namespace test_recherche_formule {
namespace {

using liste = std::vector<std::string>;

// Each table holds species in an order unlike the order of visit, so that the result order
// shows the visit order: base, minerals, aqueous, gases, organic.
document base_de_recherche() {
    document doc;
    lit_atomes_texte(doc, test::texte_atomes());
    const struct {
        entier table;
        const char* identifiant;
        const char* formule;
    } especes[] = {
        {table_organique, "Methanol", "CH4O"}, {table_organique, "Ethanol", "C2H6O"},
        {table_organique, "Eau(org)", "H2O"},  {table_gazeuse, "H2O(g)", "H2O"},
        {table_gazeuse, "CO2(g)", "CO2"},      {table_aqueuse, "Eau(aq)", "H2O"},
        {table_aqueuse, "H2O2", "H2O2"},       {table_aqueuse, "OH[-]", "OH[-]"},
        {table_aqueuse, "CO2(aq)", "CO2"},     {table_aqueuse, "CO3[2-]", "CO3[2-]"},
        {table_aqueuse, "HCO3[-]", "HCO3[-]"}, {table_aqueuse, "Electron", "[-]"},
        {table_aqueuse, "Vide", "[]"},         {table_minerale, "Glace", "H2O"},
        {table_de_base, "H2O", "H2O"},         {table_de_base, "H[+]", "H[+]"},
    };
    for (const auto& e : especes) {
        array_composeurs_atomiques c;
        // EXPECT_ rather than ASSERT_, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(analyse_formule_brute(doc, e.formule, c)) << e.formule;
        // Generic, so that one body serves each table; it relies only on the two fields it fills.
        const auto pousse = [&](auto& table) {
            table.emplace_back();
            table.back().identifiant = e.identifiant;
            table.back().composition_atomique = c;
        };
        if (e.table == table_de_base) pousse(doc.table_base);
        if (e.table == table_aqueuse) pousse(doc.table_aqueux);
        if (e.table == table_gazeuse) pousse(doc.table_gazeux);
        if (e.table == table_minerale) pousse(doc.table_mineraux);
        if (e.table == table_organique) pousse(doc.table_organiques);
    }
    return doc;
}

TEST(recherche_par_formule, modes_ordre_des_tables_et_gaz) {
    const document doc = base_de_recherche();
    // Mode 0 wants the same composition, charge included. Modes 1, 2 and 3 ignore the charge and
    // want the same set of elements, with counts at most those of the query, at least those, or
    // free: OH in mode 3 finds H2O2 but not H[+], which lacks oxygen. A lone charge matches
    // Electron in these modes, while "[]" matches nothing outside mode 0. An unknown mode accepts
    // the formula and finds nothing.
    const struct {
        const char* formule;
        int mode;
        bool exclure_gaz;
        bool acceptee;
        liste attendu;
    } cas[] = {
        {"H2O", 0, true, true, {"H2O", "Glace", "Eau(aq)", "Eau(org)"}},
        {"H2O", 0, false, true, {"H2O", "Glace", "Eau(aq)", "H2O(g)", "Eau(org)"}},
        {"CO3[2-]", 0, true, true, {"CO3[2-]"}},
        {"CO3[-]", 0, true, true, {}}, // same atoms, other charge
        {"CO3[2-]", 3, true, true, {"CO2(aq)", "CO3[2-]"}},
        {"CO3[2-]", 3, false, true, {"CO2(aq)", "CO3[2-]", "CO2(g)"}},
        {"C2H6O", 1, true, true, {"Methanol", "Ethanol"}},
        {"CH4O", 2, true, true, {"Methanol", "Ethanol"}},
        {"CH4", 3, true, true, {}}, // no species without oxygen
        {"OH", 3, true, true, {"H2O", "Glace", "Eau(aq)", "H2O2", "OH[-]", "Eau(org)"}},
        {"H2O[+]", 1, true, true, {"H2O", "Glace", "Eau(aq)", "OH[-]", "Eau(org)"}},
        {"[]", 0, true, true, {"Vide"}},
        {"[]", 1, true, true, {}},
        {"[]", 3, true, true, {}},
        {"[+]", 0, true, true, {}},
        {"[+]", 1, true, true, {"Electron"}},
        {"[2-]", 2, true, true, {"Electron"}},
        {"[+]", 3, true, true, {"Electron"}},
        {"H2O", 4, true, true, {}},
        {"H2O", -1, true, true, {}},
        {"h2o", 0, true, false, {}},
        {"Cu(NH3)4", 3, false, false, {}},
    };
    for (const auto& k : cas) {
        // The leftover entry shows that results replace the list and that a refused formula
        // empties it too.
        liste trouves = {"reste"};
        EXPECT_EQ(recherche_par_formule(doc, k.formule, trouves, k.exclure_gaz, k.mode), k.acceptee)
            << k.formule << " mode " << k.mode;
        EXPECT_EQ(trouves, k.attendu) << k.formule << " mode " << k.mode;
    }
}

// Counts compare exactly: equal counts of different origin match only once both went through
// the 15-digit rounding of the normal form.
TEST(comparaisons, nombres_compares_exactement) {
    using compo = array_composeurs_atomiques;
    // 1/3 exceeds its 15-digit rounding by about 3e-16. The second argument is judged against the
    // first, so the smaller rounded count passes as lower and fails as higher.
    const compo tiers = {{1.0L / 3, 1}};
    const compo tiers_arrondi = {{0.333333333333333L, 1}};
    EXPECT_FALSE(formule_identique(tiers, tiers_arrondi));
    EXPECT_TRUE(memes_atomes(tiers, tiers_arrondi));
    EXPECT_TRUE(memes_atomes_inferieurs(tiers, tiers_arrondi));
    EXPECT_FALSE(memes_atomes_superieurs(tiers, tiers_arrondi));
    EXPECT_TRUE(formule_identique({}, {}));
}

} // namespace
} // namespace test_recherche_formule
} // namespace kelvarin
