#pragma once
// The base file reader: header and element blocks of the five kinds, into the tables.

#include "model/edition.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <variant>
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

/// The record that `lignes`, one whole block from its "<Element>" line to its last line, reads
/// as, atoms named by `doc`'s atoms file; terms are left unresolved and nothing is derived. The
/// refusal says why the lines cannot be a block of `doc`: they do not read as exactly one
/// block, a value line cannot stand on its line (`refus_valeur`), or an element of a base
/// species' atoms or representative is not in the atoms file.
std::variant<enregistrement, message_utilisateur>
lit_bloc_seul(const document& doc, const std::vector<std::string>& lignes);

} // namespace kelvarin
