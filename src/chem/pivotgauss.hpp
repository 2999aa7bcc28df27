#pragma once
// Gauss-Jordan elimination over a conservation matrix (one column per species, one row per
// element or the charge): rank, conservation laws, a basis of the reactions between the
// species with integer coefficients when the matrix is integer, and their texts.

#include "model/modif_1.hpp"

#include <string>
#include <vector>

namespace kelvarin {

using matricereelle = std::vector<std::vector<reel>>; // [row][column]
using tableaureel = std::vector<reel>;
using tableauentier = std::vector<entier>;
using tableaustring = std::vector<std::string>;
using tableaubooleen = std::vector<bool>;

/// Tolerance of the near-integer test and of the "coefficient is +-1" test of the texts.
inline constexpr reel epsilon_pivot = 1e-10L;
inline constexpr reel constante_gaz = 8.314L;
inline constexpr reel ln_10 = 2.302585092994045684L;
/// Longest text buffer, in bytes: each side of a reaction text, the terms of a conservation
/// law (before " = total mol"), a whole species line. A cut never splits a UTF-8 character, and
/// nothing is appended after a cut.
inline constexpr std::size_t longueur_tampon_texte = 255;
/// The multiplier that makes a reaction integer is searched among 1..this at most, so that a
/// matrix with huge pivots cannot stall the program.
inline constexpr long long multiplicateur_maximal = 10'000'000;

/// True when `x` lies closer than `t` to the nearest integer (ties to even).
bool presque_entier(reel x, reel t);
/// Replaces every entry that is `presque_entier` with tolerance `epsilon_pivot` by its integer.
void arrondit_matrice(matricereelle& w);
/// Row `r` (1-based) times `k`.
void multiplie_ligne(matricereelle& w, int r, reel k);
/// Row `r` += `k` x row `s` (1-based).
void ajoute_multiple_ligne(matricereelle& w, int r, int s, reel k);
/// Swaps rows `r` and `s` (1-based).
void echange_lignes(matricereelle& w, int r, int s);
/// Swaps columns `c` and `d` (1-based) in every row.
void echange_colonnes(matricereelle& w, int c, int d);
/// Swaps entries `i` and `j` (1-based).
void echange_noms(tableaustring& t, int i, int j);
/// Swaps entries `i` and `j` (1-based).
void echange_reels(tableaureel& t, int i, int j);
/// Swaps entries `i` and `j` (1-based).
void echange_entiers(tableauentier& t, int i, int j);

/// Everything the solver finds for one conservation matrix.
struct solution_pivot {
    int rang = 0;
    int nombre_reactions = 0;
    tableaustring textes_reactions;    ///< one per reaction
    tableaustring textes_conservation; ///< one per conservation law, with its total
    tableaustring textes_especes;      ///< each species' amount
    matricereelle matrice_conservation;
    tableaureel totaux_conservation;
    matricereelle matrice_reactions; ///< one row per reaction, columns in input order
    tableaureel enthalpies_reactions, log_k_reactions;
    /// Product of the pivots of magnitude above 1 of an integer matrix (1 otherwise).
    reel produit_pivots = 1;
};

/// Solves the conservation matrix `matrice` (`nombre_equations` rows x `nombre_especes`
/// columns; missing entries, amounts, names and enthalpies count as 0 or empty): rank, the
/// reactions (normalised on the 1-based species `espece_normee` when it is in 1..N) as texts
/// and as rows in input order, the conservation laws with their totals for `quantites`, each
/// species' amount as text, and each reaction's free enthalpy and log K at `temperature` (log K
/// is 0 at a temperature of 0). It cannot fail: every matrix has a solution.
solution_pivot pivot_gauss(const matricereelle& matrice, const tableaureel& quantites,
                           int nombre_especes, int nombre_equations, const tableaustring& noms,
                           const tableaureel& enthalpies_libres, reel temperature,
                           int espece_normee);

/// `texte` cut to at most `longueur` bytes, backing off to the start of a UTF-8 character.
std::string coupe_utf8(std::string texte, std::size_t longueur = longueur_tampon_texte);

} // namespace kelvarin
