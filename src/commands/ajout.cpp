#include "commands/ajout.hpp"

#include "chem/equilibrage.hpp"
#include "chem/formule_brute.hpp"
#include "chem/recherche_formule.hpp"
#include "commands/modification.hpp"
#include "model/blocs.hpp"
#include "model/composition.hpp"
#include "model/nombres.hpp"
#include "model/resolution.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

namespace kelvarin {

namespace {

// The spin edit of the charge holds -100..100; a larger charge would be cut to fit there and
// the species stored with a charge that its composition contradicts.
constexpr entier charge_maximale = 100;

// The item of `articles` at `index`, "(Aucun)" when out of range.
const article_liste& article(std::span<const article_liste> articles, int index) {
    return index > 0 && index < static_cast<int>(articles.size())
               ? articles[static_cast<std::size_t>(index)]
               : articles[0];
}

entier table_du_type(int index) {
    // The add command makes aqueous, mineral and organic species only.
    const entier table = nature_de_fiche(index).table;
    return table == table_minerale || table == table_organique ? table : table_aqueuse;
}

// The text questions and what each expects; the brute formula's own grammar checks the rest.
constexpr std::pair<const char*, saisie_attendue> saisies[] = {
    {question_ajout::identifiant, {"L'identifiant", sorte_valeur::identifiant}},
    {question_ajout::synonyme, {"Le synonyme", sorte_valeur::texte}},
    {question_ajout::formule, {"La formule", sorte_valeur::identifiant}},
    {question_ajout::formule_brute, {"La formule brute", sorte_valeur::identifiant}},
    {question_ajout::conductivite, {"La conductivité", sorte_valeur::nombre}},
    {question_ajout::diametre, {"Le diamètre", sorte_valeur::nombre}},
    {question_ajout::log_k, {"Le log K", sorte_valeur::log_k}},
};

saisie_attendue saisie_de(std::string_view question) {
    return saisie_de_question(question).value_or(saisie_attendue{"La valeur", sorte_valeur::texte});
}

// Reads a number typed by the user; an empty text counts as 0 where the record wants one.
reel nombre_ou_zero(const std::string& texte) {
    return lit_reel(texte).value_or(0);
}

// The questions one after the other, with the edit dialog kept up to date behind them.
class questionnaire {
  public:
    questionnaire(const document& doc, etat_commandes& etat, interlocuteur& ui)
        : doc_(doc), etat_(etat), ui_(ui) {}

    std::optional<fiche_espece> deroule() {
        etat_.mode_ajout = true;
        ui_.montre_fiche(fiche_);
        if (!identifiant()) return std::nullopt;
        fiche_.synonyme.texte = texte_facultatif(question_ajout::synonyme);
        montre();
        fiche_.formule.texte = texte_facultatif(question_ajout::formule);
        montre();
        if (!formule_brute()) return std::nullopt;
        if (!meme_formule()) return std::nullopt;
        if (!nature()) return std::nullopt;
        if (!suffixe_solide()) return std::nullopt;
        if (!sous_types()) return std::nullopt;
        conductivite_et_diametre();
        if (!reaction()) return std::nullopt;
        fiche_.log_k.texte =
            nombre({question_ajout::log_k, "", ""}, "Syntaxe erronée pour log K !");
        montre();
        return verification_finale();
    }

  private:
    void montre() { ui_.montre_fiche(fiche_); }

    // Asks for an identifier until one is free; false on Cancel.
    bool identifiant() {
        for (;;) {
            const std::optional<std::string> texte = ui_.demande_texte(
                {question_ajout::identifiant, "(il doit repérer de façon unique l'espéce)", ""});
            if (!texte) return false;
            const std::string identifiant(valeur_ecrite(*texte, sorte_valeur::identifiant));
            if (const auto refus = refus_identifiant(doc_, identifiant)) {
                ui_.affiche(*refus);
                continue;
            }
            fiche_.identifiant.texte = identifiant;
            montre();
            return true;
        }
    }

    // Synonym and formula: Cancel leaves the field empty.
    std::string texte_facultatif(const char* question) {
        const saisie_attendue saisie = saisie_de(question);
        for (;;) {
            const std::optional<std::string> texte =
                ui_.demande_texte({question, "(c'est facultatif)", ""});
            if (!texte) return {};
            const auto refus = refus_valeur(*texte, saisie.champ, false, saisie.sorte);
            if (!refus) return std::string(valeur_ecrite(*texte, saisie.sorte));
            ui_.affiche(*refus);
        }
    }

    bool formule_brute() {
        // A refused formula comes back in the field, to be corrected rather than typed again.
        std::string refusee;
        for (;;) {
            const std::optional<std::string> texte =
                ui_.demande_texte({question_ajout::formule_brute,
                                   "(exemples: Ag2SO4  HCO3[-]   NH4[+]  CO3[2-] )", refusee});
            if (!texte) return false;
            refusee = *texte;
            array_composeurs_atomiques composition;
            if (!analyse_formule_brute(doc_, *texte, composition)) {
                ui_.affiche({"Mauvaise syntaxe, regardez les exemples !", titre_attention, {}});
                continue;
            }
            const reel charge = nombre_dans_composition(composition, numero_charge);
            if (std::fabs(charge) > charge_maximale) {
                ui_.affiche(
                    {"La charge doit être comprise entre -100 et 100 !", titre_attention, {}});
                continue;
            }
            etat_.composition_a_former = std::move(composition);
            formule_tapee_ = *texte;
            // Ties to even, as the charge is read into the spin edit.
            fiche_.charge = static_cast<entier>(std::nearbyint(charge));
            fiche_.composition.texte = texte_composition(doc_, etat_.composition_a_former);
            montre();
            return true;
        }
    }

    // Species that already have this formula are named; the user may stop there.
    bool meme_formule() {
        std::vector<std::string> trouves;
        recherche_par_formule(doc_, formule_tapee_, trouves, true, mode_formule_identique);
        if (trouves.empty()) return true;
        std::string texte = "Les espèces suivantes ont déjà cette formule brute:";
        for (const std::string& id : trouves)
            texte += " " + id + " ";
        return ui_.confirme({texte, "Information", {}}, boutons::ok_annuler);
    }

    bool nature() {
        // A charged species cannot be a solid; the solid comes last, as the question has it.
        std::vector<std::string> choix;
        std::vector<int> type_par_choix;
        for (entier table : {table_aqueuse, table_organique, table_minerale}) {
            if (table == table_minerale && fiche_.charge != 0) continue;
            choix.emplace_back(nature_de_table(table).reponse);
            type_par_choix.push_back(nature_de_table(table).index_fiche);
        }
        const int reponse = ui_.demande_choix(question_ajout::nature, choix);
        if (reponse < 0 || reponse >= static_cast<int>(choix.size())) return false;
        fiche_.type.index = type_par_choix[static_cast<std::size_t>(reponse)];
        montre();
        return true;
    }

    // "(s)" makes a new identifier, which must be free as much as the one typed: when it is
    // taken the identifier is asked for again.
    bool suffixe_solide() {
        if (fiche_.type.index != type_solide) return true;
        for (;;) {
            if (fiche_.identifiant.texte.find("(s)") != std::string::npos) return true;
            if (!ui_.confirme({"S'agissant d'un solide, il est commode de rajouter (s) à "
                               "l'identifiant. Dois-je le faire maintenant ?",
                               "Attention...",
                               {}},
                              boutons::oui_non))
                return true;
            const std::string allonge = fiche_.identifiant.texte + "(s)";
            const auto refus = refus_identifiant(doc_, allonge);
            if (!refus) {
                fiche_.identifiant.texte = allonge;
                montre();
                return true;
            }
            ui_.affiche(*refus);
            if (!identifiant()) return false;
        }
    }

    bool sous_types() {
        fiche_.sous_type_non_organique.index = 0;
        fiche_.sous_type_organique.index = 0;
        if (fiche_.type.index == type_aqueux) {
            // The edit dialog's list says "Molécule"; the question, "Molécule ou atome".
            const int reponse = ui_.demande_choix(
                question_ajout::sous_type, {"(Aucun)", "Complexe", "Acide/Base", "Cation simple",
                                            "Anion simple", "Molécule ou atome", "Ion"});
            if (reponse < 0 || reponse >= static_cast<int>(articles_sous_type.size())) return false;
            fiche_.sous_type_non_organique.index = reponse;
        } else if (fiche_.type.index == type_organique) {
            // The question offers the organic list of the edit dialog, item for item.
            std::vector<std::string> genres;
            for (const article_liste& a : articles_genre)
                genres.emplace_back(a.libelle);
            const int reponse = ui_.demande_choix(question_ajout::sous_type, genres);
            if (reponse < 0 || reponse >= static_cast<int>(articles_genre.size())) return false;
            fiche_.sous_type_organique.index = reponse;
        }
        montre();
        return true;
    }

    // A number asked until it converts within the limits; Cancel gives "0".
    std::string nombre(const question_texte& question, const char* erreur) {
        const saisie_attendue saisie = saisie_de(question.question);
        for (;;) {
            const std::optional<std::string> texte = ui_.demande_texte(question);
            if (!texte) return "0";
            if (!lit_reel(*texte))
                ui_.affiche({erreur, "Attention ", {}});
            else if (const auto refus = refus_valeur(*texte, saisie.champ, true, saisie.sorte))
                ui_.affiche(*refus);
            else
                return std::string(valeur_ecrite(*texte, saisie.sorte));
        }
    }

    void conductivite_et_diametre() {
        if (fiche_.charge == 0) {
            fiche_.conductivite.texte = "0";
            fiche_.rayon.texte = "0";
        } else {
            fiche_.conductivite.texte =
                nombre({question_ajout::conductivite, "( en 0,1mS.m²/mol )", "0"},
                       "Syntaxe erronée pour la conductivité !");
            montre();
            fiche_.rayon.texte = nombre({question_ajout::diametre, " (en 0,1nm)", "0"},
                                        "Syntaxe erronée pour le diamètre !");
        }
        montre();
    }

    bool reaction() {
        const std::optional<std::string> texte =
            ui_.construit_reaction(fiche_.identifiant.texte, fiche_.type.index, etat_);
        if (!texte) return false;
        fiche_.reaction.texte = *texte;
        fiche_.masse_molaire.texte = decimal(etat_.masse_molaire_reaction);
        montre();
        return true;
    }

    std::optional<fiche_espece> verification_finale() {
        fiche_.identifiant.actif = false;
        fiche_.composition.actif = false;
        fiche_.reaction.actif = false;
        fiche_.charge_active = false;
        fiche_.masse_molaire.actif = false;
        fiche_.type.actif = false;
        fiche_.sous_type_organique.actif = fiche_.type.index == type_organique;
        fiche_.sous_type_non_organique.actif = fiche_.type.index == type_aqueux;
        fiche_.conductivite.actif = fiche_.charge != 0;
        fiche_.rayon.actif = fiche_.charge != 0;
        // The dialog that stood in the background comes back as the modal one.
        ui_.ferme_fiche();
        for (;;) {
            if (!ui_.edite_espece(fiche_, etat_)) return std::nullopt;
            // The dialog checks the numbers; the texts it lets the user change go on lines of
            // their own.
            std::optional<message_utilisateur> refus =
                refus_valeur(fiche_.synonyme.texte, "Le synonyme", false);
            if (!refus)
                refus = refus_valeur(fiche_.formule.texte, "La formule", false,
                                     sorte_valeur::identifiant);
            if (!refus) return fiche_;
            ui_.affiche(*refus);
        }
    }

    const document& doc_;
    etat_commandes& etat_;
    interlocuteur& ui_;
    fiche_espece fiche_;
    std::string formule_tapee_;
};

// Closes the background edit dialog whichever way the questions end.
class fermeture_fiche {
  public:
    explicit fermeture_fiche(interlocuteur& ui) : ui_(ui) {}
    ~fermeture_fiche() { ui_.ferme_fiche(); }
    fermeture_fiche(const fermeture_fiche&) = delete;
    fermeture_fiche& operator=(const fermeture_fiche&) = delete;

  private:
    interlocuteur& ui_;
};

// What a formed species takes from one of its terms, as the reader derives it.
struct apport_terme {
    reel masse_molaire = 0;
    reel enthalpie_libre = 0;
    array_composeurs_atomiques composition;
    bool calcule = false;
};

apport_terme apport(const document& doc, const composeur& terme) {
    const std::optional<enregistrement> record =
        copie_enregistrement(doc, terme.categorie, terme.indice);
    if (!record) return {};
    return std::visit(
        [](const auto& e) {
            bool calcule = true;
            if constexpr (requires { e.calcule; }) calcule = e.calcule;
            return apport_terme{e.masse_molaire, e.enthalpie_libre, e.composition_atomique,
                                calcule};
        },
        *record);
}

template <typename Espece>
void remplit_forme(const document& doc, Espece& e, const fiche_espece& fiche,
                   const etat_commandes& etat) {
    e.identifiant = fiche.identifiant.texte;
    e.synonyme = fiche.synonyme.texte;
    e.formule_brute = fiche.formule.texte;
    e.log_k = nombre_ou_zero(fiche.log_k.texte);
    e.paires_log_k = {{25, e.log_k}}; // the new block's one pair
    e.enthalpie = 0;
    e.enthalpie_connue = false; // the new block has no enthalpy: read back, it is unknown
    // The record is what the block reads back as: coefficients as `decimal` writes them, and
    // molar mass, free enthalpy and atoms summed from the terms as the reader sums them.
    e.calcule = true;
    e.masse_molaire = 0;
    e.enthalpie_libre = e.log_k * facteur_enthalpie_libre;
    for (const composeur& t : etat.composeurs_reaction) {
        composeur terme = t;
        terme.coefficient = arrondi_15_chiffres(t.coefficient);
        const apport_terme a = apport(doc, terme);
        if (!a.calcule) e.calcule = false;
        e.masse_molaire += terme.coefficient * a.masse_molaire;
        e.enthalpie_libre += terme.coefficient * a.enthalpie_libre;
        ajoute_composition(e.composition_atomique, a.composition, terme.coefficient);
        e.composeurs.push_back(std::move(terme));
    }
    ordonne_composition(e.composition_atomique);
}

template <typename Espece> void remplit_ion(Espece& e, const fiche_espece& fiche) {
    e.rayon = nombre_ou_zero(fiche.rayon.texte);
    e.conductivite = nombre_ou_zero(fiche.conductivite.texte);
    e.charge = fiche.charge;
}

} // namespace

std::optional<saisie_attendue> saisie_de_question(std::string_view question) {
    for (const auto& [q, saisie] : saisies)
        if (question == std::string_view(q)) return saisie;
    return std::nullopt;
}

std::optional<message_utilisateur> refus_identifiant(const document& doc, const std::string& tape) {
    const std::string_view texte = valeur_ecrite(tape, sorte_valeur::identifiant);
    if (auto refus = refus_valeur(texte, "L'identifiant", true, sorte_valeur::identifiant))
        return refus;
    // Gases count too: a second block of their name would hide theirs.
    const usage_nom usage = usage_du_nom(doc, texte);
    if (usage.quoi == usage_nom::sorte::identifiant)
        return message_utilisateur{
            "Identifiant déjà utilisé, il faut en changer !", titre_attention, {}};
    if (usage.quoi == usage_nom::sorte::formule)
        return message_utilisateur{"Identifiant déjà utilisé comme formule de « " + usage.espece +
                                       " », il faut en changer !",
                                   titre_attention,
                                   {}};
    return std::nullopt;
}

std::optional<fiche_espece> questions_ajout(const document& doc, etat_commandes& etat,
                                            interlocuteur& ui) {
    fermeture_fiche fermeture(ui);
    return questionnaire(doc, etat, ui).deroule();
}

nouveau_bloc bloc_ajout(const fiche_espece& fiche, const etat_commandes& etat) {
    nouveau_bloc b;
    b.table = table_du_type(fiche.type.index);
    b.identifiant = fiche.identifiant.texte;
    b.synonyme = fiche.synonyme.texte;
    b.formule = fiche.formule.texte;
    if (fiche.type.index == type_aqueux)
        b.mot_sous_type = article(articles_sous_type, fiche.sous_type_non_organique.index).mot;
    if (fiche.type.index == type_organique)
        b.mot_genre = article(articles_genre, fiche.sous_type_organique.index).mot;
    b.charge = fiche.charge;
    b.conductivite = fiche.conductivite.texte;
    b.rayon = fiche.rayon.texte;
    for (const composeur& t : etat.composeurs_reaction)
        b.termes.emplace_back(decimal(t.coefficient), t.identifiant);
    b.log_k = fiche.log_k.texte;
    return b;
}

enregistrement enregistrement_ajout(const document& doc, const fiche_espece& fiche,
                                    const etat_commandes& etat) {
    switch (table_du_type(fiche.type.index)) {
    case table_minerale: {
        element_mineral e;
        remplit_forme(doc, e, fiche, etat);
        return e;
    }
    case table_organique: {
        element_organique e;
        remplit_forme(doc, e, fiche, etat);
        remplit_ion(e, fiche);
        e.genre = article(articles_genre, fiche.sous_type_organique.index).code;
        return e;
    }
    default: {
        element_aqueux e;
        remplit_forme(doc, e, fiche, etat);
        remplit_ion(e, fiche);
        e.sous_type = article(articles_sous_type, fiche.sous_type_non_organique.index).code;
        return e;
    }
    }
}

std::optional<message_utilisateur> stocke_ajout(document& doc, const fiche_espece& fiche,
                                                const etat_commandes& etat) {
    return ajoute_espece(doc, bloc_ajout(fiche, etat), enregistrement_ajout(doc, fiche, etat));
}

bool commande_ajout(document& doc, etat_commandes& etat, interlocuteur& ui) {
    const std::optional<fiche_espece> fiche = questions_ajout(doc, etat, ui);
    if (!fiche) return false;
    if (const auto refus = stocke_ajout(doc, *fiche, etat)) {
        ui.affiche(*refus);
        return false;
    }
    ui.rend_compte(
        {fiche->identifiant.texte + " ajoutée", "l'ajout de " + fiche->identifiant.texte});
    return true;
}

} // namespace kelvarin
