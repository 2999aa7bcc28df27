/*
 * Plays the user of the question dialog ui::TForm5 and checks its look, its keyboard handling, its
 * marking of refused text and the answers it gives back. Asking a question blocks until the dialog
 * is left, so a test first queues with utilisateur_simule what the user will do, then asks, then
 * checks what the queued steps noted down. An abandoned question comes back as an empty optional
 * for a text and as -1 for a choice. Tests of focus and marking queue nothing: they act directly
 * on a dialog that is merely shown or prepared.
 */
#include "champs_marques.hpp"
#include "commands/ajout.hpp"
#include "suites.hpp"
#include "ui/saisie.hpp"
#include "utilisateur_simule.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace kelvarin::test_saisie {

// How the user leaves the dialog.
enum class sortie { ok, annuler, echap, fermer };

// Escape is sent to the dialog itself, not to a field, and close() stands for the window's close
// box. There is no default case: a way of leaving added to `sortie` without its own case would do
// nothing here, and the dialog would stay open.
void quitte(QWidget& f, sortie s) {
    switch (s) {
    case sortie::ok:
        test::clique(f, "BitBtn1");
        break;
    case sortie::annuler:
        test::clique(f, "BitBtn2");
        break;
    case sortie::echap:
        QTest::keyClick(&f, Qt::Key_Escape);
        break;
    case sortie::fermer:
        f.close();
        break;
    }
}

// Answers are positions counted from 0, so "Solide" is 2. The choice test picks that row and
// spells the three texts out again, so a change of order or wording must be made there too.
const std::vector<std::string> natures = {"Non solide, non organique", "Non solide, organique",
                                          "Solide"};

} // namespace kelvarin::test_saisie

// Lets `sortie` be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// which is why the namespace is closed just before it and opened again after.
Q_DECLARE_METATYPE(kelvarin::test_saisie::sortie)

namespace kelvarin::test_saisie {

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Each run builds its own dialog, so no answer or mark
// passes from one row to the next.
class test_saisie : public QObject {
    Q_OBJECT

  private slots:
    void creation() {
        ui::TForm5 f(nullptr);
        QCOMPARE(f.windowTitle(), QString("Saisie de la nouvelle espéce"));
        // text() keeps the "&" that marks the keyboard shortcut, so the expected caption has it
        // too.
        QCOMPARE(f.findChild<QPushButton*>("BitBtn1")->text(), QString("&OK"));
        QVERIFY(f.findChild<QPushButton*>("BitBtn1")->isDefault());
        QCOMPARE(f.findChild<QPushButton*>("BitBtn2")->text(), QString("Annuler"));
        QVERIFY(f.findChild<QLabel*>("Label1")->font().bold());
        QVERIFY(f.findChild<QListWidget*>("ListBox1")->isHidden());
        QCOMPARE(f.findChild<QListWidget*>("ListBox1")->width(), 270);
        // Centring sizes a dialog to its hint: the prompt keeps its designed size.
        f.adjustSize();
        QCOMPARE(f.size(), QSize(427, 235));
    }

    // A keyboard user who tabs to "Annuler" and presses Enter cancels: Enter presses the
    // focused button, and reaches the default one ("OK") only from the typing field.
    void entree_presse_le_bouton_qui_a_le_focus_data() {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("resultat");
        QTest::newRow("Entrée sur Annuler")
            << "BitBtn2" << int(Qt::Key_Return) << int(QDialog::Rejected);
        // Qt gives the keypad's Enter a key code of its own, which the row for the main key does
        // not cover.
        QTest::newRow("Entrée du pavé sur Annuler")
            << "BitBtn2" << int(Qt::Key_Enter) << int(QDialog::Rejected);
        QTest::newRow("Entrée sur OK")
            << "BitBtn1" << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Entrée dans le champ")
            << "Edit1" << int(Qt::Key_Return) << int(QDialog::Accepted);
    }

    void entree_presse_le_bouton_qui_a_le_focus() {
        QFETCH(QString, cible);
        QFETCH(int, touche);
        QFETCH(int, resultat);
        ui::TForm5 f(nullptr);
        f.show();
        QWidget* w = f.findChild<QWidget*>(cible);
        QVERIFY(w);
        w->setFocus();
        // QDialog::Rejected is 0, also the result of a dialog nobody has answered. Starting from
        // -1, a key press that did nothing fails the "Annuler" rows instead of passing them.
        f.setResult(-1);
        // The key goes to the widget under test. A line edit lets Enter through to the dialog,
        // which presses its default button; a focused button takes the key itself.
        QTest::keyClick(w, Qt::Key(touche));
        QCOMPARE(f.result(), resultat);
        QVERIFY(f.isHidden());
    }

    // `reponse` tells whether an answer comes back at all. `texte` is compared only when one does,
    // so the rows that cancel leave it empty.
    void question_texte_data() {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<sortie>("comment");
        QTest::addColumn<bool>("reponse");
        QTest::addColumn<QString>("texte");
        QTest::newRow("OK sur une saisie vide") << ""
                                                << "" << sortie::ok << true << "";
        QTest::newRow("OK sur le texte tapé") << ""
                                              << "Calcite" << sortie::ok << true << "Calcite";
        QTest::newRow("OK sur le 0 de départ") << "0"
                                               << "" << sortie::ok << true << "0";
        QTest::newRow("Annuler") << ""
                                 << "Calcite" << sortie::annuler << false << "";
        // The typed text must replace the starting one whole: were "Cu(NH3)4" not selected, typing
        // would add to it and the answer would hold both formulas.
        QTest::newRow("réponse refusée corrigée") << "Cu(NH3)4"
                                                  << "CuCl2" << sortie::ok << true << "CuCl2";
        QTest::newRow("Echap") << "0"
                               << "12" << sortie::echap << false << "";
        QTest::newRow("case de fermeture") << ""
                                           << "x" << sortie::fermer << false << "";
    }

    void question_texte() {
        QFETCH(QString, initial);
        QFETCH(QString, tape);
        QFETCH(sortie, comment);
        QFETCH(bool, reponse);
        QFETCH(QString, texte);
        ui::TForm5 f(nullptr);
        test::utilisateur_simule utilisateur;
        // Noted in the step and compared after the question returns: a QCOMPARE failing inside the
        // lambda would leave only the lambda, before quitte(), and the dialog would stay open.
        QString vu_question, vu_indication, vu_depart, vu_selection;
        utilisateur.puis("TForm5", [&](QWidget& w) {
            vu_question = w.findChild<QLabel*>("Label1")->text();
            vu_indication = w.findChild<QLabel*>("Label2")->text();
            auto* edit = w.findChild<QLineEdit*>("Edit1");
            vu_depart = edit->text();
            vu_selection = edit->selectedText();
            QTest::keyClicks(edit, tape);
            quitte(w, comment);
        });
        // The three texts are the prompt (Label1), the hint (Label2) and the starting content of
        // the field (Edit1).
        const std::optional<std::string> r = ui::pose_question_texte(
            f, {"Diamètre effectif de l'ion solvaté:", " (en 0,1nm)", initial.toStdString()});
        QVERIFY(utilisateur.termine());
        QCOMPARE(vu_question, QString("Diamètre effectif de l'ion solvaté:"));
        QCOMPARE(vu_indication, QString(" (en 0,1nm)"));
        QCOMPARE(vu_depart, initial);
        // A starting text (a refused answer given back) is selected, replaced by typing.
        QCOMPARE(vu_selection, initial);
        QCOMPARE(r.has_value(), reponse);
        // A cancelled question holds no string to read, hence the guard.
        if (r) QCOMPARE(QString::fromStdString(*r), texte);
    }

    // "Ajouter une espèce" asks its texts here: a paste its check will refuse is marked at
    // once, by what the question expects, and the next question starts unmarked.
    void collage_marque_la_reponse_data() {
        // The prompt is the only thing that differs between the dialogs of these rows before the
        // paste, so its text alone decides which check applies. `aide` is a fragment looked for in
        // the tooltip, not always the whole message.
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("aide"); // empty: not marked
        const QString identifiant = question_ajout::identifiant;
        const QString synonyme = question_ajout::synonyme;
        // The message shows the line break as ⏎, and a tab as ⇥ in a later row, so that the user
        // can see the character that is refused.
        QTest::newRow("identifiant LF") << identifiant << "Calc\nite"
                                        << "L'identifiant ne peut pas tenir sur plusieurs lignes "
                                           "!\n« Calc⏎ite »";
        QTest::newRow("identifiant balise") << identifiant << "</Element>"
                                            << "balise";
        QTest::newRow("identifiant tab") << identifiant << "Zz\tCl"
                                         << "« Zz⇥Cl »";
        // U+2066 has no visible shape, so the message has to name it by its code point.
        QTest::newRow("identifiant U+2066")
            << identifiant << QString::fromUtf8("Zz\u2066") << "U+2066";
        QTest::newRow("identifiant entre blancs") << identifiant << " Zz "
                                                  << "";
        QTest::newRow("synonyme CR") << synonyme << "a\rb"
                                     << "Le synonyme ne peut pas tenir sur plusieurs lignes !";
        QTest::newRow("synonyme balise") << synonyme << "x</Element>"
                                         << "balise";
        QTest::newRow("formule brute tab") << QString(question_ajout::formule_brute) << "Ca\tCO3"
                                           << "tabulation";
        // The largest double is about 1.8e308, so 1e999 is written like a number but cannot be
        // held; 1e400 below is the same case.
        QTest::newRow("log K hors des doubles") << QString(question_ajout::log_k) << "1e999"
                                                << "dépasse les limites";
        QTest::newRow("log K entre blancs") << QString(question_ajout::log_k) << " 1 "
                                            << "";
        QTest::newRow("conductivité hors des doubles")
            << QString(question_ajout::conductivite) << "1e400"
            << "La conductivité « 1e400 »";
    }
    void collage_marque_la_reponse() {
        QFETCH(QString, question);
        QFETCH(QString, colle);
        QFETCH(QString, aide);
        ui::TForm5 f(nullptr);
        f.prepare_texte({question.toStdString(), "", ""});
        auto* edit = f.findChild<QLineEdit*>("Edit1");
        QVERIFY(!test::marque_refus(*edit));
        edit->setText(colle);
        // Read right after setText(), with no OK pressed and no event loop run in between: the
        // mark has to be set while the text changes.
        QCOMPARE(test::marque_refus(*edit), !aide.isEmpty());
        if (!aide.isEmpty()) QVERIFY2(edit->toolTip().contains(aide), qPrintable(edit->toolTip()));
        // The same dialog gets a new question, as when several are asked in a row; both the mark
        // and its tooltip must go.
        f.prepare_texte({question_ajout::synonyme, "", ""});
        QVERIFY(!test::marque_refus(*edit));
        QCOMPARE(edit->toolTip(), QString());
    }

    // Cancel, Escape and the close box end a choice question (-1): a cancel that brought the
    // same list back would leave the user no way out. OK without a selection asks again.
    void choix_annule_ou_choisi_data() {
        QTest::addColumn<sortie>("comment");
        QTest::addColumn<int>("reponse");
        QTest::newRow("OK") << sortie::ok << 2;
        QTest::newRow("Annuler") << sortie::annuler << -1;
        QTest::newRow("Echap") << sortie::echap << -1;
        QTest::newRow("case de fermeture") << sortie::fermer << -1;
    }

    // Two steps are queued for one question. The first presses OK with nothing selected, which
    // must bring the list back; the second leaves as the row says. Row 2 is selected even when
    // cancelling, so the -1 comes from the way of leaving and not from a missing choice.
    void choix_annule_ou_choisi() {
        QFETCH(sortie, comment);
        QFETCH(int, reponse);
        ui::TForm5 f(nullptr);
        test::utilisateur_simule utilisateur;
        QStringList vues;
        QList<int> selections;
        bool liste_seule = true; // the list shown, the edit and the hint not
        auto regarde = [&](QWidget& w) {
            auto* liste = w.findChild<QListWidget*>("ListBox1");
            vues = test::textes_liste(*liste);
            // Only the number of entries is checked later: two means that the dialog was really
            // shown twice.
            selections << liste->currentRow();
            liste_seule = liste_seule && liste->isVisible() &&
                          !w.findChild<QLineEdit*>("Edit1")->isVisible() &&
                          w.findChild<QLabel*>("Label2")->text().isEmpty();
            return liste;
        };
        utilisateur.puis("TForm5", [&](QWidget& w) {
            // The list opens with its first row selected, as the next test relies on, so without
            // this OK would answer 0 at once and the question would not be asked again.
            regarde(w)->clearSelection();
            quitte(w, sortie::ok);
        });
        utilisateur.puis("TForm5", [&](QWidget& w) {
            regarde(w)->setCurrentRow(2);
            quitte(w, comment);
        });
        const int r = ui::pose_question_choix(f, "Choisissez la nature de cette espéce:", natures);
        QVERIFY(utilisateur.termine());
        QCOMPARE(r, reponse);
        QCOMPARE(selections.size(), 2);
        QVERIFY(liste_seule);
        QCOMPARE(vues,
                 QStringList({"Non solide, non organique", "Non solide, organique", "Solide"}));
    }

    // The dialog kept across the questions: after a choice the edit is back and the list gone.
    void texte_apres_choix() {
        ui::TForm5 f(nullptr);
        test::utilisateur_simule utilisateur;
        // Each flag starts at the opposite of what is expected, so a second step that never ran
        // would fail the checks.
        bool liste_visible = true, edit_visible = false, liste_active = true;
        utilisateur.puis("TForm5", [&](QWidget& w) { quitte(w, sortie::ok); });
        utilisateur.puis("TForm5", [&](QWidget& w) {
            liste_visible = w.findChild<QListWidget*>("ListBox1")->isVisible();
            liste_active = w.findChild<QListWidget*>("ListBox1")->isEnabled();
            edit_visible = w.findChild<QLineEdit*>("Edit1")->isVisible();
            QTest::keyClicks(w.findChild<QLineEdit*>("Edit1"), "44.5");
            quitte(w, sortie::ok);
        });
        // Nobody touches the list before OK: the answer 0 is the preselected first row, "(Aucun)".
        QCOMPARE(ui::pose_question_choix(f, "Sous-type de cette espéce:", {"(Aucun)", "Complexe"}),
                 0);
        const auto r = ui::pose_question_texte(
            f, {"Conductivité molaire ionique à dilution infinie:", "( en 0,1mS.m²/mol )", "0"});
        QVERIFY(utilisateur.termine());
        QVERIFY(!liste_visible);
        QVERIFY(!liste_active);
        QVERIFY(edit_visible);
        QCOMPARE(r, std::optional<std::string>("44.5")); // the starting "0" is replaced
    }
};

KELVARIN_SUITE_QT(test_saisie)

} // namespace kelvarin::test_saisie

#include "test_saisie.moc"
