/*
 * Replaces CLI11's English in the help and in parse errors with French, by rewriting the text
 * CLI11 has already built. `prepare_en_francais` installs two hooks on the application: a
 * formatter, which relabels and respaces the help, and a failure function, which assembles what a
 * failed parse prints. Both finish through the same table of type names, so "INT" becomes "ENTIER"
 * in the help and in messages alike. The patterns follow CLI11's wording exactly: a sentence that
 * CLI11 rewords stops matching and comes out in English again.
 */
#include "cli/francais.hpp"

#include <memory>
#include <regex>
#include <utility>
#include <vector>

namespace kelvarin::cli {

namespace {

// CLI11's names of value types, as the help and some messages show them ("TEXT", "FLOAT ...",
// "TEXT:{aqueux,solide}", "INT:INT in [0 - 3]").
std::string types_en_francais(std::string texte) {
    // Static, so that the regexes are compiled once, on the first call. The \b on both sides keeps
    // a name from matching inside a longer word: INT does not match within UINT, nor TEXT within
    // TEXTE, so text already translated can pass through again unchanged.
    static const std::pair<std::regex, const char*> types[] = {
        {std::regex(R"(\bTEXT\b)"), "TEXTE"},      {std::regex(R"(\bFLOAT\b)"), "RÉEL"},
        {std::regex(R"(\bUINT\b)"), "ENTIER"},     {std::regex(R"(\bINT\b)"), "ENTIER"},
        {std::regex(R"(\bBOOLEAN\b)"), "BOOLÉEN"}, {std::regex(R"(\bENUM\b)"), "CHOIX"},
        {std::regex(R"( in \[)"), " dans ["}, // a range: "INT in [0 - 3]"
    };
    // Each pass works on the result of the one before: "INT in [0 - 3]" becomes "ENTIER in [0 -
    // 3]", then "ENTIER dans [0 - 3]".
    for (const auto& [motif, francais] : types)
        texte = std::regex_replace(texte, motif, francais);
    return texte;
}

class formatteur_francais : public CLI::Formatter {
  public:
    // The keys are CLI11's own label names, looked up exactly; a key that matches none of them
    // would leave the English word in the help.
    formatteur_francais() {
        label("Usage", "Utilisation");
        label("OPTIONS", "OPTIONS");
        label("SUBCOMMAND", "SOUS-COMMANDE");
        label("SUBCOMMANDS", "SOUS-COMMANDES");
        label("Positionals", "Arguments");
        label("REQUIRED", "OBLIGATOIRE");
        label("Env", "Variable d'environnement");
        label("Needs", "Demande");
        label("Excludes", "Exclut");
    }

    std::string make_option_opts(const CLI::Option* option) const override {
        return types_en_francais(CLI::Formatter::make_option_opts(option));
    }

    // CLI11 ends its headings with a bare colon ("Options:"); French puts a space before it.
    std::string make_help(const CLI::App* application, std::string nom,
                          CLI::AppFormatMode mode) const override {
        // Only a line that starts in its first column can match, so the indented option lines keep
        // their colons. The colon must touch the word before it and be followed by a space or the
        // end of the line: "Options:" becomes "Options :", while "a:b" and a colon already spaced
        // are left as they are.
        static const std::regex titre(R"(^(\S[^\n]*?\S):( |$))",
                                      std::regex::ECMAScript | std::regex::multiline);
        return std::regex_replace(CLI::Formatter::make_help(application, std::move(nom), mode),
                                  titre, "$1 :$2");
    }
};

// CLI11 calls this for real errors only; requests for help or the version are printed by other
// means. The text gives the unplaced arguments first, then the error itself, then how to get help.
std::string message_echec(const CLI::App* application, const CLI::Error& erreur) {
    // The arguments the parse could not place, in the order typed. CLI11 lists them last first
    // (it joins its in-order list backwards), and an error found before it looks at them (no
    // subcommand, a required argument missing) hides them, though they usually name the mistake:
    // "--inconnue", a misspelt command, an option of another command.
    const std::vector<std::string> restes = application->remaining(true);
    // Reversed here because the ExtrasError constructor reverses again, which brings back the
    // order typed. It also picks the singular or plural sentence from the number of arguments.
    const std::vector<std::string> a_l_envers(restes.rbegin(), restes.rend());
    std::string texte;
    if (!restes.empty()) texte = message_en_francais(CLI::ExtrasError(a_l_envers).what()) + "\n";
    // An ExtrasError would repeat the arguments just listed, so its own message is dropped. Any
    // other error follows them: an unknown option plus a missing subcommand gives two lines.
    if (restes.empty() || dynamic_cast<const CLI::ExtrasError*>(&erreur) == nullptr)
        texte += message_en_francais(erreur.what()) + "\n";
    std::vector<std::string> aides;
    if (application->get_help_ptr()) aides.push_back(application->get_help_ptr()->get_name());
    if (application->get_help_all_ptr())
        aides.push_back(application->get_help_all_ptr()->get_name());
    // With both help flags defined, their names are joined by "ou"; with neither, the hint is left
    // out.
    if (!aides.empty())
        texte += "Lancez la commande avec " + CLI::detail::join(aides, " ou ") +
                 " pour en savoir plus.\n";
    return texte;
}

} // namespace

// The order of the table matters, since the first pattern that matches wins and the later ones
// begin with a greedy (.*). "A subcommand is required" would also match "(.*) is required" and
// give "A subcommand est obligatoire"; likewise the "At Most 1" entry must stay ahead of the
// general "At Most" one.
std::string message_en_francais(const std::string& message) {
    // Every message that CLI11 2.x builds while parsing, most specific first.
    static const std::pair<std::regex, const char*> messages[] = {
        {std::regex(R"(^A subcommand is required$)"), "Une sous-commande est requise"},
        {std::regex(R"(^Requires at least (\d+) subcommands$)"),
         "Il faut au moins $1 sous-commandes"},
        {std::regex(R"(^The following argument was not expected: (.*)$)"),
         "Argument inattendu : $1"},
        {std::regex(R"(^The following arguments were not expected: (.*)$)"),
         "Arguments inattendus : $1"},
        {std::regex(R"(^Could not convert: (.*) = (.*)$)"), "Valeur illisible pour $1 : $2"},
        {std::regex(R"(^The value (.*) is not an allowed value for (.*)$)"),
         "La valeur $1 n'est pas permise pour $2"},
        {std::regex(R"(^Expected exactly (\d+) arguments to (.*), got (\d+)$)"),
         "$2 attend exactement $1 valeurs, $3 données"},
        {std::regex(R"(^Expected at least (\d+) arguments to (.*), got (\d+)$)"),
         "$2 attend au moins $1 valeurs, $3 données"},
        // One value: an option given twice ("-o a.equ -o b.equ").
        {std::regex(R"(^(.*): At Most 1 required but received (\d+)$)"),
         "$1 : une seule valeur permise, $2 données"},
        {std::regex(R"(^(.*): At least (\d+) required but received (\d+)$)"),
         "$1 : au moins $2 valeurs attendues, $3 données"},
        {std::regex(R"(^(.*): At Most (\d+) required but received (\d+)$)"),
         "$1 : au plus $2 valeurs attendues, $3 données"},
        {std::regex(R"(^(.*): (\d+) required (.*) missing$)"), "$1 : valeur manquante ($2 $3)"},
        {std::regex(R"(^(.*): too many inputs for a flag$)"),
         "$1 : trop de valeurs pour une option sans valeur"},
        {std::regex(R"(^(.*): Should be true/false or a number$)"),
         "$1 : vrai/faux (true/false) ou un nombre attendu"},
        {std::regex(R"(^(.*) was given a disallowed flag override$)"), "$1 ne prend pas de valeur"},
        {std::regex(R"(^(.*): Too many positional arguments with unlimited expected args$)"),
         "$1 : trop d'arguments"},
        {std::regex(R"(^(.*): (.*) not in (\{.*\})$)"), "$1 : $2 n'est pas parmi $3"},
        {std::regex(R"(^(.*): Value (.*) not in range (.*) to (.*)$)"),
         "$1 : la valeur $2 n'est pas entre $3 et $4"},
        {std::regex(R"(^(.*): Failed parsing (.*) as a (.*)$)"), "$1 : $2 illisible ($3 attendu)"},
        {std::regex(R"(^(.*): File does not exist: (.*)$)"), "$1 : fichier absent : $2"},
        {std::regex(R"(^(.*) was not readable \(missing\?\)$)"), "$1 illisible (absent ?)"},
        {std::regex(R"(^(.*) is required$)"), "$1 est obligatoire"},
        {std::regex(R"(^(.*) requires (.*)$)"), "$1 demande $2"},
        {std::regex(R"(^(.*) excludes (.*)$)"), "$1 exclut $2"},
        {std::regex(R"(^(.*) not found$)"), "$1 introuvable"},
    };
    // `regex_match` demands that the whole message fit the pattern, so a partial likeness is not
    // translated. Type names captured from the message are still English after the substitution,
    // hence the second pass: "--n: 1 required INT missing" gives "--n : valeur manquante (1 INT)",
    // then "(1 ENTIER)".
    for (const auto& [motif, francais] : messages)
        if (std::regex_match(message, motif))
            return types_en_francais(std::regex_replace(message, motif, francais));
    return message;
}

void prepare_en_francais(CLI::App& application, const std::string& texte_version) {
    application.formatter(std::make_shared<formatteur_francais>());
    application.set_help_flag("-h,--help", "Affiche cette aide et quitte");
    application.set_version_flag("--version", texte_version, "Affiche la version et quitte");
    application.failure_message(message_echec);
}

void range_sous_commandes(CLI::App& application) {
    // The empty filter asks for every direct subcommand defined; without an argument,
    // `get_subcommands` would list only those already parsed, which is none before the parse.
    for (CLI::App* commande : application.get_subcommands({}))
        commande->group("Sous-commandes");
}

} // namespace kelvarin::cli
