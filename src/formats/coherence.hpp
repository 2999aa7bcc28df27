#pragma once
// The guarantee behind every save: `lignes_base`, read again, gives back the tables in memory.

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <variant>

namespace kelvarin {

/// The bytes a save of `doc` writes now (`octets_lignes` of `lignes_base`), once they are read
/// again as a fresh load of a file holding them would read them (no larger than the loader
/// accepts, decoded, split at their line ends, read into tables) and found to give back every
/// line of `lignes_base` and the tables: the same records in the same order with the same
/// stored values and block positions, the lines of the version and date, and
/// `liste_identifiants` holding exactly the identifiers of the base, aqueous, mineral and
/// organic species. Otherwise a message whose detail names the first difference (a line
/// holding a line break, a NUL or bytes that are not UTF-8 is named with its number).
std::variant<std::string, message_utilisateur> octets_verifies(const document& doc);

/// `octets_verifies` without the bytes: nullopt when all agree.
std::optional<message_utilisateur> verifie_coherence(const document& doc);

} // namespace kelvarin
