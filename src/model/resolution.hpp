#pragma once
// What the base reader derives once the blocks are read: which species each formation-reaction
// term names, then the molar mass, free enthalpy and atomic composition of every formed species.

#include "model/index_textes.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

/// A formation-reaction term that names no known species.
struct terme_non_trouve {
    std::string espece;
    std::string identifiant;
};

/// Where each text leads a term, as `resout_terme` resolves it, for a pass that resolves many
/// terms: one hash look-up each instead of a walk over the tables. It holds views of `doc`'s
/// identifiers and formulas, valid while none of them changes.
class index_termes {
  public:
    explicit index_termes(const document& doc);
    /// Table code and 1-based position of the species named `texte`; (0, 0) when none.
    std::pair<entier, entier> trouve(std::string_view texte) const;

  private:
    static std::size_t nombre_de_noms(const document& doc);
    void ajoute(std::string_view texte, entier categorie, std::size_t k);
    template <typename Table, typename Champ>
    void ajoute_table(const Table& table, entier categorie, Champ champ) {
        for (std::size_t k = 0; k < table.size(); ++k)
            ajoute(table[k].*champ, categorie, k);
    }

    index_textes<std::pair<entier, entier>> index_;
};

/// Sets `categorie` and `indice` of every term (gases, aqueous, solids, organic species): the
/// species whose identifier is exactly the term's, looking at base, aqueous, mineral and organic
/// species in that order, else the first aqueous, mineral or organic species whose brute formula
/// it is. Returns the terms that none of them knows, in order, left at (0, 0).
std::vector<terme_non_trouve> resout_composeurs(document& doc);

/// Derives molar mass, free enthalpy and atomic composition of every formed species from its
/// terms, then normalises every composition. A species whose terms cannot all be computed
/// (unknown term, cycle) keeps `calcule` false; their identifiers are returned.
std::vector<std::string> calcule_grandeurs(document& doc);

/// Free enthalpy in J/mol of one unit of log K at 298.15 K.
inline constexpr reel facteur_enthalpie_libre = -5707.691907888916628L;

} // namespace kelvarin
