#pragma once
// What every kelvarin-cli command shares: the options, the loading, the reporting.

#include "commands/interlocuteur.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelvarin::cli {

/// Options that every command accepts.
struct options_communes {
    std::string atomes; // empty: atomes.ato of the program's directory
    bool json = false;
};

/// A check that refuses an empty value with `explication`: given empty, an option would read as
/// not given at all ("-o ''" as no -o) and its default would be taken without a word.
CLI::Validator refuse_vide(std::string explication);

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

/// Loads two bases at once, each as `charge` with `messages_chargement::fatals`: the second in
/// a thread of its own while this one loads the first (on a machine of more than one core). Reports
/// what loading them one after the other would (a failure of the second only when the first
/// loaded). False when either failed. With `pour_lire` the two are only read afterwards (a
/// comparison): the load leaves out what only the edits need, and the system's large pages.
bool charge_les_deux(document& ici, const std::string& chemin_ici, document& ailleurs,
                     const std::string& chemin_ailleurs, const options_communes& options,
                     bool pour_lire = false);

/// The atoms file: --atomes, else atomes.ato of the program's directory.
std::string chemin_atomes(const options_communes& options);

/// True when the two paths name one file, existing (links included) or to be written.
bool meme_fichier(const std::string& a, const std::string& b);

/// Reads only the periodic table (commands that need no base), reporting a missing file.
bool charge_atomes(document& doc, const options_communes& options);

/// "Sortie JSON impossible": a text to print is not valid UTF-8, which JSON cannot hold.
message_utilisateur message_json_impossible();

/// True when every text can go into JSON output (valid UTF-8); otherwise reports it on stderr
/// and returns false, so that a command stops before writing anything.
bool textes_json_valides(std::initializer_list<std::string_view> textes);

/// Exit code of a command whose load or work failed.
inline constexpr int code_echec = 1;

/// `code`, the exit code a run ends with, once the standard output is flushed; when that output
/// could not be written whole (a full disk, a file-size limit, a closed descriptor), says so on
/// stderr and turns a success into `code_echec`, so that a script never takes a cut output for
/// the whole.
int code_sortie_ecrite(int code);

/// The window's questions, answered from the command line: the save dialog's name is -o, an
/// existing file is replaced only with --ecrase, and every message goes to stderr.
class interlocuteur_console : public interlocuteur_muet {
  public:
    interlocuteur_console(std::string sortie, bool ecrase)
        : sortie_(std::move(sortie)), ecrase_(ecrase) {}

    void affiche(const message_utilisateur& message) override;
    bool confirme(const message_utilisateur& message, boutons) override;
    std::optional<std::string> choisit_fichier_sauvegarde() override { return sortie_; }

  private:
    std::string sortie_;
    bool ecrase_;
};

/// -o and --ecrase of the commands that write a base.
struct options_ecriture {
    std::string sortie;
    bool ecrase = false;
};

/// Adds -o,--sortie and --ecrase to a command.
void ajoute_options_ecriture(CLI::App& commande, options_ecriture& options);

/// Saves the document to -o as "Sauvegarder la base" does and says so on stderr; a refusal or a
/// failed write ends the command with a non-zero exit code.
void enregistre(document& doc, const options_ecriture& ecriture);

} // namespace kelvarin::cli
