#include "model/edition_blocs.hpp"

#include "model/blocs.hpp"
#include "model/composition.hpp"
#include "model/edition_lignes.hpp"
#include "model/lignes.hpp"
#include "model/resolution.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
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
// position) of `doc`, or is about to be added (position 0).
template <typename E> void derive(const document& doc, E& e, entier table, entier position) {
    if constexpr (requires { e.composeurs; }) {
        e.calcule = true;
        e.masse_molaire = 0;
        e.enthalpie_libre = e.log_k * facteur_enthalpie_libre;
        e.composition_atomique.clear();
        for (composeur& t : e.composeurs) {
            t.categorie = resout_terme(doc, t.identifiant, t.indice);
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

// The species at (table, position), derived again, its record changed only when that changes it.
void derive_en_place(document& doc, entier table, entier position) {
    auto record = copie_enregistrement(doc, table, position);
    if (!record) return;
    const enregistrement avant = *record;
    std::visit([&](auto& e) { derive(doc, e, table, position); }, *record);
    if (*record == avant) return;
    modifie_enregistrement(doc, table, position, [&](enregistrement& e) { e = *record; });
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
// editing many species derives them all for the price of one walk over the base.
std::vector<place_espece> a_deriver_depuis(const document& doc,
                                           const std::vector<place_espece>& departs) {
    std::map<place_espece, std::vector<place_espece>> utilisee_par;
    pour_chaque_terme(doc, [&](place_espece s, const composeur& c) {
        if (c.categorie != table_aucune) utilisee_par[{c.categorie, c.indice}].push_back(s);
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
    std::vector<place_espece> ordre;
    std::set<place_espece> vues;
    std::function<void(place_espece)> visite = [&](place_espece s) {
        if (!vues.insert(s).second) return;
        avec_table(doc, s.first, [&](const auto& t, entier) {
            if constexpr (requires { t[0].composeurs; })
                for (const composeur& c : t[static_cast<std::size_t>(s.second - 1)].composeurs)
                    if (atteintes.contains({c.categorie, c.indice}))
                        visite({c.categorie, c.indice});
        });
        ordre.push_back(s);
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

std::optional<message_utilisateur> refus_bloc_lu(const document& doc,
                                                 const std::vector<std::string>& lignes,
                                                 entier table) {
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

std::optional<message_utilisateur> ajoute_bloc(document& doc, const std::vector<std::string>& lignes,
                                               enregistrement record) {
    const entier table = code_de(record);
    if (auto refus = refus_bloc_lu(doc, lignes, table)) return refus;
    const std::string identifiant = std::visit([](const auto& e) { return e.identifiant; }, record);
    const usage_nom usage = usage_du_nom(doc, identifiant);
    if (usage.quoi != usage_nom::sorte::libre)
        return refus_bloc(identifiant, std::string(usage.quoi == usage_nom::sorte::formule
                                                       ? "ce nom est la formule de "
                                                       : "ce nom est déjà celui de ") +
                                           guillemets(usage.espece) + ".");
    const auto fin = ligne_fin_de_base(doc);
    if (!fin) return message_sans_fin_de_base();
    const std::size_t taille =
        avec_table(doc, table, [](const auto& t, entier) { return t.size(); });
    std::visit(
        [&](auto& e) {
            derive(doc, e, table, 0);
            e.bloc = {*fin, *fin + lignes.size() - 1};
        },
        record);
    const std::string formule = std::visit(
        [](const auto& e) {
            if constexpr (requires { e.formule_brute; })
                return e.formule_brute;
            else
                return std::string();
        },
        record);
    insere_lignes(doc, *fin, lignes);
    insere_enregistrement(doc, table, taille, std::move(record));
    // Gases are not in the list the chooser offers.
    if (table != table_gazeuse) insere_dans_liste(doc, doc.liste_identifiants.size(), identifiant);
    // A term that names the new species, which the base could not resolve until now (or
    // resolved to a later table by that formula), resolves to it when the base is read again:
    // the species it forms are derived again now.
    std::set<place_espece> a_deriver;
    pour_chaque_terme(doc, [&](place_espece s, const composeur& c) {
        if (c.identifiant != identifiant && (formule.empty() || c.identifiant != formule)) return;
        entier position = 0;
        const entier code = resout_terme(doc, c.identifiant, position);
        if (code != c.categorie || position != c.indice) a_deriver.insert(s);
    });
    recalcule_especes(doc, std::vector<place_espece>(a_deriver.begin(), a_deriver.end()));
    return std::nullopt;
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
    std::visit([&](auto& e) { derive(doc, e, table, position); }, record);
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
    for (place_espece s : a_deriver_depuis(doc, especes))
        derive_en_place(doc, s.first, s.second);
}

} // namespace kelvarin
