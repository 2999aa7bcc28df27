#pragma once
// Whole base files made elsewhere than by the editing commands (a database of another program
// converted): the header, the blocks of the kinds no command creates (base species, gases),
// and the enthalpy item, laid out as the reader reads them.

#include "model/blocs.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

/// The element block of a base species: sub-type, charge, conductivity (charged only), atoms
/// as count and symbol pairs, molar mass, representative element, diameter (charged, not "0").
struct nouvelle_espece_de_base {
    std::string identifiant;
    std::string mot_sous_type;
    entier charge = 0;
    std::string conductivite, rayon, masse_molaire, representant;
    std::vector<std::pair<std::string, std::string>> atomes; ///< count text, symbol
};
std::vector<std::string> lignes_bloc_de_base(const nouvelle_espece_de_base& b);

/// The element block of a gas: identifier, its two-line formula, composition, log K at 25.
std::vector<std::string>
lignes_bloc_gazeux(std::string_view identifiant, std::string_view formule,
                   const std::vector<std::pair<std::string, std::string>>& termes,
                   std::string_view log_k);

/// `bloc` (as `lignes_nouveau_bloc` makes it) with the enthalpy written after its log K.
void ajoute_enthalpie(std::vector<std::string>& bloc, std::string_view enthalpie);

/// The header of a base file up to its "<Base>" line, and its last line.
std::vector<std::string> lignes_entete_base(entier version, std::string_view date);
std::string_view ligne_fin_base();

} // namespace kelvarin
