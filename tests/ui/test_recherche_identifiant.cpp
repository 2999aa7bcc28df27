/*
 * Drives TForm9, the search by a piece of an identifier or synonym, through the same steps a user
 * takes: type a fragment, click BitBtn1, read sgreactifs, then pick a row or close. Each data row
 * and each test function gets a new dialog, while the document is shared through the test object.
 * The expected grids fix both which species match and the order in which they are listed. A pick
 * closes the dialog and is read from identifiant_choisi(), which stays empty when the user closes
 * without choosing.
 */
#include "suites.hpp"
#include "ui/recherche_identifiant.hpp"
#include "utilisateur_simule.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace kelvarin::test_recherche_identifiant {

namespace {

// Three columns here, with no formula column, so the blank row of a new dialog reads "||".
const QString titres_recherche_identifiant = "Identifiant|Synonyme|M (g/mol)";

} // namespace

class test_recherche_identifiant : public QObject {
    Q_OBJECT
    document doc = test::document_ui();

  private slots:
    void creation() {
        QVERIFY(!doc.table_base.empty());
        ui::TForm9 f(nullptr, doc);
        QCOMPARE(f.windowTitle(), QString("Form9"));
        QCOMPARE(f.size(), QSize(572, 440));
        QCOMPARE(f.findChild<QLabel*>("Label1")->text(),
                 QString("Entrez tout ou partie de l'indentifiant ou du synonyme"));
        QCOMPARE(f.findChild<QLabel*>("Label2")->text(),
                 QString(" Exemples: éthanoïque       Acide pentanedioïque "));
        QCOMPARE(f.findChild<QLabel*>("Label3")->text(),
                 QString("Puis cliquez sur l'espéce choisie, ou fermez..."));
        QCOMPARE(test::textes_grille(*f.findChild<QTableView*>("sgreactifs")),
                 QStringList({titres_recherche_identifiant, "||"}));
    }

    // The fragment may lie anywhere in either name, and the case of plain letters does not count:
    // "ACIDE" finds Acide_glutarique. For "na", CO3[2-] is listed because "Carbonate" contains it,
    // though its identifier does not. The comparison covers whole grids, so an extra row or a
    // different order fails too.
    void chercher_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("grille");
        QTest::newRow("ACIDE, le gaz jamais")
            << "ACIDE"
            << QStringList{titres_recherche_identifiant,
                           "Acide_glutarique|Acide pentanedioïque|122.034"};
        QTest::newRow("accent exact")
            << "éthanoïque"
            << QStringList{titres_recherche_identifiant, "Acetate[-]|éthanoïque|61.017"};
        // Lower-case fragment against upper-case identifiers.
        QTest::newRow("ordre des tables")
            << "CO3"
            << QStringList{titres_recherche_identifiant, "CO3[2-]|Carbonate|60.009",
                           "HCO3[-]|Hydrogénocarbonate|61.017", "NaCO3[-]||82.999"};
        // Base, then solid, then aqueous; synonyms count as much as identifiers.
        QTest::newRow("ordre base, minéral, aqueux")
            << "na" << QStringList{titres_recherche_identifiant,
                                   "CO3[2-]|Carbonate|60.009",
                                   "Na[+]||22.99",
                                   "Natron||105.989",
                                   "HCO3[-]|Hydrogénocarbonate|61.017",
                                   "NaCO3[-]||82.999"};
    }

    void chercher() {
        QFETCH(QString, fragment);
        QFETCH(QStringList, grille);
        ui::TForm9 f(nullptr, doc);
        // One search per dialog, starting from the blank row, so the rows seen come from this
        // fragment alone.
        f.show();
        test::utilisateur_simule utilisateur;
        f.findChild<QLineEdit*>("Editformulebrute")->setText(fragment);
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(test::textes_grille(*f.findChild<QTableView*>("sgreactifs")), grille);
        // A search that finds something must stay silent.
        QVERIFY(utilisateur.boites.empty());
    }

    // The accented capital, the unaccented spelling and a trailing blank find nothing: the
    // message is shown and the rows of the earlier search stay.
    void rien_trouve_garde_la_grille() {
        // Unlike the formula search, where a valid formula without a match empties the grid down
        // to its titles, this dialog keeps the earlier rows in that case.
        ui::TForm9 f(nullptr, doc);
        f.show();
        test::utilisateur_simule utilisateur;
        auto* edit = f.findChild<QLineEdit*>("Editformulebrute");
        auto* grille = f.findChild<QTableView*>("sgreactifs");
        // A first successful search fills the grid, so that there are rows to lose. Its content is
        // then the reference for every fragment below.
        edit->setText("Acide");
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        const QStringList avant = test::textes_grille(*grille);
        for (const char* fragment : {"ETHANOÏQUE", "ethanoique", "glutarique ", ""}) {
            // Each fragment must raise its own single box, so those of the previous round are
            // dropped first.
            utilisateur.boites.clear();
            edit->setText(QString::fromUtf8(fragment));
            QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
            QCOMPARE(test::textes_grille(*grille), avant);
            // The terminator as first byte means the empty fragment: it too keeps the rows, but
            // without a message.
            if (*fragment == 0) {
                QVERIFY(utilisateur.boites.empty());
                continue;
            }
            QCOMPARE(utilisateur.boites.size(), std::size_t{1});
            QCOMPARE(utilisateur.boites[0].titre, QString("Attention !"));
            QCOMPARE(utilisateur.boites[0].texte,
                     QString("Aucune espéce ayant cette formule n'a été trouvée dans la base."));
        }
    }

    void choix_d_une_ligne() {
        ui::TForm9 f(nullptr, doc);
        f.show();
        auto* grille = f.findChild<QTableView*>("sgreactifs");
        // Clicks in column 1, the synonym, to show that a pick does not depend on hitting the
        // identifier. Row 0 holds the titles, so ligne counts results from 1.
        auto relache = [&](int ligne) {
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualRect(grille->model()->index(ligne, 1)).center());
        };
        relache(1); // the empty row left by creation
        QVERIFY(f.isVisible());
        // Lower case still matches: "co3" lists CO3[2-], HCO3[-] and NaCO3[-] in rows 1 to 3.
        f.findChild<QLineEdit*>("Editformulebrute")->setText("co3");
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        // Clicking the titles must neither choose a species nor close the dialog.
        test::clique_titres(*grille, 1);
        QVERIFY(f.isVisible());
        // Row 2 is the second result, hence HCO3[-] below.
        relache(2);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.identifiant_choisi(), QString("HCO3[-]"));
    }

    // Here the dialog is closed without any search, with only the blank row in the grid; the
    // choice must still be empty.
    void fermer_rend_un_choix_vide() {
        ui::TForm9 f(nullptr, doc);
        f.show();
        QTest::mouseClick(f.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(f.identifiant_choisi().isEmpty());
    }
};

KELVARIN_SUITE_QT(test_recherche_identifiant)

} // namespace kelvarin::test_recherche_identifiant

#include "test_recherche_identifiant.moc"
