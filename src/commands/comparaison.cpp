#include "commands/comparaison.hpp"

#include "chem/equilibrage.hpp"
#include "model/blocs.hpp"
#include "model/nombres.hpp"
#include "model/parallele.hpp"
#include "model/tables.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvarin {

namespace {

// `champ` repeats the row's own rank in the table, which lets champ_de_cle go back from a key to
// its field.
struct description_champ {
    champ_espece champ;
    std::string_view libelle;
    std::string_view cle;
};

// description() indexes this table by the value of the enum, without a check: the rows must stay
// in the order of `champ_espece`, and a new field needs its row at the matching rank.
constexpr std::array descriptions_champs = {
    description_champ{champ_espece::identifiant, "Identifiant", "identifiant"},
    description_champ{champ_espece::synonyme, "Synonyme", "synonyme"},
    description_champ{champ_espece::formule, "Formule", "formule"},
    description_champ{champ_espece::formule_brute, "Formule brute", "formule_brute"},
    description_champ{champ_espece::charge, "Charge", "charge"},
    description_champ{champ_espece::conductivite, "Conductivité", "conductivite"},
    description_champ{champ_espece::diametre, "Diamètre", "diametre"},
    description_champ{champ_espece::sous_type, "Sous-type", "sous_type"},
    description_champ{champ_espece::masse_volumique, "Masse volumique", "masse_volumique"},
    description_champ{champ_espece::representant, "Représentant", "representant"},
    description_champ{champ_espece::masse_molaire, "Masse molaire", "masse_molaire"},
    description_champ{champ_espece::reaction, "Réaction de formation", "reaction"},
    description_champ{champ_espece::log_k, "Log K à 25 °C", "log_k"},
    description_champ{champ_espece::autres_log_k, "Autres log K", "autres_log_k"},
    description_champ{champ_espece::enthalpie, "Enthalpie", "enthalpie"},
    description_champ{champ_espece::enthalpie_libre, "Enthalpie libre", "enthalpie_libre"},
};

// Each state's words for the user and for scripts, in the order of `etat_difference`.
constexpr std::array<std::pair<std::string_view, std::string_view>, nombre_etats>
    descriptions_etats = {{{"Seulement ici", "seulement_ici"},
                           {"Seulement dans l'autre base", "seulement_ailleurs"},
                           {"Modifiée", "modifiee"},
                           {"Modifiée par ses composants", "modifiee_par_composants"},
                           {"Renommée ?", "renommee"}}};

const description_champ& description(champ_espece champ) {
    return descriptions_champs[static_cast<std::size_t>(champ)];
}

// New identifiers of the other base's renamed species, mapped to their identifiers here: a term
// that names a renamed species names the same species in both bases.
using renommages = std::unordered_map<std::string_view, std::string_view>;

// One field of one record: the text shown, and the key compared (numbers as the program writes
// them, a reaction as its sorted terms).
struct valeur_champ {
    // `texte` is for display and `cle` for comparison. They differ for a reaction, where the text
    // keeps the terms as named in its own base while the key may carry translated names.
    champ_espece champ;
    std::string texte;
    std::string cle;
};
using valeurs = std::vector<valeur_champ>;

// The key is copied first, because the text is moved away on the next line.
void ajoute_texte(valeurs& v, champ_espece champ, std::string texte) {
    std::string cle = texte;
    v.push_back({champ, std::move(texte), std::move(cle)});
}

// Going through decimal() makes the comparison one of written numbers: two values that are written
// alike count as equal.
void ajoute_nombre(valeurs& v, champ_espece champ, reel x) {
    ajoute_texte(v, champ, decimal(x));
}

template <std::size_t N>
void ajoute_mot(valeurs& v, const std::array<std::string_view, N>& mots, entier code) {
    // A code outside the word list gives an empty text instead of reading past the array; the sign
    // is tested before the cast.
    const bool connu = code >= 0 && static_cast<std::size_t>(code) < N;
    ajoute_texte(v, champ_espece::sous_type,
                 connu ? std::string(mots[static_cast<std::size_t>(code)]) : std::string());
}

// The terms as a set: sorted by identifier, a term named twice counted once with the sum of its
// coefficients, terms that cancel left out.
std::string cle_reaction(const array_composeurs& composeurs, const renommages* noms) {
    // The names are views into the composers or into `noms`, so both must outlive this call; the
    // key returned is a string of its own.
    std::vector<std::pair<std::string_view, reel>> termes;
    termes.reserve(composeurs.size());
    for (const composeur& c : composeurs) {
        std::string_view nom = c.identifiant;
        // Names are translated before the sort, so that a renamed term falls at the same place in
        // the keys of both bases.
        if (noms)
            if (const auto it = noms->find(nom); it != noms->end()) nom = it->second;
        termes.emplace_back(nom, c.coefficient);
    }
    // Pairs sort by name, then by coefficient. Equal names become neighbours, and their
    // coefficients are added in the same order however the terms were written.
    std::sort(termes.begin(), termes.end());
    std::string cle;
    // `j` runs to the end of a group of equal names and `i` jumps there. Terms H+ 1, OH- 1, H+ 1
    // give two groups, with sums 2 and 1; H+ 1 and H+ -1 give 0 and leave no trace in the key.
    for (std::size_t i = 0; i < termes.size();) {
        reel somme = 0;
        std::size_t j = i;
        for (; j < termes.size() && termes[j].first == termes[i].first; ++j)
            somme += termes[j].second;
        if (arrondi_15_chiffres(somme) != 0) {
            cle += termes[i].first;
            // Control characters separate name from coefficient and term from term, so that a name
            // ending in a digit cannot run into the number that follows it.
            cle += '\x1f';
            cle += decimal(somme);
            cle += '\x1e';
        }
        i = j;
    }
    return cle;
}

// The log K pairs of the block at other temperatures than the one the reader keeps, sorted
// by temperature: the file keeps them although the program never uses them.
void ajoute_autres_log_k(valeurs& v, const document& doc, const bloc_lignes& bloc) {
    // The pairs are kept as text, so that an entry that does not read as a number can still be
    // compared and shown.
    std::vector<std::pair<std::string, std::string>> paires; // temperature, value
    if (bloc.fin < doc.lignes_base.size())
        for (const std::size_t l : lignes_valeurs_log_k(doc.lignes_base, bloc)) {
            // In the block, the line after each value holds its temperature.
            const std::string_view temperature = doc.lignes_base[l + 1];
            if (temperature == "25") continue;
            // Numbers are rewritten in the program's form, so that 8.450 in one file and 8.45 in
            // the other do not count as a difference.
            auto comme_nombre = [](std::string_view t) {
                const auto x = lit_reel(t);
                return x ? decimal(*x) : std::string(t);
            };
            paires.emplace_back(comme_nombre(temperature), comme_nombre(doc.lignes_base[l]));
        }
    // Temperatures are compared as numbers: 60 comes before 100, which a comparison of texts would
    // reverse.
    std::sort(paires.begin(), paires.end(), [](const auto& x, const auto& y) {
        const auto tx = lit_reel(x.first), ty = lit_reel(y.first);
        if (tx && ty && *tx != *ty) return *tx < *ty;
        return x < y;
    });
    std::string texte;
    for (const auto& [temperature, valeur] : paires) {
        if (!texte.empty()) texte += " ; ";
        texte += valeur + " à " + temperature + " °C";
    }
    // Added even when there is no pair: champs_des_deux matches the two lists by rank, so a record
    // may not skip a field.
    ajoute_texte(v, champ_espece::autres_log_k, std::move(texte));
}

// The values of the record's own block, in the order of the detail, every kind's fields only.
template <typename E>
valeurs valeurs_propres(const document& doc, const E& e, const renommages* noms) {
    valeurs v;
    ajoute_texte(v, champ_espece::synonyme, e.synonyme.str());
    if constexpr (std::is_same_v<E, element_base>)
        ajoute_texte(v, champ_espece::formule_brute,
                     texte_formule_brute(doc, e.composition_atomique));
    if constexpr (requires { e.formule_brute; })
        ajoute_texte(v, champ_espece::formule, e.formule_brute.str());
    if constexpr (requires { e.charge; })
        ajoute_texte(v, champ_espece::charge, std::to_string(e.charge));
    // A block that gives no conductivity or diameter (a PHREEQC entry without -dw) reads as 0:
    // it is shown and compared as nothing, not as a 0 the file never says.
    auto donnee = [&](item_valeur item) {
        return e.bloc.fin >= doc.lignes_base.size() ||
               valeur_ecrite(doc.lignes_base, e.bloc, item).has_value();
    };
    if constexpr (requires { e.conductivite; }) {
        if (donnee(item_valeur::conductivite))
            ajoute_nombre(v, champ_espece::conductivite, e.conductivite);
        else
            ajoute_texte(v, champ_espece::conductivite, {});
    }
    if constexpr (requires { e.rayon; }) {
        if (donnee(item_valeur::rayon))
            ajoute_nombre(v, champ_espece::diametre, e.rayon);
        else
            ajoute_texte(v, champ_espece::diametre, {});
    }
    if constexpr (requires { e.sous_type; }) ajoute_mot(v, mots_sous_type, e.sous_type);
    if constexpr (requires { e.genre; }) ajoute_mot(v, mots_genre, e.genre);
    if constexpr (requires { e.masse_volumique; })
        ajoute_nombre(v, champ_espece::masse_volumique, e.masse_volumique);
    if constexpr (std::is_same_v<E, element_base>) {
        ajoute_texte(v, champ_espece::representant, e.representant);
        ajoute_nombre(v, champ_espece::masse_molaire, e.masse_molaire);
    }
    if constexpr (requires { e.composeurs; })
        v.push_back({champ_espece::reaction, texte_reaction(e.identifiant, e.composeurs),
                     cle_reaction(e.composeurs, noms)});
    if constexpr (requires { e.log_k; }) {
        ajoute_nombre(v, champ_espece::log_k, e.log_k);
        ajoute_autres_log_k(v, doc, e.bloc);
        ajoute_texte(v, champ_espece::enthalpie,
                     e.enthalpie_connue ? decimal(e.enthalpie) : std::string());
    }
    return v;
}

// What the reader derives for a formed species from its terms.
struct grandeurs_derivees {
    // `composition` points into the record itself, so these values are valid only while the
    // document is unchanged.
    bool existe = false; ///< a formed species (base species derive nothing)
    bool calcule = false;
    reel masse_molaire = 0;
    reel enthalpie_libre = 0;
    const array_composeurs_atomiques* composition = nullptr;
};

// The kind is told by the presence of a `calcule` member; without one, the default result has
// `existe` false.
template <typename E> grandeurs_derivees derivees_de(const E& e) {
    if constexpr (requires { e.calcule; })
        return {true, e.calcule, e.masse_molaire, e.enthalpie_libre, &e.composition_atomique};
    else
        return {};
}

// Sums made in another order (the terms of a component written in another order) differ in
// their last bits: such values are the same.
bool proches(reel x, reel y) {
    // The tolerance is relative: around 1000, two values may differ by 1e-9. The equality test in
    // front settles identical values, two zeros among them, without any arithmetic.
    if (x == y) return true;
    return std::fabs(x - y) <= 1e-12L * std::max(std::fabs(x), std::fabs(y));
}

// The atoms are compared rank by rank, so both lists must hold them in the same order; the counts
// get the tolerance of proches.
bool compositions_proches(const array_composeurs_atomiques& x,
                          const array_composeurs_atomiques& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].numero_atome != y[i].numero_atome || !proches(x[i].nombre, y[i].nombre))
            return false;
    return true;
}

constexpr std::string_view non_calculee = "non calculée";

// The derived fields of both sides, each marked when it differs; with `tous` false, only those
// that differ (their texts cost more than the comparison, and nearly all agree).
std::vector<champ_compare> compare_derivees(const document& a, const grandeurs_derivees& x,
                                            const document& b, const grandeurs_derivees& y,
                                            bool tous) {
    std::vector<champ_compare> champs;
    // Both sides are base species or absent, so there is no derived field to show.
    if (!x.existe && !y.existe) return champs;
    auto ajoute = [&](champ_espece champ, auto&& egaux, auto&& ecrit) {
        // A side that does not exist is no difference here. If just one side is computed, the
        // fields differ; if neither is, they are equal and `egaux` is not called, since there are
        // no computed values to compare.
        const bool different =
            x.existe && y.existe && (x.calcule != y.calcule || (x.calcule && !egaux()));
        if (!tous && !different) return;
        // An absent side gives an empty text and an uncomputed one gives fixed words, so `ecrit`
        // only receives computed values.
        auto texte = [&](const document& doc, const grandeurs_derivees& g) -> std::string {
            if (!g.existe) return {};
            return g.calcule ? ecrit(doc, g) : std::string(non_calculee);
        };
        // The `true` marks the field as derived; compare_paires uses that mark to tell a species'
        // own changes from inherited ones.
        champs.push_back({champ, texte(a, x), texte(b, y), true, different});
    };
    ajoute(
        champ_espece::masse_molaire, [&] { return proches(x.masse_molaire, y.masse_molaire); },
        [](const document&, const grandeurs_derivees& g) { return decimal(g.masse_molaire); });
    ajoute(
        champ_espece::enthalpie_libre,
        [&] { return proches(x.enthalpie_libre, y.enthalpie_libre); },
        [](const document&, const grandeurs_derivees& g) { return decimal(g.enthalpie_libre); });
    ajoute(
        champ_espece::formule_brute,
        [&] { return compositions_proches(*x.composition, *y.composition); },
        [](const document& doc, const grandeurs_derivees& g) {
            return texte_formule_brute(doc, *g.composition);
        });
    return champs;
}

// A record of a document by table code and 0-based index.
struct reference {
    // `k` counts from 0, while positions in a `difference` and the `indice` of a term count from
    // 1; the conversions are made where the two meet.
    entier table = table_aucune;
    std::size_t k = 0;
};

// The callback is instantiated for the record type of each table, hence the generic lambdas and
// `requires` tests in the callers. `r.k` must be a valid index, since nothing checks it here.
template <typename F> decltype(auto) avec_record(const document& doc, reference r, F&& f) {
    return avec_table(doc, r.table, [&](const auto& t, entier) { return f(t[r.k]); });
}

std::string identifiant_de(const document& doc, reference r) {
    return avec_record(doc, r, [](const auto& e) { return e.identifiant; });
}

// Both sides of one field list: the own values of `x` here and `y` there (either may be absent),
// with the derived ones after them.
std::vector<champ_compare> champs_des_deux(const document& a, const std::optional<reference>& x,
                                           const document& b, const std::optional<reference>& y,
                                           const renommages* noms) {
    // The first side is never translated: `noms` maps names of the second base to those of the
    // first, so the keys of both sides are written in the first base's names.
    const valeurs va =
        x ? avec_record(a, *x, [&](const auto& e) { return valeurs_propres(a, e, nullptr); })
          : valeurs{};
    const valeurs vb =
        y ? avec_record(b, *y, [&](const auto& e) { return valeurs_propres(b, e, noms); })
          : valeurs{};
    std::vector<champ_compare> champs;
    // With one side absent, the other gives the list of fields and the missing texts stay empty.
    // With both present, they must come from the same table, since the values are matched by rank.
    const valeurs& modele = x ? va : vb;
    for (std::size_t i = 0; i < modele.size(); ++i) {
        champ_compare c;
        c.champ = modele[i].champ;
        if (x) c.ici = va[i].texte;
        if (y) c.ailleurs = vb[i].texte;
        // A field can differ only when both sides exist; for a species held by one base alone,
        // nothing is marked.
        c.different = x && y && va[i].cle != vb[i].cle;
        champs.push_back(std::move(c));
    }
    const grandeurs_derivees gx =
        x ? avec_record(a, *x, [](const auto& e) { return derivees_de(e); }) : grandeurs_derivees{};
    const grandeurs_derivees gy =
        y ? avec_record(b, *y, [](const auto& e) { return derivees_de(e); }) : grandeurs_derivees{};
    // Here all derived fields are wanted, equal ones too, since the result also serves as the full
    // detail of a species.
    for (champ_compare& c : compare_derivees(a, gx, b, gy, true))
        champs.push_back(std::move(c));
    return champs;
}

bool memes_lignes(const document& a, const bloc_lignes& x, const document& b,
                  const bloc_lignes& y) {
    // A block whose end lies outside the lines cannot be compared as text; false sends the caller
    // to the comparison by fields.
    if (x.fin >= a.lignes_base.size() || y.fin >= b.lignes_base.size()) return false;
    if (x.fin - x.debut != y.fin - y.debut) return false;
    // `fin` is the last line of the block, included: a block from 10 to 14 has five lines to
    // compare.
    for (std::size_t i = 0; i <= x.fin - x.debut; ++i)
        if (a.lignes_base[x.debut + i] != b.lignes_base[y.debut + i]) return false;
    return true;
}

// Every record of the base in the order of its file; records without a block come last, in
// table order.
std::vector<reference> ordre_du_fichier(const document& doc) {
    std::vector<reference> refs;
    std::vector<std::size_t> debuts;
    pour_tables(doc, toutes_les_tables, [&](const auto& t, entier code) {
        for (std::size_t k = 0; k < t.size(); ++k) {
            refs.push_back({code, k});
            debuts.push_back(t[k].bloc.debut);
        }
    });
    // Ranks are sorted rather than the references, so that each start in `debuts` stays aligned
    // with its reference.
    std::vector<std::size_t> ordre(refs.size());
    for (std::size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    // The sort must be stable: records with the same start keep the table order in which they were
    // collected.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](std::size_t x, std::size_t y) { return debuts[x] < debuts[y]; });
    std::vector<reference> tries;
    tries.reserve(refs.size());
    for (std::size_t i : ordre)
        tries.push_back(refs[i]);
    return tries;
}

// Marks a record without a partner; 0 cannot serve, being the index of the first record.
constexpr std::size_t aucun = static_cast<std::size_t>(-1);

// One value per record of each table of a document.
template <typename T> struct par_record {
    // Indexed directly by table code, hence a size of one more than the last code.
    std::array<std::vector<T>, table_organique + 1> tables;
    par_record(const document& doc, T initial) {
        pour_tables(doc, toutes_les_tables, [&](const auto& t, entier code) {
            tables[static_cast<std::size_t>(code)].assign(t.size(), initial);
        });
    }
    T& operator[](reference r) { return tables[static_cast<std::size_t>(r.table)][r.k]; }
    const T& operator[](reference r) const {
        return tables[static_cast<std::size_t>(r.table)][r.k];
    }
};

// What a species of this base brings to the species formed from it, once compared.
enum class role : std::uint8_t {
    egal,  ///< same values in both bases
    cause, ///< its own values differ, or the other base lacks it
    suite, ///< only its derived values differ: look at its own terms
};

class comparateur {
  public:
    comparateur(const document& a, const document& b)
        : a_(a), b_(b), ordre_a_(ordre_du_fichier(a)), ordre_b_(ordre_du_fichier(b)),
          vers_b_(a, aucun), vers_a_(b, aucun), renomme_(a, 0), role_(a, role::egal),
          champs_(a, {}) {}

    // Exact identifiers go first, so that a species present in both bases is never offered as a
    // renaming. The fields come last, because their keys need the complete list of renamed terms.
    comparaison_bases compare() {
        apparie_par_identifiant();
        apparie_renommages();
        compare_paires();
        comparaison_bases r;
        r.ordre_different = ordre_different();
        for (reference x : ordre_a_)
            if (auto d = difference_ici(x)) r.differences.push_back(std::move(*d));
        // Species of the second base left without a partner follow in the order of their own file.
        // `position_ici` is not set for them, and detail_difference takes a position of 0 as an
        // absent side.
        for (reference y : ordre_b_)
            if (vers_a_[y] == aucun) {
                difference d;
                d.etat = etat_difference::seulement_ailleurs;
                d.table = y.table;
                d.identifiant = d.identifiant_ailleurs = identifiant_de(b_, y);
                d.position_ailleurs = static_cast<entier>(y.k + 1);
                r.differences.push_back(std::move(d));
            }
        for (const difference& d : r.differences)
            ++r.nombre_par_etat[static_cast<std::size_t>(d.etat)];
        return r;
    }

  private:
    // Valid only for a paired record: otherwise the index would be `aucun`.
    reference en_b(reference x) const { return {x.table, vers_b_[x]}; }

    void apparie_par_identifiant() {
        // The other base's records by kind and identifier; a second record of the same
        // identifier and kind waits behind the first for a second one here.
        std::array<std::unordered_map<std::string_view, std::size_t>, table_organique + 1> index;
        // Sized once: grown one insertion at a time, a table of 150,000 species rehashes a
        // dozen times.
        pour_tables(b_, toutes_les_tables, [&](const auto& t, entier code) {
            index[static_cast<std::size_t>(code)].reserve(t.size());
        });
        par_record<std::size_t> suivant(b_, aucun);
        for (auto it = ordre_b_.rbegin(); it != ordre_b_.rend(); ++it) {
            const reference y = *it;
            avec_record(b_, y, [&](const auto& e) {
                auto& tete = index[static_cast<std::size_t>(y.table)][e.identifiant];
                if (tete != 0) suivant[y] = tete - 1;
                tete = y.k + 1;
            });
        }
        for (reference x : ordre_a_)
            avec_record(a_, x, [&](const auto& e) {
                auto& table = index[static_cast<std::size_t>(x.table)];
                const auto it = table.find(e.identifiant);
                if (it == table.end() || it->second == 0) return;
                const std::size_t k = it->second - 1;
                vers_b_[x] = k;
                vers_a_[reference{x.table, k}] = x.k;
                const std::size_t apres = suivant[reference{x.table, k}];
                it->second = apres == aucun ? 0 : apres + 1;
            });
    }

    // A key that a species keeps when only its identifier changes: kind, formula text and
    // reaction for a formed species, atoms for a base species; nullopt when it says too little.
    std::optional<std::string> cle_renommage(const document& doc, reference r) const {
        // The table code opens the key, so a renaming never crosses from one kind to another;
        // pairing relies on it, as it stores just the index within the table.
        return avec_record(doc, r, [&](const auto& e) -> std::optional<std::string> {
            std::string cle = std::to_string(r.table) + '\x1d';
            if constexpr (requires { e.composeurs; }) {
                if (e.composeurs.empty()) return std::nullopt;
                // The terms keep their own names, as no renaming is known yet when these keys are
                // built.
                return cle + e.formule_brute + '\x1d' + cle_reaction(e.composeurs, nullptr);
            } else {
                if (e.composition_atomique.empty()) return std::nullopt;
                return cle + texte_formule_brute(doc, e.composition_atomique) + '\x1d' +
                       std::to_string(e.charge);
            }
        });
    }

    void apparie_renommages() {
        // Several species can share a key, so each key has a queue: the first unpaired one here
        // takes the first of the other file, the second takes the next.
        std::unordered_map<std::string, std::deque<std::size_t>> seuls_b;
        for (reference y : ordre_b_)
            if (vers_a_[y] == aucun)
                if (auto cle = cle_renommage(b_, y)) seuls_b[*cle].push_back(y.k);
        if (seuls_b.empty()) return;
        for (reference x : ordre_a_) {
            if (vers_b_[x] != aucun) continue;
            const auto cle = cle_renommage(a_, x);
            if (!cle) continue;
            const auto it = seuls_b.find(*cle);
            if (it == seuls_b.end() || it->second.empty()) continue;
            const std::size_t k = it->second.front();
            it->second.pop_front();
            vers_b_[x] = k;
            vers_a_[reference{x.table, k}] = x.k;
            renomme_[x] = 1;
            // Maps the new name to the old one, as views into the two bases' own identifiers. If
            // two renamed species share a new name, emplace keeps the first entry.
            noms_.emplace(
                avec_record(b_, {x.table, k},
                            [](const auto& e) -> std::string_view { return e.identifiant; }),
                avec_record(a_, x,
                            [](const auto& e) -> std::string_view { return e.identifiant; }));
        }
    }

    // Own and derived fields of every pair, then the role each species plays for the species
    // formed from it.
    // Each pair writes only its own entries of `champs_` and `role_`: the threads share the
    // pairs out.
    void compare_paires() {
        en_parts(ordre_a_.size(), [&](std::size_t, std::size_t debut, std::size_t fin) {
            for (std::size_t i = debut; i < fin; ++i)
                compare_paire(ordre_a_[i]);
        });
    }

    void compare_paire(reference x) {
        if (vers_b_[x] == aucun) {
            role_[x] = role::cause;
            return;
        }
        const reference y = en_b(x);
        std::vector<champ_compare>& champs = champs_[x];
        const bloc_lignes bx = avec_record(a_, x, [](const auto& e) { return e.bloc; });
        const bloc_lignes by = avec_record(b_, y, [](const auto& e) { return e.bloc; });
        // Most species of two versions of a base have the very same lines: nothing of
        // their own can differ then, only what their terms give them.
        if (memes_lignes(a_, bx, b_, by)) {
            const grandeurs_derivees gx =
                avec_record(a_, x, [](const auto& e) { return derivees_de(e); });
            const grandeurs_derivees gy =
                avec_record(b_, y, [](const auto& e) { return derivees_de(e); });
            champs = compare_derivees(a_, gx, b_, gy, false);
        } else {
            for (champ_compare& c : champs_des_deux(a_, x, b_, y, &noms_))
                if (c.different) champs.push_back(std::move(c));
        }
        const bool propres = std::any_of(champs.begin(), champs.end(),
                                         [](const champ_compare& c) { return !c.derive; });
        if (propres)
            role_[x] = role::cause;
        else if (!champs.empty())
            role_[x] = role::suite;
        if (renomme_[x]) {
            const std::string ancien = identifiant_de(a_, x), nouveau = identifiant_de(b_, y);
            champs.insert(champs.begin(),
                          champ_compare{champ_espece::identifiant, ancien, nouveau, false, true});
        }
    }

    // The species with values of their own that differ, reached from `x` through its terms.
    // Each list is made once, after the lists of the terms it takes in; a list being made reads
    // as empty, which is where a cycle ends. The walk keeps its own stack: a chain of 100,000
    // species each formed from the next nests that deep.
    const std::vector<std::string>& causes(reference x) {
        using cle_espece = std::pair<entier, std::size_t>;
        if (const auto it = causes_.find({x.table, x.k}); it != causes_.end()) return it->second;
        struct en_cours {
            reference espece;
            std::size_t suivant = 0;
            std::vector<std::string> trouvees;
        };
        std::vector<en_cours> pile;
        auto entre = [&](reference r) {
            causes_[cle_espece{r.table, r.k}];
            pile.push_back({r, 0, {}});
        };
        entre(x);
        while (!pile.empty()) {
            en_cours& haut = pile.back();
            auto ajoute = [&](const std::string& id) {
                if (std::find(haut.trouvees.begin(), haut.trouvees.end(), id) ==
                    haut.trouvees.end())
                    haut.trouvees.push_back(id);
            };
            const array_composeurs* termes =
                avec_record(a_, haut.espece, [](const auto& e) -> const array_composeurs* {
                    if constexpr (requires { e.composeurs; })
                        return &e.composeurs;
                    else
                        return nullptr;
                });
            std::optional<reference> attendue;
            for (; termes && haut.suivant < termes->size() && !attendue; ++haut.suivant) {
                const composeur& t = (*termes)[haut.suivant];
                if (t.categorie == table_aucune || t.indice < 1) {
                    ajoute(t.identifiant.str()); // known in the other base only, perhaps
                    continue;
                }
                const reference terme{t.categorie, static_cast<std::size_t>(t.indice - 1)};
                switch (role_[terme]) {
                case role::egal:
                    break;
                case role::cause:
                    ajoute(identifiant_de(a_, terme));
                    break;
                case role::suite:
                    if (const auto it = causes_.find({terme.table, terme.k}); it != causes_.end()) {
                        for (const std::string& id : it->second)
                            ajoute(id);
                    } else {
                        attendue = terme;
                        --haut.suivant; // taken in once its own list is made
                    }
                    break;
                }
            }
            if (attendue) {
                entre(*attendue);
                continue;
            }
            causes_[cle_espece{haut.espece.table, haut.espece.k}] = std::move(haut.trouvees);
            pile.pop_back();
        }
        return causes_[{x.table, x.k}];
    }

    std::optional<difference> difference_ici(reference x) {
        // A renamed species is reported even when all its values agree, hence the test on
        // `renomme_` beside the role.
        if (vers_b_[x] != aucun && !renomme_[x] && role_[x] == role::egal) return std::nullopt;
        difference d;
        d.table = x.table;
        d.identifiant = identifiant_de(a_, x);
        d.position_ici = static_cast<entier>(x.k + 1);
        if (vers_b_[x] == aucun) {
            d.etat = etat_difference::seulement_ici;
            return d;
        }
        const reference y = en_b(x);
        d.position_ailleurs = static_cast<entier>(y.k + 1);
        d.identifiant_ailleurs = identifiant_de(b_, y);
        // Moves the fields out, so this may run once per species. The roles stay, and causes()
        // needs nothing else.
        d.champs = std::move(champs_[x]);
        // Tested before the role: a species both renamed and modified is reported as renamed, with
        // its changed fields still in `champs`.
        if (renomme_[x]) {
            d.etat = etat_difference::renommee;
            return d;
        }
        if (role_[x] == role::cause) {
            d.etat = etat_difference::modifiee;
            return d;
        }
        d.etat = etat_difference::modifiee_par_composants;
        d.composants = causes(x);
        return d;
    }

    // The species both bases hold under the same identifier, taken in this base's order, must
    // come in ascending order of the other base's file.
    std::optional<std::string> ordre_different() const {
        // Ranks count the whole other file, across tables, so species of different kinds are
        // ordered against each other too.
        par_record<std::size_t> rang_b(b_, 0);
        for (std::size_t i = 0; i < ordre_b_.size(); ++i)
            rang_b[ordre_b_[i]] = i;
        std::optional<reference> precedente;
        std::size_t plus_loin = 0;
        for (reference x : ordre_a_) {
            if (vers_b_[x] == aucun || renomme_[x]) continue;
            // `plus_loin` is the highest rank met so far and `precedente` the species that holds
            // it. With ranks 0, 5, 3 in this base's order, 3 is below 5: the message names the
            // species of rank 5 and that of rank 3. Only the first such case is reported.
            const std::size_t rang = rang_b[en_b(x)];
            if (precedente && rang < plus_loin)
                return "Les espèces ne sont pas dans le même ordre : " + std::string("« ") +
                       identifiant_de(a_, *precedente) + " » vient avant « " +
                       identifiant_de(a_, x) + " » dans cette base, après dans l'autre.";
            if (!precedente || rang > plus_loin) {
                plus_loin = rang;
                precedente = x;
            }
        }
        return std::nullopt;
    }

    const document& a_;
    const document& b_;
    // Declared before the arrays below and filled by the constructor in this order; these lists
    // set the order of pairing and of the results.
    std::vector<reference> ordre_a_, ordre_b_;
    // The first is indexed by records of `a_`, the second by records of `b_`; both give an index
    // in the same table or `aucun`, and a pair is written to both at once.
    par_record<std::size_t> vers_b_, vers_a_;
    // Bytes rather than bool, because operator[] returns a real reference, which a
    // std::vector<bool> cannot give.
    par_record<std::uint8_t> renomme_;
    par_record<role> role_;
    par_record<std::vector<champ_compare>> champs_;
    // Holds views, so both documents must outlive the comparison with their identifiers unchanged.
    renommages noms_;
    std::map<std::pair<entier, std::size_t>, std::vector<std::string>> causes_;
};

} // namespace

std::string_view libelle_etat(etat_difference etat) {
    return descriptions_etats[static_cast<std::size_t>(etat)].first;
}

std::string_view cle_etat(etat_difference etat) {
    return descriptions_etats[static_cast<std::size_t>(etat)].second;
}

std::string_view libelle_champ(champ_espece champ) {
    return description(champ).libelle;
}

std::string_view cle_champ(champ_espece champ) {
    return description(champ).cle;
}

// A search by key, since keys have no order to exploit; an unknown key gives nullopt.
std::optional<champ_espece> champ_de_cle(std::string_view cle) {
    for (const description_champ& d : descriptions_champs)
        if (d.cle == cle) return d.champ;
    return std::nullopt;
}

// The order of the arguments matters: `ici` supplies the order of the results and the names under
// which causes are given.
comparaison_bases compare_bases(const document& ici, const document& ailleurs) {
    return comparateur(ici, ailleurs).compare();
}

std::vector<champ_compare> detail_difference(const document& ici, const document& ailleurs,
                                             const difference& d) {
    // Positions count from 1 and 0 means an absent side, so the test must precede the subtraction.
    std::optional<reference> x, y;
    if (d.position_ici > 0) x = reference{d.table, static_cast<std::size_t>(d.position_ici - 1)};
    if (d.position_ailleurs > 0)
        y = reference{d.table, static_cast<std::size_t>(d.position_ailleurs - 1)};
    // Called without the renamings, so a reaction may be marked as differing merely because a term
    // changed name; the marks are therefore replaced below.
    std::vector<champ_compare> champs = champs_des_deux(ici, x, ailleurs, y, nullptr);
    // What differs is what the comparison found, renamed terms taken into account.
    for (champ_compare& c : champs)
        c.different = std::any_of(d.champs.begin(), d.champs.end(), [&](const champ_compare& e) {
            return e.champ == c.champ && e.derive == c.derive;
        });
    // The identifier is not among the rebuilt fields; for a renamed species compare_paires placed
    // it at the front of `champs`, from where it is copied.
    if (d.etat == etat_difference::renommee) champs.insert(champs.begin(), d.champs.front());
    return champs;
}

// State, kind and identifier are separated by tabs. A fourth column is added only if there is
// something to say, such as "Log K à 25 °C : 8.45 → 8.5", with the components after the fields.
std::string ligne_difference(const difference& d) {
    std::string ligne = std::string(libelle_etat(d.etat)) + '\t' + std::string(mot_type(d.table)) +
                        '\t' + d.identifiant;
    std::string details;
    auto texte = [](const std::string& t) { return t.empty() ? std::string("(absent)") : t; };
    for (const champ_compare& c : d.champs) {
        if (!details.empty()) details += " ; ";
        details +=
            std::string(libelle_champ(c.champ)) + " : " + texte(c.ici) + " → " + texte(c.ailleurs);
    }
    if (!d.composants.empty()) {
        if (!details.empty()) details += " ; ";
        details += "composants : ";
        for (std::size_t i = 0; i < d.composants.size(); ++i)
            details += (i ? ", " : "") + d.composants[i];
    }
    if (!details.empty()) ligne += '\t' + details;
    return ligne;
}

} // namespace kelvarin
