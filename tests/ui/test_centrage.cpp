/*
 * Checks where windows are placed: first the arithmetic alone, on made-up sizes, then real dialogs
 * on the primary screen. Qt Test runs each slot once for every row its _data slot adds, and the
 * column names there must match those in QFETCH. The dialog test computes its expected position
 * with position_centree, so a fault there shows first in that function's own rows.
 */
#include "suites.hpp"
#include "ui/centrage.hpp"
#include "ui/choix_element.hpp"
#include "ui/liste_suppression.hpp"
#include "ui/recherche_formule.hpp"
#include "ui/recherche_identifiant.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace kelvarin::test_centrage {

class test_centrage : public QObject {
    Q_OBJECT

  private slots:
    void position_centree_data() {
        QTest::addColumn<QSize>("fenetre");
        QTest::addColumn<QSize>("ecran");
        QTest::addColumn<QPoint>("attendue");
        // Half the space left on each axis: (1920 - 628) / 2 = 646 and (1080 - 337) / 2 = 371.5,
        // cut to 371.
        QTest::newRow("plus petite") << QSize(628, 337) << QSize(1920, 1080) << QPoint(646, 371);
        QTest::newRow("division entière") << QSize(101, 51) << QSize(800, 600) << QPoint(349, 274);
        // The width would give a negative x, which is held at 0 so the left edge stays visible; y
        // is still centred, (600 - 582) / 2 = 9.
        QTest::newRow("plus large que l'écran")
            << QSize(818, 582) << QSize(800, 600) << QPoint(0, 9);
        QTest::newRow("plus haute que l'écran")
            << QSize(572, 700) << QSize(800, 600) << QPoint(114, 0);
        QTest::newRow("aussi grande que l'écran")
            << QSize(800, 600) << QSize(800, 600) << QPoint(0, 0);
        QTest::newRow("plus grande partout")
            << QSize(2000, 2000) << QSize(800, 600) << QPoint(0, 0);
    }

    void position_centree() {
        QFETCH(QSize, fenetre);
        QFETCH(QSize, ecran);
        QFETCH(QPoint, attendue);
        QCOMPARE(ui::position_centree(fenetre, ecran), attendue);
    }

    // The guide beside the main window, never off the screen.
    void position_a_cote_data() {
        QTest::addColumn<QRect>("voisine");
        QTest::addColumn<QPoint>("attendue");
        // A 760×700 window on a 1920×1040 screen starting at (0, 40).
        QTest::newRow("place à droite") << QRect(100, 200, 724, 430) << QPoint(824, 200);
        // On the right the window would end at 1000 + 724 + 760 = 2484, past 1920, so it goes
        // left, at 1000 - 760 = 240.
        QTest::newRow("place à gauche seulement") << QRect(1000, 200, 724, 430) << QPoint(240, 200);
        // Neither side has 760 free: 500 on the left, 620 on the right. The wider side wins and
        // the window sits against that screen edge, 1920 - 760 = 1160, overlapping its neighbour.
        QTest::newRow("ni l'une ni l'autre, plus à droite")
            << QRect(500, 100, 800, 430) << QPoint(1160, 100);
        QTest::newRow("ni l'une ni l'autre, plus à gauche")
            << QRect(700, 100, 800, 430) << QPoint(0, 100);
        // The screen ends at 40 + 1040 = 1080, so the lowest y that fits is 1080 - 700 = 380.
        QTest::newRow("trop bas: remontée") << QRect(100, 600, 724, 430) << QPoint(824, 380);
        QTest::newRow("au-dessus de l'écran") << QRect(100, 0, 724, 430) << QPoint(824, 40);
    }

    void position_a_cote() {
        QFETCH(QRect, voisine);
        QFETCH(QPoint, attendue);
        QCOMPARE(ui::position_a_cote(QSize(760, 700), voisine, QRect(0, 40, 1920, 1040)), attendue);
    }

    // Each dialog keeps its designed client size when centred.
    void dialogues_centres_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QSize>("taille");
        QTest::newRow("TForm4") << 0 << QSize(818, 582);
        QTest::newRow("TForm9") << 1 << QSize(572, 440);
        QTest::newRow("Tchoix_element") << 2 << QSize(628, 337);
        QTest::newRow("TForm8") << 3 << QSize(774, 352);
    }

    void dialogues_centres() {
        QFETCH(int, numero);
        QFETCH(QSize, taille);
        // Declared before the dialog, so it is destroyed after it and outlives any reference the
        // dialog keeps.
        const document doc;
        std::unique_ptr<QDialog> d;
        switch (numero) {
        case 0:
            d = std::make_unique<ui::TForm4>(nullptr, doc);
            break;
        case 1:
            d = std::make_unique<ui::TForm9>(nullptr, doc);
            break;
        case 2:
            d = std::make_unique<ui::Tchoix_element>(nullptr, doc);
            break;
        default:
            d = std::make_unique<ui::TForm8>(nullptr, std::vector<std::string>{"X"});
            break;
        }
        ui::centre_sur_ecran(*d);
        QCOMPARE(d->size(), taille);
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        // position_centree counts from the screen's corner, so that corner is added for a screen
        // that does not start at (0, 0).
        QCOMPARE(d->pos(), ecran.topLeft() + ui::position_centree(taille, ecran.size()));
    }
};

KELVARIN_SUITE_QT(test_centrage)

} // namespace kelvarin::test_centrage

#include "test_centrage.moc"
