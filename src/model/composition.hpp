#pragma once
// Arithmetic on atomic compositions: lists of {count, atomic number}, -1 for the charge.

#include "model/modif_1.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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

/// A sum of compositions kept per atomic number, for sums of many terms: each entry added costs
/// the same whatever the length of the sum, where `ajoute_composition` searches the sum for it.
/// The counts are those `ajoute_composition` would give, addition for addition, cancellations
/// included; only the order differs, and the result comes out in ascending atomic number.
class somme_composition {
  public:
    void vide();
    /// Adds `multiplicateur` x every entry of `autre`, first to last.
    void ajoute(std::span<const composeur_atomique> autre, reel multiplicateur);
    /// The sum, by ascending atomic number (the charge first), in `sortie`, sized to fit.
    /// True when it is then already in normal form: no count changes when rounded.
    bool copie_dans(array_composeurs_atomiques& sortie);

  private:
    // Slot n + 1 holds atomic number n, from the charge (-1) to the last element (103).
    static constexpr int premier = numero_charge;
    static constexpr int nombre_cases = taille_table_periodique + 2;
    static constexpr std::size_t nombre_mots = (nombre_cases + 63) / 64;
    std::array<reel, nombre_cases> nombres_{};
    std::array<std::uint64_t, nombre_mots> presents_{}; // one bit per slot holding a count
    array_composeurs_atomiques autres_; // numbers outside -1..103, summed the plain way
};

/// Normal form: entries by ascending atomic number (charge first, unknown symbols 0 next),
/// every count rounded to 15 significant digits.
void ordonne_composition(array_composeurs_atomiques& composition);

} // namespace kelvarin
