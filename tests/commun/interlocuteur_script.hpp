#pragma once
// A scripted user: answers the commands' questions from queues and records every exchange,
// so that a test can assert the exact texts, captions and their order.

#include "commands/interlocuteur.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvarin::test {

class interlocuteur_script : public interlocuteur_muet {
  public:
    // Answers, taken in order; an exhausted queue answers "cancel" (false / nullopt).
    std::deque<bool> reponses_confirmation;
    std::deque<std::optional<std::string>> fichiers_sauvegarde;
    std::deque<std::optional<std::string>> especes_choisies; ///< nullopt: Cancel
    std::deque<bool> reponses_suppression;                   ///< true: "Confirmer"
    /// Log K texts left in the reaction list; nullopt: "Annuler".
    std::deque<std::optional<std::vector<std::string>>> log_k_edites;
    /// The user at the edit dialog: changes the fields (and may run the builder through
    /// `etat`) and says OK (true) or Cancel; none left: Cancel.
    std::deque<std::function<bool(fiche_espece&, etat_commandes&)>> editions;
    std::deque<std::optional<std::string>> reactions_construites; ///< nullopt: "Annuler"

    // What the command showed or asked, in order.
    std::vector<message_utilisateur> messages_affiches;
    std::vector<message_utilisateur> confirmations_demandees;
    std::vector<boutons> boutons_demandes;
    /// Species and rows of each reaction list shown.
    std::vector<std::pair<std::string, std::vector<ligne_reaction>>> listes_reactions;
    int dialogues_sauvegarde = 0;
    std::vector<std::string> titres_choix;                    ///< caption of each chooser shown
    std::vector<std::vector<std::string>> listes_suppression; ///< lists shown for confirmation
    std::vector<fiche_espece> fiches_montrees; ///< the edit dialog as each showing filled it
    struct demande_reaction {
        std::string identifiant;
        int type;
    };
    std::vector<demande_reaction> reactions_demandees;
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

    std::vector<compte_rendu> comptes_rendus; ///< what each command reported, in order
    void rend_compte(const compte_rendu& compte) override { comptes_rendus.push_back(compte); }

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

    std::optional<std::vector<std::string>>
    edite_log_k(const std::string& identifiant,
                const std::vector<ligne_reaction>& lignes) override {
        listes_reactions.emplace_back(identifiant, lignes);
        return prend(log_k_edites).value_or(std::nullopt);
    }

    bool edite_espece(fiche_espece& fiche, etat_commandes& etat) override {
        fiches_montrees.push_back(fiche);
        echanges.push_back("edition");
        if (editions.empty()) return false;
        auto edition = std::move(editions.front());
        editions.pop_front();
        return edition(fiche, etat);
    }

    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes&) override {
        reactions_demandees.push_back({identifiant, type});
        return prend(reactions_construites).value_or(std::nullopt);
    }

    // ---- The prompt dialog and the edit dialog standing in the background. ----

    std::deque<std::optional<std::string>> reponses_texte; ///< nullopt: Cancel
    std::deque<int> reponses_choix;                        ///< exhausted: -1, no answer

    std::vector<std::string> echanges; ///< every question, box and dialog, in order
    std::vector<question_texte> questions_texte;
    std::vector<std::vector<std::string>> listes_choix;
    std::vector<fiche_espece> fiches_en_fond; ///< the background edit dialog at each update
    int fermetures_fiche = 0;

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

    void montre_fiche(const fiche_espece& fiche) override { fiches_en_fond.push_back(fiche); }
    void ferme_fiche() override { ++fermetures_fiche; }

  protected:
    template <typename T> static std::optional<T> prend(std::deque<T>& file) {
        if (file.empty()) return std::nullopt;
        T valeur = std::move(file.front());
        file.pop_front();
        return valeur;
    }
};

} // namespace kelvarin::test
