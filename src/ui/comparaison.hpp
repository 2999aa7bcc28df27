#pragma once
// The differences between the open base and another one: a table of the species that differ,
// filtered by text and état, the detail of one species field by field, and the import of what
// the user chooses from the other base.

#include "commands/comparaison.hpp"
#include "commands/import_especes.hpp"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace kelvarin::ui {

/// One row per difference: species, nature, état, the fields that differ.
class modele_differences : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum colonne { col_espece, col_nature, col_etat, col_champs, nombre_colonnes };
    /// The état of a row, for the filter.
    static constexpr int role_etat = Qt::UserRole + 1;

    explicit modele_differences(QObject* parent) : QAbstractTableModel(parent) {}

    /// Shows `differences` in place of the rows shown.
    void montre(std::vector<difference> differences);
    const difference& ligne(int rang) const { return differences_[static_cast<std::size_t>(rang)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<difference> differences_;
};

/// Keeps the rows whose species contains the filter text (letter case ignored) and whose état
/// is the one chosen (any when none is).
class filtre_differences : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit filtre_differences(QObject* parent) : QSortFilterProxyModel(parent) {}
    void filtre(const QString& texte, std::optional<etat_difference> etat);

  protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;

  private:
    QString texte_;
    std::optional<etat_difference> etat_;
};

/// "Différences avec « nom »". Modal over the main window: the base cannot change behind it
/// except through its own import and edit, after which the table is computed again.
class Tform_comparaison : public QDialog {
    Q_OBJECT
  public:
    /// `importe` runs an import as one undo step of the main window; `modifie` opens the edit
    /// dialog on a species of this base. Both change `ici`; the table follows.
    Tform_comparaison(const document& ici, const document& ailleurs, const QString& nom_autre,
                      std::function<void(const demande_import&)> importe,
                      std::function<void(const std::string&)> modifie, QWidget* parent);

    /// Compares the bases again and shows the result, the filters kept.
    void recalcule();
    /// The comparison shown.
    const comparaison_bases& comparaison() const { return comparaison_; }

    /// "Importer la sélection": the selected species of the other base only, and the whole block
    /// of the selected species that differ.
    void importe_selection();
    /// Ctrl+Z and Ctrl+Shift+Z in this window run `annule` and `retablit` (the main window's
    /// undo and redo), the table computed again after each.
    void permet_annulation(std::function<void()> annule, std::function<void()> retablit);
    /// "Prendre la valeur de l'autre base" for the field selected in the detail.
    void prend_valeur();

  private:
    void filtre();
    void montre_detail();
    void active(const QModelIndex& index);
    std::optional<difference> difference_choisie() const;

    const document& ici_;
    const document& ailleurs_;
    std::function<void(const demande_import&)> importe_;
    std::function<void(const std::string&)> modifie_;
    comparaison_bases comparaison_;
    std::vector<champ_compare> detail_;

    modele_differences* modele_;
    filtre_differences* filtre_;
    QLineEdit* texte_filtre_;
    QComboBox* etat_filtre_;
    QLabel* comptes_;
    QTableView* table_;
    QTableWidget* detail_vue_;
    QPushButton* importer_;
    QPushButton* prendre_;
};

/// The counts per état, as the window shows them above the table ("Seulement ici : 2 ...").
QString texte_comptes(const comparaison_bases& c);

} // namespace kelvarin::ui
