#pragma once
// The start-up sequence: pick a base, load it, say what went wrong.

#include "formats/chargement.hpp"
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

/// Where the open dialog starts after the base `essayee` (the path last tried; may be empty)
/// could not be opened: that path, when its folder exists, so that the dialog opens beside it;
/// `defaut` otherwise.
std::string depart_dialogue(const std::string& essayee, const std::string& defaut);

/// The file to open for the name `nom` the user gave: `nom` itself when it exists, else
/// `nom` + ".equ" when that exists ("triee" opens "triee.equ", as a save of "triee" wrote it),
/// else `nom` unchanged.
std::string base_a_ouvrir(const std::string& nom);

/// The full path of a base named on the command line ("b.equ" in /home/x gives "/home/x/b.equ").
std::string chemin_complet(const std::string& chemin);

} // namespace kelvarin
