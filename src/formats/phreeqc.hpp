#pragma once
// Reading a PHREEQC database (".dat") as a base: its aqueous species, phases and named
// expressions turned into the blocks of a base file, and a report of what could not be.

#include "formats/ecriture_base.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvarin {

/// An entry of the .dat file left out of the base, with its line (1-based) and why.
struct entree_phreeqc_ignoree {
    std::size_t ligne = 0;
    std::string nom;
    std::string raison;
    bool operator==(const entree_phreeqc_ignoree&) const = default;
};

/// A keyword block skipped whole (EXCHANGE_SPECIES, RATES...), with its first line.
struct bloc_phreeqc_ignore {
    std::size_t ligne = 0;
    std::string mot_cle;
};

/// How far a stated value at 25 °C may stand from its entry's own analytic expression before
/// the report lists it: log K, and enthalpy in kJ/mol.
inline constexpr reel tolerance_log_k_phreeqc = 0.05L;
inline constexpr reel tolerance_enthalpie_phreeqc = 1;

/// An entry whose stated log K or enthalpy (kJ/mol) at 25 °C differs from what its own analytic
/// expression gives by more than the tolerance: PHREEQC would silently use the expression.
struct desaccord_phreeqc {
    std::size_t ligne = 0;
    std::string nom;
    bool enthalpie = false; ///< false: the log K
    reel declaree = 0, expression = 0;
    bool operator==(const desaccord_phreeqc&) const = default;
};

/// What the conversion made and what it left out.
struct rapport_phreeqc {
    std::size_t base = 0, aqueux = 0, mineraux = 0, gazeux = 0, organiques = 0;
    std::vector<entree_phreeqc_ignoree> ignorees;
    std::vector<bloc_phreeqc_ignore> blocs_ignores;
    std::vector<std::string> notes;
    /// The temperatures (°C) at which log K pairs were computed, ascending.
    std::vector<reel> temperatures;
    /// log K pairs written besides the 25 °C ones; those of the grid, within a species' range,
    /// left out because a part of its reaction (the O2 couple, a named expression) is known
    /// at 25 °C only.
    std::size_t paires = 0, paires_laissees = 0;
    /// The formed species' enthalpies: stated by the .dat, derived from an analytic
    /// expression, or not written.
    std::size_t enthalpies_declarees = 0, enthalpies_derivees = 0, enthalpies_absentes = 0;
    /// The charged species written, and those of them whose entry gives no -dw: they get no
    /// conductivity item (an unknown, not a 0).
    std::size_t ions = 0, conductivites_absentes = 0;
    std::vector<desaccord_phreeqc> desaccords; ///< in file order

    std::size_t converties() const { return base + aqueux + mineraux + gazeux + organiques; }
};

/// A converted species and the formula the .dat gives it (the species' name, or the phase's
/// formula), for whoever wants to check the base against the .dat.
struct origine_phreeqc {
    std::string identifiant;
    std::string formule_dat;
    std::size_t ligne = 0; ///< of its entry in the .dat (1-based), 0 for H2O, H+ and O2
};

/// How to convert: the temperatures (°C) of the log K pairs computed from the analytic
/// expressions; empty for the .dat's own grid (the -temperatures of llnl.dat), or else 0 to
/// 100 by steps of 25.
struct options_phreeqc {
    std::vector<reel> temperatures;
};

/// The temperatures (°C) of a comma-separated list: "0,25,60" and "0.01, 100" are read;
/// "", "0,,25", "a", "-300" (below absolute zero) are refused with a French message.
std::variant<std::vector<reel>, std::string> lit_temperatures_phreeqc(std::string_view liste);

/// True when a line that starts with `mot` would open a keyword block ("END", "Phases",
/// "SOLUTION_SPECIES") or be an entry's option ("log_k", "-gamma", "Vm") rather than name a
/// phase: such a word cannot be a phase's name.
bool mot_reserve_phreeqc(std::string_view mot);

/// The base file (its bytes, UTF-8, lines ended by LF) and the report.
struct conversion_phreeqc {
    std::string octets;
    rapport_phreeqc rapport;
    std::vector<origine_phreeqc> origines;
};

/// Molar mass of a formula written as the .dat writes it ("CaSO4:2H2O", "(UO2)2As2O7",
/// "CaAcetate+"), its pseudo-elements taken with the atoms of their table; nullopt when it
/// does not read or holds an element the atoms file or the table does not know.
std::optional<reel> masse_molaire_phreeqc(const document& atomes, std::string_view formule);

/// Converts the text of a PHREEQC database into a base file (version 1, dated `date`).
/// `atomes` gives the periodic table (symbols, and the masses its labels carry). Base species:
/// H2O, H[+], O2(aq), then each element's primary master species; the electron is replaced by
/// ½ H2O − H[+] − ¼ O2(aq). Species keep the spelling of their formula with the charge written
/// "[2+]", neutral aqueous ones get "(aq)", solids "(s)", gases their phase name.
/// Each species with an analytic expression gets log K pairs at the temperatures of `options`
/// (within the range its entry states), the 25 °C one being its stated log K; its enthalpy is
/// the stated one, else the expression's at 25 °C, else none.
conversion_phreeqc convertit_phreeqc(std::string_view texte_dat, const document& atomes,
                                     std::string_view date, const options_phreeqc& options = {});

/// The report as the window and the command line show it, in French, one line per fact.
std::string texte_rapport_phreeqc(const rapport_phreeqc& r);

/// Its line on the charged species without conductivity ("Conductivités : ..."), ended by LF;
/// empty when each has one.
std::string ligne_conductivites_phreeqc(const rapport_phreeqc& r);

/// "llnl.equ" for "/x/llnl.dat": the name a converted base is proposed to be saved under.
std::string nom_propose_phreeqc(std::string_view chemin_dat);

/// Converts `octets_dat` and loads the result into `doc` as a base that was never saved
/// (`nom_fichier_base` is `nom_propose`, the base is marked modified). The message when the
/// result does not load, or when no species could be converted.
std::variant<rapport_phreeqc, message_utilisateur>
ouvre_base_phreeqc(document& doc, std::string_view texte_atomes, std::string_view octets_dat,
                   const std::string& nom_propose, const horloge& h = maintenant,
                   const options_phreeqc& options = {});

} // namespace kelvarin
