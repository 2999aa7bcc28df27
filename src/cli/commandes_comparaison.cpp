/*
 * Two subcommands that work on a pair of bases: one reports how they differ, the other brings
 * species or field values from the second into the first. Both load the pair into two static
 * documents before calling the comparison or import code. An import goes through a fixed sequence:
 * the arguments become a request, the request a plan, the plan is shown, and it is applied and
 * saved just when an output file was named. Results go to stdout, refusals and the comparison's
 * summary to stderr, and the exit code carries the verdict.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "commands/comparaison.hpp"
#include "commands/import_especes.hpp"
#include "model/blocs.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace kelvarin::cli {

namespace {

/// Exit code of `compare` when a base cannot be read, as `diff` has it (1 says they differ).
constexpr int code_illisible = 2;

// The other base of a run, left to the system at exit as the first one is.
document& autre_document() {
    // It must be a different object from the one document_de_la_commande returns: both bases are
    // held at once, and may be loaded at the same time by two threads.
    static document* const doc = new document; // NOLINT: left to the system at exit, on purpose
    return *doc;
}

// References to the two static documents, without ownership: copying or unpacking the struct still
// designates the same documents.
struct deux_bases {
    document& ici;
    document& ailleurs;
};

// Both bases of a command, each loaded as at start-up. Only a failure is said: the terms a base
// leaves unresolved are nothing to compare or import, and a script or a version-control hook
// reads stderr too. A base that cannot be read ends the command with `code_si_illisible`.
// `pour_lire` as `charge_les_deux` has it: neither base is edited afterwards.
deux_bases charge_deux_bases(const std::string& chemin_ici, const std::string& chemin_ailleurs,
                             const options_communes& options, int code_si_illisible,
                             bool pour_lire = false) {
    deux_bases bases{document_de_la_commande(), autre_document()};
    // The load reports its own fatal messages, so the throw adds just the exit code.
    if (!charge_les_deux(bases.ici, chemin_ici, bases.ailleurs, chemin_ailleurs, options,
                         pour_lire))
        throw CLI::RuntimeError(code_si_illisible);
    return bases;
}

nlohmann::ordered_json json_champs(const std::vector<champ_compare>& champs) {
    // Built explicitly as an array so that a species without compared fields gives [] and not
    // null.
    nlohmann::ordered_json liste = nlohmann::ordered_json::array();
    for (const champ_compare& c : champs)
        liste.push_back({{"champ", cle_champ(c.champ)}, {"ici", c.ici}, {"ailleurs", c.ailleurs}});
    return liste;
}

// The report goes to stdout and the count to stderr in both formats, so that the JSON can be piped
// as it is. Two identical bases give [] in JSON and nothing at all in text.
void affiche_comparaison(const comparaison_bases& r, bool en_json) {
    if (en_json) {
        nlohmann::ordered_json tableau = nlohmann::ordered_json::array();
        for (const difference& d : r.differences)
            tableau.push_back({{"etat", cle_etat(d.etat)},
                               {"nature", mot_type(d.table)},
                               {"identifiant", d.identifiant},
                               {"champs", json_champs(d.champs)},
                               {"composants", d.composants}});
        // A different order belongs to no species, so its row keeps the keys of the others with
        // empty values and adds "message"; a reader can go through the rows uniformly.
        if (r.ordre_different)
            tableau.push_back({{"etat", "ordre_different"},
                               {"nature", ""},
                               {"identifiant", ""},
                               {"champs", nlohmann::ordered_json::array()},
                               {"composants", nlohmann::ordered_json::array()},
                               {"message", *r.ordre_different}});
        std::cout << tableau.dump(2) << "\n";
    } else {
        for (const difference& d : r.differences)
            std::cout << ligne_difference(d) << "\n";
        if (r.ordre_different) std::cout << "Ordre différent\t" << *r.ordre_different << "\n";
    }
    // This return keeps stderr silent when there is nothing to count.
    if (r.differences.empty() && !r.ordre_different) return;
    std::cerr << r.differences.size() << " espèce(s) différente(s)";
    const char* separateur = " : ";
    // The index is cast to the enumeration, so its values must run from 0 to nombre_etats - 1
    // without a gap. Empty states are skipped and the separator changes after the first one
    // printed: counts 2, 0, 1 give " : 2 « … », 1 « … »".
    for (std::size_t e = 0; e < nombre_etats; ++e)
        if (r.nombre_par_etat[e] != 0) {
            std::cerr << separateur << r.nombre_par_etat[e] << " « "
                      << libelle_etat(static_cast<etat_difference>(e)) << " »";
            separateur = ", ";
        }
    // This can follow a count of 0, when the same species merely come in another order.
    if (r.ordre_different) std::cerr << " ; l'ordre des espèces diffère";
    std::cerr << "\n";
}

void ajoute_commande_compare(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string ici, ailleurs;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "compare",
        "Compare deux bases espèce par espèce ; code de sortie 0 si elles ont les mêmes "
        "espèces avec les mêmes valeurs, 1 si elles diffèrent, 2 si l'une ne se lit pas");
    commande->add_option("BASE", p->ici, "Fichier de la base (.equ)")->required();
    commande->add_option("AUTRE", p->ailleurs, "Fichier de l'autre base (.equ)")->required();
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        // Read-only loading spares the list of identifiers, which comparing does not need. An
        // unreadable base ends with 2, keeping 1 for bases that differ.
        const auto [ici, ailleurs] =
            charge_deux_bases(p->ici, p->ailleurs, p->options, code_illisible, true);
        const comparaison_bases r = compare_bases(ici, ailleurs);
        affiche_comparaison(r, p->options.json);
        // Thrown after the report is printed. The code follows memes_especes(), not whether a line
        // was shown.
        if (!r.memes_especes()) throw CLI::RuntimeError(1);
    });
}

// "ID=CHAMP" split at its last "=" (an identifier may hold one, a field name does not).
std::optional<std::pair<std::string, std::string>> decoupe_champ(const std::string& texte) {
    // "A=B=bloc" splits at index 3 into "A=B" and "bloc". Neither half is checked here: "X=" gives
    // an empty field name, which the caller has to turn down.
    const std::size_t egal = texte.rfind('=');
    if (egal == std::string::npos) return std::nullopt;
    return std::pair{texte.substr(0, egal), texte.substr(egal + 1)};
}

// Lists the keys for the help and for the refusal message, so the two agree. The loop needs
// contiguous enumerators with enthalpie_libre as the last; a field added after it would be left
// out until the bound moves. "bloc" is appended by hand because it is not a field.
std::string cles_des_champs() {
    std::string liste;
    for (int i = 0; i <= static_cast<int>(champ_espece::enthalpie_libre); ++i) {
        const auto champ = static_cast<champ_espece>(i);
        if (champ_importable(champ)) liste += std::string(cle_champ(champ)) + ", ";
    }
    return liste + "bloc";
}

// Shows the plan before it is applied, so a preview and a real import print the same thing.
void affiche_plan(const plan_import& plan, bool en_json) {
    if (en_json) {
        nlohmann::ordered_json especes = nlohmann::ordered_json::array();
        for (const espece_importee& e : plan.especes)
            especes.push_back({{"identifiant", e.identifiant},
                               {"nature", mot_type(e.table)},
                               {"demandee", e.demandee}});
        nlohmann::ordered_json prises = nlohmann::ordered_json::array();
        // An entry without a field stands for a whole block, written as "bloc". An empty value
        // stays an empty string here, whereas the text form shows "(absent)".
        for (const prise_importee& pi : plan.prises)
            prises.push_back({{"identifiant", pi.identifiant},
                              {"nature", mot_type(pi.table)},
                              {"champ", pi.champ ? std::string(cle_champ(*pi.champ)) : "bloc"},
                              {"ici", pi.ici},
                              {"ailleurs", pi.ailleurs}});
        std::cout << nlohmann::ordered_json{{"especes", especes}, {"prises", prises}}.dump(2)
                  << "\n";
        return;
    }
    // A species that was not asked for is in the plan because another one needs it, and is marked
    // so.
    for (const espece_importee& e : plan.especes)
        std::cout << (e.demandee ? "Ajoutée" : "Ajoutée (nécessaire)") << "\t" << mot_type(e.table)
                  << "\t" << e.identifiant << "\n";
    for (const prise_importee& pi : plan.prises) {
        std::cout << (pi.champ ? "Champ pris" : "Bloc pris") << "\t" << mot_type(pi.table) << "\t"
                  << pi.identifiant;
        if (pi.champ)
            std::cout << "\t" << libelle_champ(*pi.champ) << " : "
                      << (pi.ici.empty() ? "(absent)" : pi.ici) << " → "
                      << (pi.ailleurs.empty() ? "(absent)" : pi.ailleurs);
        std::cout << "\n";
    }
}

void ajoute_commande_importe(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string ici, ailleurs;
        std::vector<std::string> especes, champs;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "importe", "Affiche ce que l'import d'espèces d'une autre base ajoute et change (avec les "
                   "espèces dont elles sont formées) ; avec -o, le fait et écrit la base");
    commande->add_option("BASE", p->ici, "Fichier de la base (.equ)")->required();
    commande->add_option("AUTRE", p->ailleurs, "Base d'où viennent les espèces (.equ)")->required();
    // Optional, because --champ alone is enough; the callback refuses a command that names
    // neither.
    commande->add_option("IDENTIFIANT", p->especes, "Espèces de l'autre base à ajouter");
    commande->add_option("--champ", p->champs,
                         "ID=CHAMP : prend la valeur de l'autre base d'un champ d'une espèce que "
                         "les deux bases ont (" +
                             cles_des_champs() + " pour le bloc entier ; répétable)");
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    commande->callback([p] {
        demande_import demande;
        demande.especes = p->especes;
        bool refus = false;
        // Refusals are collected rather than thrown, so one run reports all the bad --champ
        // values.
        for (const std::string& texte : p->champs) {
            const auto paire = decoupe_champ(texte);
            const auto champ = paire ? champ_de_cle(paire->second) : std::nullopt;
            // "bloc" is tested before the field keys and goes to its own list. Text without "="
            // has neither a pair nor a field and falls through to the refusal.
            if (paire && paire->second == "bloc") {
                demande.blocs.push_back(paire->first);
            } else if (champ) {
                demande.champs.push_back({paire->first, *champ});
            } else {
                signale({"« " + texte + " » : le champ n'est pas un de ceux qu'on peut prendre.",
                         "Attention !",
                         "Écrivez ID=CHAMP, CHAMP parmi : " + cles_des_champs() + "."});
                refus = true;
            }
        }
        // Testing refus avoids adding "nothing to import" when the real cause, a bad --champ, has
        // just been reported.
        if (demande.especes.empty() && demande.champs.empty() && demande.blocs.empty() && !refus) {
            signale({"Rien à importer : nommez des espèces ou des champs (--champ).",
                     "Attention !",
                     {}});
            refus = true;
        }
        // Stops before the load, so a mistyped argument does not cost reading two bases.
        if (refus) throw CLI::RuntimeError(code_echec);
        // Loaded for editing, unlike in "compare", because ici is modified below. The const
        // applies to the unpacked struct, not to the documents its references designate.
        const auto [ici, ailleurs] = charge_deux_bases(p->ici, p->ailleurs, p->options, code_echec);
        auto preparee = prepare_import(ici, ailleurs, demande);
        if (const auto* r = std::get_if<message_utilisateur>(&preparee)) {
            signale(*r);
            throw CLI::RuntimeError(code_echec);
        }
        // Refers into preparee, which has to stay alive until the import has used the plan.
        const plan_import& plan = std::get<plan_import>(preparee);
        affiche_plan(plan, p->options.json);
        // Without -o the command is a preview and ends in success. An empty name given to -o was
        // already refused while parsing, so empty here means the option is absent.
        if (p->ecriture.sortie.empty()) return;
        // Changes the document in memory; if it is refused, the save below is not reached.
        auto faite = importe(ici, ailleurs, plan);
        if (const auto* r = std::get_if<message_utilisateur>(&faite)) {
            signale(*r);
            throw CLI::RuntimeError(code_echec);
        }
        // Throws code_echec itself unless the base was written.
        enregistre(ici, p->ecriture);
    });
}

} // namespace

void ajoute_commandes_comparaison(CLI::App& application) {
    ajoute_commande_compare(application);
    ajoute_commande_importe(application);
}

} // namespace kelvarin::cli
