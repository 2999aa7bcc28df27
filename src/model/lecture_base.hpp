#pragma once
// The base file reader: header and element blocks of the five kinds, into the tables.

#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

/// A fault found while reading: 1-based line number (0 when it concerns the whole file).
struct erreur_lecture {
    std::size_t ligne = 0;
    std::string message;
};

/// Reads the header and blocks of `lignes` into the five tables, `version_base`, `date_base`,
/// the lines of the version and date, and each record's block position (tables emptied first;
/// the periodic table must be filled). Stops at the first fault and returns it; nullopt means
/// the whole base was read.
std::optional<erreur_lecture> lit_blocs(document& doc, const liste_lignes& lignes);

} // namespace kelvarin
