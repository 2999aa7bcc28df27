#pragma once
// Deleting a species together with every species formed from it, to any depth.

#include "commands/interlocuteur.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// The cascade: `identifiant` first, then every aqueous, mineral, organic or gaseous species
/// whose formation reaction uses a listed species, to any depth, each once.
std::vector<std::string> liste_suppression(const document& doc, const std::string& identifiant);

/// The same cascade from several names at once: `depart` first (each once, in order), then every
/// aqueous, mineral, organic or gaseous species whose formation reaction uses a listed name, to
/// any depth, each once. `nom_du_terme` gives the name a term uses (its identifier, for the
/// delete); the views it returns must outlive the call.
std::vector<std::string>
cascade_suppression(const document& doc, const std::vector<std::string>& depart,
                    const std::function<std::string_view(const composeur&)>& nom_du_terme);

/// Removes the species named exactly `identifiant` (its block, its record, gases included, and
/// its entry of `liste_identifiants`); false, nothing changed, when no record has that name.
bool supprime_espece(document& doc, const std::string& identifiant);

/// Deletes every listed species in one edit; identifiers naming no species are skipped.
void supprime_especes(document& doc, const std::vector<std::string>& liste);

/// Whether a record of any of the five tables has exactly the identifier `identifiant`.
bool identifiant_existe(const document& doc, std::string_view identifiant);

/// What deleting a name that no record holds is told.
message_utilisateur message_aucune_espece(const std::string& identifiant);

/// "Supprimer une espèce": chooser (a name that no record holds is refused with
/// `message_aucune_espece`), cascade, confirmation, then the deletions under the busy
/// cursor and any refusal shown to the user.
void commande_suppression(document& doc, interlocuteur& ui);

} // namespace kelvarin
