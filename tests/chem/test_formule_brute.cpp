#include "chem/formule_brute.hpp"
#include "commun/fixtures.hpp"
#include "formats/atomes.hpp"
#include "model/nombres.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin {
namespace test_formule_brute {
namespace {

using compo = array_composeurs_atomiques;
constexpr entier q = numero_charge;

const document& tableau_periodique() {
    static const document doc = [] {
        document d;
        lit_atomes_texte(d, test::texte_atomes());
        return d;
    }();
    return doc;
}

std::string texte(const compo& c) {
    std::string t;
    for (const auto& terme : c)
        t += "(" + std::to_string(terme.numero_atome) + " " + decimal(terme.nombre) + ")";
    return t;
}

TEST(analyse_formule_brute, table_des_formules_acceptees_et_refusees) {
    const struct {
        std::string texte;
        bool acceptee;
        compo attendu; // {nombre, numero_atome} in normal order
    } cas[] = {
        {"Ag2SO4", true, {{4, 8}, {1, 16}, {2, 47}}},
        {"BaSO4", true, {{4, 8}, {1, 16}, {1, 56}}},
        {"HCO3[-]", true, {{-1, q}, {1, 1}, {1, 6}, {3, 8}}},
        {"CO3[2-]", true, {{-2, q}, {1, 6}, {3, 8}}},
        {"NH4[+]", true, {{1, q}, {4, 1}, {1, 7}}},
        {"FeO3H3[3+]", true, {{3, q}, {3, 1}, {3, 8}, {1, 26}}},
        {"Ag[+]", true, {{1, q}, {1, 47}}},
        {"CH3COOH", true, {{4, 1}, {2, 6}, {2, 8}}},
        {"C12H22O11", true, {{22, 1}, {12, 6}, {11, 8}}},
        {"H2.5O", true, {{2.5L, 1}, {1, 8}}},
        {"H0O", true, {{1, 8}}},
        {"[+]", true, {{1, q}}},
        {"[]", true, {}},
        {"H2O[2]", true, {{2, 1}, {1, 8}}},
        {"[0-]", true, {{0, q}}},
        {"Fe", true, {{1, 26}}},
        {"H", true, {{1, 1}}},
        {"HFe[-]", true, {{-1, q}, {1, 1}, {1, 26}}},
        {"Cl[10-]", true, {{-10, q}, {1, 17}}},
        {"", false, {}},
        {"h2o", false, {}},
        {"2H", false, {}},
        {"AGSO4", false, {}},
        {"Cu(NH3)4", false, {}},
        {"Hex", false, {}},
        {"H 2O", false, {}},
        {"H2x", false, {}},
        {"Fe[3+", false, {}},
        {"Na[+]Cl", false, {}},
        {"Na[+]Cl[-]", false, {}},
        {"CO3[x-]", false, {}},
        // Terms read before the fault are dropped: H and O were already added here.
        {"H2OXx3", false, {}},
        {"Xx2", false, {}},      // unknown symbol, although its count is fine
        {"[", false, {}},        // a lone opening bracket is not a group
        {"H2O[-2-]", false, {}}, // a sign inside the magnitude would flip the charge
        {"H2O[+2+]", false, {}},
        {"H2 O", false, {}}, // blanks are refused wherever they stand
        {"H2\tO", false, {}},
        {"CO3[ 2-]", false, {}},
        {"CO3[2 -]", false, {}},
        {"C1e2", true, {{100, 6}}}, // an exponent is an ordinary real count
        {"H1e99999", false, {}},    // a count out of range does not convert
        // Each count is finite but their sum is not: an infinite count would render as "Binf".
        {"B1e4932B1e4932", false, {}},
        {"B1e4932", true, {{1e4932L, 5}}},
        {"O[99999999999+]", false, {}},
        {std::string("H\0O", 3), false, {}},
        {"Hé", false, {}},
    };
    compo c;
    for (const auto& k : cas) {
        c = {{7, 7}}; // leftovers must go
        EXPECT_EQ(analyse_formule_brute(tableau_periodique(), k.texte, c), k.acceptee) << k.texte;
        EXPECT_EQ(texte(c), texte(k.attendu)) << k.texte;
    }
}

// Every short byte string over the characters that matter to the grammar must come back
// either rejected with an empty composition, or accepted in normal form: no read past the end
// (checked under the sanitizer build), no leftovers, no exception.
TEST(analyse_formule_brute, toute_suite_d_octets_courte_donne_un_verdict_propre) {
    const std::string alphabet("HeOx2.[]+- \0\xC3(", 14);
    std::vector<std::string> textes = {""};
    for (int longueur = 1; longueur <= 4; ++longueur) {
        std::vector<std::string> suivants;
        for (const auto& t : textes)
            if (t.size() + 1 == static_cast<std::size_t>(longueur))
                for (char c : alphabet)
                    suivants.push_back(t + c);
        textes.insert(textes.end(), suivants.begin(), suivants.end());
    }
    compo c;
    for (const auto& t : textes) {
        if (!analyse_formule_brute(tableau_periodique(), t, c)) {
            ASSERT_TRUE(c.empty()) << t;
            continue;
        }
        for (std::size_t i = 1; i < c.size(); ++i)
            ASSERT_LT(c[i - 1].numero_atome, c[i].numero_atome) << t;
    }
}

} // namespace
} // namespace test_formule_brute
} // namespace kelvarin
