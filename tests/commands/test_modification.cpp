/*
 * Checks the logic behind a dialog that edits one chemical species: finding the species, filling
 * the sheet, validating it, closing without OK, and building its reaction. The fixture reads a
 * small base from text into doc, and etat carries the mode, the species being modified and the
 * composition to form from one call to the next. Tests of the builder set etat first, then
 * construct it, change its list of species and call equilibre, which writes the accepted terms
 * back into etat. Dialogs are replaced by a callback or a scripted ui, so no window is needed.
 */
#include "commands/modification.hpp"

#include "commun/base_modification.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "model/nombres.hpp"

#include <gtest/gtest.h>

namespace kelvarin {

// Readable failures: each field on its own line.
void PrintTo(const fiche_espece& f, std::ostream* os) {
    // GoogleTest finds PrintTo by argument-dependent lookup, so it stays directly in kelvarin and
    // not in the anonymous namespace below. The guillemets make an empty text or a trailing blank
    // visible in a failure.
    const auto champ = [&](const char* nom, const champ_fiche& c) {
        *os << "\n  " << nom << " «" << c.texte << "»" << (c.actif ? "" : " (désactivé)");
    };
    // A list shows its selected index, not its wording; compare it with the indices in
    // articles_listes tests, not with the codes stored in the base.
    const auto liste = [&](const char* nom, const liste_fiche& l) {
        *os << "\n  " << nom << " " << l.index << (l.actif ? "" : " (désactivé)");
    };
    // A field that takes part in the comparison but is not printed here would make a failure show
    // two identical sheets, so extend this sequence along with the structure.
    champ("identifiant", f.identifiant);
    champ("synonyme", f.synonyme);
    champ("composition", f.composition);
    champ("formule", f.formule);
    liste("type", f.type);
    liste("sous_type_non_organique", f.sous_type_non_organique);
    liste("sous_type_organique", f.sous_type_organique);
    champ("masse_molaire", f.masse_molaire);
    *os << "\n  charge " << f.charge << (f.charge_active ? "" : " (désactivée)");
    champ("conductivite", f.conductivite);
    champ("rayon", f.rayon);
    champ("reaction", f.reaction);
    champ("log_k", f.log_k);
    *os << "\n  paires" << (f.paires_actives ? "" : " (désactivées)");
    // Pairs print in stored order because the order counts in the comparison: the same rows
    // swapped are a different sheet.
    for (const ligne_log_k& l : f.paires_log_k)
        *os << " «" << l.temperature << "» «" << l.log_k << "»";
    champ("enthalpie", f.enthalpie);
}

namespace test_modification {
namespace {

using liste = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so changes to doc or etat cannot leak into
// another test. Within a test they persist, which is why the loops below set or reset etat on each
// turn.
class Modification : public ::testing::Test {
  protected:
    document doc = test::document_depuis(test::texte_base_modification());
    etat_commandes etat;

    // Chains the lookup and the filling as the dialog needs them. The identifier has to be an
    // exact one of a modifiable table, since an unknown one gives an empty place.
    fiche_espece fiche_de(const std::string& identifiant) {
        return remplit_fiche(doc, place_identifiant(doc, identifiant));
    }
};

TEST_F(Modification, place_identifiant_ne_prend_que_les_identifiants_exacts) {
    const struct {
        const char* texte;
        // Positions count from 1: {table_aqueuse, 2} is element 1 of table_aqueux. A
        // default-constructed place means that nothing was found.
        place_espece attendue;
    } cas[] = {
        {"H2O", {table_de_base, 1}},
        {"CO2(aq)", {table_aqueuse, 2}},
        {"Trona(s)", {table_minerale, 2}},
        {"CH4(aq)", {table_organique, 2}},
        {"CO2", {}},     // a formula only
        {"co2(aq)", {}}, // letter case counts
        {"CO2(g)", {}},  // gases cannot be modified
        {"", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(place_identifiant(doc, c.texte), c.attendue) << c.texte;
}

// Expected sheets are built by copying an earlier one and changing what differs: neutre and
// organique come from aqueux, solide from neutre, alcane from organique. A change to aqueux
// therefore reaches four other cases unless they override the field.
TEST_F(Modification, remplissage_selon_le_genre_d_espece) {
    const auto champ = [](std::string t, bool actif = true) { return champ_fiche{t, actif}; };
    struct cas_fiche {
        const char* identifiant;
        fiche_espece attendue;
    };
    // For a base species the formula, reaction, log K, pairs and enthalpy are all shown disabled,
    // while the sub-type, conductivity and radius of an ion stay editable.
    fiche_espece ion_base;
    ion_base.identifiant = champ("H[+]");
    ion_base.composition = champ("H et 1[+]", false);
    ion_base.formule = champ("H[+]", false);
    ion_base.type = {type_de_base, false};
    // The number is the item's place in the list, counted from 0, not the code found in the base.
    ion_base.sous_type_non_organique = {3, true}; // "Cation simple"
    ion_base.sous_type_organique = {0, false};
    ion_base.masse_molaire = champ("", false); // its text is checked against the record below
    ion_base.charge = 1;
    ion_base.charge_active = false;
    ion_base.conductivite = champ("349.6");
    ion_base.rayon = champ("9");
    ion_base.reaction = champ(texte_reaction_base, false);
    ion_base.log_k = champ("Idem", false);
    ion_base.paires_actives = false;
    ion_base.enthalpie = champ("", false);

    // A base species without "<Soustype>" has code 6: "(Aucun)".
    fiche_espece neutre_base = ion_base;
    neutre_base.identifiant = champ("O2(aq)");
    neutre_base.composition = champ("O2", false);
    neutre_base.formule = champ("O2(aq)", false);
    neutre_base.sous_type_non_organique = {0, true};
    neutre_base.charge = 0;
    // A neutral species has neither conductivity nor radius to enter, so both fields are empty and
    // disabled; validation then skips them.
    neutre_base.conductivite = champ("", false);
    neutre_base.rayon = champ("", false);

    fiche_espece aqueux;
    aqueux.identifiant = champ("HCO3[-]");
    aqueux.composition = champ("H , C , O3 et 1[-]", false);
    // Unlike a base species, a formed one has an editable formula, reaction, log K and enthalpy,
    // while composition, type and charge remain disabled.
    aqueux.formule = champ("HCO3[-]");
    aqueux.type = {type_aqueux, false};
    aqueux.sous_type_non_organique = {2, true}; // "Acide/Base"
    aqueux.sous_type_organique = {0, false};
    aqueux.charge = -1;
    aqueux.charge_active = false;
    aqueux.conductivite = champ("44.31");
    aqueux.rayon = champ("5.4");
    aqueux.reaction = champ("CO3[2-] + H[+] = HCO3[-]");
    aqueux.log_k = champ("10.329");
    aqueux.paires_log_k = {{"25", "10.329"}};
    aqueux.enthalpie = champ("-14.899224");

    fiche_espece neutre = aqueux;
    neutre.identifiant = champ("CO2(aq)");
    neutre.composition = champ("C , O2", false);
    neutre.formule = champ("CO2");
    neutre.sous_type_non_organique = {0, true};
    neutre.charge = 0;
    neutre.conductivite = champ("", false);
    neutre.rayon = champ("", false);
    neutre.reaction = champ("CO3[2-] + 2H[+] = CO2(aq) + H2O");
    neutre.log_k = champ("16.681");
    neutre.paires_log_k = {{"25", "16.681"}};
    // Empty but still active: a missing enthalpy can be typed in, unlike the disabled field of a
    // base species.
    neutre.enthalpie = champ("");

    fiche_espece solide = neutre;
    solide.identifiant = champ("Trona(s)");
    solide.synonyme = champ("CO3[2-]");
    // The counts agree with the reaction below: CO3[2-] and CO2(aq) give 2 C and 3 + 2 = 5 O,
    // Ca[2+] gives 1 Ca, and the charges -2 and +2 cancel.
    solide.composition = champ("C2 , O5 , Ca", false);
    solide.formule = champ("CaC2O5");
    solide.type = {type_solide, false};
    // A solid has both sub-type lists disabled; sous_type_organique is already so through the copy
    // of neutre.
    solide.sous_type_non_organique = {0, false};
    solide.reaction = champ("CO3[2-] + Ca[2+] + CO2(aq) = Trona(s)");
    solide.log_k = champ("2.5");
    // The log K field above matches the pair at 25, here the second row, and not the first row at
    // 50.
    solide.paires_log_k = {{"50", "40"}, {"25", "2.5"}}; // in file order

    fiche_espece organique = aqueux;
    organique.identifiant = champ("Acetate[-]");
    organique.composition = champ("H3 , C2 , O2 et 1[-]", false);
    organique.formule = champ("C2H3O2[-]");
    organique.type = {type_organique, false};
    organique.sous_type_non_organique = {0, false};
    organique.sous_type_organique = {0, true}; // no "<Genre>": "(Aucun)"
    organique.conductivite = champ("40.9");
    organique.rayon = champ("0");
    // Balance check: 2 C, 3 H, 6 - 4 = 2 O, and a charge of -4 + 3 = -1, as in the composition
    // above.
    organique.reaction = champ("2CO3[2-] + 3H[+] = Acetate[-] + 2O2(aq)");
    organique.log_k = champ("-33.5");
    organique.paires_log_k = {{"25", "-33.5"}};
    organique.enthalpie = champ("");

    fiche_espece alcane = organique;
    alcane.identifiant = champ("CH4(aq)");
    alcane.composition = champ("H4 , C", false);
    alcane.formule = champ("CH4");
    alcane.sous_type_organique = {7, true}; // "alc" is the eighth item, code 4
    alcane.charge = 0;
    alcane.conductivite = champ("", false);
    alcane.rayon = champ("", false);
    alcane.reaction = champ("CO3[2-] + 2H[+] + H2O = CH4(aq) + 2O2(aq)");
    alcane.log_k = champ("-131.049");
    alcane.paires_log_k = {{"25", "-131.049"}};

    const cas_fiche cas[] = {
        {"H[+]", ion_base},   {"O2(aq)", neutre_base},   {"HCO3[-]", aqueux}, {"CO2(aq)", neutre},
        {"Trona(s)", solide}, {"Acetate[-]", organique}, {"CH4(aq)", alcane}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.identifiant);
        // The reader computes the molar mass from the reaction: the dialog shows that value.
        fiche_espece attendue = c.attendue;
        // cherche_espece returns the table and writes a position counted from 1, hence the - 1 in
        // each access. Each identifier listed above has to exist in one of the four tables, as
        // position 0 would index before the first record.
        entier position = 0;
        const entier table = doc.cherche_espece(c.identifiant, position);
        const reel masse = table == table_de_base   ? doc.table_base[position - 1].masse_molaire
                           : table == table_aqueuse ? doc.table_aqueux[position - 1].masse_molaire
                           : table == table_minerale
                               ? doc.table_mineraux[position - 1].masse_molaire
                               : doc.table_organiques[position - 1].masse_molaire;
        // The expected text goes through decimal so that it is formatted from the record's own
        // value; the field is disabled because the mass is computed, not typed.
        attendue.masse_molaire = {decimal(masse), false};
        EXPECT_EQ(fiche_de(c.identifiant), attendue);
    }
}

// Codes and words are two separate keys to the same list items, and items do not follow code
// order: in articles_genre code 4 is at index 7 while code 7 is at index 6. Unknown codes, the
// empty word and a different letter case give -1, so a result needs checking before use as an
// index.
TEST(ArticlesListes, codes_et_mots_des_listes) {
    EXPECT_EQ(index_article(articles_sous_type, sous_type_aucun), 0);
    EXPECT_EQ(index_article(articles_sous_type, 5), 6);
    EXPECT_EQ(index_article(articles_sous_type, 9), -1);
    EXPECT_EQ(index_article(articles_genre, 4), 7);
    EXPECT_EQ(index_article(articles_genre, 7), 6);
    EXPECT_EQ(index_mot(articles_genre, "alc"), 7);
    EXPECT_EQ(index_mot(articles_sous_type, "ion"), 6);
    EXPECT_EQ(index_mot(articles_sous_type, "aucun"), 0);
    EXPECT_EQ(index_mot(articles_sous_type, ""), -1);
    EXPECT_EQ(index_mot(articles_sous_type, "Ion"), -1);
}

// All faults are collected, not just the first, always in the order log K, conductivity, radius. A
// number needs a decimal point and nothing after it: "1,5" and "9 nm" are refused, and so is an
// empty active field.
TEST_F(Modification, validation_trois_controles_dans_l_ordre) {
    const message_utilisateur log_k{message_log_k_invalide, "Attention !", {}},
        conductivite{message_conductivite_invalide, "Attention !", {}},
        rayon{message_rayon_invalide, "Attention !", {}};
    const struct {
        const char* nom;
        bool ajout;
        const char* espece;
        champ_fiche log_k, conductivite, rayon;
        liste_messages attendus;
    } cas[] = {
        {"tout juste", false, "HCO3[-]", {"8.30"}, {"1.5"}, {"-0.2"}, {}},
        {"log K vide", false, "HCO3[-]", {""}, {"1"}, {"1"}, {log_k}},
        {"virgule décimale", false, "HCO3[-]", {"1"}, {"1,5"}, {"1"}, {conductivite}},
        {"trois fautes", false, "HCO3[-]", {"x"}, {""}, {"9 nm"}, {log_k, conductivite, rayon}},
        {"champs désactivés ignorés", false, "CO2(aq)", {"1"}, {"n", false}, {"n", false}, {}},
        {"espèce de base: Idem", false, "H[+]", {"Idem", false}, {"1"}, {"1"}, {}},
        {"ajout: log K toujours lu", true, "H[+]", {"Idem", false}, {"1"}, {"1"}, {log_k}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Mode and species decide together whether log K is read: "Idem" passes when the base
        // species H[+] is modified, but is refused in add mode, where the text has to be a number
        // even if the field is disabled.
        etat.mode_ajout = c.ajout;
        etat.identifiant_a_modifier = c.espece;
        fiche_espece f;
        f.identifiant.texte = c.espece;
        f.log_k = c.log_k;
        f.conductivite = c.conductivite;
        f.rayon = c.rayon;
        f.paires_actives = false; // the table's own checks are tested apart
        EXPECT_EQ(valide_fiche(doc, f, etat), c.attendus);
    }
}

// Closing the dialog without OK: no question while nothing differs from what was shown (a
// pair row typed then put back included); otherwise the answer decides.
TEST(AbandonFiche, question_seulement_sur_une_saisie) {
    fiche_espece montree;
    montree.identifiant.texte = "HCO3[-]";
    montree.paires_log_k = {{"0", "10.6"}, {"25", "10.329"}};
    fiche_espece paire_tapee = montree;
    paire_tapee.paires_log_k.push_back({"75", "9.9"});
    // Only the enabled state differs here, not a typed value, so this sheet counts as unchanged.
    fiche_espece champ_active = montree;
    champ_active.reaction.actif = false;
    fiche_espece valeur_changee = montree;
    valeur_changee.paires_log_k[0].log_k = "10.7";
    const struct {
        const char* nom;
        // A reference, so the sheets above must outlive the table of cases.
        const fiche_espece& lue;
        // In the cases without a question the answer is revenir, which would give rester if it
        // were used; expecting fermer shows that it plays no part.
        reponse_saisie reponse;
        issue_abandon attendue;
        std::size_t questions;
    } cas[] = {
        {"rien de tapé", montree, reponse_saisie::revenir, issue_abandon::fermer, 0},
        {"état activé seul", champ_active, reponse_saisie::revenir, issue_abandon::fermer, 0},
        {"paire ajoutée, garder", paire_tapee, reponse_saisie::garder, issue_abandon::valider, 1},
        {"paire ajoutée, abandonner", paire_tapee, reponse_saisie::abandonner,
         issue_abandon::fermer, 1},
        {"valeur changée, revenir", valeur_changee, reponse_saisie::revenir, issue_abandon::rester,
         1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<message_utilisateur> questions;
        // The callback stands for the question box and returns the scripted answer: garder leads
        // to valider, abandonner to fermer, revenir to rester.
        EXPECT_EQ(abandon_fiche(montree, c.lue,
                                [&](const message_utilisateur& m) {
                                    questions.push_back(m);
                                    return c.reponse;
                                }),
                  c.attendue);
        // Counting the calls catches a question asked needlessly or twice, which the returned
        // issue alone would not reveal.
        EXPECT_EQ(questions.size(), c.questions);
        for (const message_utilisateur& m : questions)
            EXPECT_EQ(m, question_saisie_non_validee());
    }
}

TEST_F(Modification, constructeur_listes_de_depart) {
    // In add mode the list starts with just the species to form and water, even though etat names
    // Fe[3+], whose reaction has other terms.
    etat.mode_ajout = true;
    etat.identifiant_a_modifier = "Fe[3+]";
    EXPECT_EQ(constructeur_reaction(doc, "Nouveau", type_aqueux, etat).especes(),
              (liste{"Nouveau", "H2O"}));
    // During a modification the terms of the current reaction follow, each once.
    etat.mode_ajout = false;
    const constructeur_reaction c(doc, "Fe[3+]", type_aqueux, etat);
    // The current reaction also contains Fe[3+] and H2O, but both are already at the head of the
    // list, so only Fe[2+], H[+] and O2(aq) are appended.
    EXPECT_EQ(c.especes(), (liste{"Fe[3+]", "H2O", "Fe[2+]", "H[+]", "O2(aq)"}));
    EXPECT_EQ(c.disponibles(), doc.liste_identifiants);
    // Listing the terms balances nothing: the result stays empty and cannot be validated until
    // equilibre succeeds.
    EXPECT_EQ(c.resultat(), "");
    EXPECT_FALSE(c.validable());
}

// ajoute silently skips a species already listed, ignoring letter case, whereas ajoute_recherche
// accepts duplicates. Both refuse a solid when the species to form is itself a solid, and
// recognise it by formula too: "CaCO3" is refused like "Calcite(s)". A refusal returns a message
// and leaves the list as it was.
TEST_F(Modification, constructeur_ajouter_et_regle_du_solide) {
    const message_utilisateur interdit{message_solide_interdit, "Hélas !", {}};
    const struct {
        const char* nom;
        int type;
        bool recherche;
        const char* ajoute;
        std::optional<message_utilisateur> message;
        liste attendue;
    } cas[] = {
        {"aqueux", type_aqueux, false, "HCO3[-]", {}, {"X", "H2O", "HCO3[-]"}},
        {"déjà là, casse ignorée", type_aqueux, false, "h2o", {}, {"X", "H2O"}},
        {"solide pour un aqueux", type_aqueux, false, "Calcite(s)", {}, {"X", "H2O", "Calcite(s)"}},
        {"solide pour un solide", type_solide, false, "Calcite(s)", interdit, {"X", "H2O"}},
        {"par sa formule", type_solide, false, "CaCO3", interdit, {"X", "H2O"}},
        {"aqueux pour un solide", type_solide, false, "HCO3[-]", {}, {"X", "H2O", "HCO3[-]"}},
        {"recherche: doublon admis", type_aqueux, true, "H2O", {}, {"X", "H2O", "H2O"}},
        {"recherche: solide refusé", type_solide, true, "Trona(s)", interdit, {"X", "H2O"}},
        {"recherche sans choix", type_aqueux, true, "", {}, {"X", "H2O"}},
    };
    // Add mode keeps the starting list to X and H2O, so each expected list shows just the effect
    // of one addition.
    etat.mode_ajout = true;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        constructeur_reaction constructeur(doc, "X", c.type, etat);
        const auto message =
            c.recherche ? constructeur.ajoute_recherche(c.ajoute) : constructeur.ajoute(c.ajoute);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(constructeur.especes(), c.attendue);
    }
}

TEST_F(Modification, constructeur_elements_de_base_enlever) {
    etat.mode_ajout = true;
    constructeur_reaction c(doc, "Fe[3+]", type_aqueux, etat);
    // Each entry is a count followed by an element number; the charge uses the special number
    // numero_charge. This one reads as charge 3 and one iron atom.
    const array_composeurs_atomiques fer{{3, numero_charge}, {1, 26}};
    c.ajoute_elements_de_base(fer);
    EXPECT_EQ(c.especes(), (liste{"Fe[3+]", "H2O", "H[+]", "O2(aq)", "Fe[2+]"}));
    // Each call appends H[+] and O2(aq) again, although iron's composition holds neither element,
    // but a representative already in the list, here Fe[2+], is not repeated. The list grows from
    // 5 to 7 entries.
    c.ajoute_elements_de_base(fer);
    EXPECT_EQ(c.especes(), (liste{"Fe[3+]", "H2O", "H[+]", "O2(aq)", "Fe[2+]", "H[+]", "O2(aq)"}));

    // Index 0 and indices outside the list are ignored, so the size remains 7.
    c.enleve(0); // the species to form stays
    c.enleve(99);
    c.enleve(-1);
    EXPECT_EQ(c.especes().size(), 7u);
    // Removing index 1 takes out H2O and moves the following entries down by one.
    c.enleve(1);
    EXPECT_EQ(c.especes().at(1), "H[+]");
    c.enleve_tout();
    EXPECT_EQ(c.especes(), (liste{"Fe[3+]"}));
    c.enleve_tout();
    EXPECT_EQ(c.especes(), (liste{"Fe[3+]"}));

    // Oxygen's representative is O2(aq), never H2O; sodium has none: one empty entry, once.
    constructeur_reaction sodium(doc, "NaO", type_aqueux, etat);
    const array_composeurs_atomiques na_o{{1, 8}, {1, 11}};
    sodium.ajoute_elements_de_base(na_o);
    sodium.ajoute_elements_de_base(na_o);
    EXPECT_EQ(sodium.especes(), (liste{"NaO", "H2O", "H[+]", "O2(aq)", "", "H[+]", "O2(aq)"}));
}

TEST_F(Modification, constructeur_equilibre_garde_la_derniere_reaction_acceptee) {
    etat.mode_ajout = false;
    etat.identifiant_a_modifier = "Fe[3+]";
    // Element 2 is the record of Fe[3+]. equilibre balances against this composition, so it has to
    // be set before the call.
    etat.composition_a_former = doc.table_aqueux[2].composition_atomique;
    constructeur_reaction c(doc, "Fe[3+]", type_aqueux, etat);
    EXPECT_EQ(c.equilibre(etat), std::nullopt);
    // Both sides agree: 1 Fe, 1 H, 0.5 O and a charge of 2 + 1 = 3.
    EXPECT_EQ(c.resultat(), "Fe[2+] + H[+] + 0.25 O2(aq) = Fe[3+] + 0.5 H2O");
    // Five species are listed, but the one being formed is not stored among the terms, which
    // leaves four.
    ASSERT_EQ(etat.composeurs_reaction.size(), 4u);
    EXPECT_EQ(etat.composeurs_reaction[0].identifiant, "H2O");
    // A negative coefficient puts the term on the side of the species formed: -0.5 for H2O is
    // written as + 0.5 H2O after Fe[3+].
    EXPECT_EQ(etat.composeurs_reaction[0].coefficient, -0.5L);
    EXPECT_TRUE(c.validable());
    const array_composeurs retenus = etat.composeurs_reaction;

    // Only Fe[3+] itself remains, so balancing fails. The text and the terms of the last accepted
    // reaction must survive the failure together, or the dialog could store terms that do not
    // match what it shows.
    c.enleve_tout();
    EXPECT_EQ(c.equilibre(etat),
              (message_utilisateur{message_impossible_equilibrer, "Attention !", {}}));
    EXPECT_EQ(c.resultat(), "Fe[2+] + H[+] + 0.25 O2(aq) = Fe[3+] + 0.5 H2O");
    EXPECT_EQ(etat.composeurs_reaction.size(), retenus.size());
}

// A species formed from itself, or from a species formed from it, would leave the base
// uncomputable once saved and read again: such a reaction is refused, and only then.
TEST_F(Modification, reaction_circulaire_refusee) {
    const struct {
        const char* nom;
        const char* espece;
        // In the second case Trona(s) is itself formed from CO2(aq), so deriving CO2(aq) from it
        // closes a loop, even though the atoms could be balanced.
        liste ajouts;
        bool refusee;
    } cas[] = {
        {"elle-même", "HCO3[-]", {"HCO3[-]", "H[+]"}, true},
        {"une espèce formée d'elle", "CO2(aq)", {"Trona(s)", "Ca[2+]", "CO3[2-]"}, true},
        {"des briques de base", "CO2(aq)", {"CO3[2-]", "H[+]", "H2O"}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Clears the terms left by the previous case, so the check for an empty
        // composeurs_reaction really concerns this refusal, and returns to the default mode, which
        // is not add mode.
        etat = {};
        etat.identifiant_a_modifier = c.espece;
        etat.composition_a_former =
            doc.table_aqueux[doc.indice_aqueux(c.espece) - 1].composition_atomique;
        constructeur_reaction constructeur(doc, c.espece, type_aqueux, etat);
        // Drops water and the terms of the current reaction, so that the listed additions are the
        // only candidates.
        constructeur.enleve_tout();
        for (const std::string& a : c.ajouts)
            constructeur.ajoute_recherche(a);
        const auto refus = constructeur.equilibre(etat);
        if (c.refusee) {
            EXPECT_EQ(refus, message_reaction_circulaire(c.espece));
            EXPECT_EQ(constructeur.resultat(), "");
            EXPECT_TRUE(etat.composeurs_reaction.empty());
        } else {
            EXPECT_EQ(refus, std::nullopt);
        }
    }
    // Adding a species: nothing in the base depends on it yet.
    etat = {};
    // HCO3[-] stays in etat, but the species formed is "Nouveau"; its reaction CO3[2-] + H[+]
    // balances the composition of HCO3[-] and is accepted.
    etat.mode_ajout = true;
    etat.identifiant_a_modifier = "HCO3[-]";
    etat.composition_a_former = doc.table_aqueux[0].composition_atomique;
    constructeur_reaction ajout(doc, "Nouveau", type_aqueux, etat);
    ajout.enleve_tout();
    ajout.ajoute_recherche("CO3[2-]");
    ajout.ajoute_recherche("H[+]");
    EXPECT_EQ(ajout.equilibre(etat), std::nullopt);
}

TEST_F(Modification, clic_sur_la_reaction) {
    test::interlocuteur_script ui;
    // Answers are given in order, one per opening: first a reaction, then nullopt for a cancelled
    // dialog. The clicks that open nothing must not use one up.
    ui.reactions_construites = {"A = Fe[3+]", std::nullopt};
    fiche_espece f = fiche_de("Fe[3+]");
    // The name in the field now differs from the one in etat, which lets the test tell which of
    // the two the builder receives.
    f.identifiant.texte = "Fe3";

    // Adding, or a base species: the builder never opens.
    etat.mode_ajout = true;
    etat.identifiant_a_modifier = "Fe[3+]";
    clic_reaction(doc, etat, f, ui);
    etat.mode_ajout = false;
    etat.identifiant_a_modifier = "H[+]";
    clic_reaction(doc, etat, f, ui);
    EXPECT_TRUE(ui.reactions_demandees.empty());

    etat.identifiant_a_modifier = "Fe[3+]";
    clic_reaction(doc, etat, f, ui);
    ASSERT_EQ(ui.reactions_demandees.size(), 1u);
    // The builder forms what the identifier field says, of the type shown.
    EXPECT_EQ(ui.reactions_demandees[0].identifiant, "Fe3");
    EXPECT_EQ(ui.reactions_demandees[0].type, type_aqueux);
    // The click itself fills composition_a_former from the record of Fe[3+], found through etat
    // and not through the edited name "Fe3".
    EXPECT_EQ(etat.composition_a_former.size(), doc.table_aqueux[2].composition_atomique.size());
    EXPECT_TRUE(etat.reaction_modifiee);
    EXPECT_EQ(f.reaction.texte, "A = Fe[3+]");

    // "Annuler" the second time: the field keeps the first reaction, but nothing is to store.
    clic_reaction(doc, etat, f, ui);
    // The flag reflects the latest click alone: cancelling resets it even though an earlier
    // reaction was accepted and is still displayed.
    EXPECT_FALSE(etat.reaction_modifiee);
    EXPECT_EQ(f.reaction.texte, "A = Fe[3+]");
}

} // namespace
} // namespace test_modification
} // namespace kelvarin
