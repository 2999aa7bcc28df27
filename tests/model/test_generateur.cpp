// The synthetic bases of the benchmarks must load as cleanly as a real one: a message or an
// uncomputed species would mean the benchmark times an error path instead of a load.

#include "commun/fixtures.hpp"
#include "generateur.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvarin {
namespace test_generateur {
namespace {

// Stops at the first species not computed. An empty table gives true, so with 0 species these
// checks pass by themselves and the count carries the test.
template <typename Table> bool tous_calcules(const Table& table) {
    for (const auto& e : table)
        if (!e.calcule) return false;
    return true;
}

TEST(genere_base, se_charge_sans_aucun_message_et_tout_est_calcule) {
    const struct {
        std::size_t nombre;
        unsigned graine;
    } cas[] = {{0, 1}, {1, 1}, {5, 2}, {40, 3}, {300, 7}, {700, 11}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.nombre << " espèces, graine " << c.graine);
        document doc;
        const resultat_chargement r =
            charge_document_texte(doc, test::texte_atomes(), genere_base(c.nombre, c.graine));
        EXPECT_FALSE(r.fatal());
        for (const auto& m : r.messages)
            ADD_FAILURE() << m.texte << "\n" << m.detail;
        // Each species asked for must land in one of the five tables: the sum shows that none was
        // lost or added.
        EXPECT_EQ(static_cast<std::size_t>(doc.nombre_base() + doc.nombre_aqueux() +
                                           doc.nombre_mineraux() + doc.nombre_gazeux() +
                                           doc.nombre_organiques()),
                  c.nombre);
        EXPECT_TRUE(tous_calcules(doc.table_aqueux));
        EXPECT_TRUE(tous_calcules(doc.table_mineraux));
        EXPECT_TRUE(tous_calcules(doc.table_gazeux));
        EXPECT_TRUE(tous_calcules(doc.table_organiques));
        // A small base may lack a whole kind, so presence is asked only of the 300 and 700 cases;
        // there it keeps the tous_calcules checks from passing on empty tables.
        if (c.nombre >= 300) {
            EXPECT_GT(doc.nombre_base(), 0);
            EXPECT_GT(doc.nombre_aqueux(), 0);
            EXPECT_GT(doc.nombre_mineraux(), 0);
            EXPECT_GT(doc.nombre_gazeux(), 0);
            EXPECT_GT(doc.nombre_organiques(), 0);
        }
    }
}

TEST(genere_base, meme_graine_meme_base) {
    EXPECT_EQ(genere_base(200, 5), genere_base(200, 5));
    // Another seed must change the text; otherwise the equality above would also hold for a
    // generator that ignores its seed.
    EXPECT_NE(genere_base(200, 5), genere_base(200, 6));
}

// Links that point further down the same table, longest first: a species computed before the
// one it uses would get a molar mass that misses that term.
template <typename Table>
std::vector<std::size_t> plus_longue_chaine_arriere(const Table& table, entier categorie) {
    // longueur[i] counts the species of the longest chain that starts at i, itself included, hence
    // the initial 1. suivante[i] is a link only where longueur[i] exceeds 1.
    std::vector<std::size_t> longueur(table.size(), 1), suivante(table.size(), 0);
    // Goes from the last record to the first, so that longueur[j] is final for j > i when i reads
    // it. With links from 0 to 2 and from 2 to 3, the lengths become 1 for 3, 2 for 2 and 3 for 0.
    for (std::size_t i = table.size(); i-- > 0;)
        for (const auto& t : table[i].composeurs) {
            const std::size_t j = static_cast<std::size_t>(t.indice - 1);
            if (t.categorie == categorie && j > i && longueur[j] + 1 > longueur[i]) {
                longueur[i] = longueur[j] + 1;
                suivante[i] = j;
            }
        }
    std::vector<std::size_t> chaine;
    if (table.empty()) return chaine;
    std::size_t i = static_cast<std::size_t>(std::max_element(longueur.begin(), longueur.end()) -
                                             longueur.begin());
    chaine.push_back(i);
    while (longueur[i] > 1)
        chaine.push_back(i = suivante[i]);
    return chaine;
}

TEST(genere_base, chaine_de_references_vers_l_arriere_calculee) {
    const document doc = test::document_depuis(genere_base(400, 1));
    const std::vector<std::size_t> chaine =
        plus_longue_chaine_arriere(doc.table_aqueux, table_aqueuse);
    ASSERT_GE(chaine.size(), 4u) << "the generator should build chains of several links";
    for (std::size_t i : chaine) {
        const element_aqueux& e = doc.table_aqueux[i];
        SCOPED_TRACE(e.identifiant);
        EXPECT_TRUE(e.calcule);
        // Adds up one level only, from the masses the terms already have; since each link of the
        // chain is checked in turn, a term missed at any depth shows.
        reel attendue = 0;
        for (const auto& t : e.composeurs)
            attendue += t.coefficient * test::masse_du_terme(doc, t);
        EXPECT_NEAR(static_cast<double>(e.masse_molaire), static_cast<double>(attendue),
                    1e-9 * (1 + std::fabs(static_cast<double>(attendue))));
    }
}

} // namespace
} // namespace test_generateur
} // namespace kelvarin
