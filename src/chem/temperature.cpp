/*
 * Computes log K away from its stated pairs, the enthalpy that a change of log K implies, and fits
 * of the six-term analytic expression, with no shared state. The pair-based functions work on 1/T
 * in kelvin, where a constant enthalpy makes log K a straight line: log_k_a_temperature chooses
 * between an exact pair, a line and van 't Hoff, while enthalpie_entre and enthalpie_des_paires
 * read the enthalpy back from the slope. The fit given only pairs chooses a number of terms, then
 * calls the other fit with fewer and fewer until one succeeds.
 */
#include "chem/temperature.hpp"

#include "model/nombres.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvarin {

namespace {

// 25 °C gives 1/298.15, about 0.003354, and warmer temperatures give less. Absolute zero would
// divide by zero, so log_k_a_temperature and enthalpie_des_paires leave such temperatures out
// before calling this.
reel inverse_kelvin(reel celsius) {
    return 1 / (celsius - zero_absolu_celsius);
}

// log K at `t` on the line in 1/T through `a` and `b`.
reel sur_la_droite(const point_log_k& a, const point_log_k& b, reel t) {
    // The two temperatures must differ, or xb - xa is zero; log_k_a_temperature picks its two
    // pairs accordingly.
    const reel xa = inverse_kelvin(a.temperature), xb = inverse_kelvin(b.temperature);
    return a.log_k + (b.log_k - a.log_k) * (inverse_kelvin(t) - xa) / (xb - xa);
}

std::string degres(reel t) {
    return decimal(t) + " °C";
}

} // namespace

reel log_k_van_t_hoff(reel log_k_ref, reel temperature_ref, reel enthalpie, reel temperature) {
    // The factor 1000 turns kJ into J to match the gas constant. With 10 kJ/mol, going from 25 to
    // 60 °C changes 1/T by about -0.000352; multiplied by 10000 / 19.145 and subtracted, that
    // raises log K by about 0.184.
    return log_k_ref - enthalpie * 1000 / (constante_gaz_parfaits * ln_10) *
                           (inverse_kelvin(temperature) - inverse_kelvin(temperature_ref));
}

std::optional<reel> enthalpie_entre(const point_log_k& a, const point_log_k& b) {
    const reel dx = inverse_kelvin(b.temperature) - inverse_kelvin(a.temperature);
    if (dx == 0) return std::nullopt;
    return -(b.log_k - a.log_k) / dx * constante_gaz_parfaits * ln_10 / 1000;
}

std::variant<log_k_calcule, std::string> log_k_a_temperature(std::span<const point_log_k> points,
                                                             std::optional<reel> enthalpie,
                                                             reel temperature, bool extrapole) {
    if (!std::isfinite(temperature) || temperature <= zero_absolu_celsius)
        return std::string("La température doit être un nombre au-dessus de −273,15 °C.");
    // Unusable pairs go before the sort: a NaN temperature would break the strict ordering that
    // std::stable_sort requires.
    std::vector<point_log_k> p;
    for (const point_log_k& x : points)
        if (std::isfinite(x.temperature) && x.temperature > zero_absolu_celsius &&
            std::isfinite(x.log_k))
            p.push_back(x);
    if (p.empty()) return std::string("L'espèce n'a aucune paire (température, log K).");
    // Stability keeps pairs at one temperature in input order, which the backward search and
    // p.back() below rely on to find the last one stated.
    std::stable_sort(p.begin(), p.end(), [](const point_log_k& a, const point_log_k& b) {
        return a.temperature < b.temperature;
    });
    // Two pairs at one temperature: the last in file order, as the reader keeps for 25 °C.
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        if (it->temperature == temperature) return log_k_calcule{it->log_k, methode_log_k::paire};
    const bool enthalpie_utile = enthalpie && std::isfinite(*enthalpie);
    // Comparing both ends of the sorted list also catches several pairs that all share one
    // temperature and so define no line. Past this block at least two distinct temperatures exist,
    // which the branches below need.
    if (p.size() == 1 || p.front().temperature == p.back().temperature) {
        if (!enthalpie_utile)
            return "L'espèce n'a qu'une paire (à " + degres(p.back().temperature) +
                   ") et pas d'enthalpie : son log K ne se calcule pas à " + degres(temperature) +
                   ".";
        return log_k_calcule{
            log_k_van_t_hoff(p.back().log_k, p.back().temperature, *enthalpie, temperature),
            methode_log_k::van_t_hoff};
    }
    if (temperature < p.front().temperature || temperature > p.back().temperature) {
        if (!extrapole)
            return degres(temperature) + " est hors du domaine des paires (de " +
                   degres(p.front().temperature) + " à " + degres(p.back().temperature) + ").";
        // The two nearest pairs at distinct temperatures.
        if (temperature < p.front().temperature) {
            std::size_t k = 1;
            // Skips the other pairs at the lowest temperature so that the line has two distinct
            // abscissas; it stops inside the list because the last pair is warmer.
            while (p[k].temperature == p.front().temperature)
                ++k;
            return log_k_calcule{sur_la_droite(p.front(), p[k], temperature),
                                 methode_log_k::extrapolation};
        }
        std::size_t k = p.size() - 2;
        // The same from the warm end: the first pair is colder, so k stops before it could wrap
        // below zero.
        while (p[k].temperature == p.back().temperature)
            --k;
        return log_k_calcule{sur_la_droite(p[k], p.back(), temperature),
                             methode_log_k::extrapolation};
    }
    // The temperature lies strictly between the ends and equals no pair, so apres is neither begin
    // nor end. With pairs at 0, 25 and 60 °C, asking for 40 °C puts apres on 60 and draws the line
    // from 25 to 60.
    const auto apres =
        std::upper_bound(p.begin(), p.end(), temperature,
                         [](reel t, const point_log_k& x) { return t < x.temperature; });
    return log_k_calcule{sur_la_droite(*(apres - 1), *apres, temperature),
                         methode_log_k::interpolation};
}

std::optional<reel> enthalpie_des_paires(std::span<const point_log_k> points) {
    const point_log_k* a_25 = nullptr;
    const point_log_k *dessous = nullptr, *dessus = nullptr;
    // One pass, without sorting, keeps the pair at exactly 25 °C (the last if repeated) and the
    // closest one on each side (the first if repeated), as pointers into the caller's span.
    for (const point_log_k& p : points) {
        if (!std::isfinite(p.temperature) || !std::isfinite(p.log_k)) continue;
        if (p.temperature == 25)
            a_25 = &p;
        else if (p.temperature < 25 && p.temperature > zero_absolu_celsius &&
                 (!dessous || p.temperature > dessous->temperature))
            dessous = &p;
        else if (p.temperature > 25 && (!dessus || p.temperature < dessus->temperature))
            dessus = &p;
    }
    if (!a_25 || (!dessous && !dessus)) return std::nullopt;
    if (!dessous || !dessus) return enthalpie_entre(*a_25, dessous ? *dessous : *dessus);
    // The derivative at x0 of the parabola through (x-, y-), (x0, y0), (x+, y+), x = 1/T.
    const reel x0 = inverse_kelvin(25), xm = inverse_kelvin(dessous->temperature),
               xp = inverse_kelvin(dessus->temperature);
    // A colder pair has the larger 1/T, so dm is positive and dp negative, and dm - dp adds their
    // magnitudes. Weighting each rise by the square of the other step cancels the quadratic term
    // and leaves the slope.
    const reel dm = xm - x0, dp = xp - x0;
    const reel pente =
        ((dessus->log_k - a_25->log_k) * dm * dm - (dessous->log_k - a_25->log_k) * dp * dp) /
        (dm * dp * (dm - dp));
    return -pente * constante_gaz_parfaits * ln_10 / 1000;
}

reel log_k_analytique(const expression_analytique& a, reel kelvin) {
    return a[0] + a[1] * kelvin + a[2] / kelvin + a[3] * std::log10(kelvin) +
           a[4] / (kelvin * kelvin) + a[5] * kelvin * kelvin;
}

reel enthalpie_analytique(const expression_analytique& a, reel kelvin) {
    const reel t = kelvin;
    // With only a[2] set, the T² factors cancel and the result is -R ln 10 · a[2] / 1000 at every
    // temperature: the constant enthalpy of van 't Hoff.
    const reel derivee =
        a[1] - a[2] / (t * t) + a[3] / (t * ln_10) - 2 * a[4] / (t * t * t) + 2 * a[5] * t;
    return constante_gaz_parfaits * ln_10 * t * t * derivee / 1000;
}

std::size_t termes_pour_paires(std::size_t n) {
    if (n < 2) return 0;
    if (n <= 4) return n;
    return n < 8 ? 5 : 6;
}

std::optional<ajustement_analytique> ajuste_analytique(std::span<const point_log_k> points,
                                                       std::size_t termes) {
    if (termes < 1 || termes > ordre_termes_analytiques.size()) return std::nullopt;
    std::vector<point_log_k> p;
    for (const point_log_k& x : points)
        if (std::isfinite(x.temperature) && x.temperature > zero_absolu_celsius &&
            std::isfinite(x.log_k))
            p.push_back(x);
    const std::size_t m = p.size(), n = termes;
    // Pairs repeating a temperature each count as a row, so m can reach n without enough distinct
    // temperatures; the test on norme below catches that case.
    if (m < n) return std::nullopt;
    // Householder QR of the columns scaled to unit norm: over 0 to 300 °C, T, 1/T, log10 T,
    // 1/T² and T² are nearly proportional, and the normal equations would square that.
    std::vector<std::vector<reel>> c(n, std::vector<reel>(m));
    std::vector<reel> echelle(n), b(m);
    for (std::size_t i = 0; i < m; ++i) {
        const reel t = p[i].temperature - zero_absolu_celsius;
        // Laid out like expression_analytique; ordre_termes_analytiques then selects the columns,
        // so n = 3 uses 1, 1/T and log10 T.
        const std::array<reel, 6> f = {1, t, 1 / t, std::log10(t), 1 / (t * t), t * t};
        for (std::size_t j = 0; j < n; ++j)
            c[j][i] = f[ordre_termes_analytiques[j]];
        b[i] = p[i].log_k;
    }
    for (std::size_t j = 0; j < n; ++j) {
        reel s = 0;
        for (const reel x : c[j])
            s += x * x;
        echelle[j] = std::sqrt(s);
        for (reel& x : c[j])
            x /= echelle[j];
    }
    std::vector<reel> diagonale(n);
    for (std::size_t j = 0; j < n; ++j) {
        reel s = 0;
        for (std::size_t i = j; i < m; ++i)
            s += c[j][i] * c[j][i];
        const reel norme = std::sqrt(s);
        // A column that the previous ones already span: these pairs cannot fix its term.
        if (norme < 1e-12L) return std::nullopt;
        // The sign opposite to the pivot makes v[0] add magnitudes instead of cancelling digits.
        // For a column (0.6, 0.8), alpha is -1, v is (1.6, 0.8) and vv is 3.2, and the reflection
        // sends the column to (-1, 0).
        const reel alpha = c[j][j] > 0 ? -norme : norme;
        std::vector<reel> v(c[j].begin() + static_cast<std::ptrdiff_t>(j), c[j].end());
        v[0] -= alpha;
        reel vv = 0;
        for (const reel x : v)
            vv += x * x;
        const auto reflechit = [&](std::vector<reel>& y) {
            reel d = 0;
            for (std::size_t i = j; i < m; ++i)
                d += v[i - j] * y[i];
            d = 2 * d / vv;
            for (std::size_t i = j; i < m; ++i)
                y[i] -= d * v[i - j];
        };
        for (std::size_t k = j + 1; k < n; ++k)
            reflechit(c[k]);
        reflechit(b);
        // Column j is not reflected itself: its pivot is kept here and its entries from row j down
        // are not read again. For k > j, c[k][j] now holds row j of the triangular factor.
        diagonale[j] = alpha;
    }
    std::vector<reel> x(n);
    // Back substitution from the last term. Testing j-- > 0 lets the unsigned index reach 0 in the
    // body and then stop.
    for (std::size_t j = n; j-- > 0;) {
        reel s = b[j];
        for (std::size_t k = j + 1; k < n; ++k)
            s -= c[k][j] * x[k];
        x[j] = s / diagonale[j];
    }
    ajustement_analytique r;
    r.termes = n;
    // Dividing by echelle undoes the column scaling. Unused terms keep their initial 0, so a fit
    // with 2 terms sets only a[0] and a[2].
    for (std::size_t j = 0; j < n; ++j) {
        // What a database holds and PHREEQC computes with: doubles.
        r.a[ordre_termes_analytiques[j]] = static_cast<double>(x[j] / echelle[j]);
        if (!std::isfinite(r.a[ordre_termes_analytiques[j]])) return std::nullopt;
    }
    for (const point_log_k& q : p)
        r.residu_max = std::max(
            r.residu_max,
            std::fabs(log_k_analytique(r.a, q.temperature - zero_absolu_celsius) - q.log_k));
    return r;
}

std::optional<ajustement_analytique> ajuste_analytique(std::span<const point_log_k> points) {
    std::vector<reel> t;
    for (const point_log_k& x : points)
        if (std::isfinite(x.temperature) && x.temperature > zero_absolu_celsius &&
            std::isfinite(x.log_k))
            t.push_back(x.temperature);
    std::sort(t.begin(), t.end());
    const auto distinctes = static_cast<std::size_t>(std::unique(t.begin(), t.end()) - t.begin());
    // Pairs at 0, 25, 25, 60 and 100 °C have 4 distinct temperatures, so 4 terms are tried first,
    // then 3 and so on, each time on all five pairs. Below 2 distinct temperatures n starts at 0
    // and the loop does not run.
    for (std::size_t n = termes_pour_paires(distinctes); n > 0; --n)
        if (auto r = ajuste_analytique(points, n)) return r;
    return std::nullopt;
}

} // namespace kelvarin
