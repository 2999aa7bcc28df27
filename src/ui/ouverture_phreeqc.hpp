#pragma once
// A PHREEQC database (".dat") opened as a base from the window: the file dialog, the
// conversion, and its report shown before the base is used; and the base exported as one.

#include "model/modif_1.hpp"

#include <QString>

#include <optional>
#include <string>

class QMessageBox;
class QWidget;

namespace kelvarin::ui {

/// Lines the details of the conversion report show at once.
inline constexpr int lignes_detail_rapport = 20;

/// "Ouvrir une base PHREEQC" on `chemin_propose`: the full path of an existing .dat file, empty
/// when cancelled.
QString demande_base_phreeqc(QWidget* parent, const QString& chemin_propose);

/// True for a path whose suffix is ".dat", whatever its case.
bool est_base_phreeqc(const std::string& chemin);

/// `boite` as the conversion report `texte` (`texte_rapport_phreeqc`): "Base PHREEQC convertie",
/// its first two lines, then `en_plus` when given, as the text, the whole of it in details of
/// `lignes_detail_rapport` lines.
void remplit_rapport_phreeqc(QMessageBox& boite, const std::string& texte,
                             const std::string& en_plus = {});

/// Converts the .dat at `chemin` with the atoms file of the program's folder and shows the
/// report ("Base PHREEQC convertie", the whole report in the box's details); the base never
/// saved, named after the .dat with ".equ" in its folder. nullopt, after its message, when the
/// file cannot be read or nothing converts.
std::optional<document> convertit_base_phreeqc(QWidget* parent, const std::string& chemin);

/// "Exporter en base PHREEQC" proposing `chemin_propose`: the full path chosen (".dat" added
/// when it has no suffix), empty when cancelled. The dialog itself asks before an existing file
/// is replaced.
QString demande_export_phreeqc(QWidget* parent, const QString& chemin_propose);

/// Writes `doc` as a .dat at `chemin` (`exporte_phreeqc`, an existing file replaced) and shows
/// the report ("Base PHREEQC écrite", the whole report in the box's details), or why nothing
/// was written. True once written.
bool exporte_base_phreeqc(QWidget* parent, const document& doc, const std::string& chemin);

} // namespace kelvarin::ui
