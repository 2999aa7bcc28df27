/*
 * Checks the findings window and the text that counts findings, by simulating clicks, keystrokes
 * and filter choices and then reading back what the table and labels show. Most cases build a
 * fresh window from the same five sample findings and read a column through the table's model, so
 * sorting and filtering are seen as the user sees them. The last case goes through the main
 * window's menu instead: a simulated user handles the modal dialog, and its row count is compared
 * with a direct run of the check on the same base.
 */
#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "check/verification.hpp"
#include "commun/fixtures.hpp"
#include "formats/lecture_base.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/verification.hpp"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace kelvarin::test_verification {

namespace {

// Five findings in report order (base, aqueous, mineral), warnings and errors mixed.
std::vector<constat> constats_exemple() {
    // Other cases rely on this exact order and mix: entry 3 is the CaOH[+] warning, and HCO3[-]
    // appears twice, once as an error and once as a warning, so that text and severity filters can
    // be told apart.
    return {
        {"masse_molaire", "erreur", "H2O",
         "La masse molaire écrite (19) diffère de celle des "
         "atomes constitutifs (18.015)."},
        {"formule_reaction", "erreur", "HCO3[-]",
         "La formule brute « HCO2[-] » ne correspond "
         "pas à la réaction de formation."},
        {"conductivite_nulle", "avertissement", "HCO3[-]", "conductivité nulle"},
        {"diametre_nul", "avertissement", "CaOH[+]", "diamètre nul"},
        {"log_k_absent", "erreur", "Calcite", "pas de log K à 25 °C"},
    };
}

// Column `colonne` of every row shown, top to bottom.
QStringList colonne(const QTableView& table, int colonne) {
    QStringList textes;
    const QAbstractItemModel& m = *table.model();
    // Rows come from the view's own model, so a filtered-out finding is not counted and a sorted
    // one appears at its displayed position.
    for (int ligne = 0; ligne < m.rowCount(); ++ligne)
        textes << m.index(ligne, colonne).data().toString();
    return textes;
}

} // namespace

// Qt Test runs each private slot as a case, except that a slot ending in _data only feeds rows to
// its namesake. Since Q_OBJECT is used in a source file, the .moc include at the end is needed.
class test_verification : public QObject {
    Q_OBJECT

  private slots:
    void comptes_par_gravite_et_par_code() {
        ui::Tverification f(constats_exemple());
        // Errors are listed before warnings, and the codes do not follow report order: the molar
        // mass finding comes first in the report but second here.
        QCOMPARE(f.findChild<QLabel*>("Label_comptes")->text(),
                 QString("3 erreurs, 2 avertissements : Formule brute contredite 1, Masse molaire "
                         "différente 1, Log K à 25 °C absent 1, Conductivité nulle 1, Diamètre "
                         "nul 1."));
        QCOMPARE(f.findChild<QLabel*>("Label_affiches")->text(), QString("5 / 5 affichés"));
        // An empty list gets its own sentence instead of zero counts.
        QCOMPARE(ui::texte_comptes(std::vector<constat>{}), QString("Aucun problème trouvé."));
        // Zero takes the singular, "0 erreur", as does one.
        QCOMPARE(ui::texte_comptes({constats_exemple()[3]}),
                 QString("0 erreur, 1 avertissement : Diamètre nul 1."));
    }

    void ordre_du_rapport_puis_tri_par_colonne() {
        ui::Tverification f(constats_exemple());
        f.show();
        QTableView& table = *f.table();
        QCOMPARE(table.model()->headerData(1, Qt::Horizontal).toString(), QString("Code"));
        QCOMPARE(colonne(table, 2),
                 QStringList({"H2O", "HCO3[-]", "HCO3[-]", "CaOH[+]", "Calcite"}));
        // A click on the "Code" header sorts by code, a second click the other way round.
        QHeaderView& entete = *table.horizontalHeader();
        // The point is in the header viewport's coordinates, a few pixels inside the left edge of
        // section 1, hence the click on the viewport and not on the header itself.
        const QPoint code(entete.sectionViewportPosition(1) + 5, entete.height() / 2);
        QTest::mouseClick(entete.viewport(), Qt::LeftButton, {}, code);
        // Each code is shown as its French label, the code itself in the tooltip.
        QCOMPARE(colonne(table, 1),
                 QStringList({"Conductivité nulle", "Diamètre nul", "Formule brute contredite",
                              "Log K à 25 °C absent", "Masse molaire différente"}));
        QCOMPARE(table.model()->index(0, 1).data(Qt::ToolTipRole).toString(),
                 QString("conductivite_nulle"));
        QTest::mouseClick(entete.viewport(), Qt::LeftButton, {}, code);
        QCOMPARE(colonne(table, 1).first(), QString("Masse molaire différente"));
    }

    // The species column sorts as the base's sort does: letter case ignored ("Ba…" before
    // "BF…"), a leading "(" left out.
    void tri_des_especes_comme_la_base() {
        std::vector<constat> constats;
        // A plain character comparison would give "(NH4)2SO4", "BF4[-]", "Ba[2+]", "Zn[2+]",
        // "bromure", so this input fails if either case or the leading parenthesis counts.
        for (const char* espece : {"BF4[-]", "(NH4)2SO4", "Ba[2+]", "bromure", "Zn[2+]"})
            constats.push_back({"diametre_nul", "avertissement", espece, "m"});
        ui::Tverification f(constats);
        f.show();
        QTableView& table = *f.table();
        QHeaderView& entete = *table.horizontalHeader();
        QTest::mouseClick(entete.viewport(), Qt::LeftButton, {},
                          QPoint(entete.sectionViewportPosition(2) + 5, entete.height() / 2));
        QCOMPARE(colonne(table, 2),
                 QStringList({"Ba[2+]", "BF4[-]", "bromure", "(NH4)2SO4", "Zn[2+]"}));
    }

    void filtres_data() {
        QTest::addColumn<QString>("texte");
        // Item 0 keeps both severities, 1 keeps errors, 2 keeps warnings.
        QTest::addColumn<int>("gravite"); // item of the combo box
        QTest::addColumn<QStringList>("especes");
        QTest::addColumn<QString>("affiches");
        QTest::newRow("tout") << "" << 0
                              << QStringList({"H2O", "HCO3[-]", "HCO3[-]", "CaOH[+]", "Calcite"})
                              << "5 / 5 affichés";
        QTest::newRow("espece sans casse")
            << "hco3" << 0 << QStringList({"HCO3[-]", "HCO3[-]"}) << "2 / 5 affichés";
        // The underscore appears in the code but not in its French label, so this match has to
        // come from the code.
        QTest::newRow("code") << "log_k" << 0 << QStringList({"Calcite"}) << "1 / 5 affichés";
        QTest::newRow("message") << "25 °C" << 0 << QStringList({"Calcite"}) << "1 / 5 affichés";
        QTest::newRow("erreurs") << "" << 1 << QStringList({"H2O", "HCO3[-]", "Calcite"})
                                 << "3 / 5 affichés";
        QTest::newRow("avertissements")
            << "" << 2 << QStringList({"HCO3[-]", "CaOH[+]"}) << "2 / 5 affichés";
        // Both criteria must hold: the text alone keeps two HCO3[-] rows, and the severity then
        // drops the error.
        QTest::newRow("texte et gravite")
            << "HCO3" << 2 << QStringList({"HCO3[-]"}) << "1 / 5 affichés";
        QTest::newRow("rien") << "zinc" << 0 << QStringList() << "0 / 5 affichés";
    }

    void filtres() {
        QFETCH(QString, texte);
        QFETCH(int, gravite);
        QFETCH(QStringList, especes);
        QFETCH(QString, affiches);
        ui::Tverification f(constats_exemple());
        f.show();
        f.findChild<QComboBox*>("ComboBox_gravite")->setCurrentIndex(gravite);
        // The text is typed key by key, so the filter has to follow edits in the field; an empty
        // text sends no key and leaves the severity filter alone.
        QTest::keyClicks(f.findChild<QLineEdit*>("Edit_filtre"), texte);
        QCOMPARE(colonne(*f.table(), 2), especes);
        QCOMPARE(f.findChild<QLabel*>("Label_affiches")->text(), affiches);
    }

    // After a sort and a filter the row under the mouse is not the report's row of the same
    // number: the species named must be the one shown.
    void double_clic_nomme_l_espece_de_la_ligne_affichee() {
        ui::Tverification f(constats_exemple());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy choix(&f, &ui::Tverification::espece_choisie);
        f.findChild<QComboBox*>("ComboBox_gravite")->setCurrentIndex(1);
        f.table()->sortByColumn(2, Qt::DescendingOrder); // H2O, HCO3[-], Calcite
        QTableView& table = *f.table();
        QCOMPARE(colonne(table, 2), QStringList({"HCO3[-]", "H2O", "Calcite"}));
        // Displayed row 1 is H2O, while row 1 of the report is HCO3[-]. The click lands in column
        // 3, so the species must be found from the row and not from the clicked cell.
        const QRect cellule = table.visualRect(table.model()->index(1, 3));
        // The view reacts to a double-click only on the row the first click pressed.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellule.center());
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cellule.center());
        QCOMPARE(choix.count(), 1);
        QCOMPARE(choix.at(0).at(0).toString(), QString("H2O"));
    }

    // "Vérifier la base" in the main window reports on the loaded base.
    void menu_de_la_fenetre_principale() {
        document doc;
        charge_document(doc, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"));
        // Counted before the document is moved into the window, after which doc can no longer be
        // relied on.
        const std::size_t attendus = verifie_base(doc).size();
        // Without at least one finding, an empty table would pass the comparison below.
        QVERIFY(attendus > 0);
        ui::TForm1 fenetre(std::move(doc));
        fenetre.show();
        QAction* action = fenetre.findChild<QAction*>(QStringLiteral("MenuItem3"));
        QVERIFY(action);
        QCOMPARE(action->text(), QString("Vérifier la base"));
        test::utilisateur_simule utilisateur;
        int lignes = -1;
        QString titre;
        // The step is queued before the action is triggered, because it must run while the dialog
        // is open. It reads the title and row count before pressing the button, and its captured
        // locals outlive it.
        utilisateur.puis(QStringLiteral("Tverification"), [&](QWidget& w) {
            titre = w.windowTitle();
            lignes = w.findChild<QTableView*>("Table_constats")->model()->rowCount();
            test::clique(w, "BitBtn1");
        });
        action->trigger();
        // True once no step is queued or pending, so the captured values have been written if the
        // window was still there.
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(titre, QString("Vérification de la base"));
        QCOMPARE(lignes, static_cast<int>(attendus));
    }
};

KELVARIN_SUITE_QT(test_verification)

} // namespace kelvarin::test_verification

#include "test_verification.moc"
