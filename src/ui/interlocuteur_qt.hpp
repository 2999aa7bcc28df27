#pragma once
// The commands' questions asked with the program's Qt dialogs.

#include "commands/interlocuteur.hpp"
#include "model/modif_1.hpp"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace kelvarin::ui {

class Tmodif_element;

class interlocuteur_qt : public interlocuteur_muet {
  public:
    /// `proprietaire` owns the dialogs; `doc` is the document that the choosers list.
    interlocuteur_qt(QWidget* proprietaire, document& doc);
    ~interlocuteur_qt() override;
    interlocuteur_qt(const interlocuteur_qt&) = delete;
    interlocuteur_qt& operator=(const interlocuteur_qt&) = delete;

    void affiche(const message_utilisateur& message) override;
    bool confirme(const message_utilisateur& message, boutons choix) override;
    void curseur_occupe(bool occupe) override;
    void rend_compte(const compte_rendu& compte) override { compte_ = compte; }
    /// What the last command reported, handed over once (nullopt when it reported nothing).
    std::optional<compte_rendu> prend_compte_rendu() { return std::exchange(compte_, std::nullopt); }
    std::optional<std::string> choisit_fichier_sauvegarde() override;
    std::optional<std::string> choisit_espece(const std::string& titre) override;
    bool confirme_suppression(const std::vector<std::string>& liste) override;
    std::optional<std::vector<std::string>>
    edite_log_k(const std::string& identifiant, const std::vector<ligne_reaction>& lignes) override;
    std::optional<std::string> demande_texte(const question_texte& question) override;
    int demande_choix(const std::string& question, const std::vector<std::string>& choix) override;
    bool edite_espece(fiche_espece& fiche, etat_commandes& etat) override;
    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes& etat) override;
    void montre_fiche(const fiche_espece& fiche) override;
    void ferme_fiche() override;

  private:
    QWidget* proprietaire_;
    document& doc_;
    std::optional<compte_rendu> compte_;
    // The edit dialog standing disabled behind the add command's questions. It never opens the
    // builder, so the state it is given is its own.
    std::unique_ptr<Tmodif_element> fiche_en_fond_;
    etat_commandes etat_en_fond_;
};

} // namespace kelvarin::ui
