/*
 * Writes a whole base as literal text and edits that text without parsing it. base_comparee joins
 * a header, one block per species and the closing line, with each species placed after those its
 * composition names: HCO3[-] comes before CaHCO3[+]. A test passes this string through remplace or
 * remplace_tout to get a variant, and can use bloc_de to cut out the exact text of one species, to
 * replace or remove it. Matching is by characters, so a fragment must keep the layout of lignes:
 * one token per line, line end included.
 */
#pragma once
// A small base with every kind and every field, and the text edits that make other versions of
// it, for the tests that compare two bases and bring species from one into the other.

#include "commun/fixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kelvarin::test {

// Four base species, aqueous species one and two levels above them, a solid with a second
// log K pair, an organic species, a gas: every kind and every field the comparison reads.
inline std::string base_comparee() {
    // clang-format off
    return test::entete() +
        lignes({"<Element>", "<Identifiant>", "H2O", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
                "<Atomes constitutifs>", "2", "H", "1", "O", "</Atomes constitutifs>",
                "<Massemolaire>", "18.015", "</Massemolaire>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "H[+]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
                "<Charge>", "1", "</Charge>", "<Conductivite>", "349.6", "</Conductivite>",
                "<Atomes constitutifs>", "1", "H", "</Atomes constitutifs>",
                "<Massemolaire>", "1.008", "</Massemolaire>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "Ca[2+]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
                "<Synonyme>", "calcium", "</Synonyme>", "<Soustype>", "cation_simple", "</Soustype>",
                "<Charge>", "2", "</Charge>", "<Massemolaire>", "40.078", "</Massemolaire>",
                "<Representant de l'element>", "Ca", "</Representant de l'element>",
                "<Rayon>", "6", "</Rayon>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "CO3[2-]", "</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>",
                "<Charge>", "-2", "</Charge>", "<Atomes constitutifs>", "1", "C", "3", "O", "</Atomes constitutifs>",
                "<Massemolaire>", "60.009", "</Massemolaire>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "CaOH[+]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
                "<Synonyme>", "hydroxyde", "</Synonyme>", "<Soustype>", "complexe", "</Soustype>",
                "<Charge>", "1", "</Charge>", "<Conductivite>", "40", "</Conductivite>",
                "<Formulebrute>", "CaOH[+]", "</Formulebrute>", "<Rayon>", "4", "</Rayon>",
                "<Composition>", "1", "Ca[2+]", "1", "H2O", "-1", "H[+]", "</Composition>",
                "<Thermo>", "<Log K>", "-12.78", "25", "</Log K>", "</Thermo>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "HCO3[-]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
                "<Charge>", "-1", "</Charge>",
                "<Composition>", "1", "H[+]", "1", "CO3[2-]", "</Composition>",
                "<Thermo>", "<Log K>", "10.329", "25", "</Log K>", "<Enthalpie>", "-14.6", "</Enthalpie>",
                "</Thermo>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "CaHCO3[+]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
                "<Charge>", "1", "</Charge>",
                "<Composition>", "1", "Ca[2+]", "1", "HCO3[-]", "</Composition>",
                "<Thermo>", "<Log K>", "1.106", "25", "</Log K>", "</Thermo>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "Calcite(s)", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
                "<Massevolumique>", "2.71", "</Massevolumique>",
                "<Composition>", "1", "Ca[2+]", "1", "CO3[2-]", "</Composition>",
                "<Thermo>", "<Log K>", "8.48", "25", "8.3", "50", "</Log K>", "</Thermo>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "Formiate[-]", "</Identifiant>", "<Typegenerique>", "organique", "</Typegenerique>",
                "<Genre>", "acide", "</Genre>", "<Charge>", "-1", "</Charge>",
                "<Composition>", "1", "HCO3[-]", "1", "H[+]", "</Composition>",
                "<Thermo>", "<Log K>", "3.75", "25", "</Log K>", "</Thermo>", "</Element>"}) +
        lignes({"<Element>", "<Identifiant>", "CO2(g)", "</Identifiant>", "<Typegenerique>", "gazeux", "</Typegenerique>",
                "<Formule brute>", "CO2",
                "<Composition>", "1", "CO3[2-]", "2", "H[+]", "-1", "H2O", "</Composition>",
                "<Thermo>", "<Log K>", "18.16", "25", "</Log K>", "</Thermo>", "</Element>"}) +
        "</Base>\n";
    // clang-format on
}

// `texte` with its only occurrence of `avant` (whole lines) replaced by `apres`.
inline std::string remplace(std::string texte, std::string_view avant, std::string_view apres) {
    const std::size_t p = texte.find(avant);
    // Both checks are non-fatal: a bad fragment marks the test as failed, but the function still
    // returns a text.
    EXPECT_NE(p, std::string::npos) << avant;
    // A short fragment fails here: a line "6" also matches the end of "349.6", so changing the
    // radius of Ca[2+] takes the "<Rayon>" line along with it. When `avant` is absent, p + 1 wraps
    // to 0 and this search finds nothing either, so only the check above fails.
    EXPECT_EQ(texte.find(avant, p + 1), std::string::npos) << "pas unique : " << avant;
    // Calling replace at npos would throw std::out_of_range, so an absent fragment leaves the text
    // unchanged.
    if (p != std::string::npos) texte.replace(p, avant.size(), apres);
    return texte;
}

// Replaces each occurrence of `avant`, which must not be empty. Unlike remplace, it accepts a text
// without any and returns it unchanged, with no test failure.
inline std::string remplace_tout(std::string texte, std::string_view avant,
                                 std::string_view apres) {
    // The search resumes after the inserted text, so an `apres` that contains `avant` is not
    // replaced again: with "a" to "aa", "a-a" becomes "aa-a", then "aa-aa", and the loop ends.
    for (std::size_t p = texte.find(avant); p != std::string::npos;
         p = texte.find(avant, p + apres.size()))
        texte.replace(p, avant.size(), apres);
    return texte;
}

// The lines of the block of `identifiant` in the base text, its "<Element>" line included.
inline std::string bloc_de(const std::string& base, std::string_view identifiant) {
    // The opening tag and the final line end pin the match to the species' own identifier line;
    // HCO3[-] alone would also match inside the composition of CaHCO3[+]. The identifier must be
    // present in the base.
    const std::size_t id = base.find("<Identifiant>\n" + std::string(identifiant) + "\n");
    const std::size_t debut = base.rfind("<Element>\n", id);
    const std::string fin = "</Element>\n";
    // The length runs to the end of the closing line: with the block at 100 and its closing line
    // found at 300, it is 300 + 11 - 100 = 211.
    return base.substr(debut, base.find(fin, id) + fin.size() - debut);
}

} // namespace kelvarin::test
