#pragma once
// Balancing a formation reaction: the coefficients that conserve every element and the charge
// when a species is formed from a list of others.

#include "chem/pivotgauss.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <variant>
#include <vector>

namespace kelvarin {

inline constexpr const char* titre_refus_equilibrage = "Attention !";
inline constexpr const char* message_impossible_equilibrer =
    "Impossible d'équilibrer avec ces espèces !";
inline constexpr const char* message_trop_d_especes = "Trop d'espèces imposées !";

/// The composition as a brute formula: atoms in order, then the charge group ("CO3[2-]",
/// "H4N[+]"); an empty composition gives "". An atom the periodic table does not name is
/// written "?", so the text never silently loses it.
std::string texte_formule_brute(const document& doc, const array_composeurs_atomiques& composition);

/// The composition as the edit dialog shows it: atoms in stored order separated by " , ", each
/// with its count unless it is 1, then " et " and the charge magnitude with "[+]" or "[-]":
/// "H2 , O", "H , C , O3 et 1[-]", "Na et 1[+]".
std::string texte_composition(const document& doc, const array_composeurs_atomiques& composition);

/// A formation reaction as one line, terms with a positive coefficient on the left, the formed
/// species `identifiant` and the others on the right, coefficient glued to the identifier:
/// "H[+] + CO3[2-] = HCO3[-]", "H2O = OH[-] + H[+]", "2H[+] + ...". Zero terms are skipped.
std::string texte_reaction(const std::string& identifiant, const array_composeurs& composeurs);

/// The count of the first term of `numero_atome` (-1: the charge) in `composition`, else 0.
reel nombre_dans_composition(const array_composeurs_atomiques& composition, entier numero_atome);

/// Element-and-charge matrix of `formules`, one column each (a rejected or empty formula gives
/// a zero column): a row per atom number 1..103 that some formula holds, in ascending order,
/// then a charge row when some formula is charged. `nombre_lignes` receives the row count.
matricereelle construit_matrice_atomes(const document& doc, const tableaustring& formules,
                                       int& nombre_lignes);

/// An accepted formation reaction.
struct reaction_equilibree {
    /// The reaction as text, the species to form on the right: "H2O = OH[-] + H[+]".
    std::string texte;
    /// Terms in list order, species to form = sum of coefficient x term; `categorie` and
    /// `indice` name the record, (0, 0) when no table knows it.
    array_composeurs composeurs;
    /// Molar mass of the species to form that the terms give.
    reel masse_molaire = 0;
};

/// Either the accepted reaction or the refusal to show (caption "Attention !").
using resultat_equilibrage = std::variant<reaction_equilibree, message_utilisateur>;

/// Balances the formation of `composition_a_former` from `especes` (entry 1 is the species to
/// form, named only; the others are looked up like the base reader resolves terms: base,
/// aqueous, mineral, organic, the first that knows the name). Refuses when no reaction, more
/// than one, or only one without the species to form conserves the elements and the charge.
resultat_equilibrage equilibre_reaction(const document& doc,
                                        const std::vector<std::string>& especes,
                                        const array_composeurs_atomiques& composition_a_former);

/// Hands an accepted reaction over to the builder's result field and the shared state, and
/// returns true; a refusal leaves all three as they were and returns false.
bool retient_reaction(const resultat_equilibrage& resultat, std::string& texte_resultat,
                      array_composeurs& composeurs_reaction, reel& masse_molaire_reaction);

} // namespace kelvarin
