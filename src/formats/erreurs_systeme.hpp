#pragma once
// The reasons the system gives for a failed file operation, in the program's French.

#include <string>

namespace kelvarin {

/// French text of the system error number `numero` (an errno value), reading or writing alike:
/// our own wording for the errors met with files (ENOENT "fichier ou dossier introuvable",
/// EACCES "permission refusée", ENOSPC "disque plein"...), "erreur système n° N" for the others,
/// never the C library's English.
std::string raison_systeme(int numero);

} // namespace kelvarin
