#pragma once
// Bringing species from another base into this one: the species this base lacks, with every
// species they are formed from that it lacks too, and, for a species both hold, the other base's
// value of a field or its whole block. Worked out first, shown for confirmation, then made as
// one undo step.

#include "commands/comparaison.hpp"
#include "commands/historique.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvarin {

class interlocuteur;
struct compte_rendu;

/// One field of a species both bases hold, to take from the other base.
struct prise_champ {
    std::string identifiant;
    champ_espece champ = champ_espece::log_k;
};

/// What the user chose in the other base.
struct demande_import {
    /// Species this base lacks, by identifier in the other base.
    std::vector<std::string> especes;
    /// Species both bases hold whose whole block is to be taken from the other base.
    std::vector<std::string> blocs;
    std::vector<prise_champ> champs;
};

/// The fields that can be taken alone; the others (charge, atoms, density, other log K pairs,
/// enthalpy...) come with the whole block.
bool champ_importable(champ_espece champ);

/// One species to add, as the other base holds it.
struct espece_importee {
    entier table = table_aucune;
    std::string identifiant;
    entier position_ailleurs = 0; ///< 1-based in its table of the other base
    bool demandee = false;        ///< chosen by the user; false: one a chosen species needs
};

/// One change to a species both bases hold: its whole block (`champ` empty) or one field.
struct prise_importee {
    entier table = table_aucune;
    std::string identifiant;
    entier position_ici = 0;
    entier position_ailleurs = 0;
    std::optional<champ_espece> champ;
    std::string ici;      ///< the field's value here, for showing; "" for a whole block
    std::string ailleurs; ///< its value in the other base
};

/// What an import will do, worked out before anything changes.
struct plan_import {
    /// In the order they will be added: every species after those it is formed from.
    std::vector<espece_importee> especes;
    std::vector<prise_importee> prises;

    /// The species added only because a chosen one needs them: what the user confirms.
    std::vector<std::string> dependances() const;
};

/// Works out the import of `demande` from `ailleurs` into `ici`, changing nothing. A term of a
/// species to add (or of a block or reaction to take) that `ici` does not resolve brings the
/// species the other base resolves it to, at any depth. Refuses, naming the species, a species
/// not in the other base, a species to add that `ici` already holds or whose identifier it uses,
/// a term that neither base knows, a term that `ici` resolves to another species than the other
/// base does (a homonym of another kind), a block that cannot enter `ici` (an element not in the atoms
/// file, a value that cannot stand on its line), a field that cannot be taken alone.
std::variant<plan_import, message_utilisateur>
prepare_import(const document& ici, const document& ailleurs, const demande_import& demande);

/// Makes `plan` in `ici` as one undo step: the species added, then the blocks and fields taken.
/// nullopt (no step) when it changed nothing; a refusal leaves `ici` as it was.
std::variant<std::optional<etape_edition>, message_utilisateur>
importe(document& ici, const document& ailleurs, const plan_import& plan);

/// The whole command: the plan; the species that come along shown for confirmation (nothing
/// changes when the user declines); then the import. A refusal is shown. The undo step, or
/// nullopt when nothing changed.
std::optional<etape_edition> commande_import(document& ici, const document& ailleurs,
                                             const demande_import& demande, interlocuteur& ui);

/// What an import that was made reports: "Ag2CO3(s) importée", "3 espèces importées,
/// Calcite(s) : log K à 25 °C de l'autre base"; the undo names "l'import de Ag2CO3(s)".
compte_rendu compte_rendu_import(const plan_import& plan);

/// The confirmation the user is asked about the species that come along with the chosen ones.
message_utilisateur message_dependances(const std::vector<std::string>& dependances);

} // namespace kelvarin
