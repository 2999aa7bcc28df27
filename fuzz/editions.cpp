// Random sequences of edits on a base, through the commands, each step checked against what a
// save, a fresh load, undo and redo must give.

#include "proprietes.hpp"

#include "base_aleatoire.hpp"
#include "commun.hpp"
#include "octets.hpp"

#include "commands/ajout.hpp"
#include "commands/historique.hpp"
#include "commands/interlocuteur.hpp"
#include "commands/liste_reactions.hpp"
#include "commands/modification.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "formats/chargement.hpp"
#include "formats/coherence.hpp"
#include "formats/decodage.hpp"
#include "formats/ecriture_base.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kelvarin::fuzz {

namespace {

using namespace std::string_view_literals;

constexpr int nombre_maximal_etapes = 20;

// Texts that a value line cannot hold as they are, that the reader would take for something
// else, or that the lookups answer to.
// clang-format off
constexpr std::array textes_hostiles = {
    ""sv, " "sv, "\t"sv, "x\ny"sv, "x\ry"sv, "fin\r\n"sv, "\n"sv, "a\0b"sv, "\xff"sv, "\xc3"sv,
    "é"sv, "</Base>"sv, "<Base>"sv, "<Element>"sv, "</Element>"sv, "<Identifiant>"sv,
    "</Composition>"sv, "<Log K>"sv, "<Thermo>"sv, "<Version>"sv, "25"sv, "Idem"sv, "H2O"sv,
    "NaCl"sv, "(s)"sv, "Ca[2+]"sv, "\u200B"sv, "\u202E"sv, "\u2069"sv, "\x01"sv, "H2O "sv,
    " H[+]"sv};

// What a number field may receive: numbers as typed, out of range, or not quite numbers.
constexpr std::array nombres = {
    "0"sv, "1"sv, "-1"sv, "8.30"sv, "8.3"sv, "1e4000"sv, "-1e4000"sv, "1e4900"sv, "3.6e-4951"sv,
    "3.14159265358979323846"sv, " 2"sv, "2 "sv, "+5"sv, "1,5"sv, "nan"sv, "inf"sv, "1E3"sv,
    "-0"sv, "12345678901234567890"sv, "4.08"sv, "1e400"sv, "-1e999"sv, "1e308"sv, "-3e304"sv,
    " 8.30\t"sv};
// clang-format on

// Temperatures of log K pairs: the common ones, 25 in other spellings, the edges.
constexpr std::array temperatures = {
    "0"sv, "25"sv, "25.0"sv, " 25 "sv, "60"sv, "60.00"sv, "100"sv, "-273.15"sv, "-273.14"sv,
    "1e4000"sv, "chaud"sv, ""sv, "0.01"sv, "300"sv};

// Brute formulas, most of which balance against the demo base's species.
constexpr std::array formules = {"NaCl"sv, "HCO3[-]"sv, "CaCO3"sv,   "NaCO3[-]"sv, "CaCl[+]"sv,
                                 "H2O"sv,  "OH[-]"sv,   "CaOH[+]"sv, "Na2CO3"sv,   "CaCl2"sv,
                                 "NaOH"sv, "HCl"sv,     "Ca[2+]"sv,  "CO2"sv};

template <typename T, std::size_t N> T parmi(lecteur_octets& l, const std::array<T, N>& choix) {
    return choix[l.parmi(N)];
}

// A text as a person reads it in a report: line breaks, NUL and bytes that are not UTF-8
// escaped, long texts cut.
std::string lisible(std::string_view t) {
    if (t.size() > 40)
        return lisible(t.substr(0, 12)) + "… (" + std::to_string(t.size()) + " octets)";
    const bool utf8 = est_utf8_valide(t);
    static constexpr char hexa[] = "0123456789abcdef";
    std::string r = "\"";
    for (const char c : t) {
        const auto o = static_cast<unsigned char>(c);
        if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else if (c == '\t')
            r += "\\t";
        else if (c == '"' || c == '\\')
            r += {'\\', c};
        else if (o < 0x20 || (o >= 0x80 && !utf8))
            r += {'\\', 'x', hexa[o >> 4], hexa[o & 15]};
        else
            r += c;
    }
    return r + "\"";
}

// ---- The user ----

// Answers every question of the commands from the bytes, as a user at the window would, or as
// the options of kelvarin-cli do. Each command gets a limited patience: a question asked again
// after a refusal is at last answered with Cancel, so that every command ends. When `recit` is
// given, what the user does is told there.
class utilisateur_octets final : public interlocuteur_muet {
  public:
    utilisateur_octets(const document& doc, lecteur_octets& l, std::vector<std::string>* recit)
        : doc_(doc), l_(l), recit_(recit) {}

    void nouvelle_commande() { patience_ = 40; }

    template <typename F> void raconte(F&& texte) {
        if (recit_) recit_->push_back("     " + texte());
    }

    void affiche(const message_utilisateur& m) override {
        raconte([&] { return "lit « " + m.texte + " »"; });
    }

    bool confirme(const message_utilisateur& m, boutons) override {
        const bool oui = patient() && (l_.octet() & 1);
        raconte([&] { return std::string(oui ? "accepte" : "refuse") + " « " + m.texte + " »"; });
        return oui;
    }

    std::optional<std::string> choisit_espece(const std::string&) override {
        if (!patient() || l_.une_fois_sur(16)) {
            raconte([] { return std::string("annule le choix de l'espèce"); });
            return std::nullopt;
        }
        std::string nom = nom_espece();
        raconte([&] { return "choisit l'espèce " + lisible(nom); });
        return nom;
    }

    bool confirme_suppression(const std::vector<std::string>& liste) override {
        const bool oui = patient() && !l_.une_fois_sur(8);
        raconte([&] {
            std::string t = oui ? "confirme la suppression de" : "refuse la suppression de";
            for (const std::string& id : liste)
                t += " " + lisible(id);
            return t;
        });
        return oui;
    }

    std::optional<std::string> demande_texte(const question_texte& q) override {
        if (!patient() || l_.une_fois_sur(16)) {
            raconte([&] { return "annule « " + q.question + " »"; });
            return std::nullopt;
        }
        std::string r = reponse(q.question);
        raconte([&] { return "à « " + q.question + " » répond " + lisible(r); });
        return r;
    }

    int demande_choix(const std::string& q, const std::vector<std::string>& choix) override {
        // One more than the items: no answer at all.
        const std::size_t k = patient() ? l_.parmi(choix.size() + 1) : choix.size();
        if (k >= choix.size()) {
            raconte([&] { return "ne répond pas à « " + q + " »"; });
            return -1;
        }
        raconte([&] { return "à « " + q + " » choisit « " + choix[k] + " »"; });
        return static_cast<int>(k);
    }

    // The edit dialog: the user types into the enabled fields, may click the reaction field,
    // then OK, which the dialog lets through only when its checks pass; else the user gives up.
    bool edite_espece(fiche_espece& fiche, etat_commandes& etat) override {
        if (!patient()) return false;
        const unsigned champs = l_.octet();
        tape(fiche.identifiant, champs & 1, "l'identifiant", [&] { return identifiant_propose(); });
        tape(fiche.synonyme, champs & 2, "le synonyme", [&] { return texte(); });
        tape(fiche.formule, champs & 4, "la formule", [&] { return texte(); });
        tape(fiche.conductivite, champs & 8, "la conductivité", [&] { return nombre_ou_texte(); });
        tape(fiche.rayon, champs & 16, "le diamètre", [&] { return nombre_ou_texte(); });
        tape(fiche.log_k, champs & 32, "log K", [&] { return nombre_ou_texte(); });
        if (champs & 64) {
            choisit_article(fiche.sous_type_non_organique, articles_sous_type, "le sous-type");
            choisit_article(fiche.sous_type_organique, articles_genre, "le genre");
        }
        if ((champs & 128) && fiche.reaction.actif) {
            raconte([] { return std::string("clique sur la réaction"); });
            clic_reaction(doc_, etat, fiche, *this);
        }
        if (fiche.paires_actives && l_.une_fois_sur(2)) edite_paires(fiche);
        const liste_messages refus = valide_fiche(doc_, fiche, etat);
        for (const message_utilisateur& m : refus)
            affiche(m);
        raconte([&] { return std::string(refus.empty() ? "valide la fiche" : "abandonne"); });
        return refus.empty();
    }

    // The reaction builder's buttons, then "Déterminer les coefficients" and "Valider"; a
    // refused balancing makes the user give up.
    std::optional<std::string> construit_reaction(const std::string& identifiant, int type,
                                                  etat_commandes& etat) override {
        if (!patient()) return std::nullopt;
        constructeur_reaction c(doc_, identifiant, type, etat);
        if (!l_.une_fois_sur(4)) {
            raconte([] { return std::string("ajoute les éléments de base"); });
            c.ajoute_elements_de_base(etat.composition_a_former);
        }
        for (std::size_t gestes = l_.parmi(5); gestes > 0; --gestes) {
            switch (l_.parmi(4)) {
            case 0:
            case 1: {
                const bool recherche = l_.octet() & 1;
                const std::string nom = nom_espece();
                raconte([&] {
                    return std::string(recherche ? "trouve et ajoute " : "ajoute ") + lisible(nom);
                });
                const auto m = recherche ? c.ajoute_recherche(nom) : c.ajoute(nom);
                if (m) affiche(*m);
                break;
            }
            case 2: {
                const auto k = static_cast<int>(l_.parmi(c.especes().size()));
                raconte([&] { return "enlève l'entrée " + std::to_string(k); });
                c.enleve(k);
                break;
            }
            default:
                raconte([] { return std::string("enlève tout"); });
                c.enleve_tout();
            }
        }
        if (const auto m = c.equilibre(etat)) {
            affiche(*m);
            raconte([] { return std::string("annule le constructeur"); });
            return std::nullopt;
        }
        raconte([&] { return "valide la réaction " + lisible(c.resultat()); });
        return c.resultat();
    }

    std::optional<std::vector<std::string>>
    edite_log_k(const std::string&, const std::vector<ligne_reaction>& lignes) override {
        if (!patient() || l_.une_fois_sur(8)) {
            raconte([] { return std::string("annule la liste des réactions"); });
            return std::nullopt;
        }
        std::vector<std::string> textes;
        for (const ligne_reaction& r : lignes) {
            // The cell left as shown is the most common case, and the one an exhausted input
            // gives.
            switch (l_.parmi(4)) {
            case 0:
                textes.push_back(r.log_k);
                break;
            case 1:
                textes.emplace_back(parmi(l_, nombres));
                break;
            case 2:
                textes.push_back(texte());
                break;
            default:
                textes.emplace_back();
            }
            if (textes.back() != r.log_k)
                raconte([&] {
                    return "tape log K de " + lisible(r.espece) + " : " + lisible(textes.back());
                });
        }
        raconte(
            [&] { return "valide les log K des " + std::to_string(lignes.size()) + " ligne(s)"; });
        return textes;
    }

    // The table of (T, log K) rows and the enthalpy field, as the dialog lets them be edited:
    // a row changed, added or removed, the 25 °C row's value mirrored into the Log K field.
    void edite_paires(fiche_espece& fiche) {
        for (std::size_t gestes = 1 + l_.parmi(3); gestes > 0; --gestes) {
            auto& lignes = fiche.paires_log_k;
            switch (l_.parmi(4)) {
            case 0:
                if (!lignes.empty()) {
                    ligne_log_k& l = lignes[l_.parmi(lignes.size())];
                    l.log_k = nombre_ou_texte();
                    if (lit_reel(l.temperature) == reel{25}) fiche.log_k.texte = l.log_k;
                    raconte([&] {
                        return "tape log K à " + lisible(l.temperature) + " : " + lisible(l.log_k);
                    });
                }
                break;
            case 1: {
                ligne_log_k l{std::string(parmi(l_, temperatures)), nombre_ou_texte()};
                raconte([&] {
                    return "ajoute la paire " + lisible(l.temperature) + ", " + lisible(l.log_k);
                });
                lignes.push_back(std::move(l));
                break;
            }
            case 2:
                if (!lignes.empty()) {
                    const std::size_t k = l_.parmi(lignes.size());
                    raconte([&] { return "retire la paire à " + lisible(lignes[k].temperature); });
                    lignes.erase(lignes.begin() + static_cast<std::ptrdiff_t>(k));
                }
                break;
            default:
                fiche.enthalpie.texte = l_.une_fois_sur(3) ? std::string() : nombre_ou_texte();
                raconte([&] { return "tape l'enthalpie " + lisible(fiche.enthalpie.texte); });
            }
        }
    }

    /// The options of `kelvarin-cli modifie`.
    changements_fiche changements() {
        changements_fiche c;
        const unsigned bas = l_.octet();
        const unsigned champs = bas | static_cast<unsigned>(l_.octet()) << 8;
        const auto option = [&](std::optional<std::string>& o, unsigned bit, const char* nom,
                                const auto& valeur) {
            if (!(champs & bit)) return;
            o = valeur();
            raconte([&] { return std::string(nom) + " " + lisible(*o); });
        };
        option(c.identifiant, 1, "--identifiant", [&] { return identifiant_propose(); });
        option(c.synonyme, 2, "--synonyme", [&] { return texte(); });
        option(c.formule, 4, "--formule", [&] { return texte(); });
        option(c.conductivite, 8, "--conductivite", [&] { return nombre_ou_texte(); });
        option(c.rayon, 16, "--rayon", [&] { return nombre_ou_texte(); });
        option(c.log_k, 32, "--logk", [&] { return nombre_ou_texte(); });
        option(c.sous_type, 64, "--soustype", [&] { return mot(mots_sous_type); });
        option(c.genre, 128, "--genre", [&] { return mot(mots_genre); });
        if (champs & 512)
            for (std::size_t n = 1 + l_.parmi(3); n > 0; --n) {
                std::string t(parmi(l_, temperatures));
                std::string v = l_.une_fois_sur(4) ? std::string() : nombre_ou_texte();
                raconte([&] { return "--logk-t " + lisible(t + "=" + v); });
                c.paires_log_k.emplace_back(std::move(t), std::move(v));
            }
        option(c.enthalpie, 1024, "--enthalpie", [&] { return nombre_ou_texte(); });
        if (champs & 256) {
            std::vector<std::string> especes;
            for (std::size_t n = 1 + l_.parmi(4); n > 0; --n)
                especes.push_back(nom_espece());
            raconte([&] {
                std::string t = "--reaction";
                for (const std::string& e : especes)
                    t += " " + lisible(e);
                return t;
            });
            c.reaction = std::move(especes);
        }
        return c;
    }

  private:
    bool patient() {
        if (patience_ == 0) return false;
        --patience_;
        return true;
    }

    template <typename F>
    void tape(champ_fiche& champ, bool change, const char* nom, const F& valeur) {
        if (!change || !champ.actif) return;
        champ.texte = valeur();
        raconte([&] { return "tape dans " + std::string(nom) + " " + lisible(champ.texte); });
    }

    void choisit_article(liste_fiche& liste, std::span<const article_liste> articles,
                         const char* nom) {
        if (!liste.actif) return;
        // One more than the items: none chosen.
        liste.index = static_cast<int>(l_.parmi(articles.size() + 1)) - 1;
        raconte([&] {
            return "choisit pour " + std::string(nom) + " " +
                   (liste.index < 0 ? std::string("rien")
                                    : "« " + std::string(articles[liste.index].libelle) + " »");
        });
    }

    std::string nom_frais() { return "Nouveau" + std::to_string(++noms_frais_); }

    template <std::size_t N> std::string mot(const std::array<std::string_view, N>& mots) {
        const std::size_t k = l_.parmi(N + 2);
        if (k == N) return "aucun";
        if (k == N + 1) return texte();
        return std::string(mots[k]);
    }

    // A name the chooser may receive: mostly an identifier of the list, else a gas, a brute
    // formula, an identifier in capitals, nothing, or anything.
    std::string nom_espece() {
        const auto& ids = doc_.liste_identifiants;
        switch (l_.parmi(16)) {
        case 10:
            if (!doc_.table_gazeux.empty())
                return doc_.table_gazeux[l_.parmi(doc_.table_gazeux.size())].identifiant;
            break;
        case 11:
            if (!doc_.table_aqueux.empty())
                return doc_.table_aqueux[l_.parmi(doc_.table_aqueux.size())].formule_brute.str();
            break;
        case 12:
            if (!ids.empty()) {
                std::string t = ids[l_.parmi(ids.size())];
                for (char& c : t)
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                return t;
            }
            break;
        case 13:
            return "";
        case 14:
        case 15:
            return texte();
        default:
            if (!ids.empty()) return ids[l_.parmi(ids.size())];
        }
        return texte();
    }

    std::string identifiant_propose() {
        switch (l_.parmi(4)) {
        case 0:
            return nom_frais();
        case 1:
            return nom_espece();
        case 2:
            return texte();
        default: {
            std::string t = nom_frais();
            t += parmi(l_, textes_hostiles);
            return t;
        }
        }
    }

    std::string nombre_ou_texte() {
        if (l_.une_fois_sur(4)) return texte();
        return std::string(parmi(l_, nombres));
    }

    // Each piece is drawn in its own statement: the order in which operands of "+" are
    // evaluated is unspecified, and the same bytes must give the same run with any compiler.
    std::string texte() {
        std::string t;
        switch (l_.parmi(8)) {
        case 0:
            t = parmi(l_, textes_hostiles);
            break;
        case 1:
            t = parmi(l_, textes_hostiles);
            t += parmi(l_, textes_hostiles);
            break;
        case 2: {
            const std::size_t n = l_.parmi(24);
            t = l_.brut(n);
            break;
        }
        case 3:
            if (!doc_.liste_identifiants.empty())
                t = doc_.liste_identifiants[l_.parmi(doc_.liste_identifiants.size())];
            break;
        case 4:
            t = parmi(l_, nombres);
            break;
        case 5:
            t.assign(1000 * (1 + l_.parmi(8)), 'x');
            break;
        case 6:
            t = nom_frais();
            break;
        default: {
            t = parmi(l_, textes_hostiles);
            const std::size_t n = 1 + l_.parmi(4);
            t += l_.brut(n);
        }
        }
        return t;
    }

    std::string reponse(const std::string& question) {
        if (question == question_ajout::identifiant) return identifiant_propose();
        if (question == question_ajout::formule_brute) {
            if (l_.une_fois_sur(4)) return texte();
            return std::string(parmi(l_, formules));
        }
        if (question == question_ajout::conductivite || question == question_ajout::diametre ||
            question == question_ajout::log_k)
            return nombre_ou_texte();
        return texte();
    }

    const document& doc_;
    lecteur_octets& l_;
    std::vector<std::string>* recit_;
    int patience_ = 0;
    int noms_frais_ = 0;
};

// What `kelvarin-cli modifie` does: the species chosen, the options typed into the edit dialog
// as it is filled for it, the storing when nothing is refused.
void modifie_en_ligne(document& doc, utilisateur_octets& ui) {
    const std::optional<std::string> nom = ui.choisit_espece("");
    if (!nom) return;
    const place_espece place = place_identifiant(doc, *nom);
    if (place.table == table_aucune) return;
    etat_commandes etat;
    etat.identifiant_a_modifier = *nom;
    fiche_espece fiche = remplit_fiche(doc, place);
    const liste_messages refus = applique_changements(doc, etat, fiche, ui.changements());
    for (const message_utilisateur& m : refus)
        ui.affiche(m);
    if (!refus.empty()) return;
    for (const message_utilisateur& m : stocke_modification(doc, etat, fiche))
        ui.affiche(m);
}

// ---- The state compared before and after ----

// Every field of every record, so that an undo that forgets one is caught.
auto champs(const composeur& c) {
    return std::tie(c.coefficient, c.identifiant, c.categorie, c.indice);
}
auto champs(const composeur_atomique& c) {
    return std::tie(c.nombre, c.numero_atome);
}
auto champs(const element_base& e) {
    return std::tie(e.identifiant, e.synonyme, e.representant, e.masse_molaire, e.rayon,
                    e.enthalpie_libre, e.charge, e.conductivite, e.composition_atomique,
                    e.sous_type, e.bloc.debut, e.bloc.fin);
}
auto champs(const element_gazeux& e) {
    return std::tie(e.identifiant, e.synonyme, e.masse_molaire, e.log_k, e.enthalpie,
                    e.enthalpie_libre, e.enthalpie_connue, e.calcule, e.formule_brute, e.composeurs,
                    e.composition_atomique, e.bloc.debut, e.bloc.fin);
}
auto champs(const element_mineral& e) {
    return std::tie(e.identifiant, e.synonyme, e.masse_molaire, e.masse_volumique, e.log_k,
                    e.enthalpie, e.enthalpie_libre, e.enthalpie_connue, e.calcule, e.formule_brute,
                    e.composeurs, e.composition_atomique, e.bloc.debut, e.bloc.fin);
}
auto champs(const element_aqueux& e) {
    return std::tie(e.identifiant, e.synonyme, e.masse_molaire, e.rayon, e.log_k, e.enthalpie,
                    e.enthalpie_libre, e.enthalpie_connue, e.calcule, e.formule_brute,
                    e.conductivite, e.charge, e.composeurs, e.composition_atomique, e.sous_type,
                    e.bloc.debut, e.bloc.fin);
}
auto champs(const element_organique& e) {
    return std::tie(e.identifiant, e.synonyme, e.genre, e.masse_molaire, e.rayon, e.log_k,
                    e.enthalpie, e.enthalpie_libre, e.enthalpie_connue, e.calcule, e.formule_brute,
                    e.conductivite, e.charge, e.composeurs, e.composition_atomique, e.bloc.debut,
                    e.bloc.fin);
}

// Field by field, two NaN alike: a derived quantity may overflow, and the same overflow on
// both sides is no difference.
template <typename T> bool egaux(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (requires { champs(a); }) {
        return std::apply(
            [&](const auto&... x) {
                return std::apply([&](const auto&... y) { return (egaux(x, y) && ...); },
                                  champs(b));
            },
            champs(a));
    } else if constexpr (requires { a.begin(); } && !std::is_same_v<T, std::string>) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const auto& x, const auto& y) { return egaux(x, y); });
    } else {
        return a == b;
    }
}

// The state of a base that undo and redo must give back, revision number included.
struct photo_base {
    liste_lignes lignes;
    array_base base;
    array_aqueux aqueux;
    array_mineraux mineraux;
    array_gazeux gazeux;
    array_organiques organiques;
    std::vector<std::string> identifiants;
    std::uint64_t revision = 0;
};

// A state is photographed once and shared by every comparison that needs it: a copy of the
// demo base costs more than the edits it checks.
using photo_partagee = std::shared_ptr<const photo_base>;

photo_partagee photo(const document& d) {
    return std::make_shared<const photo_base>(
        photo_base{d.lignes_base, d.table_base, d.table_aqueux, d.table_mineraux, d.table_gazeux,
                   d.table_organiques, d.liste_identifiants, d.revision});
}

// `ignorees`: the lines of the version and date, which a save stamps outside the undo steps.
std::optional<std::string> ecart_lignes(const liste_lignes& obtenues, const liste_lignes& voulues,
                                        const std::vector<std::size_t>& ignorees = {}) {
    const std::size_t n = std::min(obtenues.size(), voulues.size());
    for (std::size_t k = 0; k < n; ++k)
        if (obtenues[k] != voulues[k] &&
            std::find(ignorees.begin(), ignorees.end(), k) == ignorees.end())
            return "ligne " + std::to_string(k + 1) + " : " + lisible(obtenues[k]) +
                   " au lieu de " + lisible(voulues[k]);
    if (obtenues.size() != voulues.size())
        return std::to_string(obtenues.size()) + " lignes au lieu de " +
               std::to_string(voulues.size());
    return std::nullopt;
}

template <typename Table>
std::optional<std::string> ecart_table(const char* nom, const Table& obtenue, const Table& voulue) {
    if (obtenue.size() != voulue.size())
        return std::string(nom) + " : " + std::to_string(obtenue.size()) +
               " espèce(s) au lieu de " + std::to_string(voulue.size());
    for (std::size_t k = 0; k < obtenue.size(); ++k)
        if (!egaux(obtenue[k], voulue[k]))
            return std::string(nom) + " : l'espèce " + std::to_string(k + 1) + " (" +
                   lisible(obtenue[k].identifiant) + ") diffère";
    return std::nullopt;
}

// The first difference of the document from `voulue`, revision number and the lines
// `ignorees` aside; nullopt when none.
std::optional<std::string> ecart(const document& d, const photo_base& voulue,
                                 const std::vector<std::size_t>& ignorees = {}) {
    if (auto e = ecart_lignes(d.lignes_base, voulue.lignes, ignorees)) return e;
    if (auto e = ecart_table("table_base", d.table_base, voulue.base)) return e;
    if (auto e = ecart_table("table_aqueux", d.table_aqueux, voulue.aqueux)) return e;
    if (auto e = ecart_table("table_mineraux", d.table_mineraux, voulue.mineraux)) return e;
    if (auto e = ecart_table("table_gazeux", d.table_gazeux, voulue.gazeux)) return e;
    if (auto e = ecart_table("table_organiques", d.table_organiques, voulue.organiques)) return e;
    if (d.liste_identifiants != voulue.identifiants) return "la liste des identifiants diffère";
    return std::nullopt;
}

// The bytes a save writes, loaded again as a fresh start would: the same lines and tables.
constat relecture(const document& doc, std::string_view atomes, document& relu) {
    const std::string octets = octets_lignes(doc.lignes_base);
    const resultat_chargement r = charge_document_texte(relu, atomes, octets);
    if (r.fatal()) {
        std::string pourquoi = "la base écrite ne se relit pas";
        if (r.erreur)
            pourquoi += " ; ligne " + std::to_string(r.erreur->ligne) + " : " + r.erreur->message;
        return pourquoi;
    }
    if (auto c = compare_tables_relues(doc, relu))
        return "la base écrite se relit autrement : " + *c;
    if (auto e = ecart_lignes(relu.lignes_base, doc.lignes_base))
        return "la base écrite se relit en d'autres lignes : " + *e;
    return std::nullopt;
}

constat coherence(const document& doc) {
    if (const auto e = verifie_coherence(doc))
        return "verifie_coherence : " + e->texte + " " + e->detail;
    return std::nullopt;
}

// The demo base loaded once for every run: each run starts from a copy.
const document* demo_chargee(std::string_view atomes, std::string_view demo) {
    static std::string atomes_lus, demo_lue;
    static document doc;
    static bool chargee = false;
    if (!chargee || atomes != atomes_lus || demo != demo_lue) {
        atomes_lus = atomes;
        demo_lue = demo;
        doc = document{};
        chargee = !charge_document_texte(doc, atomes, demo).fatal();
    }
    return chargee ? &doc : nullptr;
}

// One undo step with the states before and after it, to compare undo and redo with.
struct pas_annulable {
    etape_edition etape;
    photo_partagee avant, apres;
};

// One opened base: the document, its undo steps as the window stacks them, and the states they
// must give back.
class seance {
  public:
    seance(document& doc, std::string_view atomes)
        : doc_(doc), atomes_(atomes), origine_(photo(doc)), courante_(origine_) {}

    /// Runs a command as the window does: one undo step when it changed something.
    constat commande(const char* libelle, const std::function<void()>& f) {
        std::optional<etape_edition> etape = etape_edition::execute(doc_, libelle, f);
        const std::optional<std::string> changement = ecart(doc_, *courante_);
        if (etape && !changement)
            return "la commande n'a rien changé mais laisse une étape d'annulation et la base "
                   "marquée modifiée";
        if (!etape && changement)
            return "la commande a changé la base sans étape d'annulation : " + *changement;
        if (!etape) return std::nullopt;
        photo_partagee apres = photo(doc_);
        faits_.push_back({std::move(*etape), courante_, apres});
        // As in any editor, a new step forgets the steps undone before it.
        defaits_.clear();
        courante_ = std::move(apres);
        return controle();
    }

    constat annule() {
        if (faits_.empty()) return std::nullopt;
        pas_annulable pas = std::move(faits_.back());
        faits_.pop_back();
        pas.etape.annule(doc_);
        if (auto e = ecart(doc_, *pas.avant, estampillees_))
            return "l'annulation de « " + pas.etape.libelle() +
                   " » ne rend pas l'état d'avant : " + *e;
        if (doc_.revision != pas.avant->revision)
            return "l'annulation ne rend pas le numéro d'état d'avant";
        courante_ = maintenant(pas.avant);
        defaits_.push_back(std::move(pas));
        return controle();
    }

    constat retablit() {
        if (defaits_.empty()) return std::nullopt;
        pas_annulable pas = std::move(defaits_.back());
        defaits_.pop_back();
        pas.etape.retablit(doc_);
        if (auto e = ecart(doc_, *pas.apres, estampillees_))
            return "le rétablissement de « " + pas.etape.libelle() +
                   " » ne rend pas l'état d'après : " + *e;
        if (doc_.revision != pas.apres->revision)
            return "le rétablissement ne rend pas le numéro d'état d'après";
        courante_ = maintenant(pas.apres);
        faits_.push_back(std::move(pas));
        return controle();
    }

    /// A save as the window makes it, outside the undo steps: the version and date stamped on
    /// their lines, which undo and redo leave as they are from then on; the steps stay.
    constat enregistre() {
        estampille_version_date(doc_, instant_fixe);
        doc_.revision_enregistree = doc_.revision;
        for (const std::size_t ligne : {doc_.ligne_version, doc_.ligne_date})
            if (ligne != document::npos) estampillees_.push_back(ligne);
        courante_ = photo(doc_);
        document relu;
        if (auto c = relecture(doc_, atomes_, relu)) return c;
        if (relu.version_base != doc_.version_base)
            return "la version relue n'est pas la version enregistrée";
        return controle();
    }

    /// The save, then the saved bytes opened in place of the base, with no steps.
    constat enregistre_et_rouvre() {
        if (auto c = enregistre()) return c;
        document relu;
        charge_document_texte(relu, atomes_, octets_lignes(doc_.lignes_base));
        doc_ = std::move(relu);
        faits_.clear();
        defaits_.clear();
        estampillees_.clear();
        origine_ = courante_ = photo(doc_);
        return std::nullopt;
    }

  private:
    // The state just reached by undo or redo, equal to `attendue` but for the lines a save
    // stamped since: the next command is compared with it line for line.
    photo_partagee maintenant(const photo_partagee& attendue) const {
        return estampillees_.empty() ? attendue : photo(doc_);
    }

    // After every change: the check a save makes first, a fresh load of the saved bytes, then
    // every step undone and redone.
    constat controle() {
        if (auto c = coherence(doc_)) return c;
        document relu;
        if (auto c = relecture(doc_, atomes_, relu)) return c;
        const bool modifiee = doc_.modifie();
        for (auto pas = faits_.rbegin(); pas != faits_.rend(); ++pas)
            pas->etape.annule(doc_);
        if (auto e = ecart(doc_, *origine_, estampillees_))
            return "tout annuler ne rend pas la base chargée : " + *e;
        if (doc_.revision != origine_->revision)
            return "tout annuler ne rend pas le numéro d'état de la base chargée";
        for (pas_annulable& pas : faits_)
            pas.etape.retablit(doc_);
        if (auto e = ecart(doc_, *courante_, estampillees_))
            return "tout rétablir ne rend pas l'état : " + *e;
        // What the title shows: a base saved, then taken back and made again, is as saved.
        if (doc_.modifie() != modifiee)
            return modifiee ? "tout annuler puis tout rétablir marque la base comme enregistrée"
                            : "tout annuler puis tout rétablir marque la base modifiée alors "
                              "qu'elle est telle qu'enregistrée";
        return std::nullopt;
    }

    document& doc_;
    std::string_view atomes_;
    std::vector<pas_annulable> faits_, defaits_;
    photo_partagee origine_;  ///< the base as loaded
    photo_partagee courante_; ///< the base as it is now, checked
    std::vector<std::size_t> estampillees_;
};

constat deroule(std::string_view atomes, std::string_view demo, std::string_view octets,
                std::vector<std::string>* recit) {
    const auto raconte = [&](std::string t) {
        if (recit) recit->push_back(std::move(t));
    };
    lecteur_octets l(octets);
    document doc;
    switch (l.parmi(3)) {
    case 0: {
        const document* d = demo_chargee(atomes, demo);
        if (!d) return std::nullopt;
        doc = *d;
        raconte("La base de démonstration est chargée.");
        break;
    }
    case 1: {
        const std::string texte = base_aleatoire(l);
        if (charge_document_texte(doc, atomes, texte).fatal()) return std::nullopt;
        raconte("Cette base est chargée :\n" + texte);
        break;
    }
    default: {
        const std::string_view texte = l.brut(l.parmi(65536));
        if (charge_document_texte(doc, atomes, texte).fatal()) return std::nullopt;
        raconte("Cette base est chargée :\n" + std::string(texte));
    }
    }
    {
        // A base that a save already gets wrong is the concern of the reader's own target.
        document relu;
        if (coherence(doc) || relecture(doc, atomes, relu)) return std::nullopt;
    }

    utilisateur_octets ui(doc, l, recit);
    etat_commandes etat;
    seance s(doc, atomes);
    for (int numero = 1; numero <= nombre_maximal_etapes && !l.fini(); ++numero) {
        std::string geste;
        const auto annonce = [&](const char* nom) {
            geste = nom;
            raconte(std::to_string(numero) + ". " + geste);
        };
        ui.nouvelle_commande();
        constat c;
        switch (l.parmi(11)) {
        case 0:
            annonce("modification par la fenêtre");
            c = s.commande("Modification d'une espèce",
                           [&] { commande_modification(doc, etat, ui); });
            break;
        case 1:
            annonce("modification par kelvarin-cli");
            c = s.commande("Modification d'une espèce", [&] { modifie_en_ligne(doc, ui); });
            break;
        case 2:
            annonce("ajout");
            c = s.commande("Ajout d'une espèce", [&] { commande_ajout(doc, etat, ui); });
            break;
        case 3:
            annonce("suppression");
            c = s.commande("Suppression d'une espèce", [&] { commande_suppression(doc, ui); });
            break;
        case 4:
            annonce("liste des réactions");
            c = s.commande("Modification des log K", [&] { commande_liste_reactions(doc, ui); });
            break;
        case 5:
            annonce("tri");
            c = s.commande("Tri de la base", [&] { trie_base(doc, ui, instant_fixe); });
            break;
        case 6:
        case 7:
            annonce("annuler");
            c = s.annule();
            break;
        case 8:
            annonce("rétablir");
            c = s.retablit();
            break;
        case 9:
            annonce("enregistrer");
            c = s.enregistre();
            break;
        default:
            annonce("enregistrer puis rouvrir");
            c = s.enregistre_et_rouvre();
            etat = {};
        }
        if (c) return "étape " + std::to_string(numero) + " (" + geste + ") : " + *c;
    }
    return std::nullopt;
}

} // namespace

constat propriete_editions(std::string_view texte_atomes, std::string_view texte_demo,
                           std::string_view octets) {
    try {
        constat c = deroule(texte_atomes, texte_demo, octets, nullptr);
        if (!c) return c;
        // The run again, told this time: the same bytes make the same run.
        std::vector<std::string> recit;
        deroule(texte_atomes, texte_demo, octets, &recit);
        *c += "\nDéroulement :";
        for (const std::string& ligne : recit)
            *c += "\n" + ligne;
        return c;
    } catch (const std::exception& e) {
        return std::string("exception : ") + e.what();
    }
}

} // namespace kelvarin::fuzz
