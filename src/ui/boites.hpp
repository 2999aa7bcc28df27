#pragma once
// Message boxes with the program's exact texts and captions.

#include "commands/fermeture.hpp"
#include "commands/interlocuteur.hpp"
#include "commands/abandon_saisie.hpp"
#include "model/messages.hpp"

#include <functional>

class QDialog;
class QWidget;

namespace kelvarin::ui {

/// Room a box leaves, beside its caption's width in bold, for the title bar's icon and buttons.
inline constexpr int marge_titre = 130;

/// A modal box with the message's text and caption and one OK button; the detail, when there
/// is one, is shown under the text. Every box is wide enough for its caption.
void montre_message(QWidget* parent, const message_utilisateur& message);

/// A modal box with OK/Cancel or Yes/No; true for OK or Yes.
bool demande_confirmation(QWidget* parent, const message_utilisateur& message, boutons choix);

/// The question asked before closing over unsaved changes: "Enregistrer", "Ne pas enregistrer"
/// or "Annuler" (also for Escape).
reponse_fermeture demande_enregistrement(QWidget* parent, const message_utilisateur& message);

/// The question asked when the edit dialog closes over values not validated: "Garder" (the
/// default), "Abandonner" or "Revenir" (also for Escape: nothing is lost).
reponse_saisie demande_garder_saisie(QWidget* parent, const message_utilisateur& message);

/// A dialog closed without validating (its `reject`): `abandon` decides, asking through
/// `demande_garder_saisie` over `dialogue`; then `dialogue` closes as rejected, `valide` runs
/// (the dialog's own validation, which may keep it open), or nothing happens.
void ferme_sans_valider(
    QDialog& dialogue,
    const std::function<issue_abandon(
        const std::function<reponse_saisie(const message_utilisateur&)>&)>& abandon,
    const std::function<void()>& valide);

} // namespace kelvarin::ui
