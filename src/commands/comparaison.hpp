#pragma once
// Comparing two loaded bases species by species: what only one of them holds, what changed and
// in which fields, what changed only through the species it is formed from, what was probably
// renamed. A flat list of differences, so that a table model can show it row for row.

#include "model/modif_1.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// How a species of this base stands against the other base.
enum class etat_difference {
    seulement_ici,           ///< this base only
    seulement_ailleurs,      ///< the other base only
    modifiee,                ///< a value of its own block differs
    modifiee_par_composants, ///< its block agrees, a value derived from its terms does not
    renommee,                ///< same kind, formula and reaction under another identifier
};
inline constexpr std::size_t nombre_etats = 5;

/// The words the user reads: "Seulement ici", "Seulement dans l'autre base", "Modifiée",
/// "Modifiée par ses composants", "Renommée ?".
std::string_view libelle_etat(etat_difference etat);
/// The word scripts read in JSON: "seulement_ici", "seulement_ailleurs", "modifiee",
/// "modifiee_par_composants", "renommee".
std::string_view cle_etat(etat_difference etat);

/// The fields of a species that the comparison looks at.
enum class champ_espece {
    identifiant,
    synonyme,
    formule,       ///< the formula text of the block (the gas's own formula item for a gas)
    formule_brute, ///< the atoms: a base species' own list, a formed species' derived one
    charge,
    conductivite,
    diametre,
    sous_type, ///< sub-type of a base or aqueous species, family of an organic one
    masse_volumique,
    representant,
    masse_molaire, ///< a base species' own, a formed species' derived
    reaction,
    log_k,
    autres_log_k, ///< the log K pairs at other temperatures than 25 °C
    enthalpie,
    enthalpie_libre, ///< derived
};

/// "Log K à 25 °C", "Réaction de formation", ...: what the window's columns and the detail show.
std::string_view libelle_champ(champ_espece champ);
/// "log_k", "reaction", ...: the name scripts use, in JSON and in `importe --champ`.
std::string_view cle_champ(champ_espece champ);
/// The field whose `cle_champ` is `cle`; nullopt for any other text.
std::optional<champ_espece> champ_de_cle(std::string_view cle);

/// One field as both bases hold it: texts as the program writes numbers ("" when the species or
/// the item is absent on that side).
struct champ_compare {
    champ_espece champ = champ_espece::synonyme;
    std::string ici;
    std::string ailleurs;
    bool derive = false;    ///< computed from the terms, not written in the block
    bool different = false; ///< the values differ (reaction terms and numbers compared as such)
    bool operator==(const champ_compare&) const = default;
};

/// One species that differs. `champs` holds only the fields that differ: its own first, then the
/// derived ones.
struct difference {
    etat_difference etat = etat_difference::modifiee;
    entier table = table_aucune; ///< the kind, the same in both bases
    std::string identifiant;     ///< in this base; in the other for `seulement_ailleurs`
    /// In the other base: the same identifier, the new one for `renommee`, "" for
    /// `seulement_ici`.
    std::string identifiant_ailleurs;
    entier position_ici = 0;      ///< 1-based in its table of this base; 0 when absent
    entier position_ailleurs = 0; ///< 1-based in its table of the other base; 0 when absent
    std::vector<champ_compare> champs;
    /// `modifiee_par_composants`: the species it is formed from, at any depth, whose own values
    /// differ or that the other base lacks, in the order its terms reach them.
    std::vector<std::string> composants;
};

/// The whole comparison of this base with the other one.
struct comparaison_bases {
    /// In the order of this base's file, then the species of the other base only, in the order
    /// of its file.
    std::vector<difference> differences;
    /// Set when the species both bases hold come in another order in the other base's file (a
    /// sorted copy): one sentence naming the first pair found out of order.
    std::optional<std::string> ordre_different;
    std::array<std::size_t, nombre_etats> nombre_par_etat{};

    /// Same species with the same values, whatever their order.
    bool memes_especes() const { return differences.empty(); }
};

/// Compares `ici` with `ailleurs`. Species are matched by kind and exact identifier; a species
/// of one base only is paired, when it can be, with one of the other base only of the same kind,
/// brute formula and reaction, as a probable rename. Reactions are compared as terms (order and
/// "1" against "1.0" do not count, a renamed term counts under its new name), numbers as
/// numbers, derived values within rounding.
comparaison_bases compare_bases(const document& ici, const document& ailleurs);

/// Every field of the species of `d`, as both bases hold it, for the detail of one difference:
/// its own fields, then the derived ones, each marked when it differs.
std::vector<champ_compare> detail_difference(const document& ici, const document& ailleurs,
                                             const difference& d);

/// One line for a person or a script: état, kind word, identifier and the differing fields,
/// separated by tabs ("Modifiée\taqueux\tCaOH[+]\tLog K à 25 °C : -12.8 → -12.7").
std::string ligne_difference(const difference& d);

} // namespace kelvarin
