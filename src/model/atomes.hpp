#pragma once
// The periodic table file "atomes.ato": entries of three lines (number, symbol, label).

#include "model/messages.hpp"
#include "model/modif_1.hpp"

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

/// Reads `chemin` into `table_periodique`; false, leaving the table alone, when it is missing or
/// refused as `lit_fichier` refuses (not a regular file, too large), with `raison` set then.
bool lit_atomes(document& doc, const std::string& chemin, std::string* raison = nullptr);

} // namespace kelvarin
