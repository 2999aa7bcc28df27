#pragma once
// Deleting a species together with every species formed from it, to any depth.

#include "commands/interlocuteur.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace kelvarin {

/// Where the element block of one species lies in `lignes_base` (0-based, both ends included).
struct bloc_espece {
    enum class etat { absent, sans_fin, trouve };
    etat issue = etat::absent;
    std::size_t debut = 0; ///< the "<Element>" line
    std::size_t fin = 0;   ///< the "</Element>" line
};

/// The block of `identifiant`: the first line equal to it right after a line "<Identifiant>",
/// from the "<Element>" line two lines above to the first "</Element>" after it. `sans_fin`
/// when the block has no "<Element>" line in front or meets the next block, "</Base>" or the
/// end of the lines before its "</Element>": nothing outside the block may ever be taken.
bloc_espece localise_bloc(const std::vector<std::string>& lignes, const std::string& identifiant);

/// The cascade: `identifiant` first, then every aqueous, mineral, organic or gaseous species
/// whose formation reaction uses a listed species, to any depth, each once.
std::vector<std::string> liste_suppression(const document& doc, const std::string& identifiant);

/// Removes the species' block from `lignes_base`, its record from the table its block names
/// (gases included) and its entry from `liste_identifiants`. False, with nothing changed, when
/// the block is missing or has no "</Element>" line.
bool supprime_espece(document& doc, const std::string& identifiant);

/// Deletes every listed species. When a listed block has no "</Element>" line nothing at all is
/// deleted (the others could be left naming a deleted species) and the returned message says
/// which; identifiers without a block are skipped silently.
liste_messages supprime_especes(document& doc, const std::vector<std::string>& liste);

/// "Supprimer une espèce": chooser, cascade, confirmation, then the deletions under the busy
/// cursor and any refusal shown to the user.
void commande_suppression(document& doc, interlocuteur& ui);

} // namespace kelvarin
