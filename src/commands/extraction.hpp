#pragma once
// "Extraire une sous-base…": a smaller base holding only the species made of chosen elements,
// with every species they are formed from, written to a new file. The base itself never changes.

#include "commands/interlocuteur.hpp"
#include "commands/sauvegarde.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"
#include "model/sous_base.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvarin {

/// What the user asks of a sub-base.
struct choix_extraction {
    std::vector<std::string> elements; ///< symbols as the atoms file writes them ("Ca", "Cl")
    bool charge = true;                ///< charged species may stay
    /// Identifiers kept whatever the charge tick says, with every species they are formed from.
    std::vector<std::string> gardees;
};

/// Why a species is left out of the sub-base.
enum class raison_ecart {
    elements,      ///< an atom of its composition is not among the chosen elements
    charge,        ///< it carries a charge and the charge is not chosen
    terme_inconnu, ///< a term of its reaction names no species
    non_calculee,  ///< its quantities could not be derived (reactions in a loop)
    dependance,    ///< made of chosen elements, but formed from a species left out
};

/// The reason's code for scripts: "elements", "charge", "terme_inconnu", "non_calculee",
/// "dependance".
std::string_view code_raison(raison_ecart r);

struct espece_ecartee {
    entier table = table_aucune;
    std::string identifiant;
    raison_ecart raison = raison_ecart::elements;
    /// `elements`: the symbols not chosen, in atomic order ("?" for an atom the atoms file lacks).
    std::vector<std::string> elements;
    /// `dependance`: the species left out that its reaction uses; `terme_inconnu`: the name that
    /// no species holds.
    std::string dependance;
    bool operator==(const espece_ecartee&) const = default;
};

/// Kept and left out in one table.
struct compte_table {
    entier table = table_aucune;
    std::size_t gardees = 0;
    std::size_t ecartees = 0;
    bool operator==(const compte_table&) const = default;
};

/// The sub-base a choice gives, before anything is written.
struct extraction {
    selection_especes selection;
    /// Base, aqueous, organic, mineral, gaseous.
    std::vector<compte_table> comptes;
    /// In that order of tables, each in table order.
    std::vector<espece_ecartee> ecartees;

    std::size_t nombre_gardees() const;
};

/// Which species the sub-base of `choix` keeps: those whose every atom is a chosen element
/// (and that carry no charge unless the charge is chosen), formed only from kept species, at any
/// depth, found as the delete's cascade finds what a species takes with it (its index of users,
/// `inverse_usages`, walked without recursion) from the species left out for themselves, terms
/// leading where the reader resolved them; the `gardees` with everything they are formed from,
/// whatever the charge.
/// Duplicate symbols count once. Refused, with the reason: no element, a symbol the atoms file
/// does not hold ("ca", "Xx") or an empty one, a kept identifier that no species holds, or one that
/// needs an element not chosen (named, with the species that carry it) or a species that cannot be.
std::variant<extraction, message_utilisateur> calcule_extraction(const document& doc,
                                                                 const choix_extraction& choix);

/// Why a species was left out, in French: "éléments non choisis : Fe, S", "chargée", "formée à
/// partir de « Fe[2+] », écartée", "terme inconnu « X »", "non calculée".
std::string texte_raison(const espece_ecartee& e);

/// The bytes of the sub-base, once found to read back as its kept records (the check of every
/// save) and, its terms resolved and its quantities derived again, to give every kept species
/// the molar mass and atoms it has in `doc`; otherwise why not, and nothing is to be written.
std::variant<std::string, message_utilisateur> octets_extraction(const document& doc,
                                                                 const extraction& e);

/// Writes the sub-base as a save does, to the file the user chooses (asked whether to replace
/// one that exists; the base's own file refused), through the same atomic write: on failure no
/// file is changed. `doc` is not changed, its file and version included.
issue_sauvegarde enregistre_extraction(const document& doc, const extraction& e,
                                       interlocuteur& qui);

/// The atomic numbers that the species of `doc` are made of, ascending: the elements worth
/// ticking.
std::vector<entier> elements_de_la_base(const document& doc);

} // namespace kelvarin
