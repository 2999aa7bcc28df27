// "Ouvrir une base PHREEQC…" and a .dat as the other base of the comparison: the report shown,
// the converted base opened as one never saved, the question about the current base's changes.

#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "commun/fixtures.hpp"
#include "formats/chargement.hpp"
#include "model/edition.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/ouverture_phreeqc.hpp"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

namespace kelvarin::test_ouverture_phreeqc {

namespace {

// The smallest text the conversion tests need. The redox reaction Fe+2 = Fe+3 + e- is what makes
// "Fe[3+]" findable after conversion, and Fe(g) is the one entry under PHASES, hence the gas count
// of 1 checked below. No species carries a -dw line, which the test on conductivities relies on.
// Changing an entry here means going through those checks again.
constexpr const char* petit_dat = R"(SOLUTION_MASTER_SPECIES
H     H+     -1  H   1.008
E     e-      1  0   0
O     H2O     0  O   16
Fe    Fe+2    0  Fe  55.847
SOLUTION_SPECIES
H+ = H+
e- = e-
H2O = H2O
Fe+2 = Fe+2
2 H2O = O2 + 4 H+ + 4 e-
  log_k -86.08
Fe+2 = Fe+3 + e-
  log_k -13.02
PHASES
Fe(g)
  Fe = Fe+2 + 2 e-
  log_k 1
EXCHANGE_SPECIES
X- = X-
)";

// The QFile closes, and so flushes, when it goes out of scope, so the content is on disk before
// the caller hands the path to the window. The path stays valid only as long as the caller's
// QTemporaryDir lives, which deletes its folder on destruction.
QString ecrit_dat(const QTemporaryDir& dossier, const QString& nom) {
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(petit_dat);
    return chemin;
}

} // namespace

// Qt Test runs each private slot as a separate test. They share no member: a slot that needs a
// window builds its own from document_demo(), so their order doesn't matter. Steps and answers for
// utilisateur_simule are set before the call that opens the dialog or box. With Q_OBJECT in a
// .cpp, the .moc included at the end must keep matching this file's name.
class test_ouverture_phreeqc : public QObject {
    Q_OBJECT

  private slots:
    void l_article_du_menu() {
        ui::TForm1 fenetre(test::document_demo());
        auto* article = fenetre.findChild<QAction*>(QStringLiteral("MenuItemPhreeqc"));
        QVERIFY(article);
        QCOMPARE(article->text(), QStringLiteral("Ouvrir une base PHREEQC…"));
        auto* fichier = fenetre.findChild<QMenu*>(QStringLiteral("MenuFichier"));
        QVERIFY(fichier && fichier->actions().contains(article));

        // The dialog opens in the base's folder, with no name in its field: the base's own
        // name there would read as the database to convert.
        test::utilisateur_simule utilisateur;
        // "?" can't be mistaken for the expected empty name: if the step below never runs, the
        // comparison fails instead of passing on an untouched string. The -1 and 0 that follow
        // play the same part for the widths.
        QString dossier_montre, nom_montre = QStringLiteral("?");
        int fin_des_colonnes = -1, largeur_visible = 0;
        utilisateur.puis(QStringLiteral("OpenDialogPhreeqc"), [&](QWidget& w) {
            auto& dialogue = static_cast<QFileDialog&>(w);
            dossier_montre = dialogue.directory().absolutePath();
            // "fileNameEdit", like "treeView" below, is an object name inside Qt's own file
            // dialog. A native system dialog has no such children, so these lookups depend on the
            // Qt one being used.
            nom_montre = dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            // Every column, "Dernière modification" the last, in sight without scrolling.
            auto* detail = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
            // Must come before the measurements: the tree view is the one displayed in Detail
            // mode, while List mode shows another view.
            dialogue.setViewMode(QFileDialog::Detail);
            QHeaderView* entete = detail->header();
            // The user may reorder columns, so the last one on screen is found by visual index,
            // then turned into the logical index that sectionPosition and sectionSize expect. A
            // last column starting at 500 and 120 wide ends at 620, and needs a viewport of at
            // least 620.
            const int derniere = entete->logicalIndex(entete->count() - 1);
            fin_des_colonnes = entete->sectionPosition(derniere) + entete->sectionSize(derniere);
            largeur_visible = detail->viewport()->width();
            w.close();
        });
        article->trigger();
        QVERIFY(utilisateur.termine());
        QCOMPARE(dossier_montre,
                 QFileInfo(QString::fromStdString(fenetre.doc().nom_fichier_base)).absolutePath());
        QCOMPARE(nom_montre, QString());
        QVERIFY2(fin_des_colonnes > 0 && fin_des_colonnes <= largeur_visible,
                 qPrintable(QString("%1 > %2").arg(fin_des_colonnes).arg(largeur_visible)));
    }

    // The report's details show twenty lines at once, not Qt's five.
    void le_detail_du_rapport_se_lit() {
        // Two summary lines, then 40 entries numbered 0 to 39, twice the lines shown at once. The
        // summary must be the box's whole text, without its final newline, and the last entry must
        // still be in the details.
        std::string texte = "Espèces converties : 3\nÉcartées : 40\n";
        for (int i = 0; i < 40; ++i)
            texte += "Ligne " + std::to_string(i) + " : entrée écartée\n";
        QMessageBox boite;
        ui::remplit_rapport_phreeqc(boite, texte);
        QCOMPARE(boite.text(), QStringLiteral("Espèces converties : 3\nÉcartées : 40"));
        // QMessageBox creates this text edit only once it has a detailed text, so finding it also
        // proves that the details were set.
        auto* detail = boite.findChild<QTextEdit*>();
        QVERIFY(detail);
        QVERIFY(detail->toPlainText().contains(QStringLiteral("Ligne 39")));
        QVERIFY(detail->height() >=
                QFontMetrics(detail->font()).lineSpacing() * ui::lignes_detail_rapport);
    }

    // "Exporter en base PHREEQC…" proposes the base's name with ".dat" beside it, writes the
    // file typed and shows the report; a refusal is shown and writes nothing.
    void l_export_ecrit_le_dat_et_montre_le_rapport() {
        ui::TForm1 fenetre(test::document_demo());
        fenetre.show();
        auto* article = fenetre.findChild<QAction*>(QStringLiteral("MenuItemExportPhreeqc"));
        QVERIFY(article);
        QCOMPARE(article->text(), QStringLiteral("Exporter en base PHREEQC…"));
        auto* fichier = fenetre.findChild<QMenu*>(QStringLiteral("MenuFichier"));
        QVERIFY(fichier && fichier->actions().contains(article));
        QTemporaryDir dossier;
        // Typed without an extension on purpose: the file looked for afterwards is "demo.dat", so
        // the suffix has to be added along the way.
        const QString cible = dossier.filePath(QStringLiteral("demo"));
        test::utilisateur_simule utilisateur;
        QString propose;
        utilisateur.puis(QStringLiteral("SaveDialogPhreeqc"), [&](QWidget& w) {
            auto* edit = w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Read before setText, which would replace the proposed name with the typed one.
            propose = static_cast<QFileDialog&>(w).selectedFiles().value(0);
            edit->setText(cible);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        article->trigger();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(QFileInfo(propose).fileName(), QStringLiteral("base.dat"));
        QCOMPARE(utilisateur.boites.size(), std::size_t{1});
        QCOMPARE(utilisateur.boites[0].titre, QStringLiteral("Base PHREEQC écrite"));
        QVERIFY(utilisateur.boites[0].texte.startsWith(QStringLiteral("Base PHREEQC écrite : 28")));
        QVERIFY(QFile::exists(cible + QStringLiteral(".dat")));
        // Viewing the export changes nothing in the base.
        QVERIFY(!fenetre.isWindowModified());

        // Called directly, so no save dialog comes first. The folder doesn't exist, so the file
        // can't be created. The list of boxes keeps the earlier one, which puts the refusal at
        // index 1.
        QVERIFY(!ui::exporte_base_phreeqc(&fenetre, fenetre.doc(), "/nulle/part/x.dat"));
        QCOMPARE(utilisateur.boites.size(), std::size_t{2});
        QCOMPARE(utilisateur.boites[1].titre, QStringLiteral("Export PHREEQC impossible"));
    }

    void ouvre_la_base_convertie_jamais_enregistree() {
        QTemporaryDir dossier;
        const QString dat = ecrit_dat(dossier, QStringLiteral("essai.dat"));
        ui::TForm1 fenetre(test::document_demo());
        fenetre.show();
        test::utilisateur_simule utilisateur;
        fenetre.ouvre_phreeqc(dat.toStdString());
        QVERIFY(utilisateur.inattendues.empty());
        // A single box, the report: the demo base has no pending change, so no question about
        // saving comes before it.
        QCOMPARE(utilisateur.boites.size(), std::size_t{1});
        QCOMPARE(utilisateur.boites[0].titre, QStringLiteral("Base PHREEQC convertie"));
        QVERIFY(utilisateur.boites[0].texte.startsWith(QStringLiteral("Espèces converties : ")));
        // The .dat gives no -dw: the box says so once, rather than the check per ion.
        QVERIFY(utilisateur.boites[0].texte.contains(
            QStringLiteral("Conductivités : la base PHREEQC n'en donne aucune")));
        // windowTitle() returns Qt's "[*]" placeholder as it was set, whether or not the window is
        // modified. The name has already gone from .dat to .equ.
        QCOMPARE(fenetre.windowTitle(),
                 QStringLiteral("Modificateur de la base de Tavrelon - essai.equ[*]"));
        QVERIFY(fenetre.isWindowModified());
        entier p = 0;
        // The charge changes notation on the way: Fe+3 in the .dat is looked up as Fe[3+].
        QCOMPARE(fenetre.doc().cherche_espece("Fe[3+]", p), table_aqueuse);
        QCOMPARE(fenetre.doc().nombre_gazeux(), 1);

        // Saving asks where, next to the .dat, under the proposed name.
        QString propose;
        utilisateur.puis(QStringLiteral("SaveDialog1"), [&](QWidget& w) {
            auto& dialogue = static_cast<QFileDialog&>(w);
            // QDir::filePath joins a relative name to the dialog's folder and returns an absolute
            // one unchanged, so either form gives a full path.
            propose = dialogue.directory().filePath(dialogue.selectedFiles().value(0));
            // Closing cancels the save, which is why essai.equ must not exist at the end.
            w.close();
        });
        test::clique(fenetre, "SpeedButtonSauveBase");
        QVERIFY(utilisateur.termine());
        QVERIFY(propose.endsWith(QStringLiteral("essai.equ")));
        QVERIFY(!QFile::exists(dossier.filePath(QStringLiteral("essai.equ"))));
    }

    void les_modifications_en_cours_sont_demandees_d_abord() {
        QTemporaryDir dossier;
        const QString dat = ecrit_dat(dossier, QStringLiteral("essai.dat"));
        ui::TForm1 fenetre(test::document_demo());
        fenetre.show();
        // Removing one species gives the document a pending change; without it the question
        // wouldn't be asked, as the previous test shows.
        QCOMPARE(supprime_especes_document(fenetre.doc(), {"CO2(g)"}), 1u);
        test::utilisateur_simule utilisateur;
        utilisateur.reponses_boites = {QStringLiteral("Annuler")};
        fenetre.ouvre_phreeqc(dat.toStdString());
        // Only the question appears: "Annuler" stops the opening before any conversion report, and
        // the demo base stays in place.
        QCOMPARE(utilisateur.boites.size(), std::size_t{1});
        QCOMPARE(
            utilisateur.boites[0].texte,
            QStringLiteral("La base a été modifiée. Voulez-vous enregistrer les modifications ?"));
        QCOMPARE(QFileInfo(QString::fromStdString(fenetre.doc().nom_fichier_base)).fileName(),
                 QStringLiteral("base.equ"));
    }

    void un_fichier_illisible_laisse_la_base() {
        ui::TForm1 fenetre(test::document_demo());
        fenetre.show();
        test::utilisateur_simule utilisateur;
        fenetre.ouvre_phreeqc("/nulle/part/absent.dat");
        QCOMPARE(utilisateur.boites.size(), std::size_t{1});
        QCOMPARE(QFileInfo(QString::fromStdString(fenetre.doc().nom_fichier_base)).fileName(),
                 QStringLiteral("base.equ"));
        // A successful conversion marks the window as modified, so this also shows that nothing
        // was replaced.
        QVERIFY(!fenetre.isWindowModified());
    }

    void la_comparaison_accepte_un_dat() {
        QTemporaryDir dossier;
        const QString dat = ecrit_dat(dossier, QStringLiteral("autre.dat"));
        ui::TForm1 fenetre(test::document_demo());
        fenetre.show();
        test::utilisateur_simule utilisateur;
        QString titre;
        utilisateur.puis(QStringLiteral("Tform_comparaison"), [&](QWidget& w) {
            titre = w.windowTitle();
            w.close();
        });
        fenetre.compare_avec(dat.toStdString());
        QVERIFY(utilisateur.termine());
        // The title keeps the .dat name, unlike the main window, which takes the .equ name when it
        // opens a converted base.
        QCOMPARE(titre, QStringLiteral("Différences avec « autre.dat »"));
        QCOMPARE(utilisateur.boites.at(0).titre, QStringLiteral("Base PHREEQC convertie"));
        // The converted base serves only as the other side of the comparison; the open document
        // isn't touched.
        QVERIFY(!fenetre.isWindowModified());
    }
};

KELVARIN_SUITE_QT(test_ouverture_phreeqc)

} // namespace kelvarin::test_ouverture_phreeqc

#include "test_ouverture_phreeqc.moc"
