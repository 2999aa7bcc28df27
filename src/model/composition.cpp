#include "model/composition.hpp"

#include "model/nombres.hpp"

#include <algorithm>
#include <bit>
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
    presents_ = {};
    autres_.clear();
}

void somme_composition::ajoute(std::span<const composeur_atomique> autre, reel multiplicateur) {
    for (const composeur_atomique& terme : autre) {
        const int c = terme.numero_atome - premier;
        if (c < 0 || c >= nombre_cases) {
            ajoute_atome(autres_, terme, multiplicateur);
            continue;
        }
        const auto k = static_cast<std::size_t>(c);
        std::uint64_t& mot = presents_[k / 64];
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        const reel ajout = multiplicateur * terme.nombre;
        if ((mot & bit) == 0) {
            nombres_[k] = ajout;
            mot |= bit;
            continue;
        }
        const reel ancien = nombres_[k];
        nombres_[k] = ancien + ajout;
        if (annule(nombres_[k], ancien, ajout)) mot &= ~bit;
    }
}

bool somme_composition::copie_dans(array_composeurs_atomiques& sortie) {
    std::size_t n = autres_.size();
    for (const std::uint64_t mot : presents_)
        n += static_cast<std::size_t>(std::popcount(mot));
    sortie.clear();
    sortie.resize(n); // from empty: one allocation of that size
    std::size_t i = 0;
    bool normale = true;
    for (std::size_t m = 0; m < nombre_mots; ++m) {
        for (std::uint64_t mot = presents_[m]; mot != 0; mot &= mot - 1) {
            const std::size_t k = m * 64 + static_cast<std::size_t>(std::countr_zero(mot));
            normale = normale && arrondi_sans_effet(nombres_[k]);
            sortie[i++] = {nombres_[k], static_cast<entier>(k) + premier};
        }
    }
    if (autres_.empty()) return normale;
    std::copy(autres_.begin(), autres_.end(), sortie.begin() + static_cast<std::ptrdiff_t>(i));
    std::stable_sort(sortie.begin(), sortie.end(),
                     [](const auto& a, const auto& b) { return a.numero_atome < b.numero_atome; });
    return false;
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
