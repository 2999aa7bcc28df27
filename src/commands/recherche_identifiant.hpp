#pragma once
// Finding species by a fragment of their name, and the row that the search dialogs show for a
// found species.

#include "model/modif_1.hpp"
#include "model/texte.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// Identifiers of the species whose identifier, or else non-empty synonym, contains `fragment`
/// (ASCII letters without case, blanks as typed), each once, visiting base, mineral, aqueous
/// then organic species in table order. Gases are never searched; an empty fragment finds none.
std::vector<std::string> recherche_par_identifiant(const document& doc, std::string_view fragment);

/// What a result grid shows of one species. Empty fields for a text that names no species.
struct ligne_resultat {
    std::string identifiant;
    std::string synonyme;
    std::string formule_brute; ///< as stored; base species have none
    std::string masse_molaire; ///< written with `decimal`
};

/// The row of the base, aqueous, mineral or organic species named exactly `identifiant`
/// (gases are never described).
ligne_resultat decrit_espece(const document& doc, const std::string& identifiant);

/// `decrit_espece` of each of `identifiants`, in their order, in one pass over the tables: a
/// search that finds the whole base describes it in linear time.
std::vector<ligne_resultat> decrit_especes(const document& doc,
                                           const std::vector<std::string>& identifiants);

} // namespace kelvarin
