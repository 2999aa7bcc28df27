#pragma once
// The formation reactions a species takes part in, one row each, with their log K to edit.

#include "commands/liste_reactions.hpp"

#include <QAbstractTableModel>
#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QFontMetrics;
class QTableView;

namespace kelvarin::ui {

/// The rows the core listed: species formed, reaction, log K; only the log K can be selected
/// and edited, and it is kept as typed.
class modele_reactions : public QAbstractTableModel {
    Q_OBJECT
  public:
    modele_reactions(std::vector<ligne_reaction> lignes, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;

    /// The log K texts, row by row, as they stand.
    std::vector<std::string> log_k() const;

    /// The rows as the core listed them, before any edit.
    const std::vector<ligne_reaction>& lignes_montrees() const { return montrees_; }

  private:
    std::vector<ligne_reaction> lignes_;
    std::vector<ligne_reaction> montrees_;
};

/// The grid's column widths: each its title's text width plus 20 pixels, widened to the text
/// width of its widest cell plus 20; never narrower than the title.
std::array<int, 3> largeurs_colonnes(const QFontMetrics& mesure,
                                     const std::vector<ligne_reaction>& lignes);

class Tform_liste_reactions : public QDialog {
    Q_OBJECT
  public:
    /// The list of `lignes`, the rows of the species `identifiant`.
    Tform_liste_reactions(QWidget* proprietaire, const std::string& identifiant,
                          const std::vector<ligne_reaction>& lignes);

    /// The log K texts, row by row, as the user left them.
    std::vector<std::string> log_k() const { return modele_->log_k(); }

  public slots:
    /// Validates, unless a changed cell is no number: then says which, and stays open on it.
    void BitBtn1Click();
    /// Escape, "Annuler" and the title bar: over log K typed and not validated, asks whether to
    /// keep them (as "Valider les modifications des log K"), drop them or go back to the list.
    void reject() override;

  private:
    modele_reactions* modele_;
    QTableView* StringGrid1;
};

} // namespace kelvarin::ui
