#pragma once
// Brute formulas: element symbols with optional counts, then an optional charge group.

#include "model/modif_1.hpp"

#include <string_view>

namespace kelvarin {

/// Parses `texte` into `composition` (normal form) and returns true, or empties it and returns
/// false. Accepted: "Ag2SO4", "HCO3[-]", "CO3[2-]", "H2.5O", "H0O" (O alone), "[+]", "[]",
/// "H2O[2]" (group ignored), "[0-]". Rejected: "", "h2o", "2H", "AGSO4", "Cu(NH3)4", "Hex",
/// "H 2O", "H2x", "Fe[3+", "Na[+]Cl", "CO3[x-]", "CO3[-2-]" (no sign inside the magnitude).
bool analyse_formule_brute(const document& doc, std::string_view texte,
                           array_composeurs_atomiques& composition);

} // namespace kelvarin
