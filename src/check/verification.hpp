#pragma once
// Checking a loaded base: everything that is wrong with it, species by species, in one report.

#include "model/modif_1.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

inline constexpr std::string_view gravite_erreur = "erreur";
inline constexpr std::string_view gravite_avertissement = "avertissement";

/// One thing wrong with one species.
struct constat {
    std::string code;    ///< stable, for scripts: "terme_inconnu", "formule_reaction"...
    std::string gravite; ///< "erreur" or "avertissement"
    std::string espece;  ///< identifier of the species at fault
    std::string message; ///< French, for the user

    bool operator==(const constat&) const = default;
};

/// Every code the check can give, with its gravity, in the order the findings of one species
/// come in.
const std::vector<std::pair<std::string_view, std::string_view>>& codes_verification();

/// The French label of a code, as the window shows it ("conductivite_nulle" gives "Conductivité
/// nulle"); the code itself when it is not one of `codes_verification`.
std::string_view libelle_code(std::string_view code);

/// The findings on `doc` (loaded: terms resolved, quantities derived): base, aqueous, gaseous,
/// mineral then organic species, each in table order, and for one species in the order of
/// `codes_verification`, except that the charged species whose blocks give no conductivity
/// are told once, after the others ("conductivite_absente", naming the first). An empty list
/// means nothing was found.
std::vector<constat> verifie_base(const document& doc);

/// Number of findings per code, in the order of `codes_verification`, codes without finding
/// left out.
std::vector<std::pair<std::string, std::size_t>>
compte_par_code(const std::vector<constat>& constats);

/// True when at least one finding is an "erreur".
bool contient_erreur(const std::vector<constat>& constats);

} // namespace kelvarin
