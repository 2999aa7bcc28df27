#pragma once
// Arithmetic on atomic compositions: lists of {count, atomic number}, -1 for the charge.

#include "model/modif_1.hpp"

namespace kelvarin {

/// A sum within this fraction of the larger of its two terms is rounding noise: the entry is 0.
inline constexpr reel tolerance_annulation = 1e-12L;

/// Adds `multiplicateur` x `terme` to `composition`; an entry whose count becomes 0, or within
/// `tolerance_annulation` of the terms summed, is removed (the last entry moves into its place);
/// a new entry is appended even when it is 0.
void ajoute_atome(array_composeurs_atomiques& composition, const composeur_atomique& terme,
                  reel multiplicateur);

/// Adds `multiplicateur` x every entry of `autre`, first to last, with `ajoute_atome`.
void ajoute_composition(array_composeurs_atomiques& composition,
                        const array_composeurs_atomiques& autre, reel multiplicateur);

/// Normal form: entries by ascending atomic number (charge first, unknown symbols 0 next),
/// every count rounded to 15 significant digits.
void ordonne_composition(array_composeurs_atomiques& composition);

} // namespace kelvarin
