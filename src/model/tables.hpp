#pragma once
// Reaching a species table by its code, written once, and the exact-identifier lookup.

#include "model/modif_1.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace kelvarin {

/// Calls `f(table, code)` on the table of `code` (1 base, 2 aqueous, 3 gaseous, 4 mineral,
/// 5 organic) and returns what it returns; for any other code returns a default value.
template <typename Document, typename F>
decltype(auto) avec_table(Document& doc, entier code, F&& f) {
    using R = std::invoke_result_t<F, decltype((doc.table_base)), entier>;
    switch (code) {
    case table_de_base:
        return f(doc.table_base, code);
    case table_aqueuse:
        return f(doc.table_aqueux, code);
    case table_gazeuse:
        return f(doc.table_gazeux, code);
    case table_minerale:
        return f(doc.table_mineraux, code);
    case table_organique:
        return f(doc.table_organiques, code);
    default:
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
}

/// Calls `f(table, code)` on each table of `codes`, in that order.
template <typename Document, typename F>
void pour_tables(Document& doc, std::initializer_list<entier> codes, F&& f) {
    for (entier code : codes)
        avec_table(doc, code, f);
}

/// The five tables in the order the reader resolves terms and computes species.
inline constexpr std::initializer_list<entier> toutes_les_tables = {
    table_de_base, table_gazeuse, table_aqueuse, table_minerale, table_organique};

/// 1-based position of the first record of `table` whose identifier is exactly `identifiant`
/// (formulas never match); 0 when none or when `identifiant` is empty.
template <typename Table> entier indice_exact(const Table& table, std::string_view identifiant) {
    if (identifiant.empty()) return 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].identifiant == identifiant) return static_cast<entier>(i + 1);
    return 0;
}

/// The species a formation-reaction term names, as the reader resolves it: an exact identifier
/// of a base, aqueous, mineral or organic species first (in that order), else the first aqueous,
/// mineral or organic species whose brute formula it is. Table code, and position in `position`;
/// 0 and 0 when none.
entier resout_terme(const document& doc, std::string_view texte, entier& position);

/// What already answers to a name: nothing, an identifier (of any table, in any letter case), or
/// the brute formula of an aqueous, mineral or organic species, which terms resolve to as well.
struct usage_nom {
    enum class sorte { libre, identifiant, formule };
    sorte quoi = sorte::libre;
    std::string espece; ///< the species that holds the name
};

/// How `texte` is already used in the base, leaving out the record at (`table`, `position`),
/// the species being renamed: a new or renamed species may not take a used name.
usage_nom usage_du_nom(const document& doc, std::string_view texte, entier table = table_aucune,
                       entier position = 0);

/// The names of a base and of the species about to join it, answering as `usage_du_nom` does
/// with one look-up each: adding many species checks each name against all the others.
class noms_pris {
  public:
    explicit noms_pris(const document& doc);
    usage_nom usage(std::string_view texte) const;
    /// The species `identifiant`, of brute formula `formule` ("" for none or for a gas, whose
    /// formula no term resolves to), now counts as in the base.
    void ajoute(const std::string& identifiant, const std::string& formule);

  private:
    std::unordered_map<std::string, std::string> identifiants_; // folded identifier -> holder
    std::unordered_map<std::string, std::string> formules_;     // formula -> holder
};

} // namespace kelvarin
