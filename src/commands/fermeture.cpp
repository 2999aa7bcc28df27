/*
 * Decides whether the window may close, turning the user's answer and the outcome of a save into
 * one yes or no.
 */
#include "commands/fermeture.hpp"

#include "commands/sauvegarde.hpp"

namespace kelvarin {

message_utilisateur question_fermeture() {
    return {"La base a été modifiée. Voulez-vous enregistrer les modifications ?", "Attention",
            "Sans enregistrement, les modifications faites depuis le dernier chargement ou la "
            "dernière sauvegarde seront perdues."};
}

bool fermeture_permise(document& doc, interlocuteur& qui,
                       const std::function<reponse_fermeture(const message_utilisateur&)>& demande,
                       const horloge& h) {
    if (!doc.modifie()) return true;
    switch (demande(question_fermeture())) {
    case reponse_fermeture::ne_pas_enregistrer:
        return true;
    case reponse_fermeture::enregistrer:
        // Only issue_sauvegarde::ecrite lets the window close; after any other outcome the changes
        // may exist nowhere but in the document.
        return sauvegarde_base(doc, qui, h) == issue_sauvegarde::ecrite;
    case reponse_fermeture::annuler:
        break;
    }
    return false;
}

} // namespace kelvarin
