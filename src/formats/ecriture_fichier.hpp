#pragma once
// Replacing a file on disk so that a failed write never costs the copy already there.

#include "formats/erreurs_systeme.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace kelvarin {

/// Flushes an open file to disk as fdatasync does: 0 on success, -1 with errno set on failure.
using synchronisation = std::function<int(int descripteur)>;

/// The system's fdatasync.
int synchronise_disque(int descripteur);

/// Why an existing file of permissions `mode` owned by `proprietaire` must not be replaced by a
/// program running as the user `utilisateur` (its effective uid): "fichier protégé en
/// écriture" when its owner may not write it, whoever runs the program, root included, as text
/// editors do; "fichier appartenant à un autre utilisateur" when it is another user's and the
/// program does not run as root, since the replacing file would be the program's user's own.
/// nullopt when the file may be replaced (root then gives it back its owner and group).
std::optional<std::string> refus_remplacement(mode_t mode, uid_t proprietaire, uid_t utilisateur);

/// Why `ecrit_fichier` would refuse `chemin` before writing anything (a protected file, a
/// folder, a dangling link...); nullopt when it may try. Lets a save refuse before it asks
/// whether to replace the file.
std::optional<std::string> refus_ecriture(const std::string& chemin);

/// Writes `octets` to `chemin` through a temporary file of the same folder, flushed with
/// `synchronise` and renamed over the target, then flushes the folder. On failure the previous
/// file is left byte for byte as it was and no temporary file remains; so too when SIGHUP,
/// SIGINT or SIGTERM ends the program during the write, unless the program handles or ignores
/// that signal itself. An existing file that `refus_remplacement` protects is refused; any
/// other keeps its permissions, and its owner and group when the program runs as root. A
/// symbolic link is followed and its target replaced; a dangling link, a loop of links and any
/// target that is not a regular file (a device, a FIFO, a folder) are refused without touching
/// anything. Returns nullopt once the file is written, else why it was not, in French ("disque
/// plein", ...).
std::optional<std::string> ecrit_fichier(const std::string& chemin, std::string_view octets,
                                         const synchronisation& synchronise = synchronise_disque);

} // namespace kelvarin
