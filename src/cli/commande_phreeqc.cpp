/*
 * Registers the subcommand that converts a PHREEQC database into a base, saves it and reports on
 * the conversion. The callback first rejects clashing output paths and bad temperatures, then
 * reads the atoms file and the database, converts them into the command's document, saves that,
 * writes the optional report file and finally prints the report as text or JSON. Refusals throw
 * CLI::RuntimeError with code_echec, so the order of the steps decides what already exists on disk
 * when one fails.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "formats/atomes.hpp"
#include "formats/decodage.hpp"
#include "formats/ecriture_fichier.hpp"
#include "formats/phreeqc.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace kelvarin::cli {

namespace {

// --rapport is checked before anything is written, and follows -o's rule: an existing file is
// replaced only with --ecrase. Never the .dat read nor the base written: "--rapport llnl.dat"
// would have put the report in place of the PHREEQC database.
std::optional<std::string> refus_rapport(const std::string& rapport, const std::string& dat,
                                         const options_ecriture& ecriture) {
    // The two clashes are tested before the existence rule because --ecrase must not lift them:
    // that option only affects the last test.
    if (meme_fichier(rapport, dat))
        return "--rapport : " + rapport +
               " est la base PHREEQC lue ; choisissez un autre fichier pour le rapport.";
    if (meme_fichier(rapport, ecriture.sortie))
        return "--rapport : " + rapport +
               " est aussi le fichier de la base écrite (-o) ; choisissez-en un autre.";
    namespace fs = std::filesystem;
    // The overloads taking an error_code report a failed query through it instead of throwing, so
    // an unreadable path ends in one of these messages rather than an exception.
    std::error_code ec;
    if (fs::is_directory(rapport, ec)) return "--rapport : " + rapport + " est un dossier.";
    const fs::path dossier = fs::path(rapport).parent_path();
    // A bare name such as "rapport.txt" has an empty parent path, meaning the current directory.
    // Testing it as a directory would fail and refuse a valid name, hence the check for empty.
    if (!dossier.empty() && !fs::is_directory(dossier, ec))
        return "--rapport : le dossier " + dossier.string() + " n'existe pas.";
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. A query that fails for another reason gives a type other than not_found and is
    // refused too.
    if (!ecriture.ecrase && fs::symlink_status(rapport, ec).type() != fs::file_type::not_found)
        return "--rapport : " + rapport + " existe déjà : ajoutez --ecrase pour le remplacer.";
    // An empty optional means that the path is accepted; the caller prints any other value and
    // stops.
    return std::nullopt;
}

} // namespace

void ajoute_commande_phreeqc(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string dat, rapport, temperatures;
    };
    // The parameter block outlives this function through the callback's copy of the pointer, since
    // CLI11 fills the fields only when it parses the command line.
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "phreeqc", "Convertit une base PHREEQC (.dat) en base et l'écrit dans -o");
    commande->add_option("FICHIER", p->dat, "Base PHREEQC (.dat)")->required();
    commande
        ->add_option("--rapport", p->rapport,
                     "Écrit aussi le rapport dans ce fichier (autre que -o ; --ecrase pour "
                     "remplacer un fichier existant)")
        ->check(refuse_vide("le nom du fichier du rapport est vide : donnez le fichier où "
                            "écrire le rapport."));
    commande
        ->add_option("--temperatures", p->temperatures,
                     "Températures (°C, séparées par des virgules) des paires log K tirées "
                     "des expressions analytiques, au lieu de la grille de la base")
        ->type_name("LISTE")
        ->check(refuse_vide("la liste est vide : donnez les températures en °C, par exemple "
                            "0,25,60,100, ou ôtez --temperatures pour la grille de la base."));
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    // Must come after ajoute_options_ecriture, since get_option throws for an option not yet
    // registered.
    commande->get_option("--sortie")->required();
    commande->callback([p] {
        if (p->options.json && !textes_json_valides({p->ecriture.sortie}))
            throw CLI::RuntimeError(code_echec);
        // Not even with --ecrase: a base written over the PHREEQC database it came from is a
        // slip of the keyboard, and the database would be lost.
        if (meme_fichier(p->ecriture.sortie, p->dat)) {
            std::cerr << "-o : " << p->ecriture.sortie
                      << " est la base PHREEQC lue ; choisissez un autre fichier pour la base.\n";
            throw CLI::RuntimeError(code_echec);
        }
        // An empty string here means that --rapport was not given, because refuse_vide is attached
        // to the option for the case of an empty name.
        if (!p->rapport.empty())
            if (const auto refus = refus_rapport(p->rapport, p->dat, p->ecriture)) {
                std::cerr << *refus << "\n";
                throw CLI::RuntimeError(code_echec);
            }
        // Left as built when --temperatures is absent, which selects the database's own grid. The
        // list is parsed before any file is read, so a typing mistake is reported at once.
        options_phreeqc conversion;
        if (!p->temperatures.empty()) {
            auto lues = lit_temperatures_phreeqc(p->temperatures);
            if (const auto* refus = std::get_if<std::string>(&lues)) {
                std::cerr << "--temperatures : " << *refus << "\n";
                throw CLI::RuntimeError(code_echec);
            }
            // lues is deliberately not const: that lets the vector be moved out of the variant
            // instead of copied.
            conversion.temperatures = std::move(std::get<std::vector<reel>>(lues));
        }
        // Shared by the two reads below. Each failure is reported right after its own read, before
        // the next one could replace the text.
        std::string raison;
        const auto atomes = lit_fichier(chemin_atomes(p->options), &raison);
        if (!atomes) {
            signale(message_atomes_absents(raison));
            throw CLI::RuntimeError(code_echec);
        }
        const auto dat = lit_fichier(p->dat, &raison);
        if (!dat) {
            signale(impossible_de_charger(p->dat, raison));
            throw CLI::RuntimeError(code_echec);
        }
        document& doc = document_de_la_commande();
        // Fills doc and returns either the conversion report or a refusal. Saving comes after the
        // refusal test, so a database that cannot be converted leaves no output file.
        auto ouverte = ouvre_base_phreeqc(doc, *atomes, *dat, nom_propose_phreeqc(p->dat),
                                          maintenant, conversion);
        if (const auto* refus = std::get_if<message_utilisateur>(&ouverte)) {
            signale(*refus);
            throw CLI::RuntimeError(code_echec);
        }
        // r refers into ouverte, which has to live until the JSON below is built. The text form is
        // needed for both the report file and the plain output, so it is built once.
        const rapport_phreeqc& r = std::get<rapport_phreeqc>(ouverte);
        const std::string texte = texte_rapport_phreeqc(r);
        enregistre(doc, p->ecriture);
        if (!p->rapport.empty()) {
            // The save has already run at this point, so a failure here ends the command with
            // code_echec without undoing it, and nothing is printed on stdout.
            if (const auto echec = ecrit_fichier(p->rapport, texte)) {
                std::cerr << "Rapport : " << *echec << "\n";
                throw CLI::RuntimeError(code_echec);
            }
        }
        // --json changes only what goes to stdout; the file given to --rapport receives the text
        // form in both cases.
        if (!p->options.json) {
            std::cout << texte;
            return;
        }
        nlohmann::ordered_json ignorees = nlohmann::ordered_json::array();
        for (const auto& e : r.ignorees)
            ignorees.push_back({{"ligne", e.ligne}, {"nom", e.nom}, {"raison", e.raison}});
        nlohmann::ordered_json blocs = nlohmann::ordered_json::array();
        for (const auto& b : r.blocs_ignores)
            blocs.push_back({{"ligne", b.ligne}, {"mot_cle", b.mot_cle}});
        nlohmann::ordered_json temperatures = nlohmann::ordered_json::array();
        for (const reel t : r.temperatures)
            temperatures.push_back(static_cast<double>(t));
        // Each entry sets a declared value beside the one the expression gives; grandeur tells
        // whether the two numbers are enthalpies or log K values.
        nlohmann::ordered_json desaccords = nlohmann::ordered_json::array();
        for (const auto& x : r.desaccords)
            desaccords.push_back({{"ligne", x.ligne},
                                  {"nom", x.nom},
                                  {"grandeur", x.enthalpie ? "enthalpie" : "log_k"},
                                  {"declaree", static_cast<double>(x.declaree)},
                                  {"expression", static_cast<double>(x.expression)}});
        // Names taken from the database may not be valid UTF-8. The replace handler writes U+FFFD
        // for the bad bytes, where the default would throw once the files are already written.
        std::cout << nlohmann::ordered_json{{"fichier", p->ecriture.sortie},
                                            {"converties",
                                             {{"de_base", r.base},
                                              {"aqueux", r.aqueux},
                                              {"organique", r.organiques},
                                              {"mineral", r.mineraux},
                                              {"gazeux", r.gazeux}}},
                                            {"ignorees", ignorees},
                                            {"blocs_ignores", blocs},
                                            {"notes", r.notes},
                                            {"paires",
                                             {{"temperatures", temperatures},
                                              {"ecrites", r.paires},
                                              {"laissees", r.paires_laissees}}},
                                            {"enthalpies",
                                             {{"declarees", r.enthalpies_declarees},
                                              {"derivees", r.enthalpies_derivees},
                                              {"absentes", r.enthalpies_absentes}}},
                                            {"conductivites",
                                             {{"ions", r.ions},
                                              {"absentes", r.conductivites_absentes}}},
                                            {"desaccords", desaccords}}
                         .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
    });
}

} // namespace kelvarin::cli
