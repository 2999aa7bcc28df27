#pragma once
// The guarantee behind every save: `lignes_base`, read again, gives back the tables in memory.

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>

namespace kelvarin {

/// Reads `lignes_base` again as a load would and compares what it gives with the tables: the
/// same records in the same order with the same stored values and block positions, the lines
/// of the version and date, and `liste_identifiants` holding exactly the identifiers of the
/// base, aqueous, mineral and organic species. nullopt when all agree; otherwise a message
/// whose detail names the first difference.
std::optional<message_utilisateur> verifie_coherence(const document& doc);

} // namespace kelvarin
