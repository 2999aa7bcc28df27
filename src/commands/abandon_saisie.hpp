#pragma once
// Closing a dialog over values typed and not validated: the question, and what its answer does.

#include "model/messages.hpp"

#include <functional>

namespace kelvarin {

/// The answers to `question_saisie_non_validee`, as to the question before closing: keep the
/// values (as the dialog's own validation would), drop them, or go back to the dialog.
enum class reponse_saisie { garder, abandonner, revenir };

/// "Les valeurs saisies n'ont pas été validées. Voulez-vous les garder ?", asked when a dialog
/// is closed without validating over values the user typed.
message_utilisateur question_saisie_non_validee();

/// What closing a dialog without validating leads to.
enum class issue_abandon { fermer, valider, rester };

/// Closing a dialog without validating (Escape, "Annuler", the title bar): at once unless
/// `saisie_faite` (values typed that differ from those shown); then as `demande` answers.
issue_abandon abandon_saisie(bool saisie_faite,
                             const std::function<reponse_saisie(const message_utilisateur&)>& demande);

} // namespace kelvarin
