#include "chem/equilibrage.hpp"
#include "commun/fixtures.hpp"
#include "model/nombres.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_equilibrage_base_demo {
namespace {

struct bilan {
    int essayees = 0;
    int retrouvees = 0;
    std::vector<std::string> ecarts;
};

// Forms `espece` from the terms of its own formation reaction, plus water when it is not one
// of them, and compares the coefficients found with the stored ones.
template <typename Espece> void reforme(const document& doc, const Espece& espece, bilan& b) {
    ++b.essayees;
    std::vector<std::string> liste = {espece.identifiant};
    for (const auto& t : espece.composeurs)
        liste.push_back(t.identifiant.str());
    if (std::find(liste.begin() + 1, liste.end(), "H2O") == liste.end()) liste.push_back("H2O");

    const resultat_equilibrage r = equilibre_reaction(doc, liste, espece.composition_atomique);
    if (const auto* refus = std::get_if<message_utilisateur>(&r)) {
        b.ecarts.push_back(espece.identifiant + ": " + refus->texte);
        return;
    }
    const reaction_equilibree& reaction = std::get<reaction_equilibree>(r);
    std::string difference;
    for (const auto& stocke : espece.composeurs) {
        const auto trouve =
            std::find_if(reaction.composeurs.begin(), reaction.composeurs.end(),
                         [&](const composeur& c) { return c.identifiant == stocke.identifiant; });
        const reel obtenu = trouve == reaction.composeurs.end() ? 0 : trouve->coefficient;
        if (std::fabs(obtenu - stocke.coefficient) > 1e-9L)
            difference += " " + stocke.identifiant + " " + decimal(stocke.coefficient) + " -> " +
                          decimal(obtenu);
    }
    if (reaction.composeurs.size() != espece.composeurs.size())
        difference += " (" + std::to_string(reaction.composeurs.size()) + " terms)";
    if (std::fabs(reaction.masse_molaire - espece.masse_molaire) >
        1e-9L * std::max<reel>(1, std::fabs(espece.masse_molaire)))
        difference +=
            " mass " + decimal(espece.masse_molaire) + " -> " + decimal(reaction.masse_molaire);
    if (difference.empty())
        ++b.retrouvees;
    else
        b.ecarts.push_back(espece.identifiant + ":" + difference);
}

// The balancing must rebuild the formation reactions of a real base: each aqueous, mineral and
// organic species of the demo base, formed from its own terms (and water), gives back its
// stored coefficients and molar mass.
TEST(equilibre_reaction, base_de_demonstration_redonne_les_reactions_stockees) {
    document doc;
    const resultat_chargement charge =
        charge_document(doc, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"));
    ASSERT_FALSE(charge.fatal());
    bilan b;
    for (const auto& e : doc.table_aqueux)
        reforme(doc, e, b);
    for (const auto& e : doc.table_mineraux)
        reforme(doc, e, b);
    for (const auto& e : doc.table_organiques)
        reforme(doc, e, b);
    std::string ecarts;
    for (const auto& e : b.ecarts)
        ecarts += "\n  " + e;
    EXPECT_EQ(b.retrouvees, b.essayees)
        << b.retrouvees << " of " << b.essayees << " species match; the others:" << ecarts;
}

} // namespace
} // namespace test_equilibrage_base_demo
} // namespace kelvarin
