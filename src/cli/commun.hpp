#pragma once
// What every kelvarin-cli command shares: the options, the loading, the reporting.

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace kelvarin::cli {

/// Options that every command accepts.
struct options_communes {
    std::string atomes; // empty: atomes.ato of the program's directory
    bool json = false;
};

/// Adds --atomes and --json to a command.
void ajoute_options_communes(CLI::App& commande, options_communes& options);

/// Prints a message the way the window would show it: "caption: message" on stderr.
void signale(const message_utilisateur& message);

/// Which of the load's messages reach stderr.
enum class messages_chargement { tous, fatals };

/// The document a command works on, one per run. Never destroyed: at exit the system takes its
/// memory back at once, where freeing a large base record by record costs a tenth of its load.
document& document_de_la_commande();

/// Loads `chemin_base` as the program does at start-up, reporting on stderr every message the
/// window would show (or only a failure's). False when the load failed: the caller then exits
/// non-zero.
bool charge(document& doc, const std::string& chemin_base, const options_communes& options,
            messages_chargement montres = messages_chargement::tous);

/// Reads only the periodic table (commands that need no base), reporting a missing file.
bool charge_atomes(document& doc, const options_communes& options);

/// "Sortie JSON impossible": a text to print is not valid UTF-8, which JSON cannot hold.
message_utilisateur message_json_impossible();

/// True when every text can go into JSON output (valid UTF-8); otherwise reports it on stderr
/// and returns false, so that a command stops before writing anything.
bool textes_json_valides(std::initializer_list<std::string_view> textes);

/// Exit code of a command whose load or work failed.
inline constexpr int code_echec = 1;

} // namespace kelvarin::cli
