/*
 * Drives the formula search dialog TForm4 through its own widgets, found by object name. A search
 * goes from the text in Editformulebrute and a RadioGroup1 mode, through a click on BitBtn1, to
 * the rows of sgreactifs, which are compared as text. A click on a result row closes the dialog
 * and leaves its identifier in identifiant_choisi(). The test functions share the document held by
 * the test object, but each builds a fresh dialog, so grid contents never pass from one function
 * to the next. Message boxes are read back from utilisateur_simule.
 */
#include "suites.hpp"
#include "ui/recherche_formule.hpp"
#include "utilisateur_simule.hpp"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace kelvarin::test_recherche_formule {
using kelvarin::test::boite_vue;

namespace {

// The click goes to the viewport because an item view receives its mouse events there; position is
// therefore in viewport coordinates.
void relache_sur(QTableView& grille, QPoint position) {
    QTest::mouseClick(grille.viewport(), Qt::LeftButton, {}, position);
}

// visualRect() already answers in viewport coordinates, so the result can go straight to
// relache_sur. The titles occupy model row 0: ligne 1 is the first row below them, and a search
// with two results gives three rows.
QPoint centre_cellule(const QTableView& grille, int ligne, int colonne) {
    return grille.visualRect(grille.model()->index(ligne, colonne)).center();
}

// Title row as textes_grille renders it, cells joined by bars. Four columns make three bars, hence
// "|||" for a row of empty cells.
const QString titres_recherche_formule = "Identifiant|Synonyme|Formule brute|M (g/mol)";

} // namespace

class test_recherche_formule : public QObject {
    Q_OBJECT
    document doc = test::document_ui();

  private slots:
    void creation() {
        // An empty base would make the searches below fail far from the cause, so the fixture is
        // checked before any dialog is built.
        QVERIFY(!doc.table_base.empty());
        ui::TForm4 f(nullptr, doc);
        QCOMPARE(f.windowTitle(), QString("Recherche dans la base"));
        QCOMPARE(f.size(), QSize(818, 582));
        QCOMPARE(f.findChild<QLabel*>("Label1")->text(),
                 QString("Entrez la formule brute. Puis cliquez sur \"OK\". Puis sélectionnez le "
                         "réactif dans la liste ci-dessous."));
        QCOMPARE(f.findChild<QLabel*>("Label3")->text(),
                 QString(" Exemples: BaSO4        Ag[+]        CrO4[2-]    FeO3H3[3+]    "));
        QCOMPARE(f.findChild<QLabel*>("Label2")->text(),
                 QString(" mais pas: AGSO4 (respect majuscules/minuscules) ni Cu(NH3)4 (pas de "
                         "parenthéses)"));
        QCOMPARE(f.findChild<QLabel*>("Label4")->text(),
                 QString("Puis cliquez sur l'espéce choisie, ou fermez..."));
        QCOMPARE(f.findChild<QRadioButton*>("RadioGroup1_0")->text(), QString("Exacte"));
        QVERIFY(f.findChild<QRadioButton*>("RadioGroup1_0")->isChecked());
        QCOMPARE(f.findChild<QRadioButton*>("RadioGroup1_2")->text(),
                 QString("Mêmes atomes, en nombre supérieurs ou égaux"));
        const auto* grille = f.findChild<QTableView*>("sgreactifs");
        // Before the first search the grid holds one blank row under the titles, not the titles
        // alone. A search that finds nothing leaves the titles alone, so the two states can be
        // told apart.
        QCOMPARE(test::textes_grille(*grille), QStringList({titres_recherche_formule, "|||"}));
        QVERIFY(f.identifiant_choisi().isEmpty());
        QCOMPARE(f.findChild<QPushButton*>("BitBtn2")->text(), QString("&Fermer"));
    }

    // Two insertion rules are covered. Letters and digits go in at the caret, which then moves
    // past them; charge groups go to the end of the text wherever the caret stands.
    void insertion_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("curseur");
        QTest::addColumn<int>("selection"); // length selected from the caret, 0 for none
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<int>("curseur_attendu");
        // "C" + "O" + "O3" gives "COO3", and the caret moves from 1 to 2.
        QTest::newRow("O au curseur k=1") << "CO3" << 1 << 0 << "SpeedButtonO"
                                          << "COO3" << 2;
        QTest::newRow("C au début") << "CO3" << 0 << 0 << "SpeedButtonC"
                                    << "CCO3" << 1;
        QTest::newRow("2 à la fin") << "CO3" << 3 << 0 << "SpeedButton2"
                                    << "CO32" << 4;
        // The selection "O3" is not replaced: "H" goes in at its start, position 1, and the caret
        // ends at 2.
        QTest::newRow("sélection gardée") << "CO3" << 1 << 2 << "SpeedButtonH"
                                          << "CHO3" << 2;
        // The caret at 0 is ignored: the four characters of "[2-]" follow the three of "CO3", so
        // the caret ends at 7.
        QTest::newRow("[2-] depuis le début") << "CO3" << 0 << 0 << "SpeedButton2moins"
                                              << "CO3[2-]" << 7;
        QTest::newRow("[+] depuis le milieu") << "Na" << 1 << 0 << "SpeedButton1plus"
                                              << "Na[+]" << 5;
        // A charge already present does not block a second one: 6 + 4 characters put the caret at
        // 10.
        QTest::newRow("deux groupes de charge") << "Fe[2+]" << 2 << 0 << "SpeedButton3plus"
                                                << "Fe[2+][3+]" << 10;
        QTest::newRow("boîte vide") << "" << 0 << 0 << "SpeedButtonS"
                                    << "S" << 1;
    }

    void insertion() {
        QFETCH(QString, texte);
        QFETCH(int, curseur);
        QFETCH(int, selection);
        QFETCH(QString, bouton);
        QFETCH(QString, attendu);
        QFETCH(int, curseur_attendu);
        ui::TForm4 f(nullptr, doc);
        auto* edit = f.findChild<QLineEdit*>("Editformulebrute");
        edit->setText(texte);
        // setSelection() leaves the caret at the far end of the selection, 3 for a start of 1 and
        // a length of 2. Inserting at cursorPosition() would then give "CO3H" instead of "CHO3".
        if (selection)
            edit->setSelection(curseur, selection);
        else
            edit->setCursorPosition(curseur);
        QTest::mouseClick(f.findChild<QPushButton*>(bouton), Qt::LeftButton);
        QCOMPARE(edit->text(), attendu);
        QCOMPARE(edit->cursorPosition(), curseur_attendu);
    }

    void boutons_d_insertion_dans_l_ordre() {
        ui::TForm4 f(nullptr, doc);
        const QStringList attendus = {"C", "O",   "H",    "N",    "P",    "S",    "2",
                                      "3", "[+]", "[2+]", "[3+]", "[3-]", "[2-]", "[-]"};
        const QStringList noms = {"SpeedButtonC",      "SpeedButtonO",     "SpeedButtonH",
                                  "SpeedButtonN",      "SpeedButtonP",     "SpeedButtonS",
                                  "SpeedButton2",      "SpeedButton3",     "SpeedButton1plus",
                                  "SpeedButton2plus",  "SpeedButton3plus", "SpeedButton3moins",
                                  "SpeedButton2moins", "SpeedButton1moins"};
        // Positions are read only once the dialog is shown, when any pending layout has been
        // applied.
        f.show();
        // Starting below zero lets the first button sit at x = 0. Each later one must then lie
        // strictly to the right of the one before; x() is relative to the parent, so the buttons
        // need a common one.
        int gauche = -1;
        for (int i = 0; i < noms.size(); ++i) {
            const auto* b = f.findChild<QPushButton*>(noms[i]);
            // Stops with the name of the absent button before the pointer is used.
            QVERIFY2(b, qPrintable(noms[i]));
            QCOMPARE(b->text(), attendus[i]);
            QVERIFY(b->x() > gauche);
            gauche = b->x();
        }
    }

    // Each search runs after the previous one in the same dialog, as a user would type them.
    void chercher() {
        ui::TForm4 f(nullptr, doc);
        f.show();
        test::utilisateur_simule utilisateur;
        auto* edit = f.findChild<QLineEdit*>("Editformulebrute");
        auto* grille = f.findChild<QTableView*>("sgreactifs");
        // The order of the cases matters, because an expected grid may be what an earlier search
        // left. The empty formula is silent and changes nothing: it keeps the blank row in the
        // first case and the two sodium rows in the last. mode is the suffix of the radio button,
        // 0 being "Exacte". A blank formula cell does not exclude a species, as Acetate[-] shows
        // for HCO3[-].
        const struct {
            const char* formule;
            int mode;
            QStringList grille_attendue;
            const char* message; // nullptr: no message box
        } cas[] = {
            {"", 0, {titres_recherche_formule, "|||"}, nullptr},
            {"Cu(NH3)4",
             0,
             {titres_recherche_formule, "|||"},
             "La syntaxe de votre formule brute n'est pas correcte."},
            {"HCO3[-]",
             0,
             {titres_recherche_formule, "HCO3[-]|Hydrogénocarbonate|HCO3[-]|61.017",
              "Acetate[-]|éthanoïque||61.017"},
             nullptr},
            // A rejected formula leaves the rows; a search that finds nothing removes them.
            {"AGSO4",
             0,
             {titres_recherche_formule, "HCO3[-]|Hydrogénocarbonate|HCO3[-]|61.017",
              "Acetate[-]|éthanoïque||61.017"},
             "La syntaxe de votre formule brute n'est pas correcte."},
            {"CaCO3",
             0,
             {titres_recherche_formule},
             "Aucune espéce ayant cette formule n'a été trouvée dans la base."},
            {"CO3[2-]", 0, {titres_recherche_formule, "CO3[2-]|Carbonate||60.009"}, nullptr},
            // Made of C and O only: the gas CO2(g) would match but gases are never listed.
            {"CO", 3, {titres_recherche_formule, "CO3[2-]|Carbonate||60.009"}, nullptr},
            {"Na2CO3",
             1,
             {titres_recherche_formule, "Natron||Na2CO3|105.989", "NaCO3[-]||NaCO3[-]|82.999"},
             nullptr},
            {"",
             0,
             {titres_recherche_formule, "Natron||Na2CO3|105.989", "NaCO3[-]||NaCO3[-]|82.999"},
             nullptr},
        };
        for (const auto& c : cas) {
            // The recorder outlives each search: without this, the box raised by "Cu(NH3)4" would
            // still be counted for HCO3[-], which must raise none.
            utilisateur.boites.clear();
            edit->setText(QString::fromUtf8(c.formule));
            f.findChild<QRadioButton*>(QString("RadioGroup1_%1").arg(c.mode))->setChecked(true);
            QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
            QCOMPARE(test::textes_grille(*grille), c.grille_attendue);
            if (c.message) {
                // The count is checked first, so that boites[0] exists when it is read.
                QCOMPARE(utilisateur.boites.size(), std::size_t{1});
                QCOMPARE(utilisateur.boites[0].titre, QString("Attention !"));
                QCOMPARE(utilisateur.boites[0].texte, QString::fromUtf8(c.message));
            } else {
                QVERIFY2(utilisateur.boites.empty(), c.formule);
            }
            // Whatever the outcome, the typed formula stays in place and the dialog stays open for
            // another try.
            QCOMPARE(edit->text(), QString::fromUtf8(c.formule));
            QVERIFY(f.isVisible());
        }
    }

    void choix_d_une_ligne() {
        ui::TForm4 f(nullptr, doc);
        f.show();
        auto* grille = f.findChild<QTableView*>("sgreactifs");
        // The empty row left by creation cannot be picked.
        relache_sur(*grille, centre_cellule(*grille, 1, 0));
        QVERIFY(f.isVisible());
        f.findChild<QLineEdit*>("Editformulebrute")->setText("HCO3[-]");
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        // Titles, HCO3[-] and Acetate[-]: this fixes row 2 as Acetate[-] for the pick below.
        QCOMPARE(grille->model()->rowCount(), 3);
        test::clique_titres(*grille, 1);
        QVERIFY(f.isVisible());
        // Two pixels in from the corner keep the click inside the viewport while missing the
        // cells.
        relache_sur(*grille, grille->viewport()->rect().bottomRight() - QPoint(2, 2)); // no cell
        QVERIFY(f.isVisible());
        QVERIFY(f.identifiant_choisi().isEmpty());
        // The click lands on the molar mass, yet the identifier of the same row must come back.
        relache_sur(*grille, centre_cellule(*grille, 2, 3)); // any column of a real row
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.identifiant_choisi(), QString("Acetate[-]"));
    }

    // Results are on screen but none is picked: the empty identifier is how a caller recognises
    // that nothing was chosen.
    void fermer_rend_un_choix_vide() {
        ui::TForm4 f(nullptr, doc);
        f.show();
        f.findChild<QLineEdit*>("Editformulebrute")->setText("HCO3[-]");
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(f.identifiant_choisi().isEmpty());
    }
};

KELVARIN_SUITE_QT(test_recherche_formule)

} // namespace kelvarin::test_recherche_formule

#include "test_recherche_formule.moc"
