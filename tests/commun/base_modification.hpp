/*
 * Supplies one complete base as text, ready to be loaded or edited by a test. Six base species
 * come first, then the aqueous, mineral, organic and gaseous ones formed from them, each after the
 * species its composition names; Trona(s), for instance, uses CO2(aq) and so stands after it. The
 * base species carry their atoms, molar mass and representative element, while the others carry a
 * composition and log K values instead. The result is built anew at each call, so a test may
 * change its copy freely.
 */
#pragma once
// A small base with one species of every kind the edit dialog shows, and the oddities the
// modify command must survive: a neutral aqueous species whose formula is a word of its own
// identifier, an organic species without "<Genre>", a synonym and a formula line that equal a
// base species' identifier, a gas formed from a base species.

#include "commun/fixtures.hpp"

#include <string>

namespace kelvarin::test {

// The formulas and charges given for the formed species agree with their compositions, so a change
// to one has to be carried to the others. CO2(aq) is CO3[2-] + 2 H[+] - H2O: one C, 3 - 1 = 2 O, 2
// - 2 = 0 H, charge -2 + 2 = 0. Trona(s) adds CO3[2-], Ca[2+] and CO2(aq), which gives CaC2O5.
// Fe[3+] needs fractional terms: 0.25 O2(aq) brings 0.5 O and -0.5 H2O takes it away, along with
// the H of H[+], while the charge is 2 + 1 = 3.
inline std::string texte_base_modification() {
    // Each literal becomes one line of the base, so names with spaces such as "Ion ferrique" stay
    // whole. The commas matter: two adjacent literals without one are joined by the language into
    // a single line. Some irregular entries are there to be kept: H2O and O2(aq) share the
    // representative element O, Trona(s) has two log K pairs with the one at 25 last, its synonym
    // is the identifier CO3[2-], Acetate[-] has no "<Genre>" where CH4(aq) has one, and CO2(g)
    // gives its formula under "<Formule brute>" with no closing line.
    return entete() + lignes({
                          // clang-format off
        "<Element>", "<Identifiant>", "H2O", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
        "<Soustype>", "molecule", "</Soustype>", "<Charge>", "0", "</Charge>",
        "<Atomes constitutifs>", "2", "H", "1", "O", "</Atomes constitutifs>",
        "<Massemolaire>", "18.015", "</Massemolaire>", "<Representant de l'element>", "O", "</Representant de l'element>", "</Element>",

        "<Element>", "<Identifiant>", "H[+]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
        "<Soustype>", "cation_simple", "</Soustype>", "<Charge>", "1", "</Charge>",
        "<Conductivite>", "349.6", "</Conductivite>",
        "<Atomes constitutifs>", "1", "H", "</Atomes constitutifs>",
        "<Massemolaire>", "1.008", "</Massemolaire>", "<Representant de l'element>", "H", "</Representant de l'element>",
        "<Rayon>", "9", "</Rayon>", "</Element>",

        "<Element>", "<Identifiant>", "O2(aq)", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
        "<Charge>", "0", "</Charge>",
        "<Atomes constitutifs>", "2", "O", "</Atomes constitutifs>",
        "<Massemolaire>", "31.998", "</Massemolaire>", "<Representant de l'element>", "O", "</Representant de l'element>", "</Element>",

        "<Element>", "<Identifiant>", "CO3[2-]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
        "<Charge>", "-2", "</Charge>", "<Conductivite>", "138.6", "</Conductivite>",
        "<Atomes constitutifs>", "1", "C", "3", "O", "</Atomes constitutifs>",
        "<Massemolaire>", "60.009", "</Massemolaire>", "<Representant de l'element>", "C", "</Representant de l'element>",
        "<Rayon>", "4.5", "</Rayon>", "</Element>",

        "<Element>", "<Identifiant>", "Fe[2+]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
        "<Soustype>", "cation_simple", "</Soustype>", "<Charge>", "2", "</Charge>", "<Conductivite>", "108", "</Conductivite>",
        "<Atomes constitutifs>", "1", "Fe", "</Atomes constitutifs>",
        "<Massemolaire>", "55.845", "</Massemolaire>", "<Representant de l'element>", "Fe", "</Representant de l'element>",
        "<Rayon>", "6", "</Rayon>", "</Element>",

        "<Element>", "<Identifiant>", "Ca[2+]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
        "<Soustype>", "cation_simple", "</Soustype>", "<Charge>", "2", "</Charge>", "<Conductivite>", "119", "</Conductivite>",
        "<Atomes constitutifs>", "1", "Ca", "</Atomes constitutifs>",
        "<Massemolaire>", "40.078", "</Massemolaire>", "<Representant de l'element>", "Ca", "</Representant de l'element>",
        "<Rayon>", "6", "</Rayon>", "</Element>",

        "<Element>", "<Identifiant>", "HCO3[-]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
        "<Soustype>", "acide", "</Soustype>", "<Charge>", "-1", "</Charge>", "<Conductivite>", "44.31", "</Conductivite>",
        "<Formulebrute>", "HCO3[-]", "</Formulebrute>", "<Rayon>", "5.4", "</Rayon>",
        "<Composition>", "1", "CO3[2-]", "1", "H[+]", "</Composition>",
        "<Thermo>", "<Log K>", "10.329", "25", "</Log K>", "<Enthalpie>", "-14.899224", "</Enthalpie>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "CO2(aq)", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
        "<Charge>", "0", "</Charge>", "<Formulebrute>", "CO2", "</Formulebrute>",
        "<Composition>", "1", "CO3[2-]", "2", "H[+]", "-1", "H2O", "</Composition>",
        "<Thermo>", "<Log K>", "16.681", "25", "</Log K>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "Fe[3+]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
        "<Synonyme>", "Ion ferrique", "</Synonyme>", "<Soustype>", "cation_simple", "</Soustype>",
        "<Charge>", "3", "</Charge>", "<Conductivite>", "204", "</Conductivite>",
        "<Formulebrute>", "Fe[3+]", "</Formulebrute>", "<Rayon>", "9", "</Rayon>",
        "<Composition>", "1", "Fe[2+]", "1", "H[+]", "0.25", "O2(aq)", "-0.5", "H2O", "</Composition>",
        "<Thermo>", "<Log K>", "8.475", "25", "</Log K>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "Calcite(s)", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
        "<Formulebrute>", "CaCO3", "</Formulebrute>",
        "<Composition>", "1", "CO3[2-]", "1", "Ca[2+]", "</Composition>",
        "<Thermo>", "<Log K>", "8.45", "25", "</Log K>", "<Enthalpie>", "13.1796", "</Enthalpie>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "Trona(s)", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
        "<Synonyme>", "CO3[2-]", "</Synonyme>",
        "<Formulebrute>", "CaC2O5", "</Formulebrute>",
        "<Composition>", "1", "CO3[2-]", "1", "Ca[2+]", "1", "CO2(aq)", "</Composition>",
        "<Thermo>", "<Log K>", "40", "50", "2.5", "25", "</Log K>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "Acetate[-]", "</Identifiant>", "<Typegenerique>", "organique", "</Typegenerique>",
        "<Charge>", "-1", "</Charge>", "<Conductivite>", "40.9", "</Conductivite>",
        "<Formulebrute>", "C2H3O2[-]", "</Formulebrute>",
        "<Composition>", "2", "CO3[2-]", "3", "H[+]", "-2", "O2(aq)", "</Composition>",
        "<Thermo>", "<Log K>", "-33.5", "25", "</Log K>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "CH4(aq)", "</Identifiant>", "<Typegenerique>", "organique", "</Typegenerique>",
        "<Genre>", "alc", "</Genre>", "<Charge>", "0", "</Charge>",
        "<Formulebrute>", "CH4", "</Formulebrute>",
        "<Composition>", "1", "CO3[2-]", "2", "H[+]", "1", "H2O", "-2", "O2(aq)", "</Composition>",
        "<Thermo>", "<Log K>", "-131.049", "25", "</Log K>", "</Thermo>", "</Element>",

        "<Element>", "<Identifiant>", "CO2(g)", "</Identifiant>", "<Typegenerique>", "gazeux", "</Typegenerique>",
        "<Formule brute>", "CO2",
        "<Composition>", "1", "CO3[2-]", "2", "H[+]", "-1", "H2O", "</Composition>",
        "<Thermo>", "<Log K>", "18.149", "25", "</Log K>", "</Thermo>", "</Element>",
        "</Base>",
                          // clang-format on
                      });
}

} // namespace kelvarin::test
