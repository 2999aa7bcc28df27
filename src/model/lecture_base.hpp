#pragma once
// The base file reader: header, element blocks of the five kinds, then the resolution of
// formation-reaction terms and the quantities derived from them.

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// A fault found while reading: 1-based line number (0 when it concerns the whole file).
struct erreur_lecture {
    std::size_t ligne = 0;
    std::string message;
};

/// A formation-reaction term that names no known species.
struct terme_non_trouve {
    std::string espece;
    std::string identifiant;
};

/// Reads the header and blocks of `lignes` into the five tables, `version_base` and
/// `date_base` (tables emptied first; the periodic table must be filled). Stops at the first
/// fault and returns it; an empty list means the whole base was read.
std::vector<erreur_lecture> lit_blocs(document& doc, const std::vector<std::string>& lignes);

/// Sets `categorie` and `indice` of every term (gases, aqueous, solids, organic species): base
/// species first, then aqueous, mineral, organic, which also answer to a brute formula.
/// Returns the terms that none of them knows, in order, left at (0, 0).
std::vector<terme_non_trouve> resout_composeurs(document& doc);

/// Derives molar mass, free enthalpy and atomic composition of every formed species from its
/// terms, then normalises every composition. A species whose terms cannot all be computed
/// (unknown term, cycle) keeps `calcule` false; their identifiers are returned.
std::vector<std::string> calcule_grandeurs(document& doc);

/// Free enthalpy in J/mol of one unit of log K at 298.15 K.
inline constexpr reel facteur_enthalpie_libre = -5707.691907888916628L;

/// Outcome of the whole start-up load.
struct resultat_chargement {
    enum class etat { reussi, atomes_absents, base_absente, base_illisible };
    etat issue = etat::reussi;
    /// Boxes to show, in order: terms not found, species left uncomputed, or the failure.
    liste_messages messages;
    std::vector<erreur_lecture> erreurs;
    std::vector<terme_non_trouve> termes_non_trouves;
    std::vector<std::string> especes_non_calculees;

    bool fatal() const { return issue != etat::reussi; }
};

/// Loads a base as the program does at start-up: the atoms file `chemin_atomes` (normally
/// `repertoire_programme()` + "atomes.ato"), then `nom_fichier_base` decoded once into both the
/// tables and `lignes_base`, then `liste_identifiants`. On a failure the document holds no base.
resultat_chargement charge_document(document& doc, const std::string& chemin_atomes,
                                    const std::string& nom_fichier_base);

/// Same as `charge_document` from texts in memory, for tests and tools: `texte_atomes` is the
/// atoms file, `octets_base` the base file's bytes in any supported encoding.
resultat_chargement charge_document_texte(document& doc, std::string_view texte_atomes,
                                          std::string_view octets_base);

/// Directory of the running executable, ending with "/".
std::string repertoire_programme();

} // namespace kelvarin
