/*
 * Adds the "thermo" command, which shows the pairs and the enthalpy of one species and its log K
 * at the temperatures asked. Registration only binds the options to a shared parameter block; the
 * work is done later in the callback, once CLI11 has parsed the arguments. The callback loads the
 * base, has calcule_thermo return either a message or a thermo_espece, prints the latter as JSON
 * or as text, and then says which temperatures were refused. What could be computed is printed
 * even when a temperature is refused, so a script must look at the exit code.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "commands/thermo.hpp"
#include "model/nombres.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>

namespace kelvarin::cli {

namespace {

// JSON has no NaN: a temperature line that reads as no number is null beside its text.
nlohmann::ordered_json nombre_json(reel x) {
    // Infinities become null as well, since JSON has no notation for them either.
    if (!std::isfinite(x)) return nullptr;
    return static_cast<double>(x);
}

} // namespace

void ajoute_commande_thermo(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string base, identifiant;
        std::vector<std::string> temperatures;
        bool extrapole = false;
    };
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned. The copy of the pointer held by the callback keeps them alive until then; a plain
    // local struct would leave the references dangling.
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "thermo", "Affiche les paires (température, log K) et l'enthalpie d'une espèce, et son "
                  "log K aux températures demandées");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("IDENTIFIANT", p->identifiant, "Espèce formée (gaz compris)")->required();
    commande->add_option("--temperature,-t", p->temperatures,
                         "Température en °C où calculer log K (répétable)");
    commande->add_flag("--extrapole", p->extrapole,
                       "Calcule aussi hors du domaine des paires, en le signalant");
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        // nlohmann's dump throws on a string that is not valid UTF-8, so the identifier is checked
        // before any result is computed or printed.
        if (!textes_json_valides({p->identifiant})) throw CLI::RuntimeError(code_echec);
        const auto calcul = calcule_thermo(doc, p->identifiant, p->temperatures, p->extrapole);
        // A message in place of a result concerns the whole request and ends the command; a
        // refusal of one temperature is held in its own entry of demandes instead.
        if (const auto* m = std::get_if<message_utilisateur>(&calcul)) {
            signale(*m);
            throw CLI::RuntimeError(code_echec);
        }
        const thermo_espece& t = std::get<thermo_espece>(calcul);
        // --extrapole is suggested only where it would give a value: not for a typo, a
        // temperature below absolute zero or a species with too little to extrapolate from.
        const auto extrapole =
            p->extrapole ? calcul : calcule_thermo(doc, p->identifiant, p->temperatures, true);
        // Both calculations receive the same list of temperatures, so index k names the same
        // request in each. The advice is empty when --extrapole was given, or when extrapolating
        // would still end in an error.
        const auto conseil = [&](std::size_t k) -> std::string {
            if (p->extrapole) return "";
            const auto& avec = std::get<thermo_espece>(extrapole).demandes[k].resultat;
            return std::holds_alternative<log_k_calcule>(avec)
                       ? " Avec --extrapole, log K est calculé au-delà des paires."
                       : "";
        };
        if (p->options.json) {
            nlohmann::ordered_json paires = nlohmann::ordered_json::array();
            for (const paire_ecrite& x : t.paires)
                paires.push_back({{"temperature", nombre_json(x.valeur.temperature)},
                                  {"log_k", nombre_json(x.valeur.log_k)},
                                  {"texte_temperature", x.temperature},
                                  {"texte_log_k", x.log_k}});
            nlohmann::ordered_json demandes = nlohmann::ordered_json::array();
            for (const log_k_demande& d : t.demandes) {
                nlohmann::ordered_json j = {{"temperature", d.temperature}};
                // An entry holds either log_k, methode and extrapole, or erreur alone: a reader
                // can test for erreur to tell the two apart.
                if (const auto* v = std::get_if<log_k_calcule>(&d.resultat)) {
                    j["log_k"] = nombre_json(v->valeur);
                    j["methode"] = nom_methode(v->methode);
                    j["extrapole"] = v->methode == methode_log_k::extrapolation;
                } else {
                    j["erreur"] = std::get<std::string>(d.resultat);
                }
                demandes.push_back(std::move(j));
            }
            std::cout << nlohmann::ordered_json{{"identifiant", t.identifiant},
                                                {"paires", paires},
                                                {"enthalpie", t.enthalpie
                                                                  ? nombre_json(*t.enthalpie)
                                                                  : nlohmann::ordered_json()},
                                                {"unite_enthalpie", "kJ/mol"},
                                                {"log_k", demandes}}
                             .dump(2)
                      << "\n";
        } else {
            std::cout << "Espèce : " << t.identifiant << "\n";
            std::cout << "Paires (T °C, log K) : " << t.paires.size() << "\n";
            for (const paire_ecrite& x : t.paires)
                std::cout << "  " << x.temperature << '\t' << x.log_k << "\n";
            std::cout << "Enthalpie : "
                      << (t.enthalpie ? decimal(*t.enthalpie) + " kJ/mol" : "inconnue") << "\n";
            // Only computed values are listed here; the refused ones are left to the loop below,
            // which serves both output forms.
            for (const log_k_demande& d : t.demandes)
                if (const auto* v = std::get_if<log_k_calcule>(&d.resultat))
                    std::cout << "log K à " << d.temperature << " °C : " << decimal(v->valeur)
                              << " (" << nom_methode(v->methode)
                              << (v->methode == methode_log_k::extrapolation
                                      ? ", hors du domaine des paires"
                                      : "")
                              << ")\n";
        }
        // The index is needed because conseil looks up the same request in the extrapolated
        // result. The advice goes into the message only: the JSON erreur keeps the bare text.
        for (std::size_t k = 0; k < t.demandes.size(); ++k)
            if (const auto* erreur = std::get_if<std::string>(&t.demandes[k].resultat))
                signale({*erreur + conseil(k), "Attention !", {}});
        // Tested last, so that the values obtained and the reasons for each refusal are out before
        // the failure code is returned.
        if (!t.complet()) throw CLI::RuntimeError(code_echec);
    });
}

} // namespace kelvarin::cli
