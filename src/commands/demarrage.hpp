#pragma once
// The start-up sequence: pick a base, load it, say what went wrong.

#include "model/chargement.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <functional>
#include <optional>
#include <string>

namespace kelvarin {

struct issue_demarrage {
    bool pret = false;   ///< the document holds a base and the window can open
    int code_sortie = 0; ///< when not ready: the program's exit code
};

/// Asks for a base with `choisit_base` (nullopt or "" ends the program silently), loads it with
/// the atoms file `chemin_atomes` and shows every message of the load. A missing atoms or base
/// file ends the program after its message; a base that cannot be read is reported and the
/// choice is offered again, so the user never faces a window without a base.
/// With `chemin_donne` (the path given on the command line) that base is loaded first, without
/// asking; when it is missing or unreadable its message is shown and the open dialog follows.
issue_demarrage demarre(document& doc, const std::string& chemin_atomes,
                        const std::function<std::optional<std::string>()>& choisit_base,
                        const std::function<void(const message_utilisateur&)>& montre,
                        const std::optional<std::string>& chemin_donne = std::nullopt);

/// The full path of a base named on the command line ("b.equ" in /home/x gives "/home/x/b.equ").
std::string chemin_complet(const std::string& chemin);

} // namespace kelvarin
