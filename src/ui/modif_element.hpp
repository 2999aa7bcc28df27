#pragma once
// The species edit dialog: the thirteen fields of one species, checked on OK; a click in the
// reaction field opens the formation-reaction builder during a modification.

#include "commands/fiche_espece.hpp"
#include "commands/interlocuteur.hpp"
#include "model/modif_1.hpp"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kelvarin::ui {

class Tmodif_element : public QDialog {
    Q_OBJECT
  public:
    /// A dialog as designed (every field empty and enabled); the builder it opens asks `ui`.
    Tmodif_element(QWidget* proprietaire, const document& doc, etat_commandes& etat,
                   interlocuteur& ui);

    /// Shows `fiche`: texts, chosen items, charge and enabled states.
    void montre(const fiche_espece& fiche);
    /// What the fields hold now.
    fiche_espece fiche() const;

  public slots:
    void BitBtn1Click();
    void Edit_reactionformationClick();

  protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    const document& doc_;
    etat_commandes& etat_;
    interlocuteur& ui_;
    QLineEdit* Edit_identifiant;
    QLineEdit* Edit_synonyme;
    QLineEdit* Edit_centesimale;
    QLineEdit* Edit_formule;
    QComboBox* ListBox_type;
    QComboBox* ListBox_soustypenonorganique;
    QComboBox* ListBox_soustypeorganique;
    QLineEdit* Edit_massemolaire;
    QSpinBox* SpinEdit1;
    QLineEdit* Edit_conductivite;
    QLineEdit* Edit_rayon;
    QLineEdit* Edit_reactionformation;
    QLineEdit* Edit_logk;
};

} // namespace kelvarin::ui
