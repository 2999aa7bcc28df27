#include "commun/fixtures.hpp"
#include "suites.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/polices.hpp"
#include "utilisateur_simule.hpp"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace kelvarin::test_polices {
using ui::table_polices;

namespace {

// Widths of a system that draws the reference text `facteur` times as wide as the design one.
table_polices largeurs_fois(const table_polices& reference, double facteur) {
    table_polices t{};
    for (std::size_t h = 0; h < t.size(); ++h)
        t[h] = static_cast<int>(reference[h] * facteur);
    return t;
}

ui::hauteurs_polices hauteurs_systeme(double facteur) {
    return ui::calcule_hauteurs(largeurs_fois(ui::reference_normale, facteur),
                                largeurs_fois(ui::reference_grasse, facteur));
}

// Maps that make every change visible: designed k becomes k + 20 in normal style, k + 40 in
// bold; the default size becomes 100 or 120.
ui::hauteurs_polices hauteurs_decalees() {
    ui::hauteurs_polices h;
    for (int k = 1; k <= ui::hauteur_max_police; ++k) {
        h.hauteurs_normales[k] = k + 20;
        h.hauteurs_grasses[k] = k + 40;
    }
    h.hauteur_defaut_normale = 100;
    h.hauteur_defaut_grasse = 120;
    return h;
}

template <class W> W* ajoute(QWidget* parent, const char* nom) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(nom));
    return w;
}

void donne_police(QWidget* w, int pixels, bool grasse) {
    QFont f = w->font();
    if (pixels > 0) f.setPixelSize(pixels);
    f.setBold(grasse);
    w->setFont(f);
}

} // namespace

class TestPolices : public QObject {
    Q_OBJECT

  private slots:
    void tables_de_reference() {
        QCOMPARE(ui::reference_normale[0], ui::reference_normale[13]);
        QCOMPARE(ui::reference_grasse[0], ui::reference_grasse[13]);
        QCOMPARE(ui::reference_normale[13], 189);
        QCOMPARE(ui::reference_grasse[13], 226);
        // Spot checks against a slip in the copied numbers: both ends and a few inside.
        QCOMPARE(ui::reference_normale[1], 35);
        QCOMPARE(ui::reference_normale[100], 1470);
        QCOMPARE(ui::reference_normale[200], 2936);
        QCOMPARE(ui::reference_grasse[1], 44);
        QCOMPARE(ui::reference_grasse[100], 1684);
        QCOMPARE(ui::reference_grasse[200], 3372);
        // Widths never shrink as the height grows, or the first-reached search would be wrong.
        for (int h = 2; h <= ui::hauteur_max_police; ++h) {
            QVERIFY(ui::reference_normale[h] >= ui::reference_normale[h - 1]);
            QVERIFY(ui::reference_grasse[h] >= ui::reference_grasse[h - 1]);
        }
    }

    void hauteur_locale_data() {
        QTest::addColumn<double>("facteur");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<bool>("grasse");
        QTest::addColumn<int>("attendue");
        // Same widths as the design system.
        QTest::newRow("pareil 1") << 1.0 << 1 << false << 1;
        QTest::newRow("pareil 2") << 1.0 << 2 << false << 1;
        QTest::newRow("pareil 3") << 1.0 << 3 << false << 1;
        QTest::newRow("pareil 3 gras") << 1.0 << 3 << true << 1;
        QTest::newRow("pareil défaut") << 1.0 << 0 << false << 13;
        QTest::newRow("pareil défaut gras") << 1.0 << 0 << true << 13;
        QTest::newRow("pareil 15 rejoint 14") << 1.0 << 15 << false << 14;
        QTest::newRow("pareil 199 rejoint 198") << 1.0 << 199 << false << 198;
        // 199 is the last height compared, so 200 is reached only when nothing else is.
        QTest::newRow("pareil 200") << 1.0 << 200 << false << 200;
        QTest::newRow("pareil -12") << 1.0 << -12 << false << 12;
        // Bold widths 10, 11 and 12 are equal on the design system: the first one wins.
        QTest::newRow("pareil -12 gras") << 1.0 << -12 << true << 10;
        QTest::newRow("au-delà de 200 gardée") << 1.0 << 250 << false << 250;
        QTest::newRow("au-delà de -200 gardée positive") << 1.0 << -250 << true << 250;
        // Text twice as wide: 2 * 100 at height 6 is the first to reach 189, 2 * 132 to 226.
        QTest::newRow("large défaut") << 2.0 << 0 << false << 6;
        QTest::newRow("large défaut gras") << 2.0 << 0 << true << 6;
        QTest::newRow("large 1") << 2.0 << 1 << false << 1;
        QTest::newRow("large 200") << 2.0 << 200 << false << 100;
        QTest::newRow("large -12") << 2.0 << -12 << false << 6;
        // Text half as wide: 392 / 2 at height 26 is the first to reach 189; 450 / 2 at 26 is
        // short of 226, 472 / 2 at 28 reaches it.
        QTest::newRow("étroit défaut") << 0.5 << 0 << false << 26;
        QTest::newRow("étroit défaut gras") << 0.5 << 0 << true << 28;
        QTest::newRow("étroit 100 plafonne") << 0.5 << 100 << false << 200;
        QTest::newRow("étroit 200 plafonne") << 0.5 << 200 << true << 200;
        // A system whose text is far too narrow: nothing reaches even the smallest width.
        QTest::newRow("minuscule 1") << 0.01 << 1 << false << 200;
        QTest::newRow("minuscule défaut") << 0.01 << 0 << true << 200;
    }

    void hauteur_locale() {
        QFETCH(double, facteur);
        QFETCH(int, hauteur);
        QFETCH(bool, grasse);
        QFETCH(int, attendue);
        QCOMPARE(hauteurs_systeme(facteur).hauteur_locale(hauteur, grasse), attendue);
    }

    void plus_large_plus_petit_plus_etroit_plus_grand() {
        const ui::hauteurs_polices pareil = hauteurs_systeme(1.0);
        const ui::hauteurs_polices large = hauteurs_systeme(1.3);
        const ui::hauteurs_polices etroit = hauteurs_systeme(0.8);
        for (int k = 1; k <= ui::hauteur_max_police; ++k) {
            for (bool grasse : {false, true}) {
                const int h = pareil.hauteur_locale(k, grasse);
                QVERIFY(h <= k);
                QVERIFY(large.hauteur_locale(k, grasse) <= h);
                QVERIFY(etroit.hauteur_locale(k, grasse) >= h);
                QVERIFY(etroit.hauteur_locale(k, grasse) <= ui::hauteur_max_police);
            }
        }
        QVERIFY(large.hauteur_defaut_normale < 13);
        QVERIFY(etroit.hauteur_defaut_grasse > 13);
    }

    void parcours_des_enfants_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("attendue"); // 0: follows its parent, untouched
        QTest::newRow("suit son parent") << "suit" << 0;
        QTest::newRow("gras taille par défaut") << "gras_defaut" << 120;
        QTest::newRow("normal taille par défaut") << "normal_defaut" << 100;
        QTest::newRow("12 pixels") << "pixels_12" << 32;
        QTest::newRow("12 pixels gras") << "gras_12" << 52;
        QTest::newRow("au-delà de 200") << "pixels_250" << 250;
        QTest::newRow("dans un cadre qui suit") << "imbrique" << 30;
        QTest::newRow("sous un cadre qui suit") << "imbrique_suit" << 0;
        QTest::newRow("cadre de 14 pixels") << "cadre_14" << 34;
        // A child that only chose bold draws at its parent's 14 pixels: that is its design.
        QTest::newRow("gras dans le cadre de 14") << "gras_sous_14" << 54;
        QTest::newRow("suit le cadre de 14") << "suit_14" << 34;
    }

    void parcours_des_enfants() {
        QFETCH(QString, nom);
        QFETCH(int, attendue);
        QWidget fenetre;
        ajoute<QLabel>(&fenetre, "suit");
        donne_police(ajoute<QPushButton>(&fenetre, "gras_defaut"), 0, true);
        donne_police(ajoute<QLabel>(&fenetre, "normal_defaut"), 0, false);
        donne_police(ajoute<QLabel>(&fenetre, "pixels_12"), 12, false);
        donne_police(ajoute<QLabel>(&fenetre, "gras_12"), 12, true);
        donne_police(ajoute<QLabel>(&fenetre, "pixels_250"), 250, false);
        auto* cadre = ajoute<QFrame>(&fenetre, "cadre");
        donne_police(ajoute<QLabel>(cadre, "imbrique"), 10, false);
        ajoute<QLabel>(cadre, "imbrique_suit");
        auto* cadre_14 = ajoute<QFrame>(&fenetre, "cadre_14");
        donne_police(cadre_14, 14, false);
        donne_police(ajoute<QLabel>(cadre_14, "gras_sous_14"), 0, true);
        ajoute<QLabel>(cadre_14, "suit_14");

        const QFont avant = fenetre.font();
        ui::ajuste_polices_enfants(fenetre, hauteurs_decalees());

        auto* w = fenetre.findChild<QWidget*>(nom);
        QVERIFY(w);
        if (attendue == 0) {
            QVERIFY(!w->testAttribute(Qt::WA_SetFont));
            QCOMPARE(w->font(), w->parentWidget()->font());
        } else {
            QCOMPARE(w->font().pixelSize(), attendue);
        }
        QCOMPARE(fenetre.font(), avant);
    }

    // Dialogs the window owns are windows of their own and keep their layout.
    void fenetre_enfant_laissee() {
        QWidget fenetre;
        auto* boite = ajoute<QDialog>(&fenetre, "boite");
        donne_police(boite, 12, false);
        auto* dans_boite = ajoute<QLabel>(boite, "dans_boite");
        donne_police(dans_boite, 12, false);
        ui::ajuste_polices_enfants(fenetre, hauteurs_decalees());
        QCOMPARE(boite->font().pixelSize(), 12);
        QCOMPARE(dans_boite->font().pixelSize(), 12);
    }

    void police_en_points_convertie_en_pixels() {
        QWidget fenetre;
        auto* label = ajoute<QLabel>(&fenetre, "points");
        QFont f = label->font();
        f.setPointSizeF(9);
        label->setFont(f);
        const int pixels = qRound(9 * label->logicalDpiY() / 72.0);
        QCOMPARE(ui::hauteur_police(*label), pixels);
        ui::ajuste_polices_enfants(fenetre, hauteurs_decalees());
        QCOMPARE(label->font().pixelSize(), pixels + 20);
    }

    void fenetre_principale_normalisee() {
        ui::TForm1 fenetre(test::document_demo());
        QPushButton surface;
        const QFont police = QApplication::font(&surface);
        const ui::hauteurs_polices attendues =
            ui::calcule_hauteurs(ui::mesure_largeurs(police, surface, false),
                                 ui::mesure_largeurs(police, surface, true));
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QCOMPARE(fenetre.font().pixelSize(), attendues.hauteur_defaut_normale);
        const char* boutons[] = {"SpeedButtonModifElement",
                                 "SpeedButtonAjoutElement",
                                 "SpeedButton2",
                                 "SpeedButton1",
                                 "SpeedButton3",
                                 "SpeedButtonSauveBase"};
        for (const char* nom : boutons) {
            QPushButton* b = fenetre.bouton(nom);
            QVERIFY(b);
            QVERIFY(b->font().bold());
            QCOMPARE(b->font().pixelSize(), attendues.hauteur_defaut_grasse);
            // The whole caption fits inside the button's face.
            const QSize texte = b->fontMetrics().size(Qt::TextSingleLine, b->text());
            QVERIFY2(texte.width() <= b->contentsRect().width(), nom);
            QVERIFY2(texte.height() <= b->contentsRect().height(), nom);
        }
        // Showing the window again must not shrink or grow its fonts a second time.
        fenetre.hide();
        fenetre.show();
        QCOMPARE(fenetre.font().pixelSize(), attendues.hauteur_defaut_normale);
        QCOMPARE(fenetre.bouton("SpeedButton3")->font().pixelSize(),
                 attendues.hauteur_defaut_grasse);
    }

    // The fitting of one height asks only the widths up to its answer, and answers as the
    // table of every width does, widths that shrink at some size (hinting) included.
    void une_hauteur_sans_tout_mesurer() {
        table_polices largeurs = largeurs_fois(ui::reference_normale, 1.1);
        largeurs[9] = largeurs[12]; // wider than its neighbours
        const table_polices toutes = ui::hauteurs_pour(largeurs, ui::reference_normale);
        for (int k : {1, 9, 10, 13, 40, 200}) {
            int plus_grande = 0;
            const int h = ui::hauteur_pour(
                [&](int l) {
                    plus_grande = std::max(plus_grande, l);
                    return largeurs[static_cast<std::size_t>(l)];
                },
                ui::reference_normale, k);
            QCOMPARE(h, toutes[static_cast<std::size_t>(k)]);
            QCOMPARE(plus_grande, std::min(h, ui::hauteur_max_police - 1));
        }
    }

    // The widths measured at start-up are kept in the user's cache folder and read back at the
    // next one; an entry that does not read as widths is measured again.
    void largeurs_gardees_en_cache() {
        QTemporaryDir dossier;
        const QByteArray avant = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", dossier.path().toUtf8());
        const QString fichier = dossier.path() + QStringLiteral("/kelvarin/polices.ini");
        QPushButton surface;
        const QFont police = QApplication::font(&surface);
        const int attendue =
            ui::calcule_hauteurs(ui::mesure_largeurs(police, surface, false),
                                 ui::mesure_largeurs(police, surface, true))
                .hauteur_defaut_normale;
        auto hauteur_au_demarrage = [] {
            ui::TForm1 fenetre(test::document_demo());
            fenetre.show();
            return fenetre.font().pixelSize();
        };
        // Every entry of the file replaced by `texte`.
        auto remplace_tout = [&](const QString& texte) {
            QSettings cache(fichier, QSettings::IniFormat);
            const QStringList cles = cache.allKeys();
            QVERIFY(!cles.isEmpty());
            for (const QString& cle : cles)
                cache.setValue(cle, texte);
        };
        QCOMPARE(hauteur_au_demarrage(), attendue);
        QVERIFY(QFile::exists(fichier));
        QCOMPARE(hauteur_au_demarrage(), attendue);

        // Read back: widths of 1 pixel at every size leave only the largest height.
        remplace_tout(QStringList(ui::hauteur_max_police + 1, QStringLiteral("1")).join(u','));
        QCOMPARE(hauteur_au_demarrage(), ui::hauteur_max_police);

        for (const QString& illisible :
             {QStringLiteral("x"), QStringLiteral(""), QStringLiteral("1,2,3"),
              QStringList(ui::hauteur_max_police + 1, QStringLiteral("-5")).join(u',')}) {
            remplace_tout(illisible);
            QCOMPARE(hauteur_au_demarrage(), attendue);
        }
        qputenv("XDG_CACHE_HOME", avant);
    }

    void mesure_croit_avec_la_hauteur() {
        QPushButton surface;
        const QFont police = QApplication::font(&surface);
        for (bool grasse : {false, true}) {
            const table_polices l = ui::mesure_largeurs(police, surface, grasse);
            QVERIFY(l[200] > l[20]);
            QVERIFY(l[20] > l[5]);
            QVERIFY(l[0] > 0);
        }
    }
};

KELVARIN_SUITE_QT(TestPolices)

} // namespace kelvarin::test_polices

#include "test_polices.moc"
