#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "model/lecture_base.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace kelvarin::cli {

namespace {

// The window's questions, answered from the command line: the save dialog's name is -o, an
// existing file is replaced only with --ecrase, and every message goes to stderr.
class interlocuteur_console : public interlocuteur {
  public:
    interlocuteur_console(std::string sortie, bool ecrase)
        : sortie_(std::move(sortie)), ecrase_(ecrase) {}

    void affiche(const message_utilisateur& message) override { signale(message); }

    bool confirme(const message_utilisateur& message, boutons) override {
        if (!ecrase_)
            signale({message.texte + " Non.", message.titre,
                     sortie_ + " existe déjà : ajoutez --ecrase pour le remplacer."});
        return ecrase_;
    }

    void curseur_occupe(bool) override {}

    std::optional<std::string> choisit_fichier_sauvegarde() override { return sortie_; }

    // The species is named on the command line: neither the chooser nor the deletion list is
    // ever shown.
    std::optional<std::string> choisit_espece(const std::string&) override { return std::nullopt; }
    bool confirme_suppression(const std::vector<std::string>&) override { return false; }

  private:
    std::string sortie_;
    bool ecrase_;
};

struct options_ecriture {
    std::string sortie;
    bool ecrase = false;
};

void ajoute_options_ecriture(CLI::App& commande, options_ecriture& options) {
    commande.add_option("-o,--sortie", options.sortie, "Fichier où écrire la base (.equ)");
    commande.add_flag("--ecrase", options.ecrase, "Remplace le fichier de sortie s'il existe");
}

// Saves the document to -o as "Sauvegarder la base" does and says so on stderr; a refusal or a
// failed write ends the command with a non-zero exit code.
void enregistre(document& doc, const options_ecriture& ecriture) {
    interlocuteur_console console(ecriture.sortie, ecriture.ecrase);
    if (sauvegarde_base(doc, console) != issue_sauvegarde::ecrite)
        throw CLI::RuntimeError(code_echec);
    std::cerr << "Base écrite dans " << ecriture.sortie << " : version " << doc.version_base
              << " du " << doc.date_base << "\n";
}

void ajoute_commande_trie(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "trie", "Trie la base par ordre alphabétique et l'écrit dans -o");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    commande->get_option("--sortie")->required();
    commande->callback([p] {
        // The JSON report is printed after the file is written: what it will hold is checked
        // first, so that a report that cannot be printed leaves no file behind.
        if (p->options.json && !textes_json_valides({p->ecriture.sortie}))
            throw CLI::RuntimeError(code_echec);
        document doc;
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        interlocuteur_console console(p->ecriture.sortie, p->ecriture.ecrase);
        const std::vector<entree_ignoree> ignorees = trie_base(doc, console);
        if (p->options.json)
            for (const auto& e : ignorees)
                if (!textes_json_valides({e.identifiant})) throw CLI::RuntimeError(code_echec);
        enregistre(doc, p->ecriture);
        if (!p->options.json) return;
        nlohmann::ordered_json laissees = nlohmann::ordered_json::array();
        for (const auto& e : ignorees)
            laissees.push_back(e.identifiant);
        std::cout << nlohmann::ordered_json{{"fichier", p->ecriture.sortie},
                                            {"version_base", doc.version_base},
                                            {"date_base", doc.date_base},
                                            {"especes_ignorees", laissees}}
                         .dump(2)
                  << "\n";
    });
}

void ajoute_commande_supprime(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base, identifiant;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "supprime", "Affiche les espèces que la suppression d'une espèce emporte ; avec -o, les "
                    "supprime et écrit la base");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("IDENTIFIANT", p->identifiant, "Espèce à supprimer")->required();
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    commande->callback([p] {
        if (p->options.json && !textes_json_valides({p->identifiant, p->ecriture.sortie}))
            throw CLI::RuntimeError(code_echec);
        document doc;
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        // As in the window: the chosen species first, then the cascade; a name that is no
        // species is listed alone and deletes nothing.
        const std::vector<std::string> liste = liste_suppression(doc, p->identifiant);
        if (p->options.json)
            std::cout << nlohmann::ordered_json(liste).dump(2) << "\n";
        else
            for (const auto& identifiant : liste)
                std::cout << identifiant << "\n";
        if (p->ecriture.sortie.empty()) return;
        const liste_messages refus = supprime_especes(doc, liste);
        for (const auto& m : refus)
            signale(m);
        // A refused deletion writes nothing: the file asked for would not be the one written.
        if (!refus.empty()) throw CLI::RuntimeError(code_echec);
        enregistre(doc, p->ecriture);
    });
}

} // namespace

void ajoute_commandes_base(CLI::App& application) {
    ajoute_commande_trie(application);
    ajoute_commande_supprime(application);
}

} // namespace kelvarin::cli
