#pragma once
// What the species edit dialog shows and returns, as a plain value, and the state that the
// commands share with their dialogs during one run.

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <vector>

namespace kelvarin {

/// One edit field of the dialog: its text and whether the user may change it.
struct champ_fiche {
    std::string texte;
    bool actif = true;
    bool operator==(const champ_fiche&) const = default;
};

/// One drop-down list of the dialog: the chosen item (-1: none) and whether it may change.
struct liste_fiche {
    int index = -1;
    bool actif = true;
    bool operator==(const liste_fiche&) const = default;
};

/// One row of the dialog's table of (temperature °C, log K) pairs, as typed.
struct ligne_log_k {
    std::string temperature;
    std::string log_k;
    bool operator==(const ligne_log_k&) const = default;
};

/// The thirteen fields of the species edit dialog, in their order. A fresh value is the dialog
/// as designed: everything enabled and empty, no item chosen, charge 0.
struct fiche_espece {
    champ_fiche identifiant;
    champ_fiche synonyme;
    champ_fiche composition; ///< `texte_composition` of the species
    champ_fiche formule;
    liste_fiche type; ///< 0 aqueous, 1 solid, 2 organic, 3 base
    liste_fiche sous_type_non_organique;
    liste_fiche sous_type_organique;
    champ_fiche masse_molaire;
    entier charge = 0;
    bool charge_active = true;
    champ_fiche conductivite;
    champ_fiche rayon;
    champ_fiche reaction;
    champ_fiche log_k;
    /// The species' "<Log K>" pairs in file order, the 25 °C one included (its value mirrors
    /// `log_k`, which is the one stored); a base species has none and the table is disabled.
    std::vector<ligne_log_k> paires_log_k;
    bool paires_actives = true;
    /// The reaction enthalpy in kJ/mol as the file writes it; empty: unknown.
    champ_fiche enthalpie;
    bool operator==(const fiche_espece&) const = default;
};

/// The state the commands share with their dialogs for the whole run.
struct etat_commandes {
    std::string identifiant_a_modifier;
    bool mode_ajout = false;
    bool reaction_modifiee = false;
    array_composeurs_atomiques composition_a_former;
    array_composeurs composeurs_reaction;
    reel masse_molaire_reaction = 0;
};

} // namespace kelvarin
