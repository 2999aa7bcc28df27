#pragma once
// Every dialog of the program opens in the middle of the screen.

#include <QPoint>
#include <QSize>

class QWidget;

namespace kelvarin::ui {

/// Top-left corner that centres `fenetre` on `ecran`: (screen − window) div 2 on each axis, or 0
/// when the window is not smaller than the screen on that axis.
QPoint position_centree(QSize fenetre, QSize ecran);

/// Moves `fenetre` (sized already) to the middle of its screen.
void centre_sur_ecran(QWidget& fenetre);

} // namespace kelvarin::ui
