// Bases that load must save and load again as the tables in memory, whatever odd lines they
// hold: each file of tests/data/aller_retour/ once came back with other species, or not at all.

#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "model/blocs_ecrits.hpp"
#include "formats/chargement.hpp"
#include "formats/coherence.hpp"
#include "formats/decodage.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kelvarin {
namespace test_aller_retour {
namespace {

template <typename Table> std::vector<std::string> identifiants(const Table& t) {
    std::vector<std::string> ids;
    for (const auto& e : t)
        ids.push_back(e.identifiant);
    return ids;
}

struct commande {
    const char* nom;
    std::function<void(document&, test::interlocuteur_script&)> lance;
};

TEST(aller_retour, chaque_commande_puis_sauvegarde_se_relit_a_l_identique) {
    const char* fichiers[] = {"copie_de_bloc_hors_de_la_base.equ", "balise_avec_texte_en_plus.equ",
                              "gaz_parmi_les_blocs.equ", "date_avant_version.equ",
                              "identifiant_mal_balise.equ"};
    const commande commandes[] = {
        {"tri", [](document& d, auto& qui) { trie_base(d, qui, test::fixe(test::aout_2023)); }},
        {"suppression de ZnCl[+]",
         [](document& d, auto&) {
             if (!d.table_aqueux.empty()) supprime_especes(d, liste_suppression(d, "ZnCl[+]"));
         }},
        {"suppression de la première espèce",
         [](document& d, auto&) { supprime_especes(d, liste_suppression(d, "Na[+]")); }},
        {"tri puis suppression", [](document& d, auto& qui) {
             trie_base(d, qui, test::fixe(test::aout_2023));
             supprime_especes(d, liste_suppression(d, "NaCl(aq)"));
         }}};
    QTemporaryDir dossier;
    for (const char* fichier : fichiers) {
        for (const commande& c : commandes) {
            SCOPED_TRACE(std::string(fichier) + ", " + c.nom);
            document doc;
            ASSERT_FALSE(
                charge_document(doc, test::chemin_donnees("atomes.ato"),
                                test::chemin_donnees_tests(std::string("aller_retour/") + fichier))
                    .fatal());
            test::interlocuteur_script qui;
            c.lance(doc, qui);
            const std::string sortie = dossier.filePath("sortie.equ").toStdString();
            qui.fichiers_sauvegarde = {sortie};
            qui.reponses_confirmation = {true};
            ASSERT_EQ(sauvegarde_base(doc, qui, test::fixe(test::aout_2023)),
                      issue_sauvegarde::ecrite);
            EXPECT_TRUE(qui.messages_affiches.empty());

            // The file holds the lines in memory, and those lines read back as the tables.
            EXPECT_EQ(lit_fichier(sortie), octets_lignes(doc.lignes_base));
            EXPECT_EQ(verifie_coherence(doc), std::nullopt);
            document relu;
            ASSERT_FALSE(charge_document(relu, test::chemin_donnees("atomes.ato"), sortie).fatal());
            EXPECT_EQ(identifiants(relu.table_base), identifiants(doc.table_base));
            EXPECT_EQ(identifiants(relu.table_aqueux), identifiants(doc.table_aqueux));
            EXPECT_EQ(identifiants(relu.table_gazeux), identifiants(doc.table_gazeux));
            EXPECT_EQ(relu.version_base, doc.version_base);
            EXPECT_EQ(relu.date_base, "5-8-23 14:03:07");
        }
    }
}

// A deletion must take the species' own block, not the copy before the header, and leave the
// lines outside the base as they were.
TEST(aller_retour, suppression_prend_le_bloc_de_la_base) {
    document doc;
    ASSERT_FALSE(charge_document(
                     doc, test::chemin_donnees("atomes.ato"),
                     test::chemin_donnees_tests("aller_retour/copie_de_bloc_hors_de_la_base.equ"))
                     .fatal());
    const std::string premiere = std::string(doc.lignes_base[0]);
    supprime_especes(doc, liste_suppression(doc, "NaCl(aq)"));
    EXPECT_EQ(identifiants(doc.table_aqueux), std::vector<std::string>{"ZnCl[+]"});
    EXPECT_EQ(doc.lignes_base[0], premiere);
    EXPECT_EQ(doc.lignes_base[2], "NaCl(aq)") << "the copy before the header stays";
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
}

// A NUL byte read back after a save would make the file look like UTF-16: refused at once.
TEST(aller_retour, octet_nul_refuse_a_la_lecture_avec_sa_ligne) {
    document doc;
    const resultat_chargement r =
        charge_document(doc, test::chemin_donnees("atomes.ato"),
                        test::chemin_donnees_tests("aller_retour/octet_nul_loin.equ"));
    ASSERT_TRUE(r.fatal());
    ASSERT_TRUE(r.erreur);
    EXPECT_EQ(r.erreur->message, "la ligne contient un octet nul.");
    EXPECT_GT(r.erreur->ligne, 100u);
}

// The demo base and the minteq base, sorted and saved, read back with every species the same:
// the same resolved terms, free enthalpy and composition.
TEST(aller_retour, bases_reelles_triees_et_relues_sans_changement) {
    for (const std::string& chemin : {test::chemin_donnees("base.equ"), test::chemin_minteq()}) {
        SCOPED_TRACE(chemin);
        document doc;
        ASSERT_FALSE(charge_document(doc, test::chemin_donnees("atomes.ato"), chemin).fatal());
        test::interlocuteur_script qui;
        trie_base(doc, qui, test::fixe(test::aout_2023));
        document relu = test::document_depuis(octets_lignes(doc.lignes_base));
        auto compare = [&](const auto& memoire, const auto& relue) {
            ASSERT_EQ(memoire.size(), relue.size());
            for (std::size_t k = 0; k < memoire.size(); ++k) {
                EXPECT_EQ(memoire[k].identifiant, relue[k].identifiant);
                EXPECT_EQ(memoire[k].enthalpie_libre, relue[k].enthalpie_libre)
                    << memoire[k].identifiant;
                EXPECT_EQ(memoire[k].masse_molaire, relue[k].masse_molaire)
                    << memoire[k].identifiant;
                EXPECT_TRUE(memoire[k].composition_atomique == relue[k].composition_atomique)
                    << memoire[k].identifiant;
                for (std::size_t t = 0; t < relue[k].composeurs.size(); ++t)
                    EXPECT_EQ(relue[k].composeurs[t].categorie == table_aucune,
                              memoire[k].composeurs[t].categorie == table_aucune);
            }
        };
        // The sort keeps each species' computed values: they are what the sorted file gives.
        compare(doc.table_aqueux, relu.table_aqueux);
        compare(doc.table_mineraux, relu.table_mineraux);
        compare(doc.table_organiques, relu.table_organiques);
        compare(doc.table_gazeux, relu.table_gazeux);
    }
}

// Rounding residues once left a charge of about 1e-19 on neutral clays and zeolites.
TEST(aller_retour, aucune_espece_neutre_n_a_de_charge) {
    for (const std::string& chemin : {test::chemin_donnees("base.equ"), test::chemin_minteq()}) {
        document doc;
        ASSERT_FALSE(charge_document(doc, test::chemin_donnees("atomes.ato"), chemin).fatal());
        auto regarde = [&](const auto& table) {
            for (const auto& e : table)
                for (const auto& a : e.composition_atomique)
                    if (a.numero_atome == numero_charge) {
                        EXPECT_GT(std::fabs(a.nombre), 1e-6L) << chemin << " " << e.identifiant;
                    }
        };
        regarde(doc.table_aqueux);
        regarde(doc.table_mineraux);
        regarde(doc.table_organiques);
        regarde(doc.table_gazeux);
    }
}

} // namespace
} // namespace test_aller_retour
} // namespace kelvarin
