#pragma once
// The formation-reaction builder: the species taking part are picked from the list of all
// species, then balanced; "Valider" hands the reaction over.

#include "commands/fiche_espece.hpp"
#include "commands/modification.hpp"
#include "model/modif_1.hpp"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace kelvarin::ui {

class TForm6 : public QDialog {
    Q_OBJECT
  public:
    /// The result that "Valider" gives while there is no reaction: neither OK nor Cancel, so
    /// that the caller shows the builder again.
    static constexpr int resultat_sans_reaction = 5;

    /// A builder for `espece` (the edit dialog's identifier) of edit-dialog type `type`
    /// (1: a solid); balancing reads and writes `etat`.
    TForm6(QWidget* proprietaire, const document& doc, const std::string& espece, int type,
           etat_commandes& etat);

    /// The balanced reaction as text; empty before the first accepted balancing.
    QString resultat() const;

  public slots:
    void SpeedButton1Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void SpeedButton6Click();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void SpeedButton3Click();
    void BitBtn1Click();

  protected:
    /// Enter on the species list adds the species (rather than pressing "Valider"); Enter or
    /// Delete on the list of the reaction's species takes the species out.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    void montre_liste();
    void signale(const std::optional<message_utilisateur>& message);

    const document& doc_;
    etat_commandes& etat_;
    constructeur_reaction constructeur_;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QLineEdit* Edit1;
};

/// Shows the builder again and again until "Valider" with a reaction (its text) or "Annuler"
/// (nullopt).
std::optional<std::string> execute_constructeur(TForm6& constructeur);

} // namespace kelvarin::ui
