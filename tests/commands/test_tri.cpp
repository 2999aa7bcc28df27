/*
 * Checks the sort of a loaded base from the smallest piece up: the key made from an identifier,
 * the order a quicksort gives to a list of keys, the sort of a range of records, then the whole
 * command, which also rebuilds the base's lines. Equal keys are the delicate part: their expected
 * order is not a stable one but that of a plain recursive quicksort kept here as reference. The
 * command tests load a document, sort it with a scripted user and a fixed clock, and require
 * tables, identifier list and lines to agree.
 */
#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "model/blocs_ecrits.hpp"
#include "formats/ecriture_base.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kelvarin {
namespace test_tri {
namespace {

using test::aout_2023;
using test::bloc;
using test::fixe;

template <typename Table> std::vector<std::string> identifiants(const Table& table) {
    std::vector<std::string> ids;
    for (const auto& e : table)
        ids.push_back(e.identifiant);
    return ids;
}

TEST(cle_de_tri, une_parenthese_ouvrante_en_tete_puis_majuscules_unicode) {
    const struct {
        const char* identifiant;
        const char* cle;
    } cas[] = {
        {"(NH4)2SO4", "NH4)2SO4"}, {"NH4Cl", "NH4CL"}, {"((CH3)2", "(CH3)2"}, // one "(" only
        {"a(b)", "A(B)"},          {")a", ")A"},       {"éthanol", "ÉTHANOL"},
        {"Fe[3+]", "FE[3+]"},      {"(", ""},          {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(cle_de_tri(c.identifiant), c.cle) << c.identifiant;
}

// std::string compares char values as unsigned bytes, so the first byte of "É", 195, sorts after
// "Z", 90. With signed chars it would be negative and come before every ASCII letter.
TEST(cle_de_tri, comparaison_octet_par_octet_non_signee) {
    const struct {
        const char *avant, *apres;
    } cas[] = {
        {"(NH4)2SO4", "NH4Cl"}, // ")" is byte 41, "C" byte 67
        {"Zn[2+]", "éthanol"},  // the first byte of "É" is above 127
        {"9-ol", "éthanol"},
        {"ab", "ABC"}, // a prefix comes first
        {"", "a"},
    };
    for (const auto& c : cas)
        EXPECT_LT(cle_de_tri(c.avant), cle_de_tri(c.apres)) << c.avant;
    EXPECT_EQ(cle_de_tri("NaCl"), cle_de_tri("nacl"));
}

// The scheme exactly as the program has it: the reference for the order of equal keys.
void tri_de_reference(std::vector<std::pair<std::string, std::size_t>>& t, int gauche, int droite) {
    // The pivot record always sits at i or at j. A swap moves it to the other end, which i + j -
    // pivot computes: with i = 0, j = 1, pivot = 0 it becomes 1. The loop needs gauche < droite,
    // because with equal bounds j would step past i and the two would never meet.
    int pivot = gauche, i = gauche, j = droite;
    do {
        // Using >= rather than > swaps equal keys too, so the sort is not stable: {"A", "A"} ends
        // in the order {1, 0}. Changing it would change every expected order of equal keys.
        if (t[i].first >= t[j].first) {
            std::swap(t[i], t[j]);
            pivot = i + j - pivot;
        }
        // The end that does not hold the pivot moves inwards, so i and j meet on the pivot,
        // already in its final place.
        if (i == pivot)
            --j;
        else
            ++i;
    } while (i != j);
    // The pivot's own place is left out, and a side of fewer than two records is skipped, as the
    // loop above requires.
    if (i - 1 > gauche) tri_de_reference(t, gauche, i - 1);
    if (j + 1 < droite) tri_de_reference(t, j + 1, droite);
}

// Pairs each key with its starting index, so the result gives, for each final place, the index the
// record came from. Only the key is compared; the index just tells equal keys apart.
std::vector<std::size_t> ordre_de_reference(const std::vector<std::string>& cles) {
    std::vector<std::pair<std::string, std::size_t>> t;
    for (std::size_t k = 0; k < cles.size(); ++k)
        t.emplace_back(cles[k], k);
    if (t.size() > 1) tri_de_reference(t, 0, static_cast<int>(t.size()) - 1);
    std::vector<std::size_t> ordre;
    for (const auto& p : t)
        ordre.push_back(p.second);
    return ordre;
}

// Equal keys end in the order of the program's own quicksort, whatever shortcuts the sort
// takes on sorted runs and ranges of distinct keys.
TEST(ordre_tri_rapide, cles_egales_dans_l_ordre_du_tri_de_reference) {
    std::mt19937 alea(20230805);
    // Few letters make many equal keys: with 2 letters and lengths of 1 to 3 there are only 2 + 4
    // + 8 = 14 distinct keys for 300 draws. With 26 letters most keys differ.
    auto cles_au_hasard = [&](std::size_t n, int lettres) {
        std::vector<std::string> cles;
        std::uniform_int_distribution<int> lettre(0, lettres - 1), longueur(1, 3);
        for (std::size_t k = 0; k < n; ++k) {
            std::string cle;
            for (int l = longueur(alea); l > 0; --l)
                cle += char('A' + lettre(alea));
            cles.push_back(cle);
        }
        return cles;
    };
    auto triees = [](std::vector<std::string> cles) {
        std::sort(cles.begin(), cles.end());
        return cles;
    };
    auto inversees = [&](std::vector<std::string> cles) {
        cles = triees(cles);
        std::reverse(cles.begin(), cles.end());
        return cles;
    };
    std::vector<std::vector<std::string>> series = {
        {},
        {"A"},
        {"A", "A"},
        {"B", "A"},
        std::vector<std::string>(50, "X"),
        triees(cles_au_hasard(300, 2)),
        inversees(cles_au_hasard(300, 2)),
        triees(cles_au_hasard(400, 26)),
        inversees(cles_au_hasard(400, 26)),
    };
    for (int k = 0; k < 200; ++k)
        series.push_back(cles_au_hasard(1 + k % 60, 1 + k % 5));
    for (int k = 0; k < 20; ++k)
        series.push_back(cles_au_hasard(500, 8));
    // Reversed distinct keys with one pair of equal keys in the middle.
    std::vector<std::string> inverse_un_doublon;
    // Adding 1000 keeps four digits in every key, so text order is number order: E1999 comes first
    // and E1000 last.
    for (int k = 999; k >= 0; --k)
        inverse_un_doublon.push_back("E" + std::to_string(1000 + k));
    // Index 500 holds E1499 (k = 999 - 500), so the equal pair lies at 500 and 501 of 1001 keys.
    inverse_un_doublon.insert(inverse_un_doublon.begin() + 500, inverse_un_doublon[500]);
    series.push_back(inverse_un_doublon);
    // Sorted with one pair of equal keys at the far end, and organ pipes.
    std::vector<std::string> presque = triees(cles_au_hasard(600, 26));
    // Random draws may repeat, so repeats are removed first; the last two keys are then the only
    // equal pair.
    presque.erase(std::unique(presque.begin(), presque.end()), presque.end());
    presque.push_back(presque.back());
    series.push_back(presque);
    std::vector<std::string> orgue = triees(cles_au_hasard(300, 3));
    std::vector<std::string> retour = orgue;
    std::reverse(retour.begin(), retour.end());
    orgue.insert(orgue.end(), retour.begin(), retour.end());
    series.push_back(orgue);

    for (std::size_t s = 0; s < series.size(); ++s)
        ASSERT_EQ(ordre_tri_rapide(series[s]), ordre_de_reference(series[s])) << "series " << s;
}

TEST(trie_table, cles_egales_echangees_et_bornes) {
    array_aqueux deux = {{.identifiant = "NaCl", .log_k = 1}, {.identifiant = "nacl", .log_k = 2}};
    trie_table(deux, 0, 1);
    // Equal keys are swapped as well: the two records trade places, fields and all.
    EXPECT_EQ(identifiants(deux), (std::vector<std::string>{"nacl", "NaCl"}));
    EXPECT_EQ(deux[0].log_k, 2);

    // Both bounds are zero-based and inclusive: 1 to 2 reorders C and B only, and D and A stay put
    // although they are out of order.
    array_mineraux partiel = {
        {.identifiant = "D"}, {.identifiant = "C"}, {.identifiant = "B"}, {.identifiant = "A"}};
    trie_table(partiel, 1, 2);
    EXPECT_EQ(identifiants(partiel), (std::vector<std::string>{"D", "B", "C", "A"}));
    array_base un = {{.identifiant = "Z"}};
    trie_table(un, 0, 0);
    EXPECT_EQ(identifiants(un), (std::vector<std::string>{"Z"}));
    // The last index of an empty table is -1, and the sort must accept it.
    array_organiques vide;
    trie_table(vide, 0, -1);
    EXPECT_TRUE(vide.empty());
}

TEST(trie_base, tables_lignes_et_liste_dans_le_nouvel_ordre) {
    document doc = test::document_depuis(
        test::entete(3) + bloc("Na[+]", "de_base") + bloc("H[+]", "de_base") +
        bloc("Cl[-]", "de_base") + bloc("NH4Cl", "aqueux") + bloc("CO2(g)", "gazeux") +
        bloc("(NH4)2SO4", "aqueux") + bloc("éthanol", "aqueux") + bloc("OH[-]", "aqueux") +
        bloc("((X", "aqueux") + bloc("(Y", "aqueux") + bloc("Calcite", "mineral") +
        bloc("A(g)", "gazeux") + "</Base>\n");
    test::interlocuteur_script qui;

    EXPECT_TRUE(trie_base(doc, qui, fixe(aout_2023)).empty());

    // A table of one record or none is left as it is; the others are still sorted.
    EXPECT_EQ(identifiants(doc.table_base), (std::vector<std::string>{"Cl[-]", "H[+]", "Na[+]"}));
    // The keys are "(X", "NH4)2SO4", "NH4CL", "OH[-]", "Y" and "ÉTHANOL". Only one "(" is dropped,
    // so "((X" still starts with byte 40 and leads, while "(Y" sorts under Y.
    const std::vector<std::string> aqueux = {"((X", "(NH4)2SO4", "NH4Cl", "OH[-]", "(Y", "éthanol"};
    EXPECT_EQ(identifiants(doc.table_aqueux), aqueux);
    EXPECT_EQ(identifiants(doc.table_mineraux), (std::vector<std::string>{"Calcite"}));
    EXPECT_TRUE(doc.table_organiques.empty());
    // Gases keep their file order: sorted by key, "A(g)" would come first. They are also absent
    // from the list checked next.
    EXPECT_EQ(identifiants(doc.table_gazeux), (std::vector<std::string>{"CO2(g)", "A(g)"}));
    // What the species chooser lists.
    EXPECT_EQ(doc.liste_identifiants,
              (std::vector<std::string>{"Cl[-]", "H[+]", "Na[+]", "((X", "(NH4)2SO4", "NH4Cl",
                                        "OH[-]", "(Y", "éthanol", "Calcite"}));
    // The rebuilt header carries version 3 + 1 and the fixed clock's date, while doc.date_base,
    // checked below, still holds the date that was loaded.
    std::string attendu = test::entete(4, "5-8-23 14:03:07") + bloc("Cl[-]", "de_base") +
                          bloc("H[+]", "de_base") + bloc("Na[+]", "de_base");
    for (const auto& id : aqueux)
        attendu += bloc(id, "aqueux");
    attendu += bloc("Calcite", "mineral") + bloc("CO2(g)", "gazeux") + bloc("A(g)", "gazeux") +
               "</Base>\n";
    EXPECT_EQ(octets_lignes(doc.lignes_base), attendu);
    EXPECT_EQ(doc.version_base, 4);
    EXPECT_EQ(doc.date_base, "1-1-26 10:00:00");
    EXPECT_EQ(qui.curseur_occupe_poses, 1);
    // The depth is back to 0, so the single busy cursor was also released.
    EXPECT_EQ(qui.curseur_occupe_actif, 0);
    EXPECT_TRUE(qui.messages_affiches.empty()) << "the sort reports nothing when all went well";
}

TEST(trie_base, base_de_demonstration_relue_dans_le_nouvel_ordre) {
    document doc;
    ASSERT_FALSE(
        charge_document(doc, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"))
            .fatal());
    const std::size_t nombre_lignes = doc.lignes_base.size();
    const std::vector<std::string> gaz = identifiants(doc.table_gazeux);
    test::interlocuteur_script qui;

    ASSERT_TRUE(trie_base(doc, qui, fixe(aout_2023)).empty());

    EXPECT_EQ(doc.lignes_base.size(), nombre_lignes) << "every block is kept, gases too";
    auto par_cle = [](const std::string& a, const std::string& b) {
        return cle_de_tri(a) < cle_de_tri(b);
    };
    // is_sorted fails only when a record's key is strictly below the previous one, so neighbours
    // with equal keys pass.
    EXPECT_TRUE(std::is_sorted(
        doc.table_aqueux.begin(), doc.table_aqueux.end(),
        [&](const auto& a, const auto& b) { return par_cle(a.identifiant, b.identifiant); }));
    // The rebuilt lines read back to the sorted tables.
    const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
    EXPECT_EQ(relu.liste_identifiants, doc.liste_identifiants);
    EXPECT_EQ(identifiants(relu.table_gazeux), gaz);

    // A second sort finds nothing to move.
    const std::vector<std::string> premier_tri = doc.liste_identifiants;
    // Equal keys trade places on each run, as in trie_table above, so a pair of them added to the
    // demonstration base could break this check.
    trie_base(doc, qui, fixe(aout_2023));
    EXPECT_EQ(doc.liste_identifiants, premier_tri);
}

// Notes the busy cursor's depth at the moment each message is shown, which the base class's
// records cannot tell once the command has ended.
class interlocuteur_qui_note_le_curseur : public test::interlocuteur_script {
  public:
    std::vector<int> curseur_pendant_les_messages;
    void affiche(const message_utilisateur& message) override {
        curseur_pendant_les_messages.push_back(curseur_occupe_actif);
        interlocuteur_script::affiche(message);
    }
};

TEST(trie_base, entrees_sans_bloc_signalees_apres_le_tri) {
    document doc = test::document_depuis(test::entete() + bloc("H[+]", "de_base") +
                                         bloc("B", "aqueux") + bloc("A", "aqueux") + "</Base>\n");
    // This record exists in the table only, with no block in lignes_base, so the rebuild has
    // nothing to copy for it.
    doc.table_aqueux.push_back({.identifiant = "Fantome"});
    interlocuteur_qui_note_le_curseur qui;

    const std::vector<entree_ignoree> ignorees = trie_base(doc, qui, fixe(aout_2023));

    ASSERT_EQ(ignorees.size(), 1u);
    EXPECT_EQ(ignorees[0].identifiant, "Fantome");
    ASSERT_EQ(qui.messages_affiches.size(), 1u);
    EXPECT_EQ(qui.messages_affiches[0].titre, "Attention");
    EXPECT_NE(qui.messages_affiches[0].detail.find("Fantome (aqueux)"), std::string::npos);
    EXPECT_EQ(qui.curseur_pendant_les_messages, std::vector<int>{0}) << "told after the sort";
    // The record without a block leaves no trace in the lines, and the other blocks are still
    // sorted and the version raised from 1 to 2.
    EXPECT_EQ(octets_lignes(doc.lignes_base), test::entete(2, "5-8-23 14:03:07") +
                                                  bloc("H[+]", "de_base") + bloc("A", "aqueux") +
                                                  bloc("B", "aqueux") + "</Base>\n");
}

} // namespace
} // namespace test_tri
} // namespace kelvarin
