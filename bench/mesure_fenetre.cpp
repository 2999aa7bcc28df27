// Start-up and search of the window, measured as a user meets them. One program, three modes:
//
//   mesure_fenetre minimale              a bare QMainWindow shown, then quits at its first paint
//   mesure_fenetre kelvarin BASE         the base loaded and the main window shown, as
//                                        `kelvarin BASE` does, then quits at its first paint
//   mesure_fenetre recherche BASE TEXTE  prints the time the identifier search takes to answer
//                                        TEXTE on BASE (the grid filled), in milliseconds, and
//                                        the time its rows take to describe, one look-up per
//                                        row (as before) against one pass (as now); TEXTE must
//                                        find something (else the dialog's box waits for OK)
//   mesure_fenetre polices               prints the time the font fitting of a window takes,
//                                        measuring only the sizes it needs (first, fonts cold),
//                                        then the time of measuring all 200 sizes in both
//                                        weights, as the fitting once did
//
// The first two are timed as whole processes by `mesure_processus` (bench/fenetre.sh), so that
// the minimal program and Kelvarin are compared in one run on the same display.

#include "commands/recherche_identifiant.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/polices.hpp"
#include "ui/recherche_identifiant.hpp"
#include "ui/traduction.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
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
    std::fputs("usage : mesure_fenetre minimale | polices | kelvarin BASE | recherche BASE TEXTE\n",
               stderr);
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
    if (mode == "polices") {
        QWidget fenetre;
        auto* b = new QPushButton(QStringLiteral("Voir/Modifier une espèce"), &fenetre);
        QFont gras = b->font();
        gras.setBold(true);
        b->setFont(gras);
        QElapsedTimer chrono;
        chrono.start();
        ui::ajuste_polices(fenetre);
        const double juste = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        QPushButton surface;
        const QFont police = QApplication::font(&surface);
        chrono.restart();
        const auto normales = ui::mesure_largeurs(police, surface, false);
        const auto grasses = ui::mesure_largeurs(police, surface, true);
        const double toutes = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        std::printf("ajustement, tailles utiles : %.1f ms ; 2 x 201 tailles : %.1f ms (%d %d)\n",
                    juste, toutes, normales[13], grasses[13]);
        return 0;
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
        const double fenetre = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        const std::vector<std::string> trouves = recherche_par_identifiant(doc, argv[3]);
        chrono.restart();
        std::size_t n = 0;
        for (const std::string& id : trouves)
            n += decrit_espece(doc, id).masse_molaire.size();
        const double une_a_une = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        chrono.restart();
        for (const ligne_resultat& l : decrit_especes(doc, trouves))
            n += l.masse_molaire.size();
        const double en_un_passage = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        std::printf("%.1f ms (%zu trouvées ; description une à une %.1f ms, en un passage %.1f "
                    "ms ; %zu)\n",
                    fenetre, trouves.size(), une_a_une, en_un_passage, n);
        return 0;
    }
    return usage();
}
