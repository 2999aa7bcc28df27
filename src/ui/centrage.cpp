#include "ui/centrage.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelvarin::ui {

QPoint position_centree(QSize fenetre, QSize ecran) {
    const int gauche = fenetre.width() < ecran.width() ? (ecran.width() - fenetre.width()) / 2 : 0;
    const int haut =
        fenetre.height() < ecran.height() ? (ecran.height() - fenetre.height()) / 2 : 0;
    return {gauche, haut};
}

void centre_sur_ecran(QWidget& fenetre) {
    QScreen* ecran = fenetre.screen() ? fenetre.screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    // A window given a size (a fixed one, or one remembered from the last time) keeps it.
    if (!fenetre.testAttribute(Qt::WA_Resized)) fenetre.adjustSize();
    const QRect zone = ecran->geometry();
    // The frame is added by the window manager; the designed sizes are client sizes.
    fenetre.move(zone.topLeft() + position_centree(fenetre.size(), zone.size()));
}

} // namespace kelvarin::ui
