#include "model/nombres.hpp"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The powers of ten that a long double holds exactly (5^27 < 2^64).
constexpr reel puissances_exactes[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                       1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                       1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                       1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int puissance_exacte_max = 27;

// Decimals ("12", "-0.5", "3.", "-1.0034e+1") of at most 19 digits and a small exponent: the
// digits make an integer that a long double holds exactly, so one multiplication or division
// by an exact power of ten rounds exactly as the general conversion does, at a small part of
// its cost. Bases hold millions of such values. nullopt leaves the text to the general
// conversion, which also decides what is refused.
std::optional<reel> decimal_simple(std::string_view t) {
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
            break;
        }
    }
    if (chiffres == 0) return std::nullopt;
    int exposant = 0;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
        ++i;
        bool exposant_negatif = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exposant_negatif = t[i++] == '-';
        const std::size_t debut = i;
        for (; i < t.size() && i - debut < 4; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            exposant = exposant * 10 + (t[i] - '0');
        }
        if (i == debut || i != t.size()) return std::nullopt;
        if (exposant_negatif) exposant = -exposant;
    }
    const int puissance = exposant - decimales;
    if (puissance < -puissance_exacte_max || puissance > puissance_exacte_max) return std::nullopt;
    const reel m = static_cast<reel>(mantisse);
    const reel valeur =
        puissance >= 0 ? m * puissances_exactes[puissance] : m / puissances_exactes[-puissance];
    return negatif ? -valeur : valeur;
}

// A finite, normal extended real as an integer times a power of two: |x| = mantisse × 2^exposant,
// the top bit of `mantisse` set. Read from the bits, so that splitting a value into its whole
// and fractional parts costs no x87 rounding-mode switch (each floor or cast to an integer
// does two, and they made most of the time of writing a number).
struct reel_en_bits {
    std::uint64_t mantisse = 0;
    int exposant = 0;
    bool negatif = false;
};

std::optional<reel_en_bits> en_bits(reel x) {
    static_assert(std::numeric_limits<reel>::digits == 64 && sizeof(reel) >= 10,
                  "the 80-bit extended format of x86");
    unsigned char octets[sizeof(reel)];
    std::memcpy(octets, &x, sizeof x);
    reel_en_bits b;
    std::memcpy(&b.mantisse, octets, 8);
    std::uint16_t signe_exposant = 0;
    std::memcpy(&signe_exposant, octets + 8, 2);
    const int brut = signe_exposant & 0x7FFF;
    if (brut == 0 || brut == 0x7FFF || !(b.mantisse >> 63)) return std::nullopt;
    b.exposant = brut - 16383 - 63;
    b.negatif = (signe_exposant & 0x8000) != 0;
    return b;
}

// `n` in decimal at `p`; the end of what was written.
char* ecrit_entier(char* p, std::uint64_t n) {
    return std::to_chars(p, p + 20, n).ptr;
}

// The 15 significant digits of a general-format text of `x`, written into `tampon`, when one
// exact scaling decides them beyond doubt: |x| scaled into [1e14, 1e15) by an exact power of
// ten is off by less than 1e15 × 2^-64 < 6e-5, so only a fraction within that of one half could
// round the other way than the exact value does. Those, and magnitudes past the exact powers,
// are left to the general conversion (nullptr).
char* quinze_chiffres(const reel_en_bits& b, reel x, char* tampon) {
    const reel a = std::fabs(x);
    // floor(log10 2^n) for the binary exponent n of |x|: the decimal one, or one less.
    int e = ((b.exposant + 63) * 78913) >> 18;
    reel s = 0;
    for (int essai = 0; essai < 3; ++essai) {
        const int k = 14 - e;
        if (k < -puissance_exacte_max || k > puissance_exacte_max) return nullptr;
        s = k >= 0 ? a * puissances_exactes[k] : a / puissances_exactes[-k];
        if (s >= 1e15L)
            ++e;
        else if (s < 1e14L)
            --e;
        else
            break;
    }
    if (!(s >= 1e14L && s < 1e15L)) return nullptr;
    // s < 2^50 keeps at least 14 bits below the unit: its whole part and fraction are exact.
    const auto bs = en_bits(s);
    if (!bs || bs->exposant >= 0 || bs->exposant < -63) return nullptr;
    const int decalage = -bs->exposant;
    const std::uint64_t entiere = bs->mantisse >> decalage;
    const std::uint64_t fraction = bs->mantisse & ((std::uint64_t{1} << decalage) - 1);
    const std::uint64_t moitie = std::uint64_t{1} << (decalage - 1);
    const std::uint64_t doute = std::uint64_t{1} << (decalage - 13); // 2^-13 > 1.2e-4 of a unit
    if ((fraction > moitie ? fraction - moitie : moitie - fraction) < doute) return nullptr;
    std::uint64_t m = entiere + (fraction > moitie ? 1 : 0);
    if (m == 1'000'000'000'000'000ULL) {
        m = 100'000'000'000'000ULL;
        ++e;
    }
    // Two digits at a time, from the table of "00" to "99": half the divisions.
    static constexpr auto paires = [] {
        std::array<char, 200> t{};
        for (int k = 0; k < 100; ++k) {
            t[2 * k] = static_cast<char>('0' + k / 10);
            t[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
        return t;
    }();
    char chiffres[15];
    for (int k = 13; k >= 1; k -= 2) {
        const auto deux = static_cast<std::size_t>(m % 100);
        m /= 100;
        chiffres[k] = paires[2 * deux];
        chiffres[k + 1] = paires[2 * deux + 1];
    }
    chiffres[0] = static_cast<char>('0' + m);
    int n = 15;
    while (n > 1 && chiffres[n - 1] == '0')
        --n;
    char* p = tampon;
    if (b.negatif) *p++ = '-';
    if (e >= -4 && e < 15) { // as printf's %g: fixed notation from 1e-4 up to 1e15
        if (e < 0) {
            *p++ = '0';
            *p++ = '.';
            for (int z = -1; z > e; --z)
                *p++ = '0';
            for (int k = 0; k < n; ++k)
                *p++ = chiffres[k];
        } else {
            for (int k = 0; k <= e; ++k)
                *p++ = k < n ? chiffres[k] : '0';
            if (n > e + 1) {
                *p++ = '.';
                for (int k = e + 1; k < n; ++k)
                    *p++ = chiffres[k];
            }
        }
        return p;
    }
    *p++ = chiffres[0];
    if (n > 1) {
        *p++ = '.';
        for (int k = 1; k < n; ++k)
            *p++ = chiffres[k];
    }
    *p++ = 'e';
    *p++ = e < 0 ? '-' : '+';
    const int ae = e < 0 ? -e : e;
    *p++ = static_cast<char>('0' + ae / 10);
    *p++ = static_cast<char>('0' + ae % 10);
    return p;
}

// Whole numbers below 1e15 and the other multiples of 1/16 below 1e11 (halves, quarters: most
// counts, charges and coefficients), written by integer arithmetic: at most 15 digits, all
// exact, the same as the general conversion gives. nullptr for any other value.
char* exact_en_seiziemes(const reel_en_bits& b, char* tampon) {
    std::uint64_t entiere = 0, fraction = 0; // fraction: the bits below the unit
    int decalage = -b.exposant;              // bits below the unit
    if (decalage <= 0) return nullptr;       // 2^63 or more
    if (decalage < 64) {
        entiere = b.mantisse >> decalage;
        fraction = b.mantisse & ((std::uint64_t{1} << decalage) - 1);
    } else if (decalage < 68) {
        fraction = b.mantisse; // below 1: only sixteenths can be written here
    } else {
        return nullptr;
    }
    char* p = tampon;
    if (fraction == 0) {
        if (entiere >= 1'000'000'000'000'000ULL) return nullptr;
        if (b.negatif) *p++ = '-';
        return ecrit_entier(p, entiere);
    }
    if (entiere >= 100'000'000'000ULL) return nullptr;
    // Sixteenths: the fraction's bits past the fourth are zero.
    const int au_dela = decalage - 4;
    if (au_dela > 0 && (fraction & ((std::uint64_t{1} << au_dela) - 1)) != 0) return nullptr;
    const std::uint64_t seiziemes = au_dela > 0 ? fraction >> au_dela : fraction << -au_dela;
    if (b.negatif) *p++ = '-';
    p = ecrit_entier(p, entiere);
    *p++ = '.';
    std::uint64_t dix_milliemes = seiziemes * 625; // 1/16 = 0.0625
    int chiffres = 4;
    while (dix_milliemes % 10 == 0) {
        dix_milliemes /= 10;
        --chiffres;
    }
    char* fin = p + chiffres;
    for (char* q = fin; q != p;) {
        *--q = static_cast<char>('0' + dix_milliemes % 10);
        dix_milliemes /= 10;
    }
    return fin;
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
    char tampon[64];
    // Most values take one of the two ways around the general conversion, which for an
    // extended real goes through printf.
    if (const auto b = en_bits(x)) {
        const char* fin = exact_en_seiziemes(*b, tampon);
        if (!fin) fin = quinze_chiffres(*b, x, tampon);
        if (fin) return std::string(tampon, static_cast<std::size_t>(fin - tampon));
    }
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::general, 15);
    return std::string(tampon, r.ptr);
}

std::string decimal_arrondi(reel x, int decimales) {
    const reel echelle = puissances_exactes[decimales];
    // Below 1e9 the rounded value has at most 15 significant digits: its integer count of
    // units of the last decimal is written directly, as `decimal` would write it, unless it is
    // small enough for `decimal` to choose an exponent. llrint rounds without nearbyint's
    // saving of the floating-point state, which cost as much as writing the text.
    if (!(std::fabs(x) < 1e9L)) return decimal(x);
    const long long n = std::llrint(x * echelle);
    const std::uint64_t a = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    if (a == 0) return "0";
    if (static_cast<reel>(a) < 1e-4L * echelle) return decimal(static_cast<reel>(n) / echelle);
    const auto unite = static_cast<std::uint64_t>(echelle);
    char tampon[32];
    char* p = tampon;
    if (n < 0) *p++ = '-';
    p = ecrit_entier(p, a / unite);
    std::uint64_t reste = a % unite;
    if (reste != 0) {
        int chiffres = decimales;
        while (reste % 10 == 0) {
            reste /= 10;
            --chiffres;
        }
        *p++ = '.';
        char* fin = p + chiffres;
        for (char* q = fin; q > p;) {
            *--q = static_cast<char>('0' + reste % 10);
            reste /= 10;
        }
        p = fin;
    }
    return std::string(tampon, static_cast<std::size_t>(p - tampon));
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
