#include "model/composition.hpp"

#include "model/nombres.hpp"

#include <algorithm>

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

void ajoute_composition(array_composeurs_atomiques& composition, array_composeurs_atomiques autre,
                        reel multiplicateur) {
    for (const auto& terme : autre) ajoute_atome(composition, terme, multiplicateur);
}

void ordonne_composition(array_composeurs_atomiques& composition) {
    // Atomic number 0 (a symbol the periodic table does not know) sorts between the charge and
    // hydrogen; stable sort keeps such entries in the order they were added.
    std::stable_sort(composition.begin(), composition.end(),
                     [](const composeur_atomique& a, const composeur_atomique& b) {
                         return a.numero_atome < b.numero_atome;
                     });
    for (auto& terme : composition) terme.nombre = arrondi_15_chiffres(terme.nombre);
}

} // namespace kelvarin
