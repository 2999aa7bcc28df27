#pragma once
// The two file dialogs of the program: the base opened at start-up and the name a save
// writes to.

#include <QString>

class QWidget;

namespace kelvarin::ui {

/// Filter of both dialogs.
inline constexpr const char* filtre_bases = "Base de données Tavrelon (*.equ)";

/// "Ouvrir une base" on `chemin_propose` (a folder, or a file of a folder, then selected): the
/// full path of an existing file, empty when cancelled. `avec_phreeqc` offers PHREEQC
/// databases (*.dat) as a second filter.
QString demande_base_a_ouvrir(QWidget* parent, const QString& chemin_propose,
                              bool avec_phreeqc = false);

/// "Enregistrer la base" on `chemin_propose`: the full path to write, with ".equ" added to a
/// name typed without suffix; empty when cancelled. It does not ask before overwriting: the
/// caller asks, about the very name returned.
QString demande_base_a_enregistrer(QWidget* parent, const QString& chemin_propose);

} // namespace kelvarin::ui
