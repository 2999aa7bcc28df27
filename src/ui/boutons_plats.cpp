#include "ui/boutons_plats.hpp"

#include <QPushButton>

namespace kelvarin::ui {

namespace {

// No "color" here: the caption keeps the colour its palette gives it, greyed when disabled.
// The transparent border keeps the caption still when the focus frame appears.
constexpr const char* style =
    "QPushButton { border: 2px solid transparent; border-radius: 4px; padding: 4px;"
    " background: transparent; }"
    "QPushButton:enabled:hover { background: palette(light); border-color: palette(mid); }"
    "QPushButton:enabled:pressed { background: palette(midlight); }"
    "QPushButton:focus { border: 2px solid palette(highlight); }";

} // namespace

void rend_accessible(QPushButton& bouton) {
    bouton.setFocusPolicy(Qt::StrongFocus);
    // Enter as well as Space, in a dialog as in the main window.
    bouton.setAutoDefault(true);
    bouton.setStyleSheet(QString::fromLatin1(style));
}

} // namespace kelvarin::ui
