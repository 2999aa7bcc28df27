/*
 * Matches a lower-cased fragment against the identifiers and synonyms of four species tables, then
 * turns identifiers into display rows. The search yields only names, so describing them is a
 * second lookup by exact name. That lookup exists in two forms, one scanning the tables for a
 * single name and one indexing the requested names first, and both must keep the same table order
 * to give the same rows.
 */
#include "commands/recherche_identifiant.hpp"

#include "model/nombres.hpp"

#include <unordered_map>
#include <unordered_set>

namespace kelvarin {

namespace {

template <typename Table>
void cherche_dans(const Table& table, const std::string& fragment,
                  std::vector<std::string>& trouves) {
    for (const auto& espece : table) {
        // An empty synonym is lowered to an empty text, which a non-empty fragment never finds.
        if (minuscules_ascii(espece.identifiant).find(fragment) != std::string::npos ||
            minuscules_ascii(espece.synonyme).find(fragment) != std::string::npos)
            trouves.push_back(espece.identifiant);
    }
}

// Exact identifier only: `cherche_espece` also answers to a brute formula and could describe
// an earlier species whose formula happens to equal the identifier found.
template <typename Table>
bool decrit_depuis(const Table& table, const std::string& identifiant, ligne_resultat& ligne) {
    for (const auto& e : table) {
        if (e.identifiant != identifiant) continue;
        ligne.synonyme = e.synonyme;
        // Resolved at compile time for each table's record type: a record without this field still
        // compiles and leaves the formula empty.
        if constexpr (requires { e.formule_brute; }) ligne.formule_brute = e.formule_brute;
        ligne.masse_molaire = decimal(e.masse_molaire);
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> recherche_par_identifiant(const document& doc, std::string_view fragment) {
    std::vector<std::string> trouves;
    // `find` with an empty text succeeds at position 0, so without this return every species would
    // match.
    if (fragment.empty()) return trouves;
    const std::string f = minuscules_ascii(fragment);
    cherche_dans(doc.table_base, f, trouves);
    cherche_dans(doc.table_mineraux, f, trouves);
    cherche_dans(doc.table_aqueux, f, trouves);
    cherche_dans(doc.table_organiques, f, trouves);
    return trouves;
}

ligne_resultat decrit_espece(const document& doc, const std::string& identifiant) {
    ligne_resultat ligne{identifiant, {}, {}, {}};
    if (identifiant.empty()) return ligne;
    // The `&&` chain stops at the first table that knows the name, so an aqueous record hides a
    // mineral one of the same name.
    if (!decrit_depuis(doc.table_base, identifiant, ligne) &&
        !decrit_depuis(doc.table_aqueux, identifiant, ligne) &&
        !decrit_depuis(doc.table_mineraux, identifiant, ligne))
        decrit_depuis(doc.table_organiques, identifiant, ligne);
    return ligne;
}

std::vector<ligne_resultat> decrit_especes(const document& doc,
                                           const std::vector<std::string>& identifiants) {
    // The first record of each name in the order `decrit_espece` looks: base, aqueous,
    // mineral, organic; only the names asked for are indexed.
    std::unordered_map<std::string_view, ligne_resultat> lignes;
    lignes.reserve(identifiants.size());
    // The keys are views into `identifiants`, which outlives the map. A repeated name keeps its
    // single entry.
    for (const std::string& id : identifiants)
        if (!id.empty()) lignes.try_emplace(id, ligne_resultat{id, {}, {}, {}});
    std::unordered_set<std::string_view> decrites;
    auto parcourt = [&](const auto& table) {
        for (const auto& e : table) {
            const auto trouvee = lignes.find(e.identifiant);
            // A name enters `decrites` at its first record, so later records of that name, in this
            // table or the next, cannot overwrite the row.
            if (trouvee == lignes.end() || !decrites.insert(trouvee->first).second) continue;
            ligne_resultat& ligne = trouvee->second;
            ligne.synonyme = e.synonyme;
            if constexpr (requires { e.formule_brute; }) ligne.formule_brute = e.formule_brute;
            ligne.masse_molaire = decimal(e.masse_molaire);
        }
    };
    parcourt(doc.table_base);
    parcourt(doc.table_aqueux);
    parcourt(doc.table_mineraux);
    parcourt(doc.table_organiques);
    std::vector<ligne_resultat> resultat;
    resultat.reserve(identifiants.size());
    // Rows are copied, not moved, because a name may recur: "A", "", "A" gives A's row, a blank
    // one, then A's row again. `at` finds every non-empty name, since each was entered above.
    for (const std::string& id : identifiants)
        resultat.push_back(id.empty() ? ligne_resultat{} : lignes.at(id));
    return resultat;
}

} // namespace kelvarin
