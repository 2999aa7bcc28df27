#include "commands/liste_reactions.hpp"
#include "formats/coherence.hpp"
#include "suites.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/interlocuteur_qt.hpp"
#include "ui/liste_reactions.hpp"
#include "utilisateur_simule.hpp"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

namespace kelvarin::test_liste_reactions {
using test::clique;

namespace {

QTableView* grille(QWidget& liste) {
    return liste.findChild<QTableView*>("StringGrid1");
}

// Each row of the grid as its cells joined with "|", the titles first.
QStringList textes(const QTableView& vue) {
    const QAbstractItemModel& m = *vue.model();
    QStringList titres, lignes;
    for (int c = 0; c < m.columnCount(); ++c)
        titres << m.headerData(c, Qt::Horizontal).toString();
    lignes << titres.join('|');
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < m.columnCount(); ++c)
            cellules << m.index(r, c).data().toString();
        lignes << cellules.join('|');
    }
    return lignes;
}

// Types `texte` over the log K of row `ligne`, leaving the editor open as a user would before
// pressing a button.
void tape_log_k(QTableView& vue, int ligne, const QString& texte) {
    const QModelIndex cellule = vue.model()->index(ligne, 2);
    vue.setCurrentIndex(cellule);
    vue.edit(cellule);
    // An editor closed earlier is hidden but not deleted yet.
    QLineEdit* editeur = nullptr;
    for (QLineEdit* e : vue.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editeur = e;
    QVERIFY(editeur);
    editeur->selectAll();
    // Pasted rather than typed when it holds what no key types (a line break).
    if (texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r')))
        editeur->insert(texte);
    else
        QTest::keyClicks(editeur, texte);
}

} // namespace

class test_liste_reactions : public QObject {
    Q_OBJECT
    document doc = test::document_ui();
    std::vector<ligne_reaction> lignes_hco3 = lignes_reactions(doc, "HCO3[-]");

  private slots:
    // The size a dialog had when closed is kept in the user's settings: never the real ones.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QSettings::IniFormat, QSettings::UserScope, "kelvarin", "kelvarin").clear();
    }

    void creation() {
        QCOMPARE(lignes_hco3.size(), std::size_t(3));
        ui::Tform_liste_reactions liste(nullptr, "HCO3[-]", lignes_hco3);
        QCOMPARE(liste.windowTitle(), QString("Liste des réactions"));
        QCOMPARE(liste.size(), QSize(723, 449));
        auto* label1 = liste.findChild<QLabel*>("Label1");
        QCOMPARE(label1->text(), QString("Vous pouvez modifier les log K."));
        QVERIFY(label1->font().bold());
        QCOMPARE(liste.findChild<QLabel*>("Label2")->text(),
                 QString("L'espèce HCO3[-] intervient dans les réactions de formation suivantes:"));
        // The gas formed from HCO3[-] is not listed.
        QCOMPARE(textes(*grille(liste)),
                 QStringList({"Espèce formée|Réaction de formation|log K=",
                              "HCO3[-]|H[+] + CO3[2-] = HCO3[-]|10.329",
                              "Acide_glutarique|2HCO3[-] = Acide_glutarique|3",
                              "Acetate[-]|HCO3[-] = Acetate[-]|2"}));
        auto* valider = liste.findChild<QPushButton*>("BitBtn1");
        QCOMPARE(valider->text(), QString("Valider les modifications des log K"));
        QVERIFY(valider->isDefault());
        QCOMPARE(liste.findChild<QPushButton*>("BitBtn2")->text(), QString("Annuler"));
        QCOMPARE(liste.log_k(), (std::vector<std::string>{"10.329", "3", "2"}));
    }

    void seul_le_log_k_se_selectionne_data() {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<bool>("selectionnable");
        QTest::newRow("espèce formée") << 0 << false;
        QTest::newRow("réaction") << 1 << false;
        QTest::newRow("log K") << 2 << true;
    }

    void seul_le_log_k_se_selectionne() {
        QFETCH(int, colonne);
        QFETCH(bool, selectionnable);
        ui::Tform_liste_reactions liste(nullptr, "HCO3[-]", lignes_hco3);
        liste.show();
        QTableView& vue = *grille(liste);
        vue.clearSelection();
        const QModelIndex cellule = vue.model()->index(1, colonne);
        QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, vue.visualRect(cellule).center());
        QCOMPARE(vue.selectionModel()->isSelected(cellule), selectionnable);
        QCOMPARE(vue.selectionModel()->selectedIndexes().size(), selectionnable ? 1 : 0);
        QCOMPARE(bool(cellule.flags() & Qt::ItemIsEditable), selectionnable);
        // A double click opens an editor only over a log K.
        QTest::mouseDClick(vue.viewport(), Qt::LeftButton, {}, vue.visualRect(cellule).center());
        QCOMPARE(vue.viewport()->findChild<QLineEdit*>() != nullptr, selectionnable);
    }

    void largeur_des_colonnes_data() {
        QTest::addColumn<QString>("reaction");
        QTest::addColumn<bool>("elargie");
        QTest::newRow("courte: la largeur du titre") << "A = B" << false;
        QTest::newRow("longue: la largeur du texte")
            << "2H[+] + 3CO3[2-] + 4Ca[2+] + 5Mg[2+] + 6SO4[2-] + 7H2O = Tres_longue_espece"
            << true;
    }

    void largeur_des_colonnes() {
        QFETCH(QString, reaction);
        QFETCH(bool, elargie);
        const std::vector<ligne_reaction> lignes = {
            {"B", reaction.toStdString(), "1", table_aqueuse, 1},
            {"Espece_au_nom_plus_long_que_son_titre", "A = C", "-12.3456789", table_aqueuse, 2}};
        ui::Tform_liste_reactions liste(nullptr, "A", lignes);
        liste.show();
        QTableView& vue = *grille(liste);
        const QFontMetrics mesure = vue.fontMetrics();
        QCOMPARE(vue.columnWidth(0),
                 mesure.horizontalAdvance("Espece_au_nom_plus_long_que_son_titre") + 20);
        const int titre = mesure.horizontalAdvance("Réaction de formation") + 20;
        QCOMPARE(ui::largeurs_colonnes(mesure, lignes)[1],
                 elargie ? mesure.horizontalAdvance(reaction) + 20 : titre);
        // The reaction takes the rest of the view, so that the log K is never scrolled away.
        QCOMPARE(vue.columnWidth(0) + vue.columnWidth(1) + vue.columnWidth(2),
                 vue.viewport()->width());
        QCOMPARE(vue.columnWidth(2), mesure.horizontalAdvance("-12.3456789") + 20);
    }

    // The species column stays at the left edge, over the grid, however far the reactions
    // scroll, and picks nothing when clicked.
    void colonne_fixe_reste_visible() {
        // The reaction shrinks to fit, but a log K wider than the view still scrolls.
        const std::vector<ligne_reaction> lignes = {
            {"B", std::string(400, 'x') + " = B", std::string(400, '9'), table_aqueuse, 1}};
        ui::Tform_liste_reactions liste(nullptr, "A", lignes);
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        QTableView& vue = *grille(liste);
        QTRY_COMPARE(vue.horizontalScrollBar()->value(), 0);
        vue.horizontalScrollBar()->setValue(vue.horizontalScrollBar()->maximum());
        QVERIFY(vue.horizontalScrollBar()->value() > vue.columnWidth(0));
        auto* fixe = vue.findChild<QTableView*>("colonne_fixe");
        QVERIFY(fixe && fixe->isVisible());
        QCOMPARE(fixe->geometry().left(), vue.frameWidth());
        QCOMPARE(fixe->width(), vue.columnWidth(0));
        QVERIFY(!fixe->isColumnHidden(0));
        QVERIFY(fixe->isColumnHidden(1) && fixe->isColumnHidden(2));
        QCOMPARE(fixe->model()->index(0, 0).data().toString(), QString("B"));
        const QModelIndex cellule = fixe->model()->index(0, 0);
        QTest::mouseClick(fixe->viewport(), Qt::LeftButton, {}, fixe->visualRect(cellule).center());
        QVERIFY(vue.selectionModel()->selectedIndexes().isEmpty());
        QTest::mouseDClick(fixe->viewport(), Qt::LeftButton, {},
                           fixe->visualRect(cellule).center());
        QVERIFY(fixe->findChild<QLineEdit*>() == nullptr);
    }

    // The editor shows a text that is no number in red as it is typed.
    void editeur_rouge_en_tapant() {
        ui::Tform_liste_reactions liste(nullptr, "HCO3[-]", lignes_hco3);
        liste.show();
        tape_log_k(*grille(liste), 0, "0,4");
        auto* editeur = grille(liste)->viewport()->findChild<QLineEdit*>("editeur_log_k");
        QVERIFY(editeur);
        QCOMPARE(editeur->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::keyClick(editeur, Qt::Key_Backspace);
        QTest::keyClick(editeur, Qt::Key_Backspace);
        QTest::keyClicks(editeur, ".4");
        QVERIFY(editeur->palette().color(QPalette::Text) != QColor(Qt::red));
    }

    // A long reaction is shown from its start, beside its log K, its full text in a tooltip;
    // the dialog can be resized and opens again at the size it was closed with.
    void reaction_visible_avec_son_log_k_et_taille_gardee() {
        const std::string longue = "2H[+] + " + std::string(300, 'x') + " = B";
        const std::vector<ligne_reaction> lignes = {{"B", longue, "1", table_aqueuse, 1}};
        {
            ui::Tform_liste_reactions liste(nullptr, "A", lignes);
            liste.show();
            QVERIFY(QTest::qWaitForWindowExposed(&liste));
            QTableView& vue = *grille(liste);
            QTRY_COMPARE(vue.horizontalScrollBar()->value(), 0);
            const QRect log_k = vue.visualRect(vue.model()->index(0, 2));
            QVERIFY(log_k.right() <= vue.viewport()->width());
            QCOMPARE(vue.model()->index(0, 1).data(Qt::ToolTipRole).toString(),
                     QString::fromStdString(longue));
            QVERIFY(liste.minimumSize() != liste.maximumSize());
            liste.resize(900, 500);
            liste.reject();
        }
        ui::Tform_liste_reactions liste(nullptr, "A", lignes);
        QCOMPARE(liste.size(), QSize(900, 500));
        liste.resize(723, 449);
        liste.reject();
    }

    // The dialog hands back every row's text as typed, the cell still being edited included.
    // Closing it otherwise (Escape twice, the first one leaving the cell being typed in,
    // "Annuler", the title bar) over values typed asks as the main window does: "Garder"
    // validates, "Abandonner" hands back nothing, "Revenir" leaves the list open as it was.
    void valider_ou_annuler_data() {
        QTest::addColumn<QString>("fermeture"); // "valider", "echap", "annuler" or "case"
        QTest::addColumn<QString>("reponse");   // to the question; "" when none is asked
        QTest::addColumn<bool>("rendu");
        QTest::newRow("valider") << "valider" << "" << true;
        QTest::newRow("Echap, abandonner") << "echap" << "Abandonner" << false;
        QTest::newRow("Annuler, garder") << "annuler" << "Garder" << true;
        QTest::newRow("Annuler, abandonner") << "annuler" << "Abandonner" << false;
        QTest::newRow("case, revenir puis valider") << "case" << "Revenir" << true;
    }

    void valider_ou_annuler() {
        QFETCH(QString, fermeture);
        QFETCH(QString, reponse);
        QFETCH(bool, rendu);
        ui::interlocuteur_qt interlocuteur(nullptr, doc);
        test::utilisateur_simule utilisateur;
        if (!reponse.isEmpty()) utilisateur.reponses_boites = {reponse};
        bool ouverte_apres = false;
        utilisateur.puis("Tform_liste_reactions", [&](QWidget& liste) {
            tape_log_k(*grille(liste), 0, "-3.50");
            tape_log_k(*grille(liste), 2, "1e-3");
            if (fermeture == "valider") {
                clique(liste, "BitBtn1");
            } else if (fermeture == "echap") {
                // The first Escape drops the cell being typed in, the second one is the list's.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grille(liste)));
                QTest::keyClick(grille(liste), Qt::Key_Escape);
            } else if (fermeture == "annuler") {
                clique(liste, "BitBtn2");
            } else {
                liste.close();
                ouverte_apres = liste.isVisible();
                clique(liste, "BitBtn1");
            }
        });
        const auto log_k = interlocuteur.edite_log_k("HCO3[-]", lignes_hco3);
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QStringList questions;
        for (const auto& b : utilisateur.boites)
            questions << b.texte;
        QCOMPARE(questions,
                 reponse.isEmpty()
                     ? QStringList()
                     : QStringList{"Les valeurs saisies n'ont pas été validées. Voulez-vous les "
                                   "garder ?"});
        QCOMPARE(ouverte_apres, fermeture == "case");
        QCOMPARE(log_k.has_value(), rendu);
        if (rendu)
            QCOMPARE(*log_k, (std::vector<std::string>{
                                 "-3.50", "3", fermeture == "echap" ? "1" : "1e-3"}));
    }

    // Nothing typed, or typed back as it was: the list closes without a question.
    void annuler_sans_saisie_ne_demande_rien() {
        for (const QString& tape : {QString(), QString("3")}) {
            ui::Tform_liste_reactions liste(nullptr, "HCO3[-]", lignes_hco3);
            liste.show();
            if (!tape.isEmpty()) tape_log_k(*grille(liste), 1, tape);
            test::utilisateur_simule utilisateur;
            clique(liste, "BitBtn2");
            QVERIFY(utilisateur.boites.empty());
            QVERIFY(!liste.isVisible());
        }
    }

    // What a user pastes into a cell reaches the file only as a number: a line break, a tag or
    // a number too large leaves the row as it was.
    void cellules_hostiles_non_ecrites_data() {
        QTest::addColumn<QString>("colle");
        QTest::newRow("saut de ligne") << "8.5\n9";
        QTest::newRow("retour chariot") << "\r8.5";
        QTest::newRow("balise") << "8.5</Log K>";
        QTest::newRow("trop grand") << "1e5000";
    }
    void cellules_hostiles_non_ecrites() {
        QFETCH(QString, colle);
        document d = test::document_ui();
        const liste_lignes avant = d.lignes_base;
        ui::interlocuteur_qt interlocuteur(nullptr, d);
        test::utilisateur_simule utilisateur;
        utilisateur.puis("Tchoix_element", [&](QWidget& choix) {
            choix.findChild<QLineEdit*>("Edit1")->setText("HCO3[-]");
            clique(choix, "BitBtn1");
        });
        utilisateur.puis("Tform_liste_reactions", [&](QWidget& liste) {
            tape_log_k(*grille(liste), 0, colle);
            clique(liste, "BitBtn1");
        });
        // Refused, the list stays open; the user gives up, dropping what was typed.
        utilisateur.puis("Tform_liste_reactions", [&](QWidget& liste) {
            utilisateur.reponses_boites.push_back("Abandonner");
            clique(liste, "BitBtn2");
        });
        commande_liste_reactions(d, interlocuteur);
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(utilisateur.boites.size(), std::size_t(2));
        QVERIFY(d.lignes_base == avant);
    }

    // The button of the main window, as a user goes through it: the chooser with its caption,
    // the list, two log K changed, one not a number.
    void depuis_la_fenetre_principale() {
        ui::TForm1 fenetre(test::document_ui());
        fenetre.show();
        QPushButton* b = fenetre.bouton("SpeedButton1");
        QVERIFY(b->isEnabled());
        test::utilisateur_simule utilisateur;
        QString titre_choix;
        utilisateur.puis("Tchoix_element", [&](QWidget& choix) {
            titre_choix = choix.windowTitle();
            choix.findChild<QLineEdit*>("Edit1")->setText("HCO3[-]");
            clique(choix, "BitBtn1");
        });
        utilisateur.puis("Tform_liste_reactions", [&](QWidget& liste) {
            tape_log_k(*grille(liste), 0, "-3.5");
            tape_log_k(*grille(liste), 1, "0,45");
            tape_log_k(*grille(liste), 2, "4.25");
            clique(liste, "BitBtn1");
        });
        // The French decimal comma is refused, the list staying open on that cell, shown red;
        // nothing was written meanwhile.
        QModelIndex courante;
        QVariant couleur;
        bool rien_ecrit = false;
        utilisateur.puis("Tform_liste_reactions", [&](QWidget& liste) {
            courante = grille(liste)->currentIndex();
            couleur = grille(liste)->model()->index(1, 2).data(Qt::ForegroundRole);
            rien_ecrit = lignes_reactions(fenetre.doc(), "HCO3[-]") == lignes_hco3;
            tape_log_k(*grille(liste), 1, "0.45");
            clique(liste, "BitBtn1");
        });
        b->click();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(utilisateur.boites.size(), std::size_t(1));
        QVERIFY(utilisateur.boites[0].texte.startsWith("Ce log K n'est pas un nombre"));
        QCOMPARE(courante.row(), 1);
        QCOMPARE(courante.column(), 2);
        QCOMPARE(couleur.value<QBrush>().color(), QColor(Qt::red));
        QVERIFY(rien_ecrit);
        QCOMPARE(titre_choix, QString("Espèce intervenant dans les réactions de formation:"));
        QCOMPARE(lignes_reactions(fenetre.doc(), "HCO3[-]"),
                 (std::vector<ligne_reaction>{
                     {"HCO3[-]", "H[+] + CO3[2-] = HCO3[-]", "-3.5", table_aqueuse, 1},
                     {"Acide_glutarique", "2HCO3[-] = Acide_glutarique", "0.45", table_organique, 1},
                     {"Acetate[-]", "HCO3[-] = Acetate[-]", "4.25", table_organique, 2}}));
        QVERIFY(!verifie_coherence(fenetre.doc()));
    }
};

KELVARIN_SUITE_QT(test_liste_reactions)

} // namespace kelvarin::test_liste_reactions

#include "test_liste_reactions.moc"
