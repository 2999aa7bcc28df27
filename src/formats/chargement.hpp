#pragma once
// Loading a base as the program does at start-up: the atoms file, the base file read into the
// tables and kept as lines, terms resolved, quantities derived, and what to tell the user.

#include "formats/lecture_base.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"
#include "model/resolution.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

/// Outcome of the whole start-up load.
struct resultat_chargement {
    enum class etat { reussi, atomes_absents, base_absente, base_illisible };
    etat issue = etat::reussi;
    /// Boxes to show, in order: terms not found, species left uncomputed, or the failure.
    liste_messages messages;
    /// The reader's fault when the base could not be read.
    std::optional<erreur_lecture> erreur;
    std::vector<terme_non_trouve> termes_non_trouves;
    std::vector<std::string> especes_non_calculees;

    bool fatal() const { return issue != etat::reussi; }
};

/// What a load builds beyond the tables and the lines. A base loaded only to be read through
/// (a comparison) leaves out what the edits alone need.
struct options_chargement {
    /// `liste_identifiants` filled; when false it stays empty, and the document must not be
    /// edited.
    bool liste_identifiants = true;
};

/// Loads a base as the program does at start-up: the atoms file `chemin_atomes` (normally
/// `repertoire_programme()` + "atomes.ato"), then `nom_fichier_base` decoded once into both the
/// tables and `lignes_base`, then `liste_identifiants`. On a failure the document holds no base.
resultat_chargement charge_document(document& doc, const std::string& chemin_atomes,
                                    const std::string& nom_fichier_base,
                                    options_chargement options = {});

/// Same as `charge_document` from texts in memory, for tests and tools: `texte_atomes` is the
/// atoms file, `octets_base` the base file's bytes in any supported encoding.
resultat_chargement charge_document_texte(document& doc, std::string_view texte_atomes,
                                          std::string_view octets_base);

/// Directory of the program's data files (atomes.ato, the demo base), ending with "/": the
/// running executable's own when it holds atomes.ato (the build tree), else ../share/kelvarin
/// beside it when that holds it (`cmake --install` under any prefix, the Debian package), else
/// the executable's own, which the missing-file message then names.
std::string repertoire_programme();

/// `repertoire_programme()` for an executable in `repertoire_executable`.
std::string repertoire_donnees(const std::filesystem::path& repertoire_executable);

} // namespace kelvarin
