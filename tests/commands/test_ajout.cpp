/*
 * Checks the dialogue that adds a species to a chemistry base, from the first question to the
 * written block. A scripted user answers from queues while the order of the exchanges is recorded,
 * and the tests compare that record, the resulting sheet and the document with what is expected.
 * The base is built as text and parsed; questions_ajout turns the answers into a sheet or nothing,
 * and commande_ajout also stores the species. Tests of a successful addition then write the lines
 * out, parse them again and compare the new record with the reloaded one. The script needs its
 * document pointer set before the reaction builder is reached, otherwise the builder acts as
 * cancelled.
 */
#include "commands/ajout.hpp"
#include "commands/modification.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_ajout {
namespace {

using test::entete;
using test::lignes;

// Text of a building block, with one tag or value per line. The atoms alternate count and symbol:
// {"2", "H", "1", "O"} is two H and one O. A count without its symbol would shift all that follows
// in the group.
std::string bloc_base(std::string_view id, std::string_view charge,
                      std::initializer_list<std::string_view> atomes, std::string_view masse,
                      std::string_view representant) {
    std::string texte =
        lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>", "de_base",
                "</Typegenerique>", "<Charge>", charge, "</Charge>", "<Atomes constitutifs>"});
    for (std::string_view a : atomes)
        texte += std::string(a) + "\n";
    return texte + lignes({"</Atomes constitutifs>", "<Massemolaire>", masse, "</Massemolaire>",
                           "<Representant de l'element>", representant,
                           "</Representant de l'element>", "</Element>"});
}

// Text of a species formed from others. The composition alternates coefficient and identifier, and
// log K is 2.5 at 25 °C for every species built here, so tests that need another value must get it
// from the answers.
std::string bloc_forme(std::string_view id, std::string_view type,
                       std::initializer_list<std::string_view> composition,
                       std::string_view formule = "", std::string_view charge = "") {
    std::string texte = lignes({"<Element>", "<Identifiant>", id, "</Identifiant>",
                                "<Typegenerique>", type, "</Typegenerique>"});
    // An empty charge or formula leaves out the whole group, tags included, instead of writing a
    // group with an empty line.
    if (!charge.empty()) texte += lignes({"<Charge>", charge, "</Charge>"});
    if (!formule.empty()) texte += lignes({"<Formulebrute>", formule, "</Formulebrute>"});
    texte += "<Composition>\n";
    for (std::string_view l : composition)
        texte += std::string(l) + "\n";
    return texte + lignes({"</Composition>", "<Thermo>", "<Log K>", "2.5", "25", "</Log K>",
                           "</Thermo>", "</Element>"});
}

// Building blocks of carbonate chemistry, one aqueous ion, one solid, one organic species and
// one gas.
std::string base_carbonates() {
    // The order counts: other tests take Ca[2+] as table_base[4] and HCO3[-] as table_aqueux[0].
    // Add new species after those of the same kind. CO2(g) has a negative coefficient: one CO3[2-]
    // and two H[+], less one H2O.
    return entete() + bloc_base("H2O", "0", {"2", "H", "1", "O"}, "18.015", "O") +
           bloc_base("H[+]", "1", {"1", "H"}, "1.008", "H") +
           bloc_base("O2(aq)", "0", {"2", "O"}, "31.998", "O") +
           bloc_base("CO3[2-]", "-2", {"1", "C", "3", "O"}, "60.009", "C") +
           bloc_base("Ca[2+]", "2", {"1", "Ca"}, "40.078", "Ca") +
           bloc_base("Na[+]", "1", {"1", "Na"}, "22.99", "Na") +
           bloc_forme("HCO3[-]", "aqueux", {"1", "H[+]", "1", "CO3[2-]"}, "", "-1") +
           bloc_forme("Calcite(s)", "mineral", {"1", "Ca[2+]", "1", "CO3[2-]"}, "CaCO3") +
           bloc_forme("Acetate[-]", "organique", {"2", "CO3[2-]", "3", "H[+]"}, "", "-1") +
           bloc_forme("CO2(g)", "gazeux", {"1", "CO3[2-]", "2", "H[+]", "-1", "H2O"}) + "</Base>\n";
}

// What the command may change, to check that a way out leaves it all as it was.
struct etat_base {
    // The lines and identifiers are kept in full, the tables by their size only: a record added or
    // removed is seen, a record changed in place is not.
    std::vector<std::string> lignes, liste;
    std::size_t aqueux, mineraux, organiques;
    bool operator==(const etat_base&) const = default;
};

// Takes copies, so the snapshot stays as it was when the command later changes the document. The
// values follow the order of the members, since the structure is filled by position.
etat_base etat_de(const document& doc) {
    return {doc.lignes_base.vers_vecteur(), doc.liste_identifiants, doc.table_aqueux.size(),
            doc.table_mineraux.size(), doc.table_organiques.size()};
}

// Each question carries the prefix under which the script records it, "texte: " or "choix: ". They
// are compared byte for byte with the recorded exchanges, so accents, blanks and the final colon
// must match the command's own text.
constexpr const char* q_identifiant = "texte: Veuillez saisir l'identifiant de la nouvelle espéce:";
constexpr const char* q_synonyme = "texte: Vous pouvez saisir un synonyme la nouvelle espéce:";
constexpr const char* q_formule = "texte: Vous pouvez saisir une formule pour la nouvelle espéce:";
constexpr const char* q_brute = "texte: Formule brute de la nouvelle espéce:";
constexpr const char* q_nature = "choix: Choisissez la nature de cette espéce:";
constexpr const char* q_sous_type = "choix: Sous-type de cette espéce:";
constexpr const char* q_conductivite = "texte: Conductivité molaire ionique à dilution infinie:";
constexpr const char* q_diametre = "texte: Diamètre effectif de l'ion solvaté:";
constexpr const char* q_log_k = "texte: A 25°C, log K=";
// Messages are recorded as the kind of box, the title, " | " and then the text.
constexpr const char* deja_utilise =
    "boite: Attention ! | Identifiant déjà utilisé, il faut en changer !";
constexpr const char* suffixe =
    "confirme: Attention... | S'agissant d'un solide, il est commode de rajouter (s) à "
    "l'identifiant. Dois-je le faire maintenant ?";

// The builder as the user works it: every species of its list removed, those of the script
// added, the reaction balanced, then "Valider" (or "Annuler" on a refusal or a nullopt list).
class script_ajout : public test::interlocuteur_script {
  public:
    // One entry for each opening of the builder, taken from the front. An entry without a list
    // plays Cancel; a list names the species only, the coefficients being found by the balancing.
    std::deque<std::optional<std::vector<std::string>>> reactions;
    // Not owned: the document must outlive the script. While it is null, the builder acts as
    // cancelled whatever the queue holds.
    const document* doc_reaction = nullptr;

    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes& etat) override {
        // Recorded before anything can stop the method, so a cancelled builder still appears in
        // the exchanges; the case "annuler le constructeur" relies on it.
        reactions_demandees.push_back({identifiant, type});
        echanges.push_back("reaction: " + identifiant + " type " + std::to_string(type));
        // An exhausted queue gives the same empty result as a scripted Cancel, so a test that
        // forgets to supply a reaction sees the command stop and not a crash.
        const std::optional<std::vector<std::string>> liste =
            prend(reactions).value_or(std::nullopt);
        if (!liste || !doc_reaction) return std::nullopt;
        constructeur_reaction constructeur(*doc_reaction, identifiant, type, etat);
        // Emptying the list first makes the script's species the only ones in the reaction,
        // whatever the builder had put there at the start.
        constructeur.enleve_tout();
        for (const std::string& espece : *liste)
            if (constructeur.ajoute(espece)) return std::nullopt;
        // Like ajoute above, equilibre returns something only when it refuses; an empty result
        // means that the reaction is balanced and resultat can be read.
        if (constructeur.equilibre(etat)) return std::nullopt;
        return constructeur.resultat();
    }
};

// The edit dialog closed with OK, nothing changed.
bool ok(fiche_espece&, etat_commandes&) {
    // True stands for OK. The sheet comes by reference but is left untouched, which is why the
    // tests can expect the returned sheet to equal the one shown.
    return true;
}

using reponses = std::vector<std::optional<std::string>>;
// Cancel, as opposed to "", which is an answer: an empty synonym goes on to the next question, a
// cancelled identifier ends the command.
const std::optional<std::string> annule = std::nullopt;

class ajout : public ::testing::Test {
  protected:
    document doc = test::document_depuis(base_carbonates());
    etat_commandes etat;
    script_ajout ui;

    // Without this link every reaction would be refused and no test could get past the builder.
    void SetUp() override { ui.doc_reaction = &doc; }

    // Replaces the three queues, so a second call does not add to the first. Answers are listed in
    // the order of the questions, by kind; those left out are empty queues, and a choice that
    // finds no answer stops the command.
    void repond(const reponses& textes, std::vector<int> choix = {},
                std::vector<bool> confirmations = {}) {
        ui.reponses_texte.assign(textes.begin(), textes.end());
        ui.reponses_choix.assign(choix.begin(), choix.end());
        ui.reponses_confirmation.assign(confirmations.begin(), confirmations.end());
    }
};

// The sixteen steps for a charged aqueous species, each question in its place with its hint and
// starting text, the edit dialog filled behind them and locked for the final check.
TEST_F(ajout, ion_aqueux_toutes_les_questions_dans_l_ordre) {
    // The texts are the identifier, synonym, formula, brute formula, conductivity, diameter and
    // log K. The choices are 0 for "Non solide, non organique", then 3 for "Cation simple" in the
    // sub-type list.
    repond({"NaCO3[-]", "Carbonate de sodium", "NaCO3-", "NaCO3[-]", "44.5", "9", "1.27"}, {0, 3});
    ui.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
    ui.editions = {ok};

    const std::optional<fiche_espece> fiche = questions_ajout(doc, etat, ui);

    ASSERT_TRUE(fiche);
    EXPECT_EQ(ui.echanges,
              (std::vector<std::string>{q_identifiant, q_synonyme, q_formule, q_brute, q_nature,
                                        q_sous_type, q_conductivite, q_diametre,
                                        "reaction: NaCO3[-] type 0", q_log_k, "edition"}));
    // For each text question, the wording, the hint and the text the field starts with. The
    // conductivity and the diameter start at "0", log K starts empty.
    EXPECT_EQ(
        ui.questions_texte,
        (std::vector<question_texte>{
            {"Veuillez saisir l'identifiant de la nouvelle espéce:",
             "(il doit repérer de façon unique l'espéce)", ""},
            {"Vous pouvez saisir un synonyme la nouvelle espéce:", "(c'est facultatif)", ""},
            {"Vous pouvez saisir une formule pour la nouvelle espéce:", "(c'est facultatif)", ""},
            {"Formule brute de la nouvelle espéce:",
             "(exemples: Ag2SO4  HCO3[-]   NH4[+]  CO3[2-] )", ""},
            {"Conductivité molaire ionique à dilution infinie:", "( en 0,1mS.m²/mol )", "0"},
            {"Diamètre effectif de l'ion solvaté:", " (en 0,1nm)", "0"},
            {"A 25°C, log K=", "", ""}}));
    // "Solide" is missing from the first list because the formula carries a charge; the neutral
    // CaCO3 of another test gets three entries.
    EXPECT_EQ(ui.listes_choix, (std::vector<std::vector<std::string>>{
                                   {"Non solide, non organique", "Non solide, organique"},
                                   {"(Aucun)", "Complexe", "Acide/Base", "Cation simple",
                                    "Anion simple", "Molécule ou atome", "Ion"}}));
    EXPECT_TRUE(etat.mode_ajout);

    ASSERT_EQ(ui.fiches_montrees.size(), 1U);
    const fiche_espece& f = ui.fiches_montrees[0];
    // The second value tells whether the user may still edit the field. What the questions or the
    // reaction have settled is locked; the synonym, formula, conductivity, diameter and log K stay
    // open.
    EXPECT_EQ(f.identifiant, (champ_fiche{"NaCO3[-]", false}));
    EXPECT_EQ(f.synonyme, (champ_fiche{"Carbonate de sodium", true}));
    EXPECT_EQ(f.composition, (champ_fiche{"C , O3 , Na et 1[-]", false}));
    EXPECT_EQ(f.formule, (champ_fiche{"NaCO3-", true}));
    EXPECT_EQ(f.type, (liste_fiche{0, false}));
    EXPECT_EQ(f.sous_type_non_organique, (liste_fiche{3, true}));
    EXPECT_EQ(f.sous_type_organique, (liste_fiche{0, false}));
    // The sum of the two building blocks of the reaction: 22.99 for Na[+] and 60.009 for CO3[2-].
    // The charge agrees with them too: 1 - 2 = -1.
    EXPECT_EQ(f.masse_molaire, (champ_fiche{"82.999", false}));
    EXPECT_EQ(f.charge, -1);
    EXPECT_FALSE(f.charge_active);
    EXPECT_EQ(f.conductivite, (champ_fiche{"44.5", true}));
    EXPECT_EQ(f.rayon, (champ_fiche{"9", true}));
    EXPECT_EQ(f.reaction, (champ_fiche{"Na[+] + CO3[2-] = NaCO3[-]", false}));
    EXPECT_EQ(f.log_k, (champ_fiche{"1.27", true}));
    EXPECT_EQ(*fiche, f);

    // The background dialog followed every answer and was closed before the final check.
    ASSERT_FALSE(ui.fiches_en_fond.empty());
    // The first sheet shown behind the questions is blank and the last one already holds log K,
    // the final answer, so the sheet was refreshed along the way.
    EXPECT_EQ(ui.fiches_en_fond.front(), fiche_espece{});
    EXPECT_EQ(ui.fiches_en_fond.back().log_k.texte, "1.27");
    // At least once: the number of closings is left free, as closing again does no harm to the
    // result.
    EXPECT_GE(ui.fermetures_fiche, 1);
}

// «CO3[2-]» is the formula of a species already there: the message names it between blanks;
// the charge and composition are set from the formula, and a charged species is never a solid.
TEST_F(ajout, formule_deja_presente_et_charge) {
    // Four texts, no choice and one confirmation: the run goes just past the message about the
    // formula and ends at the nature question, which is recorded although no answer is ready for
    // it.
    repond({"Carbonate2", "", "", "CO3[2-]"}, {}, {true});
    const auto fiche = questions_ajout(doc, etat, ui);
    EXPECT_FALSE(fiche); // no answer to the nature question: the command stops
    ASSERT_EQ(ui.confirmations_demandees.size(), 1U);
    EXPECT_EQ(ui.confirmations_demandees[0],
              (message_utilisateur{"Les espèces suivantes ont déjà cette formule brute: CO3[2-] ",
                                   "Information",
                                   {}}));
    EXPECT_EQ(ui.boutons_demandes[0], boutons::ok_annuler);
    const fiche_espece& f = ui.fiches_en_fond.back();
    // Read from the end of the formula: "[2-]" gives -2, and the same charge ends the composition
    // as "2[-]".
    EXPECT_EQ(f.charge, -2);
    EXPECT_EQ(f.composition.texte, "C , O3 et 2[-]");
    ASSERT_EQ(ui.listes_choix.size(), 1U);
    EXPECT_EQ(ui.listes_choix[0],
              (std::vector<std::string>{"Non solide, non organique", "Non solide, organique"}));
}

// Every way out before the final OK leaves the base as it was and closes the edit dialog; the
// shared state keeps what the questions had reached.
TEST_F(ajout, chaque_sortie_laisse_la_base_intacte) {
    // Each case supplies answers up to the point where it leaves, and names the last exchange
    // expected there. That name proves that the command stopped at the intended question and not
    // earlier.
    const struct {
        const char* nom;
        reponses textes;
        std::vector<int> choix;
        std::vector<bool> confirmations;
        bool reaction;
        const char* dernier_echange;
    } cas[] = {
        {"annuler l'identifiant", {annule}, {}, {}, false, q_identifiant},
        {"annuler après un identifiant pris", {"hco3[-]", annule}, {}, {}, false, q_identifiant},
        {"annuler la formule brute", {"X", "", "", annule}, {}, {}, false, q_brute},
        {"annuler après la même formule",
         {"X", "", "", "HCO3[-]"},
         {},
         {false},
         false,
         "confirme: Information | Les espèces suivantes ont déjà cette formule brute: HCO3[-] "},
        {"annuler le constructeur",
         {"X", "", "", "NaCO3[-]", "", ""},
         {0, 0},
         {},
         false,
         "reaction: X type 0"},
        {"annuler la vérification finale",
         {"X", "", "", "NaCO3[-]", "", "", "1"},
         {0, 0},
         {},
         true,
         "edition"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A document, a state and a script of its own for each case, so that what one case leaves
        // behind cannot hide a change made by another.
        document d = test::document_depuis(base_carbonates());
        const etat_base avant = etat_de(d);
        script_ajout script;
        script.doc_reaction = &d;
        script.reponses_texte.assign(c.textes.begin(), c.textes.end());
        script.reponses_choix.assign(c.choix.begin(), c.choix.end());
        script.reponses_confirmation.assign(c.confirmations.begin(), c.confirmations.end());
        // The cases without a reaction leave the queue empty, which cancels the builder. The last
        // case goes through it but has no scripted edition, so the final dialog is not confirmed.
        if (c.reaction) script.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
        etat_commandes e;
        EXPECT_FALSE(commande_ajout(d, e, script));
        EXPECT_EQ(etat_de(d), avant);
        EXPECT_TRUE(e.mode_ajout);
        // Checked first because back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(script.echanges.empty());
        EXPECT_EQ(script.echanges.back(), c.dernier_echange);
        EXPECT_GE(script.fermetures_fiche, 1);
    }
}

// A refused answer is said and the same question comes again; Cancel on a number gives "0".
TEST_F(ajout, reponses_refusees_puis_redemandees) {
    // In order: an empty, a two-line and a taken identifier, then "Na2"; blank synonym and
    // formula; a brute formula with brackets refused, then a good one; "1,5" refused for its
    // comma, then Cancel; "x" refused, then "4"; an empty log K refused, then Cancel.
    repond({"", "Na\nCO3", "HCO3[-]", "Na2", "", "", "Cu(NH3)4", "NaCO3[-]", "1,5", annule, "x",
            "4", "", annule},
           {0, 0});
    ui.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
    ui.editions = {ok};
    const auto fiche = questions_ajout(doc, etat, ui);
    ASSERT_TRUE(fiche);
    // Each refusal is followed by the same question, never by an earlier one: the synonym, for
    // instance, is asked only once although the identifier took four attempts.
    EXPECT_EQ(ui.echanges,
              (std::vector<std::string>{
                  q_identifiant,
                  "boite: Attention ! | L'identifiant ne peut pas être vide !",
                  q_identifiant,
                  "boite: Attention ! | L'identifiant ne peut pas tenir sur plusieurs lignes !",
                  q_identifiant,
                  deja_utilise,
                  q_identifiant,
                  q_synonyme,
                  q_formule,
                  q_brute,
                  "boite: Attention ! | Mauvaise syntaxe, regardez les exemples !",
                  q_brute,
                  q_nature,
                  q_sous_type,
                  q_conductivite,
                  "boite: Attention  | Syntaxe erronée pour la conductivité !",
                  q_conductivite,
                  q_diametre,
                  "boite: Attention  | Syntaxe erronée pour le diamètre !",
                  q_diametre,
                  "reaction: Na2 type 0",
                  q_log_k,
                  "boite: Attention  | Syntaxe erronée pour log K !",
                  q_log_k,
                  "edition"}));
    // Cancel on the conductivity and on log K gives "0" and the dialogue goes on, whereas Cancel
    // on the identifier or the brute formula ends the command.
    EXPECT_EQ(fiche->conductivite.texte, "0");
    EXPECT_EQ(fiche->rayon.texte, "4");
    EXPECT_EQ(fiche->log_k.texte, "0");
    // The refused brute formula comes back in the field to be corrected.
    std::vector<std::string> departs_brute;
    // Collects the starting text of each time the brute formula is asked: blank at first, then the
    // text just refused.
    for (const question_texte& q : ui.questions_texte)
        if (q.question == "Formule brute de la nouvelle espéce:") departs_brute.push_back(q.initial);
    EXPECT_EQ(departs_brute, (std::vector<std::string>{"", "Cu(NH3)4"}));
}

// Identifiers are compared without regard to case, formulas exactly: "CALCITE(S)" is refused while
// "caco3" passes beside the formula CaCO3. "Calcite" passes as well, since the species present is
// "Calcite(s)" and the suffix counts.
TEST(refus_identifiant, identifiants_refuses_et_acceptes) {
    const document doc = test::document_depuis(base_carbonates());
    const struct {
        const char* texte;
        const char* message; // nullptr: accepted
    } cas[] = {
        {"HCO3[-]", "Identifiant déjà utilisé, il faut en changer !"},
        {"hCo3[-]", "Identifiant déjà utilisé, il faut en changer !"},
        {"CALCITE(S)", "Identifiant déjà utilisé, il faut en changer !"},
        {"co2(G)", "Identifiant déjà utilisé, il faut en changer !"}, // a gas, not in the list
        {"CaCO3", "Identifiant déjà utilisé comme formule de « Calcite(s) », il faut en changer !"},
        {"", "L'identifiant ne peut pas être vide !"},
        {"  ", "L'identifiant ne peut pas être vide !"},
        {"A\r", "L'identifiant ne peut pas tenir sur plusieurs lignes !"},
        {"</Base>", "L'identifiant ne peut pas contenir une balise du fichier de la base (comme « "
                    "<Element> ») !"},
        // Blanks around a typed name are dropped: this is HCO3[-] again, not a look-alike.
        {"HCO3[-] ", "Identifiant déjà utilisé, il faut en changer !"},
        {"\tCalcite(s)", "Identifiant déjà utilisé, il faut en changer !"},
        {"Ca\tCl", "L'identifiant ne peut pas contenir de tabulation !"},
        {"Ca\u200BCO3", "L'identifiant ne peut pas contenir le caractère invisible U+200B !"},
        {"\u2067Calcite", "L'identifiant ne peut pas contenir le caractère invisible U+2067 !"},
        {"Calcite", nullptr},
        {"caco3", nullptr}, // formulas are compared exactly, as the lookups compare them
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const auto refus = refus_identifiant(doc, c.texte);
        // A null message marks an accepted identifier: there must be no refusal, and the checks on
        // its text are skipped.
        if (!c.message) {
            EXPECT_FALSE(refus);
            continue;
        }
        // Must stop here when there is no refusal, since the next lines read through it.
        ASSERT_TRUE(refus);
        EXPECT_EQ(refus->texte, c.message);
        EXPECT_EQ(refus->titre, "Attention !");
    }
}

// "Calcite" + "(s)" is a species already there: the identifier is asked for again, and the new
// one gets its own "(s)" question; an identifier holding "(s)" is not asked about.
TEST_F(ajout, suffixe_solide_verifie) {
    // The three confirmations are, in order, the formula already present, "(s)" for Calcite and
    // "(s)" for Aragonite. Choice 2 is "Solide", and the final "2" is log K.
    repond({"Calcite", "", "", "CaCO3", "Aragonite", "2"}, {2}, {true, true, true});
    ui.reactions = {std::vector<std::string>{"Ca[2+]", "CO3[2-]"}};
    ui.editions = {ok};
    const auto fiche = questions_ajout(doc, etat, ui);
    ASSERT_TRUE(fiche);
    // After the clash only the identifier and its suffix are asked again; the synonym, the
    // formulas and the nature keep their first answers.
    EXPECT_EQ(ui.echanges,
              (std::vector<std::string>{
                  q_identifiant, q_synonyme, q_formule, q_brute,
                  "confirme: Information | Les espèces suivantes ont déjà cette formule brute: "
                  "Calcite(s) ",
                  q_nature, suffixe, deja_utilise, q_identifiant, suffixe,
                  "reaction: Aragonite(s) type 1", q_log_k, "edition"}));
    EXPECT_EQ(ui.listes_choix[0], (std::vector<std::string>{"Non solide, non organique",
                                                            "Non solide, organique", "Solide"}));
    EXPECT_EQ(fiche->identifiant.texte, "Aragonite(s)");
    // The position in the nature list is not the type on the sheet: "Solide" is choice 2 but type
    // 1, while organic is choice 1 but type 2.
    EXPECT_EQ(fiche->type.index, 1);
    // A solid is not asked for these values: they stay at "0" and locked, and both sub-type lists
    // stay on their first entry.
    EXPECT_EQ(fiche->conductivite, (champ_fiche{"0", false}));
    EXPECT_EQ(fiche->rayon, (champ_fiche{"0", false}));
    EXPECT_EQ(fiche->sous_type_non_organique, (liste_fiche{0, false}));
    EXPECT_EQ(fiche->sous_type_organique, (liste_fiche{0, false}));

    // The suffix is added only when it is accepted and "(s)" occurs nowhere in the identifier,
    // even in the middle, as in "Cr(s)aie". "Craie" can serve twice on the same document because
    // questions_ajout returns a sheet without storing the species.
    const struct {
        const char* identifiant;
        bool oui;
        const char* attendu;
    } cas[] = {{"Craie", false, "Craie"},
               {"Craie(s)", true, "Craie(s)"},
               {"Cr(s)aie", true, "Cr(s)aie"},
               {"Craie", true, "Craie(s)"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.identifiant);
        script_ajout script;
        script.doc_reaction = &doc;
        script.reponses_texte = {c.identifiant, "", "", "CaCO3", "2"};
        script.reponses_choix = {2};
        // The first answer accepts the formula already carried by Calcite(s), the second goes to
        // the suffix question and stays unused when that question is not asked.
        script.reponses_confirmation = {true, c.oui};
        script.reactions = {std::vector<std::string>{"Ca[2+]", "CO3[2-]"}};
        script.editions = {ok};
        const auto f = questions_ajout(doc, etat, script);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->identifiant.texte, std::string(c.attendu));
        // Two confirmations when the suffix is asked about, one, for the formula, when it is not.
        const bool demande = std::string(c.identifiant).find("(s)") == std::string::npos;
        EXPECT_EQ(script.confirmations_demandees.size(), demande ? 2U : 1U);
    }
}

// An organic species: its family list, and no non-organic sub-type question.
TEST_F(ajout, organique) {
    // Choice 1 is organic and 8 the last family of its list. The ion is charged, so the
    // conductivity (54.6) and the diameter (4) are still asked before log K.
    repond({"Formiate", "", "", "HCO2[-]", "54.6", "4", "3.75"}, {1, 8});
    // By hand, one CO3[2-] and one H[+] less half an O2(aq) give HCO2[-]: the charge is -2 + 1 and
    // the oxygen 3 - 1. H2O is offered but not needed.
    ui.reactions = {std::vector<std::string>{"CO3[2-]", "H[+]", "O2(aq)", "H2O"}};
    ui.editions = {ok};
    const auto fiche = questions_ajout(doc, etat, ui);
    ASSERT_TRUE(fiche);
    ASSERT_EQ(ui.listes_choix.size(), 2U);
    EXPECT_EQ(
        ui.listes_choix[1],
        (std::vector<std::string>{"(Aucun)", "Acide carboxylique ou base associée", "Aminoacide",
                                  "Amide, amine", "Alcool", "Aromatique", "Aldéhyde ou cétone",
                                  "Alcane, alcéne, alcyne", "Complexe à ligand organique"}));
    EXPECT_EQ(fiche->type, (liste_fiche{2, false}));
    EXPECT_EQ(fiche->sous_type_organique, (liste_fiche{8, true}));
    EXPECT_EQ(fiche->sous_type_non_organique, (liste_fiche{0, false}));
    // Position 8 follows four texts, two choices, the conductivity and the diameter: no further
    // sub-type question slipped in. Type 2 is the organic one.
    EXPECT_EQ(ui.echanges[8], "reaction: Formiate type 2");
}

// Ends each line with a line break, the last one included, which is the form the blocks above have
// when they are parsed.
std::string texte_des_lignes(const liste_lignes& lignes) {
    std::string texte;
    for (std::string_view l : lignes)
        texte += std::string(l) + "\n";
    return texte;
}

// The base written and read again: the new species as any species read from a file.
template <typename Table>
const typename Table::value_type* dernier(const Table& table, const std::string& identifiant) {
    // The test for an empty table comes first, since back() needs an element. A null result means
    // that the last record is another species, so the position is checked along with the presence.
    if (table.empty() || table.back().identifiant != identifiant) return nullptr;
    // Points into the table itself, so it must not be used after the table has changed.
    return &table.back();
}

// Compares the record built by the command with the one parsed from the written lines. The numbers
// are compared without tolerance: writing and reading again must give the same value.
template <typename Espece> void attend_comme_relu(const Espece& ajoutee, const Espece& relue) {
    EXPECT_EQ(ajoutee.identifiant, relue.identifiant);
    EXPECT_EQ(ajoutee.synonyme, relue.synonyme);
    EXPECT_EQ(ajoutee.formule_brute, relue.formule_brute);
    EXPECT_EQ(ajoutee.masse_molaire, relue.masse_molaire);
    EXPECT_EQ(ajoutee.log_k, relue.log_k);
    EXPECT_EQ(ajoutee.enthalpie_libre, relue.enthalpie_libre);
    EXPECT_EQ(ajoutee.enthalpie_connue, relue.enthalpie_connue);
    EXPECT_EQ(ajoutee.calcule, relue.calcule);
    // A difference in size leaves this function before the loop could index past the shorter list;
    // the calling test carries on.
    ASSERT_EQ(ajoutee.composeurs.size(), relue.composeurs.size());
    for (std::size_t k = 0; k < relue.composeurs.size(); ++k) {
        EXPECT_EQ(ajoutee.composeurs[k].coefficient, relue.composeurs[k].coefficient);
        EXPECT_EQ(ajoutee.composeurs[k].identifiant, relue.composeurs[k].identifiant);
        EXPECT_EQ(ajoutee.composeurs[k].categorie, relue.composeurs[k].categorie);
        EXPECT_EQ(ajoutee.composeurs[k].indice, relue.composeurs[k].indice);
    }
    ASSERT_EQ(ajoutee.composition_atomique.size(), relue.composition_atomique.size());
    for (std::size_t k = 0; k < relue.composition_atomique.size(); ++k) {
        EXPECT_EQ(ajoutee.composition_atomique[k].nombre, relue.composition_atomique[k].nombre);
        EXPECT_EQ(ajoutee.composition_atomique[k].numero_atome,
                  relue.composition_atomique[k].numero_atome);
    }
    // The kinds of species do not share all their fields. The requires test is settled at compile
    // time, so one template serves them all and a field that a type lacks is simply not compiled.
    if constexpr (requires { relue.charge; }) {
        EXPECT_EQ(ajoutee.charge, relue.charge);
        EXPECT_EQ(ajoutee.conductivite, relue.conductivite);
        EXPECT_EQ(ajoutee.rayon, relue.rayon);
    }
    if constexpr (requires { relue.sous_type; }) {
        EXPECT_EQ(ajoutee.sous_type, relue.sous_type);
    }
    if constexpr (requires { relue.genre; }) {
        EXPECT_EQ(ajoutee.genre, relue.genre);
    }
}

// An ion with synonym, sub-type "Cation simple" and diameter "9": its block, in the file's order,
// becomes the last one before "</Base>"; its record and identifier come last too, and the builder
// offers it at once.
TEST_F(ajout, ion_ajoute_a_la_fin_de_la_base) {
    // The optional formula is left blank, and the expected block has no <Formulebrute> group
    // although a brute formula was typed. Choices 0 and 3 select "Cation simple".
    repond({"CaHCO3[+]", "Bicarbonate de calcium", "", "CaHCO3[+]", "40", "9", "1.106"}, {0, 3});
    // HCO3[-] is itself a formed species: a reaction may use one, not only the building blocks.
    ui.reactions = {std::vector<std::string>{"Ca[2+]", "HCO3[-]"}};
    ui.editions = {ok};
    const std::vector<std::string> avant = doc.lignes_base.vers_vecteur();

    ASSERT_TRUE(commande_ajout(doc, etat, ui));
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);

    // Leaves out the old closing line; the list below ends with it again, after the new block.
    std::vector<std::string> attendu(avant.begin(), avant.end() - 1);
    for (const char* l : {"<Element>",
                          "<Identifiant>",
                          "CaHCO3[+]",
                          "</Identifiant>",
                          "<Typegenerique>",
                          "aqueux",
                          "</Typegenerique>",
                          "<Synonyme>",
                          "Bicarbonate de calcium",
                          "</Synonyme>",
                          "<Soustype>",
                          "cation_simple",
                          "</Soustype>",
                          "<Charge>",
                          "1",
                          "</Charge>",
                          "<Conductivite>",
                          "40",
                          "</Conductivite>",
                          "<Rayon>",
                          "9",
                          "</Rayon>",
                          "<Composition>",
                          "1",
                          "Ca[2+]",
                          "1",
                          "HCO3[-]",
                          "</Composition>",
                          "<Thermo>",
                          "<Log K>",
                          "1.106",
                          "25",
                          "</Log K>",
                          "</Thermo>",
                          "</Element>",
                          "</Base>"})
        attendu.emplace_back(l);
    EXPECT_EQ(doc.lignes_base, attendu);
    EXPECT_EQ(doc.liste_identifiants.back(), "CaHCO3[+]");
    const element_aqueux* e = dernier(doc.table_aqueux, "CaHCO3[+]");
    ASSERT_NE(e, nullptr);
    // The dialog's entry 3 is stored as code 2: "(Aucun)" takes the first place in the list, so
    // the position and the code differ.
    EXPECT_EQ(e->sous_type, 2);
    EXPECT_EQ(e->charge, 1);
    EXPECT_EQ(e->conductivite, 40);
    EXPECT_EQ(e->rayon, 9);
    // The mass is the sum over the reaction, one Ca[2+] and one HCO3[-], taken from their records
    // and not typed by the user.
    EXPECT_EQ(e->masse_molaire,
              doc.table_base[4].masse_molaire + doc.table_aqueux[0].masse_molaire);
    // A builder opened for another species after the addition must already offer the new one,
    // without the base being reloaded.
    const constructeur_reaction constructeur(doc, "Y", 0, etat);
    EXPECT_EQ(constructeur.disponibles().back(), "CaHCO3[+]");

    const document relu = test::document_depuis(texte_des_lignes(doc.lignes_base));
    const element_aqueux* r = dernier(relu.table_aqueux, "CaHCO3[+]");
    ASSERT_NE(r, nullptr);
    attend_comme_relu(*e, *r);
}

// A neutral species writes no charge, conductivity or diameter; nor does a charged one whose
// diameter was left at "0". Each is stored as a reload reads it.
TEST_F(ajout, groupes_ecrits_selon_la_charge_et_le_diametre) {
    // The words in absents must not occur in the new block and those in presents must occur
    // exactly once. Before adding a value to presents, check that it cannot also stand as a
    // coefficient or another number of the block.
    const struct {
        const char* nom;
        reponses textes;
        std::vector<int> choix;
        std::vector<std::string> reaction;
        std::vector<std::string> absents, presents;
    } cas[] = {
        {"solide neutre",
         {"Aragonite", "", "CaCO3", "CaCO3", "-8.3"},
         {2},
         {"Ca[2+]", "CO3[2-]"},
         {"<Charge>", "<Conductivite>", "<Rayon>", "<Synonyme>", "<Soustype>"},
         {"mineral", "<Formulebrute>"}},
        {"ion au diamètre 0",
         {"NaCO3[-]", "", "", "NaCO3[-]", "44", "0", "1.27"},
         {0, 0},
         {"Na[+]", "CO3[2-]"},
         {"<Rayon>", "<Soustype>", "<Formulebrute>"},
         {"<Charge>", "-1", "<Conductivite>"}},
        {"organique neutre",
         {"Acide formique", "HCOOH", "", "H2CO2", "3.75"},
         {1, 1},
         {"CO3[2-]", "H[+]", "O2(aq)", "H2O"},
         {"<Charge>", "<Conductivite>", "<Rayon>"},
         {"organique", "<Genre>", "acide", "<Synonyme>"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        document d = test::document_depuis(base_carbonates());
        script_ajout script;
        script.doc_reaction = &d;
        script.reponses_texte.assign(c.textes.begin(), c.textes.end());
        script.reponses_choix.assign(c.choix.begin(), c.choix.end());
        script.reponses_confirmation = {true, false}; // same formula: go on; no "(s)"
        script.reactions = {c.reaction};
        script.editions = {ok};
        etat_commandes e;
        // Measured before the command, because it is what locates the new block afterwards.
        const std::size_t avant = d.lignes_base.size();
        ASSERT_TRUE(commande_ajout(d, e, script));
        EXPECT_EQ(verifie_coherence(d), std::nullopt);
        // The block starts where "</Base>" stood, at index avant - 1, and stops before the new
        // "</Base>". With 100 lines before and a block of 20, that is indexes 99 to 118.
        const std::vector<std::string> bloc(d.lignes_base.begin() + static_cast<long>(avant) - 1,
                                            d.lignes_base.end() - 1);
        for (const std::string& l : c.absents)
            EXPECT_EQ(std::count(bloc.begin(), bloc.end(), l), 0) << l;
        for (const std::string& l : c.presents)
            EXPECT_EQ(std::count(bloc.begin(), bloc.end(), l), 1) << l;
        EXPECT_EQ(d.lignes_base.back(), "</Base>");
        // Holds for the solid too, because its suffix question was answered with no: "Aragonite"
        // stays as typed.
        EXPECT_EQ(d.liste_identifiants.back(), c.textes[0].value());

        const document relu = test::document_depuis(texte_des_lignes(d.lignes_base));
        const std::string& id = d.liste_identifiants.back();
        // The kind is not listed in the case: the table whose last record bears the identifier
        // gives it. If none does, the last branch fails the test, so no case can go through
        // without a comparison.
        if (auto* m = dernier(d.table_mineraux, id))
            attend_comme_relu(*m, *dernier(relu.table_mineraux, id));
        else if (auto* a = dernier(d.table_aqueux, id))
            attend_comme_relu(*a, *dernier(relu.table_aqueux, id));
        else if (auto* o = dernier(d.table_organiques, id))
            attend_comme_relu(*o, *dernier(relu.table_organiques, id));
        else
            ADD_FAILURE() << "no record for " << id;
    }
}

// A base that lost its closing line gets no block after its end: the refusal is shown and
// nothing changes.
TEST_F(ajout, base_sans_fin_refusee) {
    // Removes one line, the closing "</Base>". The snapshot is taken after that, so it describes
    // the damaged base that must stay unchanged.
    doc.lignes_base.efface(doc.lignes_base.size() - 1, 1);
    const etat_base avant = etat_de(doc);
    // The answers are complete, the two cancelled numbers counting as "0": the refusal comes from
    // storing the species and not from a question left open.
    repond({"NaCO3[-]", "", "", "NaCO3[-]", annule, annule, "1.27"}, {0, 0});
    ui.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
    ui.editions = {ok};
    EXPECT_FALSE(commande_ajout(doc, etat, ui));
    EXPECT_EQ(etat_de(doc), avant);
    EXPECT_EQ(ui.echanges.back(), "boite: Attention ! | L'espèce n'a pas été ajoutée : la base n'a "
                                  "pas de ligne « </Base> » juste après son dernier bloc.");
}

// The dialog's lists are not in the order of the record codes: each index gives its own file word
// and code, and a list that does not apply to the kind writes nothing.
TEST(bloc_ajout, mots_et_codes_des_sous_types) {
    const document doc = test::document_depuis(base_carbonates());
    const struct {
        // The first three numbers are positions in the dialog's lists; the two words and the last
        // two numbers are what the block and the record must hold for them.
        int type, non_organique, organique;
        const char *mot_sous_type, *mot_genre;
        entier table, code;
    } cas[] = {
        {0, 0, 0, "", "", table_aqueuse, sous_type_aucun},
        {0, 1, 0, "complexe", "", table_aqueuse, 0},
        {0, 2, 0, "acide", "", table_aqueuse, 1},
        {0, 3, 0, "cation_simple", "", table_aqueuse, 2},
        {0, 4, 0, "anion_simple", "", table_aqueuse, 3},
        {0, 5, 0, "molecule", "", table_aqueuse, 4},
        {0, 6, 0, "ion", "", table_aqueuse, 5},
        {0, 3, 4, "cation_simple", "", table_aqueuse, 2}, // the organic list is not read
        {2, 0, 0, "", "", table_organique, genre_aucun},
        {2, 0, 1, "", "acide", table_organique, 0},
        {2, 0, 2, "", "aminoacide", table_organique, 1},
        {2, 0, 3, "", "amid_amin", table_organique, 2},
        {2, 0, 4, "", "alcool", table_organique, 3},
        {2, 0, 5, "", "benzene", table_organique, 5},
        {2, 0, 6, "", "aldehyd_cetone", table_organique, 7},
        {2, 0, 7, "", "alc", table_organique, 4},
        {2, 0, 8, "", "complexe", table_organique, 6},
        {2, 2, 8, "", "complexe", table_organique, 6}, // nor the non-organic one here
        {1, 3, 4, "", "", table_minerale, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.non_organique) + " " +
                     std::to_string(c.organique));
        // Only the fields that this conversion is tested on are filled in, without going through
        // the questions; the sheet has no reaction.
        fiche_espece f;
        f.identifiant.texte = "X";
        f.type.index = c.type;
        f.sous_type_non_organique.index = c.non_organique;
        f.sous_type_organique.index = c.organique;
        f.log_k.texte = "1";
        const etat_commandes e;
        // The same sheet goes through both paths, the words for the file and the code for the
        // record, so that the two cannot drift apart. Organic entry 7, for example, gives "alc"
        // and code 4, while entry 5 gives "benzene" and code 5.
        const nouveau_bloc b = bloc_ajout(f, e);
        EXPECT_EQ(b.table, c.table);
        EXPECT_EQ(b.mot_sous_type, c.mot_sous_type);
        EXPECT_EQ(b.mot_genre, c.mot_genre);
        const enregistrement r = enregistrement_ajout(doc, f, e);
        // get_if gives null for the other kinds, so the code is compared only where the record has
        // such a field; for a mineral the code in the table is not used.
        if (const auto* aq = std::get_if<element_aqueux>(&r)) {
            EXPECT_EQ(aq->sous_type, c.code);
        }
        if (const auto* org = std::get_if<element_organique>(&r)) {
            EXPECT_EQ(org->genre, c.code);
        }
        // Checks both directions: a mineral row must give a mineral record, and no other row may.
        EXPECT_EQ(std::holds_alternative<element_mineral>(r), c.table == table_minerale);
    }
}

} // namespace
} // namespace test_ajout
} // namespace kelvarin
