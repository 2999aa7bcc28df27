#include "model/edition_blocs.hpp"

#include "model/blocs.hpp"
#include "model/composition.hpp"
#include "model/edition_lignes.hpp"
#include "model/lignes.hpp"
#include "model/resolution.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvarin {

namespace {

// What the value lines of a simple item hold; a free text unless listed.
sorte_valeur sorte_de_l_item(std::string_view balise) {
    for (std::string_view b : {balises::conductivite, balises::rayon, balises::masse_molaire,
                               balises::masse_volumique, balises::charge, balises::enthalpie})
        if (b == balise) return sorte_valeur::nombre;
    for (std::string_view b :
         {balises::formule, balises::soustype, balises::genre, balises::representant})
        if (b == balise) return sorte_valeur::identifiant;
    return sorte_valeur::texte;
}

// Why a line the reader takes as a value cannot be written: each value of the block meets the
// check every typed text meets, by what it holds (a list alternates its two sorts of lines).
std::optional<message_utilisateur>
refus_lignes_de_valeur(const liste_lignes& l, const bloc_lignes& b, std::string_view identifiant) {
    auto refus = [&](std::size_t ligne, bool obligatoire, sorte_valeur sorte) {
        return refus_ligne_valeur(l[ligne],
                                  "La ligne " + std::to_string(ligne - b.debut + 1) +
                                      " du bloc de " + guillemets(identifiant),
                                  obligatoire, sorte);
    };
    if (auto r = refus(b.debut + place_bloc::identifiant, true, sorte_valeur::identifiant))
        return r;
    for (const item_bloc& item : items_du_bloc(l, b)) {
        if (item.balise == balises::thermo) continue; // its lists are items of their own
        const bool liste = item.balise == balises::atomes || item.balise == balises::composition ||
                           item.balise == balises::log_k;
        const std::size_t fin = liste ? item.derniere : item.ligne + 2;
        for (std::size_t v = item.ligne + 1; v < fin && v <= item.derniere; ++v) {
            const bool premiere = (v - item.ligne) % 2 == 1;
            sorte_valeur sorte = sorte_de_l_item(item.balise);
            if (item.balise == balises::composition || item.balise == balises::atomes)
                sorte = premiere ? sorte_valeur::nombre : sorte_valeur::identifiant;
            else if (item.balise == balises::log_k)
                sorte = premiere ? sorte_valeur::log_k : sorte_valeur::nombre;
            if (auto r = refus(v, false, sorte)) return r;
        }
    }
    return std::nullopt;
}

// The element symbols a base species' block names: its atom list's, else its representative.
std::vector<std::string_view> symboles_du_bloc(const liste_lignes& l, const bloc_lignes& b) {
    std::vector<std::string_view> symboles;
    if (const auto atomes = cherche_item(l, b, balises::atomes)) {
        for (std::size_t v = atomes->ligne + 2; v < atomes->derniere; v += 2)
            symboles.push_back(l[v]);
    } else if (const auto representant = cherche_item(l, b, balises::representant)) {
        symboles.push_back(l[representant->ligne + 1]);
    }
    return symboles;
}

// What one term brings to the species it forms, as the reader sums it: nothing when it names no
// species, the species itself, or a species not computed.
struct apport_terme {
    reel masse_molaire = 0;
    reel enthalpie_libre = 0;
    const array_composeurs_atomiques* composition = nullptr;
};

std::optional<apport_terme> apport(const document& doc, const composeur& t, entier table,
                                   entier position) {
    if (t.categorie == table && t.indice == position) return std::nullopt;
    return avec_table(
        doc, t.categorie, [&](const auto& tab, entier) -> std::optional<apport_terme> {
            if (t.indice < 1 || static_cast<std::size_t>(t.indice) > tab.size())
                return std::nullopt;
            const auto& s = tab[static_cast<std::size_t>(t.indice - 1)];
            if constexpr (requires { s.calcule; })
                if (!s.calcule) return std::nullopt;
            return apport_terme{s.masse_molaire, s.enthalpie_libre, &s.composition_atomique};
        });
}

// Terms resolved and quantities derived from them for the species that stands at (table,
// position) of `doc`.
template <typename E>
void derive(const document& doc, const index_termes& index, E& e, entier table, entier position) {
    if constexpr (requires { e.composeurs; }) {
        e.calcule = true;
        e.masse_molaire = 0;
        e.enthalpie_libre = e.log_k * facteur_enthalpie_libre;
        e.composition_atomique.clear();
        for (composeur& t : e.composeurs) {
            std::tie(t.categorie, t.indice) = index.trouve(t.identifiant);
            const auto a = apport(doc, t, table, position);
            if (!a) {
                e.calcule = false;
                continue;
            }
            e.masse_molaire += t.coefficient * a->masse_molaire;
            e.enthalpie_libre += t.coefficient * a->enthalpie_libre;
            ajoute_composition(e.composition_atomique, *a->composition, t.coefficient);
        }
    }
    ordonne_composition(e.composition_atomique);
}

// What `derive` sets, from `source` into `cible`: the rest of the record, its identifier and
// formula among it, is left as it is, since the index of terms holds views of them.
template <typename E> void prend_derivees(E& cible, const E& source) {
    if constexpr (requires { cible.composeurs; }) {
        cible.composeurs = source.composeurs;
        cible.calcule = source.calcule;
        cible.masse_molaire = source.masse_molaire;
        cible.enthalpie_libre = source.enthalpie_libre;
    }
    cible.composition_atomique = source.composition_atomique;
}

// The species at (table, position), derived again, its record changed only when that changes it.
void derive_en_place(document& doc, const index_termes& index, entier table, entier position) {
    auto record = copie_enregistrement(doc, table, position);
    if (!record) return;
    const enregistrement avant = *record;
    std::visit([&](auto& e) { derive(doc, index, e, table, position); }, *record);
    if (*record == avant) return;
    modifie_enregistrement(doc, table, position, [&](enregistrement& e) {
        std::visit(
            [&](auto& cible) {
                prend_derivees(cible, std::get<std::decay_t<decltype(cible)>>(*record));
            },
            e);
    });
}

using place_espece = std::pair<entier, entier>; // table code, 1-based position

// The formed species in the order the reader resolves them.
constexpr std::initializer_list<entier> tables_formees = {table_gazeuse, table_aqueuse,
                                                          table_minerale, table_organique};

template <typename F> void pour_chaque_terme(const document& doc, F&& f) {
    pour_tables(doc, tables_formees, [&](const auto& t, entier code) {
        if constexpr (requires { t[0].composeurs; })
            for (std::size_t k = 0; k < t.size(); ++k)
                for (const composeur& c : t[k].composeurs)
                    f(place_espece{code, static_cast<entier>(k + 1)}, c);
    });
}

// The species of `departs` and those formed from them at any depth, each after those of them it
// is formed from (a cycle is cut where it closes). The terms are indexed once, so that a command
// editing many species derives them all for the price of one walk over the base. The terms of
// `departs` are taken as `index` resolves them, the others as they stand: a species whose
// terms now name another species is walked after that one.
std::vector<place_espece> a_deriver_depuis(const document& doc, const index_termes& index,
                                           const std::vector<place_espece>& departs) {
    const std::set<place_espece> a_resoudre(departs.begin(), departs.end());
    auto pour_chaque_cible = [&](place_espece s, const composeur& c, auto&& f) {
        const place_espece cible = a_resoudre.contains(s) ? index.trouve(c.identifiant)
                                                          : place_espece{c.categorie, c.indice};
        if (cible.first != table_aucune) f(cible);
    };
    std::map<place_espece, std::vector<place_espece>> utilisee_par;
    pour_chaque_terme(doc, [&](place_espece s, const composeur& c) {
        pour_chaque_cible(s, c, [&](place_espece cible) { utilisee_par[cible].push_back(s); });
    });
    std::set<place_espece> atteintes(departs.begin(), departs.end());
    std::vector<place_espece> a_voir = departs;
    while (!a_voir.empty()) {
        const place_espece p = a_voir.back();
        a_voir.pop_back();
        if (const auto it = utilisee_par.find(p); it != utilisee_par.end())
            for (place_espece s : it->second)
                if (atteintes.insert(s).second) a_voir.push_back(s);
    }
    // Depth first, each species written out after its terms: the stack holds the species being
    // walked and how many of its terms were looked at, so that a chain of 100,000 species
    // formed one from the next needs no 100,000 nested calls.
    std::vector<place_espece> ordre;
    std::set<place_espece> vues;
    struct en_cours {
        place_espece espece;
        std::size_t terme = 0;
    };
    std::vector<en_cours> pile;
    auto termes_de = [&](place_espece s) -> const array_composeurs* {
        return avec_table(doc, s.first, [&](const auto& t, entier) -> const array_composeurs* {
            if constexpr (requires { t[0].composeurs; })
                return &t[static_cast<std::size_t>(s.second - 1)].composeurs;
            else
                return nullptr;
        });
    };
    auto visite = [&](place_espece depart) {
        if (!vues.insert(depart).second) return;
        pile.push_back({depart, 0});
        while (!pile.empty()) {
            en_cours& haut = pile.back();
            const array_composeurs* termes = termes_de(haut.espece);
            const std::size_t n = termes ? termes->size() : 0;
            std::optional<place_espece> suivante;
            while (haut.terme < n && !suivante)
                pour_chaque_cible(haut.espece, (*termes)[haut.terme++], [&](place_espece t) {
                    if (atteintes.contains(t) && vues.insert(t).second) suivante = t;
                });
            if (suivante) {
                pile.push_back({*suivante, 0});
            } else {
                ordre.push_back(haut.espece);
                pile.pop_back();
            }
        }
    };
    for (place_espece s : departs)
        visite(s);
    for (place_espece s : atteintes)
        visite(s);
    return ordre;
}

} // namespace

message_utilisateur refus_bloc(std::string_view identifiant, const std::string& raison) {
    return {"Le bloc de " + guillemets(identifiant) +
                " ne peut pas entrer dans la base : " + raison,
            "Attention !",
            {}};
}

std::optional<message_utilisateur>
refus_bloc_lu(const document& doc, const std::vector<std::string>& lignes, entier table) {
    if (lignes.size() <= place_bloc::items)
        return refus_bloc(lignes.size() > place_bloc::identifiant ? lignes[place_bloc::identifiant]
                                                                  : "?",
                          "il n'a pas les lignes de l'identifiant et du type.");
    const std::string& identifiant = lignes[place_bloc::identifiant];
    const liste_lignes l(lignes);
    const bloc_lignes b{0, lignes.size() - 1};
    if (auto refus = refus_lignes_de_valeur(l, b, identifiant)) return *refus;
    if (table == table_de_base)
        for (std::string_view symbole : symboles_du_bloc(l, b))
            if (doc.cherche_atome(symbole) == 0)
                return refus_bloc(identifiant, "l'élément " + guillemets(symbole) +
                                                   " n'est pas dans le fichier des atomes.");
    return std::nullopt;
}

std::optional<message_utilisateur> ajoute_blocs(document& doc, std::vector<bloc_lu> blocs) {
    // Every block is checked and its name looked up before anything changes; the names of the
    // blocks before it count as used. Then their lines go in at once, before "</Base>", and the
    // records at the ends of their tables, so that adding many species moves the base's lines
    // once and derives them all in one walk.
    noms_pris pris(doc);
    std::unordered_set<std::string> noms_nouveaux; // identifiers and formulas added
    for (const bloc_lu& bloc : blocs) {
        const entier table = code_de(bloc.record);
        if (auto refus = refus_bloc_lu(doc, bloc.lignes, table)) return refus;
        const std::string identifiant =
            std::visit([](const auto& e) { return e.identifiant; }, bloc.record);
        const std::string formule = std::visit(
            [](const auto& e) {
                if constexpr (requires { e.formule_brute; })
                    return e.formule_brute.str();
                else
                    return std::string();
            },
            bloc.record);
        const usage_nom usage = pris.usage(identifiant);
        if (usage.quoi != usage_nom::sorte::libre)
            return refus_bloc(identifiant, std::string(usage.quoi == usage_nom::sorte::formule
                                                           ? "ce nom est la formule de "
                                                           : "ce nom est déjà celui de ") +
                                               guillemets(usage.espece) + ".");
        pris.ajoute(identifiant, table == table_gazeuse ? std::string() : formule);
        noms_nouveaux.insert(identifiant);
        if (!formule.empty()) noms_nouveaux.insert(formule);
    }
    if (blocs.empty()) return std::nullopt;
    const auto fin = ligne_fin_de_base(doc);
    if (!fin) return message_sans_fin_de_base();
    std::vector<std::string> toutes;
    std::size_t debut = *fin;
    for (bloc_lu& bloc : blocs) {
        std::visit([&](auto& e) { e.bloc = {debut, debut + bloc.lignes.size() - 1}; }, bloc.record);
        debut += bloc.lignes.size();
        toutes.insert(toutes.end(), bloc.lignes.begin(), bloc.lignes.end());
    }
    insere_lignes(doc, *fin, toutes);
    std::vector<place_espece> a_deriver;
    for (bloc_lu& bloc : blocs) {
        const entier table = code_de(bloc.record);
        const std::size_t taille =
            avec_table(doc, table, [](const auto& t, entier) { return t.size(); });
        std::string identifiant =
            std::visit([](const auto& e) { return e.identifiant; }, bloc.record);
        insere_enregistrement(doc, table, taille, std::move(bloc.record));
        a_deriver.emplace_back(table, static_cast<entier>(taille + 1));
        // Gases are not in the list the chooser offers.
        if (table != table_gazeuse)
            insere_dans_liste(doc, doc.liste_identifiants.size(), std::move(identifiant));
    }
    // A term that names a new species, which the base could not resolve until now (or resolved
    // to a later table by that formula), resolves to it when the base is read again: the
    // species it forms are derived again now.
    std::set<place_espece> deja(a_deriver.begin(), a_deriver.end());
    pour_chaque_terme(doc, [&](place_espece s, const composeur& c) {
        if (noms_nouveaux.contains(c.identifiant.str()) && deja.insert(s).second) a_deriver.push_back(s);
    });
    recalcule_especes(doc, a_deriver);
    return std::nullopt;
}

std::optional<message_utilisateur>
ajoute_bloc(document& doc, const std::vector<std::string>& lignes, enregistrement record) {
    std::vector<bloc_lu> un;
    un.push_back({lignes, std::move(record)});
    return ajoute_blocs(doc, std::move(un));
}

std::optional<message_utilisateur> remplace_bloc(document& doc, entier table, entier position,
                                                 const std::vector<std::string>& lignes,
                                                 enregistrement record) {
    const auto actuel = copie_enregistrement(doc, table, position);
    if (!actuel) return message_utilisateur{"Espèce introuvable dans la base.", "Attention !", {}};
    const std::string identifiant =
        std::visit([](const auto& e) { return e.identifiant; }, *actuel);
    const bloc_lignes b = std::visit([](const auto& e) { return e.bloc; }, *actuel);
    if (b.fin >= doc.lignes_base.size() || b.debut >= b.fin)
        return refus_bloc(identifiant, "son bloc actuel est introuvable.");
    if (auto refus = refus_bloc_lu(doc, lignes, code_de(record))) return refus;
    if (code_de(record) != table ||
        std::visit([](const auto& e) { return e.identifiant; }, record) != identifiant)
        return refus_bloc(identifiant, "le nouveau bloc est celui d'une autre espèce ou d'une "
                                       "autre nature.");
    if (doc.lignes_base.copie(b.debut, b.fin - b.debut + 1) == lignes) return std::nullopt;
    std::visit([&](auto& e) { derive(doc, index_termes(doc), e, table, position); }, record);
    // The inside of the block goes, the new inside comes between its first and last lines: the
    // block's position follows both edits by itself.
    efface_lignes(doc, b.debut + 1, b.fin - b.debut - 1);
    insere_lignes(doc, b.debut + 1, std::vector<std::string>(lignes.begin() + 1, lignes.end() - 1));
    const std::size_t fin = b.debut + lignes.size() - 1;
    if (doc.lignes_base[b.debut] != lignes.front()) remplace_ligne(doc, b.debut, lignes.front());
    if (doc.lignes_base[fin] != lignes.back()) remplace_ligne(doc, fin, lignes.back());
    modifie_enregistrement(doc, table, position, [&](enregistrement& e) { e = record; });
    recalcule_especes(doc, {{table, position}});
    return std::nullopt;
}

void recalcule_especes(document& doc, const std::vector<std::pair<entier, entier>>& especes) {
    if (especes.empty()) return;
    const index_termes index(doc);
    for (place_espece s : a_deriver_depuis(doc, index, especes))
        derive_en_place(doc, index, s.first, s.second);
}

} // namespace kelvarin
