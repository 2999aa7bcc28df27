#include "utilisateur_simule.hpp"

#include "commun/fixtures.hpp"
#include "model/chargement.hpp"
#include "ui/a_propos.hpp"
#include "ui/centrage.hpp"
#include "ui/fenetre_principale.hpp"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace kelvarin;

class TestFenetrePrincipale : public QObject {
    Q_OBJECT

    static document demo() {
        document doc;
        charge_document(doc, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"));
        return doc;
    }

  private slots:
    void boutons_du_menu_principal_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QColor>("couleur");
        const QColor defaut = QPushButton().palette().color(QPalette::Active, QPalette::ButtonText);
        QTest::newRow("1") << "SpeedButtonModifElement"
                           << "Voir/Modifier une espèce" << QColor(0, 0x80, 0);
        QTest::newRow("2") << "SpeedButtonAjoutElement"
                           << "Ajouter une espèce" << QColor(0, 0, 0xFF);
        QTest::newRow("3") << "SpeedButton2"
                           << "Supprimer une espèce" << QColor(0xFF, 0, 0);
        QTest::newRow("4") << "SpeedButton1"
                           << "Lister les réactions de formation" << QColor(0x80, 0, 0);
        QTest::newRow("5") << "SpeedButton3"
                           << "Trier la base par ordre alphabétique" << QColor(0, 0x66, 0xCC);
        QTest::newRow("6") << "SpeedButtonSauveBase"
                           << "Sauvegarder la base" << defaut;
    }

    void boutons_du_menu_principal() {
        QFETCH(QString, nom);
        QFETCH(QString, legende);
        QFETCH(QColor, couleur);
        ui::TForm1 fenetre(demo());
        fenetre.show();
        QPushButton* b = fenetre.bouton(nom.toLatin1().constData());
        QVERIFY(b);
        QCOMPARE(b->text(), legende);
        QVERIFY(b->font().bold());
        QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText), couleur);
        QCOMPARE(b->height(), 50);
        // Anchored left and right: the buttons follow the window's width.
        const int avant = b->width();
        fenetre.resize(fenetre.width() + 100, fenetre.height());
        QTRY_COMPARE(b->width(), avant + 100);
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Modificateur de la base de Tavrelon"));
    }

    void version_de_la_base_montre_version_et_date() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        QCOMPARE(QString::fromStdString(ui::message_version(fenetre.doc()).texte),
                 QStringLiteral("Version 1 du 15-12-26 10:00:00"));
        test::utilisateur_simule utilisateur;
        fenetre.findChild<QAction*>(QStringLiteral("MenuItem2"))->trigger();
        QCOMPARE(utilisateur.boites.size(), std::size_t(1));
        QCOMPARE(utilisateur.boites[0].titre, QStringLiteral("Version chargée"));
        QCOMPARE(utilisateur.boites[0].texte, QStringLiteral("Version 1 du 15-12-26 10:00:00"));
    }

    void a_propos_deux_fois_centre() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        for (int fois = 0; fois < 2; ++fois) {
            QString premier_label;
            QPoint position;
            test::utilisateur_simule utilisateur;
            QString titre;
            QSize taille;
            utilisateur.puis(QStringLiteral("TForm10"), [&](QWidget& w) {
                premier_label = w.findChild<QLabel*>(QStringLiteral("Label1"))->text();
                position = w.pos();
                titre = w.windowTitle();
                taille = w.size();
                test::clique(w, "BitBtn1");
            });
            fenetre.findChild<QAction*>(QStringLiteral("MenuItem1"))->trigger();
            QVERIFY(utilisateur.termine());
            QVERIFY(utilisateur.inattendues.empty());
            QCOMPARE(titre, QStringLiteral("A propos de kelvarin..."));
            QCOMPARE(taille, QSize(709, 359));
            QCOMPARE(premier_label, QStringLiteral("Kelvarin, version 1.05 du 05/08/2023"));
            QCOMPARE(position,
                     ecran.topLeft() + ui::position_centree(QSize(709, 359), ecran.size()));
        }
    }

    // "Voir/Modifier une espèce" end to end: chooser, edit dialog filled from the record, OK
    // stores the change; the command's state lives with the window between runs.
    void voir_modifier_une_espece() {
        ui::TForm1 fenetre(demo());
        fenetre.show();
        QPushButton* b = fenetre.bouton("SpeedButtonModifElement");
        QVERIFY(b->isEnabled());
        test::utilisateur_simule utilisateur;
        QString titre_choix, logk;
        utilisateur.puis(QStringLiteral("Tchoix_element"), [&](QWidget& w) {
            titre_choix = w.windowTitle();
            w.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Calcite(s)"));
            test::clique(w, "BitBtn1");
        });
        utilisateur.puis(QStringLiteral("Tmodif_element"), [&](QWidget& w) {
            logk = w.findChild<QLineEdit*>(QStringLiteral("Edit_logk"))->text();
            w.findChild<QLineEdit*>(QStringLiteral("Edit_synonyme"))
                ->setText(QStringLiteral("Calcaire"));
            test::clique(w, "BitBtn1");
        });
        b->click();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QVERIFY(utilisateur.boites.empty());
        QCOMPARE(titre_choix, QStringLiteral("Choix de l'élément à modifier"));
        QCOMPARE(logk, QStringLiteral("8.45"));
        const document& doc = fenetre.doc();
        QCOMPARE(doc.table_mineraux[doc.indice_mineral("Calcite(s)") - 1].synonyme,
                 std::string("Calcaire"));
    }
};

QTEST_MAIN(TestFenetrePrincipale)
#include "test_fenetre_principale.moc"
