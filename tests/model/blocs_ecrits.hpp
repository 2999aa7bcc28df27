#pragma once
// What the tests of the base writer, the sort and the save share: a fixed clock and element
// blocks in the shape the program writes them.

#include "commun/fixtures.hpp"
#include "formats/ecriture_base.hpp"

#include <string>
#include <string_view>

namespace kelvarin::test {

inline const instant aout_2023{2023, 8, 5, 14, 3, 7}; // "5-8-23 14:03:07"

inline horloge fixe(instant t) {
    return [t] { return t; };
}

/// A block of kind `type` ("de_base", "aqueux", ...); gases take the shape of aqueous species.
inline std::string bloc(std::string_view id, std::string_view type) {
    if (type == "de_base")
        return lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>", type,
                       "</Typegenerique>", "<Representant de l'element>", "H",
                       "</Representant de l'element>", "</Element>"});
    return lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>", type,
                   "</Typegenerique>", "<Composition>", "1", "H[+]", "</Composition>", "<Thermo>",
                   "<Log K>", "1", "25", "</Log K>", "</Thermo>", "</Element>"});
}

} // namespace kelvarin::test
