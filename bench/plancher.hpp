#pragma once
// The floor of any load: the text checked as UTF-8 and its lines indexed as views into the one
// buffer. Written plainly and on its own, so that speeding up the program's loader never lowers
// the floor it is held to.

#include "model/texte.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvarin {

/// The lines of `texte` at LF; nullopt when it is not UTF-8.
inline std::optional<std::vector<std::string_view>> plancher_de_chargement(std::string_view texte) {
    if (!est_utf8_valide(texte)) return std::nullopt;
    std::vector<std::string_view> lignes;
    lignes.reserve(static_cast<std::size_t>(std::count(texte.begin(), texte.end(), '\n')) + 1);
    const char* p = texte.data();
    const char* const fin = p + texte.size();
    while (p < fin) {
        const auto* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
        const char* bout = lf ? lf : fin;
        lignes.emplace_back(p, static_cast<std::size_t>(bout - p));
        p = bout + 1;
    }
    return lignes;
}

} // namespace kelvarin
