#pragma once
// Runs the built kelvarin-cli and captures what it prints.

#include <string>
#include <vector>

namespace kelvarin::test {

struct sortie_cli {
    int code = -1;
    std::string sortie;  ///< stdout
    std::string erreurs; ///< stderr
};

/// Runs kelvarin-cli with `arguments` (no shell involved) and waits at most one minute.
sortie_cli lance_cli(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environnement = {});

/// The lines of a command's output, without their line ends.
std::vector<std::string> lignes_de(const std::string& texte);

/// Runs kelvarin-cli with `arguments` passed byte for byte (QProcess would re-encode any that is
/// not UTF-8), under a file-size limit of `limite_taille_fichier` bytes when not 0 (as
/// `ulimit -f`). Killed after one minute; `code` is -signal when a signal ended it.
sortie_cli lance_cli_octets(const std::vector<std::string>& arguments,
                            unsigned long limite_taille_fichier = 0);

} // namespace kelvarin::test
