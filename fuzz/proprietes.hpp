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

} // namespace kelvarin::fuzz
