#pragma once
// Reading a PHREEQC database (".dat") as a base: its aqueous species, phases and named
// expressions turned into the blocks of a base file, and a report of what could not be.

#include "model/ecriture_base.hpp"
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

/// What the conversion made and what it left out.
struct rapport_phreeqc {
    std::size_t base = 0, aqueux = 0, mineraux = 0, gazeux = 0, organiques = 0;
    std::vector<entree_phreeqc_ignoree> ignorees;
    std::vector<bloc_phreeqc_ignore> blocs_ignores;
    std::vector<std::string> notes;

    std::size_t converties() const { return base + aqueux + mineraux + gazeux + organiques; }
};

/// A converted species and the formula the .dat gives it (the species' name, or the phase's
/// formula), for whoever wants to check the base against the .dat.
struct origine_phreeqc {
    std::string identifiant;
    std::string formule_dat;
};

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
conversion_phreeqc convertit_phreeqc(std::string_view texte_dat, const document& atomes,
                                     std::string_view date);

/// The report as the window and the command line show it, in French, one line per fact.
std::string texte_rapport_phreeqc(const rapport_phreeqc& r);

/// "llnl.equ" for "/x/llnl.dat": the name a converted base is proposed to be saved under.
std::string nom_propose_phreeqc(std::string_view chemin_dat);

/// Converts `octets_dat` and loads the result into `doc` as a base that was never saved
/// (`nom_fichier_base` is `nom_propose`, the base is marked modified). The message when the
/// result does not load, or when no species could be converted.
std::variant<rapport_phreeqc, message_utilisateur>
ouvre_base_phreeqc(document& doc, std::string_view texte_atomes, std::string_view octets_dat,
                   const std::string& nom_propose, const horloge& h = maintenant);

} // namespace kelvarin
