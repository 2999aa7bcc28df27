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

// Each writer appends its lines to `texte`, each ended by LF: a whole file is built in one
// string, without a vector of lines per block.

/// The element block of a base species: sub-type, charge, conductivity (charged, when given), atoms
/// as count and symbol pairs, molar mass, representative element, diameter (charged, not "0").
struct nouvelle_espece_de_base {
    std::string identifiant;
    std::string mot_sous_type;
    entier charge = 0;
    std::string conductivite, rayon, masse_molaire, representant;
    std::vector<std::pair<std::string, std::string>> atomes; ///< count text, symbol
};
void ecrit_bloc_de_base(std::string& texte, const nouvelle_espece_de_base& b);

/// The element block of a gas: identifier, its two-line formula, composition, its log K pairs
/// (the "25" one among them) and its enthalpy unless `enthalpie` is empty.
void ecrit_bloc_gazeux(std::string& texte, std::string_view identifiant, std::string_view formule,
                       const std::vector<std::pair<std::string, std::string>>& termes,
                       const paires_log_k& paires, std::string_view enthalpie);

/// `bloc` as `lignes_nouveau_bloc` lays it out, but with `paires` for its log K list (its
/// `log_k` is not written: the "25" pair of `paires` stands for it), the enthalpy written
/// after it unless `enthalpie` is empty, and no conductivity item when `conductivite` is empty.
void ecrit_nouveau_bloc(std::string& texte, const nouveau_bloc& bloc, const paires_log_k& paires,
                        std::string_view enthalpie);

/// The header of a base file up to its "<Base>" line, and its last line.
void ecrit_entete_base(std::string& texte, entier version, std::string_view date);
void ecrit_fin_base(std::string& texte);

} // namespace kelvarin
