#pragma once
// The raw edits under the document's own: lines, records and tagged items, each kept in step
// with the block positions and the journal, but none of them checking what it writes. Only the
// model's meaningful edits (edition.hpp) call them; a command never does.

#include "model/edition.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// ---- Line edits (0-based indices into `lignes_base`). Block positions follow. ----

/// Replaces line `i`.
void remplace_ligne(document& doc, std::size_t i, std::string_view texte);
/// Inserts `nouvelles` before line `i` (i == size appends).
void insere_lignes(document& doc, std::size_t i, const std::vector<std::string>& nouvelles);
/// Erases `n` lines from line `i`.
void efface_lignes(document& doc, std::size_t i, std::size_t n);

/// Calls `f` on the record and keeps the change; `f` receives the record's own type through
/// the `enregistrement` variant's alternatives (use a generic lambda). Its block position is
/// not for `f` to change.
void modifie_enregistrement(document& doc, entier table, entier position,
                            const std::function<void(enregistrement&)>& f);

/// Writes `valeur` on the line after the block's `balise` line (found as the reader finds tags);
/// without one, inserts the three lines tag, `valeur`, closing tag where the kind's item order
/// puts the item. False, nothing changed, when the kind has no such item.
bool ecrit_valeur_balisee(document& doc, entier table, entier position, std::string_view balise,
                          std::string_view valeur);

/// Deletes the three lines of the block's item `balise` (tag, value, closing line); false when
/// the block has none.
bool retire_item(document& doc, entier table, entier position, std::string_view balise);

// ---- Appending a species. ----

/// The "</Base>" line right after the last block, before which a new block goes; nullopt when
/// the base has none there (a block written past it would never be read again).
std::optional<std::size_t> ligne_fin_de_base(document& doc);
/// What the user is told when `ligne_fin_de_base` finds no such line.
message_utilisateur message_sans_fin_de_base();
/// Inserts `record` as the 0-based `k`-th record of table `table`, with the block position it
/// holds.
void insere_enregistrement(document& doc, entier table, std::size_t k, enregistrement record);
/// Inserts `identifiant` as the 0-based `i`-th entry of `liste_identifiants`.
void insere_dans_liste(document& doc, std::size_t i, std::string identifiant);

} // namespace kelvarin
