#pragma once
// What the user sees while a base loads: a busy cursor and, for a big base, a small
// "Chargement de …" window.

#include "commands/demarrage.hpp"

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace kelvarin::ui {

/// From this size on a base takes about half a second or more to load (a synthetic base of
/// 30,000 species, 10 MB, takes 0.4 s on a busy two-core machine).
inline constexpr std::uintmax_t taille_chargement_visible = 8 * 1024 * 1024;

/// "Chargement de base.equ…" for the file `chemin`.
QString texte_chargement(const QString& chemin);

/// The busy cursor and the loading window, shown and hidden around a load.
class attente_chargement {
  public:
    attente_chargement();
    ~attente_chargement();
    attente_chargement(const attente_chargement&) = delete;
    attente_chargement& operator=(const attente_chargement&) = delete;

    /// Busy cursor; and the window for `chemin`, on screen before this returns, when
    /// `avec_fenetre`.
    void montre(const QString& chemin, bool avec_fenetre);
    /// Back to the normal cursor, window closed; nothing when nothing is shown.
    void cache();

  private:
    std::unique_ptr<QWidget> fenetre_;
    bool curseur_ = false;
};

/// demarre() with the busy cursor from the choice of a base to the end of its load, and the
/// loading window for a file of at least `seuil` bytes. Both are gone before any message or
/// dialog shows, and when it returns. `chemin_donne` is the base named on the command line.
issue_demarrage
demarre_avec_attente(document& doc, const std::string& chemin_atomes,
                     const std::function<std::optional<std::string>()>& choisit_base,
                     const std::function<void(const message_utilisateur&)>& montre,
                     std::uintmax_t seuil = taille_chargement_visible,
                     const std::optional<std::string>& chemin_donne = std::nullopt);

} // namespace kelvarin::ui
