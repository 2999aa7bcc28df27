#include "model/nombres.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include <limits>
#include <string>
#include <string_view>

#include <charconv>
#include <clocale>
#include <random>

namespace kelvarin {
namespace test_nombres {
namespace {

TEST(decimal, ecrit_quinze_chiffres_sans_zeros_inutiles) {
    const struct {
        reel valeur;
        const char* texte;
    } cas[] = {
        {0, "0"},
        {-0.0L, "0"},
        {2, "2"},
        {0.25L, "0.25"},
        {58.44L, "58.44"},
        {100, "100"},
        {-14, "-14"},
        {1.0L / 3, "0.333333333333333"},
        {1e-5L, "1e-05"},
        {1e20L, "1e+20"},
        {123456789012345.0L, "123456789012345"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(decimal(c.valeur), c.texte) << static_cast<double>(c.valeur);
}

TEST(lit_reel, accepte_le_point_et_refuse_la_virgule) {
    const struct {
        const char* texte;
        std::optional<reel> attendu;
    } cas[] = {
        {"12", 12},
        {"-0.5", -0.5L},
        {" 2.5e-3 ", 2.5e-3L},
        {"+1", 1},
        {"1E5", 1e5L},
        {".5", 0.5L},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5x", std::nullopt},
        {"x", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e99999", std::nullopt},
        {"1e-99999", std::nullopt}, // underflows to zero: out of range, not 0
        {"3.64519953188247e-4951", std::numeric_limits<reel>::denorm_min()},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"nan(1)", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        // Exponents as the PHREEQC databases write them ("-1.0034e+1"); past 1e±27 the power of
        // ten is no longer exact, and the general conversion reads them.
        {"-2.5E-3", -2.5e-3L},
        {"7e+27", 7e27L},
        {"7e28", 7e28L},
        {"1.5e-30", 1.5e-30L},
        {"0e9", 0},
        {"3.e2", 300},
        {".5e1", 5},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e5x", std::nullopt},
        {"1e5.5", std::nullopt},
        {"e5", std::nullopt},
        {"1e5000", std::nullopt},
        {"1ee5", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lit_reel(c.texte), c.attendu) << c.texte;
}

// std::from_chars reads past the end of a text that stops right after "inf" or "nan" (found by
// the sanitizer build): each text here is a view into a longer buffer whose next characters
// would make it valid if they were read.
TEST(lit_reel, inf_et_nan_sans_zero_final_restent_dans_le_texte) {
    const std::string tampon = "-infinity nan(1) 12";
    const std::string_view vues[] = {
        std::string_view(tampon).substr(1, 3),  // "inf"
        std::string_view(tampon).substr(0, 4),  // "-inf"
        std::string_view(tampon).substr(10, 3), // "nan"
        std::string_view(tampon).substr(10, 4), // "nan("
        std::string_view(tampon).substr(1, 2),  // "in"
    };
    for (const std::string_view v : vues)
        EXPECT_EQ(lit_reel(v), std::nullopt) << v;
}

std::string generale_15(reel x) {
    char tampon[64];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::general, 15);
    return std::string(tampon, r.ptr);
}

// Every finite value `decimal` writes must read back: subnormals were written, then refused.
// Multiples of 1/16 are written by integer arithmetic: the same digits as the general
// conversion to 15 significant digits gives, sign, zeros and the largest ones included.
TEST(decimal, seiziemes_comme_la_conversion_generale) {
    std::vector<reel> valeurs;
    for (long long n = -400; n <= 400; ++n)
        valeurs.push_back(static_cast<reel>(n) / 16);
    for (const long long n : {1'599'999'999'999LL, 1'234'567'890'123LL, 160'000'000'001LL})
        for (const reel signe : {1.0L, -1.0L})
            valeurs.push_back(signe * static_cast<reel>(n) / 16);
    for (const reel x : valeurs) {
        if (x == std::trunc(x)) continue;
        EXPECT_EQ(decimal(x), generale_15(x)) << generale_15(x);
    }
}

// Values are written from their bits (whole numbers, sixteenths) or from one scaling by a power
// of ten when that decides the 15 digits: the same text as the general conversion, at the
// switch between fixed and exponent notation, where rounding carries into a new digit, next to
// a tie, and far from one.
TEST(decimal, raccourci_identique_a_la_conversion_generale) {
    const reel cas[] = {
        0.1L,
        -0.1L,
        1.0L / 3,
        2.0L / 3,
        1e-4L,
        9.99999999999999e-5L,
        9.999999999999995e-5L,
        9.9999999999999951e-5L,
        0.00012345678901234567L,
        1e-5L,
        1.5e-12L,
        1e-12L,
        9.999999999999e-13L,
        999999999999999.5L,
        999999999999999.4L,
        99999999999999.95L,
        123456789012345.6L,
        1e15L + 0.5L,
        1e15L,
        1.234567890123455L,
        1.2345678901234549L,
        1.2345678901234551L,
        0.30000000000000004L,
        -3.4567L,
        -85.9951L,
        12345.6789e20L,
        9.99999999999999e39L,
        1e40L,
        -1e39L,
        6.02214076e23L,
        1.602176634e-19L,
        // Where the whole-number and sixteenth ways stop: 1e15, 1e11, 2^63, below 1.
        999999999999999.0L,
        99999999999.9375L,
        1e11L + 0.5L,
        0.0625L,
        -0.9375L,
        0.03125L,
        9223372036854775808.0L,
        18446744073709551615.0L,
    };
    for (const reel x : cas)
        EXPECT_EQ(decimal(x), generale_15(x)) << generale_15(x);
    std::mt19937_64 alea(21);
    for (int essai = 0; essai < 300000; ++essai) {
        // Any 64-bit significand, a magnitude between 1e-16 and 1e44.
        const reel significande = static_cast<reel>(alea() | 1) / 18446744073709551616.0L;
        reel x = std::ldexp(significande, static_cast<int>(alea() % 200) - 53);
        // Every third value holds 16 digits ending in 5: a tie at 15 digits, up to the scaling.
        if (essai % 3 == 0) {
            const auto seize =
                static_cast<reel>(alea() % 9'000'000'000'000'000ULL + 1'000'000'000'000'000ULL);
            x = (seize - std::fmod(seize, 10) + 5) *
                std::pow(10.0L, static_cast<int>(alea() % 50) - 30);
        }
        if (essai % 5 == 1) // a sixteenth, up to past 1e11
            x = static_cast<reel>(alea() % 2'000'000'000'000ULL) / 16;
        if (essai % 7 == 2) // a whole number, up to past 1e15
            x = static_cast<reel>(alea() % 2'000'000'000'000'000ULL);
        if (essai % 2) x = -x;
        ASSERT_EQ(decimal(x), generale_15(x)) << generale_15(x);
    }
}

TEST(decimal, aller_retour_des_extremes_et_des_sous_normaux) {
    using limites = std::numeric_limits<reel>;
    const reel valeurs[] = {
        limites::denorm_min(),
        -limites::denorm_min(),
        3 * limites::denorm_min(),
        limites::min() / 2,
        limites::min() / 3,
        limites::min() * (1 - limites::epsilon()),
        limites::min(),
        limites::max(),
        -limites::max(),
        1e-4940L,
        5e-4950L,
        1e4931L,
    };
    for (const reel x : valeurs) {
        const std::string texte = decimal(x);
        const std::optional<reel> relu = lit_reel(texte);
        ASSERT_TRUE(relu) << texte;
        EXPECT_EQ(decimal(*relu), texte);
        EXPECT_EQ(*relu, arrondi_15_chiffres(x)) << texte;
    }
}

TEST(lit_entier, entier_signe_sur_32_bits) {
    const struct {
        const char* texte;
        std::optional<entier> attendu;
    } cas[] = {
        {"0", 0},
        {"-2", -2},
        {" 7 ", 7},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"2.0", std::nullopt},
        {"3x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lit_entier(c.texte), c.attendu) << c.texte;
}

TEST(arrondi_15_chiffres, un_tiers_relu_a_quinze_chiffres) {
    EXPECT_EQ(decimal(arrondi_15_chiffres(1.0L / 3)), "0.333333333333333");
    EXPECT_EQ(arrondi_15_chiffres(1.0L / 3), lit_reel("0.333333333333333").value());
    // Two sums of different origin that print alike must compare equal after rounding.
    EXPECT_EQ(arrondi_15_chiffres(0.1L + 0.2L), arrondi_15_chiffres(0.3L));
}

// Up to 19 digits, a sign one time in two, a point anywhere or nowhere: "-12.5", ".07", "3".
std::string decimal_au_hasard(std::mt19937_64& alea) {
    const int chiffres = 1 + static_cast<int>(alea() % 19);
    std::string t = alea() % 2 ? "-" : "";
    const int point = static_cast<int>(alea() % (chiffres + 1));
    for (int k = 0; k < chiffres; ++k) {
        if (k == point) t += '.';
        t += static_cast<char>('0' + alea() % 10);
    }
    return t;
}

reel par_from_chars(const std::string& t) {
    reel v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// Plain decimals take a shortcut; it must round exactly like the general conversion.
TEST(lit_reel, raccourci_des_decimaux_simples_identique_a_la_conversion_generale) {
    std::mt19937_64 alea(2026);
    for (int essai = 0; essai < 200000; ++essai) {
        const std::string t = decimal_au_hasard(alea);
        const auto v = lit_reel(t);
        ASSERT_TRUE(v) << t;
        ASSERT_EQ(*v, par_from_chars(t[0] == '.' ? "0" + t : t)) << t;
    }
}

// Decimals with an exponent take the same shortcut while the power of ten stays exact.
TEST(lit_reel, raccourci_avec_exposant_identique_a_la_conversion_generale) {
    EXPECT_TRUE(std::signbit(lit_reel("-0e3").value()));
    std::mt19937_64 alea(2027);
    for (int essai = 0; essai < 200000; ++essai) {
        std::string t = decimal_au_hasard(alea);
        t += alea() % 2 ? "e" : "E";
        const int exposant = static_cast<int>(alea() % 81) - 40;
        t += (exposant >= 0 && alea() % 2 ? "+" : "") + std::to_string(exposant);
        const auto v = lit_reel(t);
        ASSERT_TRUE(v) << t;
        ASSERT_EQ(*v, par_from_chars(t[0] == '.' ? "0" + t : t)) << t;
    }
}

TEST(arrondi_15_chiffres, raccourci_identique_a_l_aller_retour_par_le_texte) {
    std::mt19937_64 alea(15);
    for (int essai = 0; essai < 200000; ++essai) {
        reel x = static_cast<reel>(static_cast<std::int64_t>(alea() % 4000000) - 2000000) / 16;
        if (essai % 3 == 0) x = x / 3; // not a sixteenth: the long way
        if (essai % 5 == 0) x *= 1e7L; // past 1e11 for some
        const std::string texte = decimal(x);
        ASSERT_EQ(arrondi_15_chiffres(x), par_from_chars(texte)) << texte;
    }
    EXPECT_FALSE(std::signbit(arrondi_15_chiffres(-0.0L)));
}

TEST(decimal_arrondi, arrondit_puis_ecrit_comme_decimal) {
    const struct {
        reel valeur;
        int decimales;
        const char* texte;
    } cas[] = {
        {1.2345678L, 6, "1.234568"},
        {-85.9951L, 6, "-85.9951"},
        {44.76714251L, 6, "44.767143"},
        {2, 6, "2"},
        {-0.0000004L, 6, "0"}, // no "-0"
        {0.0000005L, 6, "0"},  // a half goes to even
        {0.0000015L, 6, "2e-06"},
        {0.0000123L, 6, "1.2e-05"}, // below 1e-4, decimal's exponent
        {0.0001L, 6, "0.0001"},
        {123456789.1234567L, 6, "123456789.123457"},
        {-999999999.9999996L, 6, "-1000000000"},
        {1e12L / 3, 6, "333333333333.333"}, // beyond 1e9: decimal's 15 digits
        {3.14159L, 4, "3.1416"},
        {-7.359656L, 0, "-7"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(decimal_arrondi(c.valeur, c.decimales), c.texte)
            << static_cast<double>(c.valeur) << " à " << c.decimales;
}

// The direct writing must give the very text of `decimal` on the rounded value.
TEST(decimal_arrondi, identique_a_decimal_de_la_valeur_arrondie) {
    std::mt19937_64 alea(7);
    std::uniform_real_distribution<double> mantisse(-10, 10);
    std::uniform_int_distribution<int> exposant(-8, 8);
    for (int k = 0; k < 20000; ++k) {
        const reel x = static_cast<reel>(mantisse(alea)) * std::pow(10.0L, exposant(alea));
        const reel arrondi = static_cast<reel>(std::llrint(x * 1e6L)) / 1e6L;
        ASSERT_EQ(decimal_arrondi(x, 6), decimal(arrondi)) << static_cast<double>(x);
    }
}

// Under a French locale the C library writes and reads "0,25"; the base files never do.
TEST(conversions, ignorent_la_locale_francaise) {
    const char* locales[] = {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "C.UTF-8"};
    const char* ancienne = std::setlocale(LC_ALL, nullptr);
    const std::string sauvegarde = ancienne ? ancienne : "C";
    bool francaise = false;
    for (const char* nom : locales)
        if (std::setlocale(LC_ALL, nom)) {
            francaise = std::string(nom).rfind("fr", 0) == 0;
            break;
        }
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "%.2f", 0.25);
    if (francaise) {
        EXPECT_STREQ(tampon, "0,25") << "the French locale should use a comma";
    }
    EXPECT_EQ(decimal(0.25L), "0.25");
    EXPECT_EQ(decimal(-1234.5L), "-1234.5");
    EXPECT_EQ(decimal_arrondi(-1234.56789L, 6), "-1234.56789");
    EXPECT_EQ(lit_reel("0.25"), 0.25L);
    EXPECT_EQ(lit_reel("0,25"), std::nullopt);
    std::setlocale(LC_ALL, sauvegarde.c_str());
    if (!francaise) GTEST_SKIP() << "no French locale on this machine";
}

} // namespace
} // namespace test_nombres
} // namespace kelvarin
