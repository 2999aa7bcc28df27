#pragma once
// Whether windows can be opened at all, checked before Qt is asked to: without a display Qt
// aborts with a core dump and advice to reinstall it.

#include <QtGlobal>

#include <string_view>

namespace kelvarin::ui {

/// What the program says, in French, when it cannot open a window.
inline constexpr const char* message_sans_affichage =
    "Kelvarin a besoin d'une session graphique : aucun affichage n'est accessible.\n"
    "Sans affichage, utilisez kelvarin-cli, qui travaille sur les bases en ligne de commande "
    "(kelvarin-cli --help).\n";

/// True unless Qt surely has no display: `plateforme` (QT_QPA_PLATFORM or -platform, a list
/// separated by ";", each with optional ":options") empty or "xcb" with no `display`, and no
/// `wayland` either when it is empty. "offscreen", "wayland" and the others are left to Qt.
bool affichage_possible(std::string_view plateforme, std::string_view display,
                        std::string_view wayland);

/// affichage_possible() for this process: its environment and its -platform argument.
bool affichage_possible(int argc, char** argv);

/// While it lives, a fatal Qt error (a display that does not answer) prints
/// message_sans_affichage and ends the program with exit code 1, without a core dump; Qt's
/// warnings are held back and passed on only if no such error came.
class garde_sans_affichage {
  public:
    garde_sans_affichage();
    ~garde_sans_affichage();
    garde_sans_affichage(const garde_sans_affichage&) = delete;
    garde_sans_affichage& operator=(const garde_sans_affichage&) = delete;

  private:
    QtMessageHandler precedent_;
};

} // namespace kelvarin::ui
