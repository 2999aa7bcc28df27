#pragma once
// How a test reads the mark a watched field shows while the check refuses its text.

#include "ui/champ_verifie.hpp"

#include <QAction>
#include <QLineEdit>
#include <QPalette>

namespace kelvarin::test {

/// True when `e` shows its text refused: red text and the warning sign at its end.
inline bool marque_refus(const QLineEdit& e) {
    const auto* signe = e.findChild<QAction*>(QStringLiteral("signe_refus"));
    const bool rouge = e.palette().color(QPalette::Text) == ui::champ_verifie::couleur_refus();
    return rouge && signe && signe->isVisible();
}

} // namespace kelvarin::test
