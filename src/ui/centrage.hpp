#pragma once
// Every dialog of the program opens in the middle of the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kelvarin::ui {

/// Top-left corner that centres `fenetre` on `ecran`: (screen − window) div 2 on each axis, or 0
/// when the window is not smaller than the screen on that axis.
QPoint position_centree(QSize fenetre, QSize ecran);

/// Top-left corner of a window of size `fenetre` beside `voisine` (both frames included) on the
/// screen area `ecran`: to its right when it fits there, else to its left, else on the side with
/// the more room, kept on the screen; top edge level with `voisine`'s, moved up as far as the
/// screen needs.
QPoint position_a_cote(QSize fenetre, const QRect& voisine, const QRect& ecran);

/// Moves `fenetre` (sized already) to the middle of its screen.
void centre_sur_ecran(QWidget& fenetre);

} // namespace kelvarin::ui
