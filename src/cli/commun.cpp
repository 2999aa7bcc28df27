#include "cli/commun.hpp"

#include "model/atomes.hpp"
#include "model/chargement.hpp"

#include <filesystem>
#include <iostream>

namespace kelvarin::cli {

void ajoute_options_communes(CLI::App& commande, options_communes& options) {
    commande.add_option("--atomes", options.atomes,
                        "Fichier des atomes (par défaut atomes.ato du répertoire du programme)");
    commande.add_flag("--json", options.json, "Sortie en JSON");
}

void signale(const message_utilisateur& message) {
    std::cerr << message.titre << ": " << message.texte;
    if (!message.detail.empty()) std::cerr << "\n" << message.detail;
    std::cerr << "\n";
}

namespace {

std::string chemin_atomes(const options_communes& options) {
    return options.atomes.empty() ? repertoire_programme() + std::string(nom_fichier_atomes)
                                  : options.atomes;
}

} // namespace

bool charge_atomes(document& doc, const options_communes& options) {
    if (lit_atomes(doc, chemin_atomes(options))) return true;
    signale(message_atomes_absents());
    return false;
}

bool charge(document& doc, const std::string& chemin_base, const options_communes& options) {
    const std::string atomes = chemin_atomes(options);
    std::error_code ec;
    const std::string absolu = std::filesystem::absolute(chemin_base, ec).string();
    const resultat_chargement r = charge_document(doc, atomes, ec ? chemin_base : absolu);
    for (const auto& m : r.messages)
        signale(m);
    return !r.fatal();
}

} // namespace kelvarin::cli
