#pragma once
// The commands' questions asked with the program's Qt dialogs.

#include "commands/interlocuteur.hpp"
#include "model/modif_1.hpp"

#include <QString>

class QWidget;

namespace kelvarin::ui {

class interlocuteur_qt : public interlocuteur_muet {
  public:
    /// `proprietaire` owns the dialogs; `doc` is the document that the choosers list.
    interlocuteur_qt(QWidget* proprietaire, document& doc);

    void affiche(const message_utilisateur& message) override;
    bool confirme(const message_utilisateur& message, boutons choix) override;
    void curseur_occupe(bool occupe) override;
    std::optional<std::string> choisit_fichier_sauvegarde() override;
    std::optional<std::string> choisit_espece(const std::string& titre) override;
    bool confirme_suppression(const std::vector<std::string>& liste) override;
    std::optional<std::string> demande_texte(const question_texte& question) override;
    int demande_choix(const std::string& question, const std::vector<std::string>& choix) override;

  private:
    QWidget* proprietaire_;
    document& doc_;
    QString dernier_nom_; // the save dialog proposes the last name chosen during the run
};

} // namespace kelvarin::ui
