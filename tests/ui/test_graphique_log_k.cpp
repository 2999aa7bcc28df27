/*
 * Builds the log K chart dialog from small tables of text pairs and checks what a user would get
 * from it: the plotted points, the computed curve, the axes, the exported pictures and the ways of
 * closing. Rows go in as "temperature|log K" strings, and the tests read the result back from the
 * live QChart by looking its series up by object name. The chart tests work on the dialog
 * directly. The button tests queue simulated user steps first and then call exec(), which blocks
 * until one of those steps closes the dialog.
 */
#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "ui/courbe_log_k.hpp"
#include "ui/graphique_log_k.hpp"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

namespace kelvarin::test_graphique_log_k {
using test::clique;

namespace {

// Cuts each string at its first bar: "25|10.329" becomes {"25", "10.329"} and "|" becomes two
// empty texts. Nothing is converted to a number, so unreadable rows reach the dialog as they are.
std::vector<ligne_log_k> lignes_de(const QStringList& paires) {
    std::vector<ligne_log_k> l;
    for (const QString& p : paires)
        l.push_back({p.section('|', 0, 0).toStdString(), p.section('|', 1).toStdString()});
    return l;
}

// Null when no series bears that name, which is how a chart without a curve is recognised. The
// cast is unchecked, so ask only for series derived from QXYSeries, as line and scatter series
// are.
QXYSeries* serie(const ui::Tgraphique_log_k& g, const char* nom) {
    for (QAbstractSeries* s : g.vue().chart()->series())
        if (s->objectName() == QLatin1String(nom)) return static_cast<QXYSeries*>(s);
    return nullptr;
}

// Needs a chart that already has a horizontal axis, since first() on an empty list is invalid.
QString titre_abscisse(const ui::Tgraphique_log_k& g) {
    return g.vue().chart()->axes(Qt::Horizontal).first()->titleText();
}

// A file that cannot be opened gives an empty array, which starts with none of the expected
// signatures, so the caller's check fails.
QByteArray debut_du_fichier(const QString& chemin, int taille) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.read(taille) : QByteArray();
}

} // namespace

// Qt Test runs each slot once per row of the function with the same name plus `_data`. The shared
// pairs include a 25 °C row, so whether the curve appears depends only on the enthalpy given with
// them.
class test_graphique_log_k : public QObject {
    Q_OBJECT
    const QStringList trois_paires{"0|10.6", "25|10.329", "50|10.2"};

  private slots:
    void ligne_25_data() {
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<bool>("est_25");
        QTest::newRow("25") << "25" << true;
        QTest::newRow("25.0") << "25.0" << true;
        // The temperature is compared as a number, not as text: an exponent and surrounding blanks
        // still make 25, while a decimal comma makes the text unreadable.
        QTest::newRow("exposant et blancs") << " 2.5e1 " << true;
        QTest::newRow("virgule") << "25,0" << false;
        // Guards against a match on the first characters alone.
        QTest::newRow("250") << "250" << false;
        QTest::newRow("vide") << "" << false;
        QTest::newRow("texte") << "vingt-cinq" << false;
    }
    void ligne_25() {
        QFETCH(QString, temperature);
        QFETCH(bool, est_25);
        QCOMPARE(ui::est_ligne_25({temperature.toStdString(), "1"}), est_25);
    }

    // One point per row that reads as numbers; the van 't Hoff curve only with a numeric
    // enthalpy and a 25 °C row, from 0 °C (or lower) to 100 °C (or higher). The expected
    // values were worked out by hand: log K(25) + ΔH/(R ln 10)·(1/T − 1/298.15), ΔH negative.
    void points_et_courbe_data() {
        QTest::addColumn<QStringList>("paires");
        QTest::addColumn<QString>("enthalpie");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("courbe");
        QTest::addColumn<double>("debut");
        QTest::addColumn<double>("fin");
        QTest::addColumn<double>("log_k_fin");
        // With a negative enthalpy log K falls as the temperature rises. From 25 to 100 °C,
        // 14900/(8.314·ln 10) ≈ 778.3 times (1/298.15 − 1/373.15) ≈ 6.741e-4 gives 0.5247, and
        // 10.329 − 0.5247 ≈ 9.8043.
        QTest::newRow("trois paires")
            << trois_paires << "-14.9" << 3 << true << 0.0 << 100.0 << 9.804338;
        // Rows outside 0 to 100 °C stretch the curve to the coldest and hottest of them, here −10
        // and 150.
        QTest::newRow("au-delà de 0 à 100 °C")
            << QStringList{"-10|10.7", "25|10.329", "150|9.6"} << "-14.9" << 3 << true << -10.0
            << 150.0 << 9.557888;
        QTest::newRow("enthalpie inconnue")
            << trois_paires << "" << 3 << false << 0.0 << 0.0 << 0.0;
        // A decimal comma counts as no enthalpy at all: the points stay and only the curve goes.
        QTest::newRow("enthalpie illisible")
            << trois_paires << "-14,9" << 3 << false << 0.0 << 0.0 << 0.0;
        // The curve starts from the log K at 25 °C; it is not interpolated from the neighbouring
        // rows.
        QTest::newRow("sans 25 °C")
            << QStringList{"0|10.6", "50|10.2"} << "-14.9" << 2 << false << 0.0 << 0.0 << 0.0;
        // Dropped in turn: an unreadable temperature, an unreadable log K, absolute zero (where
        // 1/T does not exist), a temperature below it, and an empty pair. The one row left is
        // enough for a curve over the full 0 to 100 °C.
        QTest::newRow("lignes illisibles ignorées")
            << QStringList{"x|1", "30|y", "-273.15|2", "-300|2", "|", "25|10.329"} << "-14.9" << 1
            << true << 0.0 << 100.0 << 9.804338;
    }
    void points_et_courbe() {
        QFETCH(QStringList, paires);
        QFETCH(QString, enthalpie);
        QFETCH(int, points);
        QFETCH(bool, courbe);
        QFETCH(double, debut);
        QFETCH(double, fin);
        QFETCH(double, log_k_fin);
        ui::Tgraphique_log_k g(nullptr, lignes_de(paires), enthalpie.toStdString(), "HCO3[-]");
        QXYSeries* nuage = serie(g, "serie_paires");
        // qobject_cast gives null for a null pointer too, so this catches a missing series as well
        // as one of the wrong kind, before count() is called.
        QVERIFY(qobject_cast<QScatterSeries*>(nuage));
        QCOMPARE(nuage->count(), points);
        QLineSeries* droite = qobject_cast<QLineSeries*>(serie(g, "serie_van_t_hoff"));
        QCOMPARE(droite != nullptr, courbe);
        // Rows expecting no curve end here, so their three zeros are never compared.
        if (!droite) return;
        const QList<QPointF> c = droite->points();
        // Log K is not linear in °C, so two end points would draw a wrong straight line.
        QVERIFY(c.size() > 10);
        QCOMPARE(c.first().x(), debut);
        QCOMPARE(c.last().x(), fin);
        // The expected values carry six decimals, hence a tolerance instead of an exact
        // comparison.
        QVERIFY2(qAbs(c.last().y() - log_k_fin) < 1e-5, qPrintable(QString::number(c.last().y())));
    }

    // The choice of the horizontal axis moves every point to 1000/T in 1/K and back.
    void abscisse_en_inverse_de_t_data() {
        QTest::addColumn<int>("choix");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QList<double>>("x");
        // 1000/273.15 = 3.660992, 1000/298.15 = 3.354016 and 1000/323.15 = 3.094538. The points
        // keep the order of the rows, so x decreases here.
        QTest::newRow("1/T") << 1 << "1000/T (1/K)" << QList<double>{3.660992, 3.354016, 3.094538};
        QTest::newRow("T (°C)") << 0 << "Température (°C)" << QList<double>{0, 25, 50};
    }
    void abscisse_en_inverse_de_t() {
        QFETCH(int, choix);
        QFETCH(QString, titre);
        QFETCH(QList<double>, x);
        ui::Tgraphique_log_k g(nullptr, lignes_de(trois_paires), "-14.9", "HCO3[-]");
        auto* liste = g.findChild<QComboBox*>("ListBox_abscisse");
        // The position in the list is the value of `choix`: 0 for °C, 1 for the inverse.
        QCOMPARE(liste->itemText(0), QString("T (°C)"));
        QCOMPARE(liste->itemText(1), QString("1/T"));
        // Away and back, so that each row really goes through a change.
        liste->setCurrentIndex(1 - choix);
        liste->setCurrentIndex(choix);
        QCOMPARE(titre_abscisse(g), titre);
        const QList<QPointF> p = serie(g, "serie_paires")->points();
        QCOMPARE(p.size(), x.size());
        for (int i = 0; i < p.size(); ++i)
            QVERIFY2(qAbs(p[i].x() - x[i]) < 1e-5, qPrintable(QString::number(p[i].x())));
        // The curve follows the same axis: its ends are 0 and 100 °C.
        const QList<QPointF> c = serie(g, "serie_van_t_hoff")->points();
        QVERIFY(qAbs(c.first().x() - (choix ? 3.660992 : 0)) < 1e-5);
        QVERIFY(qAbs(c.last().x() - (choix ? 2.679887 : 100)) < 1e-5);
        QCOMPARE(g.vue().chart()->axes(Qt::Vertical).first()->titleText(), QString("log K"));
        // The axis reaches beyond the points at its ends, which would otherwise show cut in half.
        const auto* axe = static_cast<QValueAxis*>(g.vue().chart()->axes(Qt::Horizontal).first());
        // In 1000/T the cold end has the larger x (3.660992 against 2.679887), so the first point
        // of the curve is not always the leftmost; min and max cover both axes.
        QVERIFY(axe->min() < std::min(c.first().x(), c.last().x()));
        QVERIFY(axe->max() > std::max(c.first().x(), c.last().x()));
    }

    void exports_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("dossier_absent");
        QTest::addColumn<QByteArrayList>("debuts");
        // The eight bytes are the standard PNG signature. An SVG may open with an XML declaration
        // or directly with its root element, so either start is accepted.
        const QByteArrayList png{QByteArray("\x89PNG\r\n\x1a\n", 8)}, svg{"<?xml", "<svg"};
        QTest::newRow("PNG") << "png" << false << png;
        QTest::newRow("SVG") << "svg" << false << svg;
        QTest::newRow("PNG, dossier absent") << "png" << true << png;
        QTest::newRow("SVG, dossier absent") << "svg" << true << svg;
    }
    void exports() {
        QFETCH(QString, format);
        QFETCH(bool, dossier_absent);
        QFETCH(QByteArrayList, debuts);
        QTemporaryDir dossier;
        ui::Tgraphique_log_k g(nullptr, lignes_de(trois_paires), "-14.9", "HCO3[-]");
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // The "absent" folder is never created inside the fresh temporary one, which makes the
        // write fail without relying on file permissions.
        const QString chemin =
            dossier.filePath((dossier_absent ? "absent/graphique." : "graphique.") + format);
        const auto erreur = format == "png" ? ui::exporte_graphique_png(g.vue(), chemin)
                                            : ui::exporte_graphique_svg(g.vue(), chemin);
        // The export returns an optional message, empty on success. A failure must explain itself
        // and leave no file behind.
        if (dossier_absent) {
            QVERIFY(erreur);
            QVERIFY2(erreur->startsWith("Impossible d'écrire le fichier"), qPrintable(*erreur));
            QVERIFY(!QFile::exists(chemin));
            return;
        }
        // The message is read only if there is one, as dereferencing an empty optional is
        // undefined.
        QVERIFY2(!erreur, erreur ? qPrintable(*erreur) : "");
        QVERIFY(QFileInfo(chemin).size() > 1000);
        const QByteArray debut = debut_du_fichier(chemin, 8);
        QVERIFY2(std::any_of(debuts.begin(), debuts.end(),
                             [&](const QByteArray& d) { return debut.startsWith(d); }),
                 debut.constData());
        if (format == "svg") {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray dessin = f.readAll();
            // Drawn as vectors with the chart's texts, not one embedded picture.
            QVERIFY(dessin.contains("1000/T") || dessin.contains("Temp"));
            QVERIFY(!dessin.contains("<image"));
        }
    }

    // Each button asks for a name with the project's save dialog, which adds the suffix.
    void export_par_le_dialogue_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("format");
        QTest::newRow("PNG") << "Bouton_png"
                             << "png";
        QTest::newRow("SVG") << "Bouton_svg"
                             << "svg";
    }
    void export_par_le_dialogue() {
        QFETCH(QString, bouton);
        QFETCH(QString, format);
        QTemporaryDir dossier;
        // No enthalpy here, so the export buttons are exercised on a chart that has points but no
        // curve.
        ui::Tgraphique_log_k g(nullptr, lignes_de(trois_paires), "", "HCO3[-]");
        test::utilisateur_simule utilisateur;
        QString legende;
        utilisateur.puis("Tgraphique_log_k", [&](QWidget& f) {
            legende = f.findChild<QPushButton*>(bouton)->text();
            clique(f, bouton.toLatin1().constData());
        });
        utilisateur.puis("SaveDialogImage", [&](QWidget& d) {
            auto* nom = d.findChild<QLineEdit*>("fileNameEdit");
            // Typed without a suffix on purpose: the last check looks for "essai.png" or
            // "essai.svg", which exists only if the dialog completed the name.
            nom->setText(dossier.filePath("essai"));
            QTest::keyClick(nom, Qt::Key_Return);
        });
        utilisateur.puis("Tgraphique_log_k", test::ferme_avec("Bouton_fermer"));
        QCOMPARE(g.exec(), int(QDialog::Rejected));
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QVERIFY(utilisateur.boites.empty());
        QCOMPARE(legende,
                 format == "png" ? QString("Exporter en PNG…") : QString("Exporter en SVG…"));
        // The size of a missing file is 0, so this also proves that the file exists.
        QVERIFY(QFileInfo(dossier.filePath("essai." + format)).size() > 0);
    }

    void fermeture_data() {
        QTest::addColumn<bool>("echap");
        QTest::newRow("Échap") << true;
        QTest::newRow("Fermer") << false;
    }
    void fermeture() {
        QFETCH(bool, echap);
        ui::Tgraphique_log_k g(nullptr, lignes_de(trois_paires), "", "HCO3[-]");
        test::utilisateur_simule utilisateur;
        utilisateur.puis("Tgraphique_log_k", [echap](QWidget& f) {
            QCOMPARE(f.findChild<QPushButton*>("Bouton_fermer")->text(), QString("Fermer"));
            if (echap)
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                clique(f, "Bouton_fermer");
        });
        // Escape and "Fermer" must end the same way, since the dialog only shows data and has
        // nothing to accept.
        QCOMPARE(g.exec(), int(QDialog::Rejected));
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
    }
};

KELVARIN_SUITE_QT(test_graphique_log_k)

} // namespace kelvarin::test_graphique_log_k

#include "test_graphique_log_k.moc"
