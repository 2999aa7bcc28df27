#pragma once
// What the search dialogs and the chooser share: the fixed dialog frame, bold labels and the
// result grid whose row 0 holds the column titles.

#include "model/modif_1.hpp"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPoint;
class QPushButton;
class QTableWidget;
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

/// A read-only grid named `nom`: row 0 holds `titres`, then one empty row, columns sized to
/// their content. Row 0 is shown as a title row that does not scroll away.
QTableWidget* grille_resultats(QWidget* parent, const char* nom, const QStringList& titres);

/// Row 0 written again from `titres`, then one row per entry of `lignes`, columns sized to
/// their content. With no `lignes` the grid is cut down to its title row.
void remplit_grille(QTableWidget& grille, const QStringList& titres,
                    const std::vector<QStringList>& lignes);

/// The grid rows of the species `identifiants`: identifier, synonym, [brute formula,] molar mass.
std::vector<QStringList> lignes_resultats(const document& doc,
                                          const std::vector<std::string>& identifiants,
                                          bool avec_formule);

/// The grid with the "&Fermer" button at its right, which closes `dialogue` without a pick.
QHBoxLayout* grille_et_fermer(QDialog& dialogue, QTableWidget* grille);

/// Calls `relache` with the position of every mouse button release over the grid's cells.
void sur_relachement(QTableWidget& grille, std::function<void(QPoint)> relache);

/// Calls `entree` when Enter or Return is pressed in the grid, instead of the dialog's default
/// button.
void sur_entree(QTableWidget& grille, std::function<void()> entree);

/// Text of column 0 of row `ligne`; empty for the title row, a row past the end or an empty row.
QString identifiant_de_ligne(const QTableWidget& grille, int ligne);

/// Text of column 0 of the row under `position` (viewport coordinates); empty over the title
/// row, outside the cells or over an empty row.
QString identifiant_sous(const QTableWidget& grille, QPoint position);

} // namespace kelvarin::ui
