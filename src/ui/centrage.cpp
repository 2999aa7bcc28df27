#include "ui/centrage.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kelvarin::ui {

QPoint position_centree(QSize fenetre, QSize ecran) {
    const int gauche = fenetre.width() < ecran.width() ? (ecran.width() - fenetre.width()) / 2 : 0;
    const int haut =
        fenetre.height() < ecran.height() ? (ecran.height() - fenetre.height()) / 2 : 0;
    return {gauche, haut};
}

QPoint position_a_cote(QSize fenetre, const QRect& voisine, const QRect& ecran) {
    const int a_droite = voisine.right() + 1, a_gauche = voisine.left() - fenetre.width();
    const int place_droite = ecran.right() + 1 - a_droite, place_gauche = voisine.left() - ecran.left();
    int gauche;
    if (place_droite >= fenetre.width())
        gauche = a_droite;
    else if (place_gauche >= fenetre.width())
        gauche = a_gauche;
    else
        // Over the neighbour in part, as little as the screen allows.
        gauche = place_droite >= place_gauche ? ecran.right() + 1 - fenetre.width() : ecran.left();
    gauche = std::max(ecran.left(), std::min(gauche, ecran.right() + 1 - fenetre.width()));
    int haut = std::min(voisine.top(), ecran.bottom() + 1 - fenetre.height());
    haut = std::max(haut, ecran.top());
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
