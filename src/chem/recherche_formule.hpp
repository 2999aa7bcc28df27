#pragma once
// Finding the species of a base by brute formula, under four comparison modes.

#include "model/modif_1.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// Comparison modes, numbered as the items of the search dialog's radio group.
inline constexpr int mode_formule_identique = 0;
inline constexpr int mode_memes_atomes_inferieurs = 1;
inline constexpr int mode_memes_atomes_superieurs = 2;
inline constexpr int mode_memes_atomes = 3;

/// Same terms at every position, charge included, with exactly equal counts.
bool formule_identique(const array_composeurs_atomiques& formule,
                       const array_composeurs_atomiques& espece);
/// Both non-empty, same elements (charge ignored), each species count <= the formula's.
bool memes_atomes_inferieurs(const array_composeurs_atomiques& formule,
                             const array_composeurs_atomiques& espece);
/// Both non-empty, same elements (charge ignored), each species count >= the formula's.
bool memes_atomes_superieurs(const array_composeurs_atomiques& formule,
                             const array_composeurs_atomiques& espece);
/// Both non-empty, same elements (charge ignored), any counts.
bool memes_atomes(const array_composeurs_atomiques& formule,
                  const array_composeurs_atomiques& espece);

/// Fills `trouves` with the identifiers of the species matching `formule` under `mode` (0..3,
/// any other value finds nothing), visiting base, minerals, aqueous, gases (unless
/// `exclure_gaz`), organic, each in table order. False when the formula is rejected.
bool recherche_par_formule(const document& doc, std::string_view formule,
                           std::vector<std::string>& trouves, bool exclure_gaz, int mode);

} // namespace kelvarin
