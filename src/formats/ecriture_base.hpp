#pragma once
// Writing the base file: the bytes of its lines, checked to read back as the base in memory,
// and the file written so that a failed write never costs the user the copy already on disk.

#include "model/reconstruction.hpp"
#include "formats/ecriture_fichier.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kelvarin {

/// The bytes of the base file: every line followed by LF, UTF-8 without byte-order mark.
std::string octets_lignes(const liste_lignes& lignes);

/// The size of `octets_lignes(lignes)`, without making them.
std::uint64_t taille_octets_lignes(const liste_lignes& lignes);

/// Stamps the version and date as `estampille_version_date` does and returns the bytes to
/// write, checked by `octets_verifies`; when they would not read back as the base in memory,
/// the stamp is taken back, so that the document is as it was, and the message returned.
std::variant<std::string, message_utilisateur> octets_a_ecrire(document& doc,
                                                               const horloge& h = maintenant);

/// Writes `lignes` to `chemin` as `octets_lignes` does, through a temporary file of the same
/// folder renamed over `chemin` once complete and flushed to disk (`ecrit_fichier`): on failure
/// the previous file is left byte for byte as it was and no temporary file remains.
std::optional<std::string> ecrit_lignes(const liste_lignes& lignes, const std::string& chemin);

} // namespace kelvarin
