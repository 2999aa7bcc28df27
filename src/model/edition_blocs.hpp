#pragma once
// Edits that take a species' whole block as another base holds it: appending a species with
// every item of its block, replacing a species' block, and deriving a species' quantities from
// its terms as the reader derives them. Like the other edits, each keeps the record, its block
// and `liste_identifiants` in step and is recorded for undoing.

#include "model/edition.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <variant>
#include <vector>

namespace kelvarin {

/// "Le bloc de « X » ne peut pas entrer dans la base : " and the reason.
message_utilisateur refus_bloc(std::string_view identifiant, const std::string& raison);

/// Why `lignes`, one whole block of a species of `table`, cannot be written into `doc`: a value
/// line cannot stand on its line (`refus_valeur`), or an element of a base species' atoms or
/// representative is not in `doc`'s atoms file; nullopt when they can.
std::optional<message_utilisateur>
refus_bloc_lu(const document& doc, const std::vector<std::string>& lignes, entier table);

/// Appends the species whose whole block is `lignes`, `record` being what the file reader reads
/// them as (`lit_bloc_seul`): the block, unchanged, before the line that closes the base, last
/// of its kind's blocks; the record, its terms resolved in `doc` and its molar mass, free
/// enthalpy and atoms derived from them as the reader derives them, at the end of its table;
/// its identifier at the end of `liste_identifiants` (a gas's excepted). Species with a term
/// that now resolves to it are derived again (`recalcule_especes`). Message, nothing changed,
/// when `refus_bloc_lu` refuses, when the identifier is already used in the base
/// (`usage_du_nom`), or when the base has no "</Base>" line right after its last block.
std::optional<message_utilisateur>
ajoute_bloc(document& doc, const std::vector<std::string>& lignes, enregistrement record);

/// A species' whole block and what the file reader reads it as.
struct bloc_lu {
    std::vector<std::string> lignes;
    enregistrement record;
};

/// Appends the species of `blocs` in their order, each as `ajoute_bloc` appends one, a block's
/// identifier counting as used for the blocks after it: all of them, or nothing and the first
/// refusal. Adding many species this way walks the base once, not once per species.
std::optional<message_utilisateur> ajoute_blocs(document& doc, std::vector<bloc_lu> blocs);

/// Makes `lignes` the block of the species at (table, position): a whole block of the same kind
/// and identifier, `record` what the file reader reads them as. The record becomes it, terms
/// resolved and quantities derived as `ajoute_bloc` does, and the species formed from it are
/// derived again; the species keeps its place in its table and in the list. The same lines change
/// nothing. Message, nothing changed, when `refus_bloc_lu` refuses or the block is of another kind
/// or species.
std::optional<message_utilisateur> remplace_bloc(document& doc, entier table, entier position,
                                                 const std::vector<std::string>& lignes,
                                                 enregistrement record);

/// Resolves the terms of each species of `especes` (table code, 1-based position) and derives
/// its molar mass, free enthalpy and atoms from them as the reader does, then those of every
/// species formed from them at any depth, each after those it is formed from: the records hold
/// what a new reading of the base would give. Records that this does not change are left alone.
/// `modifie_log_k` and `remplace_reaction` leave the derived quantities to this, so that a
/// command changing many log K walks the base once.
void recalcule_especes(document& doc, const std::vector<std::pair<entier, entier>>& especes);

} // namespace kelvarin
