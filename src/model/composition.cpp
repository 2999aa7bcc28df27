#include "model/composition.hpp"

#include "model/nombres.hpp"

namespace kelvarin {

void ajoute_atome(array_composeurs_atomiques& composition, const composeur_atomique& terme,
                  reel multiplicateur) {
    for (std::size_t i = 0; i < composition.size(); ++i) {
        if (composition[i].numero_atome != terme.numero_atome) continue;
        composition[i].nombre += multiplicateur * terme.nombre;
        if (composition[i].nombre == 0) {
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
