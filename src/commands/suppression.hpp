#pragma once
// Deleting a species together with every species formed from it, to any depth.

#include "commands/interlocuteur.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

/// The cascade: `identifiant` first, then every aqueous, mineral, organic or gaseous species
/// whose formation reaction uses a listed species, to any depth, each once.
std::vector<std::string> liste_suppression(const document& doc, const std::string& identifiant);

/// Who uses what, as the cascade walks it: the users of `n` are
/// `utilisateurs[debut[n]]` to `utilisateurs[debut[n + 1] - 1]`, in the order of the pairs.
struct index_inverse {
    std::vector<std::uint32_t> debut;
    std::vector<std::uint32_t> utilisateurs;
};

/// The index of `usages`, pairs (what is used, its user), over `nombre` things used (each first
/// of a pair below `nombre`).
index_inverse inverse_usages(std::size_t nombre,
                             const std::vector<std::pair<std::uint32_t, std::uint32_t>>& usages);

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
