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

} // namespace kelvarin::test
