/*
 * Registers the subcommand that writes a loaded base as a PHREEQC database and reports what was
 * written. Registration only binds options to a shared parameter block; the work happens in the
 * callback, which loads the document, exports it, then prints the report as text or JSON. Each
 * refusal along the way ends the command by throwing CLI::RuntimeError with code_echec.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "commands/export_phreeqc.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace kelvarin::cli {

void ajoute_commande_exporte_phreeqc(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base;
    };
    // CLI11 keeps references to these fields and fills them during parsing, after this function
    // has returned. The callback's copy of the shared pointer keeps them alive until then.
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "exporte-phreeqc", "Écrit la base en base PHREEQC (.dat) dans -o, avec le rapport");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    // get_option throws if the option is unknown, so this must follow ajoute_options_ecriture.
    commande->get_option("--sortie")
        ->required()
        ->description("Fichier où écrire la base PHREEQC (.dat)");
    commande->callback([p] {
        // Checked before loading and exporting, so that an output name unfit for the JSON report
        // stops the command while nothing has been written.
        if (p->options.json && !textes_json_valides({p->ecriture.sortie}))
            throw CLI::RuntimeError(code_echec);
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options, messages_chargement::fatals))
            throw CLI::RuntimeError(code_echec);
        auto issue = exporte_phreeqc(doc, p->ecriture.sortie, p->ecriture.ecrase);
        if (const auto* refus = std::get_if<message_utilisateur>(&issue)) {
            signale(*refus);
            throw CLI::RuntimeError(code_echec);
        }
        const rapport_ecriture_phreeqc& r = std::get<rapport_ecriture_phreeqc>(issue);
        // The confirmation goes to stderr, leaving stdout to the report alone so that it can be
        // piped or parsed.
        std::cerr << "Base PHREEQC écrite dans " << p->ecriture.sortie << "\n";
        if (!p->options.json) {
            std::cout << texte_rapport_ecriture_phreeqc(r);
            return;
        }
        using json = nlohmann::ordered_json;
        json noms = json::array(), non_exportees = json::array(), ajustements = json::array(),
             temperatures = json::array();
        for (const auto& n : r.noms)
            noms.push_back({{"identifiant", n.identifiant}, {"nom", n.nom}});
        for (const auto& n : r.non_exportees)
            non_exportees.push_back({{"identifiant", n.identifiant}, {"raison", n.raison}});
        // The flag approchee is true only when the worst residual strictly exceeds the tolerance;
        // a fit exactly at it is not marked.
        for (const auto& a : r.ajustements)
            ajustements.push_back({{"identifiant", a.identifiant},
                                   {"paires", a.paires},
                                   {"termes", a.termes},
                                   {"residu_max", static_cast<double>(a.residu_max)},
                                   {"ecart_25", static_cast<double>(a.ecart_25)},
                                   {"approchee", a.residu_max > tolerance_ajustement_phreeqc}});
        for (const reel t : r.temperatures)
            temperatures.push_back(static_cast<double>(t));
        // The replace handler substitutes U+FFFD for invalid UTF-8 in a string, where the default
        // handler would throw after the database has already been written.
        std::cout << json{{"fichier", p->ecriture.sortie},
                          {"ecrites",
                           {{"principales", r.maitres},
                            {"en_solution", r.en_solution},
                            {"mineral", r.mineraux},
                            {"gazeux", r.gaz}}},
                          {"non_exportees", non_exportees},
                          {"noms", noms},
                          {"temperatures", temperatures},
                          {"ajustements", ajustements},
                          {"delta_h_seul", r.delta_h_seul},
                          {"notes", r.notes}}
                         .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
    });
}

} // namespace kelvarin::cli
