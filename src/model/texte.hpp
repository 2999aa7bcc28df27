#pragma once
// Small text rules shared by the reader, the writer and the commands.

#include <string>
#include <string_view>

namespace kelvarin {

/// A tag is recognised when the line contains it anywhere: "  <Version> v" holds "<Version>".
inline bool contient(std::string_view ligne, std::string_view balise) {
    return ligne.find(balise) != std::string_view::npos;
}

/// `c` lowered when it is an ASCII capital A..Z; every other byte, accented letters' included,
/// is kept.
inline char minuscule_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `texte` with only the ASCII capitals A..Z lowered; every other byte is kept, so accented
/// letters keep their case: "ACIDE Éthanoïque" gives "acide Éthanoïque".
inline std::string minuscules_ascii(std::string_view texte) {
    std::string resultat(texte);
    for (char& c : resultat)
        c = minuscule_ascii(c);
    return resultat;
}

} // namespace kelvarin
