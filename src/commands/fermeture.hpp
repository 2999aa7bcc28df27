#pragma once
// Closing the window over a base with unsaved changes.

#include "commands/interlocuteur.hpp"
#include "formats/ecriture_base.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <functional>

namespace kelvarin {

enum class reponse_fermeture { enregistrer, ne_pas_enregistrer, annuler };

/// "La base a été modifiée. Voulez-vous enregistrer les modifications ?", asked before closing.
message_utilisateur question_fermeture();

/// True when the window may close: at once when the base has no unsaved change; otherwise after
/// `demande` answered "Ne pas enregistrer", or "Enregistrer" followed by a save (the normal one,
/// with its dialog and questions) that wrote the file. "Annuler", or a save that was abandoned
/// or failed, keeps the window open.
bool fermeture_permise(document& doc, interlocuteur& qui,
                       const std::function<reponse_fermeture(const message_utilisateur&)>& demande,
                       const horloge& h = maintenant);

} // namespace kelvarin
