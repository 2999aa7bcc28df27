// The file dialogs and the standard boxes as the user meets them: French captions and buttons,
// and a base saved without suffix that the open dialog still lists.
#include "commands/sauvegarde.hpp"
#include "commun/fixtures.hpp"
#include "suites.hpp"
#include "ui/boites.hpp"
#include "ui/dialogues_fichier.hpp"
#include "ui/ouverture_phreeqc.hpp"
#include "ui/interlocuteur_qt.hpp"
#include "ui/traduction.hpp"
#include "utilisateur_simule.hpp"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace kelvarin::test_dialogues_fichier {

namespace {

// In a file dialog: types `nom` in the file name box and presses Enter.
void tape_et_valide(QWidget& dialogue, const QString& nom) {
    // The object name belongs to the file dialog that Qt draws itself. A native dialog of the
    // platform has no such child, and the check below would fail.
    auto* edit = dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // On failure this returns from the helper only: the test is marked as failed, but the calling
    // step goes on with the dialog still open.
    QVERIFY(edit);
    edit->setText(nom);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Replaces any earlier content. The file is closed when `f` goes out of scope, so the bytes are on
// disk for whatever the caller runs next.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// A missing or unreadable file gives an empty array, just as an empty file does. The callers
// compare with text that is not empty, so a missing file makes their check fail.
QByteArray lit(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class test_dialogues_fichier : public QObject {
    Q_OBJECT
    bool traduit = false;

  private slots:
    // Qt Test calls this once before the other tests. The result is kept rather than checked, so
    // that a machine without Qt's translation skips only the tests that read Qt's own captions.
    void initTestCase() { traduit = ui::installe_traduction_qt(*QCoreApplication::instance()); }

    void nom_enregistre_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("ecrit"); // file name returned; empty when cancelled
        QTest::newRow("sans suffixe") << "essai"
                                      << "essai.equ";
        QTest::newRow("avec .equ") << "essai.equ"
                                   << "essai.equ";
        // Only a name without suffix gets ".equ": "essai.v2" must not become "essai.v2.equ".
        QTest::newRow("suffixe choisi gardé") << "essai.v2"
                                              << "essai.v2";
        // The empty name is never typed: the step closes the dialog instead.
        QTest::newRow("annulé") << ""
                                << "";
    }

    void nom_enregistre() {
        QFETCH(QString, tape);
        // Within this test the name `ecrit` is the expected file name and hides the helper
        // function that writes files.
        QFETCH(QString, ecrit);
        QTemporaryDir dossier;
        document doc;
        // The base's path sets the folder the dialog opens in, so the bare name typed there ends
        // up in the temporary folder. The file base.equ itself is never created.
        doc.nom_fichier_base = dossier.filePath(QStringLiteral("base.equ")).toStdString();
        ui::interlocuteur_qt qui(nullptr, doc);
        test::utilisateur_simule utilisateur;
        QString titre;
        utilisateur.puis(QStringLiteral("SaveDialog1"), [&](QWidget& w) {
            titre = w.windowTitle();
            if (tape.isEmpty())
                w.close();
            else
                tape_et_valide(w, tape);
        });
        const std::optional<std::string> chemin = qui.choisit_fichier_sauvegarde();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(titre, QStringLiteral("Enregistrer la base"));
        // Cancelling has to give no value at all, not an empty path, so the path is compared only
        // when there is one.
        QCOMPARE(chemin.has_value(), !ecrit.isEmpty());
        if (chemin) QCOMPARE(QString::fromStdString(*chemin), dossier.filePath(ecrit));
    }

    // The question is about the file that would be replaced, which is the name with ".equ".
    void ecrasement_du_nom_ecrit_data() {
        QTest::addColumn<QStringList>("existants");
        QTest::addColumn<bool>("question");
        // "essai" is typed in each case and becomes "essai.equ". Only that file's existence calls
        // for the question: a file named just "essai" is not the one being replaced.
        QTest::newRow("essai.equ existe") << QStringList{"essai.equ"} << true;
        QTest::newRow("seul essai existe") << QStringList{"essai"} << false;
        QTest::newRow("rien n'existe") << QStringList{} << false;
    }

    void ecrasement_du_nom_ecrit() {
        QFETCH(QStringList, existants);
        QFETCH(bool, question);
        QTemporaryDir dossier;
        for (const QString& nom : existants)
            ecrit(dossier.filePath(nom), "ancien\n");
        // A base with a header and no species is enough here: what counts is which file gets
        // written, not what it holds.
        document doc = test::document_depuis(test::entete() + "</Base>\n");
        doc.nom_fichier_base = dossier.filePath(QStringLiteral("base.equ")).toStdString();
        ui::interlocuteur_qt qui(nullptr, doc);
        test::utilisateur_simule utilisateur; // confirms every box with OK
        utilisateur.puis(QStringLiteral("SaveDialog1"),
                         [](QWidget& w) { tape_et_valide(w, QStringLiteral("essai")); });
        // Runs the whole save: file dialog, question if there is one, then writing. "ecrite" is
        // expected in all the cases because the simulated user agrees to the replacement.
        QCOMPARE(sauvegarde_base(doc, qui), issue_sauvegarde::ecrite);
        QVERIFY(utilisateur.termine());
        QCOMPARE(utilisateur.boites.size(), std::size_t(question ? 1 : 0));
        if (question) {
            QCOMPARE(utilisateur.boites[0].titre, QStringLiteral("Attention"));
            QCOMPARE(utilisateur.boites[0].texte,
                     QStringLiteral("Voulez-vous écraser la base existante ?"));
        }
        // The new content begins with "<Version>", so neither the old "ancien" text nor a file
        // that was not written can pass.
        QVERIFY(lit(dossier.filePath(QStringLiteral("essai.equ"))).startsWith("<Version>"));
        // The neighbour without suffix must keep its bytes: the save may not touch it on the way
        // to "essai.equ".
        if (existants.contains(QStringLiteral("essai")))
            QCOMPARE(lit(dossier.filePath(QStringLiteral("essai"))), QByteArray("ancien\n"));
    }

    // An export over an existing file asks in the program's own box, wide enough for the
    // dialog's caption it takes; "Non" goes back to the dialog, where Escape gives up.
    void ecrasement_d_un_export_data() {
        QTest::addColumn<QString>("reponse");
        // The answers are the button captions with their "&" mnemonic mark, as they also appear in
        // the list of buttons checked below.
        QTest::newRow("Oui") << QStringLiteral("&Oui");
        QTest::newRow("Non") << QStringLiteral("&Non");
    }

    void ecrasement_d_un_export() {
        QFETCH(QString, reponse);
        QTemporaryDir dossier;
        const QString existant = dossier.filePath(QStringLiteral("ancienne.dat"));
        ecrit(existant, "TITLE ancienne\n");
        test::utilisateur_simule utilisateur;
        utilisateur.reponses_boites = {reponse};
        utilisateur.puis(QStringLiteral("SaveDialogPhreeqc"),
                         [](QWidget& w) { tape_et_valide(w, QStringLiteral("ancienne.dat")); });
        // Only "Non" brings the dialog back. With "Oui" this second step would never be played,
        // and the check on termine() would fail.
        if (reponse == QStringLiteral("&Non"))
            utilisateur.puis(QStringLiteral("SaveDialogPhreeqc"), [](QWidget& w) {
                // With no active window there is no focus widget, so the key then goes to the
                // dialog itself.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                                Qt::Key_Escape);
            });
        // Only asks for a name and writes nothing, which is why the old file must be intact at the
        // end even after "Oui".
        const QString nom = ui::demande_export_phreeqc(nullptr, dossier.filePath("base.dat"));
        QVERIFY(utilisateur.termine());
        // Giving up yields an empty string, unlike choisit_fichier_sauvegarde(), which returns no
        // value.
        QCOMPARE(nom, reponse == QStringLiteral("&Oui") ? existant : QString());
        QCOMPARE(utilisateur.boites.size(), std::size_t{1});
        const test::boite_vue& b = utilisateur.boites[0];
        QCOMPARE(b.titre, QStringLiteral("Exporter en base PHREEQC"));
        QCOMPARE(b.texte, QStringLiteral("Le fichier « ancienne.dat » existe déjà. Voulez-vous le "
                                         "remplacer ?"));
        QCOMPARE(b.boutons, QStringList({"&Oui", "&Non"}));
        // A window caption is drawn by the window manager, out of reach of the test, so its width
        // is estimated with the application's font in bold, plus the margin the program itself
        // uses.
        QFont gras = QApplication::font();
        gras.setBold(true);
        QVERIFY2(b.largeur >= QFontMetrics(gras).horizontalAdvance(b.titre) + ui::marge_titre,
                 qPrintable(QString::number(b.largeur)));
        QCOMPARE(lit(existant), QByteArray("TITLE ancienne\n"));
    }

    // At start-up the dialog opens on the program's folder with base.equ selected.
    void ouverture_propose_la_base() {
        QTemporaryDir dossier;
        ecrit(dossier.filePath(QStringLiteral("base.equ")), "<Base>\n");
        test::utilisateur_simule utilisateur;
        QString propose, titre;
        utilisateur.puis(QStringLiteral("OpenDialog1"), [&](QWidget& w) {
            titre = w.windowTitle();
            // Read before Enter is pressed, and nothing is typed: the path returned can then only
            // come from the name the dialog proposed.
            propose = w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                            Qt::Key_Return);
        });
        const QString chemin =
            ui::demande_base_a_ouvrir(nullptr, dossier.filePath(QStringLiteral("base.equ")));
        QVERIFY(utilisateur.termine());
        QCOMPARE(titre, QStringLiteral("Ouvrir une base"));
        QCOMPARE(propose, QStringLiteral("base.equ"));
        QCOMPARE(chemin, dossier.filePath(QStringLiteral("base.equ")));
    }

    // "triee" typed in the open dialog opens "triee.equ", the name a save of "triee" wrote; the
    // dialog is wide enough for its columns.
    void ouverture_sans_suffixe() {
        QTemporaryDir dossier;
        // The content is not a base, and need not be: the function tested returns a path without
        // its content mattering here.
        ecrit(dossier.filePath("triee.equ"), "x");
        test::utilisateur_simule utilisateur;
        QSize taille;
        utilisateur.puis(QStringLiteral("OpenDialog1"), [&](QWidget& w) {
            // Measured while the dialog is open, since the window is no longer at hand once the
            // call below has returned.
            taille = w.size();
            tape_et_valide(w, QStringLiteral("triee"));
        });
        // Given a folder this time, not a file, so no name is proposed and the typed one stands
        // alone.
        const QString ouvert = ui::demande_base_a_ouvrir(nullptr, dossier.path());
        QVERIFY(utilisateur.termine());
        // The message shows the text of an unwelcome box. It may be evaluated even when the check
        // passes, so it tests for an empty list before reading the first element.
        QVERIFY2(utilisateur.boites.empty(), qPrintable(utilisateur.boites.empty() ? QString() : utilisateur.boites[0].texte));
        // Both sides are made absolute first, so that two spellings of the same path do not count
        // as a difference.
        QCOMPARE(QFileInfo(ouvert).absoluteFilePath(),
                 QFileInfo(dossier.filePath("triee.equ")).absoluteFilePath());
        QVERIFY(taille.width() >= 860);
    }

    // The program's widgets write dates and sizes in French whatever the user's locale.
    void locale_francaise() { QCOMPARE(QLocale().language(), QLocale::French); }

    void boutons_des_boites_en_francais_data() {
        QTest::addColumn<int>("choix"); // -1: a message, else a `boutons` value
        QTest::addColumn<QStringList>("boutons");
        QTest::newRow("message") << -1 << QStringList{"OK"};
        // The enumerator travels as an int, because the same column also has to hold -1 for a
        // plain message. The test casts it back.
        QTest::newRow("OK/Annuler") << int(boutons::ok_annuler) << QStringList{"OK", "Annuler"};
        QTest::newRow("Oui/Non") << int(boutons::oui_non) << QStringList{"&Oui", "&Non"};
    }

    void boutons_des_boites_en_francais() {
        // Without the translation Qt would show its own English captions, which says nothing about
        // the program, so the test is skipped rather than failed.
        if (!traduit) QSKIP("Qt's French translation is not installed (qt6-translations-l10n)");
        QFETCH(int, choix);
        // This local hides the enumeration of the same name, so the cast below has to write
        // kelvarin::boutons in full.
        QFETCH(QStringList, boutons);
        test::utilisateur_simule utilisateur;
        const message_utilisateur m{"Voulez-vous écraser la base existante ?", "Attention", {}};
        // No step is queued: the simulated user answers message boxes by itself and notes each
        // one, with its buttons, in `boites`.
        if (choix < 0)
            ui::montre_message(nullptr, m);
        else
            ui::demande_confirmation(nullptr, m, static_cast<kelvarin::boutons>(choix));
        QCOMPARE(utilisateur.boites.size(), std::size_t(1));
        QCOMPARE(utilisateur.boites[0].boutons, boutons);
    }

    void dialogues_de_fichier_en_francais() {
        if (!traduit) QSKIP("Qt's French translation is not installed (qt6-translations-l10n)");
        QTemporaryDir dossier;
        test::utilisateur_simule utilisateur;
        QStringList vus;
        utilisateur.puis(QStringLiteral("OpenDialog1"), [&](QWidget& w) {
            // These are the object names Qt gives the labels of its own dialog. The captions are
            // collected in this order, then those of the buttons, and the expected list below
            // follows the same order.
            for (const char* nom : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                vus << w.findChild<QLabel*>(QLatin1String(nom))->text();
            for (QAbstractButton* b : w.findChild<QDialogButtonBox*>()->buttons())
                vus << b->text();
            // A name that does not exist: Qt's own warning, in French too.
            tape_et_valide(w, QStringLiteral("absente.equ"));
            // The refused name leaves the dialog open after the warning, so it has to be closed
            // here for the call below to return, with an empty path.
            w.close();
        });
        QVERIFY(ui::demande_base_a_ouvrir(nullptr, dossier.path()).isEmpty());
        QVERIFY(utilisateur.termine());
        QCOMPARE(vus, QStringList({"Voir dans :", "&Nom de fichier :", "Fichiers de type :",
                                   "&Ouvrir", "Annuler"}));
        // The only box is Qt's warning about the missing file: closing the dialog afterwards must
        // not bring up another.
        QCOMPARE(utilisateur.boites.size(), std::size_t(1));
        QCOMPARE(utilisateur.boites[0].texte,
                 QStringLiteral("absente.equ\nFichier introuvable.\n"
                                "Veuillez vérifier que le nom du fichier est correct."));
    }
};

KELVARIN_SUITE_QT(test_dialogues_fichier)

} // namespace kelvarin::test_dialogues_fichier

#include "test_dialogues_fichier.moc"
