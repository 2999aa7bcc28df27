#pragma once
// The one pair of number <-> text conversions of the program: "." as the decimal separator
// whatever the locale, 15 significant digits, no trailing zeros.

#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

/// General-format text of `x`: 15 significant digits, ".", no trailing zeros, an exponent only
/// for very small or large magnitudes (0.25, 58.44, 100, 1e-05, 1e+20).
std::string decimal(reel x);

/// `x` rounded to `decimales` decimals (0 to 9, halves to even), then written as `decimal`
/// writes it: 1.2345678 gives "1.234568" at 6, -0.0000004 gives "0", 0.0000123 gives "1.2e-05".
std::string decimal_arrondi(reel x, int decimales);

/// Reads a real: "12", "-0.5", " 2.5e-3 ", "+1", a subnormal "3.6e-4951". Rejects "", "1,5",
/// "1.5x", "inf", "nan", "1e5000", "1e-5000"; never reads past the end of `texte`.
std::optional<reel> lit_reel(std::string_view texte);

/// Reads a 32-bit decimal integer with an optional sign, blanks around ignored: "-2", " 7 ".
/// Rejects "", "2.0", "3x", "99999999999".
std::optional<entier> lit_entier(std::string_view texte);

/// `x` rounded to 15 significant digits, exactly as written by `decimal` and read back.
reel arrondi_15_chiffres(reel x);

/// True when `arrondi_15_chiffres(x)` is `x` itself, known without writing it: +0, and the
/// multiples of 1/16 below 1e11, which have at most 15 significant digits. False may still
/// round to `x`.
bool arrondi_sans_effet(reel x);

} // namespace kelvarin
