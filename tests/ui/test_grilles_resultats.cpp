// The result grids of both search dialogs used from the keyboard and on long result lists.
#include "commands/recherche_identifiant.hpp"
#include "commun/fixtures.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/lecture_base.hpp"
#include "suites.hpp"
#include "ui/grille_resultats.hpp"
#include "ui/recherche_formule.hpp"
#include "ui/recherche_identifiant.hpp"
#include "utilisateur_simule.hpp"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace kelvarin::test_grilles_resultats {

namespace {

// The dialog `nom` ("TForm4" or "TForm9") on `doc`, shown, active, with `texte` searched.
std::unique_ptr<QDialog> recherche(const QString& nom, const document& doc, const QString& texte) {
    std::unique_ptr<QDialog> f;
    if (nom == QStringLiteral("TForm4"))
        f = std::make_unique<ui::TForm4>(nullptr, doc);
    else
        f = std::make_unique<ui::TForm9>(nullptr, doc);
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get())) return nullptr;
    if (!texte.isEmpty()) {
        f->findChild<QLineEdit*>(QStringLiteral("Editformulebrute"))->setText(texte);
        test::clique(*f, "BitBtn1");
    }
    return f;
}

document base_demo() {
    document demo;
    charge_document(demo, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"));
    return demo;
}

QString choix_de(const QDialog& f) {
    if (auto* f4 = qobject_cast<const ui::TForm4*>(&f)) return f4->identifiant_choisi();
    return qobject_cast<const ui::TForm9*>(&f)->identifiant_choisi();
}

} // namespace

class test_grilles_resultats : public QObject {
    Q_OBJECT
    document doc = test::document_ui();

  private slots:
    void entree_choisit_la_ligne_data() {
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QString>("texte");   // searched first; empty: the grid left by creation
        QTest::addColumn<QString>("touches"); // b: down, h: up
        QTest::addColumn<QString>("choisi");  // empty: the dialog stays open
        // Results of "co3": CO3[2-], HCO3[-], NaCO3[-]. Tab lands on the first, highlighted.
        QTest::newRow("première ligne") << "TForm9"
                                        << "co3"
                                        << ""
                                        << "CO3[2-]";
        QTest::newRow("deuxième ligne") << "TForm9"
                                        << "co3"
                                        << "b"
                                        << "HCO3[-]";
        QTest::newRow("bloquée en bas") << "TForm9"
                                        << "co3"
                                        << "bbbbbb"
                                        << "NaCO3[-]";
        // The title row cannot be reached, so not picked.
        QTest::newRow("bloquée en haut") << "TForm9"
                                         << "co3"
                                         << "bhhh"
                                         << "CO3[2-]";
        QTest::newRow("grille vide") << "TForm9"
                                     << ""
                                     << "b"
                                     << "";
        QTest::newRow("recherche par formule") << "TForm4"
                                               << "HCO3[-]"
                                               << "b"
                                               << "Acetate[-]";
        QTest::newRow("formule, grille vide") << "TForm4"
                                              << ""
                                              << ""
                                              << "";
    }

    void entree_choisit_la_ligne() {
        QFETCH(QString, dialogue);
        QFETCH(QString, texte);
        QFETCH(QString, touches);
        QFETCH(QString, choisi);
        test::utilisateur_simule utilisateur;
        const std::unique_ptr<QDialog> f = recherche(dialogue, doc, texte);
        QVERIFY(f);
        auto* grille = f->findChild<QTableView*>(QStringLiteral("sgreactifs"));
        const int lignes = grille->model()->rowCount();
        grille->setFocus(Qt::TabFocusReason);
        QCOMPARE(grille->selectionModel()->selectedRows().size(), 1); // the focus can be seen
        for (const QChar t : touches)
            QTest::keyClick(grille, t == 'b' ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(grille, Qt::Key_Return);
        QCOMPARE(choix_de(*f), choisi);
        QCOMPARE(f->isVisible(), choisi.isEmpty());
        if (!choisi.isEmpty()) QCOMPARE(f->result(), int(QDialog::Accepted));
        // Enter in the grid is not "Chercher": no search again, no message.
        QCOMPARE(grille->model()->rowCount(), lignes);
        QVERIFY(utilisateur.boites.empty());
    }

    // Tab goes from the grid to the next control instead of walking the cells.
    void tab_sort_de_la_grille() {
        const std::unique_ptr<QDialog> f = recherche(QStringLiteral("TForm9"), doc, "co3");
        QVERIFY(f);
        auto* grille = f->findChild<QTableView*>(QStringLiteral("sgreactifs"));
        grille->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grille, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 f->findChild<QPushButton*>(QStringLiteral("BitBtn2")));
    }

    // On the demo base "a" finds far more rows than the grid shows.
    void titres_visibles_en_defilant() {
        const document demo = base_demo();
        const std::unique_ptr<QDialog> f = recherche(QStringLiteral("TForm9"), demo, "a");
        QVERIFY(f);
        auto* grille = f->findChild<QTableView*>(QStringLiteral("sgreactifs"));
        QVERIFY(grille->model()->rowCount() > 100);
        // Normal rows: about as tall as a line of text, not the double.
        QVERIFY2(grille->rowHeight(1) <= grille->fontMetrics().height() + 8,
                 qPrintable(QString::number(grille->rowHeight(1))));
        grille->scrollToBottom();
        QVERIFY(grille->verticalScrollBar()->value() > 0);
        const QHeaderView* titres = grille->horizontalHeader();
        QVERIFY(titres->isVisible());
        QCOMPARE(titres->mapTo(grille, QPoint()).y(), grille->frameWidth());
        QStringList legendes;
        for (int c = 0; c < grille->model()->columnCount(); ++c)
            legendes << grille->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(legendes, QStringList({"Identifiant", "Synonyme", "M (g/mol)"}));
        // The title cells are not cut: each column is at least as wide as its title.
        for (int c = 0; c < grille->model()->columnCount(); ++c)
            QVERIFY(grille->columnWidth(c) >= titres->fontMetrics().horizontalAdvance(legendes[c]));
    }

    // A 20,000-character synonym pushed the molar mass out of sight: its column stops at a
    // width that leaves the others in view, the text elided, whole in the cell's tooltip.
    void synonyme_demesure_elide() {
        const std::string long_synonyme(20000, 'x');
        std::string texte = lit_fichier(test::chemin_donnees("base.equ")).value_or("");
        const std::string bloc = "<Identifiant>\nCalcite(s)\n</Identifiant>\n<Typegenerique>\n"
                                 "mineral\n</Typegenerique>\n";
        const auto ou = texte.find(bloc);
        QVERIFY(ou != std::string::npos);
        texte.insert(ou + bloc.size(), "<Synonyme>\n" + long_synonyme + "\n</Synonyme>\n");
        document demo;
        charge_document_texte(demo, lit_fichier(test::chemin_donnees("atomes.ato")).value_or(""),
                              texte);
        const std::unique_ptr<QDialog> f = recherche(QStringLiteral("TForm9"), demo, "Calcite");
        QVERIFY(f);
        auto* grille = f->findChild<QTableView*>(QStringLiteral("sgreactifs"));
        QVERIFY(grille->model()->rowCount() >= 2);
        QCOMPARE(grille->model()->index(1, 1).data(Qt::ToolTipRole).toString().size(),
                 qsizetype(20000));
        QVERIFY(grille->columnWidth(1) <= ui::colonne_maximale(*grille));
        QVERIFY2(grille->columnViewportPosition(2) + grille->columnWidth(2) <=
                     grille->viewport()->width() + grille->horizontalScrollBar()->maximum(),
                 "the molar mass column lies past the grid");
        QVERIFY2(grille->columnViewportPosition(2) < grille->viewport()->width(),
                 qPrintable(QString::number(grille->columnViewportPosition(2))));
    }

    // Rows are described only when the grid asks for them: every one, the first as well as
    // those never scrolled to, still shows its own species, in the order found.
    void lignes_decrites_a_la_demande() {
        const document demo = base_demo();
        const std::unique_ptr<QDialog> f = recherche(QStringLiteral("TForm9"), demo, "a");
        QVERIFY(f);
        auto* grille = f->findChild<QTableView*>(QStringLiteral("sgreactifs"));
        QStringList attendues = {"Identifiant|Synonyme|M (g/mol)"};
        for (const ligne_resultat& l : decrit_especes(demo, recherche_par_identifiant(demo, "a")))
            attendues << QString::fromStdString(l.identifiant + '|' + l.synonyme + '|' +
                                                l.masse_molaire);
        QVERIFY(attendues.size() > 100);
        // From the bottom up, so that the far rows are described before the near ones.
        const int lignes = grille->model()->rowCount();
        QCOMPARE(lignes, attendues.size());
        for (int l = lignes - 1; l >= 0; --l) {
            QStringList rangee;
            for (int c = 0; c < 3; ++c)
                rangee << grille->model()->index(l, c).data().toString();
            QCOMPARE(rangee.join('|'), attendues[l]);
        }
        QCOMPARE(test::textes_grille(*grille), attendues);
    }
};

KELVARIN_SUITE_QT(test_grilles_resultats)

} // namespace kelvarin::test_grilles_resultats

#include "test_grilles_resultats.moc"
