// Every command that walks what a species is formed from, on a backward chain of 100,000
// species: K1 formed from K2, K2 from K3, ..., the last from Ca[2+] and Cl[-]. The reader and the
// check go through it in a loop; a walk that nests one call per link overflows the thread's
// stack long before its end.

#include "check/verification.hpp"
#include "commands/comparaison.hpp"
#include "commands/import_especes.hpp"
#include "commands/modification.hpp"
#include "commands/suppression.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "model/tables.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelvarin {
namespace test_chaine_profonde {
namespace {

constexpr std::size_t longueur = 100'000;

std::string bases_ca_cl() {
    // clang-format off
    return test::lignes({"<Element>", "<Identifiant>", "Ca[2+]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
                         "<Charge>", "2", "</Charge>", "<Massemolaire>", "40.078", "</Massemolaire>",
                         "<Representant de l'element>", "Ca", "</Representant de l'element>", "</Element>"}) +
           test::lignes({"<Element>", "<Identifiant>", "Cl[-]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
                         "<Charge>", "-1", "</Charge>", "<Massemolaire>", "35.453", "</Massemolaire>",
                         "<Representant de l'element>", "Cl", "</Representant de l'element>", "</Element>"});
    // clang-format on
}

// The chain's base, the last link formed from `termes_bout` with log K `log_k_bout`; built as
// text, so that the real reader loads it.
std::string texte_chaine(std::string_view log_k_bout = "1",
                         std::string_view termes_bout = "1\nCa[2+]\n1\nCl[-]\n") {
    std::string texte = test::entete() + bases_ca_cl();
    texte.reserve(texte.size() + longueur * 200);
    for (std::size_t k = 1; k <= longueur; ++k) {
        const bool bout = k == longueur;
        texte += "<Element>\n<Identifiant>\nK" + std::to_string(k) +
                 "\n</Identifiant>\n<Typegenerique>\naqueux\n</Typegenerique>\n<Charge>\n1\n"
                 "</Charge>\n<Composition>\n";
        texte += bout ? std::string(termes_bout) : "1\nK" + std::to_string(k + 1) + "\n";
        texte += "</Composition>\n<Thermo>\n<Log K>\n" +
                 std::string(bout ? log_k_bout : std::string_view("0")) +
                 "\n25\n</Log K>\n</Thermo>\n</Element>\n";
    }
    return texte + "</Base>\n";
}

const document& chaine() {
    static const document doc = test::document_depuis(texte_chaine());
    return doc;
}

const element_aqueux& premier(const document& doc) {
    return doc.table_aqueux.at(static_cast<std::size_t>(indice_exact(doc.table_aqueux, "K1") - 1));
}

const std::string dernier = "K" + std::to_string(longueur);

TEST(chaine_profonde, lue_et_calculee_jusqu_au_bout) {
    ASSERT_EQ(chaine().table_aqueux.size(), longueur);
    ASSERT_TRUE(premier(chaine()).calcule);
    EXPECT_NEAR(premier(chaine()).masse_molaire, 40.078L + 35.453L, 1e-9L);
}

// The chain, its last link formed from `termes_bout`, is checked: `nombre` links are uncomputed,
// each explained by `extrait`.
void attend_non_calculees(std::string_view termes_bout, std::size_t nombre,
                          const std::string& extrait) {
    const document doc = test::document_depuis(texte_chaine("1", termes_bout));
    std::size_t non_calculees = 0;
    for (const constat& c : verifie_base(doc))
        if (c.code == "non_calcule") {
            ++non_calculees;
            ASSERT_NE(c.message.find(extrait), std::string::npos) << c.message;
        }
    EXPECT_EQ(non_calculees, nombre);
}

// One command on the chain each, so that they run side by side.
struct cas_commande {
    const char* commande;
    void (*essai)();
};

void PrintTo(const cas_commande& c, std::ostream* os) {
    *os << c.commande;
}

class chaine_profonde_commande : public ::testing::TestWithParam<cas_commande> {};

TEST_P(chaine_profonde_commande, la_parcourt_jusqu_au_bout) {
    GetParam().essai();
}

const cas_commande commandes[] = {
    {"importe",
     [] {
         document ici = test::document_depuis(test::entete() + bases_ca_cl() + "</Base>\n");
         test::interlocuteur_script ui;
         ui.reponses_confirmation = {true};
         ASSERT_TRUE(commande_import(ici, chaine(), {{"K1"}, {}, {}}, ui))
             << (ui.messages_affiches.empty() ? "" : ui.messages_affiches[0].texte);
         ASSERT_EQ(ici.table_aqueux.size(), longueur);
         EXPECT_TRUE(premier(ici).calcule);
         EXPECT_NEAR(premier(ici).masse_molaire, premier(chaine()).masse_molaire, 1e-9L);
     }},
    {"compare",
     [] {
         // Every link differs through the last one's log K: each is traced down to it.
         const document autre = test::document_depuis(texte_chaine("2"));
         const comparaison_bases c = compare_bases(chaine(), autre);
         ASSERT_EQ(c.differences.size(), longueur);
         EXPECT_EQ(c.differences.front().identifiant, "K1");
     }},
    {"modifie",
     [] {
         document doc = chaine();
         etat_commandes etat;
         test::interlocuteur_script ui;
         ui.especes_choisies = {dernier};
         ui.editions.push_back([](fiche_espece& f, etat_commandes&) {
             f.log_k.texte = "3";
             return true;
         });
         commande_modification(doc, etat, ui);
         EXPECT_TRUE(ui.messages_affiches.empty());
         EXPECT_NEAR(premier(doc).enthalpie_libre,
                     premier(chaine()).enthalpie_libre + 2 * facteur_enthalpie_libre, 1e-6L);
     }},
    {"supprime",
     [] {
         document doc = chaine();
         const std::vector<std::string> liste = liste_suppression(doc, "Ca[2+]");
         ASSERT_EQ(liste.size(), longueur + 1);
         supprime_especes(doc, liste);
         EXPECT_TRUE(doc.table_aqueux.empty());
     }},
    {"verifie",
     [] {
         for (const constat& c : verifie_base(chaine()))
             ASSERT_NE(c.gravite, gravite_erreur) << c.message;
     }},
    // Every link is uncomputed and explained by where the chain leads: explaining each one
    // by walking the rest of the chain took more than a minute.
    {"verifie_chaine_bouclee",
     [] { attend_non_calculees("1\nK1\n", longueur, "forment une boucle"); }},
    {"verifie_chaine_vers_un_terme_inconnu",
     [] {
         attend_non_calculees("1\nInconnu\n", longueur - 1,
                              "dépend de « " + dernier + " », dont le terme « Inconnu »");
     }},
};

INSTANTIATE_TEST_SUITE_P(commandes, chaine_profonde_commande, ::testing::ValuesIn(commandes),
                         [](const auto& parametre) {
                             return std::string(parametre.param.commande);
                         });

} // namespace
} // namespace test_chaine_profonde
} // namespace kelvarin
