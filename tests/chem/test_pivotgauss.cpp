/*
 * Checks the Gaussian elimination that turns a matrix of conservation rows by species columns into
 * reactions, conservation laws and a text per species. Most tests go through resout, which derives
 * the dimensions from its inputs and lets depuis rename the result; one calls pivot_gauss directly
 * to announce dimensions larger than its arrays. Small cases compare coefficients and texts
 * exactly, while the large and the random matrices are judged by properties: conserved rows, whole
 * coefficients, no common factor. The last two tests cover the cutting of long texts at UTF-8
 * character boundaries.
 */
#include "chem/pivotgauss.hpp"
#include "formats/decodage.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_pivotgauss {
namespace {

// The solver's outputs under short names.
struct solution {
    int rang = -1;
    int nombre_reactions = -1;
    tableaustring reactions, conservation, especes;
    matricereelle matrice_conservation, matrice_reactions;
    tableaureel totaux, enthalpies, log_k;
    reel produit_pivots = 0;
};

// Fills the aggregate by position, so this list must follow the declaration order of solution.
// Neighbouring fields often share a type, such as the three text tables, and swapping two of them
// would still compile while the tests read the wrong table. The argument is taken by value so that
// its tables can be moved out.
solution depuis(solution_pivot p) {
    return {p.rang,
            p.nombre_reactions,
            std::move(p.textes_reactions),
            std::move(p.textes_conservation),
            std::move(p.textes_especes),
            std::move(p.matrice_conservation),
            std::move(p.matrice_reactions),
            std::move(p.totaux_conservation),
            std::move(p.enthalpies_reactions),
            std::move(p.log_k_reactions),
            p.produit_pivots};
}

// Takes the number of species from noms and the number of rows from matrice, so an empty noms
// announces zero species even when the rows hold entries. espece_normee counts from 1 and picks
// the species whose coefficient is scaled to 1; 0 asks for no scaling. As the default is 1, tests
// about whole coefficients must pass 0.
solution resout(const matricereelle& matrice, const tableaustring& noms, int espece_normee = 1,
                const tableaureel& quantites = {}, const tableaureel& enthalpies = {},
                reel temperature = 298) {
    return depuis(pivot_gauss(matrice, quantites, static_cast<int>(noms.size()),
                              static_cast<int>(matrice.size()), noms, enthalpies, temperature,
                              espece_normee));
}

// Coefficients as texts, so that a failure shows them readably and 0.25 compares exactly.
std::vector<std::string> textes(const tableaureel& ligne) {
    std::vector<std::string> t;
    for (reel x : ligne)
        t.push_back(decimal(x));
    return t;
}

// Every reaction must conserve every row of the matrix it came from.
void verifie_conservation(const matricereelle& matrice, const solution& s) {
    for (const auto& reaction : s.matrice_reactions)
        for (const auto& ligne : matrice) {
            // The sum pairs input columns with coefficients, so it vanishes only if
            // matrice_reactions is in input order, not in the order left by column swaps. For
            // water the first row gives 1*1 + 2*(-1) + 1*1 = 0.
            reel somme = 0;
            for (std::size_t j = 0; j < ligne.size(); ++j)
                somme += ligne[j] * reaction[j];
            // A fatal assertion leaves only this function, which must therefore return void; a
            // caller that has to stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_NEAR(static_cast<double>(somme), 0, 1e-6);
        }
}

const tableaustring noms_eau = {"OH[-]", "H2O", "H[+]"};
// Rows are H, O and charge. The charge row equals the H row minus twice the O row, so the rank is
// 2 and 3 - 2 = 1 reaction remains.
const matricereelle matrice_eau = {{1, 2, 1}, {1, 1, 0}, {-1, 0, 1}};

TEST(pivot_gauss, autoprotolyse_de_l_eau_textes_au_caractere_pres) {
    const solution s = resout(matrice_eau, noms_eau);
    EXPECT_EQ(s.rang, 2);
    EXPECT_EQ(s.nombre_reactions, 1);
    ASSERT_EQ(s.matrice_reactions.size(), 1u);
    EXPECT_EQ(textes(s.matrice_reactions[0]), (std::vector<std::string>{"1", "-1", "1"}));
    EXPECT_EQ(s.reactions, (tableaustring{"H2O = OH[-] + H[+]"}));
    // The laws are the reduced rows (1, 0, -1) and (0, 1, 1). Without initial amounts their totals
    // read 0 mol.
    EXPECT_EQ(s.conservation,
              (tableaustring{"N( OH[-] ) - N( H[+] ) = 0 mol", "N( H2O ) + N( H[+] ) = 0 mol"}));
    // X1 is the extent of the first reaction, so the signs repeat the coefficients 1, -1, 1.
    EXPECT_EQ(s.especes,
              (tableaustring{"N( OH[-] ) =  +X1", "N( H2O ) =  -X1", "N( H[+] ) =  +X1"}));
    EXPECT_EQ(s.produit_pivots, 1);
}

TEST(pivot_gauss, quantites_donnent_les_totaux_et_les_textes_en_mol) {
    const solution s = resout(matrice_eau, noms_eau, 1, {0.1L, 55.5L, 0.2L});
    // The reduced rows applied to the amounts: 0.1 - 0.2 = -0.1 for the first, 55.5 + 0.2 = 55.7
    // for the second.
    EXPECT_EQ(textes(s.totaux), (std::vector<std::string>{"-0.1", "55.7"}));
    EXPECT_EQ(s.conservation, (tableaustring{"N( OH[-] ) - N( H[+] ) = -0.1 mol",
                                             "N( H2O ) + N( H[+] ) = 55.7 mol"}));
    EXPECT_EQ(s.especes, (tableaustring{"N( OH[-] ) = 0.1 mol  +X1", "N( H2O ) = 55.5 mol  -X1",
                                        "N( H[+] ) = 0.2 mol  +X1"}));
}

const tableaustring noms_fer = {"Fe[3+]", "H2O", "Fe[2+]", "O2(aq)", "H[+]"};
const matricereelle matrice_fer = {
    {0, 2, 0, 0, 1}, // H
    {0, 1, 0, 2, 0}, // O
    {1, 0, 1, 0, 0}, // Fe
    {3, 0, 2, 0, 1}, // charge
};

TEST(pivot_gauss, oxydation_du_fer_multiplicateur_puis_normalisation) {
    // The whole-number solution is (-4, -2, 4, 1, 4), and normalising divides it by the
    // coefficient of the chosen species. Species 1 divides by -4, giving (1, 0.5, -1, -0.25, -1),
    // and the change of sign swaps the two sides of the equation. Species 4 already has 1, so
    // nothing changes. With five species, 6 is out of range and behaves like 0.
    const struct {
        int espece_normee;
        std::vector<std::string> coefficients;
        std::string texte;
    } cas[] = {
        {0, {"-4", "-2", "4", "1", "4"}, "4 Fe[3+] + 2 H2O = 4 Fe[2+] + O2(aq) + 4 H[+]"},
        {6, {"-4", "-2", "4", "1", "4"}, "4 Fe[3+] + 2 H2O = 4 Fe[2+] + O2(aq) + 4 H[+]"},
        {1, {"1", "0.5", "-1", "-0.25", "-1"}, "Fe[2+] + 0.25 O2(aq) + H[+] = Fe[3+] + 0.5 H2O"},
        {4, {"-4", "-2", "4", "1", "4"}, "4 Fe[3+] + 2 H2O = 4 Fe[2+] + O2(aq) + 4 H[+]"},
        {2, {"2", "1", "-2", "-0.5", "-2"}, "2 Fe[2+] + 0.5 O2(aq) + 2 H[+] = 2 Fe[3+] + H2O"},
    };
    for (const auto& k : cas) {
        const solution s = resout(matrice_fer, noms_fer, k.espece_normee);
        EXPECT_EQ(s.rang, 4);
        EXPECT_EQ(s.produit_pivots, 4) << "the pivot -4 of the fourth step";
        ASSERT_EQ(s.nombre_reactions, 1);
        EXPECT_EQ(textes(s.matrice_reactions[0]), k.coefficients) << k.espece_normee;
        EXPECT_EQ(s.reactions, tableaustring{k.texte}) << k.espece_normee;
    }
    const solution s = resout(matrice_fer, noms_fer);
    EXPECT_EQ(
        s.conservation,
        (tableaustring{"N( Fe[3+] ) + N( H[+] ) = 0 mol", "2 N( H2O ) + N( H[+] ) = 0 mol",
                       "N( Fe[2+] ) - N( H[+] ) = 0 mol", "4 N( O2(aq) ) - N( H[+] ) = 0 mol"}));
    // Spacing is part of the comparison: a coefficient of 1 or -1 prints as a bare sign, 0.5 as "+
    // 0.5 X1" and -0.25 as "-0.25 X1".
    EXPECT_EQ(s.especes,
              (tableaustring{"N( Fe[3+] ) =  +X1", "N( H2O ) = + 0.5 X1", "N( Fe[2+] ) =  -X1",
                             "N( O2(aq) ) =  -0.25 X1", "N( H[+] ) =  -X1"}));
    EXPECT_EQ(textes(s.matrice_conservation[1]),
              (std::vector<std::string>{"0", "2", "0", "0", "1"}));
}

TEST(pivot_gauss, matrice_non_entiere_sans_recherche_de_multiplicateur) {
    // A single fractional entry is enough to skip the multiplier. The free species H[+] then keeps
    // the coefficient 1 and O2(aq) gets 1/5 = 0.2; oxygen still balances, as -0.5 + 2.5 * 0.2 = 0.
    matricereelle matrice = matrice_fer;
    matrice[1][3] = 2.5L; // O2(aq) given 2.5 oxygens: the pivot -5 is no longer counted
    const solution s = resout(matrice, noms_fer, 0);
    EXPECT_EQ(s.produit_pivots, 1);
    ASSERT_EQ(s.nombre_reactions, 1);
    EXPECT_EQ(textes(s.matrice_reactions[0]),
              (std::vector<std::string>{"-1", "-0.5", "1", "0.2", "1"}));
    verifie_conservation(matrice, s);
}

TEST(pivot_gauss, colonne_nulle_et_espece_hors_reaction) {
    // Columns: a species absent from every row, then Cl[-] which no reaction can involve.
    const tableaustring noms = {"OH[-]", "H2O", "H[+]", "Inconnue", "Cl[-]"};
    // After the pivots on OH[-] and H2O nothing is left in the H[+] column, so Cl[-] supplies the
    // third pivot. Five columns less rank 3 leave H[+] and Inconnue free, and only H[+] yields a
    // reaction.
    const matricereelle matrice = {
        {1, 2, 1, 0, 0},   // H
        {1, 1, 0, 0, 0},   // O
        {0, 0, 0, 0, 1},   // Cl
        {-1, 0, 1, 0, -1}, // charge
    };
    const solution s = resout(matrice, noms);
    EXPECT_EQ(s.rang, 3);
    EXPECT_EQ(s.nombre_reactions, 1) << "the zero column is no reaction";
    EXPECT_EQ(s.reactions, tableaustring{"H2O = OH[-] + H[+]"});
    ASSERT_EQ(s.especes.size(), 5u);
    // Texts follow the columns after pivoting: Cl[-] was swapped into the third column.
    EXPECT_EQ(s.especes,
              (tableaustring{"N( OH[-] ) =  +X1", "N( H2O ) =  -X1", "N( Cl[-] ) = 0 mol",
                             "N( Inconnue ) = 0 mol", "N( H[+] ) =  +X1"}));
    EXPECT_EQ(textes(s.matrice_reactions[0]), (std::vector<std::string>{"1", "-1", "1", "0", "0"}))
        << "back in the input order";
    // Cl[-] sat in the third column during the elimination; its 1 must be back at index 4, its
    // place in the input.
    EXPECT_EQ(textes(s.matrice_conservation[2]),
              (std::vector<std::string>{"0", "0", "0", "0", "1"}));
}

TEST(pivot_gauss, petits_pivots_arrondis_ou_gardes) {
    // 1e-11 counts as zero: B becomes the pivot, and A, now a zero column, yields no reaction.
    // 1e-9 is kept as a pivot: 1e-9 A + B = 0 gives B = -1e-09 once A is normalised to 1.
    const struct {
        reel entree;
        int nombre_reactions;
        tableaustring especes; // their order shows which column became the pivot
    } cas[] = {
        {1e-11L, 0, {"N( B ) = 0 mol", "N( A ) = 0 mol"}},
        {1e-9L, 1, {"N( A ) =  +X1", "N( B ) =  -1e-09 X1"}},
        {0, 0, {"N( B ) = 0 mol", "N( A ) = 0 mol"}},
    };
    for (const auto& k : cas) {
        const solution s = resout({{k.entree, 1}}, {"A", "B"});
        EXPECT_EQ(s.rang, 1) << decimal(k.entree);
        EXPECT_EQ(s.nombre_reactions, k.nombre_reactions) << decimal(k.entree);
        EXPECT_EQ(s.especes, k.especes) << decimal(k.entree);
    }
}

TEST(pivot_gauss, matrices_degenerees) {
    // Rank 0 must still give a text for each species, even when the matrix has no row at all. The
    // rows (1, 2), (2, 4) and (3, 6) are multiples of one another, so one pivot remains and A = -2
    // B. The last case has entries but no names, hence zero species and empty results.
    const struct {
        matricereelle matrice;
        tableaustring noms;
        int rang;
        tableaustring especes;
    } cas[] = {
        {{{2}}, {"A"}, 1, {"N( A ) = 0 mol"}},
        {{{0}}, {"A"}, 0, {"N( A ) = 0 mol"}},
        {{}, {"A", "B"}, 0, {"N( A ) = 0 mol", "N( B ) = 0 mol"}},
        {{{0, 0}, {0, 0}}, {"A", "B"}, 0, {"N( A ) = 0 mol", "N( B ) = 0 mol"}},
        {{{1, 2}, {2, 4}, {3, 6}}, {"A", "B"}, 1, {"N( A ) =  -2 X1", "N( B ) =  +X1"}},
        {{{1}, {1}}, {}, 0, {}},
    };
    for (const auto& k : cas) {
        const solution s = resout(k.matrice, k.noms, 0);
        EXPECT_EQ(s.rang, k.rang);
        EXPECT_EQ(s.especes, k.especes);
        // One law per pivot and one text per reaction, including when either count is zero.
        EXPECT_EQ(s.conservation.size(), static_cast<std::size_t>(s.rang));
        EXPECT_EQ(s.reactions.size(), static_cast<std::size_t>(s.nombre_reactions));
    }
}

// Counts larger than the arrays passed must read missing entries as zeros, not past the end.
TEST(pivot_gauss, tableaux_plus_courts_que_les_nombres_annonces) {
    // Three species and two rows are announced, but only one row of two entries and one name are
    // passed. Padded with zeros, the row reads (1, 1, 0): the second species reacts with A under
    // an empty name, hence " = A", and the third column, all zeros, yields no reaction.
    const solution s = depuis(pivot_gauss({{1, 1}}, {}, 3, 2, {"A"}, {}, 298, 1));
    EXPECT_EQ(s.rang, 1);
    EXPECT_EQ(s.nombre_reactions, 1);
    EXPECT_EQ(s.reactions, tableaustring{" = A"});
    EXPECT_EQ(s.especes.size(), 3u);
}

TEST(pivot_gauss, enthalpie_libre_et_log_k) {
    // Water's ionic product: log K = -14 for the reaction H2O = OH[-] + H[+].
    const reel dg = 14 * 298 * constante_gaz * ln_10;
    // With coefficients 1, -1, 1, a value of -dg on H2O makes the reaction's sum +dg, and log K =
    // -dg / (R T ln 10) = -14 at the default 298.
    const solution s = resout(matrice_eau, noms_eau, 1, {}, {0, -dg, 0});
    ASSERT_EQ(s.log_k.size(), 1u);
    EXPECT_NEAR(static_cast<double>(s.enthalpies[0]), static_cast<double>(dg), 1e-6);
    EXPECT_NEAR(static_cast<double>(s.log_k[0]), -14, 1e-12);

    const solution zero_kelvin = resout(matrice_eau, noms_eau, 1, {}, {0, -dg, 0}, 0);
    EXPECT_EQ(zero_kelvin.log_k, tableaureel{0}) << "no division by a zero temperature";
}

// The largest matrices the balancing builds: 103 elements and the charge, any number of
// species. Pivots of several hundreds make the product of pivots astronomically large; the
// multiplier search must still end, and every reaction must conserve every row.
TEST(pivot_gauss, grande_matrice_a_grands_pivots_se_termine_et_conserve) {
    // The left 104 by 104 block is diagonal, from 500 to 603, so the rank equals the number of
    // rows and each of the 26 columns beyond it gives one reaction.
    const int lignes = 104, colonnes = 130;
    matricereelle matrice(lignes, tableaureel(colonnes, 0));
    unsigned graine = 12345;
    for (int r = 0; r < lignes; ++r) {
        matrice[r][r] = 500 + r;
        for (int c = lignes; c < colonnes; ++c) {
            // Unsigned arithmetic wraps by definition and the seed is fixed, so the matrix is the
            // same on each run. The draw takes upper bits because the low bits of such a generator
            // repeat after short cycles.
            graine = graine * 1103515245u + 12345u;
            matrice[r][c] = static_cast<reel>((graine >> 16) % 7);
        }
    }
    tableaustring noms(colonnes);
    for (int c = 0; c < colonnes; ++c)
        noms[c] = "E" + std::to_string(c + 1);
    const solution s = resout(matrice, noms);
    EXPECT_EQ(s.rang, lignes);
    EXPECT_EQ(s.nombre_reactions, colonnes - lignes);
    // With the diagonal entries as pivots, the product exceeds 500 to the power 104, about 1e280.
    EXPECT_GT(s.produit_pivots, static_cast<reel>(multiplicateur_maximal));
    verifie_conservation(matrice, s);
}

// Integer matrices must give integer reactions, and the multiplier must be the smallest one:
// a common factor left in a reaction means the search stopped too late.
TEST(pivot_gauss, matrices_entieres_donnent_des_reactions_entieres_sans_facteur_commun) {
    unsigned graine = 2024;
    const auto tirage = [&graine](unsigned n) {
        graine = graine * 1103515245u + 12345u;
        return (graine >> 16) % n;
    };
    for (int essai = 0; essai < 3000; ++essai) {
        const auto lignes = 1 + tirage(6), colonnes = 1 + tirage(8);
        matricereelle matrice(lignes, tableaureel(colonnes));
        // Entries run from -3 to 4. The cast to int must come before the subtraction, since an
        // unsigned 0 - 3 would wrap to a huge value.
        for (auto& ligne : matrice)
            for (reel& x : ligne)
                x = static_cast<reel>(static_cast<int>(tirage(8)) - 3);
        // Normalisation is off: dividing by a species' coefficient could bring fractions back.
        const solution s = resout(matrice, tableaustring(colonnes, "X"), 0);
        ASSERT_NO_FATAL_FAILURE(verifie_conservation(matrice, s));
        for (const auto& reaction : s.matrice_reactions) {
            // gcd(0, x) is |x|, so 0 is a neutral start, and signs or absent species do not
            // disturb the result. A reaction (2, -4, 0) would end at 2 and fail.
            long long pgcd = 0;
            for (reel x : reaction) {
                ASSERT_EQ(x, std::rint(x)) << "trial " << essai;
                pgcd = std::gcd(pgcd, static_cast<long long>(x));
            }
            ASSERT_EQ(pgcd, 1) << "trial " << essai;
        }
    }
}

TEST(coupe_utf8, jamais_au_milieu_d_un_caractere) {
    // The limit counts bytes, and a character that does not fit whole is dropped whole. With the
    // euro sign, 2 bytes would hold the letter and one byte of three, so only "a" stays; in the
    // last case nothing fits and the result is empty.
    const struct {
        std::string texte;
        std::size_t longueur;
        std::string attendu;
    } cas[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"ab\xC3\xA9", 3, "ab"}, // é would be cut in half
        {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC", 2, "a"},      // euro sign, three bytes
        {"a\xF0\x9F\x98\x80z", 4, "a"}, // four-byte character
        {"\xC3\xA9", 1, ""},
    };
    for (const auto& k : cas)
        EXPECT_EQ(coupe_utf8(k.texte, k.longueur), k.attendu) << k.texte;
}

TEST(pivot_gauss, textes_longs_coupes_a_255_octets_en_utf8_valide) {
    // Forty species with accented names, all in one reaction with the first.
    const int n = 40;
    tableaustring noms(n);
    matricereelle matrice(1, tableaureel(n, 1));
    for (int j = 0; j < n; ++j)
        noms[j] = "Espèce_é" + std::to_string(j);
    // The names alone take 470 bytes, ten of 11 and thirty of 12, so the single law cannot fit and
    // must be cut. Its total is 40 * 1.5 = 60 mol.
    const solution s = resout(matrice, noms, 1, tableaureel(n, 1.5L));
    for (const auto* lignes : {&s.reactions, &s.conservation, &s.especes})
        for (const std::string& ligne : *lignes)
            EXPECT_TRUE(est_utf8_valide(ligne)) << ligne;
    ASSERT_EQ(s.conservation.size(), 1u);
    const std::string& loi = s.conservation[0];
    const std::string fin = " = 60 mol";
    ASSERT_GT(loi.size(), fin.size());
    EXPECT_EQ(loi.substr(loi.size() - fin.size()), fin) << "the total follows the cut terms";
    // The limit applies to the terms alone; the total is added after the cut, so the whole law may
    // be longer than the limit. The species texts below must fit as a whole.
    EXPECT_LE(loi.size() - fin.size(), longueur_tampon_texte);
    EXPECT_GT(loi.size() - fin.size(), longueur_tampon_texte - 12) << "cut near the limit";
    for (const std::string& ligne : s.especes)
        EXPECT_LE(ligne.size(), longueur_tampon_texte);
}

} // namespace
} // namespace test_pivotgauss
} // namespace kelvarin
