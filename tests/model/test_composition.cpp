/*
 * Checks the arithmetic on compositions, lists of (count, atom number) entries: adding one scaled
 * atom, adding a whole scaled composition, and sorting. Results of the two additions are compared
 * in order, so the expected lists also fix where entries land after an append or a removal.
 */
#include "model/composition.hpp"
#include "model/nombres.hpp"

#include <gtest/gtest.h>

namespace kelvarin {
namespace test_composition {
namespace {

using compo = array_composeurs_atomiques;

bool egales(const compo& a, const compo& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].nombre != b[i].nombre || a[i].numero_atome != b[i].numero_atome) return false;
    return true;
}

TEST(ajoute_atome, somme_nulle_retire_l_entree_et_produit_nul_l_ajoute) {
    compo c = {{2, 1}, {2, 8}};
    ajoute_atome(c, {-2, 8}, 1);
    EXPECT_TRUE(egales(c, {{2, 1}})) << "O -2 on H2 O2 must leave H 2 alone";

    compo sans_azote = {{2, 1}};
    ajoute_atome(sans_azote, {0.5L, 7}, 0);
    EXPECT_TRUE(egales(sans_azote, {{2, 1}, {0, 7}})) << "a product of 0 is still appended";
}

TEST(ajoute_atome, retrait_au_milieu_deplace_la_derniere_entree) {
    compo c = {{1, 1}, {1, 6}, {3, 8}};
    ajoute_atome(c, {1, 1}, -1);
    // 1 + 1 × -1 = 0 frees the first slot; the last entry fills it, so {1, 6} keeps its index.
    EXPECT_TRUE(egales(c, {{3, 8}, {1, 6}}));
}

TEST(ajoute_composition, multiplie_chaque_entree_et_accepte_elle_meme) {
    compo c = {{1, 1}, {-1, numero_charge}};
    ajoute_composition(c, {{2, 1}, {1, 8}}, 0.5L);
    // Atom 1 gets 1 + 2 × 0.5 = 2, the charge has no counterpart and stays, and atom 8 is appended
    // with 1 × 0.5.
    EXPECT_TRUE(egales(c, {{2, 1}, {-1, numero_charge}, {0.5L, 8}}));
    ajoute_composition(c, c, -1); // the second composition is taken by value
    EXPECT_TRUE(c.empty());
}

TEST(ordonne_composition, charge_d_abord_puis_numeros_croissants_arrondis) {
    compo c = {{1.0L / 3, 8}, {2, 1}, {-2, numero_charge}, {1, 0}, {1, 26}};
    ordonne_composition(c);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].numero_atome, numero_charge);
    EXPECT_EQ(c[1].numero_atome, 0) << "unknown symbols sort just after the charge";
    EXPECT_EQ(c[2].numero_atome, 1);
    EXPECT_EQ(c[3].numero_atome, 8);
    EXPECT_EQ(decimal(c[3].nombre), "0.333333333333333");
    // Exact equality shows that the sort rounds the stored count itself, not just its printed
    // form: 1.0L / 3 would differ from the parsed decimal.
    EXPECT_EQ(c[3].nombre, lit_reel("0.333333333333333").value());
    EXPECT_EQ(c[4].numero_atome, 26);

    compo vide;
    ordonne_composition(vide);
    EXPECT_TRUE(vide.empty());
}

} // namespace
} // namespace test_composition
} // namespace kelvarin
