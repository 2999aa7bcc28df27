// The real `kelvarin` started where no window can open: it must say so in French, point to
// kelvarin-cli and end with an error code, not abort with a core dump.
#include "suites.hpp"
#include "ui/session_graphique.hpp"

#include <QProcess>
#include <QtTest>

namespace kelvarin::test_sans_affichage {

// Works at two levels: first the decision function alone, fed with plain strings, then the real
// program in a child process, where its exit code and error output can be observed.
class test_sans_affichage : public QObject {
    Q_OBJECT

  private slots:
    // The three inputs are passed as arguments, so these rows depend on nothing in the environment
    // of the test itself.
    void affichage_possible_data() {
        QTest::addColumn<QString>("plateforme");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("possible");
        QTest::newRow("rien") << ""
                              << ""
                              << "" << false;
        QTest::newRow("X") << ""
                           << ":0"
                           << "" << true;
        QTest::newRow("Wayland") << ""
                                 << ""
                                 << "wayland-0" << true;
        // Naming xcb rules out the fallback: a Wayland display is of no use to it.
        QTest::newRow("xcb sans X") << "xcb"
                                    << ""
                                    << "wayland-0" << false;
        // What follows the colon is options for the platform, and must not hide that xcb is meant.
        QTest::newRow("xcb avec options") << "xcb:nomitshm"
                                          << ":1"
                                          << "" << true;
        QTest::newRow("offscreen") << "offscreen"
                                   << ""
                                   << "" << true;
        // In a list, one usable entry is enough: xcb cannot open here, but offscreen needs no
        // display.
        QTest::newRow("liste, xcb d'abord") << "xcb;offscreen"
                                            << ""
                                            << "" << true;
        // Both entries are xcb, one of them with options, so neither can open without an X
        // display.
        QTest::newRow("liste de xcb") << "xcb;xcb:nomitshm"
                                      << ""
                                      << "" << false;
        // Wayland finds its default socket without the variable: Qt is left to try.
        QTest::newRow("wayland demandé") << "wayland"
                                         << ""
                                         << "" << true;
    }

    void affichage_possible() {
        QFETCH(QString, plateforme);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, possible);
        QCOMPARE(kelvarin::ui::affichage_possible(plateforme.toStdString(), display.toStdString(),
                                                  wayland.toStdString()),
                 possible);
    }

    void kelvarin_sans_affichage_data() {
        // Each entry of variables has the form NAME=value.
        QTest::addColumn<QStringList>("variables"); // set on top of an environment without any
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ni DISPLAY ni WAYLAND_DISPLAY") << QStringList{} << QStringList{};
        QTest::newRow("xcb demandé sans DISPLAY")
            << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{};
        QTest::newRow("-platform xcb sans DISPLAY")
            << QStringList{} << QStringList{"-platform", "xcb"};
        // A display that nobody serves: Qt's own failure is caught on its way to abort().
        QTest::newRow("DISPLAY sans serveur")
            << QStringList{"DISPLAY=:73", "XAUTHORITY=/nonexistent"} << QStringList{};
    }

    void kelvarin_sans_affichage() {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, arguments);
        // The rest of the environment is kept, as the program may need it to start. Only the three
        // variables that choose a display are removed, so the result does not depend on the
        // session running the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* nom : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(nom));
        // Splits at the first '=' only: "QT_QPA_PLATFORM=xcb" gives the name and "xcb", and a
        // value that itself contains '=' would stay whole.
        for (const QString& v : variables)
            env.insert(v.section('=', 0, 0), v.section('=', 1));
        QProcess kelvarin;
        kelvarin.setProcessEnvironment(env);
        kelvarin.start(QString::fromStdString(test::chemin_kelvarin()), arguments);
        // False if the program could not start, and also if it is still running after 30 seconds,
        // as it would be with a window open.
        QVERIFY(kelvarin.waitForFinished(30000));
        QCOMPARE(kelvarin.exitStatus(), QProcess::NormalExit); // no abort, no core dump
        // Read after the exit status, because the code means something only for a normal exit.
        QCOMPARE(kelvarin.exitCode(), 1);
        const QString erreur = QString::fromUtf8(kelvarin.readAllStandardError());
        // Only the end is compared, since Qt may write lines of its own before the message.
        QVERIFY2(erreur.endsWith(QString::fromUtf8(kelvarin::ui::message_sans_affichage)),
                 qPrintable(erreur));
        // The check above uses the program's own constant and would follow any rewording; these
        // fixed words make sure that the advice itself remains.
        QVERIFY(erreur.contains(QStringLiteral("session graphique")));
        QVERIFY(erreur.contains(QStringLiteral("kelvarin-cli")));
        QVERIFY2(!erreur.contains(QStringLiteral("reinstall")), qPrintable(erreur));
    }
};

KELVARIN_SUITE_QT_SANS_FENETRES(test_sans_affichage)

} // namespace kelvarin::test_sans_affichage

#include "test_sans_affichage.moc"
