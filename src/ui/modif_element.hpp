#pragma once
// The species edit dialog: the thirteen fields of one species, checked on OK; a click in the
// reaction field opens the formation-reaction builder during a modification. Below them, the
// enthalpy and the table of (T, log K) pairs, whose 25 °C row is the Log K field itself, and
// the chart of those pairs.

#include "commands/fiche_espece.hpp"
#include "commands/interlocuteur.hpp"
#include "model/modif_1.hpp"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace kelvarin::ui {

class champ_verifie;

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
    /// A row at the end of the table, its temperature cell open for typing.
    void ajoute_paire();
    /// Removes the current row, unless it is the 25 °C one.
    void retire_paire();
    /// The chart of the rows and the enthalpy as they are now, saved or not.
    void ouvre_graphique();

    /// Escape, "Annuler" and the title bar: over values typed and not validated, asks whether
    /// to keep them (as OK), drop them or go back to the dialog.
    void reject() override;

  protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    /// The table's rows in order, blank ones included.
    std::vector<ligne_log_k> paires() const;
    /// The first row whose temperature reads as 25; -1 when none.
    int ligne_25() const;
    void cellule_changee(QTableWidgetItem* cellule);
    void log_k_change(const QString& texte);
    void met_a_jour_retrait();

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
    QLineEdit* Edit_enthalpie;
    QTableWidget* Grille_paires;
    QPushButton* Bouton_ajoute_paire;
    QPushButton* Bouton_retire_paire;
    QPushButton* Bouton_graphique;
    /// The fields as `montre` left them: closing without OK loses only what differs.
    fiche_espece montree_;
    // Set while one side of the 25 °C value copies it to the other, so the copy does not echo.
    bool recopie_ = false;
    bool marque_ = false;
    // The typed fields, each marked while the check refuses its text.
    std::vector<champ_verifie*> champs_verifies_;
};

} // namespace kelvarin::ui
