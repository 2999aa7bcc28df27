/*
 * Checks the dialog that picks a species, its two searches, the list of species to delete, and the
 * deletion they lead to from the main window. Modal dialogs block their caller, so a test first
 * queues one step per expected window on a simulated user, then opens the dialog and afterwards
 * compares what is left. Tests of focus, clicks and keys use show() instead and act on the dialog
 * directly. The choice dialog's tests share one document, while the deletion test builds its own
 * because it changes it. In the dialog, the edit box, the list selection and the identifier
 * returned have to stay in step.
 */
#include "suites.hpp"
#include "ui/choix_element.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/liste_suppression.hpp"
#include "utilisateur_simule.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace kelvarin::test_choix_element {
using test::clique;
using test::ferme_avec;

namespace {

// Reads the selection, not the current row, which Qt tracks separately. An empty string means that
// nothing is selected, so comparing with a name also proves that a row is selected.
QString selection(const QListWidget& liste) {
    const auto choisis = liste.selectedItems();
    return choisis.isEmpty() ? QString() : choisis.first()->text();
}

// In a search dialog: types `texte`, presses "Chercher" and picks the row `ligne`.
std::function<void(QWidget&)> cherche_et_prend(QString texte, int ligne) {
    // Captured by value: the step runs when the search window opens, long after this function has
    // returned.
    return [texte, ligne](QWidget& recherche) {
        recherche.findChild<QLineEdit*>("Editformulebrute")->setText(texte);
        clique(recherche, "BitBtn1");
        auto* grille = recherche.findChild<QTableView*>("sgreactifs");
        // Cells are not widgets, so the click goes to the viewport, at the centre of the rectangle
        // the view gives for that cell. Rows count from 0. This single click has to end the search
        // by itself, since the callers queue the next window right after it.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                          grille->visualRect(grille->model()->index(ligne, 0)).center());
    };
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of its "_data" twin. The
// document is built once, with the object, and serves every test here that opens the choice
// dialog, so those tests must leave it unchanged.
class test_choix_element : public QObject {
    Q_OBJECT
    document doc = test::document_ui();

  private slots:
    void creation() {
        // Guards the fixture: with an empty document the comparison of the two lists below would
        // pass without proving anything.
        QVERIFY(!doc.table_base.empty());
        ui::Tchoix_element choix(nullptr, doc);
        QCOMPARE(choix.windowTitle(), QString("Choix de l'élément à modifier"));
        QCOMPARE(choix.size(), QSize(628, 337));
        QStringList attendus;
        for (const auto& id : doc.liste_identifiants)
            attendus << QString::fromStdString(id);
        // The comparison includes the order, so row n of the list is entry n of
        // liste_identifiants. The tests that click on a row number rely on it.
        QCOMPARE(test::textes_liste(*choix.findChild<QListWidget*>("ListBox1")), attendus);
        // The gas is not offered for choice, although the deletion test below shows that it can be
        // deleted along with a species.
        QVERIFY(!attendus.contains("CO2(g)"));
        QCOMPARE(choix.findChild<QLabel*>("Label1")->text(),
                 QString("Choisissez l'espèce dans la liste ci-dessous:"));
        QCOMPARE(choix.findChild<QLabel*>("Label2")->text(),
                 QString("Ou faites une recherche par formule brute:"));
        QCOMPARE(choix.findChild<QLabel*>("Label3")->text(), QString("Element choisi:"));
        QCOMPARE(choix.findChild<QPushButton*>("BitBtn1")->text(), QString("&OK"));
        // The default button is what lets Enter in the edit box confirm the dialog, as the
        // "Entrée" case below does.
        QVERIFY(choix.findChild<QPushButton*>("BitBtn1")->isDefault());
        QCOMPARE(choix.findChild<QPushButton*>("BitBtn2")->text(), QString("Annuler"));
    }

    void ok_et_annulations_data() {
        QTest::addColumn<QString>("tape");      // text typed into Edit1, or "#n" to click row n
        QTest::addColumn<QString>("fermeture"); // "ok", "annuler", "echap" or "fermeture"
        QTest::addColumn<int>("resultat");
        QTest::addColumn<QString>("choisi");
        // OK does not insist on a choice: an empty box is accepted and gives an empty identifier,
        // not the "Avant" of the first use. The caller has to expect that.
        QTest::newRow("OK boîte vide") << ""
                                       << "ok" << int(QDialog::Accepted) << "";
        // This name is not in the list, yet it comes back exactly as typed: the dialog does not
        // limit the answer to known species.
        QTest::newRow("OK tapé à la main") << "Inconnu(aq)"
                                           << "ok" << int(QDialog::Accepted) << "Inconnu(aq)";
        // Row 2 is the third entry: after H[+] and CO3[2-] comes Na[+].
        QTest::newRow("OK après un clic dans la liste")
            << "#2"
            << "ok" << int(QDialog::Accepted) << "Na[+]";
        QTest::newRow("Entrée") << "H2O"
                                << "entree" << int(QDialog::Accepted) << "H2O";
        // "H2O" is in the box when the dialog is cancelled, so getting "Avant" back shows that the
        // identifier is not simply read from the box's last text.
        QTest::newRow("Annuler") << "H2O"
                                 << "annuler" << int(QDialog::Rejected) << "Avant";
        QTest::newRow("Echap") << "H2O"
                               << "echap" << int(QDialog::Rejected) << "Avant";
        QTest::newRow("case de fermeture") << "H2O"
                                           << "fermeture" << int(QDialog::Rejected) << "Avant";
    }

    // The first use ends with OK on "Avant"; the second use is the case under test, so a
    // cancelled second use must leave "Avant".
    void ok_et_annulations() {
        QFETCH(QString, tape);
        QFETCH(QString, fermeture);
        QFETCH(int, resultat);
        QFETCH(QString, choisi);
        // One object for both uses: what the first exec() leaves behind is exactly what the second
        // is tested against.
        ui::Tchoix_element choix(nullptr, doc);
        auto* edit = choix.findChild<QLineEdit*>("Edit1");
        test::utilisateur_simule utilisateur;
        utilisateur.puis("Tchoix_element", [](QWidget& f) {
            f.findChild<QLineEdit*>("Edit1")->setText("Avant");
            clique(f, "BitBtn1");
        });
        // The captures by reference hold because this step runs inside the second exec() below,
        // while the locals of this function are still alive.
        utilisateur.puis("Tchoix_element", [&](QWidget& f) {
            // "#2" gives mid(1) = "2", hence row 2. Any text without the leading "#" is put in the
            // box as it is.
            if (tape.startsWith('#')) {
                auto* liste = f.findChild<QListWidget*>("ListBox1");
                const int ligne = tape.mid(1).toInt();
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                                  liste->visualItemRect(liste->item(ligne)).center());
            } else {
                edit->setText(tape);
            }
            // The button cases press the real buttons and the key cases send the key to the edit
            // box. "fermeture" matches none of the names compared and falls to the last branch,
            // which closes the window.
            if (fermeture == "ok")
                clique(f, "BitBtn1");
            else if (fermeture == "annuler")
                clique(f, "BitBtn2");
            else if (fermeture == "entree")
                QTest::keyClick(edit, Qt::Key_Return);
            else if (fermeture == "echap")
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                f.close();
        });
        // The first use has to be accepted, or "Avant" would never become the earlier choice that
        // a cancelled second use must give back.
        QCOMPARE(choix.exec(), int(QDialog::Accepted));
        QCOMPARE(choix.exec(), resultat);
        QVERIFY(utilisateur.termine());
        QCOMPARE(choix.identifiant_choisi(), choisi);
        QVERIFY(utilisateur.inattendues.empty());
    }

    // A pick in either search lands in the edit box and moves the list selection; a search
    // closed without a pick leaves both as they were.
    void recherches() {
        ui::Tchoix_element choix(nullptr, doc);
        auto* edit = choix.findChild<QLineEdit*>("Edit1");
        auto* liste = choix.findChild<QListWidget*>("ListBox1");
        test::utilisateur_simule utilisateur;
        // SpeedButton3 opens TForm9 and SpeedButton1 opens TForm4. The choice dialog needs a step
        // of its own between two searches, to press the next button once the previous search has
        // closed.
        utilisateur.puis("Tchoix_element", ferme_avec("SpeedButton3"));
        utilisateur.puis("TForm9", cherche_et_prend("acide", 1));
        // A QCOMPARE that fails here returns from the lambda only, so the click that opens the
        // next search is then skipped.
        utilisateur.puis("Tchoix_element", [&](QWidget& f) {
            QCOMPARE(edit->text(), QString("Acide_glutarique"));
            QCOMPARE(selection(*liste), QString("Acide_glutarique"));
            clique(f, "SpeedButton1");
        });
        // The second pick replaces the first: "Acide_glutarique" gives way to "Natron", which has
        // to survive the two searches abandoned after it.
        utilisateur.puis("TForm4", cherche_et_prend("Na2CO3", 1));
        utilisateur.puis("Tchoix_element", ferme_avec("SpeedButton1"));
        utilisateur.puis("TForm4", ferme_avec("BitBtn2"));
        utilisateur.puis("Tchoix_element", ferme_avec("SpeedButton3"));
        // Closed by the window's own close, where the search before it was left with a button:
        // both ways out must count as no pick.
        utilisateur.puis("TForm9", [](QWidget& f) { f.close(); });
        utilisateur.puis("Tchoix_element", ferme_avec("BitBtn1"));
        QCOMPARE(choix.exec(), int(QDialog::Accepted));
        QVERIFY(utilisateur.termine());
        QCOMPARE(choix.identifiant_choisi(), QString("Natron"));
        QCOMPARE(selection(*liste), QString("Natron"));
        QVERIFY(utilisateur.boites.empty());
        QVERIFY(utilisateur.inattendues.empty());
    }

    // Typed text, then a click on the entry that is already selected: the entry wins, as it
    // does for any other entry.
    void clic_sur_l_entree_choisie_data() {
        QTest::addColumn<int>("avant"); // row selected before typing; -1: none
        QTest::addColumn<int>("clic");
        // Clicking the current row changes neither the current row nor the selection, so Qt sends
        // no change signal. The box can only follow if the dialog also reacts to the click itself.
        QTest::newRow("entrée déjà choisie") << 2 << 2;
        QTest::newRow("autre entrée") << 2 << 3;
        QTest::newRow("aucune entrée choisie") << -1 << 0;
    }

    void clic_sur_l_entree_choisie() {
        QFETCH(int, avant);
        QFETCH(int, clic);
        ui::Tchoix_element choix(nullptr, doc);
        // show() returns at once, unlike exec(), so the clicks below are made straight from the
        // test without a simulated user.
        choix.show();
        auto* liste = choix.findChild<QListWidget*>("ListBox1");
        auto* edit = choix.findChild<QLineEdit*>("Edit1");
        if (avant >= 0)
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualItemRect(liste->item(avant)).center());
        // No entry has this text, so the box can only end up with an entry's name if the click
        // below rewrote it.
        edit->setText("tapé à la main");
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->item(clic)).center());
        QCOMPARE(edit->text(), liste->item(clic)->text());
        QCOMPARE(selection(*liste), liste->item(clic)->text());
    }

    // The list has the focus when the dialog opens: a name typed there is kept as typed (the
    // list's own search made "Inconnu" the first entry starting with "I"), a click before it
    // included; the arrows still walk the list.
    void taper_depuis_la_liste_data() {
        QTest::addColumn<int>("clic"); // row clicked first; -1: none
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("choisi");
        QTest::newRow("nom absent de la liste") << -1 << "Inconnu" << "Inconnu";
        QTest::newRow("après un clic") << 2 << "Inconnu" << "Inconnu";
        // "H2" is also the beginning of "H2O": the typed text must be neither completed nor
        // replaced by the entry it starts.
        QTest::newRow("début d'un nom de la liste") << -1 << "H2" << "H2";
        // From row 2, Na[+], one Down leads to row 3, H2O.
        QTest::newRow("flèche") << 2 << "↓" << "H2O";
    }
    void taper_depuis_la_liste() {
        QFETCH(int, clic);
        QFETCH(QString, tape);
        QFETCH(QString, choisi);
        ui::Tchoix_element choix(nullptr, doc);
        choix.show();
        choix.activateWindow();
        // QApplication::focusWidget() is null as long as no window of the program is active, so
        // the keys below would have no receiver without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&choix));
        auto* liste = choix.findChild<QListWidget*>("ListBox1");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(liste));
        if (clic >= 0)
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualItemRect(liste->item(clic)).center());
        // Key by key to the widget that has the focus, as a keyboard does.
        for (const QChar c : tape) {
            // U+2193 is the arrow written in the data row and stands for the Down key. The focus
            // widget is asked for again at each key, so that a letter that moves the focus sends
            // the next ones to the new place.
            if (c == QChar(0x2193))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The dialog was not run with exec(), so its outcome is read from its visibility and from
        // result().
        QVERIFY(!choix.isVisible());
        QCOMPARE(choix.result(), int(QDialog::Accepted));
        QCOMPARE(choix.identifiant_choisi(), choisi);
    }

    // Every control but the separator is reached with Tab, the two searches included, and a
    // search button is pressed with Space or Enter.
    void tab_atteint_les_recherches() {
        ui::Tchoix_element choix(nullptr, doc);
        choix.show();
        choix.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&choix));
        choix.findChild<QListWidget*>("ListBox1")->setFocus(Qt::TabFocusReason);
        QStringList ordre;
        // The name is noted before Tab is pressed. Six rounds therefore list six controls, and the
        // sixth Tab has to bring the focus back to the list, which is checked after the loop.
        for (int i = 0; i < 6; ++i) {
            ordre << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(ordre, QStringList({"ListBox1", "SpeedButton1", "SpeedButton3", "Edit1", "BitBtn1",
                                     "BitBtn2"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ListBox1"));

        for (const Qt::Key touche : {Qt::Key_Space, Qt::Key_Return}) {
            // A new simulated user for each key, so that the step played for Space cannot count
            // for Enter.
            test::utilisateur_simule utilisateur;
            bool ouverte = false;
            utilisateur.puis("TForm9", [&](QWidget& f) {
                ouverte = true;
                f.close();
            });
            auto* bouton = choix.findChild<QPushButton*>("SpeedButton3");
            bouton->setFocus(Qt::TabFocusReason);
            QTest::keyClick(bouton, touche);
            // Runs the event loop until the step has been played, so the check does not depend on
            // the search opening within the key press itself.
            QTRY_VERIFY(utilisateur.termine());
            QVERIFY(ouverte);
            QVERIFY(choix.isVisible()); // Enter pressed the search, not OK
        }

        // After a pick the focus is in the box, where Enter confirms it.
        test::utilisateur_simule utilisateur;
        utilisateur.puis("TForm9", cherche_et_prend("acide", 1));
        auto* bouton = choix.findChild<QPushButton*>("SpeedButton3");
        bouton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bouton, Qt::Key_Return);
        QTRY_VERIFY(utilisateur.termine());
        auto* edit = choix.findChild<QLineEdit*>("Edit1");
        // Asks the dialog for its own focus child rather than the application, so the answer holds
        // even if the window has not become active again since the search closed.
        QCOMPARE(choix.focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!choix.isVisible());
        QCOMPARE(choix.result(), int(QDialog::Accepted));
        QCOMPARE(choix.identifiant_choisi(), QString("Acide_glutarique"));
    }

    void liste_de_suppression() {
        // The names are shown as received and in the same order, the gas included, although the
        // choice dialog does not offer it.
        ui::TForm8 f(nullptr, {"CO3[2-]", "HCO3[-]", "CO2(g)"});
        QCOMPARE(f.windowTitle(), QString("Liste des espèces à supprimer"));
        QCOMPARE(f.size(), QSize(774, 352));
        QCOMPARE(f.findChild<QLabel*>("Label1")->text(),
                 QString("L'espéce à supprimer intervenant dans la réaction de formation des "
                         "espèces suivantes,"));
        QCOMPARE(f.findChild<QLabel*>("Label2")->text(),
                 QString("celles-ci doivent elles aussi être supprimées:"));
        QCOMPARE(test::textes_liste(*f.findChild<QListWidget*>("ListBox1")),
                 QStringList({"CO3[2-]", "HCO3[-]", "CO2(g)"}));
        QCOMPARE(f.findChild<QPushButton*>("BitBtn1")->text(), QString("Confirmer"));
        QVERIFY(f.findChild<QPushButton*>("BitBtn1")->isDefault());
        QCOMPARE(f.findChild<QPushButton*>("BitBtn2")->text(), QString("Annuler"));
    }

    // The main window's button through the real dialogs, as a user would do it.
    void supprimer_depuis_la_fenetre_data() {
        QTest::addColumn<QString>("bouton"); // of TForm8
        QTest::addColumn<QStringList>("restants");
        // Deleting HCO3[-] also takes Acide_glutarique and Acetate[-], so six of the nine
        // identifiers remain. CO2(g) goes too but was never in this list, hence the separate check
        // on table_gazeux.
        QTest::newRow("Confirmer")
            << "BitBtn1" << QStringList{"H[+]", "CO3[2-]", "Na[+]", "H2O", "NaCO3[-]", "Natron"};
        QTest::newRow("Annuler") << "BitBtn2"
                                 << QStringList{"H[+]",   "CO3[2-]",          "Na[+]",
                                                "H2O",    "HCO3[-]",          "NaCO3[-]",
                                                "Natron", "Acide_glutarique", "Acetate[-]"};
    }

    void supprimer_depuis_la_fenetre() {
        QFETCH(QString, bouton);
        QFETCH(QStringList, restants);
        // A fresh document: the "Confirmer" case deletes species, which the other tests still need
        // in the shared one.
        ui::TForm1 fenetre(test::document_ui());
        fenetre.show();
        QPushButton* supprimer = fenetre.bouton("SpeedButton2");
        QVERIFY(supprimer->isEnabled());
        QStringList montree;
        test::utilisateur_simule utilisateur;
        utilisateur.puis("Tchoix_element", [](QWidget& f) {
            auto* liste = f.findChild<QListWidget*>("ListBox1");
            // Setting the current row from code, without a mouse click, must be enough for OK to
            // return this species. first() needs a match, so the fixture must contain HCO3[-].
            liste->setCurrentItem(liste->findItems("HCO3[-]", Qt::MatchExactly).first());
            clique(f, "BitBtn1");
        });
        utilisateur.puis("TForm8", [&](QWidget& f) {
            montree = test::textes_liste(*f.findChild<QListWidget*>("ListBox1"));
            clique(f, qPrintable(bouton));
        });
        // The two dialogs open and close within this click, which is why termine() is checked
        // right after it without waiting. The steps must therefore be queued before it.
        supprimer->click();
        QVERIFY(utilisateur.termine());
        // The chosen species comes first, then those that depend on it, the gas last. Both cases
        // show the same list, since it is read before the answer is given.
        QCOMPARE(montree, QStringList({"HCO3[-]", "Acide_glutarique", "Acetate[-]", "CO2(g)"}));
        QStringList liste;
        for (const auto& id : fenetre.doc().liste_identifiants)
            liste << QString::fromStdString(id);
        QCOMPARE(liste, restants);
        // True on both sides after "Confirmer" and false on both after "Annuler": the gas table is
        // emptied only when the deletion is confirmed.
        QCOMPARE(fenetre.doc().table_gazeux.empty(), bouton == "BitBtn1");
        QVERIFY(utilisateur.boites.empty());
        QVERIFY(utilisateur.inattendues.empty());
    }
};

KELVARIN_SUITE_QT(test_choix_element)

} // namespace kelvarin::test_choix_element

#include "test_choix_element.moc"
