#pragma once
// kelvarin-cli speaks French throughout: CLI11's own words in the help and its error messages.

#include <CLI/CLI.hpp>

#include <string>

namespace kelvarin::cli {

/// Sets the French help formatter, the -h,--help and --version flags and the French failure
/// message on `application`. Call it before adding the subcommands, which inherit all three.
void prepare_en_francais(CLI::App& application, const std::string& texte_version);

/// Files every subcommand of `application` under "Sous-commandes" (CLI11 names the group in
/// English when each is created). Call it once every subcommand is added.
void range_sous_commandes(CLI::App& application);

/// CLI11's message for a parse error, in French: "A subcommand is required" gives "Une
/// sous-commande est requise", "The following argument was not expected: x" gives "Argument
/// inattendu : x". A message it does not know is returned unchanged.
std::string message_en_francais(const std::string& message);

} // namespace kelvarin::cli
