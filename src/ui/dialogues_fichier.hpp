#pragma once
// The file dialogs of the program: the base opened at start-up, the name a save writes to and
// the name of an exported chart.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace kelvarin::ui {

/// Filter of both dialogs.
inline constexpr const char* filtre_bases = "Base de données Tavrelon (*.equ)";

/// Runs `dialogue` as every file dialog of the program is run: Qt's own dialog, `filtres`, and
/// wide enough for the name, size, type and "Dernière modification" columns side by side. The
/// first file chosen, empty when cancelled. A save dialog that confirms overwriting asks with
/// `question_fichier_existant`, and shows again on "Non".
QString demande_fichier(QFileDialog& dialogue, const QStringList& filtres);

/// "Ouvrir une base" (or `titre`) on `chemin_propose` (a folder, or a file of a folder, then
/// selected): the full path of an existing file, empty when cancelled. `avec_phreeqc` offers
/// PHREEQC databases (*.dat) as a second filter.
QString demande_base_a_ouvrir(QWidget* parent, const QString& chemin_propose,
                              bool avec_phreeqc = false,
                              const QString& titre = QStringLiteral("Ouvrir une base"));

/// "Enregistrer la base" on `chemin_propose`: the full path to write, with ".equ" added to a
/// name typed without suffix; empty when cancelled. It does not ask before overwriting: the
/// caller asks, about the very name returned.
QString demande_base_a_enregistrer(QWidget* parent, const QString& chemin_propose);

/// "Exporter le graphique" on `chemin_propose`, listing the files of `suffixe` ("png", "svg"):
/// the full path to write, with the suffix added to a name typed without one; empty when
/// cancelled. It asks before overwriting a file.
QString demande_image_a_enregistrer(QWidget* parent, const QString& chemin_propose,
                                    const QString& suffixe);

} // namespace kelvarin::ui
