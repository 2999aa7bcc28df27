/*
 * Resolves names to species and tells whether a name is already in use. Lookups return a table
 * code with a 1-based position, where 0 means not found, and differ in how they rank an identifier
 * against a brute formula. The usage checks work the other way round: they compare identifiers
 * without regard to case and report the identifier of the species that holds the name, either by
 * scanning the tables or through maps filled once from the document.
 */
#include "model/modif_1.hpp"

#include "model/tables.hpp"
#include "model/texte.hpp"

namespace kelvarin {

namespace {

// Aqueous, mineral and organic records also answer to their brute formula; each record is
// tested on both before the next one, so the first record matching either wins.
template <typename Table>
entier premier_par_identifiant_ou_formule(const Table& table, std::string_view texte) {
    // Without this, an empty text would match the first record that has no brute formula.
    if (texte.empty()) return 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].identifiant == texte || table[i].formule_brute == texte)
            return static_cast<entier>(i + 1);
    return 0;
}

} // namespace

entier document::indice_base(std::string_view texte) const {
    return indice_exact(table_base, texte);
}

entier document::indice_aqueux(std::string_view texte) const {
    return premier_par_identifiant_ou_formule(table_aqueux, texte);
}

entier document::indice_mineral(std::string_view texte) const {
    return premier_par_identifiant_ou_formule(table_mineraux, texte);
}

entier document::indice_organique(std::string_view texte) const {
    return premier_par_identifiant_ou_formule(table_organiques, texte);
}

// Each attempt overwrites `position`, so it ends at 0 when no table matches. A formula in an
// earlier table beats an identifier in a later one.
entier document::cherche_espece(std::string_view texte, entier& position) const {
    if ((position = indice_base(texte)) != 0) return table_de_base;
    if ((position = indice_aqueux(texte)) != 0) return table_aqueuse;
    if ((position = indice_mineral(texte)) != 0) return table_minerale;
    if ((position = indice_organique(texte)) != 0) return table_organique;
    return table_aucune;
}

// Slot p holds atomic number p + 1, so the result doubles as the atomic number: slot 5 gives 6.
entier document::cherche_atome(std::string_view symbole) const {
    for (int p = 0; p < taille_table_periodique; ++p)
        if (table_periodique[p].symbole == symbole) return p + 1;
    return 0;
}

// The list holds copies, so a later change to the tables shows only after another call. Gases are
// left out.
void document::construit_liste_identifiants() {
    liste_identifiants.clear();
    liste_identifiants.reserve(table_base.size() + table_aqueux.size() + table_mineraux.size() +
                               table_organiques.size());
    for (const auto& e : table_base)
        liste_identifiants.push_back(e.identifiant);
    for (const auto& e : table_aqueux)
        liste_identifiants.push_back(e.identifiant);
    for (const auto& e : table_mineraux)
        liste_identifiants.push_back(e.identifiant);
    for (const auto& e : table_organiques)
        liste_identifiants.push_back(e.identifiant);
}

// Unlike `cherche_espece`, tries identifiers in all four tables before any formula. If a text is
// the formula of aqueous species 3 and the identifier of mineral 5, this gives mineral 5 where
// `cherche_espece` gives aqueous 3.
entier resout_terme(const document& doc, std::string_view texte, entier& position) {
    // `par_formule` has no guard of its own against an empty text, which would match a record
    // without a formula.
    if (texte.empty()) return position = 0, table_aucune;
    for (entier code : {table_de_base, table_aqueuse, table_minerale, table_organique}) {
        position =
            avec_table(doc, code, [&](const auto& t, entier) { return indice_exact(t, texte); });
        if (position != 0) return code;
    }
    auto par_formule = [&](const auto& table) -> entier {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].formule_brute == texte) return static_cast<entier>(i + 1);
        return 0;
    };
    if ((position = par_formule(doc.table_aqueux)) != 0) return table_aqueuse;
    if ((position = par_formule(doc.table_mineraux)) != 0) return table_minerale;
    if ((position = par_formule(doc.table_organiques)) != 0) return table_organique;
    return table_aucune;
}

// The record at `table` and `position` is skipped, so a species does not clash with itself;
// position 0 skips nothing.
usage_nom usage_du_nom(const document& doc, std::string_view texte, entier table, entier position) {
    usage_nom usage;
    pour_tables(doc, toutes_les_tables, [&](const auto& t, entier code) {
        // An identifier match ends the search in this table and the following ones. A formula
        // match is only provisional: the scan goes on, and a later identifier replaces it.
        for (std::size_t k = 0; k < t.size() && usage.quoi != usage_nom::sorte::identifiant; ++k) {
            if (code == table && k + 1 == static_cast<std::size_t>(position)) continue;
            if (egaux_sans_casse(t[k].identifiant, texte))
                usage = {usage_nom::sorte::identifiant, t[k].identifiant};
            else if constexpr (requires { t[k].formule_brute; })
                if (code != table_gazeuse && usage.quoi == usage_nom::sorte::libre &&
                    t[k].formule_brute == texte)
                    usage = {usage_nom::sorte::formule, t[k].identifiant};
        }
    });
    return usage;
}

namespace {

// Nearly every identifier is ASCII: folded without a trip through Unicode.
std::string cle_sans_casse(std::string_view texte) {
    return est_ascii(texte) ? minuscules_ascii(texte) : repli_casse(texte);
}

} // namespace

noms_pris::noms_pris(const document& doc) {
    // Tables in the order `usage_du_nom` walks them, so that the species named is the same.
    pour_tables(doc, toutes_les_tables, [&](const auto& t, entier code) {
        for (const auto& e : t) {
            std::string formule;
            // Base records have no such field and gas formulas do not count, so both pass an empty
            // formula, which `ajoute` ignores.
            if constexpr (requires { e.formule_brute; })
                if (code != table_gazeuse) formule = e.formule_brute;
            ajoute(e.identifiant, formule);
        }
    });
}

// Identifiers come first, as in `usage_du_nom`, but no species is excluded: a name already in the
// document is reported even for its own holder.
usage_nom noms_pris::usage(std::string_view texte) const {
    if (const auto it = identifiants_.find(cle_sans_casse(texte)); it != identifiants_.end())
        return {usage_nom::sorte::identifiant, it->second};
    if (const auto it = formules_.find(std::string(texte)); it != formules_.end())
        return {usage_nom::sorte::formule, it->second};
    return {};
}

void noms_pris::ajoute(const std::string& identifiant, const std::string& formule) {
    // `try_emplace` keeps the first holder of a key, so insertion order decides which species is
    // named for a duplicate.
    identifiants_.try_emplace(cle_sans_casse(identifiant), identifiant);
    if (!formule.empty()) formules_.try_emplace(formule, identifiant);
}

} // namespace kelvarin
