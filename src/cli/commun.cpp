#include "cli/commun.hpp"

#include "commands/sauvegarde.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/erreurs_systeme.hpp"
#include "model/memoire.hpp"
#include "model/parallele.hpp"
#include "model/texte.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace kelvarin::cli {

CLI::Validator refuse_vide(std::string explication) {
    return CLI::Validator(
        [explication = std::move(explication)](const std::string& valeur) {
            return valeur.empty() ? explication : std::string();
        },
        "");
}

void ajoute_options_communes(CLI::App& commande, options_communes& options) {
    commande
        .add_option("--atomes", options.atomes,
                    "Fichier des atomes (par défaut atomes.ato du répertoire du programme)")
        ->check(refuse_vide("le nom du fichier des atomes est vide : donnez-le, ou ôtez --atomes "
                            "pour prendre atomes.ato du répertoire du programme."));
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

// Stops at the first invalid text, so there is one message at most. The views are read only during
// the call, which makes temporary lists acceptable.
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

// Nothing is asked: --ecrase settles the answer beforehand, and the choice of buttons is ignored.
// Without it, the question is printed with " Non." after it, and the detail names the option to
// add.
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
        ->check(refuse_vide(
            "le nom du fichier de sortie est vide : donnez le fichier où écrire la base."));
    commande.add_flag("--ecrase", options.ecrase, "Remplace le fichier de sortie s'il existe");
}

void enregistre(document& doc, const options_ecriture& ecriture) {
    interlocuteur_console console(ecriture.sortie, ecriture.ecrase);
    // Any outcome other than a written file becomes a failure. The version and date below are read
    // after the save, so they are those the document holds then.
    if (sauvegarde_base(doc, console) != issue_sauvegarde::ecrite)
        throw CLI::RuntimeError(code_echec);
    std::cerr << "Base écrite dans " << ecriture.sortie << " : version " << doc.version_base
              << " du " << doc.date_base << "\n";
}

int code_sortie_ecrite(int code) {
    // std::cout writes through stdout's buffer: its flush empties that buffer, and the error of
    // that last write is still in errno; one that failed earlier is only marked on the stream.
    errno = 0;
    const bool videe = std::cout.flush() && std::fflush(stdout) == 0;
    const int numero = videe ? 0 : errno;
    if (videe && !std::ferror(stdout)) return code;
    signale({"La sortie n'a pas pu être écrite : elle est incomplète.", "Hélas",
             numero != 0 ? "Raison : " + raison_systeme(numero) + "." : std::string()});
    return code == 0 ? code_echec : code;
}

bool meme_fichier(const std::string& a, const std::string& b) {
    std::error_code ec_a, ec_b;
    if (std::filesystem::equivalent(a, b, ec_a)) return true;
    // One of them does not exist yet: the same place once written, by its path.
    const auto chemin_a = std::filesystem::weakly_canonical(a, ec_a);
    const auto chemin_b = std::filesystem::weakly_canonical(b, ec_b);
    return !ec_a && !ec_b && chemin_a == chemin_b;
}

// The two parts are joined as they are, so repertoire_programme() must end with a separator.
std::string chemin_atomes(const options_communes& options) {
    return options.atomes.empty() ? repertoire_programme() + std::string(nom_fichier_atomes)
                                  : options.atomes;
}

namespace {

// The window has one atoms file, beside the program; here --atomes may name any, and the file
// looked for is said.
message_utilisateur atomes_nommes(message_utilisateur message, const std::string& chemin) {
    if (message.detail.empty()) message.detail = "Le fichier « " + chemin + " » n'existe pas.";
    return message;
}

} // namespace

bool charge_atomes(document& doc, const options_communes& options) {
    const std::string chemin = chemin_atomes(options);
    const auto refus = lit_atomes(doc, chemin);
    if (refus) signale(atomes_nommes(*refus, chemin));
    return !refus;
}

// Every call returns the same object, so a command sees what an earlier load put there.
document& document_de_la_commande() {
    static document* const doc = new document; // NOLINT: left to the system at exit, on purpose
    return *doc;
}

namespace {

resultat_chargement charge_sans_rien_dire(document& doc, const std::string& chemin_base,
                                          const options_communes& options,
                                          options_chargement construits = {}) {
    if (chemin_base.empty()) {
        // Most often a shell variable left unset: « » would name nothing.
        resultat_chargement r;
        r.issue = resultat_chargement::etat::base_absente;
        r.messages.push_back({"Fichier de la base non trouvé...", "Hélas !",
                              "Le nom du fichier de la base est vide."});
        return r;
    }
    std::error_code ec;
    const std::string absolu = std::filesystem::absolute(chemin_base, ec).string();
    return charge_document(doc, chemin_atomes(options), ec ? chemin_base : absolu, construits);
}

// Said apart from the load, so that two loads running at once never interleave their messages.
bool dit_le_chargement(const resultat_chargement& r, const options_communes& options,
                       messages_chargement montres) {
    if (montres == messages_chargement::tous || r.fatal())
        for (const auto& m : r.messages)
            signale(r.issue == resultat_chargement::etat::atomes_absents
                        ? atomes_nommes(m, chemin_atomes(options))
                        : m);
    return !r.fatal();
}

} // namespace

bool charge(document& doc, const std::string& chemin_base, const options_communes& options,
            messages_chargement montres) {
    return dit_le_chargement(charge_sans_rien_dire(doc, chemin_base, options), options, montres);
}

bool charge_les_deux(document& ici, const std::string& chemin_ici, document& ailleurs,
                     const std::string& chemin_ailleurs, const options_communes& options,
                     bool pour_lire) {
    const options_chargement construits{.liste_identifiants = !pour_lire};
    if (pour_lire) pages_larges_permises = false;
    // On one core, two loads at once would only take turns and evict each other's memory.
    auto second = coeurs_disponibles() > 1 ? dans_un_autre_fil([&] {
        return charge_sans_rien_dire(ailleurs, chemin_ailleurs, options, construits);
    })
                                           : std::nullopt;
    const resultat_chargement r_ici = charge_sans_rien_dire(ici, chemin_ici, options, construits);
    const resultat_chargement r_ailleurs =
        second ? second->get()
               : charge_sans_rien_dire(ailleurs, chemin_ailleurs, options, construits);
    return dit_le_chargement(r_ici, options, messages_chargement::fatals) &&
           dit_le_chargement(r_ailleurs, options, messages_chargement::fatals);
}

} // namespace kelvarin::cli
