#include "model/composition.hpp"

#include "model/nombres.hpp"

#include <algorithm>
#include <cmath>

namespace kelvarin {

namespace {

// True when the sum `nouveau` = `ancien` + `ajout` is rounding noise, to be taken as 0.
bool annule(reel nouveau, reel ancien, reel ajout) {
    // Two terms that cancel rarely give an exact 0 once their coefficients went through
    // 15-digit decimals and extended arithmetic: 0.165 x 2 + 2.33 x (-1) + 2 leaves 1e-19
    // of charge on a neutral clay. A sum that small next to the terms summed is that noise
    // and means 0; a genuine count is never a millionth of a millionth of its terms.
    return std::fabs(nouveau) <=
           tolerance_annulation * std::max(std::fabs(ancien), std::fabs(ajout));
}

} // namespace

void ajoute_atome(array_composeurs_atomiques& composition, const composeur_atomique& terme,
                  reel multiplicateur) {
    for (std::size_t i = 0; i < composition.size(); ++i) {
        if (composition[i].numero_atome != terme.numero_atome) continue;
        const reel ajout = multiplicateur * terme.nombre;
        const reel ancien = composition[i].nombre;
        composition[i].nombre = ancien + ajout;
        if (annule(composition[i].nombre, ancien, ajout)) {
            // Moving the last entry into the hole loses the order on purpose: the base reader
            // sums compositions this way and the order is restored by ordonne_composition.
            composition[i] = composition.back();
            composition.pop_back();
        }
        return;
    }
    composition.push_back({multiplicateur * terme.nombre, terme.numero_atome});
}

void ajoute_composition(array_composeurs_atomiques& composition,
                        const array_composeurs_atomiques& autre, reel multiplicateur) {
    // Adding a composition to itself must add what it held before the first addition.
    if (&autre == &composition) {
        const array_composeurs_atomiques copie = autre;
        ajoute_composition(composition, copie, multiplicateur);
        return;
    }
    for (const auto& terme : autre)
        ajoute_atome(composition, terme, multiplicateur);
}

void somme_composition::vide() {
    for (const int c : cases_touchees_)
        presents_[static_cast<std::size_t>(c)] = false;
    cases_touchees_.clear();
    autres_.clear();
}

void somme_composition::ajoute(const array_composeurs_atomiques& autre, reel multiplicateur) {
    for (const composeur_atomique& terme : autre) {
        const int c = terme.numero_atome - premier;
        if (c < 0 || c >= nombre_cases) {
            ajoute_atome(autres_, terme, multiplicateur);
            continue;
        }
        const auto k = static_cast<std::size_t>(c);
        const reel ajout = multiplicateur * terme.nombre;
        if (!presents_[k]) {
            nombres_[k] = ajout;
            presents_[k] = true;
            cases_touchees_.push_back(c);
            continue;
        }
        const reel ancien = nombres_[k];
        nombres_[k] = ancien + ajout;
        if (annule(nombres_[k], ancien, ajout)) presents_[k] = false;
    }
}

void somme_composition::copie_dans(array_composeurs_atomiques& sortie) {
    std::sort(cases_touchees_.begin(), cases_touchees_.end());
    cases_touchees_.erase(std::unique(cases_touchees_.begin(), cases_touchees_.end()),
                          cases_touchees_.end());
    std::size_t n = autres_.size();
    for (const int c : cases_touchees_)
        n += presents_[static_cast<std::size_t>(c)] ? 1 : 0;
    sortie.clear();
    sortie.reserve(n);
    for (const int c : cases_touchees_)
        if (presents_[static_cast<std::size_t>(c)])
            sortie.push_back({nombres_[static_cast<std::size_t>(c)], c + premier});
    if (autres_.empty()) return;
    sortie.insert(sortie.end(), autres_.begin(), autres_.end());
    std::stable_sort(sortie.begin(), sortie.end(),
                     [](const auto& a, const auto& b) { return a.numero_atome < b.numero_atome; });
}

void ordonne_composition(array_composeurs_atomiques& composition) {
    // Atomic number 0 (a symbol the periodic table does not know) sorts between the charge and
    // hydrogen; stable sort keeps such entries in the order they were added.
    // Insertion sort: stable, and compositions are a handful of entries, which stable_sort
    // would answer with a buffer allocation each time.
    for (std::size_t i = 1; i < composition.size(); ++i) {
        const composeur_atomique terme = composition[i];
        std::size_t j = i;
        for (; j > 0 && composition[j - 1].numero_atome > terme.numero_atome; --j)
            composition[j] = composition[j - 1];
        composition[j] = terme;
    }
    for (auto& terme : composition)
        terme.nombre = arrondi_15_chiffres(terme.nombre);
}

} // namespace kelvarin
