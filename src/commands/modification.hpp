#pragma once
// Viewing and modifying a species: what the edit dialog shows for a record, the checks its OK
// button runs, the formation-reaction builder's logic, and the command that stores the changes.

#include "chem/equilibrage.hpp"
#include "commands/abandon_saisie.hpp"
#include "commands/fiche_espece.hpp"
#include "commands/interlocuteur.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"
#include "model/natures.hpp"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

/// One item of a drop-down list of the edit dialog: its caption, its word in the base file
/// ("" for "(Aucun)") and its code in the records.
struct article_liste {
    std::string_view libelle;
    std::string_view mot;
    entier code;
};

inline constexpr std::array<std::string_view, 4> articles_type = {
    nature_de_fiche(0).libelle, nature_de_fiche(1).libelle, nature_de_fiche(2).libelle,
    nature_de_fiche(3).libelle};
inline constexpr int type_aqueux = nature_de_table(table_aqueuse).index_fiche,
                     type_solide = nature_de_table(table_minerale).index_fiche,
                     type_organique = nature_de_table(table_organique).index_fiche,
                     type_de_base = nature_de_table(table_de_base).index_fiche;

inline constexpr std::array<article_liste, 7> articles_sous_type = {{
    {"(Aucun)", "", sous_type_aucun},
    {"Complexe", "complexe", 0},
    {"Acide/Base", "acide", 1},
    {"Cation simple", "cation_simple", 2},
    {"Anion simple", "anion_simple", 3},
    {"Molécule", "molecule", 4},
    {"Ion", "ion", 5},
}};

// The order of the items is not the order of the codes.
inline constexpr std::array<article_liste, 9> articles_genre = {{
    {"(Aucun)", "", genre_aucun},
    {"Acide carboxylique ou base associée", "acide", 0},
    {"Aminoacide", "aminoacide", 1},
    {"Amide, amine", "amid_amin", 2},
    {"Alcool", "alcool", 3},
    {"Aromatique", "benzene", 5},
    {"Aldéhyde ou cétone", "aldehyd_cetone", 7},
    {"Alcane, alcéne, alcyne", "alc", 4},
    {"Complexe à ligand organique", "complexe", 6},
}};

/// A (temperature, log K) row's temperature as a key that matches rows the way the edits do:
/// by value ("60" and " 60.0" are one), by text when it reads as no number.
std::string cle_temperature(std::string_view temperature);

/// The item of `articles` whose record code is `code`; -1 when none.
int index_article(std::span<const article_liste> articles, entier code);
/// The item of `articles` whose file word is `mot` ("aucun" names "(Aucun)"); -1 when none.
int index_mot(std::span<const article_liste> articles, std::string_view mot);

inline constexpr const char* titre_attention = "Attention !";
inline constexpr const char* titre_helas = "Hélas !";
inline constexpr const char* message_log_k_invalide = "Erreur de syntaxe pour la valeur de log K !";
inline constexpr const char* message_conductivite_invalide =
    "Erreur de syntaxe pour la valeur de la conductivité !";
inline constexpr const char* message_rayon_invalide = "Erreur de syntaxe pour la valeur du rayon !";
inline constexpr const char* message_enthalpie_invalide =
    "Erreur de syntaxe pour la valeur de l'enthalpie (en kJ/mol) !";
inline constexpr const char* message_identifiant_utilise =
    "Ce nouvel identifiant est déjà utilisé dans la base...";
inline constexpr const char* message_solide_interdit =
    "Il est interdit d'utiliser un solide pour en former un autre...";
/// A reaction that would form the species from itself, directly or through another species.
message_utilisateur message_reaction_circulaire(const std::string& identifiant);
inline constexpr const char* texte_reaction_base =
    "Non pertinent: brique constitutive du socle de la base.";

/// Where a species' record lies: its table code (0: none) and 1-based position.
struct place_espece {
    entier table = table_aucune;
    entier position = 0;
    bool operator==(const place_espece&) const = default;
};

/// The block's (temperature, log K) pairs as its lines write them, in file order.
std::vector<ligne_log_k> lignes_log_k(const document& doc, const bloc_lignes& bloc);

/// Makes the species' pairs other than 25 °C go from `avant` to `apres` by pair edits: rows of
/// `avant` whose temperature `apres` lacks are removed, new ones added, changed values written.
/// 25 °C is left to the log K edit; a 25 °C row of `apres` is added only when `avant` has none
/// and `log_k_ecrit` is false. The refusals go to `refus`; true when log K at 25 changed.
bool remplace_paires_log_k(document& doc, place_espece place, const std::vector<ligne_log_k>& avant,
                           const std::vector<ligne_log_k>& apres, bool log_k_ecrit,
                           liste_messages& refus);

/// The species whose identifier is exactly `identifiant`, first of base, aqueous, mineral and
/// organic; gases are never offered. A formula alone names no species here.
place_espece place_identifiant(const document& doc, std::string_view identifiant);

/// The edit dialog as it shows the species at `place` for modification: every field filled,
/// enabled or disabled by the species' kind and charge.
fiche_espece remplit_fiche(const document& doc, place_espece place);

/// The OK button's three checks, all run, in the order log K, conductivity, diameter: one
/// message (caption "Attention !") per field whose text is no number. Empty: the dialog closes.
liste_messages valide_fiche(const document& doc, const fiche_espece& fiche,
                            const etat_commandes& etat);

/// The field the user should correct first after `valide_fiche` refused `fiche`: the first
/// field of the dialog, top to bottom, that a refusal is about; nullptr when none is.
champ_fiche fiche_espece::*champ_a_corriger(const document& doc, const fiche_espece& fiche,
                                            const etat_commandes& etat);

/// Closing the edit dialog without OK (Escape, "Annuler", the title bar): at once when what can
/// be typed or chosen in `lue` (the fields now) is still as in `montree` (as shown), enabled
/// states aside; otherwise as `demande` answers the question.
issue_abandon abandon_fiche(const fiche_espece& montree, const fiche_espece& lue,
                            const std::function<reponse_saisie(const message_utilisateur&)>& demande);

/// The logic of the formation-reaction builder: the list of the species taking part (entry 0
/// is the species to form) and the balanced result, edited by the dialog's buttons.
class constructeur_reaction {
  public:
    /// A fresh builder for `espece_a_former`, shown in the edit dialog with type `type`
    /// (1: a solid): the species and "H2O" take part. During a modification the terms of the
    /// current reaction of `etat.identifiant_a_modifier` are appended too.
    constructeur_reaction(const document& doc, std::string espece_a_former, int type,
                          const etat_commandes& etat);

    /// The species that may be added: every identifier of the base but the gases.
    const std::vector<std::string>& disponibles() const { return doc_.liste_identifiants; }
    /// The species taking part, the one to form first.
    const std::vector<std::string>& especes() const { return especes_; }
    /// The balanced reaction, "" before the first accepted balancing.
    const std::string& resultat() const { return resultat_; }

    /// True when the list holds `texte`, letters A to Z compared without case.
    bool presente(std::string_view texte) const;
    /// "Ajouter ->": appends `texte` unless already there; the message of the solid rule when
    /// `texte` is a solid and the species to form is one (the list is then left as it was).
    std::optional<message_utilisateur> ajoute(const std::string& texte);
    /// What a search dialog picked: appended (even when present) unless the solid rule refuses;
    /// an empty pick adds nothing.
    std::optional<message_utilisateur> ajoute_recherche(const std::string& texte);
    /// "Ajouter éléments de base->": "H[+]" and "O2(aq)" always, then the base species that
    /// represents each element of `composition` ("" when none), each unless already there.
    void ajoute_elements_de_base(const array_composeurs_atomiques& composition);
    /// "<- Enlever": removes entry `index` (0-based); the species to form stays.
    void enleve(int index);
    /// "<- Tout enlever": only the species to form remains.
    void enleve_tout();
    /// "Déterminer les coefficients stoechiométriques": on success the result, the terms and
    /// the molar mass go to `resultat()` and `etat`; a refusal changes nothing and is returned.
    /// During a modification a reaction using the species itself, or a species formed from it,
    /// is refused: the base could no longer be computed.
    std::optional<message_utilisateur> equilibre(etat_commandes& etat);
    /// "Valider" may close the builder: there is a reaction to hand over.
    bool validable() const { return !resultat_.empty(); }

  private:
    bool refuse_solide(const std::string& texte) const;

    const document& doc_;
    std::string identifiant_modifie_; ///< "" when adding
    int type_;
    std::vector<std::string> especes_;
    std::string resultat_;
};

/// The click on the reaction field: nothing when adding or for a base species; otherwise the
/// builder is run on the species' composition and, on "Valider", its text goes to the field.
/// `reaction_modifiee` says whether the last builder run was closed with "Valider".
void clic_reaction(const document& doc, etat_commandes& etat, fiche_espece& fiche,
                   interlocuteur& ui);

/// What `kelvarin-cli modifie` types into the edit dialog: each field given replaces the
/// dialog's text; a sub-type or genre is a file word or "aucun"; a reaction is the builder's
/// list of species taking part after the species to form.
struct changements_fiche {
    std::optional<std::string> identifiant, synonyme, formule, conductivite, rayon, log_k;
    std::optional<std::string> sous_type, genre;
    std::optional<std::vector<std::string>> reaction;
    /// (temperature, log K) pairs to set or add, in order; an empty log K removes the pair.
    std::vector<std::pair<std::string, std::string>> paires_log_k;
    /// The enthalpy in kJ/mol; an empty text makes it unknown.
    std::optional<std::string> enthalpie;
};

/// Makes `changements` in `fiche` as the user would in the dialog shown for
/// `etat.identifiant_a_modifier`: a field the dialog keeps disabled refuses its change, the
/// reaction is balanced as the builder does (into `etat`), then the OK checks run. The
/// refusals, in order; empty when the storing may go ahead.
liste_messages applique_changements(const document& doc, etat_commandes& etat, fiche_espece& fiche,
                                    const changements_fiche& changements);

/// The chooser's text names no species that may be modified.
message_utilisateur message_espece_inconnue(const std::string& identifiant);
/// The identifier field was emptied: the species keeps `identifiant`.
message_utilisateur message_identifiant_vide(const std::string& identifiant);

/// Stores what the user left in `fiche` for `etat.identifiant_a_modifier`, in the record and in
/// its block, step by step: identifier (and every reference to it), synonym, formula,
/// conductivity, log K, diameter, sub-types, then the reaction built when `reaction_modifiee`.
/// A refused rename leaves the old identifier (in `etat` and `fiche`) and the other steps run;
/// returns what to tell the user, in order.
liste_messages stocke_modification(document& doc, etat_commandes& etat, fiche_espece& fiche);

/// "Voir/Modifier une espèce": chooser, edit dialog filled from the record, then the storing.
void commande_modification(document& doc, etat_commandes& etat, interlocuteur& ui);

/// The same command on a species already chosen (from the base check's report, say): the edit
/// dialog filled from its record, then the storing; a name that is no species is told.
void modifie_espece(document& doc, etat_commandes& etat, interlocuteur& ui,
                    const std::string& identifiant);

} // namespace kelvarin
