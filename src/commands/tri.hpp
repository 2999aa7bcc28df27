#pragma once
// "Trier la base par ordre alphabétique": the four species tables sorted by identifier, the
// base's lines rebuilt in the new order, the identifier list refilled.

#include "commands/interlocuteur.hpp"
#include "formats/ecriture_base.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// Sort key of an identifier: one leading "(" removed ("((A)2" gives "(A)2", "(NH4)2SO4" gives
/// "NH4)2SO4"), then upper-cased by Unicode rules ("éthanol" gives "ÉTHANOL"). Keys compare as
/// unsigned bytes, which std::string's ordering does.
std::string cle_de_tri(std::string_view identifiant);

/// The order in which the program's quicksort leaves `cles`: element p is the index in `cles`
/// of the key that ends at position p. Keys end in ascending order, and equal keys in the
/// order that this quicksort gives them (pivot record carried between the two scanning ends,
/// equal keys swapped).
std::vector<std::size_t> ordre_tri_rapide(const std::vector<std::string>& cles);

/// Sorts the records `gauche`..`droite` (0-based, inclusive) of a species table by
/// `cle_de_tri` of their identifiers, as the program's quicksort does; records move whole.
template <typename Table> void trie_table(Table& table, int gauche, int droite) {
    if (gauche < 0 || gauche >= droite || droite >= static_cast<int>(table.size())) return;
    std::vector<std::string> cles;
    cles.reserve(static_cast<std::size_t>(droite - gauche + 1));
    for (int k = gauche; k <= droite; ++k)
        cles.push_back(cle_de_tri(table[k].identifiant));
    const std::vector<std::size_t> ordre = ordre_tri_rapide(cles);
    Table tries;
    tries.reserve(ordre.size());
    for (std::size_t origine : ordre)
        tries.push_back(std::move(table[gauche + origine]));
    std::move(tries.begin(), tries.end(), table.begin() + gauche);
}

/// The sort command: base, aqueous, mineral and organic tables sorted (gases stay as they
/// are), `lignes_base` rebuilt with a raised version and the current date, then
/// `liste_identifiants`, all under the busy cursor. Entries whose block could not be found
/// whole are left out of `lignes_base`, shown to the user after the sort, and returned.
std::vector<entree_ignoree> trie_base(document& doc, interlocuteur& qui,
                                      const horloge& h = maintenant);

/// What the user is told about entries left out of the rebuilt lines.
message_utilisateur message_entrees_ignorees(const std::vector<entree_ignoree>& ignorees);

} // namespace kelvarin
