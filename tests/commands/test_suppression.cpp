#include "commands/suppression.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"
#include "generateur.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <unordered_set>
#include <utility>

namespace kelvarin {
namespace test_suppression {
namespace {

using test::entete;
using test::composition;
using test::debut_bloc;
using test::termes;

std::string bloc_base(std::string_view id, std::string_view symbole) {
    return debut_bloc(id, "de_base") +
           test::lignes({"<Atomes constitutifs>", "1", symbole, "</Atomes constitutifs>",
                         "<Massemolaire>", "10", "</Massemolaire>", "</Element>"});
}

// Aqueous, mineral and organic blocks share their shape once the optional items are left out.
std::string bloc_forme(std::string_view id, std::string_view genre, const termes& t,
                       std::string_view formule = "") {
    std::string texte = debut_bloc(id, genre);
    if (!formule.empty()) texte += test::lignes({"<Formulebrute>", formule, "</Formulebrute>"});
    return texte + composition(t) +
           test::lignes({"<Thermo>", "<Log K>", "1", "25", "</Log K>", "</Thermo>", "</Element>"});
}

std::string bloc_gaz(std::string_view id, const termes& t) {
    return debut_bloc(id, "gazeux") + composition(t) +
           test::lignes({"<Thermo>", "<Log K>", "2", "25", "</Log K>", "</Thermo>", "</Element>"});
}

// Blocks in file order. CaHCO3[+] comes before the two species it is formed from and
// Glace_carbonique uses a gas, so deleting CO3[2-] needs a second pass of the cascade.
const std::vector<std::pair<std::string, std::string>> blocs_carbonates = {
    {"Ca[2+]", bloc_base("Ca[2+]", "Ca")},
    {"H[+]", bloc_base("H[+]", "H")},
    {"CO3[2-]", bloc_base("CO3[2-]", "C")},
    {"H2O", bloc_base("H2O", "O")},
    {"CaHCO3[+]", bloc_forme("CaHCO3[+]", "aqueux", {{"1", "CaCO3(aq)"}, {"1", "HCO3[-]"}})},
    {"CaCO3(aq)", bloc_forme("CaCO3(aq)", "aqueux", {{"1", "Ca[2+]"}, {"1", "CO3[2-]"}})},
    {"HCO3[-]", bloc_forme("HCO3[-]", "aqueux", {{"1", "H[+]"}, {"1", "CO3[2-]"}})},
    {"OH[-]", bloc_forme("OH[-]", "aqueux", {{"1", "H2O"}, {"-1", "H[+]"}})},
    {"Calcite", bloc_forme("Calcite", "mineral", {{"1", "CaCO3(aq)"}})},
    {"Glace_carbonique", bloc_forme("Glace_carbonique", "mineral", {{"1", "CO2(g)"}})},
    {"Portlandite", bloc_forme("Portlandite", "mineral", {{"1", "Ca[2+]"}, {"2", "OH[-]"}})},
    {"Oxalate[2-]", bloc_forme("Oxalate[2-]", "organique", {{"2", "CO3[2-]"}})},
    {"Acetate[-]", bloc_forme("Acetate[-]", "organique", {{"1", "H2O"}, {"-1", "H[+]"}})},
    {"CO2(g)", bloc_gaz("CO2(g)", {{"1", "HCO3[-]"}, {"-1", "H2O"}})},
    {"O2(g)", bloc_gaz("O2(g)", {{"1", "H2O"}})},
};

std::string texte_sans(const std::vector<std::string>& retires) {
    std::string texte = entete();
    for (const auto& [id, bloc] : blocs_carbonates)
        if (std::find(retires.begin(), retires.end(), id) == retires.end()) texte += bloc;
    return texte + "</Base>\n";
}

// Everything a deletion may change, to compare a document with the one expected.
struct etat_document {
    std::vector<std::string> lignes, liste;
    std::map<int, std::vector<std::string>> tables;
    bool operator==(const etat_document&) const = default;
};

template <typename Table> std::vector<std::string> identifiants(const Table& table) {
    std::vector<std::string> ids;
    for (const auto& e : table)
        ids.push_back(e.identifiant);
    return ids;
}

etat_document etat(const document& doc) {
    return {doc.lignes_base.vers_vecteur(),
            doc.liste_identifiants,
            {{table_de_base, identifiants(doc.table_base)},
             {table_aqueuse, identifiants(doc.table_aqueux)},
             {table_minerale, identifiants(doc.table_mineraux)},
             {table_organique, identifiants(doc.table_organiques)},
             {table_gazeuse, identifiants(doc.table_gazeux)}}};
}

void PrintTo(const etat_document& e, std::ostream* os) {
    for (const auto& l : e.lignes)
        *os << l << "|";
}

TEST(liste_suppression, cascade_dans_l_ordre_des_passes) {
    const document doc = test::document_depuis(texte_sans({}));
    const struct {
        const char* choisi;
        std::vector<std::string> attendue;
    } cas[] = {
        // base -> aqueous -> mineral, a gas reached, then a second pass for the records placed
        // before what they use; CaHCO3[+] uses two listed species and comes once.
        {"CO3[2-]",
         {"CO3[2-]", "CaCO3(aq)", "HCO3[-]", "Calcite", "Oxalate[2-]", "CO2(g)", "CaHCO3[+]",
          "Glace_carbonique"}},
        {"Calcite", {"Calcite"}}, // used by nothing
        {"O2(g)", {"O2(g)"}},     // a gas is a possible choice for the cascade
        {"Inconnu", {"Inconnu"}}, // a typed identifier that names no species
        {"OH[-]", {"OH[-]", "Portlandite"}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(liste_suppression(doc, c.choisi), c.attendue) << c.choisi;
}

// The cascade as first written: one pass over the four tables per backward link, quadratic on
// long backward chains. Kept verbatim as the reference the indexed cascade must match.
namespace reference {
template <typename Table>
void ajoute_utilisateurs(const Table& table, std::vector<std::string>& liste,
                         std::unordered_set<std::string>& listes, bool& ajout) {
    for (const auto& espece : table) {
        if (listes.contains(espece.identifiant)) continue;
        for (const composeur& terme : espece.composeurs) {
            if (!listes.contains(terme.identifiant.str())) continue;
            liste.push_back(espece.identifiant);
            listes.insert(espece.identifiant);
            ajout = true;
            break;
        }
    }
}

std::vector<std::string> liste_suppression(const document& doc, const std::string& identifiant) {
    std::vector<std::string> liste{identifiant};
    std::unordered_set<std::string> listes{identifiant};
    for (bool ajout = true; ajout;) {
        ajout = false;
        ajoute_utilisateurs(doc.table_aqueux, liste, listes, ajout);
        ajoute_utilisateurs(doc.table_mineraux, liste, listes, ajout);
        ajoute_utilisateurs(doc.table_organiques, liste, listes, ajout);
        ajoute_utilisateurs(doc.table_gazeux, liste, listes, ajout);
    }
    return liste;
}
} // namespace reference

// Random tables over a small pool of names, so that identifiers repeat across and within
// tables, terms name species before and after them, cycles and self-references occur.
template <typename Table> void remplit(Table& table, std::mt19937& hasard, int nombre, int noms) {
    std::uniform_int_distribution<int> nom(0, noms - 1), nombre_termes(0, 4);
    for (int k = 0; k < nombre; ++k) {
        typename Table::value_type e;
        e.identifiant = "E" + std::to_string(nom(hasard));
        if constexpr (requires { e.composeurs; })
            for (int t = nombre_termes(hasard); t > 0; --t)
                e.composeurs.push_back({1, "E" + std::to_string(nom(hasard))});
        table.push_back(std::move(e));
    }
}

TEST(liste_suppression, meme_liste_que_les_passes_successives_sur_des_bases_au_hasard) {
    for (unsigned graine = 0; graine < 300; ++graine) {
        std::mt19937 hasard(graine);
        const int noms = 5 + static_cast<int>(graine % 60);
        document doc;
        remplit(doc.table_base, hasard, noms / 5, noms);
        remplit(doc.table_aqueux, hasard, noms / 2, noms);
        remplit(doc.table_mineraux, hasard, noms / 4, noms);
        remplit(doc.table_organiques, hasard, noms / 3, noms);
        remplit(doc.table_gazeux, hasard, noms / 4, noms);
        for (int n = -1; n < noms; ++n) {
            const std::string choisi = "E" + std::to_string(n); // E-1 names nothing
            ASSERT_EQ(liste_suppression(doc, choisi), reference::liste_suppression(doc, choisi))
                << "graine " << graine << ", " << choisi;
        }
    }
}

// Generated bases hold chains of species that use a species placed after them: the case that
// made the pass-by-pass cascade slow.
TEST(liste_suppression, meme_liste_que_les_passes_successives_sur_des_bases_generees) {
    for (unsigned graine = 1; graine <= 3; ++graine) {
        const document doc = test::document_depuis(genere_base(400, graine));
        for (const std::string& choisi : doc.liste_identifiants)
            ASSERT_EQ(liste_suppression(doc, choisi), reference::liste_suppression(doc, choisi))
                << "graine " << graine << ", " << choisi;
    }
}

TEST(supprime_especes, retire_blocs_enregistrements_et_entrees_sans_toucher_au_reste) {
    const struct {
        const char* choisi;
    } cas[] = {{"CO3[2-]"}, {"Calcite"}, {"OH[-]"}, {"Ca[2+]"}, {"H2O"}};
    for (const auto& c : cas) {
        document doc = test::document_depuis(texte_sans({}));
        const std::vector<std::string> liste = liste_suppression(doc, c.choisi);
        supprime_especes(doc, liste);
        EXPECT_EQ(verifie_coherence(doc), std::nullopt) << c.choisi;
        // The expected document is the base written without those blocks: every other line,
        // record and identifier-list entry, gases included, stays as it was and in step.
        const document attendu = test::document_depuis(texte_sans(liste));
        EXPECT_EQ(etat(doc), etat(attendu)) << c.choisi;
    }
}

TEST(supprime_espece, identifiant_sans_bloc_ne_change_rien) {
    document doc = test::document_depuis(texte_sans({}));
    const etat_document avant = etat(doc);
    for (const char* id : {"Inconnu", "", "<Identifiant>", "h[+]", "de_base"}) {
        EXPECT_FALSE(supprime_espece(doc, id)) << id;
        EXPECT_EQ(etat(doc), avant) << id;
    }
}

// The table lookups also answer to a brute formula: deleting HS[-] must not take the record of
// HSg[-], placed before it, whose formula is HS[-].
TEST(supprime_espece, suppression_garde_l_espece_dont_la_formule_egale_l_identifiant) {
    const std::string texte = entete() + bloc_base("H[+]", "H") + bloc_base("S", "S") +
                              bloc_forme("HSg[-]", "aqueux", {{"1", "S"}, {"1", "H[+]"}}, "HS[-]") +
                              bloc_forme("HS[-]", "aqueux", {{"1", "S"}}, "HS[-]") + "</Base>\n";
    document doc = test::document_depuis(texte);
    ASSERT_TRUE(supprime_espece(doc, "HS[-]"));
    EXPECT_EQ(identifiants(doc.table_aqueux), std::vector<std::string>{"HSg[-]"});
    EXPECT_EQ(doc.liste_identifiants, (std::vector<std::string>{"H[+]", "S", "HSg[-]"}));
}

// The deletion takes the block where the reader found it: a copy of a block's lines before the
// header, or a line equal to the identifier right after a "<Identifiant>" value elsewhere, must
// neither be taken for it nor keep the species alive.
TEST(supprime_espece, prend_le_bloc_lu_et_non_une_copie_de_ses_lignes) {
    const std::string copie = bloc_forme("Calcite", "mineral", {{"1", "CaCO3(aq)"}});
    document doc = test::document_depuis(copie + texte_sans({}) + copie);
    ASSERT_TRUE(supprime_espece(doc, "Calcite"));
    EXPECT_EQ(doc.table_mineraux.size(), 2u);
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
    const document attendu = test::document_depuis(copie + texte_sans({"Calcite"}) + copie);
    EXPECT_EQ(etat(doc), etat(attendu));
}

TEST(commande_suppression, questions_curseur_et_annulations) {
    const std::vector<std::string> cascade_hco3 = {"HCO3[-]", "CaHCO3[+]", "CO2(g)",
                                                   "Glace_carbonique"};
    const struct {
        const char* nom;
        std::optional<std::string> choix;
        bool confirme;
        std::vector<std::string> montree; // list shown for confirmation; empty: not shown
        std::vector<std::string> retires; // blocks expected gone
        std::vector<message_utilisateur> messages = {};
    } cas[] = {
        {"confirmée", "HCO3[-]", true, cascade_hco3, cascade_hco3},
        {"annulée dans la liste", "HCO3[-]", false, cascade_hco3, {}},
        {"choix annulé", std::nullopt, true, {}, {}},
        {"choix vide", "", true, {}, {}},
        // A name that no species holds is said so, never listed as if it would be deleted;
        // neither is a brute formula or another letter case of an identifier.
        {"identifiant inconnu", "Inconnu", true, {}, {}, {message_aucune_espece("Inconnu")}},
        {"casse différente", "hco3[-]", true, {}, {}, {message_aucune_espece("hco3[-]")}},
    };
    for (const auto& c : cas) {
        document doc = test::document_depuis(texte_sans({}));
        test::interlocuteur_script ui;
        ui.especes_choisies.push_back(c.choix);
        ui.reponses_suppression.push_back(c.confirme);
        commande_suppression(doc, ui);

        EXPECT_EQ(ui.titres_choix, std::vector<std::string>{"Choix de l'élément à modifier"})
            << c.nom;
        if (c.montree.empty())
            EXPECT_TRUE(ui.listes_suppression.empty()) << c.nom;
        else
            EXPECT_EQ(ui.listes_suppression, std::vector<std::vector<std::string>>{c.montree})
                << c.nom;
        EXPECT_EQ(etat(doc), etat(test::document_depuis(texte_sans(c.retires)))) << c.nom;
        EXPECT_EQ(ui.messages_affiches, c.messages) << c.nom;
        // Only a deletion done is reported, for the status bar and the undo item.
        const std::vector<compte_rendu> attendus =
            c.retires.empty() ? std::vector<compte_rendu>{}
                              : std::vector<compte_rendu>{{"4 espèces supprimées",
                                                           "la suppression de HCO3[-] et de 3 "
                                                           "espèces formées à partir d'elle"}};
        EXPECT_EQ(ui.comptes_rendus, attendus) << c.nom;
        EXPECT_EQ(ui.curseur_occupe_actif, 0) << c.nom;
        EXPECT_EQ(ui.curseur_occupe_poses, !c.montree.empty() && c.confirme ? 1 : 0) << c.nom;
    }
}

} // namespace
} // namespace test_suppression
} // namespace kelvarin
