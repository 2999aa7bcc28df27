/*
 * Registers the `dump` subcommand, which loads a base and prints the whole document as indented
 * JSON. The options live in a structure shared with the callback, because the callback runs during
 * parsing, after the registering function has returned.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "cli/json_document.hpp"

#include <iostream>
#include <memory>

namespace kelvarin::cli {

void ajoute_commande_dump(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string base;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande =
        application.add_subcommand("dump", "Affiche toute la base chargée en JSON");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        std::cout << json_document(doc).dump(2) << "\n";
    });
}

} // namespace kelvarin::cli
