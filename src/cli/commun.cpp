#include "cli/commun.hpp"

#include "commands/sauvegarde.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "model/parallele.hpp"
#include "model/texte.hpp"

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

message_utilisateur message_json_impossible() {
    return {"Sortie JSON impossible : un texte n'est pas de l'UTF-8 valide.", "Hélas",
            "Un argument de la ligne de commande (nom de fichier, formule, identifiant) contient "
            "des octets qui ne sont pas de l'UTF-8 ; rien n'a été écrit."};
}

bool textes_json_valides(std::initializer_list<std::string_view> textes) {
    for (const std::string_view t : textes)
        if (!est_utf8_valide(t)) {
            signale(message_json_impossible());
            return false;
        }
    return true;
}

void interlocuteur_console::affiche(const message_utilisateur& message) {
    signale(message);
}

bool interlocuteur_console::confirme(const message_utilisateur& message, boutons) {
    if (!ecrase_)
        signale({message.texte + " Non.", message.titre,
                 sortie_ + " existe déjà : ajoutez --ecrase pour le remplacer."});
    return ecrase_;
}

void ajoute_options_ecriture(CLI::App& commande, options_ecriture& options) {
    // An empty name would otherwise read as no -o at all: a command would only show what it
    // would change, or stop without a word.
    commande.add_option("-o,--sortie", options.sortie, "Fichier où écrire la base (.equ)")
        ->check(CLI::Validator(
            [](const std::string& nom) {
                return nom.empty() ? std::string("le nom du fichier de sortie est vide : donnez "
                                                 "le fichier où écrire la base.")
                                   : std::string();
            },
            ""));
    commande.add_flag("--ecrase", options.ecrase, "Remplace le fichier de sortie s'il existe");
}

void enregistre(document& doc, const options_ecriture& ecriture) {
    interlocuteur_console console(ecriture.sortie, ecriture.ecrase);
    if (sauvegarde_base(doc, console) != issue_sauvegarde::ecrite)
        throw CLI::RuntimeError(code_echec);
    std::cerr << "Base écrite dans " << ecriture.sortie << " : version " << doc.version_base
              << " du " << doc.date_base << "\n";
}

std::string chemin_atomes(const options_communes& options) {
    return options.atomes.empty() ? repertoire_programme() + std::string(nom_fichier_atomes)
                                  : options.atomes;
}

bool charge_atomes(document& doc, const options_communes& options) {
    const auto refus = lit_atomes(doc, chemin_atomes(options));
    if (refus) signale(*refus);
    return !refus;
}

document& document_de_la_commande() {
    static document* const doc = new document; // NOLINT: left to the system at exit, on purpose
    return *doc;
}

namespace {

resultat_chargement charge_sans_rien_dire(document& doc, const std::string& chemin_base,
                                          const options_communes& options) {
    const std::string atomes = chemin_atomes(options);
    std::error_code ec;
    const std::string absolu = std::filesystem::absolute(chemin_base, ec).string();
    return charge_document(doc, atomes, ec ? chemin_base : absolu);
}

bool dit_le_chargement(const resultat_chargement& r, messages_chargement montres) {
    if (montres == messages_chargement::tous || r.fatal())
        for (const auto& m : r.messages)
            signale(m);
    return !r.fatal();
}

} // namespace

bool charge(document& doc, const std::string& chemin_base, const options_communes& options,
            messages_chargement montres) {
    return dit_le_chargement(charge_sans_rien_dire(doc, chemin_base, options), montres);
}

bool charge_les_deux(document& ici, const std::string& chemin_ici, document& ailleurs,
                     const std::string& chemin_ailleurs, const options_communes& options) {
    // On one core, two loads at once would only take turns and evict each other's memory.
    auto second = coeurs_disponibles() > 1
                      ? dans_un_autre_fil([&] {
                            return charge_sans_rien_dire(ailleurs, chemin_ailleurs, options);
                        })
                      : std::nullopt;
    const resultat_chargement r_ici = charge_sans_rien_dire(ici, chemin_ici, options);
    const resultat_chargement r_ailleurs =
        second ? second->get() : charge_sans_rien_dire(ailleurs, chemin_ailleurs, options);
    return dit_le_chargement(r_ici, messages_chargement::fatals) &&
           dit_le_chargement(r_ailleurs, messages_chargement::fatals);
}

} // namespace kelvarin::cli
