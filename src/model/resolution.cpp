#include "model/resolution.hpp"

#include "model/composition.hpp"
#include "model/parallele.hpp"
#include "model/tables.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

namespace kelvarin {

namespace {

// What a formed species borrows from one of its terms.
struct grandeurs_terme {
    reel masse_molaire = 0;
    reel enthalpie_libre = 0;
    std::span<const composeur_atomique> composition;
    bool utilisable = false;
};

template <typename Table> grandeurs_terme grandeurs_de(const Table& table, entier indice) {
    if (indice < 1 || indice > static_cast<entier>(table.size())) return {};
    const auto& s = table[indice - 1];
    bool pret = true;
    if constexpr (requires { s.calcule; }) pret = s.calcule;
    return {s.masse_molaire, s.enthalpie_libre, s.composition_atomique, pret};
}

// What the formed species read of the base species, packed into two arrays built once: more
// than half of a large base's species read nothing else, from anywhere in the base table, whose
// records are large and whose compositions lie scattered on the heap; packed, all of it stays
// in the processor's caches. The compositions are copied as read, unsorted and unrounded, as
// the sums must see them.
class base_compacte {
  public:
    explicit base_compacte(const array_base& table) {
        std::size_t atomes = 0;
        for (const element_base& e : table)
            atomes += e.composition_atomique.size();
        fiches_.reserve(table.size());
        atomes_.reserve(atomes);
        for (const element_base& e : table) {
            fiches_.push_back({e.masse_molaire, e.enthalpie_libre, atomes_.size(),
                               e.composition_atomique.size()});
            atomes_.insert(atomes_.end(), e.composition_atomique.begin(),
                           e.composition_atomique.end());
        }
    }

    grandeurs_terme grandeurs(entier indice) const {
        if (indice < 1 || indice > static_cast<entier>(fiches_.size())) return {};
        const fiche& f = fiches_[static_cast<std::size_t>(indice - 1)];
        return {f.masse_molaire, f.enthalpie_libre,
                std::span<const composeur_atomique>(atomes_.data() + f.debut, f.nombre), true};
    }

  private:
    struct fiche {
        reel masse_molaire;
        reel enthalpie_libre;
        std::size_t debut, nombre;
    };
    std::vector<fiche> fiches_;
    std::vector<composeur_atomique> atomes_;
};

grandeurs_terme grandeurs_du_terme(const document& doc, const base_compacte& base,
                                   const composeur& t) {
    if (t.categorie == table_de_base) return base.grandeurs(t.indice);
    return avec_table(doc, t.categorie,
                      [&](const auto& table, entier) { return grandeurs_de(table, t.indice); });
}

// One pass of the fixed-point iteration for one species: sums what its terms bring, `calcule`
// telling whether every term was usable. True when the composition stored is already in
// normal form. The sum is made in `brouillon` and copied once into the record, at its
// size: grown in place, a composition of nine atoms would keep room for sixteen, and a large
// base holds hundreds of thousands of them.
template <typename Espece>
bool somme_des_termes(const document& doc, const base_compacte& base, Espece& x,
                      somme_composition& brouillon) {
    bool complet = true;
    x.masse_molaire = 0;
    x.enthalpie_libre = x.log_k * facteur_enthalpie_libre;
    x.composition_atomique.clear(); // a species among its own terms brings nothing
    brouillon.vide();
    for (const auto& t : x.composeurs) {
        const grandeurs_terme s = grandeurs_du_terme(doc, base, t);
        if (!s.utilisable) {
            complet = false;
            continue;
        }
        x.masse_molaire += t.coefficient * s.masse_molaire;
        x.enthalpie_libre += t.coefficient * s.enthalpie_libre;
        brouillon.ajoute(s.composition, t.coefficient);
    }
    x.calcule = complet;
    return brouillon.copie_dans(x.composition_atomique);
}

// The formed species numbered as one list: gases, aqueous, solids, organic, each in table
// order, the order in which they are resolved, computed and named in messages.
class especes_formees {
  public:
    explicit especes_formees(document& doc) : doc_(doc), fins_{doc.table_gazeux.size(), 0, 0, 0} {
        fins_[1] = fins_[0] + doc.table_aqueux.size();
        fins_[2] = fins_[1] + doc.table_mineraux.size();
        fins_[3] = fins_[2] + doc.table_organiques.size();
    }

    std::size_t size() const { return fins_[3]; }

    /// `f(record)` on species number `x`.
    template <typename F> decltype(auto) avec(std::size_t x, F&& f) const {
        if (x < fins_[0]) return f(doc_.table_gazeux[x]);
        if (x < fins_[1]) return f(doc_.table_aqueux[x - fins_[0]]);
        if (x < fins_[2]) return f(doc_.table_mineraux[x - fins_[1]]);
        return f(doc_.table_organiques[x - fins_[2]]);
    }

    /// The number of the species at 1-based `indice` of the table `categorie`; npos when that
    /// names no formed species.
    std::size_t numero(entier categorie, entier indice) const {
        // Place in the list of each table code: none and base -1, then gas, aqueous, solid,
        // organic in list order.
        static constexpr std::array<int, table_organique + 1> place = {-1, -1, 1, 0, 2, 3};
        if (categorie < 0 || categorie > table_organique || place[categorie] < 0) return npos;
        const auto k = static_cast<std::size_t>(place[categorie]);
        const std::size_t debut = k == 0 ? 0 : fins_[k - 1];
        if (indice < 1 || static_cast<std::size_t>(indice) > fins_[k] - debut) return npos;
        return debut + static_cast<std::size_t>(indice - 1);
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  private:
    document& doc_;
    std::array<std::size_t, 4> fins_;
};

} // namespace

// Where each text leads a term: the species whose identifier it is exactly (base, aqueous,
// mineral, organic: the first in that order), and only when no identifier matches, the first
// aqueous, mineral or organic species whose brute formula it is. Looking at formulas only
// second keeps a term's meaning stable when a sort moves a species whose formula happens to be
// another's identifier (an aqueous HSg[-] of formula HS[-] sorted before HS[-]). Keeping the
// first insertion, identifiers inserted before formulas, gives exactly that; one hash look-up
// per term instead of up to four matters once the tables outgrow the processor's caches.
index_termes::index_termes(const document& doc) : index_(nombre_de_noms(doc)) {
    for (std::size_t k = 0; k < doc.table_base.size(); ++k)
        ajoute(doc.table_base[k].identifiant, table_de_base, k);
    ajoute_table(doc.table_aqueux, table_aqueuse, &element_aqueux::identifiant);
    ajoute_table(doc.table_mineraux, table_minerale, &element_mineral::identifiant);
    ajoute_table(doc.table_organiques, table_organique, &element_organique::identifiant);
    ajoute_table(doc.table_aqueux, table_aqueuse, &element_aqueux::formule_brute);
    ajoute_table(doc.table_mineraux, table_minerale, &element_mineral::formule_brute);
    ajoute_table(doc.table_organiques, table_organique, &element_organique::formule_brute);
}

std::pair<entier, entier> index_termes::trouve(std::string_view texte) const {
    if (texte.empty()) return {table_aucune, 0};
    const auto* p = index_.trouve(texte);
    return p ? *p : std::pair<entier, entier>{table_aucune, 0};
}

// The texts actually indexed (most species have no formula).
std::size_t index_termes::nombre_de_noms(const document& doc) {
    std::size_t n = doc.table_base.size();
    auto compte = [&n](const auto& table) {
        for (const auto& e : table)
            n += e.formule_brute.empty() ? 1 : 2;
    };
    compte(doc.table_aqueux);
    compte(doc.table_mineraux);
    compte(doc.table_organiques);
    return n;
}

void index_termes::ajoute(std::string_view texte, entier categorie, std::size_t k) {
    if (!texte.empty()) index_.ajoute(texte, {categorie, static_cast<entier>(k + 1)});
}

std::vector<terme_non_trouve> resout_composeurs(document& doc) {
    const index_termes index(doc);
    const especes_formees formees(doc);
    // Each part of the species resolves its own terms and lists its own unknown ones.
    const std::size_t parts = nombre_de_parts(formees.size());
    std::vector<std::vector<terme_non_trouve>> non_trouves(parts);
    en_parts(formees.size(), parts, [&](std::size_t part, std::size_t debut, std::size_t fin) {
        std::vector<terme_non_trouve>& liste = non_trouves[part];
        auto resout = [&](auto& espece) {
            for (auto& t : espece.composeurs) {
                std::tie(t.categorie, t.indice) = index.trouve(t.identifiant);
                if (t.categorie == table_aucune)
                    liste.push_back({espece.identifiant, t.identifiant.str()});
            }
        };
        for (std::size_t x = debut; x < fin; ++x)
            formees.avec(x, resout);
    });
    for (std::size_t k = 1; k < parts; ++k)
        non_trouves[0].insert(non_trouves[0].end(), non_trouves[k].begin(), non_trouves[k].end());
    return std::move(non_trouves[0]);
}

std::vector<std::string> calcule_grandeurs(document& doc) {
    // The result is that of repeating passes over the tables until nothing changes, but each
    // species is computed once, as soon as the last of its terms is: a chain of species that
    // each use a later one costs one step per link instead of one pass over the base per link.
    // Unknown terms and cycles simply never become ready, which is what ends the iteration.
    const especes_formees formees(doc);
    const std::size_t total = formees.size();
    auto composeurs_de = [&](std::size_t x) -> const array_composeurs& {
        return formees.avec(x,
                            [](const auto& e) -> const array_composeurs& { return e.composeurs; });
    };
    // One byte per species rather than one bit: the two threads below each write their own.
    // `normale`: the composition came out in normal form, and the last step can pass over the
    // species without touching its record again.
    std::vector<std::uint8_t> fait(total, 0), normale(total, 0);
    const base_compacte base(doc.table_base);
    auto calcule_avec = [&](std::size_t x, somme_composition& brouillon) {
        normale[x] =
            formees.avec(x, [&](auto& e) { return somme_des_termes(doc, base, e, brouillon); })
                ? 1
                : 0;
        fait[x] = 1;
    };
    somme_composition brouillon;
    auto calcule = [&](std::size_t x) { calcule_avec(x, brouillon); };

    // What a term waits for: nothing (a base species), forever (an unknown term), or the
    // species of that number.
    constexpr std::size_t aucune_attente = static_cast<std::size_t>(-1);
    constexpr std::size_t attente_sans_fin = static_cast<std::size_t>(-2);
    auto cible = [&](const composeur& t) -> std::size_t {
        if (t.categorie == table_de_base && t.indice >= 1 &&
            t.indice <= static_cast<entier>(doc.table_base.size()))
            return aucune_attente;
        const std::size_t y = formees.numero(t.categorie, t.indice);
        return y == especes_formees::npos ? attente_sans_fin : y;
    };

    // More than half of the species of a large base use base species only: they depend on
    // nothing else computed, and the threads share them out.
    en_parts(total, [&](std::size_t, std::size_t debut, std::size_t fin) {
        somme_composition brouillon_du_fil;
        for (std::size_t x = debut; x < fin; ++x) {
            const auto& termes = composeurs_de(x);
            if (std::all_of(termes.begin(), termes.end(),
                            [&](const composeur& t) { return cible(t) == aucune_attente; }))
                calcule_avec(x, brouillon_du_fil);
        }
    });

    // The other species use formed species: each is computed once the last of its terms is.
    // Through the graph of which waits for which, they go by rounds: a round holds the species
    // whose terms were all computed in the rounds before, so none of them needs another of
    // the same round, and the threads share it out, each in table order.
    // Species are numbered here by their place in `en_attente`.
    std::vector<std::size_t> en_attente;
    for (std::size_t x = 0; x < total; ++x)
        if (!fait[x]) en_attente.push_back(x);
    const std::size_t n_attente = en_attente.size();
    std::vector<std::uint32_t> rang(total, 0);
    for (std::size_t k = 0; k < n_attente; ++k)
        rang[en_attente[k]] = static_cast<std::uint32_t>(k);
    // A term no species answers to blocks a species for good, and all that wait for it.
    std::vector<std::uint8_t> bloque(n_attente, 0);
    std::vector<std::uint32_t> attente(n_attente, 0);
    std::vector<std::size_t> debut(n_attente + 1, 0);
    auto pour_chaque_lien = [&](auto&& f) { // f(rank waited for, rank of the dependant)
        for (std::size_t k = 0; k < n_attente; ++k)
            for (const auto& t : composeurs_de(en_attente[k])) {
                const std::size_t y = cible(t);
                if (y == attente_sans_fin)
                    bloque[k] = 1;
                else if (y != aucune_attente && !fait[y])
                    f(rang[y], k);
            }
    };
    pour_chaque_lien([&](std::size_t j, std::size_t k) {
        ++attente[k];
        ++debut[j + 1];
    });
    for (std::size_t j = 0; j < n_attente; ++j)
        debut[j + 1] += debut[j];
    std::vector<std::uint32_t> dependants(debut[n_attente]);
    {
        std::vector<std::size_t> place(debut.begin(), debut.end() - 1);
        pour_chaque_lien([&](std::size_t j, std::size_t k) {
            dependants[place[j]++] = static_cast<std::uint32_t>(k);
        });
    }

    std::vector<std::size_t> tour;
    for (std::size_t k = 0; k < n_attente; ++k)
        if (attente[k] == 0 && !bloque[k]) tour.push_back(k);
    // These species cost several times those made of base species alone (their terms lie
    // anywhere in memory): even a round of a thousand is worth a thread.
    const std::size_t seuil_tour = seuil_parallele / 16 + 1;
    while (!tour.empty()) {
        en_parts(
            tour.size(),
            [&](std::size_t, std::size_t a, std::size_t b) {
                somme_composition brouillon_du_fil;
                for (std::size_t i = a; i < b; ++i)
                    calcule_avec(en_attente[tour[i]], brouillon_du_fil);
            },
            seuil_tour);
        std::vector<std::size_t> suivant;
        for (const std::size_t k : tour)
            for (std::size_t d = debut[k]; d < debut[k + 1]; ++d) {
                const std::size_t z = dependants[d];
                if (--attente[z] == 0 && !bloque[z]) suivant.push_back(z);
            }
        std::sort(suivant.begin(), suivant.end());
        tour = std::move(suivant);
    }

    // The species left over hold what the last pass would leave them: the sum of the terms
    // that were usable, with `calcule` false.
    std::vector<std::string> non_calculees;
    for (std::size_t x = 0; x < total; ++x) {
        if (fait[x]) continue;
        calcule(x);
        non_calculees.push_back(formees.avec(x, [](const auto& e) { return e.identifiant; }));
    }

    // Compositions are summed unrounded, each species from its terms' exact sums, and only
    // then put in normal form.
    for (auto& e : doc.table_base)
        ordonne_composition(e.composition_atomique);
    std::size_t x = 0;
    auto normalise = [&](auto& table) {
        for (auto& e : table)
            if (!normale[x++]) ordonne_composition(e.composition_atomique);
    };
    normalise(doc.table_gazeux);
    normalise(doc.table_aqueux);
    normalise(doc.table_mineraux);
    normalise(doc.table_organiques);
    return non_calculees;
}

} // namespace kelvarin
