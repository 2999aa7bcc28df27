/*
 * Three subcommands for raw formulas: one analyses a formula, one searches a base for species that
 * match it, and one balances the formation reaction of a species. Registration only binds options
 * to a parameter struct; the work waits in a callback that runs once the command line is parsed. A
 * callback checks the text it will echo in JSON, loads the process-wide document, hands the
 * formula to the chemistry code and prints JSON or plain text on stdout. Failures end in a
 * CLI::RuntimeError carrying code_echec, and the explanations sent through signale go to stderr,
 * so stdout stays parsable.
 */
#include "chem/equilibrage.hpp"
#include "chem/formule_brute.hpp"
#include "chem/recherche_formule.hpp"
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "cli/json_document.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "model/nombres.hpp"

#include <iostream>
#include <memory>

namespace kelvarin::cli {

namespace {

using json = nlohmann::ordered_json;

const message_utilisateur syntaxe_incorrecte{
    "La syntaxe de votre formule brute n'est pas correcte.", "Attention !", {}};

// Atom numbers start at 1 while the table is indexed from 0, so number 1 reads entry 0. The charge
// is tested first: whatever number it has, it must not be looked up as an element.
std::string symbole(const document& doc, entier numero) {
    if (numero == numero_charge) return "charge";
    // Without this bound, number 0 would wrap to a huge index once cast to std::size_t.
    if (numero < 1 || numero > taille_table_periodique) return "?";
    return doc.table_periodique[static_cast<std::size_t>(numero - 1)].symbole;
}

void ajoute_formule(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string texte;
    };
    // CLI11 keeps references to the bound fields and runs the callback after this function has
    // returned. The callback's copy of the pointer keeps the struct alive until then; a local
    // struct would dangle.
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "formule", "Analyse une formule brute : verdict, composition, formule normalisée");
    commande->add_option("TEXTE", p->texte, "La formule brute, par exemple HCO3[-]")->required();
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        // The JSON library throws when it dumps invalid UTF-8, so the text is checked before
        // anything is loaded or printed. The check reports its own failure, hence the bare throw.
        if (p->options.json && !textes_json_valides({p->texte}))
            throw CLI::RuntimeError(code_echec);
        document& doc = document_de_la_commande();
        // Analysing a formula needs the atoms file but no base.
        if (!charge_atomes(doc, p->options)) throw CLI::RuntimeError(code_echec);
        array_composeurs_atomiques composition;
        // The verdict is kept instead of thrown at once, so that a refused formula still gets its
        // report, in JSON or in text.
        const bool acceptee = analyse_formule_brute(doc, p->texte, composition);
        const std::string brute = texte_formule_brute(doc, composition);
        if (p->options.json) {
            json termes = json_composition(composition);
            // Symbols are added by position, which relies on json_composition giving one entry per
            // term in the order of composition.
            for (std::size_t i = 0; i < composition.size(); ++i)
                termes[i]["symbole"] = symbole(doc, composition[i].numero_atome);
            std::cout << json{{"texte", p->texte},
                              {"acceptee", acceptee},
                              {"composition", termes},
                              {"formule_brute", brute}}
                             .dump(2)
                      << "\n";
        } else if (acceptee) {
            std::string termes;
            // The separator depends on whether the text is still empty, so the first term gets
            // none. An accepted formula without terms prints "(vide)".
            for (const auto& t : composition)
                termes += (termes.empty() ? "" : ", ") + symbole(doc, t.numero_atome) + " " +
                          decimal(t.nombre);
            std::cout << "Formule acceptée\nComposition : " << (termes.empty() ? "(vide)" : termes)
                      << "\nFormule brute : " << brute << "\n";
        } else {
            std::cout << "Formule refusée\n";
        }
        if (!acceptee) throw CLI::RuntimeError(code_echec);
    });
}

void ajoute_cherche(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string base, formule;
        int mode = mode_formule_identique;
        bool avec_gaz = false;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "cherche", "Cherche dans la base les espèces d'une formule brute, dans l'ordre des tables");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("FORMULE", p->formule, "La formule brute cherchée")->required();
    // The range is checked while parsing, so a value such as 4 is refused before the callback
    // loads the base.
    commande
        ->add_option("--mode", p->mode,
                     "0 exacte, 1 mêmes atomes en nombres inférieurs ou égaux, 2 supérieurs ou "
                     "égaux, 3 quelconques")
        ->check(CLI::Range(0, 3));
    commande->add_flag("--avec-gaz", p->avec_gaz, "Cherche aussi parmi les gaz");
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        // The path of the base is not echoed in the JSON, so the formula is the one argument to
        // check.
        if (p->options.json && !textes_json_valides({p->formule}))
            throw CLI::RuntimeError(code_echec);
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        std::vector<std::string> trouves;
        // The search takes a flag that excludes gases, the reverse of the option: without
        // --avec-gaz it receives true.
        const bool acceptee =
            recherche_par_formule(doc, p->formule, trouves, !p->avec_gaz, p->mode);
        // A refusal does not stop here: the JSON must still be written with "acceptee" false, and
        // the throw comes last. An accepted formula that matches nothing is a success with an
        // empty list.
        if (!acceptee) signale(syntaxe_incorrecte);
        if (p->options.json)
            std::cout << json{{"formule", p->formule},
                              {"mode", p->mode},
                              {"exclure_gaz", !p->avec_gaz},
                              {"acceptee", acceptee},
                              {"trouves", trouves}}
                             .dump(2)
                      << "\n";
        else
            for (const auto& id : trouves)
                std::cout << id << "\n";
        if (!acceptee) throw CLI::RuntimeError(code_echec);
    });
}

void ajoute_equilibre(CLI::App& application) {
    struct parametres {
        options_communes options;
        std::string base, formule, nom;
        std::vector<std::string> especes;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "equilibre", "Équilibre la réaction de formation d'une espèce de formule brute donnée à "
                     "partir des espèces citées (citer H2O pour que l'eau y prenne part)");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("FORMULE", p->formule, "Formule brute de l'espèce à former")->required();
    // Not required: with no species cited, the list passed on holds just the species to form.
    commande->add_option("ESPECES", p->especes, "Identifiants des espèces intervenant");
    commande->add_option("--nom", p->nom,
                         "Identifiant de l'espèce à former dans le texte (par défaut la formule)");
    ajoute_options_communes(*commande, p->options);
    commande->callback([p] {
        if (p->options.json) {
            bool valides = textes_json_valides({p->formule, p->nom});
            // The && stops calling the check after the first invalid text, so the error is
            // reported once.
            for (const auto& e : p->especes)
                valides = valides && textes_json_valides({e});
            if (!valides) throw CLI::RuntimeError(code_echec);
        }
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        array_composeurs_atomiques composition_a_former;
        // Unlike in "cherche", a formula that does not parse ends the command with no JSON, since
        // there is no composition to balance.
        if (!analyse_formule_brute(doc, p->formule, composition_a_former)) {
            signale(syntaxe_incorrecte);
            throw CLI::RuntimeError(code_echec);
        }
        // The species to form comes first, then the cited ones in their order. With formula CO2
        // and species C and O2 the list is CO2, C, O2; with --nom X it is X, C, O2, while the
        // composition still comes from CO2.
        std::vector<std::string> liste = {p->nom.empty() ? p->formule : p->nom};
        liste.insert(liste.end(), p->especes.begin(), p->especes.end());
        const resultat_equilibrage resultat = equilibre_reaction(doc, liste, composition_a_former);

        // The result holds either a refusal or a reaction. In JSON mode a refusal is also written
        // to stdout under "refus", with title and text; its detail goes to stderr alone.
        if (const auto* refus = std::get_if<message_utilisateur>(&resultat)) {
            signale(*refus);
            if (p->options.json)
                std::cout
                    << json{{"refus", {{"titre", refus->titre}, {"texte", refus->texte}}}}.dump(2)
                    << "\n";
            throw CLI::RuntimeError(code_echec);
        }
        const auto& reaction = std::get<reaction_equilibree>(resultat);
        if (p->options.json) {
            std::cout << json{{"texte", reaction.texte},
                              {"composeurs", json_composeurs(reaction.composeurs)},
                              {"masse_molaire", static_cast<double>(reaction.masse_molaire)}}
                             .dump(2)
                      << "\n";
            return;
        }
        std::cout << reaction.texte << "\n";
        for (const auto& c : reaction.composeurs)
            std::cout << decimal(c.coefficient) << " " << c.identifiant << "\n";
        std::cout << "Masse molaire : " << decimal(reaction.masse_molaire) << " g/mol\n";
    });
}

} // namespace

// Entry point for the program's set-up; nothing runs here beyond registration.
void ajoute_commandes_chimie(CLI::App& application) {
    ajoute_formule(application);
    ajoute_cherche(application);
    ajoute_equilibre(application);
}

} // namespace kelvarin::cli
