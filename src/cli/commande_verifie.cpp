/*
 * Registers the `verifie` subcommand, which loads a base, runs the check on it and prints the
 * findings. JSON mode prints a single array; text mode prints tab-separated lines on stdout and
 * the count of each code on stderr, so that the list can be piped without the totals. The failing
 * exit status comes last, once the findings are out.
 */
#include "check/verification.hpp"
#include "cli/commandes.hpp"
#include "cli/commun.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace kelvarin::cli {

void ajoute_commande_verifie(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string base;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "verifie", "Vérifie la base ; code de sortie 1 quand une erreur est trouvée");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        document& doc = document_de_la_commande();
        // Terms not found and uncomputed species are findings of the report: only a load that
        // fails is told on stderr.
        if (!charge(doc, p->base, p->options, messages_chargement::fatals))
            throw CLI::RuntimeError(code_echec);
        const std::vector<constat> constats = verifie_base(doc);
        if (p->options.json) {
            // Created as an array on purpose: a default json value is null, and a base without
            // findings must print [].
            nlohmann::json tableau = nlohmann::json::array();
            for (const auto& c : constats)
                tableau.push_back({{"code", c.code},
                                   {"gravite", c.gravite},
                                   {"espece", c.espece},
                                   {"message", c.message}});
            std::cout << tableau.dump(2) << "\n";
        } else {
            for (const auto& c : constats)
                std::cout << c.gravite << '\t' << c.code << '\t' << c.espece << '\t' << c.message
                          << '\n';
            for (const auto& [code, nombre] : compte_par_code(constats))
                std::cerr << code << " : " << nombre << "\n";
        }
        // The report is complete at this point; the exception only carries the exit status.
        if (contient_erreur(constats)) throw CLI::RuntimeError(code_echec);
    });
}

} // namespace kelvarin::cli
