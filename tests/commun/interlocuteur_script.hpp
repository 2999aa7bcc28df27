#pragma once
// A scripted user: answers the commands' questions from queues and records every exchange,
// so that a test can assert the exact texts, captions and their order.

#include "chem/equilibrage.hpp"
#include "commands/interlocuteur.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvarin::test {

class interlocuteur_script : public interlocuteur_muet {
  public:
    // Answers, taken in order; an exhausted queue answers "cancel" (false / nullopt).
    std::deque<bool> reponses_confirmation;
    std::deque<std::optional<std::string>> fichiers_sauvegarde;
    std::deque<std::optional<std::string>> especes_choisies; ///< nullopt: Cancel
    std::deque<bool> reponses_suppression;                   ///< true: "Confirmer"

    // What the command showed or asked, in order.
    std::vector<message_utilisateur> messages_affiches;
    std::vector<message_utilisateur> confirmations_demandees;
    std::vector<boutons> boutons_demandes;
    int dialogues_sauvegarde = 0;
    std::vector<std::string> titres_choix;                    ///< caption of each chooser shown
    std::vector<std::vector<std::string>> listes_suppression; ///< lists shown for confirmation
    int curseur_occupe_actif = 0; ///< nesting depth; must be 0 when a command ends
    int curseur_occupe_poses = 0;

    void affiche(const message_utilisateur& message) override {
        messages_affiches.push_back(message);
        echanges.push_back("boite: " + message.titre + " | " + message.texte);
    }

    bool confirme(const message_utilisateur& message, boutons choix) override {
        confirmations_demandees.push_back(message);
        echanges.push_back("confirme: " + message.titre + " | " + message.texte);
        boutons_demandes.push_back(choix);
        return prend(reponses_confirmation).value_or(false);
    }

    void curseur_occupe(bool occupe) override {
        curseur_occupe_actif += occupe ? 1 : -1;
        if (occupe) ++curseur_occupe_poses;
    }

    std::optional<std::string> choisit_fichier_sauvegarde() override {
        ++dialogues_sauvegarde;
        return prend(fichiers_sauvegarde).value_or(std::nullopt);
    }

    std::optional<std::string> choisit_espece(const std::string& titre) override {
        titres_choix.push_back(titre);
        return prend(especes_choisies).value_or(std::nullopt);
    }

    bool confirme_suppression(const std::vector<std::string>& liste) override {
        listes_suppression.push_back(liste);
        return prend(reponses_suppression).value_or(false);
    }

    // ---- The prompt dialog, the background edit dialog, the builder, the final check. ----

    std::deque<std::optional<std::string>> reponses_texte; ///< nullopt: Cancel
    std::deque<int> reponses_choix;                        ///< exhausted: -1, no answer
    /// Species listed in the builder after the species to form (H2O is not added for you);
    /// balanced against `doc_reaction` as "Déterminer..." then "Valider" would. nullopt, or a
    /// refused balancing: "Annuler".
    std::deque<std::optional<std::vector<std::string>>> reactions;
    const document* doc_reaction = nullptr;
    std::deque<bool> reponses_edition; ///< the edit dialog's OK
    /// Run on the edit dialog's fields before it answers, as the user's last changes.
    std::function<void(fiche_espece&)> retouche;

    std::vector<std::string> echanges; ///< every question and box, in order
    std::vector<question_texte> questions_texte;
    std::vector<std::vector<std::string>> listes_choix;
    std::vector<fiche_espece> fiches_montrees; ///< the background edit dialog at each update
    int fermetures_fiche = 0;
    std::vector<fiche_espece> fiches_editees; ///< the edit dialog as each modal run began

    std::optional<std::string> demande_texte(const question_texte& question) override {
        questions_texte.push_back(question);
        echanges.push_back("texte: " + question.question);
        return prend(reponses_texte).value_or(std::nullopt);
    }

    int demande_choix(const std::string& question, const std::vector<std::string>& choix) override {
        listes_choix.push_back(choix);
        echanges.push_back("choix: " + question);
        return prend(reponses_choix).value_or(-1);
    }

    void montre_fiche(const fiche_espece& fiche) override { fiches_montrees.push_back(fiche); }
    void ferme_fiche() override { ++fermetures_fiche; }

    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes& etat) override {
        echanges.push_back("reaction: " + identifiant + " type " + std::to_string(type));
        const std::optional<std::vector<std::string>> liste =
            prend(reactions).value_or(std::nullopt);
        if (!liste || !doc_reaction) return std::nullopt;
        std::vector<std::string> especes{identifiant};
        especes.insert(especes.end(), liste->begin(), liste->end());
        std::string texte;
        if (!retient_reaction(equilibre_reaction(*doc_reaction, especes, etat.composition_a_former),
                              texte, etat.composeurs_reaction, etat.masse_molaire_reaction))
            return std::nullopt;
        return texte;
    }

    bool edite_espece(fiche_espece& fiche, etat_commandes&) override {
        fiches_editees.push_back(fiche);
        echanges.push_back("edition");
        if (retouche) retouche(fiche);
        return prend(reponses_edition).value_or(false);
    }

  private:
    template <typename T> static std::optional<T> prend(std::deque<T>& file) {
        if (file.empty()) return std::nullopt;
        T valeur = std::move(file.front());
        file.pop_front();
        return valeur;
    }
};

} // namespace kelvarin::test
