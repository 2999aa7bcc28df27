#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "commands/import_especes.hpp"
#include "commun/base_modification.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"
#include "model/edition.hpp"
#include "model/edition_blocs.hpp"
#include "model/tables.hpp"
#include "ui/comparaison.hpp"
#include "ui/fenetre_principale.hpp"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace kelvarin::test_comparaison {
using test::clique;

// This base lacks Trona(s); the other one has another log K for HCO3[-].
struct deux_bases {
    document ici = test::document_depuis(test::texte_base_modification());
    document ailleurs = test::document_depuis(test::texte_base_modification());
    deux_bases() {
        supprime_especes_document(ici, {"Trona(s)"});
        const entier p = indice_exact(ailleurs.table_aqueux, "HCO3[-]");
        modifie_log_k(ailleurs, table_aqueuse, p, "9.99");
        recalcule_especes(ailleurs, {{table_aqueuse, p}});
    }
};

// The row of the table whose species column reads `espece`; -1 when none.
int rang_de(QTableView& table, const QString& espece) {
    for (int r = 0; r < table.model()->rowCount(); ++r)
        if (table.model()->index(r, 0).data().toString() == espece) return r;
    return -1;
}

QString libelle(champ_espece champ) {
    return QString::fromUtf8(libelle_champ(champ).data(),
                             static_cast<qsizetype>(libelle_champ(champ).size()));
}

// The row of the detail that shows `champ`; -1 when none.
int rang_detail(QTableWidget& detail, champ_espece champ) {
    for (int r = 0; r < detail.rowCount(); ++r)
        if (detail.item(r, 0)->text() == libelle(champ)) return r;
    return -1;
}

class test_comparaison : public QObject {
    Q_OBJECT

    struct session {
        deux_bases b;
        std::vector<demande_import> demandes;
        std::vector<std::string> modifiees;
        std::vector<etape_edition> etapes;
        test::interlocuteur_script script;
        ui::Tform_comparaison fenetre;
        session()
            : fenetre(
                  b.ici, b.ailleurs, QStringLiteral("autre.equ"),
                  [this](const demande_import& d) {
                      demandes.push_back(d);
                      script.reponses_confirmation.push_back(true);
                      if (auto e = commande_import(b.ici, b.ailleurs, d, script))
                          etapes.push_back(std::move(*e));
                  },
                  [this](const std::string& id) { modifiees.push_back(id); }, nullptr) {}
        QTableView& table() { return *fenetre.findChild<QTableView*>("Table_differences"); }
    };

  private slots:
    void creation() {
        session s;
        QCOMPARE(s.fenetre.windowTitle(), QString("Différences avec « autre.equ »"));
        QCOMPARE(s.table().model()->rowCount(),
                 static_cast<int>(s.fenetre.comparaison().differences.size()));
        QVERIFY(rang_de(s.table(), "Trona(s)") >= 0);
        QVERIFY(rang_de(s.table(), "HCO3[-]") >= 0);
        const QString comptes = s.fenetre.findChild<QLabel*>("Label_comptes")->text();
        QVERIFY2(comptes.contains(QString::fromUtf8(
                     libelle_etat(etat_difference::seulement_ailleurs).data())),
                 qPrintable(comptes));
        QCOMPARE(comptes, ui::texte_comptes(s.fenetre.comparaison()));
    }

    // The text filter and the état filter combine; clearing them shows every row again.
    void filtres() {
        session s;
        const int toutes = s.table().model()->rowCount();
        s.fenetre.findChild<QLineEdit*>("Edit_filtre")->setText("trona");
        QCOMPARE(s.table().model()->rowCount(), 1);
        QCOMPARE(s.table().model()->index(0, 0).data().toString(), QString("Trona(s)"));
        auto* etat = s.fenetre.findChild<QComboBox*>("ComboBox_etat");
        etat->setCurrentIndex(etat->findText(QString::fromUtf8(
            libelle_etat(etat_difference::modifiee).data())));
        QCOMPARE(s.table().model()->rowCount(), 0);
        s.fenetre.findChild<QLineEdit*>("Edit_filtre")->clear();
        QVERIFY(rang_de(s.table(), "HCO3[-]") >= 0);
        QVERIFY(rang_de(s.table(), "Trona(s)") < 0);
        etat->setCurrentIndex(0);
        QCOMPARE(s.table().model()->rowCount(), toutes);
    }

    // The detail shows every field, the ones that differ in bold, with both values: the log K
    // and the free enthalpy derived from it.
    void detail() {
        session s;
        s.table().setCurrentIndex(s.table().model()->index(rang_de(s.table(), "HCO3[-]"), 0));
        auto* detail = s.fenetre.findChild<QTableWidget*>("Table_detail");
        QVERIFY(detail->rowCount() > 1);
        QStringList en_gras;
        for (int r = 0; r < detail->rowCount(); ++r)
            if (detail->item(r, 0)->font().bold()) en_gras << detail->item(r, 0)->text();
        QCOMPARE(en_gras, QStringList({libelle(champ_espece::log_k),
                                       libelle(champ_espece::enthalpie_libre)}));
        QCOMPARE(detail->item(rang_detail(*detail, champ_espece::log_k), 2)->text(),
                 QString("9.99"));
    }

    // A species of the other base only comes in on "Importer la sélection"; the table is computed
    // again and the row is gone. Taking the other base's log K makes that field of HCO3[-] agree.
    void importer_puis_prendre_une_valeur() {
        session s;
        s.table().selectRow(rang_de(s.table(), "Trona(s)"));
        clique(s.fenetre, "BitBtn_importer");
        QCOMPARE(s.demandes.size(), std::size_t{1});
        QCOMPARE(s.demandes[0].especes, std::vector<std::string>{"Trona(s)"});
        QVERIFY(rang_de(s.table(), "Trona(s)") < 0);
        QVERIFY(!verifie_coherence(s.b.ici));

        s.table().setCurrentIndex(s.table().model()->index(rang_de(s.table(), "HCO3[-]"), 0));
        auto* detail = s.fenetre.findChild<QTableWidget*>("Table_detail");
        detail->selectRow(rang_detail(*detail, champ_espece::log_k));
        QVERIFY(s.fenetre.findChild<QPushButton*>("BitBtn_prendre")->isEnabled());
        clique(s.fenetre, "BitBtn_prendre");
        QCOMPARE(s.demandes.size(), std::size_t{2});
        QVERIFY(s.script.messages_affiches.empty());
        // Its log K, and the free enthalpies derived from it here and in the species formed
        // from it, now agree: nothing is left to compare.
        QCOMPARE(rang_de(s.table(), "HCO3[-]"), -1);
        QCOMPARE(s.table().model()->rowCount(), 0);
        QVERIFY(!verifie_coherence(s.b.ici));
    }

    // By the keyboard alone (filter, Tab to the table, Down), the row the detail shows is the
    // one imported, even when the filter left it current with nothing selected.
    void importer_la_ligne_courante_au_clavier() {
        for (const bool selection_videe : {false, true}) {
            session s;
            test::utilisateur_simule utilisateur;
            s.fenetre.show();
            QVERIFY(QTest::qWaitForWindowActive(&s.fenetre));
            auto* filtre = s.fenetre.findChild<QLineEdit*>("Edit_filtre");
            filtre->setFocus();
            QTest::keyClicks(filtre, "rona");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), &s.table());
            QTest::keyClick(&s.table(), Qt::Key_Down);
            if (selection_videe) s.table().selectionModel()->clearSelection();
            QCOMPARE(s.table().currentIndex().data().toString(), QString("Trona(s)"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
            // A mnemonic presses its button after a short animation.
            QTRY_COMPARE(s.demandes.size(), std::size_t{1});
            QCOMPARE(s.demandes[0].especes, std::vector<std::string>{"Trona(s)"});
            QVERIFY(utilisateur.boites.empty());
        }
    }

    // A filter that shows other rows sizes the columns on them: after an import that left the
    // filtered table empty, the rows shown again when the filter is cleared keep their état
    // ("Seulement dans l'autre base", "Modifiée") whole, not cut to the header's width.
    void colonnes_a_la_mesure_des_lignes_filtrees() {
        session s;
        s.fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.fenetre));
        auto* filtre = s.fenetre.findChild<QLineEdit*>("Edit_filtre");
        filtre->setText("trona");
        s.table().selectRow(0);
        clique(s.fenetre, "BitBtn_importer");
        QCOMPARE(s.table().model()->rowCount(), 0);
        filtre->clear();
        QVERIFY(s.table().model()->rowCount() > 0);
        // The last column stretches to the view's edge; the others are as wide as their rows.
        const QAbstractItemModel& m = *s.table().model();
        for (int c = 0; c + 1 < m.columnCount(); ++c)
            for (int r = 0; r < m.rowCount(); ++r) {
                const QString texte = m.index(r, c).data().toString();
                QVERIFY2(s.table().columnWidth(c) >= s.table().fontMetrics().horizontalAdvance(texte),
                         qPrintable(texte));
            }
    }

    // A long value of the other base (PHREEQC's log K at every temperature, a pasted synonym)
    // leaves the last column, caption included, within the view: the value wraps, whole in
    // its tooltip, instead of pushing "L'autre base" out of sight behind a scroll bar.
    void detail_long_dans_la_vue() {
        session s;
        s.fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.fenetre));
        const entier p = indice_exact(s.b.ailleurs.table_aqueux, "HCO3[-]");
        const std::string long_texte(600, 'x');
        QVERIFY(!modifie_synonyme(s.b.ailleurs, table_aqueuse, p, long_texte));
        // Narrow enough that the fields that differ, listed in the table, run past it too.
        s.fenetre.resize(520, s.fenetre.height());
        QTest::qWait(0);
        s.fenetre.recalcule();
        s.table().setCurrentIndex(s.table().model()->index(rang_de(s.table(), "HCO3[-]"), 0));
        auto* detail = s.fenetre.findChild<QTableWidget*>("Table_detail");
        const int r = rang_detail(*detail, champ_espece::synonyme);
        QVERIFY(r >= 0);
        QCOMPARE(detail->item(r, 2)->toolTip(), QString::fromStdString(long_texte));
        for (QTableView* vue : {static_cast<QTableView*>(detail), &s.table()}) {
            const QHeaderView& entete = *vue->horizontalHeader();
            const int derniere = vue->model()->columnCount() - 1;
            // Ending at the view's edge: neither past it nor short of it.
            QCOMPARE(entete.sectionViewportPosition(derniere) + entete.sectionSize(derniere),
                     vue->viewport()->width());
        }
    }

    // Ctrl+Z in the comparison undoes the base's last step (here the import just made) and the
    // table is computed again; Ctrl+Shift+Z makes it again.
    void annuler_et_retablir_dans_la_comparaison() {
        session s;
        s.fenetre.permet_annulation(
            [&] { s.etapes.back().annule(s.b.ici); },
            [&] { s.etapes.back().retablit(s.b.ici); });
        s.fenetre.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.fenetre));
        s.table().selectRow(rang_de(s.table(), "Trona(s)"));
        clique(s.fenetre, "BitBtn_importer");
        QCOMPARE(rang_de(s.table(), "Trona(s)"), -1);
        QTest::keyClick(&s.table(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(rang_de(s.table(), "Trona(s)") >= 0);
        QCOMPARE(indice_exact(s.b.ici.table_mineraux, "Trona(s)"), 0);
        QTest::keyClick(&s.table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rang_de(s.table(), "Trona(s)"), -1);
        QVERIFY(!verifie_coherence(s.b.ici));
    }

    // From the main window: the status bar says what an import brought and, once undone from
    // the comparison itself, what was undone.
    void la_fenetre_dit_l_import_et_son_annulation() {
        QTemporaryDir dossier;
        const QString autre = dossier.filePath("autre.equ");
        {
            QFile f(autre);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(test::texte_base_modification()));
        }
        ui::TForm1 fenetre(deux_bases().ici);
        fenetre.show();
        test::utilisateur_simule utilisateur;
        QString apres_import, apres_annulation;
        utilisateur.puis("Tform_comparaison", [&](QWidget& w) {
            auto& table = *w.findChild<QTableView*>("Table_differences");
            table.selectRow(rang_de(table, "Trona(s)"));
            clique(w, "BitBtn_importer");
            apres_import = fenetre.statusBar()->currentMessage();
            QTest::keyClick(&table, Qt::Key_Z, Qt::ControlModifier);
            apres_annulation = fenetre.statusBar()->currentMessage();
            QVERIFY(rang_de(table, "Trona(s)") >= 0);
            w.close();
        });
        fenetre.compare_avec(autre.toStdString());
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(apres_import, QStringLiteral("Trona(s) importée"));
        QCOMPARE(apres_annulation, QStringLiteral("Annulé : l'import de Trona(s)"));
        QVERIFY(!fenetre.historique().canUndo() && fenetre.historique().canRedo());
    }

    // The menu item's file dialog says what the base chosen is for: it is compared with, not
    // opened in place of, the base in the window; cancelled, no comparison opens.
    void le_dialogue_de_fichier_dit_la_comparaison() {
        ui::TForm1 fenetre(deux_bases().ici);
        fenetre.show();
        test::utilisateur_simule utilisateur;
        QString titre;
        utilisateur.puis(QStringLiteral("OpenDialog1"), [&](QWidget& w) {
            titre = w.windowTitle();
            static_cast<QDialog&>(w).reject();
        });
        fenetre.findChild<QAction*>(QStringLiteral("MenuItemComparer"))->trigger();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(titre, QStringLiteral("Comparer avec une autre base"));
    }

    // Enter on a row opens the species of this base; one of the other base only is not there.
    void entree_ouvre_l_espece() {
        session s;
        test::utilisateur_simule utilisateur;
        s.fenetre.show();
        s.table().setFocus();
        s.table().setCurrentIndex(s.table().model()->index(rang_de(s.table(), "HCO3[-]"), 0));
        QTest::keyClick(&s.table(), Qt::Key_Return);
        QCOMPARE(s.modifiees, std::vector<std::string>{"HCO3[-]"});
        QVERIFY(s.fenetre.isVisible());
        s.table().setCurrentIndex(s.table().model()->index(rang_de(s.table(), "Trona(s)"), 0));
        QTest::keyClick(&s.table(), Qt::Key_Return);
        QCOMPARE(s.modifiees.size(), std::size_t{1});
        QCOMPARE(utilisateur.boites.size(), std::size_t{1});
        QVERIFY(utilisateur.inattendues.empty());
    }
};

KELVARIN_SUITE_QT(test_comparaison)

} // namespace kelvarin::test_comparaison

#include "test_comparaison.moc"
