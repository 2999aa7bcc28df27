// "Ajouter une espèce" from the main window, every dialog answered as a user would.

#include "formats/coherence.hpp"
#include "suites.hpp"
#include "ui/fenetre_principale.hpp"
#include "utilisateur_simule.hpp"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace kelvarin::test_ajout_espece {

namespace {

// The prompt's text question answered with `texte` and OK; what it asked is kept.
std::function<void(QWidget&)> repond(QStringList& vues, const QString& texte) {
    // The reference to vues must stay valid until the prompt opens; texte is copied because the
    // caller's string may be gone by then.
    return [&vues, texte](QWidget& f) {
        vues << f.findChild<QLabel*>("Label1")->text();
        // Typed as a paste: key clicks know no accented letters.
        f.findChild<QLineEdit*>("Edit1")->setText(texte);
        test::clique(f, "BitBtn1");
    };
}

// The prompt's choice question answered with item `ligne` and OK.
std::function<void(QWidget&)> choisit(QStringList& vues, int ligne) {
    return [&vues, ligne](QWidget& f) {
        auto* liste = f.findChild<QListWidget*>("ListBox1");
        // Question and items are joined into one string, so a single comparison checks the
        // wording, the items and their order.
        vues << f.findChild<QLabel*>("Label1")->text() + " " + test::textes_liste(*liste).join("|");
        liste->setCurrentRow(ligne);
        test::clique(f, "BitBtn1");
    };
}

// The edit dialog standing behind the questions, when there is one.
QWidget* fiche_en_fond() {
    // Hidden dialogs are skipped, so a null result means that no edit dialog is on screen, whether
    // or not one still exists.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Tmodif_element" && w->isVisible()) return w;
    return nullptr;
}

} // namespace

class test_ajout_espece : public QObject {
    Q_OBJECT

  private slots:
    // Plays the whole sequence: six TForm5 questions, the TForm6 species picker, a seventh
    // question for log K, then the edit dialog. Values seen on the way are copied into locals and
    // compared after the click, when the dialogs are closed.
    void ajout_complet_d_un_complexe() {
        ui::TForm1 fenetre(test::document_ui());
        fenetre.show();
        QPushButton* bouton = fenetre.bouton("SpeedButtonAjoutElement");
        QVERIFY(bouton->isEnabled());

        // The answers are queued before the button is clicked, since the checks right after the
        // click expect the whole sequence to have run inside it.
        test::utilisateur_simule utilisateur;
        QStringList vues;
        QString fond_identifiant;
        // Starts false, so the check below also fails when no edit dialog was found behind the
        // question.
        bool fond_inactif = false;
        utilisateur.puis("TForm5", repond(vues, "NaHCO3(aq)"));
        utilisateur.puis("TForm5", [&](QWidget& f) {
            // Behind the questions the edit dialog shows the answers, disabled.
            if (QWidget* fond = fiche_en_fond()) {
                // Read at the second question because the identifier is the answer to the first,
                // and before this question is answered, while the dialog is still in the
                // background.
                fond_identifiant = fond->findChild<QLineEdit*>("Edit_identifiant")->text();
                fond_inactif = !fond->isEnabled();
            }
            repond(vues, "Hydrogénocarbonate de sodium")(f);
        });
        // An empty answer leaves the optional formula out, and the next question must still come.
        utilisateur.puis("TForm5", repond(vues, ""));
        utilisateur.puis("TForm5", repond(vues, "NaHCO3"));
        utilisateur.puis("TForm5", choisit(vues, 0));
        // Row 1 is "Complexe", because "(Aucun)" takes row 0.
        utilisateur.puis("TForm5", choisit(vues, 1));
        utilisateur.puis("TForm6", [](QWidget& f) {
            auto* toutes = f.findChild<QListWidget*>("ListBox1");
            for (const char* id : {"Na[+]", "HCO3[-]"}) {
                // The exact match keeps a longer identifier that contains "Na[+]" from being taken
                // instead. When the list lacks the species, value(0) gives a null pointer rather
                // than reading past the end.
                toutes->setCurrentItem(toutes->findItems(id, Qt::MatchExactly).value(0));
                test::clique(f, "SpeedButton1");
            }
            test::clique(f, "SpeedButton3");
            test::clique(f, "BitBtn1");
        });
        utilisateur.puis("TForm5", repond(vues, "-0.25"));
        QString reaction, masse;
        utilisateur.puis("Tmodif_element", [&](QWidget& f) {
            // Both fields are read before OK closes the dialog. Neither was typed by the simulated
            // user, so they show what the earlier answers produced.
            reaction = f.findChild<QLineEdit*>("Edit_reactionformation")->text();
            masse = f.findChild<QLineEdit*>("Edit_massemolaire")->text();
            test::clique(f, "BitBtn1");
        });

        bouton->click();

        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(utilisateur.boites.size(), std::size_t(0));
        // One entry for each TForm5 question, in the order asked; the two choices also carry their
        // items after the label.
        QCOMPARE(vues, QStringList({"Veuillez saisir l'identifiant de la nouvelle espéce:",
                                    "Vous pouvez saisir un synonyme la nouvelle espéce:",
                                    "Vous pouvez saisir une formule pour la nouvelle espéce:",
                                    "Formule brute de la nouvelle espéce:",
                                    "Choisissez la nature de cette espéce: Non solide, non "
                                    "organique|Non solide, organique|Solide",
                                    "Sous-type de cette espéce: (Aucun)|Complexe|Acide/Base|Cation "
                                    "simple|Anion simple|Molécule ou atome|Ion",
                                    "A 25°C, log K="}));
        QCOMPARE(fond_identifiant, QString("NaHCO3(aq)"));
        QVERIFY(fond_inactif);
        QVERIFY(!fiche_en_fond());
        // The two picked ions stand on the left in the order they were picked, and the new species
        // on the right.
        QCOMPARE(reaction, QString("Na[+] + HCO3[-] = NaHCO3(aq)"));
        // Agrees with the raw formula NaHCO3: about 23 + 1 + 12 + 3 × 16 = 84.
        QCOMPARE(masse, QString("84.007"));

        const document& doc = fenetre.doc();
        // The new species must be the last entry both here and in table_aqueux.
        QCOMPARE(QString::fromStdString(doc.liste_identifiants.back()), QString("NaHCO3(aq)"));
        const element_aqueux& e = doc.table_aqueux.back();
        QCOMPARE(QString::fromStdString(e.identifiant), QString("NaHCO3(aq)"));
        QCOMPARE(QString::fromStdString(e.synonyme.str()), QString("Hydrogénocarbonate de sodium"));
        // Row 1 of the list is stored as 0: the leading "(Aucun)" shifts the rows by one from the
        // stored value.
        QCOMPARE(e.sous_type, 0);
        // -0.25 is a power of two with a sign, so it is held exactly and the comparison does not
        // hang on rounding.
        QCOMPARE(static_cast<double>(e.log_k), -0.25);
        // The check returns something only when it finds an inconsistency, so an empty result is
        // the pass.
        QVERIFY(!verifie_coherence(doc));
    }

    // Cancel at the first question: nothing added, the edit dialog gone.
    void annuler_des_le_debut() {
        ui::TForm1 fenetre(test::document_ui());
        fenetre.show();
        // Counted before the click, so the comparison does not depend on how many lines the test
        // document holds.
        const std::size_t avant = fenetre.doc().lignes_base.size();
        test::utilisateur_simule utilisateur;
        utilisateur.puis("TForm5", [](QWidget& f) { test::clique(f, "BitBtn2"); });
        fenetre.bouton("SpeedButtonAjoutElement")->click();
        QVERIFY(utilisateur.termine());
        QCOMPARE(fenetre.doc().lignes_base.size(), avant);
        QVERIFY(!fiche_en_fond());
    }
};

// Registered under the file name without its extension, with a QApplication because the tests
// create widgets.
KELVARIN_SUITE_QT(test_ajout_espece)

} // namespace kelvarin::test_ajout_espece

#include "test_ajout_espece.moc"
