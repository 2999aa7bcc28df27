#pragma once
// "Ajouter une espèce": the guided questions that describe a new aqueous, solid or organic
// species, its formation reaction built and balanced, a last look in the edit dialog, then the
// species appended to the base.

#include "commands/fiche_espece.hpp"
#include "commands/interlocuteur.hpp"
#include "model/blocs.hpp"
#include "model/edition.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

/// The questions of the add command, for the front ends that answer them without a dialog.
namespace question_ajout {
inline constexpr const char* identifiant = "Veuillez saisir l'identifiant de la nouvelle espéce:";
inline constexpr const char* synonyme = "Vous pouvez saisir un synonyme la nouvelle espéce:";
inline constexpr const char* formule = "Vous pouvez saisir une formule pour la nouvelle espéce:";
inline constexpr const char* formule_brute = "Formule brute de la nouvelle espéce:";
inline constexpr const char* nature = "Choisissez la nature de cette espéce:";
inline constexpr const char* sous_type = "Sous-type de cette espéce:";
inline constexpr const char* conductivite = "Conductivité molaire ionique à dilution infinie:";
inline constexpr const char* diametre = "Diamètre effectif de l'ion solvaté:";
inline constexpr const char* log_k = "A 25°C, log K=";
} // namespace question_ajout

/// What a text question of the add command asks for, as the one check of typed values takes
/// it: the field's name in messages ("Le synonyme") and its sort.
struct saisie_attendue {
    const char* champ;
    sorte_valeur sorte;
};

/// The answer `question` (one of `question_ajout`'s texts) expects, for a dialog that marks a
/// refused answer as it is typed; nullopt for another text.
std::optional<saisie_attendue> saisie_de_question(std::string_view question);

/// Why `texte` cannot be the identifier of a new species: empty, a line break or a tag of the
/// base file in it, or already the identifier of a species (letter case ignored, gases
/// included) or the formula of one (the lookups answer to formulas too). nullopt when it can.
std::optional<message_utilisateur> refus_identifiant(const document& doc, const std::string& texte);

/// The questions of the add command up to the final check in the edit dialog, every answer
/// checked as it comes; the edit dialog filled as the user left it after OK, or nullopt when the
/// user gave up (the base is then untouched). Sets `etat.mode_ajout` and leaves in `etat` the
/// last formula accepted and the last reaction balanced.
std::optional<fiche_espece> questions_ajout(const document& doc, etat_commandes& etat,
                                            interlocuteur& ui);

/// The element block that the edit dialog `fiche` describes, with the terms of
/// `etat.composeurs_reaction` (coefficients written with `decimal`).
nouveau_bloc bloc_ajout(const fiche_espece& fiche, const etat_commandes& etat);

/// The record that `fiche` describes, as the base will read it back from its block: the
/// coefficients rounded as written, the molar mass, free enthalpy and atoms derived from the
/// terms, marked computed.
enregistrement enregistrement_ajout(const document& doc, const fiche_espece& fiche,
                                    const etat_commandes& etat);

/// Appends the species of `fiche` to the base: block, record, identifier. Message, nothing
/// changed, when the base cannot receive it.
std::optional<message_utilisateur> stocke_ajout(document& doc, const fiche_espece& fiche,
                                                const etat_commandes& etat);

/// The whole command: the questions, then the species stored, or the refusal shown. True when
/// the species was added.
bool commande_ajout(document& doc, etat_commandes& etat, interlocuteur& ui);

} // namespace kelvarin
