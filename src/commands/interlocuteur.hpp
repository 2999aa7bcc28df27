#pragma once
// How a command talks to the user. The Qt dialogs implement it; tests script it and check the
// exact texts, captions and order of the questions.

#include "commands/fiche_espece.hpp"
#include "commands/liste_reactions.hpp"
#include "model/messages.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

enum class boutons { ok_annuler, oui_non };

/// A one-line text question of the prompt dialog.
struct question_texte {
    std::string question;
    std::string indication; ///< the hint under the question; may be empty
    std::string initial;    ///< the edit's starting text ("" or "0")
    bool operator==(const question_texte&) const = default;
};

/// What a command did, told once it is done: the status bar's text ("Calcite(s) modifiée") and
/// the action an undo takes back ("la suppression de Mn[2+]"; empty for a save).
struct compte_rendu {
    std::string statut;
    std::string action;
    bool operator==(const compte_rendu&) const = default;
};

class interlocuteur {
  public:
    virtual ~interlocuteur() = default;

    /// A box with one OK button.
    virtual void affiche(const message_utilisateur& message) = 0;
    /// A box with two buttons; true for OK or Yes.
    virtual bool confirme(const message_utilisateur& message, boutons choix) = 0;
    /// Told once a command has changed the base or written it.
    virtual void rend_compte(const compte_rendu& compte) = 0;
    /// Busy cursor on or off, around long loops.
    virtual void curseur_occupe(bool occupe) = 0;
    /// The save dialog: the full path chosen, nullopt when cancelled or left empty.
    virtual std::optional<std::string> choisit_fichier_sauvegarde() = 0;
    /// The species chooser with caption `titre`: the text of its edit box on OK (possibly empty
    /// or naming no species), nullopt on Cancel.
    virtual std::optional<std::string> choisit_espece(const std::string& titre) = 0;
    /// The list of the species about to be deleted, chosen one first; true for "Confirmer".
    virtual bool confirme_suppression(const std::vector<std::string>& liste) = 0;

    /// The species edit dialog, shown modally on `fiche`; on OK (true) `fiche` holds what the
    /// user left in it. The dialog checks its numbers and may run the reaction builder, which
    /// reads and writes `etat`.
    virtual bool edite_espece(fiche_espece& fiche, etat_commandes& etat) = 0;
    /// The prompt dialog's text question: the text on OK, nullopt on Cancel.
    virtual std::optional<std::string> demande_texte(const question_texte& question) = 0;
    /// The prompt dialog's choice question: the index chosen, or -1 when the user cancels.
    virtual int demande_choix(const std::string& question,
                              const std::vector<std::string>& choix) = 0;
    /// Shows `fiche` in the edit dialog standing disabled in the background (adding a species),
    /// or updates it when it is already shown.
    virtual void montre_fiche(const fiche_espece& fiche) = 0;
    /// Closes the background edit dialog, if shown.
    virtual void ferme_fiche() = 0;
    /// The formation-reaction builder for the species `identifiant` of edit-dialog type `type`
    /// (1: solid): the result text on "Valider", nullopt on "Annuler". Reads and writes `etat`.
    virtual std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                          etat_commandes& etat) = 0;
    /// The formation-reaction list of the species `identifiant`: the log K texts of `lignes`,
    /// row by row, as left on "Valider les modifications des log K"; nullopt on "Annuler".
    virtual std::optional<std::vector<std::string>>
    edite_log_k(const std::string& identifiant, const std::vector<ligne_reaction>& lignes) = 0;
};

/// The user who is not there: shows nothing, confirms nothing, picks nothing, answers every
/// question with Cancel. Headless front ends derive from it and answer only what they can.
class interlocuteur_muet : public interlocuteur {
  public:
    void affiche(const message_utilisateur&) override {}
    bool confirme(const message_utilisateur&, boutons) override { return false; }
    void rend_compte(const compte_rendu&) override {}
    void curseur_occupe(bool) override {}
    std::optional<std::string> choisit_fichier_sauvegarde() override { return std::nullopt; }
    std::optional<std::string> choisit_espece(const std::string&) override { return std::nullopt; }
    bool confirme_suppression(const std::vector<std::string>&) override { return false; }
    bool edite_espece(fiche_espece&, etat_commandes&) override { return false; }
    std::optional<std::string> demande_texte(const question_texte&) override {
        return std::nullopt;
    }
    /// Without a user a choice question has no answer; -1 tells the command to stop.
    int demande_choix(const std::string&, const std::vector<std::string>&) override { return -1; }
    void montre_fiche(const fiche_espece&) override {}
    void ferme_fiche() override {}
    std::optional<std::string> construit_reaction(const std::string&, int,
                                                  etat_commandes&) override {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>>
    edite_log_k(const std::string&, const std::vector<ligne_reaction>&) override {
        return std::nullopt;
    }
};

} // namespace kelvarin
