#pragma once
// The kinds of species under every name the program gives them: table code, word of the base
// file, item of the edit dialog's kind list, answer of the add command's kind question, word of
// `kelvarin-cli ajoute --nature`. Every conversion between two of them reads this one table.

#include "model/modif_1.hpp"

#include <array>
#include <string_view>

namespace kelvarin {

struct nature_espece {
    entier table = table_aucune;
    std::string_view mot;      ///< in the base file, after "<Typegenerique>"
    std::string_view libelle;  ///< caption in the edit dialog's kind list
    int index_fiche = -1;      ///< item of that list; -1: not shown there
    std::string_view reponse;  ///< answer of the add command's kind question; "": not offered
    std::string_view mot_cli;  ///< word of `ajoute --nature`; "": not offered
};

/// In the order of the dialog's kind list, then the gas, which no dialog offers.
inline constexpr std::array<nature_espece, 5> natures = {{
    {table_aqueuse, "aqueux", "Aqueux (non organique)", 0, "Non solide, non organique", "aqueux"},
    {table_minerale, "mineral", "Solide", 1, "Solide", "solide"},
    {table_organique, "organique", "Organique", 2, "Non solide, organique", "organique"},
    {table_de_base, "de_base", "De base", 3, "", ""},
    {table_gazeuse, "gazeux", "", -1, "", ""},
}};

/// The kind of a table code; the empty kind (table_aucune) for any other code.
constexpr nature_espece nature_de_table(entier table) {
    for (const nature_espece& n : natures)
        if (n.table == table) return n;
    return {};
}

/// The kind shown as item `index` of the dialog's kind list; the empty kind for none.
constexpr nature_espece nature_de_fiche(int index) {
    for (const nature_espece& n : natures)
        if (n.index_fiche >= 0 && n.index_fiche == index) return n;
    return {};
}

} // namespace kelvarin
