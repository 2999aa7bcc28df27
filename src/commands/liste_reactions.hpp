#pragma once
// The formation reactions a species takes part in, with their log K at 25 °C, and the write-back
// of the log K the user edited in that list.

#include "commands/abandon_saisie.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvarin {

class interlocuteur;

inline constexpr const char* titre_choix_reactions =
    "Espèce intervenant dans les réactions de formation:";

/// One row of the list: the species formed, its reaction as one line, its log K at 25 °C as
/// text, and the record the row stands for.
struct ligne_reaction {
    std::string espece;
    std::string reaction;
    std::string log_k;
    entier table = table_aucune; ///< table_aqueuse, table_minerale or table_organique
    entier position = 0;         ///< 1-based in that table
    bool operator==(const ligne_reaction&) const = default;
};

/// The rows for `identifiant`: every aqueous, then mineral, then organic record, in table order,
/// that is `identifiant` or has a reaction term named exactly `identifiant`; each record once,
/// never a gas. Empty when no reaction uses it.
std::vector<ligne_reaction> lignes_reactions(const document& doc, const std::string& identifiant);

/// Whether a log K cell reads as a number ("8.48", "-1.5e-2"; not "8,48", "", "abc").
bool log_k_lisible(const std::string& texte);

/// The refusal of a validation where a cell the user changed is no number: the message names
/// those rows (and says that the decimal separator is the point); nullopt when every changed
/// cell reads.
std::optional<message_utilisateur> refus_log_k(const std::vector<ligne_reaction>& lignes,
                                               const std::vector<std::string>& textes);

/// Writes `textes[r]` as the log K of row r's record and, as typed, on the value line paired
/// with "25" in its block, under the busy cursor; a text equal to the row's shown `log_k` leaves
/// its row as it was. When a changed cell is no number, shows `refus_log_k` and writes nothing.
/// The blocks that needed a new "25" pair are told in one box, however many. Returns the number
/// of rows written.
std::size_t ecrit_log_k(document& doc, const std::vector<ligne_reaction>& lignes,
                        const std::vector<std::string>& textes, interlocuteur& ui);

/// Closing the list without validating: asked about (`abandon_saisie`) when a cell of `textes`
/// differs from its row's shown log K.
issue_abandon abandon_log_k(const std::vector<ligne_reaction>& lignes,
                            const std::vector<std::string>& textes,
                            const std::function<reponse_saisie(const message_utilisateur&)>& demande);

/// "Lister les réactions de formation": chooser, the list with its log K to edit, then the
/// write-back of the rows the user changed when the user validates.
void commande_liste_reactions(document& doc, interlocuteur& ui);

} // namespace kelvarin
