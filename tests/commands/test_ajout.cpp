#include "commands/ajout.hpp"
#include "commands/modification.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin {
namespace {

using test::entete;
using test::lignes;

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

std::string bloc_forme(std::string_view id, std::string_view type,
                       std::initializer_list<std::string_view> composition,
                       std::string_view formule = "", std::string_view charge = "") {
    std::string texte = lignes({"<Element>", "<Identifiant>", id, "</Identifiant>",
                                "<Typegenerique>", type, "</Typegenerique>"});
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
    std::vector<std::string> lignes, liste;
    std::size_t aqueux, mineraux, organiques;
    bool operator==(const etat_base&) const = default;
};

etat_base etat_de(const document& doc) {
    return {doc.lignes_base, doc.liste_identifiants, doc.table_aqueux.size(),
            doc.table_mineraux.size(), doc.table_organiques.size()};
}

constexpr const char* q_identifiant = "texte: Veuillez saisir l'identifiant de la nouvelle espéce:";
constexpr const char* q_synonyme = "texte: Vous pouvez saisir un synonyme la nouvelle espéce:";
constexpr const char* q_formule = "texte: Vous pouvez saisir une formule pour la nouvelle espéce:";
constexpr const char* q_brute = "texte: Formule brute de la nouvelle espéce:";
constexpr const char* q_nature = "choix: Choisissez la nature de cette espéce:";
constexpr const char* q_sous_type = "choix: Sous-type de cette espéce:";
constexpr const char* q_conductivite = "texte: Conductivité molaire ionique à dilution infinie:";
constexpr const char* q_diametre = "texte: Diamètre effectif de l'ion solvaté:";
constexpr const char* q_log_k = "texte: A 25°C, log K=";
constexpr const char* deja_utilise =
    "boite: Attention ! | Identifiant déjà utilisé, il faut en changer !";
constexpr const char* suffixe =
    "confirme: Attention... | S'agissant d'un solide, il est commode de rajouter (s) à "
    "l'identifiant. Dois-je le faire maintenant ?";

// The builder as the user works it: every species of its list removed, those of the script
// added, the reaction balanced, then "Valider" (or "Annuler" on a refusal or a nullopt list).
class script_ajout : public test::interlocuteur_script {
  public:
    std::deque<std::optional<std::vector<std::string>>> reactions;
    const document* doc_reaction = nullptr;

    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes& etat) override {
        reactions_demandees.push_back({identifiant, type});
        echanges.push_back("reaction: " + identifiant + " type " + std::to_string(type));
        const std::optional<std::vector<std::string>> liste =
            prend(reactions).value_or(std::nullopt);
        if (!liste || !doc_reaction) return std::nullopt;
        constructeur_reaction constructeur(*doc_reaction, identifiant, type, etat);
        constructeur.enleve_tout();
        for (const std::string& espece : *liste)
            if (constructeur.ajoute(espece)) return std::nullopt;
        if (constructeur.equilibre(etat)) return std::nullopt;
        return constructeur.resultat();
    }
};

// The edit dialog closed with OK, nothing changed.
bool ok(fiche_espece&, etat_commandes&) {
    return true;
}

using reponses = std::vector<std::optional<std::string>>;
const std::optional<std::string> annule = std::nullopt;

class ajout : public ::testing::Test {
  protected:
    document doc = test::document_depuis(base_carbonates());
    etat_commandes etat;
    script_ajout ui;

    void SetUp() override { ui.doc_reaction = &doc; }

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
    repond({"NaCO3[-]", "Carbonate de sodium", "NaCO3-", "NaCO3[-]", "44.5", "9", "1.27"}, {0, 3});
    ui.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
    ui.editions = {ok};

    const std::optional<fiche_espece> fiche = questions_ajout(doc, etat, ui);

    ASSERT_TRUE(fiche);
    EXPECT_EQ(ui.echanges,
              (std::vector<std::string>{q_identifiant, q_synonyme, q_formule, q_brute, q_nature,
                                        q_sous_type, q_conductivite, q_diametre,
                                        "reaction: NaCO3[-] type 0", q_log_k, "edition"}));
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
    EXPECT_EQ(ui.listes_choix, (std::vector<std::vector<std::string>>{
                                   {"Non solide, non organique", "Non solide, organique"},
                                   {"(Aucun)", "Complexe", "Acide/Base", "Cation simple",
                                    "Anion simple", "Molécule ou atome", "Ion"}}));
    EXPECT_TRUE(etat.mode_ajout);

    ASSERT_EQ(ui.fiches_montrees.size(), 1U);
    const fiche_espece& f = ui.fiches_montrees[0];
    EXPECT_EQ(f.identifiant, (champ_fiche{"NaCO3[-]", false}));
    EXPECT_EQ(f.synonyme, (champ_fiche{"Carbonate de sodium", true}));
    EXPECT_EQ(f.composition, (champ_fiche{"C , O3 , Na et 1[-]", false}));
    EXPECT_EQ(f.formule, (champ_fiche{"NaCO3-", true}));
    EXPECT_EQ(f.type, (liste_fiche{0, false}));
    EXPECT_EQ(f.sous_type_non_organique, (liste_fiche{3, true}));
    EXPECT_EQ(f.sous_type_organique, (liste_fiche{0, false}));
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
    EXPECT_EQ(ui.fiches_en_fond.front(), fiche_espece{});
    EXPECT_EQ(ui.fiches_en_fond.back().log_k.texte, "1.27");
    EXPECT_GE(ui.fermetures_fiche, 1);
}

// «CO3[2-]» is the formula of a species already there: the message names it between blanks;
// the charge and composition are set from the formula, and a charged species is never a solid.
TEST_F(ajout, formule_deja_presente_et_charge) {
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
    EXPECT_EQ(f.charge, -2);
    EXPECT_EQ(f.composition.texte, "C , O3 et 2[-]");
    ASSERT_EQ(ui.listes_choix.size(), 1U);
    EXPECT_EQ(ui.listes_choix[0],
              (std::vector<std::string>{"Non solide, non organique", "Non solide, organique"}));
}

// Every way out before the final OK leaves the base as it was and closes the edit dialog; the
// shared state keeps what the questions had reached.
TEST_F(ajout, chaque_sortie_laisse_la_base_intacte) {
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
        document d = test::document_depuis(base_carbonates());
        const etat_base avant = etat_de(d);
        script_ajout script;
        script.doc_reaction = &d;
        script.reponses_texte.assign(c.textes.begin(), c.textes.end());
        script.reponses_choix.assign(c.choix.begin(), c.choix.end());
        script.reponses_confirmation.assign(c.confirmations.begin(), c.confirmations.end());
        if (c.reaction) script.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
        etat_commandes e;
        EXPECT_FALSE(commande_ajout(d, e, script));
        EXPECT_EQ(etat_de(d), avant);
        EXPECT_TRUE(e.mode_ajout);
        ASSERT_FALSE(script.echanges.empty());
        EXPECT_EQ(script.echanges.back(), c.dernier_echange);
        EXPECT_GE(script.fermetures_fiche, 1);
    }
}

// A refused answer is said and the same question comes again; Cancel on a number gives "0".
TEST_F(ajout, reponses_refusees_puis_redemandees) {
    repond({"", "Na\nCO3", "HCO3[-]", "Na2", "", "", "Cu(NH3)4", "NaCO3[-]", "1,5", annule, "x",
            "4", "", annule},
           {0, 0});
    ui.reactions = {std::vector<std::string>{"Na[+]", "CO3[2-]"}};
    ui.editions = {ok};
    const auto fiche = questions_ajout(doc, etat, ui);
    ASSERT_TRUE(fiche);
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
    EXPECT_EQ(fiche->conductivite.texte, "0");
    EXPECT_EQ(fiche->rayon.texte, "4");
    EXPECT_EQ(fiche->log_k.texte, "0");
}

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
        {"HCO3[-] ", nullptr}, // kept as typed: another text
        {"Calcite", nullptr},
        {"caco3", nullptr}, // formulas are compared exactly, as the lookups compare them
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const auto refus = refus_identifiant(doc, c.texte);
        if (!c.message) {
            EXPECT_FALSE(refus);
            continue;
        }
        ASSERT_TRUE(refus);
        EXPECT_EQ(refus->texte, c.message);
        EXPECT_EQ(refus->titre, "Attention !");
    }
}

// "Calcite" + "(s)" is a species already there: the identifier is asked for again, and the new
// one gets its own "(s)" question; an identifier holding "(s)" is not asked about.
TEST_F(ajout, suffixe_solide_verifie) {
    repond({"Calcite", "", "", "CaCO3", "Aragonite", "2"}, {2}, {true, true, true});
    ui.reactions = {std::vector<std::string>{"Ca[2+]", "CO3[2-]"}};
    ui.editions = {ok};
    const auto fiche = questions_ajout(doc, etat, ui);
    ASSERT_TRUE(fiche);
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
    EXPECT_EQ(fiche->type.index, 1);
    EXPECT_EQ(fiche->conductivite, (champ_fiche{"0", false}));
    EXPECT_EQ(fiche->rayon, (champ_fiche{"0", false}));
    EXPECT_EQ(fiche->sous_type_non_organique, (liste_fiche{0, false}));
    EXPECT_EQ(fiche->sous_type_organique, (liste_fiche{0, false}));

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
        script.reponses_confirmation = {true, c.oui};
        script.reactions = {std::vector<std::string>{"Ca[2+]", "CO3[2-]"}};
        script.editions = {ok};
        const auto f = questions_ajout(doc, etat, script);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->identifiant.texte, std::string(c.attendu));
        const bool demande = std::string(c.identifiant).find("(s)") == std::string::npos;
        EXPECT_EQ(script.confirmations_demandees.size(), demande ? 2U : 1U);
    }
}

// An organic species: its family list, and no non-organic sub-type question.
TEST_F(ajout, organique) {
    repond({"Formiate", "", "", "HCO2[-]", "54.6", "4", "3.75"}, {1, 8});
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
    EXPECT_EQ(ui.echanges[8], "reaction: Formiate type 2");
}

// The dialog's lists are not in the order of the record codes: each index gives its own file word
// and code, and a list that does not apply to the kind writes nothing.
TEST(bloc_ajout, mots_et_codes_des_sous_types) {
    const document doc = test::document_depuis(base_carbonates());
    const struct {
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
        fiche_espece f;
        f.identifiant.texte = "X";
        f.type.index = c.type;
        f.sous_type_non_organique.index = c.non_organique;
        f.sous_type_organique.index = c.organique;
        f.log_k.texte = "1";
        const etat_commandes e;
        const nouveau_bloc b = bloc_ajout(f, e);
        EXPECT_EQ(b.table, c.table);
        EXPECT_EQ(b.mot_sous_type, c.mot_sous_type);
        EXPECT_EQ(b.mot_genre, c.mot_genre);
        const enregistrement r = enregistrement_ajout(doc, f, e);
        if (const auto* aq = std::get_if<element_aqueux>(&r)) {
            EXPECT_EQ(aq->sous_type, c.code);
        }
        if (const auto* org = std::get_if<element_organique>(&r)) {
            EXPECT_EQ(org->genre, c.code);
        }
        EXPECT_EQ(std::holds_alternative<element_mineral>(r), c.table == table_minerale);
    }
}

} // namespace
} // namespace kelvarin
