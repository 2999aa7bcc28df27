#pragma once
// "Ouvrir une base…" from the window: another base in place of the open one, and the bases
// opened or written during the run.

#include "commands/fermeture.hpp"
#include "commands/interlocuteur.hpp"
#include "formats/ecriture_base.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelvarin {

enum class issue_ouverture {
    ouverte,   ///< `doc` is now the base read
    illisible, ///< the base could not be read: its messages were shown, `doc` is as it was
    gardee,    ///< the user kept the open base (unsaved changes not dealt with)
};

/// Reads the base at `chemin` (atoms from `chemin_atomes`) and, once it reads, asks about the
/// unsaved changes of `doc` as closing does (`fermeture_permise`), then puts it in place of `doc`
/// and tells where it came from ("Base ouverte : …"). A base that cannot be read is said so and
/// nothing is asked: the open base stays, unsaved changes and all. The load's other messages
/// (terms not found...) are shown once the new base is in place.
issue_ouverture
ouvre_base(document& doc, interlocuteur& qui, const std::string& chemin_atomes,
           const std::string& chemin,
           const std::function<reponse_fermeture(const message_utilisateur&)>& demande,
           const horloge& h = maintenant);

/// The bases opened or written during the run, the latest first, each once, at most `taille`.
/// Kept for the run only: the program keeps no settings between runs.
class bases_recentes {
  public:
    explicit bases_recentes(std::size_t taille = 8) : taille_(taille) {}
    /// `chemin` first; an empty path is not listed.
    void ajoute(const std::string& chemin);
    /// `chemin` taken out (a file that no longer opens).
    void retire(const std::string& chemin);
    const std::vector<std::string>& liste() const { return liste_; }

  private:
    std::size_t taille_;
    std::vector<std::string> liste_;
};

} // namespace kelvarin
