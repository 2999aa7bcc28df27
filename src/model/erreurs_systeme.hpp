#pragma once
// The reasons the system gives for a failed file operation, in the program's French.

#include <string>

namespace kelvarin {

/// French text of the system error number `numero` (an errno value): our own wording for the
/// errors met with files (ENOENT "fichier ou dossier inexistant", EACCES "permission refusée",
/// ENOSPC "plus de place sur le disque"...), the number and the system's text for the others.
std::string texte_erreur_systeme(int numero);

/// Why the file `chemin` cannot be opened and read, in French; empty when it can.
std::string raison_lecture_impossible(const std::string& chemin);

} // namespace kelvarin
