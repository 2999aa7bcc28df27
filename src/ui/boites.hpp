#pragma once
// Message boxes with the program's exact texts and captions.

#include "commands/fermeture.hpp"
#include "commands/interlocuteur.hpp"
#include "commands/modification.hpp"
#include "model/messages.hpp"

class QWidget;

namespace kelvarin::ui {

/// A modal box with the message's text and caption and one OK button; the detail, when there
/// is one, is shown under the text.
void montre_message(QWidget* parent, const message_utilisateur& message);

/// A modal box with OK/Cancel or Yes/No; true for OK or Yes.
bool demande_confirmation(QWidget* parent, const message_utilisateur& message, boutons choix);

/// The question asked before closing over unsaved changes: "Enregistrer", "Ne pas enregistrer"
/// or "Annuler" (also for Escape).
reponse_fermeture demande_enregistrement(QWidget* parent, const message_utilisateur& message);

/// The question asked when the edit dialog closes over values not validated: "Garder" (the
/// default), "Abandonner" or "Revenir" (also for Escape: nothing is lost).
reponse_saisie demande_garder_saisie(QWidget* parent, const message_utilisateur& message);

} // namespace kelvarin::ui
