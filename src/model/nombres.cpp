#include "model/nombres.hpp"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <locale.h>

namespace kelvarin {

namespace {

std::string_view sans_blancs(std::string_view t) {
    const auto blanc = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blanc(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blanc(t.back()))
        t.remove_suffix(1);
    return t;
}

// std::from_chars refuses a leading "+", which users and older files do write.
std::string_view sans_plus(std::string_view t) {
    if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
    return t;
}

// Plain decimals ("12", "-0.5", "3.") of at most 19 digits: the digits make an integer that a
// long double holds exactly, so one division by an exact power of ten rounds exactly as the
// general conversion does, at a small part of its cost. Bases hold millions of such values.
std::optional<reel> decimal_simple(std::string_view t) {
    static constexpr std::uint64_t puissances[] = {1ULL,
                                                   10ULL,
                                                   100ULL,
                                                   1000ULL,
                                                   10000ULL,
                                                   100000ULL,
                                                   1000000ULL,
                                                   10000000ULL,
                                                   100000000ULL,
                                                   1000000000ULL,
                                                   10000000000ULL,
                                                   100000000000ULL,
                                                   1000000000000ULL,
                                                   10000000000000ULL,
                                                   100000000000000ULL,
                                                   1000000000000000ULL,
                                                   10000000000000000ULL,
                                                   100000000000000000ULL,
                                                   1000000000000000000ULL,
                                                   10000000000000000000ULL};
    std::size_t i = 0;
    const bool negatif = !t.empty() && t[0] == '-';
    if (negatif) ++i;
    std::uint64_t mantisse = 0;
    int chiffres = 0, decimales = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++chiffres > 19) return std::nullopt;
            mantisse = mantisse * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) ++decimales;
        } else {
            return std::nullopt;
        }
    }
    if (chiffres == 0) return std::nullopt;
    const reel valeur = static_cast<reel>(mantisse) / static_cast<reel>(puissances[decimales]);
    return negatif ? -valeur : valeur;
}

bool chiffre(char c) {
    return c >= '0' && c <= '9';
}

// std::from_chars calls every value below the smallest normal real out of range, subnormals
// included, though `decimal` writes them ("3.64519953188247e-4951"). strtold gives the nearest
// subnormal; a value that underflows to zero or overflows stays refused. The text is already
// known to be a well-formed number, so the C locale's "." is all that matters.
std::optional<reel> subnormal(std::string_view t) {
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    const std::string copie(t);
    char* fin = nullptr;
    const reel valeur = ::strtold_l(copie.c_str(), &fin, c);
    if (fin != copie.c_str() + copie.size() || valeur == 0 || !std::isfinite(valeur) ||
        std::fpclassify(valeur) != FP_SUBNORMAL)
        return std::nullopt;
    return valeur;
}

} // namespace

std::string decimal(reel x) {
    if (x == 0) return "0"; // also turns -0 into "0"
    // Whole numbers (most counts, charges and coefficients) give the same digits without the
    // general conversion, which for an extended real goes through printf.
    if (std::fabs(x) < 1e15L && x == std::trunc(x))
        return std::to_string(static_cast<long long>(x));
    // So do the other multiples of 1/16 below 1e11 (halves, quarters: most derived counts and
    // charges): at most 11 + 4 digits, all exact, written by integer arithmetic as well.
    if (arrondi_sans_effet(x)) {
        const auto seiziemes = static_cast<long long>(std::fabs(x) * 16);
        std::string fraction = std::to_string(10'000 + (seiziemes % 16) * 625).substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        return (x < 0 ? "-" : "") + std::to_string(seiziemes / 16) + "." + fraction;
    }
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::general, 15);
    return std::string(tampon, r.ptr);
}

std::optional<reel> lit_reel(std::string_view texte) {
    const std::string_view t = sans_plus(sans_blancs(texte));
    if (t.empty()) return std::nullopt;
    if (const auto simple = decimal_simple(t)) return simple;
    // Only a digit or a point may start a number. Checked here because std::from_chars, given
    // "inf" or "nan" at the end of a text that is not NUL-terminated, reads past that end.
    const std::size_t debut = t.front() == '-' ? 1 : 0;
    if (debut == t.size() || !(chiffre(t[debut]) || t[debut] == '.')) return std::nullopt;
    reel valeur = 0;
    const auto r =
        std::from_chars(t.data(), t.data() + t.size(), valeur, std::chars_format::general);
    if (r.ptr != t.data() + t.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) return subnormal(t);
    if (r.ec != std::errc() || !std::isfinite(valeur)) return std::nullopt;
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

bool arrondi_sans_effet(reel x) {
    // A multiple of 1/16 below 1e11 has at most 11 + 4 significant digits: it is written
    // exactly and reads back as itself. Nearly every atom count is such a number.
    if (x == 0) return !std::signbit(x); // the text "0" reads back as +0
    if (!(std::fabs(x) < 1e11L)) return false;
    const reel seiziemes = x * 16;
    return seiziemes == std::truncl(seiziemes);
}

reel arrondi_15_chiffres(reel x) {
    if (x == 0) return 0;
    if (arrondi_sans_effet(x)) return x;
    // decimal() always yields a text that reads back; the fallback is never taken.
    return lit_reel(decimal(x)).value_or(x);
}

} // namespace kelvarin
