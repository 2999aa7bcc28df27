#pragma once
// The main window: six command buttons and a three-item menu over one loaded base.

#include "commands/fiche_espece.hpp"
#include "model/modif_1.hpp"
#include "ui/interlocuteur_qt.hpp"

#include <QMainWindow>

class QPushButton;

namespace kelvarin::ui {

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    /// Takes the loaded document; the window owns it for the rest of the run.
    explicit TForm1(document doc, QWidget* parent = nullptr);

    document& doc() { return doc_; }
    QPushButton* bouton(const char* nom) const;

  public slots:
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void SpeedButton1Click();
    void SpeedButtonModifElementClick();
    void SpeedButtonAjoutElementClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButtonSauveBaseClick();

  protected:
    void showEvent(QShowEvent* evenement) override;

  private:
    QPushButton* ajoute_bouton(const char* nom, const QString& legende, const QColor* couleur);

    document doc_;
    etat_commandes etat_;
    interlocuteur_qt interlocuteur_;
    bool polices_ajustees_ = false;
};

/// Text of "Version de la base": "Version 3 du 5-8-23 14:03:07".
message_utilisateur message_version(const document& doc);

} // namespace kelvarin::ui
