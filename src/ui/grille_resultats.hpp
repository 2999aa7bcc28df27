#pragma once
// What the search dialogs and the chooser share: the fixed dialog frame, bold labels and the
// result grid whose row 0 holds the column titles.

#include "model/modif_1.hpp"
#include "ui/centrage.hpp"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPoint;
class QPushButton;
class QTableView;
class QWidget;

namespace kelvarin::ui {

/// A dialog of fixed client size with a title bar and only the close box.
void fixe_dialogue(QDialog& dialogue, int largeur, int hauteur);

/// Makes `dialogue` resizable and opens it at the size it had when last closed, kept in the
/// user's settings under `cle`; `largeur` x `hauteur` the first time.
void dialogue_redimensionnable(QDialog& dialogue, const char* cle, int largeur, int hauteur);

/// A bold label named `nom`, in `couleur` when one is given.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte,
                  const QColor& couleur = QColor());

/// A push button named `nom`; the default button of its dialog when `defaut`, else Enter in an
/// edit box does not press it.
QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, bool defaut = false);

/// A flat button with a bold caption, in `couleur` when one is given, that leaves the focus
/// where it was (the caret of an edit box stays in place).
QPushButton* bouton_plat(QWidget* parent, const char* nom, const QString& texte,
                         const QColor& couleur = QColor());

/// A read-only grid named `nom` over the species of `doc`: row 0 holds `titres`, then one
/// empty row, columns sized to their content. Row 0 is shown as a title row that does not
/// scroll away. Four titles show the brute formula in the third column, three leave it out.
QTableView* grille_resultats(QWidget* parent, const char* nom, const document& doc,
                             const QStringList& titres);

/// One row per species of `identifiants` after the title row: identifier, synonym, [brute
/// formula,] molar mass; columns sized to their content, none wider than `colonne_maximale`
/// (a longer text is elided, whole in the cell's tooltip). With no `identifiants` the grid is
/// cut down to its title row. A row is described only when the grid first shows or asks for it.
void remplit_grille(QTableView& grille, std::vector<std::string> identifiants);

/// The widest a grid's column is made to fit its content: 40 average characters of its font,
/// so that one very long text leaves the other columns in view.
int colonne_maximale(const QAbstractItemView& grille);

/// The grid with the "&Fermer" button at its right, which closes `dialogue` without a pick.
QHBoxLayout* grille_et_fermer(QDialog& dialogue, QTableView* grille);

/// Calls `relache` with the position of every mouse button release over the grid's cells.
void sur_relachement(QTableView& grille, std::function<void(QPoint)> relache);

/// Calls `entree` when Enter or Return is pressed in the grid, instead of the dialog's default
/// button.
void sur_entree(QTableView& grille, std::function<void()> entree);

/// Text of column 0 of row `ligne`; empty for the title row, a row past the end or an empty row.
QString identifiant_de_ligne(const QTableView& grille, int ligne);

/// Text of column 0 of the grid's current row, the one the arrow keys reached.
QString identifiant_courant(const QTableView& grille);

/// Text of column 0 of the row under `position` (viewport coordinates); empty over the title
/// row, outside the cells or over an empty row.
QString identifiant_sous(const QTableView& grille, QPoint position);

/// The identifier picked in a search dialog (`TForm4` by formula, `TForm9` by identifier),
/// made anew and centred for each search; empty when it was closed without a pick.
template <typename Recherche>
QString identifiant_recherche(QWidget* proprietaire, const document& doc) {
    Recherche dialogue(proprietaire, doc);
    centre_sur_ecran(dialogue);
    dialogue.exec();
    return dialogue.identifiant_choisi();
}

} // namespace kelvarin::ui
