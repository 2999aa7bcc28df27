#pragma once
// Writing a base as a PHREEQC database (".dat"): its base species as the master species, its
// aqueous and organic species as the species of the solution, its solids and gases as phases,
// and a report of the names given, the fits made and what could not be written.

#include "model/modif_1.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// Beyond it, the worst residual of a species' fitted expression (log K) lists it as
/// approximated.
inline constexpr reel tolerance_ajustement_phreeqc = 0.02L;

/// A species and the name it has in the .dat, when the two differ.
struct nom_phreeqc {
    std::string identifiant;
    std::string nom;
    bool operator==(const nom_phreeqc&) const = default;
};

/// A species left out of the .dat, and why.
struct espece_non_exportee {
    std::string identifiant;
    std::string raison;
    bool operator==(const espece_non_exportee&) const = default;
};

/// The analytic expression written for a species with pairs away from 25 °C.
struct ajustement_phreeqc {
    std::string identifiant;
    /// Fitted: all of them, 25 °C included, when they are 5 at most (the expression then goes
    /// through each); else those away from 25 °C.
    std::size_t paires = 0;
    std::size_t termes = 0;
    reel residu_max = 0; ///< the worst |expression − pair| over the fitted pairs
    /// The expression at 25 °C minus the 25 °C log K: PHREEQC takes the expression's value.
    reel ecart_25 = 0;
    bool operator==(const ajustement_phreeqc&) const = default;
};

/// What the .dat holds and what it does not.
struct rapport_ecriture_phreeqc {
    std::size_t maitres = 0, en_solution = 0, mineraux = 0, gaz = 0;
    /// Species with pairs away from 25 °C but too few to fit an expression: `delta_h` only.
    std::size_t delta_h_seul = 0;
    /// Every temperature (°C) of a pair written as an expression, ascending: the temperatures
    /// to convert the .dat back with, for the same pairs.
    std::vector<reel> temperatures;
    std::vector<nom_phreeqc> noms;
    std::vector<espece_non_exportee> non_exportees;
    std::vector<ajustement_phreeqc> ajustements; ///< in the order of the file
    std::vector<std::string> notes;

    /// The fits whose worst residual is beyond `tolerance_ajustement_phreeqc`.
    std::vector<ajustement_phreeqc> approximees() const;
};

struct ecriture_phreeqc {
    std::string octets; ///< UTF-8, lines ended by LF
    rapport_ecriture_phreeqc rapport;
};

/// The species whose formation names a species the base does not hold, or whose values could
/// not be computed: a base that has some cannot be written as a .dat.
std::vector<std::string> especes_non_resolues(const document& doc);

/// The .dat of `doc` (whose species must all be resolved), headed by a comment naming
/// `nom_base`. Each species keeps its formula and charge: "Ca[2+]" is "Ca+2", "CaSO4(aq)" is
/// "CaSO4", "Calcite(s)" the phase "Calcite", a gas "Name(g)"; a name PHREEQC cannot read
/// ("Acide acétique", "Ca[2+]" whose identifier is no formula) is replaced by one it can, one
/// to one. log K and enthalpies are those at 25 °C, solids and gases by their dissolution;
/// pairs away from 25 °C become an -analytic expression (`ajuste_analytique`), with the range
/// they cover in the "# Range:" comment a conversion reads.
ecriture_phreeqc ecrit_phreeqc(const document& doc, std::string_view nom_base);

/// The report as the window and the command line show it, in French, one line per fact.
std::string texte_rapport_ecriture_phreeqc(const rapport_ecriture_phreeqc& r);

} // namespace kelvarin
