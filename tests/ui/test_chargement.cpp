// The busy cursor and the "Chargement de …" window around the start-up load: shown while a
// base loads, gone before any message, dialog or the main window.
#include "commun/fixtures.hpp"
#include "suites.hpp"
#include "ui/chargement.hpp"

#include <QLabel>
#include <QtTest>

#include <deque>

namespace kelvarin::test_chargement {

namespace {

// Notes the text of every loading window that comes on screen.
class temoin_chargement : public QObject {
  public:
    temoin_chargement() { QCoreApplication::instance()->installEventFilter(this); }
    QStringList textes;

    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::Show &&
            objet->objectName() == QStringLiteral("chargement"))
            if (auto* texte = objet->findChild<QLabel*>(QStringLiteral("texte")))
                textes << texte->text();
        return false;
    }
};

bool fenetre_visible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("chargement") && w->isVisible()) return true;
    return false;
}

// What the user would see at some moment: a loading window, a busy cursor.
QString etat() {
    return QStringLiteral("%1 %2").arg(fenetre_visible() ? "fenêtre" : "-",
                                       QApplication::overrideCursor() ? "occupé" : "-");
}

} // namespace

class test_chargement : public QObject {
    Q_OBJECT

  private slots:
    void montre_et_cache() {
        ui::attente_chargement attente;
        temoin_chargement temoin;
        attente.montre(QStringLiteral("/tmp/grande.equ"), true);
        QCOMPARE(etat(), QStringLiteral("fenêtre occupé"));
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(temoin.textes, QStringList{"Chargement de grande.equ…"});
        attente.cache();
        QCOMPARE(etat(), QStringLiteral("- -"));
        attente.montre(QStringLiteral("/tmp/petite.equ"), false);
        QCOMPARE(etat(), QStringLiteral("- occupé"));
        attente.cache();
        attente.cache(); // twice does not restore a cursor set by someone else
        QCOMPARE(etat(), QStringLiteral("- -"));
    }

    // An unreadable base, its message, the dialog again, then the demo base.
    void demarrage_data() {
        QTest::addColumn<bool>("grande"); // every base counts as big
        QTest::addColumn<QStringList>("fenetres");
        QTest::newRow("grandes bases")
            << true << QStringList{"Chargement de atomes.ato…", "Chargement de base.equ…"};
        QTest::newRow("petites bases") << false << QStringList{};
    }

    void demarrage() {
        QFETCH(bool, grande);
        QFETCH(QStringList, fenetres);
        std::deque<std::string> choix = {test::chemin_donnees("atomes.ato"),
                                         test::chemin_donnees("base.equ")};
        QStringList vus; // the state at each dialog and each message
        auto choisit = [&]() -> std::optional<std::string> {
            vus << "dialogue " + etat();
            if (choix.empty()) return std::nullopt;
            std::string c = choix.front();
            choix.pop_front();
            return c;
        };
        auto montre = [&](const message_utilisateur& m) {
            vus << QString::fromStdString(m.titre) + " " + etat();
        };
        temoin_chargement temoin;
        document doc;
        const issue_demarrage issue =
            ui::demarre_avec_attente(doc, test::chemin_donnees("atomes.ato"), choisit, montre,
                                     grande ? 0 : ui::taille_chargement_visible);
        QVERIFY(issue.pret);
        QCOMPARE(vus, QStringList({"dialogue - -", "Hélas... - -", "dialogue - -"}));
        QCOMPARE(etat(), QStringLiteral("- -"));
        QCOMPARE(temoin.textes, fenetres);
        QCOMPARE(doc.liste_identifiants.size(), std::size_t(297));
    }
};

KELVARIN_SUITE_QT(test_chargement)

} // namespace kelvarin::test_chargement

#include "test_chargement.moc"
