#pragma once
// The document's own edits. Every change to the tables, `lignes_base` or `liste_identifiants`
// goes through these functions, which keep the three in step (the records' block positions
// included) and, while a journal is attached, record how to undo each change.

#include "model/blocs.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvarin {

/// One record of any of the five tables.
using enregistrement =
    std::variant<element_base, element_aqueux, element_gazeux, element_mineral, element_organique>;

/// The code of the table `r` belongs to.
inline entier code_de(const enregistrement& r) {
    // The alternatives come in the order of the table codes.
    return static_cast<entier>(r.index()) + table_de_base;
}

/// The changes of one command, as the operations that take them back, in the order made.
class journal_edition {
  public:
    journal_edition();
    ~journal_edition();
    journal_edition(journal_edition&&) noexcept;
    journal_edition& operator=(journal_edition&&) noexcept;

    bool vide() const;
    /// Approximate bytes held: grows with what the command changed, not with the base.
    std::size_t octets() const;
    /// Takes the recorded changes back, newest first, and returns the journal that makes them
    /// again (so undo and redo are the same operation).
    journal_edition defait(document& doc);

    struct operation;

  private:
    friend struct acces_journal;
    std::vector<std::unique_ptr<operation>> operations_;
};

/// While it lives, every edit of `doc` is recorded into `journal` (nesting is not allowed).
class enregistre_dans {
  public:
    enregistre_dans(document& doc, journal_edition& journal);
    ~enregistre_dans();
    enregistre_dans(const enregistre_dans&) = delete;
    enregistre_dans& operator=(const enregistre_dans&) = delete;

  private:
    document& doc_;
};

// ---- Records (table code and 1-based position, as the lookups return them). ----

/// A copy of the record at (table, position); nullopt when there is none.
std::optional<enregistrement> copie_enregistrement(const document& doc, entier table,
                                                   entier position);

// ---- Edits of one species' block, on the block its record says it has. ----

// ---- Field edits of one species. Each checks its text with `refus_valeur`, changes the record
// and the block's line together, and changes nothing, recording nothing, when the block already
// holds that value. A refusal is returned and nothing changes. Numbers are written as typed
// («8.450» stays so) and stored converted. ----

std::optional<message_utilisateur> modifie_synonyme(document& doc, entier table, entier position,
                                                    std::string_view texte);
/// The brute formula of an aqueous, mineral or organic species.
std::optional<message_utilisateur> modifie_formule(document& doc, entier table, entier position,
                                                   std::string_view texte);
/// A number; a block without the item and a record already at that value is left as it is.
std::optional<message_utilisateur> modifie_conductivite(document& doc, entier table,
                                                        entier position, std::string_view texte);
/// A number, as `modifie_conductivite`.
std::optional<message_utilisateur> modifie_rayon(document& doc, entier table, entier position,
                                                 std::string_view texte);
/// Sub-type code of a base or aqueous species (0..5, or `sous_type_aucun`, which removes the
/// item).
std::optional<message_utilisateur> modifie_sous_type(document& doc, entier table, entier position,
                                                     entier code);
/// Family code of an organic species (0..7, or `genre_aucun`, which removes the item).
std::optional<message_utilisateur> modifie_genre(document& doc, entier table, entier position,
                                                 entier code);

/// Makes `composeurs` the formation reaction of the record, in the record and between the
/// block's "<Composition>" and "</Composition>" lines (coefficient with `decimal`, identifier).
/// Coefficients are stored as the file will read them back; the same terms change nothing.
/// Message when the block has no "<Composition>" item or a term's identifier cannot stand on a
/// line; then nothing changes. The species' derived quantities and those of the species formed
/// from it are left to `recalcule_especes`.
std::optional<message_utilisateur> remplace_reaction(document& doc, entier table, entier position,
                                                     const array_composeurs& composeurs);

/// Sets the record's log K to `texte` converted, and the block's value paired with "25" to
/// `texte` as typed. Message when `texte` is no number, or when the block has no "<Log K>" pair
/// for 25 (then a pair is added at the end of its "<Log K>" list, or a "<Log K>" list at the start
/// of its "<Thermo>" item, and the message says so; `nullopt` means stored silently). The text
/// the block already holds changes nothing. The free enthalpies derived from the log K are left
/// to `recalcule_especes`.
std::optional<message_utilisateur> modifie_log_k(document& doc, entier table, entier position,
                                                 std::string_view texte);

// ---- Temperature data of a formed species: its "<Log K>" pairs and its "<Enthalpie>" item.
// Temperatures are typed in °C and matched by value ("60" and "60.0" are one temperature);
// texts are written trimmed of blanks, otherwise as typed. Only the species' own "<Log K>" list
// and "<Enthalpie>" item change, and the record's log K, pairs and enthalpy follow the lines.
// A refusal changes nothing. The free enthalpies derived from log K at 25 °C are left to
// `recalcule_especes`. ----

/// Why `texte` is no temperature a pair may have: not a finite number, or not above
/// −273.15 °C ("60", " 0.01 ", "-20" pass; "chaud", "1e5000", "-273.15" do not).
std::optional<message_utilisateur> refus_temperature(std::string_view texte);

/// Sets the log K of the pair at `temperature` (the last one there, as the reader keeps); at
/// 25 °C, as `modifie_log_k`. Refused: a temperature that is no finite number above −273.15 °C,
/// a log K that is no number, no pair at that temperature.
std::optional<message_utilisateur> modifie_paire_log_k(document& doc, entier table,
                                                       entier position,
                                                       std::string_view temperature,
                                                       std::string_view valeur);
/// Adds a pair, in temperature order within the list (a list is opened at the start of the
/// thermodynamic item when the block has none). A pair at 25 °C is written "25", the line the
/// reader takes log K at 25 from. Refused as `modifie_paire_log_k`, and when the species already
/// has a pair at that temperature.
std::optional<message_utilisateur> ajoute_paire_log_k(document& doc, entier table, entier position,
                                                      std::string_view temperature,
                                                      std::string_view valeur);
/// Removes the pair at `temperature` (the first one there). Refused at 25 °C: the rest of the
/// program computes with that value.
std::optional<message_utilisateur> retire_paire_log_k(document& doc, entier table, entier position,
                                                      std::string_view temperature);
/// Sets the enthalpy (kJ/mol) to `texte`, adding the item after the "<Log K>" list when the
/// block has none; a blank text removes the item (the enthalpy is then unknown).
std::optional<message_utilisateur> modifie_enthalpie(document& doc, entier table, entier position,
                                                     std::string_view texte);

/// Renames the species at (table, position): its identifier line and record, every term that
/// names the old identifier in any record (gases too) and every reaction-term identifier line of
/// any "<Composition>" item, and its entry of `liste_identifiants`. Message, nothing changed,
/// when `refus_valeur` refuses the new identifier, or when it is already an identifier or
/// formula (any table, letter case ignored for identifiers).
std::optional<message_utilisateur> renomme_espece(document& doc, entier table, entier position,
                                                  const std::string& nouveau);

/// Appends a new species: its block before the line that closes the base, its record at the end
/// of its table, its identifier at the end of `liste_identifiants`. The record's block position
/// is set here. Message, nothing changed, when a text of the block cannot stand on its line
/// (`refus_valeur`), or when the base has no closing "</Base>" line after its last block.
std::optional<message_utilisateur> ajoute_espece(document& doc, const nouveau_bloc& bloc,
                                                 enregistrement record);

/// Deletes the listed species (exact identifiers, first record of that identifier in each table,
/// gases included): their blocks, their records and, for each record but a gas, one entry of
/// `liste_identifiants`, in one pass over the lines. Identifiers naming no record are skipped. Returns the number deleted.
std::size_t supprime_especes_document(document& doc, const std::vector<std::string>& liste);

/// Replaces the whole base at once (tables, lines, identifiers, version), as the sort does.
void remplace_base(document& doc, document nouveau);

} // namespace kelvarin
