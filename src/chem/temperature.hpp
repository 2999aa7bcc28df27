#pragma once
// log K away from 25 °C: interpolation in 1/T between stated pairs, the van 't Hoff equation
// from one value and an enthalpy, and the analytic expressions of PHREEQC databases. Pure
// functions of numbers; temperatures in °C unless a name says kelvin, enthalpies in kJ/mol.

#include "chem/pivotgauss.hpp"
#include "model/modif_1.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace kelvarin {

inline constexpr reel kelvin_25 = 298.15L;
/// J/(mol·K), CODATA 2018.
inline constexpr reel constante_gaz_parfaits = 8.314462618L;

/// One stated (temperature °C, log K) pair.
struct point_log_k {
    reel temperature = 0;
    reel log_k = 0;
    bool operator==(const point_log_k&) const = default;
};

/// How `log_k_a_temperature` found its value.
enum class methode_log_k {
    paire,         ///< a pair stands at that very temperature: its value, untouched
    interpolation, ///< linear in 1/T between the two pairs around it
    van_t_hoff,    ///< from the 25 °C value and the enthalpy
    extrapolation, ///< linear in 1/T beyond the pairs, through the two nearest (asked for)
};

struct log_k_calcule {
    reel valeur = 0;
    methode_log_k methode = methode_log_k::paire;
};

/// log K at `temperature` (°C) from the pairs (any order; pairs whose temperature or value is
/// not finite are ignored) and the enthalpy (kJ/mol, nullopt when unknown):
/// - a pair at that temperature gives its value exactly;
/// - between two pairs, linear in 1/T (kelvin) between the two neighbours;
/// - with a single pair at 25 °C and a known enthalpy, van 't Hoff from it;
/// - beyond the pairs' range: refused, unless `extrapole`, then the line in 1/T through the two
///   nearest pairs (van 't Hoff through a lone pair).
/// A French message when it cannot be computed.
std::variant<log_k_calcule, std::string> log_k_a_temperature(std::span<const point_log_k> points,
                                                             std::optional<reel> enthalpie,
                                                             reel temperature, bool extrapole);

/// log K at `temperature` from `log_k_ref` at `temperature_ref` (°C) and a constant reaction
/// enthalpy (kJ/mol): log K(T) = log K(T₀) − ΔH/(R ln 10) · (1/T − 1/T₀).
reel log_k_van_t_hoff(reel log_k_ref, reel temperature_ref, reel enthalpie, reel temperature);

/// The enthalpy (kJ/mol) that van 't Hoff gives between two pairs: the slope of log K over 1/T,
/// times −R ln 10. nullopt when both stand at one temperature.
std::optional<reel> enthalpie_entre(const point_log_k& a, const point_log_k& b);

/// The enthalpy (kJ/mol) that the pairs imply at 25 °C, from the slope of log K over 1/T at the
/// 25 °C pair: through its nearest neighbours on both sides when it has them (a parabola in
/// 1/T through the three, exact for a heat capacity that does not vary), else the line to the
/// nearest one. nullopt without a 25 °C pair and another at a distinct temperature.
std::optional<reel> enthalpie_des_paires(std::span<const point_log_k> points);

/// The six coefficients of log K = A1 + A2·T + A3/T + A4·log10 T + A5/T² + A6·T², T in kelvin.
using expression_analytique = std::array<reel, 6>;

/// The expression's log K at `kelvin`.
reel log_k_analytique(const expression_analytique& a, reel kelvin);

/// The reaction enthalpy (kJ/mol) the expression implies at `kelvin`, from its exact derivative:
/// ΔH = R ln 10 · T² · d(log K)/dT.
reel enthalpie_analytique(const expression_analytique& a, reel kelvin);

/// An expression fitted to log K pairs by least squares: the coefficients of the terms it uses
/// (the others 0), rounded to doubles as a database holds them, and how far it stands from the
/// pairs with those rounded coefficients.
struct ajustement_analytique {
    expression_analytique a{};
    std::size_t termes = 0;
    reel residu_max = 0; ///< the worst |expression − pair| over the pairs
    bool operator==(const ajustement_analytique&) const = default;
};

/// The positions in `expression_analytique` of the terms a fit takes up one after another as
/// pairs allow: A1, A3/T (van 't Hoff), A4·log10 T (a constant heat capacity), A2·T, A5/T², A6·T².
inline constexpr std::array<std::size_t, 6> ordre_termes_analytiques = {0, 2, 3, 1, 4, 5};

/// How many terms a fit to pairs at `n` distinct temperatures uses: none below 2 (one pair
/// says nothing of the temperature), as many as pairs up to 4 (the expression goes through
/// them), then 5, and the sixth only from 8 pairs on, which leaves the fit 2 degrees of
/// freedom rather than a curve threaded through every pair.
std::size_t termes_pour_paires(std::size_t n);

/// The expression fitted by least squares to the pairs (°C; those not finite or at or below
/// absolute zero are left out) with `termes_pour_paires` terms of `ordre_termes_analytiques`,
/// fewer when the pairs cannot tell them apart. nullopt below 2 distinct temperatures.
std::optional<ajustement_analytique> ajuste_analytique(std::span<const point_log_k> points);

/// The same fit with `termes` terms (1 to 6), nullopt when the pairs do not determine them.
std::optional<ajustement_analytique> ajuste_analytique(std::span<const point_log_k> points,
                                                       std::size_t termes);

} // namespace kelvarin
