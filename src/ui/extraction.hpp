#pragma once
// "Extraire une sous-base…": elements ticked on the periodic table of the atoms file, the
// species each table keeps and drops shown as the ticks change, and the sub-base written under
// a new name. The base of the window is never changed.

#include "commands/extraction.hpp"

#include <QAbstractTableModel>
#include <QDialog>

#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;

namespace kelvarin::ui {

/// The species left out, with why: species, nature, reason.
class modele_ecartees : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum colonne { col_espece, col_nature, col_raison, nombre_colonnes };
    explicit modele_ecartees(QObject* parent) : QAbstractTableModel(parent) {}

    /// Shows `ecartees` in place of the rows shown.
    void montre(std::vector<espece_ecartee> ecartees);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<espece_ecartee> ecartees_;
};

class Tform_extraction : public QDialog {
    Q_OBJECT
  public:
    /// Over `doc`, which must outlive the window and which it only reads.
    explicit Tform_extraction(const document& doc, QWidget* parent = nullptr);

    /// The button of the element of atomic number `numero` (1 to 103).
    QToolButton* bouton_element(entier numero) const;
    /// The sub-base the ticks give; empty when they give none (no element ticked).
    const std::optional<extraction>& extraction_courante() const { return courante_; }

  public slots:
    /// Writes the sub-base to a file the user names ("Enregistrer la sous-base…").
    void BoutonEnregistrerClick();

  private:
    void recalcule();

    const document& doc_;
    std::map<entier, QToolButton*> boutons_;
    QCheckBox* charge_;
    QCheckBox* seulement_choisis_;
    QTableWidget* comptes_;
    modele_ecartees* modele_;
    QTableView* ecartees_;
    QLabel* message_;
    QPushButton* enregistrer_;
    std::optional<extraction> courante_;
};

} // namespace kelvarin::ui
