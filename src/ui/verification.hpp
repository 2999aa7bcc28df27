#pragma once
// "Vérifier la base": the findings of the check in a table that sorts and filters, with a
// count per kind; a double-click names the species at fault.

#include "check/verification.hpp"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace kelvarin::ui {

/// The findings as a read-only table: gravity, code, species, message.
class modele_constats : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum colonne { col_gravite, col_code, col_espece, col_message, nombre_colonnes };

    explicit modele_constats(std::vector<constat> constats, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const std::vector<constat>& constats() const { return constats_; }

  private:
    std::vector<constat> constats_;
};

/// Keeps the rows of one gravity (all when empty) whose code (or its label), species or message
/// holds a text, ignoring letter case.
class filtre_constats : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void fixe_texte(const QString& texte);
    void fixe_gravite(const QString& gravite);

  protected:
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override;
    /// The species column sorts as the base's own sort does (letter case ignored, so "Ba…"
    /// comes before "BF…"); the others by their text.
    bool lessThan(const QModelIndex& gauche, const QModelIndex& droite) const override;

  private:
    QString texte_;
    QString gravite_;
};

/// "2 erreurs, 3 avertissements", then each code's label with its count; "Aucun problème trouvé."
/// when there is nothing.
QString texte_comptes(const std::vector<constat>& constats);

class Tverification : public QDialog {
    Q_OBJECT
  public:
    Tverification(std::vector<constat> constats, QWidget* proprietaire = nullptr);

    QTableView* table() const { return Table_constats; }
    /// Wide enough for the messages: the dialog is sized to its hint before it is centred.
    QSize sizeHint() const override { return {900, 560}; }
    filtre_constats* filtre() const { return filtre_; }

  signals:
    /// The user double-clicked the finding of this species.
    void espece_choisie(const QString& identifiant);

  private:
    void Table_constatsDoubleClick(const QModelIndex& index);
    void filtre_change();

    modele_constats* modele_;
    filtre_constats* filtre_;
    QLineEdit* Edit_filtre;
    QComboBox* ComboBox_gravite;
    QLabel* Label_comptes;
    QLabel* Label_affiches;
    QTableView* Table_constats;
};

} // namespace kelvarin::ui
