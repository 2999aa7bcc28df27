/*
 * Drives the sub-base extraction window as a user would, by clicks, keys and a menu action, and
 * compares what its labels, table and buttons show with figures known for the fixture base. One
 * document loaded before the first test feeds the windows built directly, while the menu test
 * starts from a main window with its own document and the saving test works on a copy. Dialogs
 * that open during a call are answered by a simulated user, whose replies must be queued before
 * the call that opens them.
 */
#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "commun/fixtures.hpp"
#include "formats/chargement.hpp"
#include "ui/extraction.hpp"
#include "ui/fenetre_principale.hpp"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

namespace kelvarin::test_extraction_ui {

namespace {

// Atomic numbers of the symbols typed in a test's table.
const std::map<QString, entier> numeros = {{"H", 1},   {"C", 6},   {"O", 8},
                                           {"Na", 11}, {"Cl", 17}, {"Ca", 20}};

// The count table as "nature kept dropped" rows.
QStringList comptes(const ui::Tform_extraction& f) {
    // The three cells are joined by single spaces, so a row whose counts are blank still ends in
    // two spaces: "De base" with two empty cells reads "De base  ". Each row must have an item in
    // columns 0 to 2, since the pointers are used unchecked.
    const auto* t = f.findChild<QTableWidget*>(QStringLiteral("TableComptes"));
    QStringList lignes;
    for (int l = 0; l < t->rowCount(); ++l)
        lignes << t->item(l, 0)->text() + " " + t->item(l, 1)->text() + " " + t->item(l, 2)->text();
    return lignes;
}

} // namespace

// The document member is shared by the tests, so a test must leave it as it found it; one that
// needs another file name copies it first.
class test_extraction : public QObject {
    Q_OBJECT

    document doc;

  private slots:
    // Qt Test runs this slot before the others and skips them if it fails, so no test starts on a
    // base that did not load.
    void initTestCase() {
        const resultat_chargement r = charge_document(doc, test::chemin_donnees("atomes.ato"),
                                                      test::chemin_donnees("base.equ"));
        QVERIFY(!r.fatal());
    }

    // The counts follow every tick, the charge included, and come back when a tick is undone.
    void comptes_en_direct_data() {
        // The names and types given here must match the QFETCH lines of the test, which looks the
        // columns up by name.
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<bool>("charge");
        QTest::addColumn<QStringList>("attendus");
        QTest::addColumn<int>("ecartees");
        QTest::addColumn<int>("faites_des_cochees"); // left out though made of ticked elements
        // With nothing ticked the count cells are blank rather than zero, which is why these
        // strings end in two spaces.
        QTest::newRow("rien") << QStringList{} << true
                              << QStringList{"De base  ", "Aqueuses  ", "Organiques  ", "Solides  ",
                                             "Gazeuses  "}
                              << 0 << 0;
        // The kept counts add up to 5 + 2 + 0 + 0 + 5 = 12 and the dropped ones to 26 + 199 + 1 +
        // 64 + 8 = 298, the number of rows expected in the list of species left out.
        QTest::newRow("eau") << QStringList{"H", "O"} << true
                             << QStringList{"De base 5 26", "Aqueuses 2 199", "Organiques 0 1",
                                            "Solides 0 64", "Gazeuses 5 8"}
                             << 298 << 0;
        // Without the charge, one base species and one aqueous species move from kept to dropped:
        // 298 becomes 300. Those 2 are the ones left out though their elements are ticked.
        QTest::newRow("eau sans charge")
            << QStringList{"H", "O"} << false
            << QStringList{"De base 4 27", "Aqueuses 1 200", "Organiques 0 1", "Solides 0 64",
                           "Gazeuses 5 8"}
            << 300 << 2;
        QTest::newRow("carbonates") << QStringList{"Ca", "C", "O", "H", "Na", "Cl"} << true
                                    << QStringList{"De base 10 21", "Aqueuses 10 191",
                                                   "Organiques 1 0", "Solides 3 61", "Gazeuses 8 5"}
                                    << 278 << 0;
        // Against the row above, 298 - 278 = 20 more species are dropped, and the last column
        // expects just those 20.
        QTest::newRow("carbonates sans charge")
            << QStringList{"Ca", "C", "O", "H", "Na", "Cl"} << false
            << QStringList{"De base 5 26", "Aqueuses 1 200", "Organiques 0 1", "Solides 0 64",
                           "Gazeuses 6 7"}
            << 298 << 20;
    }
    void comptes_en_direct() {
        QFETCH(QStringList, elements);
        QFETCH(bool, charge);
        QFETCH(QStringList, attendus);
        QFETCH(int, ecartees);
        QFETCH(int, faites_des_cochees);
        ui::Tform_extraction f(doc);
        // Taken before the first click, these counts are the reference for the end of the test,
        // when the ticks have been undone.
        const QStringList vides = comptes(f);
        auto* enregistrer = f.findChild<QPushButton*>(QStringLiteral("BoutonEnregistrer"));
        QVERIFY(!enregistrer->isEnabled());
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelMessage"))->text(),
                 QStringLiteral("Cochez au moins un élément."));
        for (const QString& e : elements)
            QTest::mouseClick(f.bouton_element(numeros.at(e)), Qt::LeftButton);
        // The box starts ticked, so a single click turns the charge off. It is not clicked back,
        // so the final comparison also requires that the empty counts do not depend on it.
        if (!charge) f.findChild<QCheckBox*>(QStringLiteral("CaseCharge"))->click();
        QCOMPARE(comptes(f), attendus);
        // The model pointer is kept across the clicks on the filter box below, so the window has
        // to change the rows of this model rather than give the view another one.
        const QAbstractItemModel* liste =
            f.findChild<QTableView*>(QStringLiteral("ListeEcartees"))->model();
        QCOMPARE(liste->rowCount(), ecartees);
        f.findChild<QCheckBox*>(QStringLiteral("CaseSeulementCochees"))->click();
        QCOMPARE(liste->rowCount(), faites_des_cochees);
        f.findChild<QCheckBox*>(QStringLiteral("CaseSeulementCochees"))->click();
        QCOMPARE(enregistrer->isEnabled(), !elements.isEmpty());
        // A second click on the same buttons unticks them, which must bring back the blank counts
        // and disable saving.
        for (const QString& e : elements)
            QTest::mouseClick(f.bouton_element(numeros.at(e)), Qt::LeftButton);
        QCOMPARE(comptes(f), vides);
        QVERIFY(!enregistrer->isEnabled());
    }

    // The menu opens the window over the base; ticking and closing leave the base as it was.
    void l_article_du_menu() {
        ui::TForm1 fenetre(test::document_demo());
        auto* article = fenetre.findChild<QAction*>(QStringLiteral("MenuItemExtraction"));
        QVERIFY(article);
        QCOMPARE(article->text(), QStringLiteral("Extraire une sous-base…"));
        auto* fichier = fenetre.findChild<QMenu*>(QStringLiteral("MenuFichier"));
        QVERIFY(fichier && fichier->actions().contains(article));
        const auto lignes = fenetre.doc().lignes_base.vers_vecteur();
        test::utilisateur_simule utilisateur;
        QString titre, compte;
        // The reply is queued before the action is triggered, because the title and count it
        // records are checked as soon as trigger() returns.
        utilisateur.puis(QStringLiteral("Tform_extraction"), [&](QWidget& w) {
            // The cast is unchecked: it relies on the name given to puis() matching this window
            // type.
            auto& f = static_cast<ui::Tform_extraction&>(w);
            titre = f.windowTitle();
            QTest::mouseClick(f.bouton_element(1), Qt::LeftButton);
            QTest::mouseClick(f.bouton_element(8), Qt::LeftButton);
            compte = f.findChild<QLabel*>(QStringLiteral("LabelMessage"))->text();
            test::clique(f, "BoutonFermer");
        });
        article->trigger();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(titre, QStringLiteral("Extraire une sous-base"));
        QCOMPARE(compte, QStringLiteral("12 espèces gardées, 298 écartées."));
        QCOMPARE(fenetre.doc().lignes_base.vers_vecteur(), lignes);
        // An empty undo history shows that ticking elements did not push a command, beyond the
        // lines being equal.
        QCOMPARE(fenetre.historique().count(), 0);
        QVERIFY(!fenetre.isWindowModified());
    }

    // Only what some species is made of can be ticked; every other element of the atoms file
    // is shown, greyed.
    void elements_absents_grises() {
        ui::Tform_extraction f(doc);
        QVERIFY(f.bouton_element(20)->isEnabled()); // Ca
        QCOMPARE(f.bouton_element(20)->text(), QStringLiteral("Ca"));
        QVERIFY(!f.bouton_element(2)->isEnabled()); // He
        QVERIFY(!f.bouton_element(103)->isEnabled());
        // Zero is no atomic number, so the lookup must give a null pointer rather than some
        // button.
        QVERIFY(f.bouton_element(0) == nullptr);
    }

    // By the keyboard, Tab walks the elements and Space ticks one: the element that has the
    // focus, ticked or not, must show it.
    void element_au_clavier_visible() {
        ui::Tform_extraction f(doc);
        f.show();
        // Keyboard focus is only given to widgets of an active window, so the focus checks have to
        // wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QToolButton* ca = f.bouton_element(20);
        for (const bool coche : {false, true}) {
            ca->setChecked(coche);
            // Focus goes to another element first, so that the reference picture has the same tick
            // state and differs only by the focus.
            f.bouton_element(1)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(!ca->hasFocus());
            const QImage sans = ca->grab().toImage();
            ca->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(ca->hasFocus());
            QVERIFY2(ca->grab().toImage() != sans, coche ? "coché" : "non coché");
        }
        // The loop ends with the button ticked and focused, so one press of Space must untick it.
        QTest::keyClick(ca, Qt::Key_Space);
        QVERIFY(!ca->isChecked());
    }

    // The sub-base is written under the name typed; the base in memory stays as it was.
    void enregistrement_sans_toucher_a_la_base() {
        QTemporaryDir dossier;
        document source = doc;
        // The copy gets a file name in the temporary folder. That name decides both the folder the
        // dialog writes to and the name proposed: base.equ gives base-sous-base.equ.
        source.nom_fichier_base = dossier.filePath(QStringLiteral("base.equ")).toStdString();
        const auto lignes = source.lignes_base.vers_vecteur();
        const auto revision = source.revision;
        ui::Tform_extraction f(source);
        for (const char* e : {"H", "O"})
            QTest::mouseClick(f.bouton_element(numeros.at(e)), Qt::LeftButton);
        test::utilisateur_simule utilisateur;
        QString propose;
        utilisateur.puis(QStringLiteral("SaveDialog1"), [&](QWidget& w) {
            auto* edit = w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            propose = edit->text();
            // The name is typed without an extension; the file is then looked for as eau.equ, so
            // the dialog has to add it.
            edit->setText(QStringLiteral("eau"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        test::clique(f, "BoutonEnregistrer");
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(propose, QStringLiteral("base-sous-base.equ"));
        const QString sortie = dossier.filePath(QStringLiteral("eau.equ"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("LabelMessage"))->text(),
                 QStringLiteral("Sous-base écrite dans %1 : 12 espèces").arg(sortie));
        QFile fichier(sortie);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QVERIFY(fichier.readAll().startsWith("<Version>\n1\n</Version>\n"));
        QCOMPARE(source.lignes_base.vers_vecteur(), lignes);
        // An unchanged revision shows that the save did not count as an edit, which equal lines
        // alone would not prove.
        QCOMPARE(source.revision, revision);
    }
};

// A class with Q_OBJECT declared in a .cpp needs its generated .moc included after the class, as
// is done at the end.
KELVARIN_SUITE_QT(test_extraction)

} // namespace kelvarin::test_extraction_ui

#include "test_extraction.moc"
