#pragma once
// What must hold for any input: the properties the fuzz targets check, and that the ordinary
// tests replay on every input that once broke one of them.

#include <optional>
#include <string>
#include <string_view>

namespace kelvarin::fuzz {

/// The fault found, described for a person; nullopt when the property holds.
using constat = std::optional<std::string>;

/// A base that loads, sorted, then cut of the first species of its list with its cascade, is
/// written as the save writes it and must load again with the same tables: the same
/// identifiers in the same order with the same read values. `texte_atomes` is the atoms file.
constat propriete_lecture(std::string_view texte_atomes, std::string_view octets);

/// A brute formula that parses renders to a text that parses again and renders the same (an
/// empty composition renders as "" and stops there); a refused one leaves an empty
/// composition; counts are finite.
constat propriete_formule(std::string_view texte_atomes, std::string_view octets);

/// The Gauss-Jordan solver on a small matrix drawn from the bytes: rank within bounds, every
/// reaction conserves every row.
constat propriete_solveur(std::string_view octets);

/// Number conversions: a text `lit_reel` accepts, written by `decimal`, reads back to a value
/// that `decimal` writes identically; the bytes as an extended real, when finite, go through
/// `decimal` and back to `arrondi_15_chiffres` of themselves.
constat propriete_nombres(std::string_view octets);

/// Up to twenty edits drawn from the bytes, made through the commands as the window and
/// `kelvarin-cli` make them, on the demo base `texte_demo`, on a small base drawn from the bytes
/// or on the bytes themselves: modifying any field with hostile texts (line breaks, NUL,
/// invalid UTF-8, tag lines, blanks, huge numbers, long texts), renaming, log K lists, adding
/// with scripted answers, deleting, sorting, undo, redo, save and reload. After each step the
/// base passes `verifie_coherence`, its bytes load again to the same lines and tables, undoing
/// every step gives the loaded lines back byte for byte and redoing them all gives the state
/// back; a command that changes nothing leaves no undo step. A base that fails these before any
/// edit is the reader's concern and is skipped. A broken property is told with the run in words.
constat propriete_editions(std::string_view texte_atomes, std::string_view texte_demo,
                           std::string_view octets);

/// A PHREEQC database drawn from the bytes, converted: the base it gives loads, with as many
/// species in each table as the report counts, and converting the same bytes again gives the
/// same base and the same report; the base written as a .dat converts back whole (every block
/// read, every species written converted), to the same species when none was left out.
constat propriete_phreeqc(std::string_view texte_atomes, std::string_view octets);

} // namespace kelvarin::fuzz
