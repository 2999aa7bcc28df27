#include "commands/liste_reactions.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"
#include "formats/ecriture_base.hpp"
#include "model/nombres.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace kelvarin {

void PrintTo(const ligne_reaction& l, std::ostream* os) {
    *os << l.espece << " | " << l.reaction << " | " << l.log_k << " (" << l.table << ", "
        << l.position << ")";
}

namespace test_liste_reactions {
namespace {

using termes = std::vector<std::pair<const char*, const char*>>; // coefficient, identifier

// A block of any kind; `log_k` holds the lines between "<Log K>" and "</Log K>" (value,
// temperature, ...), and no "<Log K>" item at all when it is empty.
std::string bloc_reaction(std::string_view id, std::string_view type, const termes& t,
                          std::initializer_list<std::string_view> log_k,
                          std::string_view formule = "") {
    std::string texte = test::lignes({"<Element>", "<Identifiant>", id, "</Identifiant>",
                                      "<Typegenerique>", type, "</Typegenerique>"});
    if (type == "de_base")
        return texte + test::lignes({"<Atomes constitutifs>", "1", "H", "</Atomes constitutifs>",
                                     "</Element>"});
    if (!formule.empty()) texte += test::lignes({"<Formulebrute>", formule, "</Formulebrute>"});
    texte += "<Composition>\n";
    for (const auto& [coefficient, terme] : t)
        texte += std::string(coefficient) + "\n" + terme + "\n";
    texte += "</Composition>\n<Thermo>\n";
    if (log_k.size() > 0) texte += "<Log K>\n" + test::lignes(log_k) + "</Log K>\n";
    return texte + "</Thermo>\n</Element>\n";
}

// CaHCO3[+] comes before HCO3[-], which it uses; the solid named "CaCO3" carries the brute
// formula of CaCO3(aq) as its identifier; Calcite keeps log K at three temperatures;
// Dicarbonate names CO3[2-] twice; the gas uses HCO3[-] and the solid Glace uses the gas.
const std::string base_carbonates =
    test::entete() + bloc_reaction("H[+]", "de_base", {}, {}) +
    bloc_reaction("CO3[2-]", "de_base", {}, {}) + bloc_reaction("Ca[2+]", "de_base", {}, {}) +
    bloc_reaction("H2O", "de_base", {}, {}) +
    bloc_reaction("CaHCO3[+]", "aqueux", {{"1", "Ca[2+]"}, {"1", "HCO3[-]"}}, {"1.1", "25"}) +
    bloc_reaction("HCO3[-]", "aqueux", {{"1", "H[+]"}, {"1", "CO3[2-]"}}, {"10.33", "25"}) +
    bloc_reaction("CaCO3(aq)", "aqueux", {{"1", "Ca[2+]"}, {"1", "CO3[2-]"}}, {"3.2", "25"},
                  "CaCO3") +
    bloc_reaction("OH[-]", "aqueux", {{"1", "H2O"}, {"-1", "H[+]"}}, {"-14", "25"}) +
    bloc_reaction("Calcite", "mineral", {{"1", "Ca[2+]"}, {"1", "CO3[2-]"}},
                  {"8.2", "0", "8.48", "25", "8.9", "50"}) +
    bloc_reaction("CaCO3", "mineral", {{"1", "Ca[2+]"}, {"1", "CO3[2-]"}}, {"8.3", "25"}) +
    bloc_reaction("Glace", "mineral", {{"1", "CO2(g)"}}, {"2", "25"}) +
    bloc_reaction("Dicarbonate", "organique", {{"1", "CO3[2-]"}, {"1", "CO3[2-]"}}, {"5", "25"}) +
    bloc_reaction("CaAcetate[+]", "organique", {{"1", "Ca[2+]"}, {"2", "H2O"}}, {"1.5", "25"}) +
    bloc_reaction("CO2(g)", "gazeux", {{"1", "HCO3[-]"}, {"1", "H[+]"}, {"-1", "H2O"}},
                  {"7.8", "25"}) +
    "</Base>\n";

std::vector<std::string> especes(const std::vector<ligne_reaction>& lignes) {
    std::vector<std::string> ids;
    for (const auto& l : lignes)
        ids.push_back(l.espece);
    return ids;
}

TEST(lignes_reactions, especes_listees_dans_l_ordre_des_tables) {
    const document doc = test::document_depuis(base_carbonates);
    const struct {
        const char* choisi;
        std::vector<std::string> attendues;
    } cas[] = {
        // A base species has no reaction of its own: only the species formed from it.
        {"Ca[2+]", {"CaHCO3[+]", "CaCO3(aq)", "Calcite", "CaCO3", "CaAcetate[+]"}},
        // Its own reaction where the aqueous table puts it, after a species that uses it; the
        // gas formed from it never appears.
        {"HCO3[-]", {"CaHCO3[+]", "HCO3[-]"}},
        {"CaCO3(aq)", {"CaCO3(aq)"}},
        // Named twice in one reaction, listed once.
        {"CO3[2-]", {"HCO3[-]", "CaCO3(aq)", "Calcite", "CaCO3", "Dicarbonate"}},
        // A gas chosen by hand: the solid formed from it, not the gas itself.
        {"CO2(g)", {"Glace"}},
        // The comparison is exact: no letter case folding, no brute formula.
        {"ca[2+]", {}},
        {"CaCO3", {"CaCO3"}},
        {"Inconnu", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(especes(lignes_reactions(doc, c.choisi)), c.attendues) << c.choisi;
}

TEST(lignes_reactions, texte_de_la_reaction_log_k_et_enregistrement) {
    const document doc = test::document_depuis(base_carbonates);
    const std::vector<ligne_reaction> attendues = {
        {"HCO3[-]", "H[+] + CO3[2-] = HCO3[-]", "10.33", table_aqueuse, 2},
        {"OH[-]", "H2O = OH[-] + H[+]", "-14", table_aqueuse, 4},
    };
    EXPECT_EQ(lignes_reactions(doc, "H[+]"), attendues);
    const std::vector<ligne_reaction> calcite = lignes_reactions(doc, "Calcite");
    EXPECT_EQ(calcite, (std::vector<ligne_reaction>{
                           {"Calcite", "Ca[2+] + CO3[2-] = Calcite", "8.48", table_minerale, 1}}))
        << "the value paired with 25, not the first of the list";
    EXPECT_EQ(lignes_reactions(doc, "Dicarbonate").at(0).table, table_organique);
}

// The lines of `doc` with the value paired with "25" in the block of `id` replaced.
std::vector<std::string> lignes_avec(const document& doc, const std::string& id,
                                     const std::string& valeur) {
    std::vector<std::string> lignes = doc.lignes_base.vers_vecteur();
    std::size_t k = 1;
    while (k < lignes.size() && (lignes[k] != id || lignes[k - 1] != "<Identifiant>"))
        ++k;
    while (k < lignes.size() && lignes[k] != "<Log K>")
        ++k;
    for (std::size_t t = k + 2; t < lignes.size(); t += 2)
        if (lignes[t] == "25") {
            lignes[t - 1] = valeur;
            return lignes;
        }
    ADD_FAILURE() << "no 25 pair for " << id;
    return lignes;
}

TEST(commande_liste_reactions, ecrit_le_log_k_tape_dans_la_fiche_et_la_ligne) {
    // Ca[2+] lists CaHCO3[+], CaCO3(aq), Calcite, CaCO3, CaAcetate[+], in that order.
    const std::vector<std::string> affiches = {"1.1", "3.2", "8.48", "8.3", "1.5"};
    const struct {
        const char* nom;
        std::size_t rang; // row whose text is changed
        const char* texte;
        bool ecrit;
        const char* valeur; // the record's log K afterwards, as `decimal` writes it
    } cas[] = {
        {"négatif", 2, "-3.5", true, "-3.5"},
        {"entre deux températures", 2, "9.1", true, "9.1"},
        {"exposant tapé tel quel", 0, "1.5e-2", true, "0.015"},
        // The solid named like the aqueous species' brute formula gets the value, not CaCO3(aq).
        {"identifiant égal à une formule", 3, "7.25", true, "7.25"},
        {"texte qui n'est pas un nombre", 2, "abc", false, "8.48"},
        {"virgule décimale", 2, "8,5", false, "8.48"},
        {"vide", 2, "", false, "8.48"},
        {"saut de ligne", 2, "8.5\n", false, "8.48"},
        {"retour chariot", 2, "\r8.5", false, "8.48"},
        {"balise", 2, "8.5</Log K>", false, "8.48"},
        {"trop grand", 2, "1e5000", false, "8.48"},
    };
    for (const auto& c : cas) {
        document doc = test::document_depuis(base_carbonates);
        test::interlocuteur_script ui;
        ui.especes_choisies.push_back("Ca[2+]");
        std::vector<std::string> textes = affiches;
        textes[c.rang] = c.texte;
        ui.log_k_edites.push_back(textes);
        const std::vector<ligne_reaction> lignes = lignes_reactions(doc, "Ca[2+]");
        const ligne_reaction& ligne = lignes[c.rang];
        const std::vector<std::string> attendues =
            c.ecrit ? lignes_avec(doc, ligne.espece, c.texte) : doc.lignes_base.vers_vecteur();

        commande_liste_reactions(doc, ui);

        EXPECT_EQ(ui.titres_choix, std::vector<std::string>{titre_choix_reactions}) << c.nom;
        ASSERT_EQ(ui.listes_reactions.size(), 1u) << c.nom;
        EXPECT_EQ(ui.listes_reactions[0].first, "Ca[2+]") << c.nom;
        EXPECT_EQ(ui.listes_reactions[0].second, lignes) << c.nom;
        EXPECT_EQ(doc.lignes_base, attendues) << c.nom;
        const reel log_k = ligne.table == table_minerale
                               ? doc.table_mineraux[ligne.position - 1].log_k
                               : doc.table_aqueux[ligne.position - 1].log_k;
        EXPECT_EQ(decimal(log_k), c.valeur) << c.nom;
        EXPECT_EQ(doc.table_aqueux[2].log_k, 3.2L) << c.nom << ": CaCO3(aq) untouched";
        // A cell that is no number is never skipped in silence: the validation is refused,
        // naming the row and the decimal point.
        if (c.ecrit) {
            EXPECT_TRUE(ui.messages_affiches.empty()) << c.nom;
        } else {
            ASSERT_EQ(ui.messages_affiches.size(), 1u) << c.nom;
            const message_utilisateur& m = ui.messages_affiches[0];
            EXPECT_NE(m.texte.find("Le séparateur décimal est le point"), std::string::npos);
            EXPECT_EQ(m.detail, "« " + ligne.espece + " » : « " + c.texte + " »") << c.nom;
        }
        EXPECT_EQ(ui.curseur_occupe_actif, 0) << c.nom;
        EXPECT_EQ(ui.curseur_occupe_poses, c.ecrit ? 1 : 0) << c.nom << ": one per row written";
        const std::vector<compte_rendu> attendus =
            c.ecrit ? std::vector<compte_rendu>{{"Log K de " + ligne.espece + " modifié",
                                                 "la modification du log K de " + ligne.espece}}
                    : std::vector<compte_rendu>{};
        EXPECT_EQ(ui.comptes_rendus, attendus) << c.nom;
        EXPECT_EQ(verifie_coherence(doc), std::nullopt);
        // The free enthalpies follow the new log K at once, as a new reading would give them.
        const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
        EXPECT_EQ(doc.table_aqueux, relu.table_aqueux) << c.nom;
        EXPECT_EQ(doc.table_mineraux, relu.table_mineraux) << c.nom;
    }
}

TEST(commande_liste_reactions, rien_n_est_ecrit_sans_liste_validee) {
    const struct {
        const char* nom;
        std::optional<std::string> choix;
        bool liste_montree;
    } cas[] = {
        {"choix annulé", std::nullopt, false},
        {"choix vide", "", false},
        {"aucune réaction n'utilise l'espèce", "Inconnu", false},
        {"Annuler dans la liste de H2O", "H2O", true},
        {"Annuler dans la liste", "Ca[2+]", true},
    };
    for (const auto& c : cas) {
        document doc = test::document_depuis(base_carbonates);
        const document avant = doc;
        test::interlocuteur_script ui;
        ui.especes_choisies.push_back(c.choix);
        ui.log_k_edites.push_back(std::nullopt); // "Annuler", even after editing
        commande_liste_reactions(doc, ui);
        EXPECT_EQ(ui.listes_reactions.size(), c.liste_montree ? 1u : 0u) << c.nom;
        EXPECT_EQ(doc.lignes_base, avant.lignes_base) << c.nom;
        EXPECT_EQ(doc.table_aqueux[0].log_k, avant.table_aqueux[0].log_k) << c.nom;
        EXPECT_EQ(ui.curseur_occupe_poses, 0) << c.nom;
        EXPECT_TRUE(ui.messages_affiches.empty()) << c.nom;
    }
}

// Closing the list without validating asks only when a cell differs from its row as shown,
// and the answer decides.
TEST(abandon_log_k, question_seulement_sur_une_cellule_changee) {
    const std::vector<ligne_reaction> lignes = {{"A", "B = A", "1.5", table_aqueuse, 1},
                                                {"C", "B = C", "-2", table_aqueuse, 2}};
    const struct {
        const char* nom;
        std::vector<std::string> textes;
        reponse_saisie reponse;
        issue_abandon attendue;
        std::size_t questions;
    } cas[] = {
        {"rien de changé", {"1.5", "-2"}, reponse_saisie::revenir, issue_abandon::fermer, 0},
        {"une cellule, garder", {"1.5", "-2.1"}, reponse_saisie::garder, issue_abandon::valider, 1},
        {"une cellule, abandonner", {"x", "-2"}, reponse_saisie::abandonner, issue_abandon::fermer,
         1},
        {"une cellule, revenir", {"", "-2"}, reponse_saisie::revenir, issue_abandon::rester, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<message_utilisateur> questions;
        EXPECT_EQ(abandon_log_k(lignes, c.textes,
                                [&](const message_utilisateur& m) {
                                    questions.push_back(m);
                                    return c.reponse;
                                }),
                  c.attendue);
        EXPECT_EQ(questions, std::vector<message_utilisateur>(c.questions,
                                                              question_saisie_non_validee()));
    }
}

// A row left as it was shown is never written: not its shorter form, not the 0 shown for a
// block without log K at 25 °C, not the rounding of a value with more digits than shown.
TEST(ecrit_log_k, ligne_non_modifiee_non_ecrite) {
    const struct {
        const char* nom;
        std::initializer_list<std::string_view> log_k;
    } cas[] = {
        {"zéros de fin", {"-14.00", "25"}},
        {"sans log K", {}},
        {"autre température seulement", {"2", "50"}},
        {"plus de 15 chiffres", {"-13.99999999999999999", "25"}},
    };
    for (const auto& c : cas) {
        const std::string base = test::entete() + bloc_reaction("H[+]", "de_base", {}, {}) +
                                 bloc_reaction("OH[-]", "aqueux", {{"-1", "H[+]"}}, c.log_k) +
                                 "</Base>\n";
        document doc = test::document_depuis(base);
        const auto revision = doc.revision;
        test::interlocuteur_script ui;
        const std::vector<ligne_reaction> lignes = lignes_reactions(doc, "H[+]");
        ASSERT_EQ(lignes.size(), 1u) << c.nom;
        EXPECT_EQ(ecrit_log_k(doc, lignes, {lignes[0].log_k}, ui), 0u) << c.nom;
        EXPECT_EQ(doc.lignes_base, test::document_depuis(base).lignes_base) << c.nom;
        EXPECT_EQ(doc.revision, revision) << c.nom;
        EXPECT_TRUE(ui.messages_affiches.empty()) << c.nom;
    }
}

// A block without a value paired with 25 gets one, as the modify command adds it, and the
// user is told; nothing outside the species' block changes.
TEST(ecrit_log_k, bloc_sans_paire_25) {
    const struct {
        const char* nom;
        std::initializer_list<std::string_view> log_k;
    } cas[] = {
        {"autre température seulement", {"2", "50"}},
        {"pas de liste de log K", {}},
    };
    for (const auto& c : cas) {
        const std::string base = test::entete() + bloc_reaction("H[+]", "de_base", {}, {}) +
                                 bloc_reaction("OH[-]", "aqueux", {{"-1", "H[+]"}}, c.log_k) +
                                 bloc_reaction("O2", "aqueux", {{"2", "H[+]"}}, {"4", "25"}) +
                                 "</Base>\n";
        document doc = test::document_depuis(base);
        const std::vector<std::string> avant = doc.lignes_base.vers_vecteur();
        test::interlocuteur_script ui;
        const std::vector<ligne_reaction> lignes = lignes_reactions(doc, "H[+]");
        ASSERT_EQ(lignes.size(), 2u) << c.nom;
        // The row of O2 is validated as shown: only OH[-] is written.
        EXPECT_EQ(ecrit_log_k(doc, lignes, {"-6.5", "4"}, ui), 1u) << c.nom;
        EXPECT_EQ(doc.table_aqueux[0].log_k, -6.5L) << c.nom;
        EXPECT_EQ(ui.messages_affiches.size(), 1u) << c.nom;
        EXPECT_EQ(ui.curseur_occupe_actif, 0) << c.nom;
        // Only lines inside the block of OH[-] may change.
        const auto debut_oh = std::find(avant.begin(), avant.end(), "OH[-]") - 2;
        EXPECT_TRUE(std::equal(avant.begin(), debut_oh, doc.lignes_base.begin())) << c.nom;
        const auto debut_o2 = std::find(doc.lignes_base.begin(), doc.lignes_base.end(), "O2") - 2;
        const auto reste = doc.lignes_base.end() - debut_o2;
        EXPECT_TRUE(std::equal(debut_o2, doc.lignes_base.end(), avant.end() - reste)) << c.nom;
        EXPECT_EQ(verifie_coherence(doc), std::nullopt);
    }
}

} // namespace
} // namespace test_liste_reactions
} // namespace kelvarin

namespace kelvarin {
namespace test_liste_reactions {
namespace {

// Validating changed cells must either write them all or none: one unreadable cell among
// good ones refuses the whole validation, every unreadable row named.
TEST(ecrit_log_k, une_cellule_illisible_refuse_tout) {
    document doc = test::document_depuis(base_carbonates);
    const std::vector<std::string> avant = doc.lignes_base.vers_vecteur();
    const std::vector<ligne_reaction> lignes = lignes_reactions(doc, "Ca[2+]");
    std::vector<std::string> textes;
    for (const auto& l : lignes)
        textes.push_back(l.log_k);
    textes[0] = "1.7";
    textes[2] = "8,5";
    textes[4] = "abc";
    test::interlocuteur_script ui;
    EXPECT_EQ(ecrit_log_k(doc, lignes, textes, ui), 0u);
    EXPECT_EQ(doc.lignes_base.vers_vecteur(), avant);
    ASSERT_EQ(ui.messages_affiches.size(), 1u);
    EXPECT_EQ(ui.messages_affiches[0].texte.substr(0, 32), "2 log K ne sont pas des nombres ");
    EXPECT_EQ(ui.messages_affiches[0].detail, "« " + lignes[2].espece + " » : « 8,5 »\n« " +
                                                  lignes[4].espece + " » : « abc »");
    EXPECT_EQ(refus_log_k(lignes, textes), ui.messages_affiches[0]);
    // A cell left as shown is never refused, whatever it holds.
    EXPECT_EQ(refus_log_k(lignes, {lignes[0].log_k}), std::nullopt);
    EXPECT_FALSE(log_k_lisible("0,45"));
    EXPECT_TRUE(log_k_lisible("-0.45"));
}

// Thousands of rows whose blocks lacked a 25 °C value give one box, not one each: the count
// and the first names in its text, every name in its detail.
TEST(ecrit_log_k, un_seul_avis_pour_beaucoup_de_blocs_sans_25) {
    std::string base = test::entete() + bloc_reaction("H[+]", "de_base", {}, {});
    constexpr int nombre = 40;
    for (int i = 0; i < nombre; ++i)
        base += bloc_reaction("X" + std::to_string(i), "aqueux", {{"1", "H[+]"}}, {});
    base += "</Base>\n";
    document doc = test::document_depuis(base);
    const std::vector<ligne_reaction> lignes = lignes_reactions(doc, "H[+]");
    ASSERT_EQ(lignes.size(), static_cast<std::size_t>(nombre));
    test::interlocuteur_script ui;
    EXPECT_EQ(ecrit_log_k(doc, lignes, std::vector<std::string>(nombre, "2.5"), ui),
              static_cast<std::size_t>(nombre));
    ASSERT_EQ(ui.messages_affiches.size(), 1u);
    const message_utilisateur& m = ui.messages_affiches[0];
    EXPECT_EQ(m.texte, "40 blocs n'avaient pas de log K à 25 °C : la valeur y a été ajoutée "
                       "(« X0 », « X1 », « X2 », « X3 », « X4 »…).");
    EXPECT_EQ(m.titre, "Information");
    EXPECT_EQ(std::count(m.detail.begin(), m.detail.end(), '\n'), nombre - 1);
    EXPECT_EQ(m.detail.substr(0, 6), "X0\nX1\n");
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
}

} // namespace
} // namespace test_liste_reactions
} // namespace kelvarin
