// The modify command from the chooser to the storing, with a scripted user.

#include "commands/modification.hpp"

#include "commun/base_modification.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"
#include "formats/decodage.hpp"
#include "formats/ecriture_base.hpp"
#include "model/edition.hpp"
#include "model/resolution.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kelvarin {
namespace test_commande_modification {
namespace {

using liste = std::vector<std::string>;

// Being a macro, it reports a failure at the line of the test that uses it. EXPECT_FALSE evaluates
// the streamed text only on failure, so the optional is dereferenced only when it holds a gap. The
// do/while makes it one statement that takes a semicolon.
#define ATTEND_COHERENCE(doc)                                                                      \
    do {                                                                                           \
        const auto ecart = verifie_coherence(doc);                                                 \
        EXPECT_FALSE(ecart) << ecart->texte << "\n" << ecart->detail;                              \
    } while (false)

// GoogleTest builds a new fixture for each TEST_F, so no test sees what another one stored. Within
// one test, however, the document and the state carry over: a loop whose cases edit the document
// has to load it again itself.
class CommandeModification : public ::testing::Test {
  protected:
    // The tests reach records by position: table_aqueux[0] is HCO3[-], table_aqueux[2] is Fe[3+],
    // table_mineraux[1] is Trona(s) and table_base[3] is CO3[2-]. Moving a species in the base
    // text therefore breaks expectations that do not name it.
    document doc = test::document_depuis(test::texte_base_modification());
    etat_commandes etat;

    // The form as the document fills it at the moment of the call. It serves as the expected form
    // after a command, and as a starting form for the tests that call valide_fiche or
    // applique_changements without running the command.
    fiche_espece fiche_de(const std::string& identifiant) {
        return remplit_fiche(doc, place_identifiant(doc, identifiant));
    }

    // Runs the command on `identifiant` with a user who makes `change` and presses OK; the
    // messages shown.
    liste_messages modifie(const std::string& identifiant,
                           std::function<void(fiche_espece&, etat_commandes&)> change) {
        test::interlocuteur_script ui;
        ui.especes_choisies = {identifiant};
        // The script calls this in place of the dialog, and the returned true stands for OK. The
        // callback gets the form and the command's state, because a reaction is handed over
        // through the state and not through a field of the form.
        ui.editions.push_back([change](fiche_espece& f, etat_commandes& e) {
            change(f, e);
            return true;
        });
        commande_modification(doc, etat, ui);
        // Without this check a species refused by the chooser would leave the change unplayed, and
        // a test expecting no message and no changed line would pass for the wrong reason.
        EXPECT_EQ(ui.fiches_montrees.size(), 1u);
        return ui.messages_affiches;
    }

    // The lines of the block of `identifiant`, from its identifier line to its "</Element>".
    liste bloc(const std::string& identifiant) const {
        // The result starts at the identifier and stops before "</Element>". Index 0 is the
        // identifier, 1 its closing tag, 2 to 4 the type item, and 5 the next item's tag. In a
        // block with a synonym, index 6 is thus the synonym's text, which several tests read.
        const liste l = lignes();
        // An identifier is also a line of its own in the reactions that use it, so the line before
        // must be the "<Identifiant>" tag. Starting at 1 keeps l[k - 1] inside the list.
        for (std::size_t k = 1; k < l.size(); ++k)
            if (l[k] == identifiant && l[k - 1] == "<Identifiant>") {
                const auto fin =
                    std::find(l.begin() + static_cast<std::ptrdiff_t>(k), l.end(), "</Element>");
                return liste(l.begin() + static_cast<std::ptrdiff_t>(k), fin);
            }
        // An unknown identifier gives an empty list, which cannot be mistaken for a block, since a
        // block holds at least its identifier line.
        return {};
    }

    liste lignes() const {
        // The lines are copied into strings, so a list taken before the command stays as it was
        // and can be compared with the lines afterwards.
        liste l;
        for (std::size_t i = 0; i < doc.lignes_base.size(); ++i)
            l.emplace_back(doc.lignes_base[i]);
        return l;
    }
};

// The command has to stop at the chooser: a cancelled or empty choice ends it silently, while a
// name it cannot modify gives one message. A bare formula and a gas get the same answer as a name
// that does not exist.
TEST_F(CommandeModification, commande_sans_espece_n_ouvre_pas_la_fiche) {
    const struct {
        const char* nom;
        std::optional<std::string> choix;
        liste_messages attendus;
    } cas[] = {
        {"annulé", std::nullopt, {}},
        {"vide", std::string(), {}},
        {"inconnue", std::string("Inconnu(aq)"), {message_espece_inconnue("Inconnu(aq)")}},
        {"une formule seule", std::string("CO2"), {message_espece_inconnue("CO2")}},
        {"un gaz", std::string("CO2(g)"), {message_espece_inconnue("CO2(g)")}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::interlocuteur_script ui;
        ui.especes_choisies = {c.choix};
        // Both flags are raised beforehand, as if left by an earlier command. They must be down
        // afterwards even though no form opened, otherwise a reaction built earlier could be
        // stored with the next species.
        etat.reaction_modifiee = true;
        etat.mode_ajout = true;
        commande_modification(doc, etat, ui);
        EXPECT_EQ(ui.titres_choix, (liste{"Choix de l'élément à modifier"}));
        EXPECT_TRUE(ui.fiches_montrees.empty());
        EXPECT_EQ(ui.messages_affiches, c.attendus);
        EXPECT_FALSE(etat.mode_ajout);
        EXPECT_FALSE(etat.reaction_modifiee);
    }
}

// The scripted user changes two fields and also puts a reaction in the state before cancelling, so
// the test covers both routes by which an edit could reach the document.
TEST_F(CommandeModification, annuler_la_fiche_ne_stocke_rien) {
    const auto lignes_avant = doc.lignes_base;
    const auto liste_avant = doc.liste_identifiants;
    test::interlocuteur_script ui;
    ui.especes_choisies = {"Fe[3+]"};
    ui.editions.push_back([](fiche_espece& f, etat_commandes& e) {
        f.identifiant.texte = "Fe3";
        f.synonyme.texte = "autre";
        e.reaction_modifiee = true;
        e.composeurs_reaction = {{1, "H2O", table_de_base, 1}};
        // False stands for Cancel.
        return false;
    });
    commande_modification(doc, etat, ui);
    ASSERT_EQ(ui.fiches_montrees.size(), 1u);
    // The expected form is filled after the command. Equality therefore shows two things: the
    // dialog opened on the document's own values, and the document still gives that same form
    // after the cancelled edit.
    EXPECT_EQ(ui.fiches_montrees[0], fiche_de("Fe[3+]"));
    EXPECT_EQ(doc.lignes_base, lignes_avant);
    EXPECT_EQ(doc.liste_identifiants, liste_avant);
    EXPECT_EQ(doc.table_aqueux[2].synonyme, "Ion ferrique");
    // The state held a reaction of one term; the four terms show that it did not replace the
    // stored one.
    EXPECT_EQ(doc.table_aqueux[2].composeurs.size(), 4u);
    EXPECT_TRUE(ui.messages_affiches.empty());
}

TEST_F(CommandeModification, ok_sans_changement_ne_touche_aucune_ligne) {
    for (const char* id :
         {"H2O", "H[+]", "HCO3[-]", "CO2(aq)", "Fe[3+]", "Calcite(s)", "CH4(aq)"}) {
        SCOPED_TRACE(id);
        // The lines are taken again for each species, so a change is blamed on the species that
        // caused it and not on those tried after it.
        const liste avant = lignes();
        EXPECT_TRUE(modifie(id, [](fiche_espece&, etat_commandes&) {}).empty());
        EXPECT_EQ(lignes(), avant);
        ATTEND_COHERENCE(doc);
    }
}

// A file may hold an identifier with blanks around it, which the doors no longer let in: OK
// on it unchanged renames nothing (viewing is not editing); typed again, with or without
// blanks, it is written without them.
TEST_F(CommandeModification, identifiant_a_blancs_du_fichier) {
    std::string texte = test::texte_base_modification();
    const std::string_view ancien = "<Identifiant>\nCalcite(s)\n";
    // The search must succeed before the replacement: std::string::replace throws when given npos
    // as its position. Including the tag in the pattern selects the identifier's own line and not
    // a reaction term.
    ASSERT_NE(texte.find(ancien), std::string::npos);
    texte.replace(texte.find(ancien), ancien.size(), "<Identifiant>\nCalcite(s) \n");
    doc = test::document_depuis(texte);
    const liste avant = lignes();
    const struct {
        const char* tape;
        const char* apres; // the identifier afterwards
    } cas[] = {{"Calcite(s) ", "Calcite(s) "},
               {"\tCalcite(s) ", "Calcite(s)"},
               {"Calcite(s)", "Calcite(s)"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        // The second and third cases rename the species, after which the name with its trailing
        // blank no longer exists, so each case starts from the text again.
        doc = test::document_depuis(texte);
        etat = {};
        EXPECT_TRUE(modifie("Calcite(s) ", [&](fiche_espece& f, etat_commandes&) {
                        f.identifiant.texte = c.tape;
                    }).empty());
        EXPECT_NE(place_identifiant(doc, c.apres).table, table_aucune);
        // This works in both directions: the lines must be the same when the identifier keeps its
        // blank, and must differ when it loses it. Retyping "Calcite(s)" is thus a real edit,
        // although it differs from the old name by one blank.
        EXPECT_EQ(lignes() == avant, std::string(c.apres) == "Calcite(s) ");
        ATTEND_COHERENCE(doc);
    }
}

// A log K past the limits that the file already holds is shown and, left alone, let through:
// only a value typed meets the limits.
TEST_F(CommandeModification, valeur_hors_limites_du_fichier_laissee_passe) {
    std::string texte = test::texte_base_modification();
    const std::string_view ancien = "\n8.45\n25\n";
    ASSERT_NE(texte.find(ancien), std::string::npos);
    // The pattern holds the value, its temperature and the line breaks around them, so that 8.45
    // is replaced as the log K paired with 25.
    texte.replace(texte.find(ancien), ancien.size(), "\n1e999\n25\n");
    doc = test::document_depuis(texte);
    const liste avant = lignes();
    EXPECT_TRUE(modifie("Calcite(s)", [](fiche_espece&, etat_commandes&) {}).empty());
    EXPECT_EQ(lignes(), avant);
    etat = {};
    // 1e998 is smaller than the 1e999 already in the file and is refused all the same: what
    // matters is that the text differs from the one the form was filled with, not how far the
    // value goes.
    const fiche_espece tapee = [&] {
        fiche_espece f = fiche_de("Calcite(s)");
        f.log_k.texte = "1e998";
        return f;
    }();
    // The command sets this name itself. A test that calls valide_fiche directly has to give it
    // first, so that the form is compared with the right species.
    etat.identifiant_a_modifier = "Calcite(s)";
    const liste_messages refus = valide_fiche(doc, tapee, etat);
    ASSERT_EQ(refus.size(), 1u);
    EXPECT_NE(refus[0].texte.find("dépasse les limites"), std::string::npos) << refus[0].texte;
}

TEST_F(CommandeModification, renommer_une_espece_de_base_atteint_chaque_reaction) {
    const liste trona_avant = bloc("Trona(s)");
    EXPECT_TRUE(modifie("CO3[2-]", [](fiche_espece& f, etat_commandes&) {
                    f.identifiant.texte = "Carbonate[2-]";
                }).empty());
    // The state follows the rename, so that whatever comes next in the command finds the species
    // under its new name.
    EXPECT_EQ(etat.identifiant_a_modifier, "Carbonate[2-]");
    EXPECT_EQ(doc.table_base[3].identifiant, "Carbonate[2-]");
    const liste l = lignes();
    EXPECT_EQ(std::count(l.begin(), l.end(), "Carbonate[2-]"), 8); // identifier + 7 terms
    // The synonym line equal to the old identifier stays.
    EXPECT_EQ(std::count(l.begin(), l.end(), "CO3[2-]"), 1);
    // Index 6 is Trona(s)'s synonym, which happens to be spelled like the old identifier. A rename
    // done as a blind replacement of equal lines would change it too.
    EXPECT_EQ(bloc("Trona(s)")[6], "CO3[2-]");
    // A rename rewrites lines in place, so the block keeps its length.
    EXPECT_EQ(bloc("Trona(s)").size(), trona_avant.size());
    for (const auto& e : doc.table_aqueux)
        for (const auto& t : e.composeurs)
            EXPECT_NE(t.identifiant, "CO3[2-]");
    // The terms in memory must follow in each table whose species have a reaction, gases and
    // organics included, otherwise they would name a species that no longer exists.
    EXPECT_EQ(doc.table_gazeux[0].composeurs[0].identifiant, "Carbonate[2-]");
    EXPECT_EQ(doc.table_organiques[1].composeurs[0].identifiant, "Carbonate[2-]");
    EXPECT_NE(
        std::find(doc.liste_identifiants.begin(), doc.liste_identifiants.end(), "Carbonate[2-]"),
        doc.liste_identifiants.end());
    EXPECT_EQ(std::find(doc.liste_identifiants.begin(), doc.liste_identifiants.end(), "CO3[2-]"),
              doc.liste_identifiants.end());
    ATTEND_COHERENCE(doc);
}

// A refused identifier does not cancel the rest of the form. The scripted user presses OK without
// calling valide_fiche, which would stop such names in the dialog, so what is tested here is the
// refusal made when storing.
TEST_F(CommandeModification, renommages_refuses_le_reste_est_stocke) {
    const message_utilisateur utilise{message_identifiant_utilise, "Hélas !", {}};
    const struct {
        const char* nom;
        const char* espece;
        const char* nouveau;
        // For "h2o" against H2O the test fixes that one message is shown, without tying itself to
        // its wording.
        std::optional<message_utilisateur> attendu; // nullopt: any message
    } cas[] = {
        {"sa propre formule", "CO2(aq)", "CO2", utilise},
        {"identifiant d'une autre", "CO2(aq)", "H2O", utilise},
        {"formule d'un solide", "HCO3[-]", "CaCO3", utilise},
        {"même nom à la casse près", "CO2(aq)", "h2o", std::nullopt},
        {"vide", "CO2(aq)", "", message_identifiant_vide("CO2(aq)")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case stores a synonym, so the next one needs a document without it: the synonym
        // would otherwise already be there and its arrival would prove nothing.
        document propre = test::document_depuis(test::texte_base_modification());
        doc = propre;
        const liste identifiants = doc.liste_identifiants;
        const liste_messages m = modifie(c.espece, [&](fiche_espece& f, etat_commandes&) {
            f.identifiant.texte = c.nouveau;
            f.synonyme.texte = "Autre nom";
        });
        ASSERT_EQ(m.size(), 1u);
        if (c.attendu) {
            EXPECT_EQ(m[0], *c.attendu);
        }
        // With the rename refused, the state must go on naming the species as the document knows
        // it.
        EXPECT_EQ(etat.identifiant_a_modifier, c.espece);
        EXPECT_EQ(doc.liste_identifiants, identifiants);
        // The synonym item goes in right after the type item, so its text is at index 6. With
        // at(), a block that is too short throws instead of being read past its end.
        EXPECT_EQ(bloc(c.espece).at(6), "Autre nom"); // the synonym went in all the same
        ATTEND_COHERENCE(doc);
    }
}

TEST_F(CommandeModification, items_inseres_a_leur_place_ou_retires) {
    // In the lists of the form, index 0 is "(Aucun)" and removes the item. For the non-organic
    // subtype, 1 writes "complexe", 5 "molecule" and 6 "ion"; for the organic one, 4 writes
    // "alcool" in a "<Genre>" item. An emptied synonym field behaves differently: the line in the
    // file stays.
    const struct {
        const char* nom;
        const char* espece;
        std::function<void(fiche_espece&)> change;
        liste debut_attendu; // the block from its identifier line
    } cas[] = {
        {"synonyme après le type",
         "Calcite(s)",
         [](fiche_espece& f) { f.synonyme.texte = "Calcaire"; },
         {"Calcite(s)", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
          "<Synonyme>", "Calcaire", "</Synonyme>", "<Formulebrute>"}},
        {"synonyme vidé: rien ne change",
         "Fe[3+]",
         [](fiche_espece& f) { f.synonyme.texte = ""; },
         {"Fe[3+]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>", "<Synonyme>",
          "Ion ferrique", "</Synonyme>", "<Soustype>"}},
        {"(Aucun) retire le sous-type",
         "HCO3[-]",
         [](fiche_espece& f) { f.sous_type_non_organique.index = 0; },
         {"HCO3[-]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
          "<Charge>"}},
        {"Ion sans synonyme: après le type",
         "CO2(aq)",
         [](fiche_espece& f) { f.sous_type_non_organique.index = 6; },
         {"CO2(aq)", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
          "<Soustype>", "ion", "</Soustype>", "<Charge>"}},
        {"Ion et synonyme: après le synonyme",
         "CO2(aq)",
         [](fiche_espece& f) {
             // With both set at once, the subtype must come after the synonym just inserted. The
             // case before, without a synonym, puts it directly after the type, so the place
             // depends on which items the block already has.
             f.synonyme.texte = "Gaz carbonique";
             f.sous_type_non_organique.index = 6;
         },
         {"CO2(aq)", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
          "<Synonyme>", "Gaz carbonique", "</Synonyme>", "<Soustype>", "ion", "</Soustype>",
          "<Charge>"}},
        {"sous-type remplacé",
         "Fe[3+]",
         [](fiche_espece& f) { f.sous_type_non_organique.index = 1; },
         {"Fe[3+]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>", "<Synonyme>",
          "Ion ferrique", "</Synonyme>", "<Soustype>", "complexe", "</Soustype>"}},
        {"base: sous-type inséré",
         "O2(aq)",
         [](fiche_espece& f) { f.sous_type_non_organique.index = 5; },
         {"O2(aq)", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
          "<Soustype>", "molecule", "</Soustype>", "<Charge>"}},
        {"genre (Aucun) retiré",
         "CH4(aq)",
         [](fiche_espece& f) { f.sous_type_organique.index = 0; },
         {"CH4(aq)", "</Identifiant>", "<Typegenerique>", "organique", "</Typegenerique>",
          "<Charge>"}},
        {"genre inséré",
         "Acetate[-]",
         [](fiche_espece& f) { f.sous_type_organique.index = 4; },
         {"Acetate[-]", "</Identifiant>", "<Typegenerique>", "organique", "</Typegenerique>",
          "<Genre>", "alcool", "</Genre>", "<Charge>"}},
        {"conductivité et formule",
         "HCO3[-]",
         [](fiche_espece& f) {
             // The trailing zero must reach the file: the line is the typed text and not the
             // number printed again. The conductivity goes between the charge and the formula.
             f.conductivite.texte = "44.50";
             f.formule.texte = "CHO3[-]";
         },
         {"HCO3[-]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
          "<Soustype>", "acide", "</Soustype>", "<Charge>", "-1", "</Charge>", "<Conductivite>",
          "44.50", "</Conductivite>", "<Formulebrute>", "CHO3[-]", "</Formulebrute>"}},
        {"rayon inséré après la formule",
         "Acetate[-]",
         [](fiche_espece& f) { f.rayon.texte = "4.5"; },
         {"Acetate[-]", "</Identifiant>", "<Typegenerique>", "organique", "</Typegenerique>",
          "<Charge>", "-1", "</Charge>", "<Conductivite>", "40.9", "</Conductivite>",
          "<Formulebrute>", "C2H3O2[-]", "</Formulebrute>", "<Rayon>", "4.5", "</Rayon>",
          "<Composition>"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        doc = test::document_depuis(test::texte_base_modification());
        const liste avant = lignes();
        EXPECT_TRUE(
            modifie(c.espece, [&](fiche_espece& f, etat_commandes&) { c.change(f); }).empty());
        const liste b = bloc(c.espece);
        // An ASSERT, because the next statement takes an iterator that many lines into the block,
        // which would be undefined on a shorter one.
        ASSERT_GE(b.size(), c.debut_attendu.size());
        EXPECT_EQ(liste(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(c.debut_attendu.size())),
                  c.debut_attendu);
        // Nothing outside the block moves.
        const liste apres = lignes();
        // The two comparisons close in on the changed region, one from the first line and one from
        // the last. The form with four iterators stops at the shorter list, which matters because
        // inserting or removing an item changes the number of lines.
        const auto premier = std::mismatch(avant.begin(), avant.end(), apres.begin(), apres.end());
        const auto dernier =
            std::mismatch(avant.rbegin(), avant.rend(), apres.rbegin(), apres.rend());
        // This takes the first line equal to the identifier as the start of the block. A species
        // added to the cases must therefore not be named as a term anywhere before its own block.
        const auto ligne_bloc = static_cast<std::size_t>(
            std::find(apres.begin(), apres.end(), c.espece) - apres.begin());
        // When nothing changed, as with the emptied synonym, the comparison runs to the end and
        // there is no first difference to place.
        if (premier.first != avant.end()) {
            EXPECT_GT(static_cast<std::size_t>(premier.second - apres.begin()), ligne_bloc);
        }
        // The left side counts the lines up to and including the last one that differs. With the
        // identifier at index 10 and a block of 20 lines, "</Element>" is at index 30, so the
        // count may reach 31 and no more.
        EXPECT_LE(static_cast<std::size_t>(apres.rend() - dernier.second),
                  ligne_bloc + b.size() + 1);
        ATTEND_COHERENCE(doc);
    }
    // This reads the document left by the last case, the radius of Acetate[-], so that case has to
    // stay last in the list.
    EXPECT_EQ(doc.table_organiques[0].rayon, 4.5L);
}

TEST_F(CommandeModification, log_k_tel_que_tape) {
    EXPECT_TRUE(modifie("Calcite(s)", [](fiche_espece& f, etat_commandes&) {
                    f.log_k.texte = "8.30";
                }).empty());
    // The record takes the number 8.3 while the line keeps "8.30", zero included.
    EXPECT_EQ(doc.table_mineraux[0].log_k, 8.3L);
    const liste b = bloc("Calcite(s)");
    EXPECT_EQ(*(std::find(b.begin(), b.end(), "<Log K>") + 1), "8.30");
    // The value paired with 25 need not be the first of the list.
    EXPECT_TRUE(modifie("Trona(s)", [](fiche_espece& f, etat_commandes&) {
                    f.log_k.texte = "3.25";
                }).empty());
    const liste t = bloc("Trona(s)");
    const auto l = std::find(t.begin(), t.end(), "<Log K>");
    // In the file a pair is the value and then its temperature: 40 at 50 °C, then the value at 25
    // °C. The edit must find the pair by its temperature and change only its first line; taking
    // the first value of the list would overwrite the 40.
    EXPECT_EQ(liste(l, l + 6), (liste{"<Log K>", "40", "50", "3.25", "25", "</Log K>"}));
    EXPECT_EQ(doc.table_mineraux[1].log_k, 3.25L);
    ATTEND_COHERENCE(doc);
}

TEST_F(CommandeModification, reaction_de_trois_termes_six_lignes) {
    // Both are taken before the command: the new reaction must change neither the log K, which was
    // not edited, nor the molar mass.
    const reel log_k = doc.table_aqueux[0].log_k, masse = doc.table_aqueux[0].masse_molaire;
    EXPECT_TRUE(modifie("HCO3[-]", [this](fiche_espece& f, etat_commandes& e) {
                    test::interlocuteur_script constructeur;
                    constructeur.reactions_construites = {"texte"};
                    // The click on the reaction button is what marks the reaction as changed. The
                    // terms are then put in the state by hand, in place of those a user would pick
                    // in the builder.
                    clic_reaction(doc, e, f, constructeur);
                    // A term holds its coefficient, identifier, table and place in that table,
                    // counted from 1: CO2(aq) with place 2 is table_aqueux[1]. The place must
                    // agree with the identifier.
                    e.composeurs_reaction = {{1, "CO2(aq)", table_aqueuse, 2},
                                             {1, "H2O", table_de_base, 1},
                                             {-1, "H[+]", table_de_base, 2}};
                }).empty());
    const liste b = bloc("HCO3[-]");
    const auto c = std::find(b.begin(), b.end(), "<Composition>");
    // Each term takes two lines, the coefficient and then the identifier, so three terms give six
    // lines and the two tags make eight.
    EXPECT_EQ(liste(c, c + 8),
              (liste{"<Composition>", "1", "CO2(aq)", "1", "H2O", "-1", "H[+]", "</Composition>"}));
    ASSERT_EQ(doc.table_aqueux[0].composeurs.size(), 3u);
    EXPECT_EQ(doc.table_aqueux[0].composeurs[2].coefficient, -1);
    EXPECT_EQ(doc.table_aqueux[0].log_k, log_k);
    // CO2 + H2O - H[+] adds up to one C, one H and three O, the atoms of HCO3[-], so writing the
    // species from other terms must leave its mass where it was.
    EXPECT_EQ(doc.table_aqueux[0].masse_molaire, masse);
    ATTEND_COHERENCE(doc);
}

// The quantities the records derive from a log K and a reaction (free enthalpy, molar mass,
// atoms), in the species edited and in those formed from it (Trona(s) from CO2(aq)), are right
// after the command what a new reading of the written lines gives: a comparison or an import
// made before saving must not see stale values.
TEST_F(CommandeModification, valeurs_derivees_comme_a_la_relecture) {
    const std::string texte = test::texte_base_modification();
    const struct {
        const char* nom;
        const char* espece;
        std::function<void(fiche_espece&, etat_commandes&)> change;
    } cas[] = {
        {"log K", "CO2(aq)", [](fiche_espece& f, etat_commandes&) { f.log_k.texte = "17.5"; }},
        {"réaction", "CO2(aq)",
         [](fiche_espece&, etat_commandes& e) {
             // The flag is raised directly here, without going through clic_reaction: it is what
             // tells the command to take the terms that follow from the state.
             e.reaction_modifiee = true;
             e.composeurs_reaction = {{1, "HCO3[-]", table_aqueuse, 1},
                                      {1, "H[+]", table_de_base, 2},
                                      {-1, "H2O", table_de_base, 1}};
         }},
        {"log K et réaction", "CO2(aq)",
         [](fiche_espece& f, etat_commandes& e) {
             f.log_k.texte = "6.35";
             e.reaction_modifiee = true;
             e.composeurs_reaction = {{1, "HCO3[-]", table_aqueuse, 1},
                                      {1, "H[+]", table_de_base, 2},
                                      {-1, "H2O", table_de_base, 1}};
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        doc = test::document_depuis(texte);
        const document avant = doc;
        EXPECT_TRUE(modifie(c.espece, c.change).empty());
        // The reference is computed by the reader from the lines just written, so the test needs
        // no expected numbers of its own and covers every field that the records compare.
        const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
        // This keeps the test from being empty: if the edit did not reach Trona(s), the
        // comparisons below would agree without saying anything about species formed from the one
        // edited.
        EXPECT_NE(doc.table_mineraux, avant.table_mineraux) << "Trona(s) is formed from it";
        EXPECT_EQ(doc.table_aqueux, relu.table_aqueux);
        EXPECT_EQ(doc.table_mineraux, relu.table_mineraux);
        EXPECT_EQ(doc.table_organiques, relu.table_organiques);
        EXPECT_EQ(doc.table_gazeux, relu.table_gazeux);
        ATTEND_COHERENCE(doc);
    }
}

// Without a value for 25 °C the pair is added at the end of the list and the user is told; no
// line outside the block changes.
TEST_F(CommandeModification, log_k_sans_valeur_pour_25_ajoute_la_paire) {
    std::string texte = test::texte_base_modification();
    const std::string paires = "40\n50\n2.5\n25\n</Log K>";
    // Removing the pair at 25 °C leaves 40 at 50 °C alone in the list, so the typed value has no
    // line to replace.
    texte.replace(texte.find(paires), paires.size(), "40\n50\n</Log K>");
    doc = test::document_depuis(texte);
    const liste_messages m =
        modifie("Trona(s)", [](fiche_espece& f, etat_commandes&) { f.log_k.texte = "3.5"; });
    // The edit is stored and still gives a message, so a message from the command does not by
    // itself mean a refusal.
    ASSERT_EQ(m.size(), 1u);
    const liste t = bloc("Trona(s)");
    const auto l = std::find(t.begin(), t.end(), "<Log K>");
    // Where the pair goes in the list is the document edit's choice; both pairs must stay whole.
    const liste liste_log_k(l + 1, l + 5);
    EXPECT_TRUE(liste_log_k == (liste{"40", "50", "3.5", "25"}) ||
                liste_log_k == (liste{"3.5", "25", "40", "50"}));
    // The closing tag right after four lines shows that the list holds two pairs and nothing else.
    EXPECT_EQ(*(l + 5), "</Log K>");
    EXPECT_EQ(doc.table_mineraux[1].log_k, 3.5L);
    ATTEND_COHERENCE(doc);
}

// Built, then the builder opened again and cancelled: the reaction is not stored.
TEST_F(CommandeModification, reaction_annulee_au_second_passage_non_stockee) {
    const liste avant = lignes();
    EXPECT_TRUE(modifie("HCO3[-]", [this](fiche_espece& f, etat_commandes& e) {
                    test::interlocuteur_script constructeur;
                    // The first click gets a text, as from a finished reaction, and the second
                    // gets nullopt, a cancelled builder.
                    constructeur.reactions_construites = {"texte", std::nullopt};
                    // The terms are still in the state after the cancelled pass. The command must
                    // therefore rely on the mark set by the clicks and not on finding terms there.
                    e.composeurs_reaction = {{1, "CO2(aq)", table_aqueuse, 2}};
                    clic_reaction(doc, e, f, constructeur);
                    clic_reaction(doc, e, f, constructeur);
                }).empty());
    EXPECT_EQ(lignes(), avant);
    EXPECT_EQ(doc.table_aqueux[0].composeurs.size(), 2u);
}

// On the demo base: a base species renamed, the base written as a save writes it and read back.
// Every species keeps its molar mass, composition and free enthalpy; no term names the old
// identifier any more.
TEST(RenommageBaseDemo, aller_retour_par_l_ecriture) {
    // An unreadable file becomes an empty text instead of an exception; the count of renamed terms
    // at the end then fails the test.
    document doc =
        test::document_depuis(lit_fichier(test::chemin_donnees("base.equ")).value_or(""));
    const document avant = doc;
    etat_commandes etat;
    test::interlocuteur_script ui;
    ui.especes_choisies = {"CO3[2-]"};
    ui.editions.push_back([](fiche_espece& f, etat_commandes&) {
        f.identifiant.texte = "Carbonate[2-]";
        return true;
    });
    commande_modification(doc, etat, ui);
    EXPECT_TRUE(ui.messages_affiches.empty());
    ATTEND_COHERENCE(doc);

    const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
    int renommes = 0;
    // A generic lambda, since each table has its own record type. An ASSERT inside it leaves the
    // lambda and not the test, so the tables after it are still compared.
    const auto compare = [&](const auto& a, const auto& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i].identifiant);
            // Exact equality is meant, even on computed values: a rename changes no number, so
            // both readings must do the same arithmetic in the same order.
            EXPECT_EQ(a[i].masse_molaire, b[i].masse_molaire);
            EXPECT_EQ(a[i].enthalpie_libre, b[i].enthalpie_libre);
            ASSERT_EQ(a[i].composition_atomique.size(), b[i].composition_atomique.size());
            for (std::size_t k = 0; k < a[i].composition_atomique.size(); ++k) {
                EXPECT_EQ(a[i].composition_atomique[k].nombre, b[i].composition_atomique[k].nombre);
                EXPECT_EQ(a[i].composition_atomique[k].numero_atome,
                          b[i].composition_atomique[k].numero_atome);
            }
            // The block is compiled only for record types that have composeurs, which lets the
            // same lambda take a table whose records have no reaction.
            if constexpr (requires { a[i].composeurs; })
                for (std::size_t k = 0; k < a[i].composeurs.size(); ++k) {
                    EXPECT_NE(b[i].composeurs[k].identifiant, "CO3[2-]");
                    if (a[i].composeurs[k].identifiant == "CO3[2-]") {
                        EXPECT_EQ(b[i].composeurs[k].identifiant, "Carbonate[2-]");
                        ++renommes;
                    }
                }
        }
    };
    compare(avant.table_base, relu.table_base);
    compare(avant.table_aqueux, relu.table_aqueux);
    compare(avant.table_mineraux, relu.table_mineraux);
    compare(avant.table_gazeux, relu.table_gazeux);
    compare(avant.table_organiques, relu.table_organiques);
    // The comparison inside the loop runs only for terms that named the old identifier; this count
    // proves that it did run.
    EXPECT_GT(renommes, 10);
    // The order counts too: the renamed species must hold the place in the list that a new reading
    // would give it.
    EXPECT_EQ(relu.liste_identifiants, doc.liste_identifiants);
}

} // namespace
} // namespace test_commande_modification
} // namespace kelvarin

namespace kelvarin {
namespace test_commande_modification {
namespace {

// Viewing is not editing: "OK" on every species of the demo base, changing nothing, leaves
// every line as it was ("8.450" stays, no "<Rayon> 0" appears) and makes no revision, so that
// there is neither an undo step nor a modified mark.
TEST(VoirModifierBaseDemo, ok_sans_changement_ne_modifie_rien) {
    document doc =
        test::document_depuis(lit_fichier(test::chemin_donnees("base.equ")).value_or(""));
    // If the base could not be read, the loop would have nothing to visit and the test would pass
    // without checking a species.
    ASSERT_FALSE(doc.liste_identifiants.empty());
    const liste_lignes avant = doc.lignes_base;
    const auto revision = doc.revision;
    // The loop runs over a copy, because storing works on the document that owns the list and a
    // change to it would invalidate the iterators.
    for (const std::string& id : std::vector<std::string>(doc.liste_identifiants)) {
        etat_commandes etat;
        etat.identifiant_a_modifier = id;
        fiche_espece fiche = remplit_fiche(doc, place_identifiant(doc, id));
        // Validation and storing are called one after the other, as OK does, without the chooser.
        // Both must stay silent even on odd values that the base already holds.
        ASSERT_TRUE(valide_fiche(doc, fiche, etat).empty()) << id;
        EXPECT_TRUE(stocke_modification(doc, etat, fiche).empty()) << id;
        // An ASSERT, so that the first species to make a revision is the one named; after it, each
        // following species would fail against the old number.
        ASSERT_EQ(doc.revision, revision) << id;
    }
    EXPECT_EQ(doc.lignes_base, avant);
}

// A text pasted into a field of the dialog is refused when OK is pressed, whatever it holds
// that the file cannot: the dialog stays open and nothing is stored.
TEST(VoirModifierTextesHostiles, refuses_a_la_validation) {
    // The NUL case gives its length because a plain literal would end at the NUL. The "\xff"
    // literal is cut in two because the B that follows would otherwise be read as one more
    // hexadecimal digit.
    const std::vector<std::string> hostiles = {"Calc\nite",
                                               "Ca\rCO3",
                                               std::string("a\0b", 3),
                                               "Ca\xff"
                                               "Br2",
                                               "</Base>",
                                               "x<Element>"};
    document doc = test::document_depuis(test::texte_base_modification());
    const document origine = doc;
    using champ = champ_fiche fiche_espece::*;
    // Pointers to members let each text be tried in each of the three fields. The form is filled
    // again every time, so one field is wrong at a time and the refusal can come from nothing
    // else.
    for (const champ c :
         {&fiche_espece::identifiant, &fiche_espece::synonyme, &fiche_espece::formule})
        for (const std::string& texte : hostiles) {
            etat_commandes etat;
            etat.identifiant_a_modifier = "HCO3[-]";
            fiche_espece fiche = remplit_fiche(doc, place_identifiant(doc, "HCO3[-]"));
            (fiche.*c).texte = texte;
            EXPECT_FALSE(valide_fiche(doc, fiche, etat).empty()) << "« " << texte << " »";
        }
    // Blank and taken identifiers are refused there too, so the user can correct them.
    for (const char* texte : {" ", "", "CO3[2-]", "co3[2-]"}) {
        etat_commandes etat;
        etat.identifiant_a_modifier = "HCO3[-]";
        fiche_espece fiche = remplit_fiche(doc, place_identifiant(doc, "HCO3[-]"));
        fiche.identifiant.texte = texte;
        EXPECT_FALSE(valide_fiche(doc, fiche, etat).empty()) << "« " << texte << " »";
    }
    EXPECT_EQ(doc.lignes_base, origine.lignes_base);
}

} // namespace
} // namespace test_commande_modification
} // namespace kelvarin

namespace kelvarin {
namespace test_commande_modification {
namespace {

// The dialog's table of pairs and its enthalpy field, as the user leaves them at OK: each row
// changed, added or removed is stored as one pair edit, in temperature order in the list.
TEST_F(CommandeModification, paires_et_enthalpie_de_la_fiche) {
    using change = std::function<void(fiche_espece&)>;
    // Rows of the form hold the temperature and then the log K, while the file holds the value
    // first: the row {"50", "40"} is the lines "40", "50". Changing a row's temperature from 50 to
    // 60 removes one pair and adds another, which lands after the one at 25.
    const struct {
        const char* nom;
        change fait;
        liste log_k;           // the lines between "<Log K>" and "</Log K>" afterwards
        const char* enthalpie; // its value line afterwards; nullptr: no item
        reel log_k_25;
    } cas[] = {
        {"rien", [](fiche_espece&) {}, {"40", "50", "2.5", "25"}, nullptr, 2.5L},
        {"valeur changee",
         [](fiche_espece& f) { f.paires_log_k[0].log_k = "41"; },
         {"41", "50", "2.5", "25"},
         nullptr,
         2.5L},
        {"paire ajoutee",
         [](fiche_espece& f) {
             // The row is added at the end of the table, yet its pair is written before the one at
             // 50 °C, since 0 is lower. The blank typed before 1.5 does not reach the file.
             f.paires_log_k.push_back({"0", " 1.5"});
         },
         {"1.5", "0", "40", "50", "2.5", "25"},
         nullptr,
         2.5L},
        {"paire retiree",
         [](fiche_espece& f) { f.paires_log_k.erase(f.paires_log_k.begin()); },
         {"2.5", "25"},
         nullptr,
         2.5L},
        {"temperature changee: une paire part, une autre vient",
         [](fiche_espece& f) { f.paires_log_k[0].temperature = "60"; },
         {"2.5", "25", "40", "60"},
         nullptr,
         2.5L},
        {"25 par la ligne et par le champ",
         [](fiche_espece& f) {
             // The log K at 25 °C can be typed in two places, the table and its own field. When
             // both say 3, one pair is written and no second one at 25 appears.
             f.paires_log_k[1].log_k = "3";
             f.log_k.texte = "3";
         },
         {"40", "50", "3", "25"},
         nullptr,
         3},
        {"enthalpie connue",
         [](fiche_espece& f) { f.enthalpie.texte = "-12"; },
         {"40", "50", "2.5", "25"},
         "-12",
         2.5L},
    };
    const std::string texte = test::texte_base_modification();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        doc = test::document_depuis(texte);
        const auto revision = doc.revision;
        const element_mineral avant = doc.table_mineraux[1];
        EXPECT_TRUE(modifie("Trona(s)", [&](fiche_espece& f, etat_commandes& e) {
                        c.fait(f);
                        // The form is validated inside the callback, at the moment when OK would
                        // be pressed, while the state already names the species.
                        EXPECT_EQ(valide_fiche(doc, f, e), liste_messages{});
                    }).empty());
        const liste t = bloc("Trona(s)");
        const auto debut = std::find(t.begin(), t.end(), "<Log K>");
        const auto fin = std::find(t.begin(), t.end(), "</Log K>");
        ASSERT_NE(debut, t.end());
        EXPECT_EQ(liste(debut + 1, fin), c.log_k);
        const auto enthalpie = std::find(t.begin(), t.end(), "<Enthalpie>");
        if (c.enthalpie) {
            ASSERT_NE(enthalpie, t.end());
            EXPECT_EQ(*(enthalpie + 1), c.enthalpie);
            // The place matters as much as the text: the item must come straight after "</Log K>".
            EXPECT_EQ(enthalpie, fin + 1); // where the reader takes it
        } else {
            EXPECT_EQ(enthalpie, t.end());
        }
        EXPECT_EQ(doc.table_mineraux[1].log_k, c.log_k_25);
        // The free enthalpy follows log K at 25, however it was typed.
        EXPECT_NEAR(static_cast<double>(doc.table_mineraux[1].enthalpie_libre),
                    static_cast<double>(avant.enthalpie_libre +
                                        (c.log_k_25 - avant.log_k) * facteur_enthalpie_libre),
                    1e-6);
        // True for the case that touches nothing. The revision must stay the same there and must
        // change in the others, so a lost edit and a needless revision are both caught.
        const bool inchangee = c.log_k == liste{"40", "50", "2.5", "25"} && !c.enthalpie;
        EXPECT_EQ(doc.revision == revision, inchangee);
        ATTEND_COHERENCE(doc);
    }
}

TEST_F(CommandeModification, paires_refusees_a_la_validation) {
    using change = std::function<void(fiche_espece&)>;
    // Trona(s) has two rows, 50 °C and then 25 °C. An added row is therefore row 3 in the
    // messages, and pop_back removes the pair at 25.
    const struct {
        const char* nom;
        change fait;
        const char* refus;
    } cas[] = {
        {"temperature illisible",
         [](fiche_espece& f) {
             f.paires_log_k.push_back({"tiède", "1"});
         },
         "n'est pas une température (en °C). (ligne 3 du tableau des log K)"},
        {"sous le zero absolu",
         [](fiche_espece& f) {
             // -300 is a readable number but lies below -273.15 °C, so it gets another message
             // than an unreadable temperature.
             f.paires_log_k.push_back({"-300", "1"});
         },
         "zéro absolu"},
        {"log K illisible",
         [](fiche_espece& f) {
             // A decimal comma is refused rather than converted: the number needs a point.
             f.paires_log_k.push_back({"60", "1,5"});
         },
         "Le log K « 1,5 » à 60 °C n'est pas un nombre (ligne 3 du tableau des log K)."},
        {"saut de ligne colle", [](fiche_espece& f) { f.paires_log_k[0].log_k = "4\n0"; },
         "plusieurs lignes"},
        {"deux lignes a une temperature",
         [](fiche_espece& f) {
             // "50.0" clashes with the existing "50" because temperatures are compared as numbers,
             // not as texts.
             f.paires_log_k.push_back({"50.0", "1"});
         },
         "Deux lignes du tableau des log K sont à la même température (50.0 °C)."},
        {"la paire a 25 retiree", [](fiche_espece& f) { f.paires_log_k.pop_back(); },
         "La paire à 25 °C ne peut pas être retirée"},
        {"enthalpie illisible", [](fiche_espece& f) { f.enthalpie.texte = "12 kJ"; },
         message_enthalpie_invalide},
        {"enthalpie balise", [](fiche_espece& f) { f.enthalpie.texte = "<Enthalpie>"; }, "balise"},
    };
    etat.identifiant_a_modifier = "Trona(s)";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        fiche_espece f = fiche_de("Trona(s)");
        c.fait(f);
        const liste_messages m = valide_fiche(doc, f, etat);
        // One mistake must give one message, so that a bad row is not reported again by the checks
        // that come after.
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NE(m[0].texte.find(c.refus), std::string::npos) << m[0].texte;
    }
}

// What `kelvarin-cli modifie --logk-t T=V --enthalpie V` types into the table.
TEST_F(CommandeModification, changements_de_paires_comme_la_ligne_de_commande) {
    // An empty value asks for removal. "50.0" finds the row at 50, which keeps its own spelling. A
    // new row goes to the end of the table, even at 0 °C: the order by temperature is the business
    // of the storing.
    const struct {
        const char* nom;
        std::vector<std::pair<std::string, std::string>> paires;
        std::optional<std::string> enthalpie;
        std::vector<ligne_log_k> lignes;
        const char* log_k;
        std::size_t refus;
    } cas[] = {
        {"remplace par valeur", {{"50.0", "41"}}, {}, {{"50", "41"}, {"25", "2.5"}}, "2.5", 0},
        {"ajoute", {{"0", "1"}}, {}, {{"50", "40"}, {"25", "2.5"}, {"0", "1"}}, "2.5", 0},
        {"retire", {{"50", ""}}, {}, {{"25", "2.5"}}, "2.5", 0},
        {"25 va au champ log K", {{"25", "3"}}, {}, {{"50", "40"}, {"25", "3"}}, "3", 0},
        {"retirer 25 est refuse", {{"25", ""}}, {}, {{"50", "40"}}, "2.5", 1},
        {"retirer une absente", {{"80", ""}}, {}, {{"50", "40"}, {"25", "2.5"}}, "2.5", 1},
        {"enthalpie", {}, "-5", {{"50", "40"}, {"25", "2.5"}}, "2.5", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        etat = {};
        etat.identifiant_a_modifier = "Trona(s)";
        fiche_espece f = fiche_de("Trona(s)");
        changements_fiche ch;
        ch.paires_log_k = c.paires;
        ch.enthalpie = c.enthalpie;
        // A message does not mean that the form was left alone: removing the pair at 25 gives one,
        // yet the row is gone from the table while the log K field keeps 2.5. Removing the absent
        // 80 gives one too and changes nothing.
        const liste_messages refus = applique_changements(doc, etat, f, ch);
        EXPECT_EQ(refus.size(), c.refus);
        EXPECT_EQ(f.paires_log_k, c.lignes);
        // A value given for 25 must show both in the row and in the log K field, so that the two
        // do not contradict each other when the form is stored.
        EXPECT_EQ(f.log_k.texte, c.log_k);
        if (c.enthalpie) {
            EXPECT_EQ(f.enthalpie.texte, *c.enthalpie);
        }
    }
    // A base species has no pairs: the option is refused, not ignored.
    etat.identifiant_a_modifier = "H[+]";
    fiche_espece base = fiche_de("H[+]");
    changements_fiche ch;
    ch.paires_log_k = {{"60", "1"}};
    EXPECT_EQ(applique_changements(doc, etat, base, ch).size(), 1u);
}

} // namespace
} // namespace test_commande_modification
} // namespace kelvarin
