#pragma once
// Replacing a file on disk so that a failed write never costs the copy already there.

#include "model/erreurs_systeme.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace kelvarin {

/// Outcome of writing a file; `raison` says in French why it failed ("disque plein", ...).
struct resultat_ecriture {
    bool reussi = false;
    std::string raison;
};

/// Flushes an open file to disk as fdatasync does: 0 on success, -1 with errno set on failure.
using synchronisation = std::function<int(int descripteur)>;

/// The system's fdatasync.
int synchronise_disque(int descripteur);

/// Why a system call failed, in French, from its errno: "disque plein", "permission refusée"...

/// Writes `octets` to `chemin` through a temporary file of the same folder, flushed with
/// `synchronise` and renamed over the target, then flushes the folder. On failure the previous
/// file is left byte for byte as it was and no temporary file remains. An existing file keeps
/// its permissions, and its owner and group when the program runs as root. A symbolic link is
/// followed and its target replaced; a dangling link, a loop of links and any target that is
/// not a regular file (a device, a FIFO, a folder) are refused without touching anything.
resultat_ecriture ecrit_fichier(const std::string& chemin, std::string_view octets,
                                const synchronisation& synchronise = synchronise_disque);

} // namespace kelvarin
