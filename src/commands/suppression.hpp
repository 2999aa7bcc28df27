#pragma once
// Deleting a species together with every species formed from it, to any depth.

#include "commands/interlocuteur.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <vector>

namespace kelvarin {

/// The cascade: `identifiant` first, then every aqueous, mineral, organic or gaseous species
/// whose formation reaction uses a listed species, to any depth, each once.
std::vector<std::string> liste_suppression(const document& doc, const std::string& identifiant);

/// Removes the species named exactly `identifiant` (its block, its record, gases included, and
/// its entry of `liste_identifiants`); false, nothing changed, when no record has that name.
bool supprime_espece(document& doc, const std::string& identifiant);

/// Deletes every listed species in one edit; identifiers naming no species are skipped.
void supprime_especes(document& doc, const std::vector<std::string>& liste);

/// "Supprimer une espèce": chooser, cascade, confirmation, then the deletions under the busy
/// cursor and any refusal shown to the user.
void commande_suppression(document& doc, interlocuteur& ui);

} // namespace kelvarin
