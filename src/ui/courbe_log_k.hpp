#pragma once
// What the chart of log K against temperature draws, from the rows of the edit dialog as typed:
// no window, so that the tests reach it directly.

#include "chem/temperature.hpp"
#include "commands/fiche_espece.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace kelvarin::ui {

/// True when the row's temperature reads as 25 (°C): "25", "25.0", " 2.5e1 "; not "25,0", "".
bool est_ligne_25(const ligne_log_k& ligne);

/// True when both cells are blank (empty or spaces only): a row the dialog drops.
bool ligne_blanche(const ligne_log_k& ligne);

/// The rows whose two cells read as numbers, at a temperature above absolute zero, in order.
std::vector<point_log_k> points_lisibles(std::span<const ligne_log_k> lignes);

/// The van 't Hoff curve through the 25 °C row's value with `enthalpie` (kJ/mol, as typed),
/// sampled from the lowest temperature of the readable rows (0 °C at most) to the highest
/// (100 °C at least); empty when the enthalpy is not a number or no readable 25 °C row exists.
std::vector<point_log_k> courbe_van_t_hoff(std::span<const ligne_log_k> lignes,
                                           std::string_view enthalpie);

/// The horizontal coordinate of `temperature` (°C): itself, or 1000/T in 1/K when `inverse`.
reel abscisse(reel temperature, bool inverse);

} // namespace kelvarin::ui
