/*
 * Runs the main window end to end: its buttons, undo and redo, shortcuts, saving, opening and
 * closing a base, the about box and the editing of a species. Tests of the main window build their
 * own on a freshly loaded document, so an edit made by one does not reach the next, and those that
 * may write a base work in a temporary folder. Message boxes and dialogs are answered by a
 * simulated user, which is given its replies before the action that opens them and is then asked
 * what it saw.
 */
#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "commun/fixtures.hpp"
#include "formats/chargement.hpp"
#include "model/edition.hpp"
#include "ui/a_propos.hpp"
#include "ui/centrage.hpp"
#include "ui/fenetre_principale.hpp"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace kelvarin::test_fenetre_principale {

// The class holds no data: its static helpers load a document, read a file and fill in a file
// dialog, and the rest of the state lives in each test.
class TestFenetrePrincipale : public QObject {
    Q_OBJECT

    static document demo() {
        // The document is built anew at each call and returned by value, so a window can sort or
        // edit its own without touching another test's.
        document doc;
        charge_document(doc, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"));
        return doc;
    }

    // A file that cannot be opened gives an empty array, so a startsWith or contains check on the
    // result fails for a missing file as well as for wrong contents.
    static QByteArray lit(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // fileNameEdit is the name Qt gives the input field of its own file dialog, so this needs that
    // dialog and not the desktop's native one. A failing QVERIFY here marks the test as failed but
    // returns only from this helper, not from the test that called it.
    static void tape_et_valide(QWidget& dialogue, const QString& nom) {
        auto* edit = dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(nom);
        QTest::keyClick(edit, Qt::Key_Return);
    }

  private slots:
    void boutons_du_menu_principal_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QColor>("couleur");
        // The caption colour of an ordinary button depends on the platform theme, so it is read
        // from a fresh button instead of being written as a constant.
        const QColor defaut = QPushButton().palette().color(QPalette::Active, QPalette::ButtonText);
        QTest::newRow("1") << "SpeedButtonModifElement"
                           << "Voir/Modifier une espèce" << QColor(0, 0x80, 0);
        QTest::newRow("2") << "SpeedButtonAjoutElement"
                           << "Ajouter une espèce" << QColor(0, 0, 0xFF);
        QTest::newRow("3") << "SpeedButton2"
                           << "Supprimer une espèce" << QColor(0xFF, 0, 0);
        QTest::newRow("4") << "SpeedButton1"
                           << "Lister les réactions de formation" << QColor(0x80, 0, 0);
        QTest::newRow("5") << "SpeedButton3"
                           << "Trier la base par ordre alphabétique" << QColor(0, 0x66, 0xCC);
        QTest::newRow("6") << "SpeedButtonSauveBase"
                           << "Sauvegarder la base" << defaut;
    }

    void boutons_du_menu_principal() {
        QFETCH(QString, nom);
        QFETCH(QString, legende);
        QFETCH(QColor, couleur);
        ui::TForm1 fenetre(demo());
        fenetre.show();
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // for the duration of the call only.
        QPushButton* b = fenetre.bouton(nom.toLatin1().constData());
        QVERIFY(b);
        QCOMPARE(b->text(), legende);
        QVERIFY(b->font().bold());
        // The colour is read from the Active group, like the default in the data rows, so the
        // result does not depend on whether the window is active while the test runs.
        QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText), couleur);
        QCOMPARE(b->height(), 50);
        // Anchored left and right: the buttons follow the window's width.
        const int avant = b->width();
        // The layout may follow the resize only once events are processed, so the width is polled:
        // 100 pixels more for the window must give 100 more for the button.
        fenetre.resize(fenetre.width() + 100, fenetre.height());
        QTRY_COMPARE(b->width(), avant + 100);
        // windowTitle() returns the text with its [*] placeholder, which Qt replaces by the
        // modified mark only when it shows the title.
        QCOMPARE(fenetre.windowTitle(),
                 QStringLiteral("Modificateur de la base de Tavrelon - base.equ[*]"));
    }

    // The title names the file and marks unsaved changes; "Annuler" and "Rétablir" (Ctrl+Z,
    // Ctrl+Shift+Z) take a command back and make it again, greyed when there is nothing to do.
    void titre_annuler_et_retablir() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        fenetre.activateWindow();
        // Shortcuts reach the actions only while their window is active, so the key presses below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        auto* annuler = fenetre.findChild<QAction*>(QStringLiteral("MenuItemAnnuler"));
        auto* retablir = fenetre.findChild<QAction*>(QStringLiteral("MenuItemRetablir"));
        QVERIFY(annuler && retablir);
        QCOMPARE(annuler->text(), QStringLiteral("Annuler"));
        QCOMPARE(retablir->text(), QStringLiteral("Rétablir"));
        QCOMPARE(fenetre.windowFilePath(),
                 QString::fromStdString(test::chemin_donnees("base.equ")));
        // The three flags are modified, can undo and can redo, in that order. Comparing them
        // together catches a step that updates one and forgets another.
        auto etat = [&] {
            return QList<bool>{fenetre.isWindowModified(), annuler->isEnabled(),
                               retablir->isEnabled()};
        };
        QCOMPARE(etat(), (QList<bool>{false, false, false}));
        // These lines are the reference for both directions: the sort and the redo must differ
        // from them, and the undo must give them back exactly.
        const std::vector<std::string> avant = fenetre.doc().lignes_base.vers_vecteur();

        test::clique(fenetre, "SpeedButton3");
        QCOMPARE(etat(), (QList<bool>{true, true, false}));
        QVERIFY(fenetre.doc().lignes_base.vers_vecteur() != avant);
        // The items keep their short text, so that the menu bar never grows; their tips name
        // the step, and the status bar says what was done, undone and redone.
        const int largeur_menu = fenetre.menuBar()->sizeHint().width();
        QCOMPARE(annuler->text(), QStringLiteral("Annuler"));
        QCOMPARE(annuler->toolTip(), QStringLiteral("Annuler le tri de la base"));
        QCOMPARE(fenetre.statusBar()->currentMessage(), QStringLiteral("Base triée"));

        QTest::keyClick(&fenetre, Qt::Key_Z, Qt::ControlModifier);
        // Undoing the only command returns to the state that was loaded, so the window must count
        // as unmodified again and not merely offer a redo.
        QCOMPARE(etat(), (QList<bool>{false, false, true}));
        QCOMPARE(retablir->text(), QStringLiteral("Rétablir"));
        QCOMPARE(retablir->toolTip(), QStringLiteral("Rétablir le tri de la base"));
        QCOMPARE(fenetre.statusBar()->currentMessage(), QStringLiteral("Annulé : le tri de la base"));
        QVERIFY(fenetre.doc().lignes_base.vers_vecteur() == avant);

        QTest::keyClick(&fenetre, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(etat(), (QList<bool>{true, true, false}));
        QCOMPARE(fenetre.statusBar()->currentMessage(), QStringLiteral("Rétabli : le tri de la base"));
        QVERIFY(fenetre.doc().lignes_base.vers_vecteur() != avant);
        // The width was measured after the sort. Comparing it after an undo and a redo shows that
        // the step's name did not find its way into the menu bar.
        QCOMPARE(fenetre.menuBar()->sizeHint().width(), largeur_menu);
    }

    // Ctrl+S writes the base to its own file at once; "Enregistrer sous…" asks, proposing
    // that file, and the title then names the file actually written.
    void ctrl_s_et_sauvegarder_sous() {
        QTemporaryDir dossier;
        const QString base = dossier.filePath(QStringLiteral("base.equ"));
        QVERIFY(QFile::copy(QString::fromStdString(test::chemin_donnees("base.equ")), base));
        // QFile::copy also copies the permissions, so a read-only fixture would give a read-only
        // copy and Ctrl+S could not write to it.
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
        document doc;
        // The document is loaded from the copy, because Ctrl+S writes to the file the base came
        // from and must not reach the fixture.
        charge_document(doc, test::chemin_donnees("atomes.ato"), base.toStdString());
        ui::TForm1 fenetre(std::move(doc));
        fenetre.show();
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        test::clique(fenetre, "SpeedButton3");
        QVERIFY(fenetre.isWindowModified());
        const int version = fenetre.doc().version_base; // the sort raised it once already

        // No reply is queued yet: a dialog or a message box opened by Ctrl+S would be recorded and
        // fail the checks below.
        test::utilisateur_simule utilisateur;
        QTest::keyClick(&fenetre, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(utilisateur.inattendues.empty());
        QVERIFY(utilisateur.boites.empty());
        QVERIFY(!fenetre.isWindowModified());
        // Saving raises the version by one itself, on top of the sort, and the file must hold the
        // raised number, not the one from before the save.
        QCOMPARE(fenetre.doc().version_base, version + 1);
        QVERIFY(lit(base).contains(QByteArray::number(version + 1)));
        QCOMPARE(fenetre.statusBar()->currentMessage(), QStringLiteral("Base écrite dans ") + base);

        QString propose;
        utilisateur.puis(QStringLiteral("SaveDialog1"), [&](QWidget& w) {
            // The proposed name is read before the field is overwritten, as the helper replaces
            // the text and closes the dialog.
            propose = w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            tape_et_valide(w, QStringLiteral("autre"));
        });
        // "Enregistrer sous…" (Ctrl+Shift+S, on every desktop) is the button's twin.
        QTest::keyClick(&fenetre, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(utilisateur.termine());
        QCOMPARE(propose, QStringLiteral("base.equ"));
        QCOMPARE(fenetre.windowTitle(),
                 QStringLiteral("Modificateur de la base de Tavrelon - autre.equ[*]"));
        // The document must take the new name as well as the title, since that name says where the
        // base now lives. The name was typed as "autre", so the extension is added on the way.
        QCOMPARE(QString::fromStdString(fenetre.doc().nom_fichier_base),
                 dossier.filePath(QStringLiteral("autre.equ")));
        QVERIFY(lit(dossier.filePath(QStringLiteral("autre.equ"))).startsWith("<Version>"));
    }

    void ouvrir_une_base_data() {
        QTest::addColumn<QString>("fichier"); // in the temporary folder
        QTest::addColumn<QString>("reponse"); // to the question about unsaved changes
        QTest::addColumn<bool>("ouverte");
        QTest::addColumn<QStringList>("boites");
        const QString question =
            QStringLiteral("La base a été modifiée. Voulez-vous enregistrer les modifications ?");
        QTest::newRow("ne pas enregistrer")
            << "autre.equ" << "Ne pas enregistrer" << true << QStringList{question};
        QTest::newRow("annuler") << "autre.equ" << "Annuler" << false << QStringList{question};
        // A file that does not read costs no question, and the base in the window stays.
        QTest::newRow("illisible") << "illisible.equ" << "" << false
                                   << QStringList{QStringLiteral("Impossible de charger ")};
    }

    // "Fichier" → "Ouvrir une base…" (Ctrl+O) puts another base in the window once the
    // changes of the open one are dealt with; the base left is among the recent ones, which
    // opens it again; Ctrl+Q closes the window.
    void ouvrir_une_base() {
        QFETCH(QString, fichier);
        QFETCH(QString, reponse);
        QFETCH(bool, ouverte);
        QFETCH(QStringList, boites);
        QTemporaryDir dossier;
        const QString premiere = QString::fromStdString(test::chemin_donnees("base.equ"));
        const QString autre = dossier.filePath(QStringLiteral("autre.equ"));
        QVERIFY(QFile::copy(premiere, autre));
        {
            // The inner block closes the file at its end, so that its contents are on disk before
            // the window tries to load it.
            QFile f(dossier.filePath(QStringLiteral("illisible.equ")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("pas une base\n");
        }
        ui::TForm1 fenetre(demo());
        fenetre.show();
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        // The sort provides the unsaved change that the question is about.
        test::clique(fenetre, "SpeedButton3");
        QVERIFY(fenetre.isWindowModified());

        test::utilisateur_simule utilisateur;
        // The empty reply of the unreadable case is not queued, as no question is expected there.
        if (!reponse.isEmpty()) utilisateur.reponses_boites = {reponse};
        utilisateur.puis(QStringLiteral("OpenDialog1"),
                         [&](QWidget& w) { tape_et_valide(w, dossier.filePath(fichier)); });
        QTest::keyClick(&fenetre, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QStringList vues;
        // Each message is cut to the length of the expected one at the same position: "Impossible
        // de charger " keeps the first 22 characters and drops the path. A message beyond the
        // expected list is cut to nothing but still adds an entry, so the comparison fails on the
        // number of boxes.
        for (const auto& b : utilisateur.boites)
            vues << b.texte.left(boites.value(vues.size()).size());
        QCOMPARE(vues, boites);
        QCOMPARE(fenetre.windowFilePath(), ouverte ? autre : premiere);
        QCOMPARE(fenetre.isWindowModified(), !ouverte);
        // The undo history must be empty once another base is open, as its commands were recorded
        // for the lines of the previous one. When the opening is given up, the sort can still be
        // undone.
        QCOMPARE(fenetre.historique().canUndo(), !ouverte);
        // The cases that keep the first base stop here; what follows needs the second one to be
        // open.
        if (!ouverte) return;
        QCOMPARE(fenetre.statusBar()->currentMessage(), QStringLiteral("Base ouverte : ") + autre);
        // The latest base comes first, so the base that was left is at index 1, the entry
        // triggered below.
        QCOMPARE(fenetre.recentes().liste(),
                 (std::vector<std::string>{autre.toStdString(), premiere.toStdString()}));

        auto* recentes = fenetre.findChild<QMenu*>(QStringLiteral("MenuBasesRecentes"));
        QVERIFY(recentes && recentes->isEnabled());
        QCOMPARE(recentes->actions().size(), 2);
        recentes->actions().at(1)->trigger();
        QCOMPARE(fenetre.windowFilePath(), premiere);
        QCOMPARE(utilisateur.boites.size(), std::size_t(1)); // nothing to save: nothing asked

        // The window is activated again before the shortcut, since Ctrl+Q has no effect on a
        // window that is not active.
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        QTest::keyClick(&fenetre, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!fenetre.isVisible());
    }

    // A recent base is listed by its whole path, an "&" in it included.
    void base_recente_au_nom_avec_esperluette() {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("a&b.equ"));
        QVERIFY(QFile::copy(QString::fromStdString(test::chemin_donnees("base.equ")), chemin));
        ui::TForm1 fenetre(demo());
        // The base is opened by a direct call, without the file dialog, because only the way the
        // menu writes its path matters here.
        fenetre.ouvre_base(chemin.toStdString());
        QCOMPARE(fenetre.windowFilePath(), chemin);
        auto* recentes = fenetre.findChild<QMenu*>(QStringLiteral("MenuBasesRecentes"));
        QVERIFY(recentes && !recentes->actions().isEmpty());
        // In a menu text a single & marks a shortcut letter and is not drawn, so it has to be
        // doubled: a&b.equ is stored as a&&b.equ. iconText() must still give the path with one.
        // The copy is there because replace() changes the string it is called on.
        QCOMPARE(recentes->actions().first()->text(), QString(chemin).replace("&", "&&"));
        QCOMPARE(recentes->actions().first()->iconText(), chemin);
    }

    void fermeture_data() {
        QTest::addColumn<bool>("modifiee");
        QTest::addColumn<QString>("reponse"); // to the question asked before closing
        QTest::addColumn<QString>("nom");     // typed in the save dialog
        QTest::addColumn<bool>("fermee");
        QTest::addColumn<bool>("ecrite");
        QTest::addColumn<QStringList>("boites");
        const QString question =
            QStringLiteral("La base a été modifiée. Voulez-vous enregistrer les modifications ?");
        QTest::newRow("annuler") << true << "Annuler"
                                 << "" << false << false << QStringList{question};
        QTest::newRow("ne pas enregistrer") << true << "Ne pas enregistrer"
                                            << "" << true << false << QStringList{question};
        // The relative name must end up in the folder of the base, which is where the test looks
        // for sortie.equ.
        QTest::newRow("enregistrer") << true << "Enregistrer"
                                     << "sortie.equ" << true << true << QStringList{question};
        // /proc takes no new file: the write fails whoever runs the test, root included.
        QTest::newRow("ecriture impossible")
            << true << "Enregistrer"
            << "/proc/sortie.equ" << false << false
            << QStringList{question, QStringLiteral("Sauvegarde impossible")};
        // Without a change there is neither a question nor a dialog, so the reply and the name
        // stay empty and the window closes at once.
        QTest::newRow("sans modification") << false << ""
                                           << "" << true << false << QStringList{};
    }

    void fermeture() {
        QFETCH(bool, modifiee);
        QFETCH(QString, reponse);
        QFETCH(QString, nom);
        QFETCH(bool, fermee);
        QFETCH(bool, ecrite);
        QFETCH(QStringList, boites);
        QTemporaryDir dossier;
        const QString base = dossier.filePath(QStringLiteral("base.equ"));
        QVERIFY(QFile::copy(QString::fromStdString(test::chemin_donnees("base.equ")), base));
        const QByteArray original = lit(base);
        document doc;
        charge_document(doc, test::chemin_donnees("atomes.ato"), base.toStdString());
        ui::TForm1 fenetre(std::move(doc));
        fenetre.show();
        // The species is removed straight from the document, without a button or the undo history,
        // so close() has to notice a change that did not come through the window's own commands.
        // The count of 1 makes sure there was something to remove.
        if (modifiee) QCOMPARE(supprime_especes_document(fenetre.doc(), {"CO2(g)"}), 1u);

        test::utilisateur_simule utilisateur;
        if (!reponse.isEmpty()) utilisateur.reponses_boites = {reponse};
        if (!nom.isEmpty())
            utilisateur.puis(QStringLiteral("SaveDialog1"),
                             [&](QWidget& w) { tape_et_valide(w, nom); });
        // close() returns false when the window refuses to close. The question and the save dialog
        // are dealt with during this call, so the replies had to be queued above.
        QCOMPARE(fenetre.close(), fermee);
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(fenetre.isVisible(), !fermee);
        QStringList vues;
        for (const auto& b : utilisateur.boites)
            vues << b.texte;
        QCOMPARE(vues, boites);
        if (!boites.isEmpty()) {
            QCOMPARE(utilisateur.boites[0].titre, QStringLiteral("Attention"));
            QStringList legendes = utilisateur.boites[0].boutons;
            // Button order in a message box varies with the platform, so the captions are sorted
            // before they are compared.
            legendes.sort();
            QCOMPARE(legendes, (QStringList{"Annuler", "Enregistrer", "Ne pas enregistrer"}));
        }
        // The base it was loaded from must be untouched in each case, even when the user saves,
        // because the save goes to the name typed.
        QCOMPARE(lit(base), original);
        const QString sortie = dossier.filePath(QStringLiteral("sortie.equ"));
        QCOMPARE(QFile::exists(sortie), ecrite);
        if (ecrite) {
            QVERIFY(lit(sortie).startsWith("<Version>"));
            // The line breaks on both sides match the species only as a whole line, so a longer
            // name that contains CO2(g) does not count.
            QVERIFY(!lit(sortie).contains("\nCO2(g)\n"));
        }
    }

    // Tab reaches every command that can run; the one with the focus is framed and keeps its
    // caption colour, and the mouse over a button changes its look too.
    void focus_et_survol_visibles() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        fenetre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        QPushButton* premier = fenetre.bouton("SpeedButton2");
        premier->setFocus(Qt::TabFocusReason);
        // From "Supprimer", Tab follows the buttons down the window, skipping any disabled one.
        QStringList attendu;
        // The expected order is built from the enabled buttons only, because Tab skips a disabled
        // one and which are enabled depends on the window.
        for (const char* nom :
             {"SpeedButton2", "SpeedButton1", "SpeedButton3", "SpeedButtonSauveBase"})
            if (fenetre.bouton(nom)->isEnabled()) attendu << QLatin1String(nom);
        QStringList ordre;
        for (qsizetype i = 0; i < attendu.size(); ++i) {
            // The focused name is noted before Tab is pressed, so the first entry is the button
            // focused above, and where the last Tab lands is not checked.
            ordre << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(ordre, attendu);

        QPushButton* b = fenetre.bouton("SpeedButton2");
        // The focus is moved elsewhere and the mouse to the bottom left corner, so that the
        // picture at rest shows neither effect.
        fenetre.bouton("SpeedButton3")->setFocus();
        QTest::mouseMove(&fenetre, QPoint(1, fenetre.height() - 1));
        const QImage repos = b->grab().toImage();
        b->setFocus(Qt::TabFocusReason);
        const QImage focus = b->grab().toImage();
        QVERIFY(focus != repos);
        // The focus leaves the button again before the mouse comes over it, so that a difference
        // from the picture at rest is due to the mouse alone.
        fenetre.bouton("SpeedButton3")->setFocus();
        QTest::mouseMove(b, b->rect().center());
        QTRY_VERIFY(b->underMouse());
        QVERIFY(b->grab().toImage() != repos);

        // The caption is still drawn in the button's red (edges are smoothed, hence the margin).
        int rouges = 0;
        for (int y = 0; y < focus.height(); ++y)
            for (int x = 0; x < focus.width(); ++x) {
                // A pixel counts when it is nearly opaque and close to pure red: (255, 0, 0)
                // passes, while a smoothed edge such as (255, 128, 128) does not. The comparison
                // adds 0 or 1 to the total, and more than 20 such pixels are asked for, so a stray
                // one does not pass for a caption.
                const QColor c = focus.pixelColor(x, y);
                rouges += c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        QVERIFY(rouges > 20);
    }

    // The controls are stacked 12 pixels apart from the top; OK follows the last line.
    void a_propos_empile_a_12_pixels() {
        ui::TForm10 boite(nullptr);
        boite.show();
        QVERIFY(QTest::qWaitForWindowExposed(&boite));
        QList<QWidget*> controles;
        for (QLabel* l : boite.findChildren<QLabel*>())
            controles << l;
        controles << boite.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        // findChildren() does not list the controls by position, so they are sorted from top to
        // bottom before the gaps are measured.
        std::sort(controles.begin(), controles.end(),
                  [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        QCOMPARE(controles.first()->y(), 12);
        // bottom() is the last pixel row inside a control, hence the extra 1. A control at y = 12
        // with a height of 20 has its bottom at 31, and the next one at 44 leaves 44 - 31 - 1 = 12
        // pixels.
        for (int i = 1; i < controles.size(); ++i)
            QCOMPARE(controles[i]->y() - controles[i - 1]->geometry().bottom() - 1, 12);
        QCOMPARE(controles.last()->objectName(), QStringLiteral("BitBtn1"));
        QCOMPARE(controles.last()->size(), QSize(219, 80));
    }

    void version_de_la_base_montre_version_et_date() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        QCOMPARE(QString::fromStdString(ui::message_version(fenetre.doc()).texte),
                 QStringLiteral("Version 1 du 15-12-26 10:00:00"));
        // The simulated user must exist before the menu item is triggered, as the message box has
        // to be seen and closed during that call.
        test::utilisateur_simule utilisateur;
        fenetre.findChild<QAction*>(QStringLiteral("MenuItem2"))->trigger();
        QCOMPARE(utilisateur.boites.size(), std::size_t(1));
        QCOMPARE(utilisateur.boites[0].titre, QStringLiteral("Version chargée"));
        QCOMPARE(utilisateur.boites[0].texte, QStringLiteral("Version 1 du 15-12-26 10:00:00"));
    }

    void a_propos_deux_fois_centre() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        // The whole screen is used, not the part left free by panels, so the expected position
        // does not depend on the desktop's bars.
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        // The second pass checks that the box is centred and sized again when reopened, and not
        // left wherever a first showing put it. The simulated user is created inside the loop, so
        // each pass starts without earlier replies or records.
        for (int fois = 0; fois < 2; ++fois) {
            QString premier_label;
            QPoint position;
            test::utilisateur_simule utilisateur;
            QString titre;
            QSize taille;
            utilisateur.puis(QStringLiteral("TForm10"), [&](QWidget& w) {
                // The values are copied while the box is open, as the last step closes it and the
                // comparisons come after that.
                premier_label = w.findChild<QLabel*>(QStringLiteral("Label1"))->text();
                position = w.pos();
                titre = w.windowTitle();
                taille = w.size();
                test::clique(w, "BitBtn1");
            });
            fenetre.findChild<QAction*>(QStringLiteral("MenuItem1"))->trigger();
            QVERIFY(utilisateur.termine());
            QVERIFY(utilisateur.inattendues.empty());
            QCOMPARE(titre, QStringLiteral("A propos de kelvarin..."));
            QCOMPARE(taille, QSize(709, 359));
            QCOMPARE(premier_label, QStringLiteral("Kelvarin, version 1.05 du 05/08/2023"));
            // The screen's corner is added because a primary screen need not start at (0, 0) on a
            // desktop with several. The expected point uses the same centring function as its
            // reference, so its arithmetic is not what is tested here.
            QCOMPARE(position,
                     ecran.topLeft() + ui::position_centree(QSize(709, 359), ecran.size()));
        }
    }

    // "Voir/Modifier une espèce" end to end: chooser, edit dialog filled from the record, OK
    // stores the change; the command's state lives with the window between runs.
    void voir_modifier_une_espece() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        QPushButton* b = fenetre.bouton("SpeedButtonModifElement");
        QVERIFY(b->isEnabled());
        test::utilisateur_simule utilisateur;
        QString titre_choix, logk;
        // The two replies are queued in the order the dialogs appear: the chooser first, then the
        // edit dialog that its OK button leads to.
        utilisateur.puis(QStringLiteral("Tchoix_element"), [&](QWidget& w) {
            titre_choix = w.windowTitle();
            w.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Calcite(s)"));
            test::clique(w, "BitBtn1");
        });
        utilisateur.puis(QStringLiteral("Tmodif_element"), [&](QWidget& w) {
            // The log K is read before the dialog is validated, to show that the fields were
            // filled from the chosen record; only the synonym is changed.
            logk = w.findChild<QLineEdit*>(QStringLiteral("Edit_logk"))->text();
            w.findChild<QLineEdit*>(QStringLiteral("Edit_synonyme"))
                ->setText(QStringLiteral("Calcaire"));
            test::clique(w, "BitBtn1");
        });
        b->click();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        // An empty list of message boxes shows that the change was accepted without a warning or a
        // question.
        QVERIFY(utilisateur.boites.empty());
        QCOMPARE(titre_choix, QStringLiteral("Choix de l'élément à modifier"));
        QCOMPARE(logk, QStringLiteral("8.45"));
        const document& doc = fenetre.doc();
        // indice_mineral() counts from 1 while the table is indexed from 0, hence the - 1: the
        // first mineral, number 1, is at index 0.
        QCOMPARE(doc.table_mineraux[doc.indice_mineral("Calcite(s)") - 1].synonyme,
                 std::string("Calcaire"));
    }
};

// As the class is declared in a .cpp, its generated .moc has to be included after it, which the
// last line does.
KELVARIN_SUITE_QT(TestFenetrePrincipale)

} // namespace kelvarin::test_fenetre_principale

#include "test_fenetre_principale.moc"
