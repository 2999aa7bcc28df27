/*
 * Checks the computation of log K at a temperature from pairs of temperature and log K, and the
 * enthalpies and analytical expressions tied to such pairs. Pairs hold degrees Celsius while the
 * expression functions take kelvins, so the tests add 273.15 between the two. Expected values come
 * from formulas in 1/T written out here, from round trips through the inverse function, from
 * numerical derivatives, or from known expressions that generate the pairs to be fitted. Refusals
 * are tested beside successes: log_k_a_temperature returns a text, the enthalpy and fitting
 * functions an empty optional.
 */
#include "chem/temperature.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_temperature {
namespace {

// The division by 1000 puts enthalpies in kJ/mol throughout these tests; the value is about
// 0.01914.
constexpr reel r_ln10 = constante_gaz_parfaits * ln_10 / 1000; // kJ/(mol·K)

// Reciprocal absolute temperature of a value in °C. With a constant enthalpy log K is a straight
// line in this quantity, which is why interpolation is done in it. The argument must stay above
// -273.15, where the divisor reaches zero.
reel inv(reel c) {
    return 1 / (c + 273.15L);
}

TEST(log_k_a_temperature, table_des_methodes_et_des_refus) {
    // Three pairs; 60 °C lies between 25 and 100, -10 and 150 outside.
    const std::vector<point_log_k> trois = {{0, -9}, {25, -8}, {100, -6}};
    // The fraction of the way from 25 to 100 °C is about 0.523 in 1/T, giving -6.95; a line in °C
    // would give 35/75 and -7.07, so the test tells the two apart.
    const reel entre = -8 + 2 * (inv(60) - inv(25)) / (inv(100) - inv(25));
    // The line through the last two pairs, 25 and 100 °C, prolonged to 150 °C: about -5.06.
    const reel au_dela = -8 + 2 * (inv(150) - inv(25)) / (inv(100) - inv(25));
    // From the single pair at 25 °C with 20 kJ/mol: -8 + 0.37, about -7.63.
    const reel vh = -8 - 20 / r_ln10 * (inv(60) - inv(25));
    // The cases fix an order of precedence. An exact pair wins over everything, then comes
    // interpolation between neighbours, even when an enthalpy is given. Outside the pairs the
    // result is refused unless extrapole is set. The enthalpy serves with a single pair, and there
    // extrapole is not needed; a single pair without enthalpy, or no pair at all, is refused even
    // with extrapole set.
    const struct {
        const char* nom;
        std::vector<point_log_k> paires;
        std::optional<reel> enthalpie;
        reel t;
        bool extrapole;
        std::optional<reel> attendu; // nullopt: refused
        // Not compared when a refusal is expected; those rows carry paire only to fill the field.
        methode_log_k methode;
    } cas[] = {
        {"paire exacte", trois, std::nullopt, 25, false, -8, methode_log_k::paire},
        {"paire exacte malgre l'enthalpie", trois, 50, 100, false, -6, methode_log_k::paire},
        {"entre deux paires en 1/T", trois, std::nullopt, 60, false, entre,
         methode_log_k::interpolation},
        {"l'enthalpie ne sert pas entre deux paires", trois, 50, 60, false, entre,
         methode_log_k::interpolation},
        {"au-dela refuse", trois, std::nullopt, 150, false, std::nullopt, methode_log_k::paire},
        {"en deca refuse", trois, 50, -10, false, std::nullopt, methode_log_k::paire},
        {"au-dela extrapole", trois, std::nullopt, 150, true, au_dela,
         methode_log_k::extrapolation},
        {"seule paire et enthalpie", {{25, -8}}, 20, 60, false, vh, methode_log_k::van_t_hoff},
        {"seule paire sans enthalpie",
         {{25, -8}},
         std::nullopt,
         60,
         true,
         std::nullopt,
         methode_log_k::paire},
        {"aucune paire", {}, 20, 25, true, std::nullopt, methode_log_k::paire},
        {"paires non finies ignorees",
         {{NAN, 3}, {25, -8}, {50, INFINITY}},
         std::nullopt,
         25,
         false,
         -8,
         methode_log_k::paire},
        {"temperature sous le zero absolu", trois, std::nullopt, -273.15L, true, std::nullopt,
         methode_log_k::paire},
        {"temperature non finie", trois, std::nullopt, NAN, true, std::nullopt,
         methode_log_k::paire},
        // Pairs come in file order, not always sorted.
        {"paires dans le desordre",
         {{100, -6}, {0, -9}, {25, -8}},
         std::nullopt,
         60,
         false,
         entre,
         methode_log_k::interpolation},
        // The reader keeps the last pair written for a temperature; so does the computation.
        {"deux paires a la meme temperature",
         {{25, -8}, {25, -7}},
         std::nullopt,
         25,
         false,
         -7,
         methode_log_k::paire},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto r = log_k_a_temperature(c.paires, c.enthalpie, c.t, c.extrapole);
        if (!c.attendu) {
            ASSERT_TRUE(std::holds_alternative<std::string>(r));
            EXPECT_FALSE(std::get<std::string>(r).empty());
            continue;
        }
        // The streamed text is evaluated only when the assertion fails, that is when the variant
        // does hold the string; reading it on success would throw.
        ASSERT_TRUE(std::holds_alternative<log_k_calcule>(r)) << std::get<std::string>(r);
        const log_k_calcule v = std::get<log_k_calcule>(r);
        EXPECT_EQ(v.methode, c.methode);
        EXPECT_NEAR(static_cast<double>(v.valeur), static_cast<double>(*c.attendu), 1e-12);
        // A pair's own value comes back bit for bit.
        if (c.methode == methode_log_k::paire) {
            // Exact equality is possible because a stored value must be returned without any
            // arithmetic on it.
            EXPECT_EQ(v.valeur, *c.attendu);
        }
    }
}

TEST(log_k_a_temperature, refus_hors_domaine_donne_les_bornes) {
    const std::vector<point_log_k> p = {{0, 1}, {60, 2}};
    const auto r = log_k_a_temperature(p, std::nullopt, 80, false);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    // The refusal quotes the requested temperature and both ends of the range, so wording and
    // number format are part of what is tested.
    EXPECT_EQ(std::get<std::string>(r), "80 °C est hors du domaine des paires (de 0 °C à 60 °C).");
}

TEST(van_t_hoff, aller_retour_avec_l_enthalpie_entre_deux_paires) {
    // log K is carried from 25 °C to t with a known enthalpy, then the enthalpy is recovered from
    // the two points. The cases include a negative enthalpy with t below 25 °C, and a zero
    // enthalpy, where both points have the same log K.
    const struct {
        reel log_k, enthalpie, t;
    } cas[] = {{-8.45L, 20, 60}, {3, -55.5L, 0.01L}, {-80, 300, 300}, {0, 0, 90}};
    for (const auto& c : cas) {
        const reel k = log_k_van_t_hoff(c.log_k, 25, c.enthalpie, c.t);
        const auto h = enthalpie_entre({25, c.log_k}, {c.t, k});
        ASSERT_TRUE(h);
        EXPECT_NEAR(static_cast<double>(*h), static_cast<double>(c.enthalpie), 1e-9);
    }
    // Higher temperature, endothermic reaction: log K grows.
    EXPECT_GT(log_k_van_t_hoff(-8, 25, 20, 60), -8);
    // Two pairs at one temperature differ by zero in 1/T, so no slope exists and the result is
    // empty.
    EXPECT_FALSE(enthalpie_entre({25, 1}, {25, 2}));
}

TEST(enthalpie_des_paires, pente_de_van_t_hoff_a_25) {
    // Pairs from an expression whose enthalpy varies with T (a heat capacity): the parabola
    // through three pairs finds its enthalpy at 25 °C closely, one neighbour only roughly.
    const expression_analytique a = {-150, -0.03L, 2800, 60, 2e5L, 0};
    // Builds a pair in °C from an expression evaluated in kelvins.
    auto k = [&](reel c) { return point_log_k{c, log_k_analytique(a, c + 273.15L)}; };
    const reel vraie = enthalpie_analytique(a, 298.15L);
    // Tolerances are in kJ/mol and follow the method: 0.5 with a neighbour on each side of 25 °C,
    // 6 with one neighbour. The straight-line case needs only one neighbour to recover 10 almost
    // exactly, since its log K is linear in 1/T. Without a readable pair at 25 °C, or without a
    // second pair, there is no result.
    const struct {
        const char* nom;
        std::vector<point_log_k> paires;
        std::optional<reel> attendue;
        double tolerance;
    } cas[] = {
        {"voisins des deux cotes", {k(0.01L), k(25), k(60), k(100)}, vraie, 0.5},
        {"dans le desordre", {k(60), k(25), k(0.01L)}, vraie, 0.5},
        {"un seul voisin", {k(25), k(60)}, vraie, 6},
        {"droite de van 't Hoff",
         {{25, 1}, {60, 1 + 10 / (r_ln10) * (inv(25) - inv(60))}},
         10,
         1e-9},
        {"sans paire a 25", {k(0.01L), k(60)}, std::nullopt, 0},
        {"seule paire", {k(25)}, std::nullopt, 0},
        {"temperature illisible ignoree", {{NAN, 3}, k(25)}, std::nullopt, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto h = enthalpie_des_paires(c.paires);
        ASSERT_EQ(h.has_value(), c.attendue.has_value());
        if (h) {
            EXPECT_NEAR(static_cast<double>(*h), static_cast<double>(*c.attendue), c.tolerance);
        }
    }
}

TEST(expression_analytique, valeur_et_derivee_exacte) {
    // Calcite's expression in llnl.dat, and one of each term alone.
    const expression_analytique calcite = {-1.4489e2L, -2.9607e-2L, 2.7609e3L,
                                           6.0233e1L,  2.1502e5L,   0};
    // Each term alone isolates its own derivative, so an error in one cannot be hidden by the
    // others. For the lone 1e3/T term the enthalpy is -1000 * r_ln10, about -19.14 kJ/mol at each
    // temperature.
    const expression_analytique cas[] = {calcite,
                                         {1, 0, 0, 0, 0, 0},
                                         {0, 1e-2L, 0, 0, 0, 0},
                                         {0, 0, 1e3L, 0, 0, 0},
                                         {0, 0, 0, 5, 0, 0},
                                         {0, 0, 0, 0, 1e5L, 0},
                                         {0, 0, 0, 0, 0, 1e-5L}};
    for (const auto& a : cas) {
        for (const reel t : {273.16L, 298.15L, 373.15L, 573.15L}) {
            const reel h = 1e-3L;
            // Central difference, whose error shrinks with the square of h, compared through the
            // van 't Hoff relation: enthalpy = R ln 10 * T² * d(log K)/dT.
            const reel derivee =
                (log_k_analytique(a, t + h) - log_k_analytique(a, t - h)) / (2 * h);
            EXPECT_NEAR(static_cast<double>(enthalpie_analytique(a, t)),
                        static_cast<double>(r_ln10 * t * t * derivee), 1e-6);
        }
    }
    // The terms written out by hand fix the meaning of the coefficient order: constant, T, 1/T,
    // log10 T, 1/T². The derivative check above would not notice a wrong constant.
    EXPECT_NEAR(static_cast<double>(log_k_analytique(calcite, 298.15L)),
                static_cast<double>(-144.89L - 2.9607e-2L * 298.15L + 2760.9L / 298.15L +
                                    60.233L * std::log10(298.15L) +
                                    2.1502e5L / (298.15L * 298.15L)),
                1e-12);
    // A constant expression implies no enthalpy at all.
    EXPECT_EQ(enthalpie_analytique({4, 0, 0, 0, 0, 0}, 298.15L), 0);
}

TEST(ajuste_analytique, termes_selon_le_nombre_de_paires) {
    // Two to five pairs get as many terms as pairs, six and seven stay at five, and the sixth term
    // comes only from eight pairs on. One pair gives 0, since it says nothing about the variation
    // with temperature.
    const struct {
        std::size_t paires, termes;
    } cas[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 6}, {20, 6}};
    for (const auto& c : cas)
        EXPECT_EQ(termes_pour_paires(c.paires), c.termes) << c.paires << " paires";
}

// The pairs of known expressions at llnl.dat's temperatures or at PHREEQC's 0 to 100 grid: a
// fit with the terms those expressions use gives them back, coefficients and values.
TEST(ajuste_analytique, retrouve_les_expressions_dont_viennent_les_paires) {
    // Seven temperatures lead to five terms and the four of grille to four, which is what termes
    // expects below. Neither list contains 25 °C.
    const std::vector<reel> llnl = {0.01L, 60, 100, 150, 200, 250, 300};
    const std::vector<reel> grille = {0, 50, 75, 100};
    const struct {
        const char* nom;
        expression_analytique a;
        const std::vector<reel>* temperatures;
        std::size_t termes;
    } cas[] = {
        // Calcite of llnl.dat: five terms, seven pairs away from 25 °C.
        {"calcite de llnl.dat",
         {-1.4489e2L, -2.9607e-2L, 2.7609e3L, 6.0233e1L, 2.1502e5L, 0},
         &llnl,
         5},
        // van 't Hoff: log K = A1 + A3/T, through any two pairs.
        {"van 't Hoff", {-3.2, 0, 1500, 0, 0, 0}, &grille, 4},
        // A constant heat capacity: A1 + A3/T + A4 log10 T.
        {"capacité calorifique constante", {-60, 0, 2500, 21, 0, 0}, &grille, 4},
        {"quatre termes", {107.8871L, 0.03252849L, -5151.79L, -38.92561L, 0, 0}, &grille, 4},
    };
    for (const auto& c : cas) {
        std::vector<point_log_k> p;
        for (const reel t : *c.temperatures)
            p.push_back({t, log_k_analytique(c.a, t + 273.15L)});
        const auto f = ajuste_analytique(p);
        ASSERT_TRUE(f) << c.nom;
        EXPECT_EQ(f->termes, c.termes) << c.nom;
        EXPECT_LT(f->residu_max, 1e-9L) << c.nom;
        // 25 and 80 °C are in neither list of temperatures, so agreement there shows that the fit
        // holds between the pairs and not only on them.
        for (const reel t : {0.0L, 25.0L, 80.0L})
            if (t <= c.temperatures->back()) {
                EXPECT_NEAR(static_cast<double>(log_k_analytique(f->a, t + 273.15L)),
                            static_cast<double>(log_k_analytique(c.a, t + 273.15L)), 1e-7)
                    << c.nom << " à " << static_cast<double>(t) << " °C";
            }
    }
}

TEST(ajuste_analytique, moindres_carres_et_refus) {
    // Unreadable pairs are dropped before counting: a temperature or log K that is not a number,
    // or -300 °C, below absolute zero. Only 60 °C is left in that case, too little to fit. Two
    // pairs at the same temperature are refused as well.
    const struct {
        const char* nom;
        std::vector<point_log_k> paires;
        std::size_t termes; // 0: refused
        reel constante, residu;
    } cas[] = {
        // One term through three pairs: their mean, one away from the outer two.
        {"moyenne", {{0, 1}, {25, 2}, {50, 3}}, 1, 2, 1},
        {"une seule température", {{25, 2}}, 0, 0, 0},
        {"deux paires à la même température", {{50, 2}, {50, 3}}, 0, 0, 0},
        {"paires illisibles laissées", {{NAN, 1}, {0, NAN}, {-300, 4}, {60, 1}}, 0, 0, 0},
        {"aucune paire", {}, 0, 0, 0},
    };
    for (const auto& c : cas) {
        // The one-term fit must be asked for explicitly; left to itself, the function would choose
        // three terms for three pairs and pass through them. The mean of 1, 2 and 3 is 2, with a
        // largest residual of 1.
        const auto f = c.termes == 1 ? ajuste_analytique(c.paires, 1) : ajuste_analytique(c.paires);
        ASSERT_EQ(f.has_value(), c.termes != 0) << c.nom;
        if (!f) continue;
        EXPECT_EQ(f->termes, c.termes) << c.nom;
        EXPECT_NEAR(static_cast<double>(f->a[0]), static_cast<double>(c.constante), 1e-12);
        EXPECT_NEAR(static_cast<double>(f->residu_max), static_cast<double>(c.residu), 1e-12);
    }
    // More terms than pairs, or than there are, cannot be fitted.
    const std::vector<point_log_k> deux = {{0, 1}, {50, 2}};
    // Three terms exceed the two pairs, 0 fits nothing, and 7 is more than the six coefficients of
    // an expression.
    EXPECT_FALSE(ajuste_analytique(deux, 3));
    EXPECT_FALSE(ajuste_analytique(deux, 0));
    EXPECT_FALSE(ajuste_analytique(deux, 7));
}

// The coefficients are doubles, as a database holds them, and the residual is the one of those
// doubles: what is written is what was measured.
TEST(ajuste_analytique, coefficients_en_doubles) {
    // Eight pairs call for six terms, and the sine cannot be followed exactly by them, so a
    // residual above zero must remain.
    std::vector<point_log_k> p;
    for (const reel t : {0.01L, 60.0L, 100.0L, 150.0L, 200.0L, 250.0L, 300.0L, 350.0L})
        p.push_back({t, 3 + 0.001L * t + std::sin(t / 40)});
    const auto f = ajuste_analytique(p);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->termes, 6u);
    reel pire = 0;
    // The round trip through double changes nothing only if the coefficient was already rounded to
    // a double.
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(f->a[k], static_cast<reel>(static_cast<double>(f->a[k])));
    // The largest deviation is recomputed from the returned coefficients and compared without
    // tolerance. A residual measured before the rounding to double would generally differ in its
    // last digits.
    for (const point_log_k& x : p)
        pire = std::max(pire, std::fabs(log_k_analytique(f->a, x.temperature + 273.15L) - x.log_k));
    EXPECT_EQ(f->residu_max, pire);
    EXPECT_GT(f->residu_max, 0);
}

} // namespace
} // namespace test_temperature
} // namespace kelvarin
