/*
 * Registers the subcommand that extracts a sub-base limited to chosen elements and saves it to the
 * output file. The callback splits the element list, loads the base, computes the extraction,
 * saves it, and only then prints the counts and the species left out. A refusal or any save
 * outcome other than ecrite throws code_echec, so a report on stdout means that the save
 * succeeded.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "commands/extraction.hpp"
#include "model/blocs.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace kelvarin::cli {

namespace {

// "Ca, C,O" gives Ca, C and O; an empty piece stays, for the core to refuse ("Ca,,O").
std::vector<std::string> symboles_de(const std::string& liste) {
    // For "Ca, C,O" the commas at 2 and 5 cut out "Ca", " C" and "O", and trimming turns the
    // second into "C". An empty list still yields one empty symbol, and a trailing comma adds one.
    std::vector<std::string> symboles;
    std::size_t debut = 0;
    while (true) {
        const std::size_t virgule = liste.find(',', debut);
        std::string s = liste.substr(debut, virgule == std::string::npos ? std::string::npos
                                                                         : virgule - debut);
        const std::size_t a = s.find_first_not_of(' ');
        // A piece made only of spaces has no first character to keep, so it becomes empty rather
        // than calling substr with npos, which would throw. Only spaces are trimmed, not tabs.
        s = a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
        symboles.push_back(std::move(s));
        if (virgule == std::string::npos) break;
        debut = virgule + 1;
    }
    return symboles;
}

// The two forms differ in content: JSON lists every species left out, with its reason, while the
// text lists only those left out for a reason other than their elements and adds a total row.
void affiche_rapport(const extraction& x, const std::string& sortie, bool en_json) {
    if (en_json) {
        nlohmann::ordered_json tables = nlohmann::ordered_json::array();
        for (const compte_table& c : x.comptes)
            tables.push_back(
                {{"nature", mot_type(c.table)}, {"gardees", c.gardees}, {"ecartees", c.ecartees}});
        nlohmann::ordered_json ecartees = nlohmann::ordered_json::array();
        for (const espece_ecartee& e : x.ecartees)
            ecartees.push_back({{"identifiant", e.identifiant},
                                {"nature", mot_type(e.table)},
                                {"raison", code_raison(e.raison)},
                                {"elements", e.elements},
                                {"dependance", e.dependance},
                                {"texte", texte_raison(e)}});
        std::cout << nlohmann::ordered_json{{"fichier", sortie},
                                            {"tables", tables},
                                            {"ecartees", ecartees}}
                         .dump(2)
                  << "\n";
        return;
    }
    std::size_t gardees = 0, ecartees = 0;
    std::cout << "nature\tgardées\técartées\n";
    for (const compte_table& c : x.comptes) {
        std::cout << mot_type(c.table) << '\t' << c.gardees << '\t' << c.ecartees << "\n";
        gardees += c.gardees;
        ecartees += c.ecartees;
    }
    std::cout << "total\t" << gardees << '\t' << ecartees << "\n";
    // Those left out for their atoms are what was asked; the others are worth a look.
    bool titre = false;
    // The heading waits for the first row that passes the filter, so nothing is printed when every
    // exclusion is due to the elements.
    for (const espece_ecartee& e : x.ecartees) {
        if (e.raison == raison_ecart::elements) continue;
        if (!titre) std::cout << "\nÉcartées bien que faites des éléments choisis :\n";
        titre = true;
        std::cout << e.identifiant << '\t' << mot_type(e.table) << '\t' << texte_raison(e) << "\n";
    }
}

} // namespace

void ajoute_commande_extrait(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base, elements;
        std::vector<std::string> gardees;
        bool sans_charge = false;
    };
    // Shared with the callback because CLI11 writes into these fields during parsing, once this
    // function has returned.
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "extrait", "Écrit dans -o la sous-base des espèces faites des éléments choisis, avec "
                   "celles dont elles sont formées");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande
        ->add_option("--elements,-e", p->elements,
                     "Symboles des éléments gardés, séparés par des virgules (Ca,C,O,H)")
        ->type_name("LISTE")
        ->required();
    commande
        ->add_option("--garde", p->gardees,
                     "Garde aussi cette espèce et celles dont elle est formée, chargées ou non "
                     "(répétable)")
        ->type_name("ID");
    commande->add_flag("--sans-charge", p->sans_charge,
                       "Écarte aussi les espèces chargées (sauf celles de --garde)");
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    commande->get_option("--sortie")->required();
    commande->callback([p] {
        // These strings come from the command line, and in JSON mode they are checked before the
        // base is loaded, so a bad one stops the command before any file is written.
        if (p->options.json) {
            if (!textes_json_valides({p->elements, p->ecriture.sortie}))
                throw CLI::RuntimeError(code_echec);
            for (const std::string& g : p->gardees)
                if (!textes_json_valides({g})) throw CLI::RuntimeError(code_echec);
        }
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options, messages_chargement::fatals))
            throw CLI::RuntimeError(code_echec);
        // The second field says whether charged species are kept, hence the negation of
        // --sans-charge. Without that flag it is true.
        const choix_extraction choix{symboles_de(p->elements), !p->sans_charge, p->gardees};
        const auto calcul = calcule_extraction(doc, choix);
        if (const auto* refus = std::get_if<message_utilisateur>(&calcul)) {
            signale(*refus);
            throw CLI::RuntimeError(code_echec);
        }
        // x refers into calcul, which must stay in scope until the report and the final count are
        // printed.
        const extraction& x = std::get<extraction>(calcul);
        // The console object carries the output name and the overwrite choice into the save, which
        // takes no path of its own.
        interlocuteur_console console(p->ecriture.sortie, p->ecriture.ecrase);
        if (enregistre_extraction(doc, x, console) != issue_sauvegarde::ecrite)
            throw CLI::RuntimeError(code_echec);
        affiche_rapport(x, p->ecriture.sortie, p->options.json);
        // Sent to stderr so that stdout holds nothing but the table or the JSON object.
        std::cerr << "Sous-base écrite dans " << p->ecriture.sortie << " : " << x.nombre_gardees()
                  << " espèces\n";
    });
}

} // namespace kelvarin::cli
