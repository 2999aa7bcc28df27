/*
 * Decides what closing a dialog does to values typed but not validated, leaving the asking itself
 * to the caller's function.
 */
#include "commands/abandon_saisie.hpp"

namespace kelvarin {

message_utilisateur question_saisie_non_validee() {
    return {"Les valeurs saisies n'ont pas été validées. Voulez-vous les garder ?", "Attention !",
            "« Garder » les vérifie et les valide ; « Abandonner » ferme sans elles ; « Revenir » "
            "retourne à la saisie."};
}

issue_abandon abandon_saisie(bool saisie_faite,
                             const std::function<reponse_saisie(const message_utilisateur&)>& demande) {
    // Leaving first means `demande` is not called, so no question appears when nothing was typed.
    if (!saisie_faite) return issue_abandon::fermer;
    switch (demande(question_saisie_non_validee())) {
    case reponse_saisie::garder:
        return issue_abandon::valider;
    case reponse_saisie::abandonner:
        return issue_abandon::fermer;
    case reponse_saisie::revenir:
        break;
    }
    // Reached by « Revenir »: the dialog stays open.
    return issue_abandon::rester;
}

} // namespace kelvarin
