/*
 * Reads the text cells of log K rows as numbers and derives from them the points and the van 't
 * Hoff curve of a chart. The curve takes its reference value and its range from the points that
 * could be read, so a half-typed row is left out. No state is kept: each call parses the rows
 * again.
 */
#include "ui/courbe_log_k.hpp"

#include "model/nombres.hpp"

#include <algorithm>

namespace kelvarin::ui {

namespace {

// Enough for the curve to look smooth at any chart size, over a few hundred degrees.
constexpr int nombre_echantillons = 100;

// An empty text gives npos too, so it counts as blank; so do tabs.
bool blanc(std::string_view texte) {
    return texte.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

bool est_ligne_25(const ligne_log_k& ligne) {
    const auto t = lit_reel(ligne.temperature);
    return t && *t == 25;
}

bool ligne_blanche(const ligne_log_k& ligne) {
    return blanc(ligne.temperature) && blanc(ligne.log_k);
}

std::vector<point_log_k> points_lisibles(std::span<const ligne_log_k> lignes) {
    std::vector<point_log_k> points;
    for (const ligne_log_k& l : lignes) {
        const auto t = lit_reel(l.temperature);
        const auto k = lit_reel(l.log_k);
        if (t && k && *t > zero_absolu_celsius) points.push_back({*t, *k});
    }
    return points;
}

std::vector<point_log_k> courbe_van_t_hoff(std::span<const ligne_log_k> lignes,
                                           std::string_view enthalpie) {
    const auto h = lit_reel(enthalpie);
    if (!h) return {};
    const std::vector<point_log_k> points = points_lisibles(lignes);
    // If several rows read as 25, the first one sets the reference value.
    const auto a_25 = std::find_if(points.begin(), points.end(),
                                   [](const point_log_k& p) { return p.temperature == 25; });
    if (a_25 == points.end()) return {};
    // Starting from 0 and 100 keeps the range at least 100 degrees wide, even with a single point.
    reel debut = 0, fin = 100;
    for (const point_log_k& p : points) {
        debut = std::min(debut, p.temperature);
        fin = std::max(fin, p.temperature);
    }
    std::vector<point_log_k> courbe;
    // Both ends are included, hence 101 points: from 0 to 150 °C the step is 1.5.
    for (int i = 0; i <= nombre_echantillons; ++i) {
        const reel t = debut + (fin - debut) * i / nombre_echantillons;
        courbe.push_back({t, log_k_van_t_hoff(a_25->log_k, 25, *h, t)});
    }
    return courbe;
}

// With `inverse`, the temperature must be above absolute zero, as points_lisibles ensures; 25 °C
// gives about 3.35.
reel abscisse(reel temperature, bool inverse) {
    return inverse ? 1000 / (temperature - zero_absolu_celsius) : temperature;
}

} // namespace kelvarin::ui
