/*
 * Matches a typed brute formula against the species tables of a loaded document. The formula is
 * parsed once into a composition, the mode picks one comparison function from an array, and that
 * function runs over the tables in a fixed order, appending the identifiers that match. The three
 * loose comparisons share one template that sets the charge aside and walks both compositions in
 * step, so they rely on both listing their elements in the same order; the strict one compares the
 * terms as they stand.
 */
#include "chem/recherche_formule.hpp"

#include "chem/formule_brute.hpp"

#include <span>

namespace kelvarin {

namespace {

// Compositions are in normal form, so only the first term can be the charge.
std::span<const composeur_atomique> sans_charge(const array_composeurs_atomiques& c) {
    // The span only points into `c`, so it must not outlive the composition it was made from.
    std::span<const composeur_atomique> atomes(c);
    if (!atomes.empty() && atomes.front().numero_atome == numero_charge) atomes = atomes.subspan(1);
    return atomes;
}

// `condition` gets the formula's count first and the species' second, one element at a time. With
// the mode 1 condition, the formula C2H6 finds CH4, since 1 <= 2 and 4 <= 6, but not CO2, whose
// elements differ.
template <typename Condition>
bool memes_atomes_si(const array_composeurs_atomiques& formule,
                     const array_composeurs_atomiques& espece, Condition condition) {
    // A composition holding the charge alone passes this test and is emptied just below, so two
    // such compositions match whatever their charges.
    if (formule.empty() || espece.empty()) return false;
    const auto f = sans_charge(formule);
    const auto s = sans_charge(espece);
    if (f.size() != s.size()) return false;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i].numero_atome != s[i].numero_atome || !condition(f[i].nombre, s[i].nombre))
            return false;
    return true;
}

using comparaison = bool (*)(const array_composeurs_atomiques&, const array_composeurs_atomiques&);

template <typename Table>
void compare_table(const Table& table, const array_composeurs_atomiques& formule,
                   comparaison compare, std::vector<std::string>& trouves) {
    for (const auto& espece : table)
        if (compare(formule, espece.composition_atomique)) trouves.push_back(espece.identifiant);
}

} // namespace

bool formule_identique(const array_composeurs_atomiques& formule,
                       const array_composeurs_atomiques& espece) {
    if (formule.size() != espece.size()) return false;
    for (std::size_t i = 0; i < formule.size(); ++i)
        if (formule[i].numero_atome != espece[i].numero_atome ||
            formule[i].nombre != espece[i].nombre)
            return false;
    return true;
}

bool memes_atomes_inferieurs(const array_composeurs_atomiques& formule,
                             const array_composeurs_atomiques& espece) {
    return memes_atomes_si(formule, espece, [](reel f, reel s) { return s <= f; });
}

bool memes_atomes_superieurs(const array_composeurs_atomiques& formule,
                             const array_composeurs_atomiques& espece) {
    return memes_atomes_si(formule, espece, [](reel f, reel s) { return s >= f; });
}

bool memes_atomes(const array_composeurs_atomiques& formule,
                  const array_composeurs_atomiques& espece) {
    return memes_atomes_si(formule, espece, [](reel, reel) { return true; });
}

bool recherche_par_formule(const document& doc, std::string_view formule,
                           std::vector<std::string>& trouves, bool exclure_gaz, int mode) {
    trouves.clear();
    array_composeurs_atomiques composition;
    // A rejected formula finds nothing: its empty composition would otherwise match, in mode
    // 0, every species without atoms.
    if (!analyse_formule_brute(doc, formule, composition)) return false;
    // Indexed by `mode`, so the order must follow the `mode_...` constants of the header.
    static constexpr comparaison comparaisons[] = {formule_identique, memes_atomes_inferieurs,
                                                   memes_atomes_superieurs, memes_atomes};
    // An unknown mode is no refusal: the formula was accepted, so the result is true with an empty
    // list.
    if (mode < 0 || mode >= static_cast<int>(std::size(comparaisons))) return true;
    const comparaison compare = comparaisons[mode];
    compare_table(doc.table_base, composition, compare, trouves);
    compare_table(doc.table_mineraux, composition, compare, trouves);
    compare_table(doc.table_aqueux, composition, compare, trouves);
    if (!exclure_gaz) compare_table(doc.table_gazeux, composition, compare, trouves);
    compare_table(doc.table_organiques, composition, compare, trouves);
    return true;
}

} // namespace kelvarin
