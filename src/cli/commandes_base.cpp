/*
 * Implements the commands that sort a base or delete, list, add and change its species. Each one
 * binds its options to a parameter block shared with its callback, which outlives the registering
 * function as CLI11 requires. The callback loads the base into a document, works on it in memory,
 * and hands it to enregistre only after its own checks have passed, so a refusal thrown here as
 * CLI::RuntimeError leaves no output written. Except for the sort, which requires an output, a run
 * without -o is a preview. The add command differs by driving the same questions as the window
 * through interlocuteur_ajout, which answers them from the options.
 */
#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "cli/json_document.hpp"
#include "commands/ajout.hpp"
#include "commands/liste_reactions.hpp"
#include "commands/modification.hpp"
#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "formats/chargement.hpp"
#include "model/blocs.hpp"
#include "model/natures.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace kelvarin::cli {

namespace {

// Sorts the document in memory and writes it, then reports in JSON the species the sort left
// aside. The order is check, load, sort, check again, write, print: moving the write up would
// break the rule that an unprintable report leaves no file.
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
    // The shared options leave --sortie optional because other commands preview without it; here
    // it is made compulsory. This must follow ajoute_options_ecriture, as get_option throws when
    // the option has not been declared yet.
    commande->get_option("--sortie")->required();
    commande->callback([p] {
        // The JSON report is printed after the file is written: what it will hold is checked
        // first, so that a report that cannot be printed leaves no file behind.
        if (p->options.json && !textes_json_valides({p->ecriture.sortie}))
            throw CLI::RuntimeError(code_echec);
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        interlocuteur_console console(p->ecriture.sortie, p->ecriture.ecrase);
        const std::vector<entree_ignoree> ignorees = trie_base(doc, console);
        // The names of the ignored species are known only after the sort, hence a second check
        // here, still ahead of the write.
        if (p->options.json)
            for (const auto& e : ignorees)
                if (!textes_json_valides({e.identifiant})) throw CLI::RuntimeError(code_echec);
        enregistre(doc, p->ecriture);
        if (!p->options.json) return;
        nlohmann::ordered_json laissees = nlohmann::ordered_json::array();
        for (const auto& e : ignorees)
            laissees.push_back(e.identifiant);
        // The version and date are read from the document after enregistre has run, so the report
        // gives the values the document holds once saved.
        std::cout << nlohmann::ordered_json{{"fichier", p->ecriture.sortie},
                                            {"version_base", doc.version_base},
                                            {"date_base", doc.date_base},
                                            {"especes_ignorees", laissees}}
                         .dump(2)
                  << "\n";
    });
}

// Lists what a deletion would take along and, with -o, carries it out. The list is computed once
// and serves both for the display and for the deletion, so what is printed is exactly what is
// passed to supprime_especes.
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
        // Both names are checked before the base is even loaded, so a request that cannot be
        // reported in JSON stops at once.
        if (p->options.json && !textes_json_valides({p->identifiant, p->ecriture.sortie}))
            throw CLI::RuntimeError(code_echec);
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        // As in the window: a name that is no species is refused (a list holding it would
        // promise a deletion that cannot happen, and -o would write the base unchanged), then
        // the chosen species comes first, and the cascade after it.
        if (!identifiant_existe(doc, p->identifiant)) {
            signale(message_aucune_espece(p->identifiant));
            throw CLI::RuntimeError(code_echec);
        }
        const std::vector<std::string> liste = liste_suppression(doc, p->identifiant);
        // Printed before the deletion and with or without -o, one identifier per line or as a JSON
        // array.
        if (p->options.json)
            std::cout << nlohmann::ordered_json(liste).dump(2) << "\n";
        else
            for (const auto& identifiant : liste)
                std::cout << identifiant << "\n";
        // Without an output path the command ends here, with the document still as it was loaded.
        if (p->ecriture.sortie.empty()) return;
        supprime_especes(doc, liste);
        enregistre(doc, p->ecriture);
    });
}

// "ID=VALUE" split at its last "=" (a number holds none, an identifier might); nullopt without
// one.
std::optional<std::pair<std::string, std::string>> decoupe_log_k(const std::string& texte) {
    // "HCO3[-]=10.33" gives "HCO3[-]" and "10.33", and "A=B=2" gives "A=B" and "2". With nothing
    // after the sign the second part is an empty string, and with nothing before it the first is:
    // both are left for the caller to judge.
    const std::size_t egal = texte.rfind('=');
    if (egal == std::string::npos) return std::nullopt;
    return std::pair{texte.substr(0, egal), texte.substr(egal + 1)};
}

// Prints one species, reaction and log K per line, separated by tabs, or an array of objects. An
// empty list gives no output as text but an empty array in JSON, so a JSON reader still receives a
// valid document. It serves both the plain listing and the result after a write.
void affiche_reactions(const std::vector<ligne_reaction>& lignes, bool json) {
    if (!json) {
        for (const auto& l : lignes)
            std::cout << l.espece << "\t" << l.reaction << "\t" << l.log_k << "\n";
        return;
    }
    nlohmann::ordered_json tableau = nlohmann::ordered_json::array();
    for (const auto& l : lignes)
        tableau.push_back({{"espece", l.espece}, {"reaction", l.reaction}, {"log_k", l.log_k}});
    std::cout << tableau.dump(2) << "\n";
}

// Without -o, lists the reactions in which the species takes part. With -o, it puts the --logk
// values in place of the listed ones, writes the base and prints the list again. Giving -o without
// --logk is accepted: the log K go through ecrit_log_k just as they were listed.
void ajoute_commande_reactions(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base, identifiant;
        std::vector<std::string> log_k;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "reactions", "Liste les réactions de formation où une espèce intervient ; avec --logk et "
                     "-o, écrit ces log K et la base");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("IDENTIFIANT", p->identifiant, "Espèce intervenant dans les réactions")
        ->required();
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    // CLI11 refuses --logk during parsing when --sortie is absent, so new values are never
    // silently dropped by the listing branch. The name given to needs is looked up at once, hence
    // the call after ajoute_options_ecriture.
    commande
        ->add_option("--logk", p->log_k,
                     "Nouveau log K d'une espèce de la liste, ID=VALEUR (répétable)")
        ->needs("--sortie");
    commande->callback([p] {
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        // An empty list must mean "used by no reaction", never "no such species".
        if (!identifiant_existe(doc, p->identifiant)) {
            signale(message_aucune_espece(p->identifiant));
            throw CLI::RuntimeError(code_echec);
        }
        const std::vector<ligne_reaction> lignes = lignes_reactions(doc, p->identifiant);
        if (p->ecriture.sortie.empty()) {
            affiche_reactions(lignes, p->options.json);
            return;
        }
        // The cells as the dialog would show them, then the values asked for typed in; every
        // value is checked before anything is written, so a script never gets half a change.
        std::vector<std::string> textes;
        // textes runs parallel to lignes: textes[r] is the log K for the reaction lignes[r].
        // ecrit_log_k receives both, so neither may be reordered or shortened alone.
        for (const auto& l : lignes)
            textes.push_back(l.log_k);
        bool refus = false;
        // A bad request sets refus and the loop goes on, so a user with three mistakes sees three
        // messages in one run. Nothing touches the document until the loop is over.
        for (const std::string& demande : p->log_k) {
            const auto paire = decoupe_log_k(demande);
            // The test on paire comes first because the value can only be read once an "=" was
            // found.
            if (!paire || !lit_reel(paire->second)) {
                signale({"« " + demande + " » : la valeur du log K n'est pas un nombre.",
                         "Attention !", "Écrivez ID=VALEUR, par exemple --logk 'HCO3[-]=10.33'."});
                refus = true;
                continue;
            }
            // Being readable as a number is not enough: the value must also pass the rule for a
            // log K, and that rule supplies its own message.
            if (auto m = refus_valeur(paire->second, "Le log K", true, sorte_valeur::log_k)) {
                signale(*m);
                refus = true;
                continue;
            }
            bool trouvee = false;
            // The search does not stop at the first match, so each line for that species takes the
            // value. If the same ID is given twice, the later option wins, since it overwrites the
            // same cells.
            for (std::size_t r = 0; r < lignes.size(); ++r)
                if (lignes[r].espece == paire->first) {
                    textes[r] = paire->second;
                    trouvee = true;
                }
            if (!trouvee) {
                signale({"« " + paire->first + " » n'est pas dans la liste des réactions de « " +
                             p->identifiant + " ».",
                         "Attention !",
                         {}});
                refus = true;
            }
        }
        // One refused value cancels them all, including those already placed in textes, which is
        // only a local copy.
        if (refus) throw CLI::RuntimeError(code_echec);
        interlocuteur_console console(p->ecriture.sortie, p->ecriture.ecrase);
        ecrit_log_k(doc, lignes, textes, console);
        enregistre(doc, p->ecriture);
        // The list is built afresh from the document, because lignes still holds the log K read
        // before the change.
        affiche_reactions(lignes_reactions(doc, p->identifiant), p->options.json);
    });
}

// A run of changed lines: from line `ligne` (1-based, in the base before the change) the lines
// `avant` became `apres`.
// The answers of `ajoute`, one per question of the window.
struct reponses_ajout {
    // These four come from options declared as required, so they hold what the user typed. The
    // optional fields below tell an option that was not given from one given with an empty value.
    std::string identifiant, formule_brute, nature, logk;
    std::optional<std::string> synonyme, formule, conductivite, rayon, soustype, genre;
    std::vector<std::string> reaction;
};

// Thrown when the command would have to ask a question again: the answer given was refused,
// and the message saying why is out already.
struct reponse_refusee {};

// The add command's questions answered from the options. A refused answer stops everything
// (the window would ask again; here nobody can answer), the same-formula information is said
// and the command goes on, and no "(s)" is added to the identifier given.
class interlocuteur_ajout : public interlocuteur_muet {
  public:
    // Ties each text question to the name of its option and to its answer. The answers are copied
    // into the map, but the document and r are kept by reference and must outlive this object; the
    // reaction, nature and sub-type answers are read from r later.
    interlocuteur_ajout(const document& doc, const reponses_ajout& r) : doc_(doc), r_(r) {
        textes_ = {{question_ajout::identifiant, {"--identifiant", r.identifiant}},
                   {question_ajout::synonyme, {"--synonyme", r.synonyme}},
                   {question_ajout::formule, {"--formule", r.formule}},
                   {question_ajout::formule_brute, {"--formule-brute", r.formule_brute}},
                   {question_ajout::conductivite, {"--conductivite", r.conductivite}},
                   {question_ajout::diametre, {"--rayon", r.rayon}},
                   {question_ajout::log_k, {"--logk", r.logk}}};
    }

    void affiche(const message_utilisateur& message) override { signale(message); }

    // A yes/no question is answered no without a word. With other buttons the message is said and
    // accepted, and the command carries on.
    bool confirme(const message_utilisateur& message, boutons choix) override {
        if (choix == boutons::oui_non) return false;
        signale(message);
        return true;
    }

    // Hands each answer out once. The first time the log K is asked, "--logk" enters posees_ and
    // its value is returned; a second request means that the value was refused, and the failed
    // insertion turns it into an exception. Without this the questions would loop forever on the
    // same answer. A question with no matching option is refused in the same way. An optional
    // answer that was not given is passed on as nullopt.
    std::optional<std::string> demande_texte(const question_texte& question) override {
        const auto it = textes_.find(question.question);
        if (it == textes_.end()) throw reponse_refusee{};
        if (!posees_.insert(it->second.first).second) throw reponse_refusee{};
        return it->second.second;
    }

    int demande_choix(const std::string& question, const std::vector<std::string>& choix) override {
        // Goes from the word of the command line to the answer it stands for in the table of
        // natures, then to the position of that answer among the choices offered. The position
        // cannot be fixed in advance, because the list offered may lack an answer: that is the
        // case reported below when the search finds nothing.
        if (question == question_ajout::nature) {
            std::string_view voulue;
            for (const nature_espece& n : natures)
                if (!n.mot_cli.empty() && n.mot_cli == r_.nature) voulue = n.reponse;
            for (std::size_t k = 0; k < choix.size(); ++k)
                if (choix[k] == voulue) return static_cast<int>(k);
            signale({"Une espèce chargée ne peut pas être solide : choisissez --nature aqueux ou "
                     "organique.",
                     titre_attention,
                     {}});
            throw reponse_refusee{};
        }
        // The nature says which sub-type list is asked.
        if (r_.nature == "organique") {
            // Marks the option as used, whether it was given or not. With --nature organique only
            // "--genre" is marked, so a --soustype given along with it is later reported as not
            // applying. An absent option chooses entry 0.
            posees_.insert("--genre");
            return r_.genre ? index_mot(articles_genre, *r_.genre) : 0;
        }
        posees_.insert("--soustype");
        return r_.soustype ? index_mot(articles_sous_type, *r_.soustype) : 0;
    }

    // Stands in for the reaction builder. The new species comes first in the list and the
    // reactants follow in the order typed; equilibre_reaction then balances them against
    // etat.composition_a_former. The text of the reaction is returned, while its components and
    // molar mass are left in etat for the later steps, so a reaction obtained by another route
    // would leave those fields unset.
    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes& etat) override {
        std::vector<std::string> especes{identifiant};
        for (const std::string& nom : r_.reaction) {
            // cherche_espece requires a variable for the position, but only the table it returns
            // matters here.
            entier position = 0;
            if (doc_.cherche_espece(nom, position) == table_aucune) {
                signale({"« " + nom +
                             " » n'est pas une espèce de la base (les gaz ne forment "
                             "pas d'espèce).",
                         "Attention !",
                         {}});
                throw reponse_refusee{};
            }
            // As the builder refuses to list a solid to form another one.
            if (type == 1 && doc_.indice_mineral(nom) != 0) {
                signale({"Il est interdit d'utiliser un solide pour en former un autre...",
                         "Hélas !",
                         {}});
                throw reponse_refusee{};
            }
            especes.push_back(nom);
        }
        const resultat_equilibrage resultat =
            equilibre_reaction(doc_, especes, etat.composition_a_former);
        std::string texte;
        // retient_reaction fills texte and the two fields of etat when the balancing succeeded.
        // When it returns false, resultat holds the message that explains why, which is what
        // std::get takes out.
        if (!retient_reaction(resultat, texte, etat.composeurs_reaction,
                              etat.masse_molaire_reaction)) {
            signale(std::get<message_utilisateur>(resultat));
            throw reponse_refusee{};
        }
        return texte;
    }

    // The final check changes nothing here; the dialog's OK checks still run.
    bool edite_espece(fiche_espece& fiche, etat_commandes& etat) override {
        // All the refusals are said before the exception, so that several faulty fields can be
        // corrected in one go. Returning true accepts the record as it stands.
        const liste_messages refus = valide_fiche(doc_, fiche, etat);
        for (const message_utilisateur& m : refus)
            signale(m);
        if (!refus.empty()) throw reponse_refusee{};
        return true;
    }

    /// The options given that no question took: they do not apply to this species.
    std::vector<std::string> options_sans_objet() const {
        // Meaningful only after questions_ajout has run: posees_ fills up as the questions are
        // asked, and before that each of these options would seem useless. For example, --rayon
        // given for a species whose diameter is never asked is returned here, and the caller then
        // refuses the addition rather than ignore the value.
        std::vector<std::string> sans_objet;
        auto verifie = [&](const char* nom, bool donnee) {
            if (donnee && !posees_.contains(nom)) sans_objet.push_back(nom);
        };
        verifie("--conductivite", r_.conductivite.has_value());
        verifie("--rayon", r_.rayon.has_value());
        verifie("--soustype", r_.soustype.has_value());
        verifie("--genre", r_.genre.has_value());
        return sans_objet;
    }

  private:
    const document& doc_;
    const reponses_ajout& r_;
    // From each question to the name of its option and its answer; the name is what goes into
    // posees_.
    std::map<std::string, std::pair<std::string, std::optional<std::string>>> textes_;
    // Names of the options whose question has been asked. It serves two purposes: spotting a text
    // question asked again, and finding the options that served no question.
    std::set<std::string> posees_;
};

// Builds the words accepted by an option, with "aucun" in front so that the absence of a sub-type
// can be stated outright. The list owns its strings and can be handed to CLI::IsMember as a
// temporary.
std::vector<std::string> mots_avec_aucun(const auto& mots) {
    std::vector<std::string> liste{"aucun"};
    liste.insert(liste.end(), mots.begin(), mots.end());
    return liste;
}

// Runs the window's questions with the answers taken from the options, then adds the resulting
// species to the document. The base is written only with -o; otherwise the added block is
// displayed and the file stays unchanged.
void ajoute_commande_ajoute(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base;
        reponses_ajout r;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "ajoute", "Ajoute une espèce comme « Ajouter une espèce » : affiche le bloc ajouté ; avec "
                  "-o, écrit la base");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("--identifiant", p->r.identifiant, "Identifiant de la nouvelle espèce")
        ->required();
    commande->add_option("--formule-brute", p->r.formule_brute, "Formule brute, ex. HCO3[-]")
        ->required();
    // Natures with no command-line word are skipped, by the same test as in demande_choix. A word
    // that passes IsMember therefore has an answer in the table.
    std::vector<std::string> mots_nature;
    for (const nature_espece& n : natures)
        if (!n.mot_cli.empty()) mots_nature.emplace_back(n.mot_cli);
    commande->add_option("--nature", p->r.nature, "aqueux, organique ou solide")
        ->required()
        ->check(CLI::IsMember(mots_nature));
    commande
        ->add_option("--reaction", p->r.reaction,
                     "Espèces dont elle est formée (citer H2O pour que l'eau y prenne part)")
        ->required();
    commande->add_option("--logk", p->r.logk, "log K de formation à 25 °C")->required();
    commande->add_option("--synonyme", p->r.synonyme, "Synonyme");
    commande->add_option("--formule", p->r.formule, "Formule libre (texte affiché, non analysé)");
    commande->add_option("--soustype", p->r.soustype, "Sous-type d'une espèce aqueuse")
        ->check(CLI::IsMember(mots_avec_aucun(mots_sous_type)));
    commande->add_option("--genre", p->r.genre, "Sous-type d'une espèce organique")
        ->check(CLI::IsMember(mots_avec_aucun(mots_genre)));
    commande->add_option("--conductivite", p->r.conductivite,
                         "Conductivité molaire ionique (espèce chargée)");
    commande->add_option("--rayon", p->r.rayon, "Diamètre effectif de l'ion (espèce chargée)");
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    commande->callback([p] {
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        // Refers to doc and to p->r without copying them; both remain valid for the whole
        // callback.
        interlocuteur_ajout reponses(doc, p->r);
        etat_commandes etat;
        std::optional<fiche_espece> fiche;
        // The private exception must not leave this block: it is turned here into the error that
        // carries the exit code, which CLI11 knows how to handle.
        try {
            fiche = questions_ajout(doc, etat, reponses);
        } catch (const reponse_refusee&) {
            throw CLI::RuntimeError(code_echec);
        }
        // An empty result means that the questions ended without a record, and counts as a failure
        // too.
        if (!fiche) throw CLI::RuntimeError(code_echec);
        // Asked after the questions and before the document is changed, so an option without use
        // stops the command with nothing added.
        const std::vector<std::string> sans_objet = reponses.options_sans_objet();
        for (const std::string& option : sans_objet)
            signale({option + " ne s'applique pas à cette espèce.", "Attention !", {}});
        if (!sans_objet.empty()) throw CLI::RuntimeError(code_echec);

        // The block of text and the table record are both derived from the same form and state
        // before the document changes, then passed together to ajoute_espece, so the lines of the
        // base and its tables describe the same species.
        const nouveau_bloc bloc = bloc_ajout(*fiche, etat);
        const enregistrement record = enregistrement_ajout(doc, *fiche, etat);
        if (const auto refus = ajoute_espece(doc, bloc, record)) {
            signale(*refus);
            throw CLI::RuntimeError(code_echec);
        }
        if (p->options.json) {
            // The new species is taken to be the last of its table, so the size after the addition
            // serves as its position: with 12 entries once it is added, entry 12 is shown. Reading
            // the size before ajoute_espece would point to its predecessor.
            const auto nombre = avec_table(doc, bloc.table, [](const auto& t, entier) {
                return static_cast<entier>(t.size());
            });
            std::cout << nlohmann::ordered_json{{"bloc", lignes_nouveau_bloc(bloc)},
                                                {"espece", json_espece(doc, bloc.table, nombre)}}
                             .dump(2)
                      << "\n";
        } else if (p->ecriture.sortie.empty())
            for (const std::string& ligne : lignes_nouveau_bloc(bloc))
                std::cout << ligne << "\n";
        // Reached in both output forms: with --json and -o together, the report is printed and the
        // base is then written.
        if (!p->ecriture.sortie.empty()) enregistre(doc, p->ecriture);
    });
}

// A run of changed lines: from line `ligne` (1-based, in the base before the change) the
// lines `avant` became `apres`.
struct lignes_changees {
    // For a pure insertion avant is empty and ligne is the line before which the text goes, one
    // past the last line when it is added at the end. For a pure deletion apres is empty.
    std::size_t ligne = 0;
    std::vector<std::string> avant, apres;
};

// Lines compared one to one, and after a difference the nearest point where both lists
// agree again for a few lines: the modify command replaces lines anywhere but inserts and
// deletes only a few, inside one block, so the resynchronisation stays short.
template <typename Lignes>
std::vector<lignes_changees> compare_lignes(const Lignes& a, const Lignes& b) {
    // accord is how many consecutive lines must match before the lists count as aligned again, so
    // that one common line, such as a blank, is not enough. portee bounds the search, which tries
    // up to twice that many skipped lines, both lists added together.
    constexpr std::size_t portee = 400, accord = 3;
    const std::size_t n = a.size(), m = b.size();
    // Reaching the end of both lists together counts as agreement, which lets a change in the last
    // lines be closed properly. If only one list has ended, the rest of the other is still a
    // difference.
    const auto d_accord = [&](std::size_t i, std::size_t j) {
        for (std::size_t k = 0; k < accord; ++k) {
            if (i + k >= n || j + k >= m) return i + k >= n && j + k >= m;
            if (std::string_view(a[i + k]) != std::string_view(b[j + k])) return false;
        }
        return true;
    };
    std::vector<lignes_changees> changements;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && std::string_view(a[i]) == std::string_view(b[j])) {
            ++i, ++j;
            continue;
        }
        // The loop is entered only while lines remain in at least one list, so x + y is at least 1
        // here, as it is for a match found below. Each pass therefore moves forward and the loop
        // ends.
        std::size_t x = n - i, y = m - j; // no agreement within reach: the rest differs
        bool trouve = false;
        for (std::size_t d = 1; d <= 2 * portee && !trouve; ++d)
            for (std::size_t dx = 0; dx <= d && !trouve; ++dx)
                if (i + dx <= n && j + d - dx <= m && d_accord(i + dx, j + d - dx)) {
                    x = dx, y = d - dx, trouve = true;
                }
        // Two changes separated by fewer than three equal lines usually end up in a single run,
        // and the equal lines between them then appear in both avant and apres.
        lignes_changees c{i + 1, {}, {}};
        for (std::size_t k = 0; k < x; ++k)
            c.avant.emplace_back(a[i + k]);
        for (std::size_t k = 0; k < y; ++k)
            c.apres.emplace_back(b[j + k]);
        changements.push_back(std::move(c));
        i += x, j += y;
    }
    return changements;
}

// Fills a form from the existing species, applies the requested changes to it and stores it back
// in the document. Without -o the difference between the lines before and after is shown; with -o
// the base is written instead.
void ajoute_commande_modifie(CLI::App& application) {
    struct parametres {
        options_communes options;
        options_ecriture ecriture;
        std::string base, identifiant;
        changements_fiche changements;
        std::vector<std::string> reaction, paires;
    };
    auto p = std::make_shared<parametres>();
    CLI::App* commande = application.add_subcommand(
        "modifie", "Affiche ce que la modification d'une espèce change ; avec -o, la fait et "
                   "écrit la base");
    commande->add_option("BASE", p->base, "Fichier de la base (.equ)")->required();
    commande->add_option("IDENTIFIANT", p->identifiant, "Espèce à modifier")->required();
    // CLI11 writes straight into the fields of p->changements. This reference is used only while
    // registering; the callback goes through p.
    auto& c = p->changements;
    commande->add_option("--identifiant", c.identifiant, "Nouvel identifiant");
    commande->add_option("--synonyme", c.synonyme, "Synonyme");
    commande->add_option("--formule", c.formule, "Formule brute");
    commande->add_option("--conductivite", c.conductivite, "Conductivité molaire");
    commande->add_option("--rayon", c.rayon, "Diamètre effectif de l'ion solvaté");
    commande->add_option("--logk", c.log_k, "log K à 25 °C");
    commande->add_option("--logk-t", p->paires,
                         "log K à une température : T=VALEUR en °C (répétable) ; T= retire la "
                         "paire");
    commande->add_option("--enthalpie", c.enthalpie,
                         "Enthalpie de la réaction en kJ/mol ; une valeur vide la rend inconnue");
    commande->add_option("--soustype", c.sous_type,
                         "Sous-type non organique : complexe, acide, cation_simple, "
                         "anion_simple, molecule, ion ou aucun");
    commande->add_option("--genre", c.genre,
                         "Sous-type organique : acide, aminoacide, amid_amin, alcool, benzene, "
                         "aldehyd_cetone, alc, complexe ou aucun");
    // Takes one or more species after the option; the negative upper bound sets no limit.
    commande
        ->add_option("--reaction", p->reaction,
                     "Espèces qui forment l'espèce (équilibrées comme dans le constructeur)")
        ->expected(1, -1);
    ajoute_options_communes(*commande, p->options);
    ajoute_options_ecriture(*commande, p->ecriture);
    // The raw pointer to the subcommand is captured to count its options. The application owns
    // both the subcommand and this callback, so the pointer is valid whenever the callback runs.
    commande->callback([p, commande] {
        document& doc = document_de_la_commande();
        if (!charge(doc, p->base, p->options)) throw CLI::RuntimeError(code_echec);
        const place_espece place = place_identifiant(doc, p->identifiant);
        if (place.table == table_aucune) {
            signale(message_espece_inconnue(p->identifiant));
            throw CLI::RuntimeError(code_echec);
        }
        // An empty vector cannot tell whether the option was given, so the count decides. The
        // reaction is left out of the changes when --reaction is absent.
        if (commande->count("--reaction") > 0) p->changements.reaction = p->reaction;
        for (const std::string& paire : p->paires) {
            // Split at the first "=", as a temperature holds none: "60=-7.9" gives 60 and -7.9,
            // and "60=" gives 60 with an empty value, which asks for the pair to be removed. "=5"
            // is refused because egal is 0 and there is no temperature.
            const auto egal = paire.find('=');
            if (egal == std::string::npos || egal == 0) {
                signale({"Paire mal écrite : " + guillemets(paire) + ".", "Attention !",
                         "Écrivez T=VALEUR, par exemple --logk-t 60=-7.9 ; 60= retire la "
                         "paire à 60 °C."});
                throw CLI::RuntimeError(code_echec);
            }
            p->changements.paires_log_k.emplace_back(paire.substr(0, egal), paire.substr(egal + 1));
        }
        etat_commandes etat;
        // Set to the current name before the change; it is compared after the storing with the new
        // name asked for, to find out whether the renaming took place.
        etat.identifiant_a_modifier = p->identifiant;
        fiche_espece fiche = remplit_fiche(doc, place);
        // The changes are made on the form. All refusals are said together, and one is enough to
        // stop before stocke_modification.
        const liste_messages refus = applique_changements(doc, etat, fiche, p->changements);
        for (const auto& m : refus)
            signale(m);
        if (!refus.empty()) throw CLI::RuntimeError(code_echec);

        // Both the JSON of the species and the lines of the base are captured now, because
        // stocke_modification changes the document in place and the previous state could not be
        // recovered afterwards.
        const auto avant = json_espece(doc, place.table, place.position);
        const auto lignes_avant = doc.lignes_base;
        // Messages from the storing step are passed on without stopping the command by themselves;
        // only the test on the renaming that follows turns the outcome into a failure.
        for (const auto& m : stocke_modification(doc, etat, fiche))
            signale(m);
        // A rename that did not happen is a refusal: the base asked for is not the one
        // written.
        if (p->changements.identifiant &&
            etat.identifiant_a_modifier !=
                valeur_ecrite(*p->changements.identifiant, sorte_valeur::identifiant))
            throw CLI::RuntimeError(code_echec);

        // The modification has been made in memory in either case, which is how the preview can
        // show its real effect. Here the document is simply not saved.
        if (p->ecriture.sortie.empty()) {
            const auto changements = compare_lignes(lignes_avant, doc.lignes_base);
            if (p->options.json) {
                nlohmann::ordered_json lignes = nlohmann::ordered_json::array();
                for (const auto& l : changements)
                    lignes.push_back({{"ligne", l.ligne}, {"avant", l.avant}, {"apres", l.apres}});
                // The species is read again at the place found before the change, so avant and
                // apres describe the same table entry even when its identifier is new.
                std::cout << nlohmann::ordered_json{{"avant", avant},
                                                    {"apres",
                                                     json_espece(doc, place.table, place.position)},
                                                    {"lignes", lignes}}
                                 .dump(2)
                          << "\n";
            } else {
                // Line numbers refer to the base before the change. Removed lines are marked "-"
                // and added ones "+", so a replaced line shows up once under each sign.
                for (const auto& l : changements) {
                    std::cout << "Ligne " << l.ligne << " :\n";
                    for (const auto& t : l.avant)
                        std::cout << "- " << t << "\n";
                    for (const auto& t : l.apres)
                        std::cout << "+ " << t << "\n";
                }
            }
            return;
        }
        enregistre(doc, p->ecriture);
    });
}

} // namespace

// The one function of this group visible to the rest of the program. CLI11 lists subcommands in
// the order they are registered, so these calls also set their order in the help.
void ajoute_commandes_base(CLI::App& application) {
    ajoute_commande_trie(application);
    ajoute_commande_supprime(application);
    ajoute_commande_reactions(application);
    ajoute_commande_ajoute(application);
    ajoute_commande_modifie(application);
}

} // namespace kelvarin::cli
