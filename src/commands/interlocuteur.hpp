#pragma once
// How a command talks to the user. The Qt dialogs implement it; tests script it and check the
// exact texts, captions and order of the questions.

#include "model/messages.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

enum class boutons { ok_annuler, oui_non };

class interlocuteur {
  public:
    virtual ~interlocuteur() = default;

    /// A box with one OK button.
    virtual void affiche(const message_utilisateur& message) = 0;
    /// A box with two buttons; true for OK or Yes.
    virtual bool confirme(const message_utilisateur& message, boutons choix) = 0;
    /// Busy cursor on or off, around long loops.
    virtual void curseur_occupe(bool occupe) = 0;
    /// The save dialog: the full path chosen, nullopt when cancelled or left empty.
    virtual std::optional<std::string> choisit_fichier_sauvegarde() = 0;
    /// The species chooser with caption `titre`: the text of its edit box on OK (possibly empty
    /// or naming no species), nullopt on Cancel.
    virtual std::optional<std::string> choisit_espece(const std::string& titre) = 0;
    /// The list of the species about to be deleted, chosen one first; true for "Confirmer".
    virtual bool confirme_suppression(const std::vector<std::string>& liste) = 0;
};

} // namespace kelvarin
