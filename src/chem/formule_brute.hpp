#pragma once
// Brute formulas: element symbols with optional counts, then an optional charge group.

#include "model/modif_1.hpp"

#include <string>
#include <string_view>

namespace kelvarin {

/// Parses `texte` into `composition` (normal form) and returns true, or empties it and returns
/// false. Accepted: "Ag2SO4", "HCO3[-]", "CO3[2-]", "H2.5O", "H0O" (O alone), "[+]", "[]",
/// "H2O[2]" (group ignored), "[0-]". Rejected: "", "h2o", "2H", "AGSO4", "Cu(NH3)4", "Hex",
/// "H 2O", "H2 O", "H2x", "Fe[3+", "Na[+]Cl", "CO3[x-]", "CO3[-2-]", "CO3[ 2-]" (no sign or
/// blank inside a count or a magnitude; an exponent is read: "C1e2" is C 100), "B1e4932B1e4932"
/// (a total count past the largest real).
bool analyse_formule_brute(const document& doc, std::string_view texte,
                           array_composeurs_atomiques& composition);

/// The charge group that ends a formula or an ion's identifier as the base writes it: "" for 0,
/// "[+]", "[-]", "[2+]", "[0.5-]".
std::string groupe_charge_texte(reel charge);
/// The same group at the end of `texte`.
void ajoute_groupe_charge(std::string& texte, reel charge);

} // namespace kelvarin
