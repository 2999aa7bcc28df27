#include "check/verification.hpp"

#include "chem/equilibrage.hpp"
#include "chem/formule_brute.hpp"
#include "chem/temperature.hpp"
#include "model/blocs.hpp"
#include "model/index_textes.hpp"
#include "model/nombres.hpp"
#include "model/parallele.hpp"
#include "model/resolution.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace kelvarin {

namespace {

constexpr std::string_view terme_inconnu = "terme_inconnu";
constexpr std::string_view terme_solide = "terme_solide";
constexpr std::string_view non_calcule = "non_calcule";
constexpr std::string_view identifiant_double = "identifiant_double";
constexpr std::string_view identifiant_formule = "identifiant_formule";
constexpr std::string_view identifiant_invisible = "identifiant_invisible";
constexpr std::string_view identifiant_ressemblant = "identifiant_ressemblant";
constexpr std::string_view log_k_extreme = "log_k_extreme";
constexpr std::string_view formule_reaction = "formule_reaction";
constexpr std::string_view formule_illisible = "formule_illisible";
constexpr std::string_view charge_reaction = "charge_reaction";
constexpr std::string_view masse_molaire = "masse_molaire";
constexpr std::string_view log_k_absent = "log_k_absent";
constexpr std::string_view mineral_charge = "mineral_charge";
constexpr std::string_view conductivite_nulle = "conductivite_nulle";
constexpr std::string_view diametre_nul = "diametre_nul";
constexpr std::string_view representant_inconnu = "representant_inconnu";
constexpr std::string_view temperature_illisible = "temperature_illisible";
constexpr std::string_view temperature_double = "temperature_double";
constexpr std::string_view enthalpie_pente = "enthalpie_pente";
constexpr std::string_view conductivite_absente = "conductivite_absente";

// An enthalpy is reported when it differs from the one the pairs imply at 25 °C by more than
// this many kJ/mol and more than this fraction of it: the slope read from pairs 25 to 35 K
// apart, whatever its heat capacity, lands within about 1 kJ/mol for pairs on both sides of
// 25 °C (llnl.dat's 0.01 and 60 °C, say), so a gap beyond both is a wrong value or a wrong
// unit (kcal written as kJ gives a factor 4.184).
constexpr reel tolerance_enthalpie_kj = 2;
constexpr reel tolerance_enthalpie_relative = 0.1L;

// A molar mass written in a block may differ from the derived one by this much, relatively,
// before it is reported: the written values carry four or five significant digits.
constexpr reel tolerance_masse = 1e-4L;

// Derived counts are sums of coefficients written with up to 15 digits, so 1/3 + 2/3 may come
// out as 0.999999999999999; counts are taken as equal within a millionth of their size.
constexpr reel tolerance_nombre = 1e-6L;

// A log K beyond this, in absolute value, is reported. Real bases go far: llnl.dat's Be13U(s)
// dissolves with 1504.5 at 25 °C (1658 at 0.01 °C), minteq's largest is 668. Three times that
// is still 29 MJ/mol of free enthalpy, past any reaction of the bases, while a slip of the
// keyboard (an exponent typed in, "1e99") lands far above.
constexpr reel borne_log_k = 5000;

// True when a reader could take `identifiant` for another text: an invisible or control
// character, blanks around it, or blanks that are not one plain space inside it. Printable
// ASCII without such blanks, nearly every identifier, is settled in one pass.
bool identifiant_suspect(std::string_view identifiant) {
    if (identifiant.empty()) return false;
    if (identifiant.front() == ' ' || identifiant.back() == ' ') return true;
    if (identifiant.find("  ") != std::string_view::npos) return true;
    if (std::all_of(identifiant.begin(), identifiant.end(),
                    [](char c) { return c >= ' ' && c <= '~'; }))
        return false;
    return caractere_invisible(identifiant) ||
           identifiant.find("\xC2\xA0") != std::string_view::npos;
}

bool nombres_egaux(reel a, reel b) {
    return std::fabs(a - b) <= tolerance_nombre * std::max({reel(1), std::fabs(a), std::fabs(b)});
}

// The pieces end to end in one allocation: a base checked whole may give a finding for every
// other species, and each `+` would allocate again.
std::string joint(std::initializer_list<std::string_view> morceaux) {
    std::size_t n = 0;
    for (auto m : morceaux)
        n += m.size();
    std::string texte;
    texte.reserve(n);
    for (auto m : morceaux)
        texte.append(m);
    return texte;
}

// Every species is named by its table code and 1-based position.
struct reference {
    entier categorie = table_aucune;
    entier indice = 0;
    bool operator==(const reference&) const = default;
};

std::uint64_t cle(reference r) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.categorie)) << 32) |
           static_cast<std::uint32_t>(r.indice);
}

// Runs `f(espece, reference)` on the species of places [debut, fin) of the report order: base,
// aqueous, gaseous, mineral, organic, each in table order.
template <typename F>
void pour_les_especes_de(const document& doc, std::size_t debut, std::size_t fin, F&& f) {
    std::size_t place = 0; // of the table's first species
    for (entier categorie = table_de_base; categorie <= table_organique; ++categorie)
        avec_table(doc, categorie, [&](const auto& table, entier) {
            const std::size_t de = std::max(debut, place) - place;
            const std::size_t a = std::min(fin, place + table.size());
            for (std::size_t k = de; k + place < a; ++k)
                f(table[k], reference{categorie, static_cast<entier>(k + 1)});
            place += table.size();
        });
}

// The place of a species in that order.
std::size_t place_de(const document& doc, reference r) {
    std::size_t place = 0;
    for (entier categorie = table_de_base; categorie < r.categorie; ++categorie)
        avec_table(doc, categorie, [&](const auto& table, entier) { place += table.size(); });
    return place + static_cast<std::size_t>(r.indice - 1);
}

std::size_t nombre_especes(const document& doc) {
    return doc.table_base.size() + doc.table_aqueux.size() + doc.table_gazeux.size() +
           doc.table_mineraux.size() + doc.table_organiques.size();
}

std::string nom_de(const document& doc, reference r) {
    std::string nom;
    avec_table(doc, r.categorie, [&](const auto& table, entier) {
        if (r.indice >= 1 && static_cast<std::size_t>(r.indice) <= table.size())
            nom = table[r.indice - 1].identifiant;
    });
    return nom;
}

std::string_view genre_de_table(entier categorie) {
    switch (categorie) {
    case table_de_base:
        return "espèce de base";
    case table_aqueuse:
        return "espèce aqueuse";
    case table_gazeuse:
        return "gaz";
    case table_minerale:
        return "minéral";
    default:
        return "espèce organique";
    }
}

// What the records do not keep of a block: a molar mass written in a formed species' block,
// and whether the log K list holds a pair at 25 (a missing pair and a written 0 both read as 0).
struct contenu_bloc {
    std::optional<reel> masse_molaire_ecrite;
    bool log_k_a_25 = false;
};

// Read from the species' own block, where the reader found it, item by item as it reads them.
contenu_bloc lit_contenu(const liste_lignes& lignes, const bloc_lignes& bloc) {
    contenu_bloc c;
    if (const auto masse = valeur_ecrite(lignes, bloc, item_valeur::masse_molaire))
        c.masse_molaire_ecrite = lit_reel(*masse);
    c.log_k_a_25 = ligne_log_k_25(lignes, bloc).has_value();
    return c;
}

// Atomic masses, where the atoms file gives them: its third line reads "Hydrogène - 1.008".
std::vector<std::optional<reel>> masses_atomiques(const document& doc) {
    std::vector<std::optional<reel>> masses(doc.table_periodique.size());
    for (std::size_t k = 0; k < doc.table_periodique.size(); ++k) {
        const std::string& libelle = doc.table_periodique[k].libelle;
        const auto tiret = libelle.rfind(" - ");
        if (tiret != std::string::npos) masses[k] = lit_reel(libelle.substr(tiret + 3));
    }
    return masses;
}

bool compositions_egales(const array_composeurs_atomiques& a, const array_composeurs_atomiques& b) {
    for (const auto& t : a)
        if (!nombres_egaux(t.nombre, nombre_dans_composition(b, t.numero_atome))) return false;
    for (const auto& t : b)
        if (!nombres_egaux(t.nombre, nombre_dans_composition(a, t.numero_atome))) return false;
    return true;
}

// `composition` with its elements in the order the written formula names them first, so that
// the two texts shown side by side read alike: "CaO2H[+]" against "CaOH[+]", not "HOCa[+]".
array_composeurs_atomiques dans_l_ordre_de(std::string_view formule,
                                           array_composeurs_atomiques composition,
                                           const document& doc) {
    std::vector<entier> ordre;
    for (std::size_t p = 0; p < formule.size(); ++p) {
        if (formule[p] < 'A' || formule[p] > 'Z') continue;
        std::size_t n = 1;
        if (p + 1 < formule.size() && formule[p + 1] >= 'a' && formule[p + 1] <= 'z') n = 2;
        const entier numero = doc.cherche_atome(formule.substr(p, n));
        if (numero != 0 && std::find(ordre.begin(), ordre.end(), numero) == ordre.end())
            ordre.push_back(numero);
    }
    auto rang = [&](const composeur_atomique& t) {
        const auto ou = std::find(ordre.begin(), ordre.end(), t.numero_atome);
        return ou == ordre.end() ? ordre.size() : static_cast<std::size_t>(ou - ordre.begin());
    };
    std::stable_sort(composition.begin(), composition.end(),
                     [&](const auto& a, const auto& b) { return rang(a) < rang(b); });
    return composition;
}

template <typename Espece> bool a_terme_inconnu(const Espece& e) {
    return std::any_of(e.composeurs.begin(), e.composeurs.end(),
                       [](const composeur& t) { return t.categorie == table_aucune; });
}

class verificateur {
  public:
    explicit verificateur(const document& doc) : doc_(doc), masses_(masses_atomiques(doc)) {
        const std::size_t n = nombre_especes(doc);
        index_textes<reference, hachage_sans_casse, egal_sans_casse> premiers(n);
        formules_ = decltype(formules_)(n);
        pour_les_especes_de(doc_, 0, n, [&](const auto& e, reference r) {
            // Species come in report order, so their namesakes are met in that order too.
            const auto [premier, nouveau] = premiers.ajoute(cles_.cle(e.identifiant), r);
            if (!nouveau) homonymes_.push_back({r, *premier});
            if (identifiant_suspect(e.identifiant)) suspects_.push_back(r);
            // Only the kinds a term can name by formula: no term ever names a gas.
            if constexpr (requires { e.formule_brute; } &&
                          !std::is_same_v<std::decay_t<decltype(e)>, element_gazeux>) {
                if (e.formule_brute.empty()) return;
                auto [deux, premiere] = formules_.ajoute(e.formule_brute, {r, reference{}});
                if (!premiere && deux->second == reference{}) deux->second = r;
            }
        });
        // A suspect identifier that looks like another is found by its look-alike key: among
        // all identifiers (most are their own key, case aside), then among the other suspects.
        std::unordered_map<std::string, reference> cles_suspectes;
        for (const reference r : suspects_) {
            const std::string nom = nom_de(doc_, r);
            const std::string cle_r = cle_ressemblance(nom);
            std::optional<reference> autre;
            if (const reference* x = premiers.trouve(cles_.cle(cle_r)); x && !(*x == r)) autre = *x;
            const auto [suspect, nouvelle] = cles_suspectes.emplace(cle_r, r);
            if (!autre && !nouvelle) autre = suspect->second;
            // Names equal but for case are already reported as duplicates.
            if (autre && !egaux_sans_casse(nom, nom_de(doc_, *autre)))
                ressemblants_.emplace(cle(r), *autre);
        }
        relie_non_calculees();
    }

    /// The findings on the species of places [debut, fin), in report order.
    std::vector<constat> verifie(std::size_t debut, std::size_t fin) {
        constats_.clear();
        constats_.reserve(fin - debut);
        sans_conductivite_ = {};
        // The first namesake at or after `debut`: they are listed in report order.
        prochain_homonyme_ = static_cast<std::size_t>(
            std::partition_point(homonymes_.begin(), homonymes_.end(),
                                 [&](const auto& h) { return place_de(doc_, h.first) < debut; }) -
            homonymes_.begin());
        pour_les_especes_de(doc_, debut, fin,
                            [&](const auto& e, reference r) { verifie_espece(e, r); });
        return std::move(constats_);
    }

    // The charged species whose block gives no conductivity, for one finding after the others:
    // a base converted from a source that has none would otherwise get one per species.
    struct sans_conductivite {
        std::size_t nombre = 0;
        std::string premiere;
    };
    const sans_conductivite& especes_sans_conductivite() const { return sans_conductivite_; }

  private:
    void signale(std::string_view code, std::string_view gravite, const std::string& espece,
                 std::string message) {
        constats_.push_back({std::string(code), std::string(gravite), espece, std::move(message)});
    }

    template <typename Espece> void verifie_espece(const Espece& e, reference r) {
        constexpr bool formee = requires {
            e.composeurs;
        };
        if constexpr (formee) {
            for (const auto& t : e.composeurs)
                if (t.categorie == table_aucune)
                    signale(terme_inconnu, gravite_erreur, e.identifiant,
                            joint({"« ", t.identifiant, " », dans la réaction de formation de « ",
                                   e.identifiant, " », ne désigne aucune espèce."}));
            // No base forms a species from a solid: such a term is most likely a solid's
            // homonym standing where a dissolved species was meant, which the reader binds to
            // the solid all the same.
            for (const auto& t : e.composeurs)
                if (t.categorie == table_minerale)
                    signale(terme_solide, gravite_avertissement, e.identifiant,
                            joint({"« ", t.identifiant, " », dans la réaction de formation de « ",
                                   e.identifiant, " », désigne le minéral « ",
                                   nom_de(doc_, {t.categorie, t.indice}),
                                   " » : une espèce se forme d'espèces dissoutes, pas d'un "
                                   "solide."}));
            // A species with an unknown term of its own is explained by that finding.
            if (!e.calcule && !a_terme_inconnu(e))
                signale(non_calcule, gravite_erreur, e.identifiant, cause_non_calcul(e, r));
        }
        doublons(e, r);
        const std::optional<contenu_bloc> contenu =
            e.bloc.debut == document::npos
                ? std::nullopt
                : std::optional<contenu_bloc>(lit_contenu(doc_.lignes_base, e.bloc));
        if constexpr (formee) {
            formule(e);
            if constexpr (requires { e.charge; }) charge(e);
            if (contenu && contenu->masse_molaire_ecrite && e.calcule)
                compare_masse(e.identifiant, *contenu->masse_molaire_ecrite, e.masse_molaire,
                              "que donne la réaction de formation");
            if (contenu && !contenu->log_k_a_25)
                signale(log_k_absent, gravite_erreur, e.identifiant,
                        joint({"La réaction de formation de « ", e.identifiant,
                               " » n'a pas de log K à 25 °C."}));
            extreme(e);
            if (contenu) temperatures(e);
            if constexpr (std::is_same_v<Espece, element_mineral>) neutralite(e);
            if constexpr (requires { e.conductivite; }) transport(e);
        } else {
            if (contenu && contenu->masse_molaire_ecrite)
                if (const auto masse = masse_des_atomes(e))
                    compare_masse(e.identifiant, *contenu->masse_molaire_ecrite, *masse,
                                  "des atomes constitutifs");
            representant(e);
        }
    }

    // Why a species with only known terms was left uncomputed: the first term that was not
    // computed either, and where following such terms leads.
    template <typename Espece> std::string cause_non_calcul(const Espece& e, reference r) {
        std::string debut = guillemets(e.identifiant) + " n'a pas pu être calculée";
        const composeur* bloquant = nullptr;
        for (const auto& t : e.composeurs)
            if (!calculee({t.categorie, t.indice})) {
                bloquant = &t;
                break;
            }
        if (!bloquant) return debut + ".";
        debut += " : sa réaction de formation utilise " + guillemets(bloquant->identifiant) +
                 ", elle-même non calculée";
        const auto ici = composantes_.find(cle(r));
        const auto la = composantes_.find(cle({bloquant->categorie, bloquant->indice}));
        if (la != composantes_.end() && ici != composantes_.end() && la->second == ici->second)
            return debut + " (les réactions de formation forment une boucle).";
        if (la != composantes_.end())
            if (const auto& inconnu = inconnus_[la->second])
                return debut + " (elle dépend de " + guillemets(inconnu->first) +
                       ", dont le terme " + guillemets(inconnu->second) +
                       " ne désigne aucune espèce).";
        return debut + " (elle dépend de réactions de formation qui forment une boucle).";
    }

    // The uncomputed species, linked by their uncomputed terms, cut into strongly connected
    // parts (Tarjan's walk, with its own stack: a chain of 100,000 uncomputed species is as
    // deep). A species is in a loop when the term that blocks it is in its own part; each part
    // knows the first unknown term it leads to, in itself or in a part after it, which Tarjan's
    // walk has finished before it. Each species is then explained in constant time, where a
    // walk per species made a chain of 100,000 ending on an unknown term take more than a minute.
    void relie_non_calculees() {
        std::vector<reference> noeuds;
        std::unordered_map<std::uint64_t, std::uint32_t> numero;
        pour_les_especes_de(doc_, 0, nombre_especes(doc_), [&](const auto& e, reference r) {
            if constexpr (requires { e.composeurs; })
                if (!e.calcule) {
                    numero.emplace(cle(r), static_cast<std::uint32_t>(noeuds.size()));
                    noeuds.push_back(r);
                }
        });
        const auto termes = [&](std::uint32_t v) {
            const array_composeurs* t = nullptr;
            avec_table(doc_, noeuds[v].categorie, [&](const auto& table, entier) {
                if constexpr (requires { table[0].composeurs; })
                    t = &table[static_cast<std::size_t>(noeuds[v].indice - 1)].composeurs;
            });
            return t;
        };
        const auto suivant = [&](const composeur& t) -> std::optional<std::uint32_t> {
            if (t.categorie == table_aucune) return std::nullopt;
            const auto it = numero.find(cle({t.categorie, t.indice}));
            if (it == numero.end()) return std::nullopt;
            return it->second;
        };
        constexpr std::uint32_t aucun = static_cast<std::uint32_t>(-1);
        std::vector<std::uint32_t> rang(noeuds.size(), aucun), bas(noeuds.size());
        std::vector<std::uint32_t> composante(noeuds.size(), aucun);
        std::vector<std::uint32_t> ouverts; // Tarjan's stack
        std::vector<bool> ouvert(noeuds.size(), false);
        struct appel {
            std::uint32_t noeud;
            std::size_t terme = 0;
        };
        std::vector<appel> pile;
        std::uint32_t compteur = 0;
        const auto entre = [&](std::uint32_t v) {
            rang[v] = bas[v] = compteur++;
            ouverts.push_back(v);
            ouvert[v] = true;
            pile.push_back({v, 0});
        };
        for (std::uint32_t racine = 0; racine < noeuds.size(); ++racine) {
            if (rang[racine] != aucun) continue;
            entre(racine);
            while (!pile.empty()) {
                appel& haut = pile.back();
                const std::uint32_t v = haut.noeud;
                const array_composeurs* t = termes(v);
                if (t && haut.terme < t->size()) {
                    const auto w = suivant((*t)[haut.terme++]);
                    if (!w) continue;
                    if (rang[*w] == aucun)
                        entre(*w);
                    else if (ouvert[*w])
                        bas[v] = std::min(bas[v], rang[*w]);
                    continue;
                }
                pile.pop_back();
                if (!pile.empty())
                    bas[pile.back().noeud] = std::min(bas[pile.back().noeud], bas[v]);
                if (bas[v] != rang[v]) continue;
                const auto c = static_cast<std::uint32_t>(inconnus_.size());
                std::vector<std::uint32_t> membres;
                for (std::uint32_t m = aucun; m != v;) {
                    m = ouverts.back();
                    ouverts.pop_back();
                    ouvert[m] = false;
                    composante[m] = c;
                    membres.push_back(m);
                }
                std::optional<std::pair<std::string, std::string>> inconnu;
                for (std::uint32_t m : membres)
                    if (const array_composeurs* tm = termes(m); tm && !inconnu)
                        for (const composeur& x : *tm)
                            if (x.categorie == table_aucune) {
                                inconnu.emplace(nom_de(doc_, noeuds[m]), x.identifiant);
                                break;
                            }
                for (std::uint32_t m : membres)
                    if (const array_composeurs* tm = termes(m); tm && !inconnu)
                        for (const composeur& x : *tm)
                            if (const auto w = suivant(x);
                                w && composante[*w] != c && inconnus_[composante[*w]]) {
                                inconnu = inconnus_[composante[*w]];
                                break;
                            }
                inconnus_.push_back(std::move(inconnu));
            }
        }
        composantes_.reserve(noeuds.size());
        for (std::uint32_t v = 0; v < noeuds.size(); ++v)
            composantes_.emplace(cle(noeuds[v]), composante[v]);
    }

    bool calculee(reference r) const {
        bool oui = r.categorie == table_de_base;
        avec_table(doc_, r.categorie, [&](const auto& table, entier) {
            if constexpr (requires { table[0].calcule; })
                if (r.indice >= 1 && static_cast<std::size_t>(r.indice) <= table.size())
                    oui = table[r.indice - 1].calcule;
        });
        return oui;
    }

    template <typename Espece> void doublons(const Espece& e, reference r) {
        const reference* premier = nullptr;
        if (prochain_homonyme_ < homonymes_.size() && homonymes_[prochain_homonyme_].first == r)
            premier = &homonymes_[prochain_homonyme_++].second;
        if (premier) {
            const std::string autre = nom_de(doc_, (*premier));
            const std::string qui = " (" + std::string(genre_de_table((*premier).categorie)) + ")";
            signale(identifiant_double, gravite_erreur, e.identifiant,
                    autre == e.identifiant
                        ? "L'identifiant " + guillemets(e.identifiant) +
                              " est déjà celui d'une autre espèce" + qui + "."
                        : "L'identifiant " + guillemets(e.identifiant) + " ne diffère de " +
                              guillemets(autre) + qui + " que par la casse.");
        }
        if (const auto* formule = formules_.trouve(e.identifiant)) {
            const reference autre = formule->first == r ? formule->second : formule->first;
            // A namesake is already reported as a duplicate.
            if (!(autre == reference{}) && nom_de(doc_, autre) != e.identifiant)
                signale(identifiant_formule, gravite_avertissement, e.identifiant,
                        "L'identifiant " + guillemets(e.identifiant) +
                            " est aussi la formule brute de " + guillemets(nom_de(doc_, autre)) +
                            " : un terme écrit ainsi est ambigu pour le lecteur.");
        }
        if (identifiant_suspect(e.identifiant)) {
            const auto c = caractere_invisible(e.identifiant);
            signale(identifiant_invisible, gravite_avertissement, e.identifiant,
                    "L'identifiant " + guillemets(e.identifiant) +
                        (c ? (*c == '\t'
                                  ? std::string(" contient une tabulation, qui coupe les "
                                                "colonnes des sorties de kelvarin-cli.")
                                  : " contient le caractère invisible " + nom_caractere(*c) + ".")
                           : std::string(" a des blancs autour de lui ou des blancs qui ne sont "
                                         "pas une simple espace.")) +
                        " Un terme ou une recherche qui le tape à l'œil ne le trouve pas.");
        }
        if (const auto x = ressemblants_.find(cle(r)); x != ressemblants_.end())
            signale(identifiant_ressemblant, gravite_avertissement, e.identifiant,
                    "L'identifiant " + guillemets(e.identifiant) + " ressemble à s'y méprendre à " +
                        guillemets(nom_de(doc_, x->second)) + " (" +
                        std::string(genre_de_table(x->second.categorie)) +
                        ") : ils ne diffèrent que par des blancs, des caractères invisibles ou la "
                        "casse.");
    }

    template <typename Espece> void formule(const Espece& e) {
        if (e.formule_brute.empty()) return;
        // An element the atoms file does not know is reported once, on the base species that
        // brings it, not again on every species formed from it.
        if (std::any_of(e.composition_atomique.begin(), e.composition_atomique.end(),
                        [](const composeur_atomique& t) { return t.numero_atome == 0; }))
            return;
        array_composeurs_atomiques lue;
        // A formula the grammar cannot read is kept as written, but the formula search can
        // never match it: bases converted from other formats write "(UO2)2As2O7".
        if (!analyse_formule_brute(doc_, e.formule_brute, lue)) {
            signale(formule_illisible, gravite_avertissement, e.identifiant,
                    joint({"La formule brute « ", e.formule_brute,
                           " » ne se lit pas : la recherche par formule brute ne trouvera "
                           "jamais cette espèce."}));
            return;
        }
        if (!e.calcule) return;
        if (compositions_egales(lue, e.composition_atomique)) return;
        signale(formule_reaction, gravite_erreur, e.identifiant,
                joint({"La formule brute « ", e.formule_brute,
                       " » ne correspond pas à la réaction de formation, qui donne « ",
                       texte_formule_brute(
                           doc_, dans_l_ordre_de(e.formule_brute, e.composition_atomique, doc_)),
                       " »."}));
    }

    // The pairs as the simulator reads them: each temperature a number above absolute zero,
    // one value per temperature, and an enthalpy that agrees with their slope at 25 °C.
    template <typename Espece> void temperatures(const Espece& e) {
        const std::vector<std::size_t> lignes = lignes_valeurs_log_k(doc_.lignes_base, e.bloc);
        std::vector<point_log_k> points;
        for (std::size_t k = 0; k < e.paires_log_k.size() && k < lignes.size(); ++k) {
            const paire_log_k& p = e.paires_log_k[k];
            const std::string_view texte = doc_.lignes_base[lignes[k] + 1];
            if (!std::isfinite(p.temperature) || p.temperature <= zero_absolu_celsius) {
                signale(temperature_illisible, gravite_erreur, e.identifiant,
                        joint({"La température « ", texte, " » d'une paire de « ", e.identifiant,
                               " » n'est pas un nombre de degrés Celsius au-dessus du zéro "
                               "absolu."}));
                continue;
            }
            if (!std::isfinite(p.log_k)) continue;
            const bool deja = std::any_of(points.begin(), points.end(), [&](const point_log_k& x) {
                return x.temperature == p.temperature;
            });
            if (deja)
                signale(temperature_double, gravite_erreur, e.identifiant,
                        joint({"« ", e.identifiant, " » a deux log K à ", decimal(p.temperature),
                               " °C : le simulateur n'en garde qu'un."}));
            else
                points.push_back({p.temperature, p.log_k});
        }
        if (!e.enthalpie_connue) return;
        const auto pente = enthalpie_des_paires(points);
        if (!pente) return;
        const reel ecart = std::fabs(*pente - e.enthalpie);
        if (ecart <= tolerance_enthalpie_kj ||
            ecart <= tolerance_enthalpie_relative * std::fabs(*pente))
            return;
        signale(enthalpie_pente, gravite_avertissement, e.identifiant,
                joint({"L'enthalpie de « ", e.identifiant, " » (", decimal(e.enthalpie),
                       " kJ/mol) diffère de celle que donne la pente de ses log K autour de "
                       "25 °C (",
                       decimal(std::round(*pente * 100) / 100), " kJ/mol)."}));
    }

    // The largest log K of the species, when it is past the bound.
    template <typename Espece> void extreme(const Espece& e) {
        std::optional<paire_log_k> pire;
        auto pese = [&](paire_log_k p) {
            if (!(std::fabs(p.log_k) <= borne_log_k) &&
                (!pire || !(std::fabs(p.log_k) <= std::fabs(pire->log_k))))
                pire = p;
        };
        pese({25, e.log_k});
        for (const paire_log_k& p : e.paires_log_k)
            pese(p);
        if (!pire) return;
        const bool hors_limites =
            !(std::fabs(pire->log_k * facteur_enthalpie_libre) <= nombre_maximal);
        signale(
            log_k_extreme, gravite_avertissement, e.identifiant,
            joint({"Le log K de « ", e.identifiant, " » à ", decimal(pire->temperature), " °C (",
                   decimal(pire->log_k), ") dépasse ", decimal(borne_log_k), " en valeur absolue",
                   hors_limites ? " : son enthalpie libre sort des limites des nombres que le "
                                  "programme calcule."
                                : " : c'est bien plus que les log K des bases réelles."}));
    }

    template <typename Espece> void charge(const Espece& e) {
        if (!e.calcule) return;
        const reel derivee = nombre_dans_composition(e.composition_atomique, numero_charge);
        if (nombres_egaux(derivee, static_cast<reel>(e.charge))) return;
        signale(charge_reaction, gravite_erreur, e.identifiant,
                joint({"La charge indiquée (", std::to_string(e.charge),
                       ") diffère de celle que donne la réaction de formation (", decimal(derivee),
                       ")."}));
    }

    void neutralite(const element_mineral& e) {
        if (!e.calcule) return;
        const reel derivee = nombre_dans_composition(e.composition_atomique, numero_charge);
        if (nombres_egaux(derivee, 0)) return;
        signale(mineral_charge, gravite_erreur, e.identifiant,
                joint({"Le minéral « ", e.identifiant,
                       " » devrait être neutre ; sa réaction de formation lui donne la charge ",
                       decimal(derivee), "."}));
    }

    template <typename Espece> void transport(const Espece& e) {
        if (e.charge == 0) return;
        const std::string charge = std::to_string(e.charge);
        // A block without the item gives no conductivity: it reads as 0, but is no value.
        if (e.conductivite == 0 && e.bloc.debut != document::npos &&
            !valeur_ecrite(doc_.lignes_base, e.bloc, item_valeur::conductivite)) {
            if (sans_conductivite_.nombre++ == 0) sans_conductivite_.premiere = e.identifiant;
        } else if (e.conductivite == 0)
            signale(conductivite_nulle, gravite_avertissement, e.identifiant,
                    joint({"L'espèce chargée « ", e.identifiant, " » (charge ", charge,
                           ") a une conductivité molaire ionique nulle."}));
        if (e.rayon == 0)
            signale(diametre_nul, gravite_avertissement, e.identifiant,
                    joint({"L'espèce chargée « ", e.identifiant, " » (charge ", charge,
                           ") a un diamètre d'ion nul."}));
    }

    void compare_masse(const std::string& espece, reel ecrite, reel derivee,
                       std::string_view origine) {
        if (std::fabs(ecrite - derivee) <= tolerance_masse * std::fabs(derivee)) return;
        signale(masse_molaire, gravite_erreur, espece,
                joint({"La masse molaire écrite (", decimal(ecrite), ") diffère de celle ", origine,
                       " (", decimal(derivee), ")."}));
    }

    // Sum of the atoms' masses; none when an atom has no known mass.
    std::optional<reel> masse_des_atomes(const element_base& e) const {
        reel masse = 0;
        bool un_atome = false;
        for (const auto& t : e.composition_atomique) {
            if (t.numero_atome == numero_charge) continue;
            if (t.numero_atome < 1 || t.numero_atome > taille_table_periodique ||
                !masses_[t.numero_atome - 1])
                return std::nullopt;
            masse += t.nombre * *masses_[t.numero_atome - 1];
            un_atome = true;
        }
        if (!un_atome) return std::nullopt;
        return masse;
    }

    void representant(const element_base& e) {
        if (e.representant.empty())
            signale(representant_inconnu, gravite_erreur, e.identifiant,
                    "L'espèce de base " + guillemets(e.identifiant) +
                        " n'a pas d'élément représentant.");
        else if (doc_.cherche_atome(e.representant) == 0)
            signale(representant_inconnu, gravite_erreur, e.identifiant,
                    "L'élément représentant " + guillemets(e.representant) + " de " +
                        guillemets(e.identifiant) + " n'est pas dans le fichier des atomes.");
    }

    const document& doc_;
    std::vector<std::optional<reel>> masses_;
    cles_sans_casse cles_; // of the identifiers, for the life of the check
    // Each species whose identifier, without case, an earlier one already bears, with that one.
    std::vector<std::pair<reference, reference>> homonymes_;
    // Species whose identifier a reader could take for another text (`identifiant_suspect`),
    // and those among them that look like another species' identifier, with that species.
    std::vector<reference> suspects_;
    std::unordered_map<std::uint64_t, reference> ressemblants_;
    std::size_t prochain_homonyme_ = 0;
    // Uncomputed species -> their strongly connected part, and the unknown term (species, term)
    // each part leads to.
    std::unordered_map<std::uint64_t, std::uint32_t> composantes_;
    std::vector<std::optional<std::pair<std::string, std::string>>> inconnus_;
    // Brute formula -> the first two species that carry it.
    index_textes<std::pair<reference, reference>> formules_;
    std::vector<constat> constats_;
    sans_conductivite sans_conductivite_;
};

} // namespace

const std::vector<std::pair<std::string_view, std::string_view>>& codes_verification() {
    static const std::vector<std::pair<std::string_view, std::string_view>> codes = {
        {terme_inconnu, gravite_erreur},
        {terme_solide, gravite_avertissement},
        {non_calcule, gravite_erreur},
        {identifiant_double, gravite_erreur},
        {identifiant_formule, gravite_avertissement},
        {identifiant_invisible, gravite_avertissement},
        {identifiant_ressemblant, gravite_avertissement},
        {formule_illisible, gravite_avertissement},
        {formule_reaction, gravite_erreur},
        {charge_reaction, gravite_erreur},
        {masse_molaire, gravite_erreur},
        {log_k_absent, gravite_erreur},
        {log_k_extreme, gravite_avertissement},
        {mineral_charge, gravite_erreur},
        {conductivite_nulle, gravite_avertissement},
        {diametre_nul, gravite_avertissement},
        {representant_inconnu, gravite_erreur},
        {temperature_illisible, gravite_erreur},
        {temperature_double, gravite_erreur},
        {enthalpie_pente, gravite_avertissement},
        {conductivite_absente, gravite_avertissement},
    };
    return codes;
}

std::string_view libelle_code(std::string_view code) {
    static const std::pair<std::string_view, std::string_view> libelles[] = {
        {terme_inconnu, "Terme inconnu"},
        {terme_solide, "Terme solide"},
        {non_calcule, "Espèce non calculée"},
        {identifiant_double, "Identifiant en double"},
        {identifiant_formule, "Identifiant égal à une formule"},
        {identifiant_invisible, "Identifiant à blanc ou caractère invisible"},
        {identifiant_ressemblant, "Identifiants qui se ressemblent"},
        {formule_illisible, "Formule brute illisible"},
        {formule_reaction, "Formule brute contredite"},
        {charge_reaction, "Charge contredite"},
        {masse_molaire, "Masse molaire différente"},
        {log_k_absent, "Log K à 25 °C absent"},
        {log_k_extreme, "Log K démesuré"},
        {mineral_charge, "Solide chargé"},
        {conductivite_nulle, "Conductivité nulle"},
        {diametre_nul, "Diamètre nul"},
        {representant_inconnu, "Élément inconnu"},
        {temperature_illisible, "Température illisible"},
        {temperature_double, "Deux log K à une température"},
        {enthalpie_pente, "Enthalpie contredite par les log K"},
        {conductivite_absente, "Conductivités non données"},
    };
    for (const auto& [c, libelle] : libelles)
        if (c == code) return libelle;
    return code;
}

std::vector<constat> verifie_base(const document& doc) {
    // A large base is checked in two halves at once, each by its own copy of what the check
    // gathered first; the second half's findings follow the first's, as one pass gives them.
    verificateur principal(doc);
    const std::size_t n = nombre_especes(doc);
    std::vector<constat> constats;
    verificateur::sans_conductivite sans;
    const auto compte = [&sans](const verificateur& v) {
        const auto& s = v.especes_sans_conductivite();
        if (sans.nombre == 0) sans.premiere = s.premiere;
        sans.nombre += s.nombre;
    };
    if (n < seuil_parallele) {
        constats = principal.verifie(0, n);
        compte(principal);
    } else {
        verificateur copie = principal;
        std::vector<constat> moities[2];
        en_deux(n, [&](int moitie, std::size_t debut, std::size_t fin) {
            moities[moitie] = (moitie == 0 ? copie : principal).verifie(debut, fin);
        });
        moities[0].insert(moities[0].end(), std::make_move_iterator(moities[1].begin()),
                          std::make_move_iterator(moities[1].end()));
        constats = std::move(moities[0]);
        compte(copie);
        compte(principal);
    }
    if (sans.nombre > 0)
        constats.push_back(
            {std::string(conductivite_absente), std::string(gravite_avertissement),
             sans.premiere,
             sans.nombre == 1
                 ? joint({"L'espèce chargée « ", sans.premiere,
                          " » n'a pas de conductivité : son bloc n'en donne pas."})
                 : joint({"« ", sans.premiere, " » et ", std::to_string(sans.nombre - 1),
                          " autres espèces chargées n'ont pas de conductivité : leurs blocs "
                          "n'en donnent pas (la base d'où elles viennent n'en donne pas)."})});
    return constats;
}

std::vector<std::pair<std::string, std::size_t>>
compte_par_code(const std::vector<constat>& constats) {
    std::vector<std::pair<std::string, std::size_t>> comptes;
    for (const auto& [code, gravite] : codes_verification()) {
        // Captured by an init-capture: clang 14 refuses to capture a structured binding.
        const auto n = static_cast<std::size_t>(
            std::count_if(constats.begin(), constats.end(),
                          [&code = code](const constat& c) { return c.code == code; }));
        if (n > 0) comptes.emplace_back(std::string(code), n);
    }
    return comptes;
}

bool contient_erreur(const std::vector<constat>& constats) {
    return std::any_of(constats.begin(), constats.end(),
                       [](const constat& c) { return c.gravite == gravite_erreur; });
}

} // namespace kelvarin
