#include "model/composition.hpp"

#include "model/nombres.hpp"

#include <algorithm>
#include <cmath>

namespace kelvarin {

void ajoute_atome(array_composeurs_atomiques& composition, const composeur_atomique& terme,
                  reel multiplicateur) {
    for (std::size_t i = 0; i < composition.size(); ++i) {
        if (composition[i].numero_atome != terme.numero_atome) continue;
        const reel ajout = multiplicateur * terme.nombre;
        const reel ancien = composition[i].nombre;
        composition[i].nombre = ancien + ajout;
        // Two terms that cancel rarely give an exact 0 once their coefficients went through
        // 15-digit decimals and extended arithmetic: 0.165 x 2 + 2.33 x (-1) + 2 leaves 1e-19
        // of charge on a neutral clay. A sum that small next to the terms summed is that noise
        // and means 0; a genuine count is never a millionth of a millionth of its terms.
        if (std::fabs(composition[i].nombre) <=
            tolerance_annulation * std::max(std::fabs(ancien), std::fabs(ajout))) {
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
