#pragma once
// The periodic table file "atomes.ato": entries of three lines (number, symbol, label).

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

inline constexpr std::string_view nom_fichier_atomes = "atomes.ato";

/// What the user is told when the atoms file is missing or unreadable (`detail` says why); the
/// program then ends.
message_utilisateur message_atomes_absents(std::string detail = {});

/// Fills `table_periodique` from the text of an atoms file. Entries may come in any order;
/// one whose number is not in 1..103 (a blank trailing line, a typo) is skipped.
void lit_atomes_texte(document& doc, std::string_view contenu);

/// Reads `chemin` into `table_periodique`. When it is missing or refused as `lit_fichier`
/// refuses (not a regular file, too large), the table is left alone and the message to show is
/// returned (`message_atomes_absents`, with the reason for anything but a missing file).
std::optional<message_utilisateur> lit_atomes(document& doc, const std::string& chemin);

} // namespace kelvarin
