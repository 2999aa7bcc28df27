// Start-up and search of the window, measured as a user meets them. One program, three modes:
//
//   mesure_fenetre minimale              a bare QMainWindow shown, then quits at its first paint
//   mesure_fenetre kelvarin BASE         the base loaded and the main window shown, as
//                                        `kelvarin BASE` does, then quits at its first paint
//   mesure_fenetre recherche BASE TEXTE  prints the time the identifier search takes to answer
//                                        TEXTE on BASE (the grid filled), in milliseconds
//
// The first two are timed as whole processes by `mesure_processus` (bench/fenetre.sh), so that
// the minimal program and Kelvarin are compared in one run on the same display.

#include "model/atomes.hpp"
#include "model/chargement.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/recherche_identifiant.hpp"
#include "ui/traduction.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Quits the application once `fenetre` has painted for the first time.
class quitte_au_premier_dessin : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::Paint && !fait_) {
            fait_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(objet, evenement);
    }

  private:
    bool fait_ = false;
};

int usage() {
    std::fputs("usage : mesure_fenetre minimale | kelvarin BASE | recherche BASE TEXTE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace kelvarin;
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    QApplication application(argc, argv);
    if (mode == "minimale") {
        QMainWindow fenetre;
        fenetre.resize(500, 430);
        fenetre.installEventFilter(new quitte_au_premier_dessin(&fenetre));
        fenetre.show();
        return application.exec();
    }
    if (argc < 3) return usage();
    ui::installe_traduction_qt(application);
    document doc;
    if (charge_document(doc, repertoire_programme() + std::string(nom_fichier_atomes), argv[2])
            .fatal()) {
        std::fprintf(stderr, "base illisible : %s\n", argv[2]);
        return 1;
    }
    if (mode == "kelvarin") {
        ui::TForm1 fenetre(std::move(doc));
        fenetre.installEventFilter(new quitte_au_premier_dessin(&fenetre));
        fenetre.show();
        return application.exec();
    }
    if (mode == "recherche" && argc >= 4) {
        ui::TForm9 recherche(nullptr, doc);
        recherche.show();
        QApplication::processEvents();
        recherche.findChild<QLineEdit*>(QStringLiteral("Editformulebrute"))
            ->setText(QString::fromUtf8(argv[3]));
        QElapsedTimer chrono;
        chrono.start();
        recherche.BitBtn1Click();
        QApplication::processEvents(); // the grid laid out and painted
        std::printf("%.1f ms\n", static_cast<double>(chrono.nsecsElapsed()) / 1e6);
        return 0;
    }
    return usage();
}
