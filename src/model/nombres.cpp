#include "model/nombres.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kelvarin {

namespace {

std::string_view sans_blancs(std::string_view t) {
    const auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blanc(t.front())) t.remove_prefix(1);
    while (!t.empty() && blanc(t.back())) t.remove_suffix(1);
    return t;
}

// std::from_chars refuses a leading "+", which users and older files do write.
std::string_view sans_plus(std::string_view t) {
    if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
    return t;
}

} // namespace

std::string decimal(reel x) {
    if (x == 0) return "0"; // also turns -0 into "0"
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::general, 15);
    return std::string(tampon, r.ptr);
}

std::optional<reel> lit_reel(std::string_view texte) {
    const std::string_view t = sans_plus(sans_blancs(texte));
    if (t.empty()) return std::nullopt;
    reel valeur = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), valeur, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(valeur))
        return std::nullopt;
    return valeur;
}

std::optional<entier> lit_entier(std::string_view texte) {
    const std::string_view t = sans_plus(sans_blancs(texte));
    if (t.empty()) return std::nullopt;
    entier valeur = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), valeur, 10);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return valeur;
}

reel arrondi_15_chiffres(reel x) {
    // decimal() always yields a text that reads back; the fallback is never taken.
    return lit_reel(decimal(x)).value_or(x);
}

} // namespace kelvarin
