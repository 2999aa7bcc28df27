/*
 * Exercises the dialog that edits one chemical species and the builder of its formation reaction,
 * as a user would through mouse, keyboard and pasted text, and compares what is shown, asked and
 * returned with expected values. Most tests open a session, which fills the dialog from a document
 * shared by the whole class; some put a prepared card in its place, and the builder tests create
 * TForm6 directly. Where a test runs a modal loop, the user's actions are queued beforehand on a
 * simulated user, because exec() blocks until the window closes. Boxes and unplanned windows
 * recorded by that user are checked afterwards.
 */
#include "champs_marques.hpp"
#include "suites.hpp"
#include "utilisateur_simule.hpp"

#include "commands/modification.hpp"
#include "commun/base_modification.hpp"
#include "ui/interlocuteur_qt.hpp"
#include "ui/modif_element.hpp"
#include "ui/reaction_formation.hpp"

#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace kelvarin::test_modif_element {
using test::clique;
using test::ferme_avec;

namespace {

// The lookup result is dereferenced unchecked, so `nom` must be the object name of a QLineEdit
// that exists under `f`.
QString texte(QWidget& f, const char* nom) {
    return f.findChild<QLineEdit*>(QLatin1String(nom))->text();
}

// setText replaces the whole content in one go, which is how a paste is imitated here. It emits
// textChanged but not textEdited; tests that depend on real typing send key events instead.
void tape(QWidget& f, const char* nom, const QString& t) {
    f.findChild<QLineEdit*>(QLatin1String(nom))->setText(t);
}

// Same action for a QString name. Its different name keeps it callable in a test where a local
// variable called `tape` hides the function above.
void tape_(QWidget& f, const QString& nom, const QString& t) {
    f.findChild<QLineEdit*>(nom)->setText(t);
}

// A failed QVERIFY returns from this helper alone: the calling step goes on with the previous
// selection, although the test is already marked as failed.
void selectionne(QWidget& f, const char* liste, const QString& entree) {
    auto* l = f.findChild<QListWidget*>(QLatin1String(liste));
    const auto trouves = l->findItems(entree, Qt::MatchExactly);
    QVERIFY(!trouves.isEmpty());
    l->setCurrentItem(trouves.first());
}

// Clicks the reaction field itself, since it is the field, not a button, that opens the builder.
void clique_reaction(QWidget& f) {
    auto* champ = f.findChild<QLineEdit*>("Edit_reactionformation");
    QTest::mouseClick(champ, Qt::LeftButton);
}

// Every row of the table of pairs as "temperature|log K", blank rows included.
QStringList textes_paires(const QWidget& f) {
    // A cell that was never filled has no item, so a null item reads as empty text. An untouched
    // row therefore gives "|", and a row with its temperature alone gives "75|".
    const auto* t = f.findChild<QTableWidget*>("Grille_paires");
    QStringList l;
    for (int i = 0; i < t->rowCount(); ++i)
        l << (t->item(i, 0) ? t->item(i, 0)->text() : QString()) + "|" +
                 (t->item(i, 1) ? t->item(i, 1)->text() : QString());
    return l;
}

// Inverse of textes_paires: the text before the first bar is the temperature, the rest the log K.
// "25|10.329" gives {"25", "10.329"} and "75|" gives {"75", ""}; the texts are not converted to
// numbers.
std::vector<ligne_log_k> lignes_de(const QStringList& paires) {
    std::vector<ligne_log_k> l;
    for (const QString& p : paires)
        l.push_back({p.section('|', 0, 0).toStdString(), p.section('|', 1).toStdString()});
    return l;
}

// Written in the form that boites() returns, title and text joined by a space, so that it can be
// compared directly with its entries.
const QString question_saisie =
    "Attention ! Les valeurs saisies n'ont pas été validées. Voulez-vous les garder ?";

// Flattens each recorded box to one string, in order of appearance, so that one comparison checks
// the number, the order and the wording of the boxes.
QStringList boites(const test::utilisateur_simule& u) {
    QStringList l;
    for (const auto& b : u.boites)
        l << b.titre + " " + b.texte;
    return l;
}

} // namespace

// `doc` is a member, so the tests run on the same document and rely on none of them changing it:
// expected cards, identifier lists and even a table index are read from it. The sessions, by
// contrast, are local to each test, and their dialog and command state start afresh.
class test_modif_element : public QObject {
    Q_OBJECT
    document doc = test::document_depuis(test::texte_base_modification());

    // The dialog as the modify command shows it for `identifiant`.
    struct session {
        // Members are constructed in the order of declaration, and the dialog is handed the two
        // others: it must stay last, which also means that it is destroyed first.
        etat_commandes etat;
        ui::interlocuteur_qt interlocuteur;
        ui::Tmodif_element dialogue;
        session(document& d, const std::string& identifiant)
            : interlocuteur(nullptr, d), dialogue(nullptr, d, etat, interlocuteur) {
            // The state names the species before the card is shown, so the two agree from the
            // moment the fields are filled.
            etat.identifiant_a_modifier = identifiant;
            dialogue.montre(remplit_fiche(d, place_identifiant(d, identifiant)));
        }
    };

    // HCO3[-] as the modify command shows it, with the pairs and the enthalpy of `paires`.
    static fiche_espece fiche_avec(const document& d, const QStringList& paires,
                                   const QString& enthalpie) {
        // Starts from the real card of the species, so the fields not overwritten here keep
        // plausible values. The log K is set to 10.329 to agree with the 25 °C row of the pairs
        // used by the tests, because the dialog treats these two places as one value.
        fiche_espece f = remplit_fiche(d, place_identifiant(d, "HCO3[-]"));
        f.log_k.texte = "10.329";
        f.paires_log_k = lignes_de(paires);
        f.enthalpie.texte = enthalpie.toStdString();
        return f;
    }
    // The 25 °C row sits in the middle on purpose of the row numbers used below: rows 0 and 2 can
    // be removed, row 1 cannot. Reordering these pairs would invalidate the data tables that refer
    // to them by index.
    const QStringList trois_paires{"0|10.6", "25|10.329", "50|10.2"};

    // `fiche` in the dialog on screen, for the keyboard; its table of pairs, null if it failed.
    static QTableWidget* a_l_ecran(session& s, const fiche_espece& fiche) {
        // Replaces the card that the session's constructor showed, before the window appears.
        s.dialogue.montre(fiche);
        s.dialogue.show();
        // Key events and focus need a window that is really on screen. QVERIFY cannot be used in a
        // function that returns a value, so failure is reported as null, and the callers check the
        // pointer.
        if (!QTest::qWaitForWindowExposed(&s.dialogue)) return nullptr;
        return s.dialogue.findChild<QTableWidget*>("Grille_paires");
    }

  private slots:
    void creation() {
        session s(doc, "HCO3[-]");
        auto& f = s.dialogue;
        QCOMPARE(f.windowTitle(), QString("Modification d'une espèce"));
        QCOMPARE(f.size(), QSize(853, 619));
        const QStringList etiquettes = {"Identifiant de l'espéce:",
                                        "Synonyme:",
                                        "Composition :",
                                        "Formule:",
                                        "Type:",
                                        "Sous-type (non organique):",
                                        "Sous-type (organique):",
                                        "Masse molaire:",
                                        "g/mol",
                                        "Charge/charge élémentaire:",
                                        "Conductivité molaire à dilution infinie:",
                                        "x0,1 mS.m²/mol",
                                        "Diamètre effectif ion solvaté:",
                                        "x0,1 nm (pour Debye et Huckel)",
                                        "Réaction de formation:",
                                        "A 25°C, log K=",
                                        "Enthalpie (kJ/mol) :",
                                        "Paires (T, log K) :"};
        // Label names count from 1 while the list counts from 0: entry 0 is checked against Label1
        // and entry 17 against Label18. Inserting a caption therefore shifts the names expected
        // for those after it.
        for (int i = 0; i < etiquettes.size(); ++i) {
            auto* l = f.findChild<QLabel*>(QString("Label%1").arg(i + 1));
            QVERIFY(l);
            QCOMPARE(l->text(), etiquettes[i]);
            QVERIFY(l->font().bold());
        }
        QCOMPARE(f.findChild<QLabel*>("Label2")->palette().color(QPalette::WindowText),
                 QColor(0xFF, 0, 0));
        // The tab order is the order of the fields.
        const char* ordre[] = {"Edit_identifiant",
                               "Edit_synonyme",
                               "Edit_centesimale",
                               "Edit_formule",
                               "ListBox_type",
                               "ListBox_soustypenonorganique",
                               "ListBox_soustypeorganique",
                               "Edit_massemolaire",
                               "SpinEdit1",
                               "Edit_conductivite",
                               "Edit_rayon",
                               "Edit_reactionformation",
                               "Edit_logk",
                               "Edit_enthalpie",
                               "Grille_paires"};
        // The dialog is not shown in this test, so the layout has to be run by hand; otherwise the
        // positions read below might not have been computed yet.
        f.layout()->activate();
        // Each of the 15 fields is compared with the next, hence 14 comparisons and the bound i +
        // 1.
        for (std::size_t i = 0; i + 1 < std::size(ordre); ++i) {
            QWidget* a = f.findChild<QWidget*>(QLatin1String(ordre[i]));
            QWidget* b = f.findChild<QWidget*>(QLatin1String(ordre[i + 1]));
            QVERIFY(a && b);
            // What is measured is the vertical position, and strictly: two successive fields side
            // by side would fail. Since geometry() is relative to the parent widget, the
            // comparison has a meaning only between fields that share a parent. A failure prints
            // the name of the upper field.
            QVERIFY2(a->geometry().top() < b->geometry().top(), ordre[i]);
        }
        auto* type = f.findChild<QComboBox*>("ListBox_type");
        // Entries of the lists are checked by index as well as by text, so an entry inserted
        // before one of these is detected.
        QCOMPARE(type->count(), 4);
        QCOMPARE(type->itemText(3), QString("De base"));
        QCOMPARE(f.findChild<QComboBox*>("ListBox_soustypenonorganique")->itemText(6),
                 QString("Ion"));
        QCOMPARE(f.findChild<QComboBox*>("ListBox_soustypeorganique")->itemText(7),
                 QString("Alcane, alcéne, alcyne"));
        QCOMPARE(f.findChild<QSpinBox*>("SpinEdit1")->minimum(), -100);
        QCOMPARE(f.findChild<QPushButton*>("BitBtn1")->text(), QString("&OK"));
        QVERIFY(f.findChild<QPushButton*>("BitBtn1")->isDefault());
        QCOMPARE(f.findChild<QPushButton*>("BitBtn2")->text(), QString("Annuler"));
    }

    // What the command puts in comes back out unchanged, enabled states included.
    void fiche_aller_retour_data() {
        QTest::addColumn<QString>("identifiant");
        // The identifiers cover different states of the card: H[+] is a base species, CO2(aq) is
        // neutral, Acetate[-] is an ion and Trona(s) a solid.
        for (const char* id : {"H[+]", "CO2(aq)", "Trona(s)", "Acetate[-]", "CH4(aq)"})
            QTest::newRow(id) << id;
    }
    void fiche_aller_retour() {
        QFETCH(QString, identifiant);
        session s(doc, identifiant.toStdString());
        // The expected card is computed again from the document rather than written out, so the
        // test follows the base text and compares whole cards, not a choice of fields.
        const fiche_espece attendue =
            remplit_fiche(doc, place_identifiant(doc, identifiant.toStdString()));
        QVERIFY(s.dialogue.fiche() == attendue);
    }

    void validation_ok_data() {
        QTest::addColumn<QString>("espece");
        QTest::addColumn<QString>("logk");
        QTest::addColumn<QString>("conductivite");
        QTest::addColumn<QString>("rayon");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("ferme");
        // Each message is given as boites() returns it, title included.
        const QString log_k = "Attention ! Erreur de syntaxe pour la valeur de log K !",
                      cond = "Attention ! Erreur de syntaxe pour la valeur de la conductivité !",
                      rayon = "Attention ! Erreur de syntaxe pour la valeur du rayon !";
        // The negative radius is accepted: the check made at OK concerns the syntax of the number,
        // not its sign.
        QTest::newRow("justes") << "HCO3[-]"
                                << "8.30"
                                << "1.5"
                                << "-0.2" << QStringList() << true;
        QTest::newRow("log K vide") << "HCO3[-]"
                                    << ""
                                    << "1"
                                    << "1" << QStringList{log_k} << false;
        // A decimal comma is not accepted: "1.5" passes in the row above and "1,5" does not.
        QTest::newRow("virgule") << "HCO3[-]"
                                 << "1"
                                 << "1,5"
                                 << "1" << QStringList{cond} << false;
        // The check does not stop at the first fault: three bad fields give three messages, in the
        // order log K, conductivity, radius.
        QTest::newRow("trois fautes") << "HCO3[-]"
                                      << "x"
                                      << ""
                                      << "a" << QStringList{log_k, cond, rayon} << false;
        // The text "n" is not a number, yet OK accepts it here, because conductivity and radius
        // are not checked for a neutral species.
        QTest::newRow("neutre: champs ignorés") << "CO2(aq)"
                                                << "1"
                                                << "n"
                                                << "n" << QStringList() << true;
        // A base species holds the word "Idem" as its log K, so this text must pass although it is
        // not a number.
        QTest::newRow("base: Idem") << "H[+]"
                                    << "Idem"
                                    << "1"
                                    << "2" << QStringList() << true;
    }
    void validation_ok() {
        QFETCH(QString, espece);
        QFETCH(QString, logk);
        QFETCH(QString, conductivite);
        QFETCH(QString, rayon);
        QFETCH(QStringList, messages);
        QFETCH(bool, ferme);
        session s(doc, espece.toStdString());
        test::utilisateur_simule utilisateur;
        // Queued before exec() is called: the step runs inside the modal loop, once the dialog is
        // on screen.
        utilisateur.puis("Tmodif_element", [&](QWidget& f) {
            tape(f, "Edit_logk", logk);
            tape(f, "Edit_conductivite", conductivite);
            tape(f, "Edit_rayon", rayon);
            clique(f, "BitBtn1");
            // Still open after a refusal, with the texts as typed.
            if (f.isVisible()) {
                QCOMPARE(texte(f, "Edit_logk"), logk);
                // The answer is supplied after the refusal boxes have been shown, so that it is
                // there for the question that cancelling raises. It also lets the dialog close,
                // without which exec() would not return.
                utilisateur.reponses_boites.push_back("Abandonner");
                clique(f, "BitBtn2");
            }
        });
        const int resultat = s.dialogue.exec();
        // Checks first that the planned steps were all played: assertions placed inside a step
        // prove nothing if the step never ran.
        QVERIFY(utilisateur.termine());
        QCOMPARE(resultat, int(ferme ? QDialog::Accepted : QDialog::Rejected));
        // Cancelling over the values typed asks before they are lost.
        QCOMPARE(boites(utilisateur), ferme ? messages : messages + QStringList{question_saisie});
        // A window that no step had planned for would be listed here.
        QVERIFY(utilisateur.inattendues.empty());
    }

    // A line break pasted into a field, or a tag of the file, is refused when OK is pressed:
    // the dialog stays open with the text as pasted, so the user can correct it.
    void texte_hostile_garde_la_fiche_ouverte_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("message");
        const struct {
            const char* champ;
            const char* nom;
        } champs[] = {{"Edit_identifiant", "L'identifiant"},
                      {"Edit_synonyme", "Le synonyme"},
                      {"Edit_formule", "La formule"}};
        // Crosses three fields with three pasted texts, a line feed, a carriage return and a tag,
        // which makes nine rows; two more for the identifier follow the loop.
        for (const auto& c : champs) {
            // The literals are UTF-8 and the name begins the message, so "Le synonyme" gives "Le
            // synonyme ne peut pas tenir sur plusieurs lignes !".
            const QString nom = QString::fromUtf8(c.nom);
            // The temporary string lives until the end of the statement, which is enough because
            // newRow copies the tag.
            QTest::newRow((std::string(c.champ) + " LF").c_str())
                << c.champ << "Calc\nite" << nom + " ne peut pas tenir sur plusieurs lignes !";
            QTest::newRow((std::string(c.champ) + " CR").c_str())
                << c.champ << "Ca\rCO3" << nom + " ne peut pas tenir sur plusieurs lignes !";
            QTest::newRow((std::string(c.champ) + " balise").c_str())
                << c.champ << "</Base>"
                << nom + " ne peut pas contenir une balise du fichier de la base (comme "
                         "« <Element> ») !";
        }
        // A lone blank counts as empty: blanks around an identifier do not make it a name.
        QTest::newRow("identifiant blanc") << "Edit_identifiant"
                                           << " "
                                           << "L'identifiant ne peut pas être vide !";
        // The identifier is in lower case, unlike the usual CO3[2-], and still counts as taken:
        // changing the case is not enough to make a new name.
        QTest::newRow("identifiant pris") << "Edit_identifiant"
                                          << "co3[2-]" << message_identifiant_utilise;
    }
    void texte_hostile_garde_la_fiche_ouverte() {
        QFETCH(QString, champ);
        QFETCH(QString, colle);
        QFETCH(QString, message);
        // Copied before the dialog opens, to show at the end that neither the refusal nor the
        // cancellation touched the lines of the base.
        const liste_lignes avant = doc.lignes_base;
        session s(doc, "HCO3[-]");
        test::utilisateur_simule utilisateur;
        // Lives outside the step because the branch below is skipped if the dialog has closed:
        // without this flag, a paste wrongly accepted would leave its checks unplayed.
        bool reste_ouverte = false;
        utilisateur.puis("Tmodif_element", [&](QWidget& f) {
            tape(f, champ.toLatin1().constData(), colle);
            clique(f, "BitBtn1");
            reste_ouverte = f.isVisible();
            if (reste_ouverte) {
                // The text must come back with its line break intact, neither cut nor replaced by
                // a space.
                QCOMPARE(texte(f, champ.toLatin1().constData()), colle);
                utilisateur.reponses_boites.push_back("Abandonner");
                clique(f, "BitBtn2");
            }
        });
        const int resultat = s.dialogue.exec();
        QVERIFY(utilisateur.termine());
        QVERIFY(reste_ouverte);
        QCOMPARE(resultat, int(QDialog::Rejected));
        // Exactly one refusal and then the question about the values typed. The count also guards
        // the access to the first box below.
        QCOMPARE(utilisateur.boites.size(), std::size_t{2});
        QCOMPARE(boites(utilisateur).back(), question_saisie);
        // Looks for the message inside the text of the box, which may hold more than the message.
        QVERIFY2(utilisateur.boites[0].texte.contains(message),
                 qPrintable(utilisateur.boites[0].texte));
        QVERIFY(doc.lignes_base == avant);
    }

    // A paste the check will refuse at OK shows at once: the field marked as a log K cell
    // that does not read, the reason and the text with its breaks made visible in the
    // tooltip. Blanks around a name or a number are no fault, nor an invisible character in
    // a synonym.
    void collage_marque_le_champ_aussitot_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("aide"); // empty: not marked
        // The expected tooltip is the reason, a line break, then the pasted text between quotation
        // marks with ⏎ in place of the break.
        QTest::newRow("synonyme LF") << "Edit_synonyme"
                                     << "Calc\nite"
                                     << "Le synonyme ne peut pas tenir sur plusieurs lignes !\n"
                                        "« Calc⏎ite »";
        // A carriage return is made visible with the same sign as a line feed.
        QTest::newRow("identifiant CR") << "Edit_identifiant"
                                        << "Ca\rCO3"
                                        << "« Ca⏎CO3 »";
        QTest::newRow("identifiant tab") << "Edit_identifiant"
                                         << "Ca\tCO3"
                                         << "L'identifiant ne peut pas contenir de tabulation !";
        // A zero-width space would look like nothing on screen, so the tooltip names its code
        // point and shows it in place: HCO3⟨U+200B⟩[-].
        QTest::newRow("identifiant U+200B")
            << "Edit_identifiant" << QString::fromUtf8("HCO3\u200B[-]")
            << QString::fromUtf8("U+200B !\n« HCO3⟨U+200B⟩[-] »");
        // U+202E reverses the direction of the text after it, so the name displayed would differ
        // from the name stored. It too is reported by its code point.
        QTest::newRow("identifiant U+202E")
            << "Edit_identifiant" << QString::fromUtf8("\u202EHCO3[-]") << "U+202E";
        QTest::newRow("formule balise") << "Edit_formule"
                                        << "</Element>"
                                        << "ne peut pas contenir une balise";
        // The greatest double is about 1.8e308. 1e999 is well written but beyond it, and gets a
        // reason of its own, distinct from that of a text that is not a number.
        QTest::newRow("log K hors des doubles") << "Edit_logk"
                                                << "1e999"
                                                << "dépasse les limites";
        QTest::newRow("log K virgule") << "Edit_logk"
                                       << "10,3"
                                       << "n'est pas un nombre";
        // The limit holds on the negative side as well, and for the enthalpy as for the log K.
        QTest::newRow("enthalpie hors des doubles") << "Edit_enthalpie"
                                                    << "-1e4000"
                                                    << "dépasse les limites";
        QTest::newRow("identifiant entre blancs") << "Edit_identifiant"
                                                  << " HCO3[-] "
                                                  << "";
        // A tab is accepted around a number, whereas the tab inside an identifier is refused
        // above.
        QTest::newRow("log K entre blancs") << "Edit_logk"
                                            << "\t10.329 "
                                            << "";
        // The same U+200B that is refused in an identifier passes in a synonym.
        QTest::newRow("synonyme invisible")
            << "Edit_synonyme" << QString::fromUtf8("a\u200Bb") << "";
        QTest::newRow("enthalpie vide") << "Edit_enthalpie"
                                        << ""
                                        << "";
    }
    void collage_marque_le_champ_aussitot() {
        QFETCH(QString, champ);
        QFETCH(QString, colle);
        QFETCH(QString, aide);
        session s(doc, "HCO3[-]");
        auto* e = s.dialogue.findChild<QLineEdit*>(champ);
        QVERIFY(e);
        // Establishes that the field starts unmarked, so that a mark found after the paste comes
        // from the paste.
        QVERIFY(!test::marque_refus(*e));
        e->setText(colle);
        // Nothing is validated between these two lines: the mark has to follow from the change of
        // text alone.
        QCOMPARE(test::marque_refus(*e), !aide.isEmpty());
        if (!aide.isEmpty()) QVERIFY2(e->toolTip().contains(aide), qPrintable(e->toolTip()));
        // Corrected, the mark goes and the tooltip is the field's own again.
        e->setText(QStringLiteral("1"));
        QVERIFY(!test::marque_refus(*e));
        // The refusal reasons contain an exclamation mark and the fields' own tooltips do not, so
        // its absence shows that the reason has gone. Adding one to a field's own tooltip would
        // break this check.
        QVERIFY(!e->toolTip().contains(QStringLiteral("!")));
    }

    // The table of pairs marks its cells as the fields are marked.
    void cellule_de_paire_marquee_aussitot() {
        session s(doc, "HCO3[-]");
        auto* t = s.dialogue.findChild<QTableWidget*>("Grille_paires");
        // Cells of row 0 are used below, so HCO3[-] must have at least one row in the test base.
        QVERIFY(t && t->rowCount() > 0);
        // Kept before any change, to check later that the original brush comes back and not just
        // some other colour.
        const QBrush normal = t->item(0, 1)->foreground();
        // Column 0 is the temperature and column 1 the log K. -1e308 still fits in a double, yet
        // is refused with a reason that speaks of the free energy: fitting in a double is not
        // sufficient for a log K.
        const struct {
            int colonne;
            const char* texte;
            const char* aide; // empty: not marked
        } cas[] = {{1, "1e999", "dépasse les limites"},
                   {1, "-1e308", "enthalpie libre"},
                   {0, "1e400", "La température « 1e400 »"},
                   {1, " 10.2 ", ""},
                   {0, "25", ""}};
        // The cases run in sequence on the same two cells, so their order matters: " 10.2 " must
        // clear the mark left by "-1e308" in column 1, and "25" the mark left by "1e400" in column
        // 0.
        for (const auto& c : cas) {
            QTableWidgetItem* cellule = t->item(0, c.colonne);
            cellule->setText(QString::fromUtf8(c.texte));
            const bool marquee =
                cellule->foreground().color() == ui::champ_verifie::couleur_refus();
            QCOMPARE(marquee, *c.aide != '\0');
            QVERIFY2(cellule->toolTip().contains(QString::fromUtf8(c.aide)),
                     qPrintable(cellule->toolTip()));
            if (!marquee) QCOMPARE(cellule->foreground(), normal);
        }
    }

    // Built and validated, then built again and cancelled: the field keeps the first reaction
    // and nothing is to be stored.
    void clic_reaction_ouvre_le_constructeur() {
        session s(doc, "Fe[3+]");
        test::utilisateur_simule utilisateur;
        // The steps alternate between the two windows because each closing of the builder brings
        // the species dialog back, where the next step takes over.
        utilisateur.puis("Tmodif_element", clique_reaction);
        utilisateur.puis("TForm6", [](QWidget& f) {
            // The right-hand list opens with the species to form, then H2O, then the other species
            // of its present reaction.
            QCOMPARE(test::textes_liste(*f.findChild<QListWidget*>("ListBox2")),
                     QStringList({"Fe[3+]", "H2O", "Fe[2+]", "H[+]", "O2(aq)"}));
            // The coefficients have to be determined first: validating without a reaction would
            // show the builder again instead of closing it.
            clique(f, "SpeedButton3");
            clique(f, "BitBtn1");
        });
        utilisateur.puis("Tmodif_element", [&](QWidget& f) {
            // The equation balances: one H[+] against 0.5 H2O gives 1 H on each side, 0.25 O2(aq)
            // gives 0.5 O on each side, and the charges are 2 + 1 = 3.
            QCOMPARE(texte(f, "Edit_reactionformation"),
                     QString("Fe[2+] + H[+] + 0.25 O2(aq) = Fe[3+] + 0.5 H2O"));
            QVERIFY(s.etat.reaction_modifiee);
            // The equation names five species and four composers are kept, as many as there are
            // besides Fe[3+] itself.
            QCOMPARE(s.etat.composeurs_reaction.size(), std::size_t(4));
            clique_reaction(f);
        });
        utilisateur.puis("TForm6", ferme_avec("BitBtn2"));
        utilisateur.puis("Tmodif_element", ferme_avec("BitBtn1"));
        QCOMPARE(s.dialogue.exec(), int(QDialog::Accepted));
        QVERIFY(utilisateur.termine());
        QVERIFY(!s.etat.reaction_modifiee);
        QCOMPARE(QString::fromStdString(s.dialogue.fiche().reaction.texte),
                 QString("Fe[2+] + H[+] + 0.25 O2(aq) = Fe[3+] + 0.5 H2O"));
        QVERIFY(utilisateur.boites.empty());
        QVERIFY(utilisateur.inattendues.empty());
    }

    // Two separate reasons for the click to do nothing: H[+] is a base species being modified,
    // while HCO3[-] is an ordinary species but in add mode.
    void clic_reaction_sans_effet_pour_une_espece_de_base_ou_un_ajout() {
        for (bool ajout : {false, true}) {
            session s(doc, ajout ? "HCO3[-]" : "H[+]");
            // Set after the dialog was built and filled, so the mode has to be taken into account
            // at the time of the click.
            s.etat.mode_ajout = ajout;
            test::utilisateur_simule utilisateur;
            utilisateur.puis("Tmodif_element", [](QWidget& f) {
                // A disabled field receives no click. Enabling it by force makes the test bear on
                // the handling of the click rather than on the state of the field.
                f.findChild<QLineEdit*>("Edit_reactionformation")->setEnabled(true);
                clique_reaction(f);
                // Runs the event loop for a moment, so that a builder opened late would have time
                // to appear and be recorded as unexpected.
                QTest::qWait(50);
                clique(f, "BitBtn2");
            });
            s.dialogue.exec();
            QVERIFY(utilisateur.termine());
            QVERIFY(utilisateur.inattendues.empty());
            QVERIFY(!s.etat.reaction_modifiee);
        }
    }

    // The builder is reached and used from the keyboard: Enter (or Space) on the read-only
    // reaction field opens it, Tab reaches every button, Enter on the species list adds the
    // species rather than pressing "Valider", Enter on a focused button presses it.
    void constructeur_au_clavier_data() {
        QTest::addColumn<int>("touche");
        QTest::newRow("Entrée") << int(Qt::Key_Return);
        QTest::newRow("Espace") << int(Qt::Key_Space);
    }

    void constructeur_au_clavier() {
        QFETCH(int, touche);
        session s(doc, "Fe[3+]");
        test::utilisateur_simule utilisateur;
        // Filled inside the step and examined after exec() has returned, when the windows are
        // closed.
        QStringList arrets, especes;
        utilisateur.puis("Tmodif_element", [&](QWidget& f) {
            auto* champ = f.findChild<QLineEdit*>("Edit_reactionformation");
            QVERIFY(champ->isReadOnly());
            QVERIFY(champ->toolTip().contains("Entrée, Espace ou un clic ouvrent le constructeur"));
            QTest::keyClick(champ, Qt::Key(touche));
        });
        utilisateur.puis("TForm6", [&](QWidget& f) {
            auto* liste = f.findChild<QListWidget*>("ListBox1");
            // The walk needs a focused widget to start from; the species list is one of the stops
            // expected further down.
            liste->setFocus();
            // Every stop that Tab reaches once round the dialog.
            QWidget* depart = QApplication::focusWidget();
            QWidget* w = depart;
            // The focus chain is a ring, so the walk normally ends by returning to its start. The
            // limit of 40 stops keeps a chain that never returns there from hanging the test.
            do {
                arrets << w->objectName();
                w = w->nextInFocusChain();
                // Tab passes over widgets that do not accept it, are hidden or are disabled, so
                // the walk skips them too. The starting widget satisfies the three conditions,
                // which gives this inner loop an end.
                while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled())
                    w = w->nextInFocusChain();
            } while (w != depart && arrets.size() < 40);
            liste->setFocus();
            liste->setCurrentItem(liste->findItems("Ca[2+]", Qt::MatchExactly).first());
            QTest::keyClick(liste, Qt::Key_Return);
            especes = test::textes_liste(*f.findChild<QListWidget*>("ListBox2"));
            QVERIFY(f.isVisible()); // Enter on the list did not validate
            // The focused "Annuler" takes the key, Enter included, not the default "Valider"
            // (which would show the builder again, its reaction not balanced).
            auto* annuler = f.findChild<QPushButton*>("BitBtn2");
            annuler->setFocus();
            // The key under test is used again here, so both Enter and Space are tried on a
            // focused button.
            QTest::keyClick(annuler, Qt::Key(touche));
        });
        utilisateur.puis("Tmodif_element", ferme_avec("BitBtn2"));
        s.dialogue.exec();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QVERIFY(!s.etat.reaction_modifiee);
        // Checks that the nine buttons and two lists are reached, not the order in which they are.
        for (const char* bouton :
             {"SpeedButton1", "SpeedButton5", "SpeedButton2", "SpeedButton6", "SpeedButton4",
              "SpeedButton7", "SpeedButton3", "BitBtn1", "BitBtn2", "ListBox1", "ListBox2"})
            QVERIFY2(arrets.contains(bouton), qPrintable(arrets.join(' ')));
        QVERIFY2(especes.contains("Ca[2+]"), qPrintable(especes.join(' ')));
    }

    // An identifier already in use keeps the dialog open on the identifier, selected, ready to
    // be corrected; a number refused puts the focus on its own field.
    void refus_garde_le_champ_a_corriger_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("tape");
        QTest::newRow("identifiant pris") << "Edit_identifiant"
                                          << "co3[2-]";
        QTest::newRow("log K à virgule") << "Edit_logk"
                                         << "10,3";
    }

    void refus_garde_le_champ_a_corriger() {
        QFETCH(QString, champ);
        QFETCH(QString, tape);
        session s(doc, "HCO3[-]");
        // Shown without exec(), so the test keeps control and can examine the dialog directly
        // after the refusal.
        s.dialogue.show();
        tape_(s.dialogue, champ, tape);
        // Must exist before the click on OK, since that click opens the message box it has to deal
        // with.
        test::utilisateur_simule utilisateur;
        clique(s.dialogue, "BitBtn1");
        QVERIFY(s.dialogue.isVisible());
        QCOMPARE(utilisateur.boites.size(), std::size_t(1));
        auto* edit = s.dialogue.findChild<QLineEdit*>(champ);
        // Asks the dialog for its own focus widget, which does not depend on its window being the
        // active one.
        QCOMPARE(s.dialogue.focusWidget(), edit);
        // The whole text is selected, so the next key typed replaces the faulty value.
        QCOMPARE(edit->selectedText(), tape);
    }

    // What the command shows comes back unchanged: the rows in their order, the enthalpy as
    // written, and a base species' table disabled and empty.
    void paires_montrees_et_relues_data() {
        QTest::addColumn<QStringList>("paires");
        QTest::addColumn<QString>("enthalpie");
        QTest::addColumn<bool>("actives");
        QTest::newRow("trois paires") << trois_paires << "-14.9" << true;
        // "25.0" must come back as written and not as "25", and the rows must not be sorted: 100
        // stays before 25.0.
        QTest::newRow("25 °C en dernier") << QStringList{"100|9.9", "25.0|10.329"} << "" << true;
        QTest::newRow("aucune paire") << QStringList() << "" << true;
        QTest::newRow("espèce de base") << QStringList() << "" << false;
    }
    void paires_montrees_et_relues() {
        QFETCH(QStringList, paires);
        QFETCH(QString, enthalpie);
        QFETCH(bool, actives);
        session s(doc, "HCO3[-]");
        // The species stays HCO3[-] in each row of data; the base species is imitated by turning
        // off the two enabled states below, which is what the dialog reads from the card.
        fiche_espece montree = fiche_avec(doc, paires, enthalpie);
        montree.paires_actives = actives;
        montree.enthalpie.actif = actives;
        s.dialogue.montre(montree);
        auto& f = s.dialogue;
        auto* t = f.findChild<QTableWidget*>("Grille_paires");
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QString("T (°C)"));
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QString("log K"));
        QCOMPARE(textes_paires(f), paires);
        QCOMPARE(t->isEnabled(), actives);
        QCOMPARE(f.findChild<QPushButton*>("Bouton_ajoute_paire")->isEnabled(), actives);
        auto* h = f.findChild<QLineEdit*>("Edit_enthalpie");
        QCOMPARE(h->text(), enthalpie);
        QCOMPARE(h->placeholderText(), QString("inconnue"));
        // Compares the complete card, so the enabled states are covered as well as the texts.
        QVERIFY(s.dialogue.fiche() == montree);
    }

    // Insert (on the table) and "Ajouter une paire" open the new row's temperature for typing.
    void ajout_ouvre_la_temperature_data() {
        QTest::addColumn<bool>("par_touche");
        QTest::newRow("Inser") << true;
        QTest::newRow("bouton") << false;
    }
    void ajout_ouvre_la_temperature() {
        QFETCH(bool, par_touche);
        session s(doc, "HCO3[-]");
        QTableWidget* t = a_l_ecran(s, fiche_avec(doc, trois_paires, "-14.9"));
        QVERIFY(t);
        t->setFocus();
        if (par_touche)
            QTest::keyClick(t, Qt::Key_Insert);
        else
            clique(s.dialogue, "Bouton_ajoute_paire");
        // The new row goes to the end: three rows become four, and the current cell is the
        // temperature at row 3, column 0.
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->currentRow(), 3);
        QCOMPARE(t->currentColumn(), 0);
        // The cell editor is a temporary widget without a known name, so it is found through the
        // focus, then checked to be inside the table.
        QWidget* editeur = QApplication::focusWidget();
        QVERIFY(editeur && t->isAncestorOf(editeur));
        QTest::keyClicks(editeur, "75");
        QTest::keyClick(editeur, Qt::Key_Return);
        // The delegate commits from the event loop; Enter in the cell does not press OK.
        QTRY_COMPARE(textes_paires(s.dialogue), trois_paires + QStringList{"75|"});
        QVERIFY(s.dialogue.isVisible());
        // A row left blank is not returned.
        QTest::keyClick(t, Qt::Key_Insert);
        // Escape closes the editor without writing anything; the row itself stays in the table,
        // blank.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The editor is closed through the event loop, so wait for the table to regain the focus
        // before counting rows. The cast gives both sides of the comparison the same type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t));
        QCOMPARE(t->rowCount(), 5);
        // The table has five rows and the card four: the blank one is dropped, whereas "75|" is
        // kept although its log K is missing.
        QVERIFY(s.dialogue.fiche().paires_log_k == lignes_de(trois_paires + QStringList{"75|"}));
    }

    // A value typed in the table, another row started, then Escape twice (the second one on
    // the dialog), "Annuler" or the title bar: the values typed are asked about, as the main
    // window asks about a base not saved; nothing typed, nothing is asked.
    void fermeture_sur_une_saisie_data() {
        QTest::addColumn<bool>("saisie");
        QTest::addColumn<QString>("fermeture"); // "echap", "annuler" or "case"
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("resultat"); // -1: still open
        // "Revenir" is the one answer that leaves the dialog open, whichever way the closing was
        // asked for.
        QTest::newRow("Echap, revenir") << true << "echap" << "Revenir" << -1;
        QTest::newRow("Echap, abandonner")
            << true << "echap" << "Abandonner" << int(QDialog::Rejected);
        // Answering "Garder" turns a cancellation into an acceptance, as if OK had been pressed.
        QTest::newRow("Annuler, garder") << true << "annuler" << "Garder" << int(QDialog::Accepted);
        QTest::newRow("case, revenir") << true << "case" << "Revenir" << -1;
        QTest::newRow("rien tapé") << false << "echap" << "" << int(QDialog::Rejected);
    }
    void fermeture_sur_une_saisie() {
        QFETCH(bool, saisie);
        QFETCH(QString, fermeture);
        QFETCH(QString, reponse);
        QFETCH(int, resultat);
        session s(doc, "HCO3[-]");
        QTableWidget* t = a_l_ecran(s, fiche_avec(doc, trois_paires, ""));
        QVERIFY(t);
        // The keys below go to QApplication::focusWidget(), which is null unless a window of the
        // application is active.
        QApplication::setActiveWindow(&s.dialogue);
        t->setFocus();
        const QStringList tapees{"0|11", "25|10.329", "50|10.2"};
        if (saisie) {
            // Typing starts on the log K at 0 °C. The first "1" is sent to the table, opens the
            // editor and replaces 10.6; the second goes to the editor, hence "0|11".
            t->setCurrentCell(0, 1);
            QTest::keyClicks(t, "1");
            QTest::keyClicks(QApplication::focusWidget(), "1");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(textes_paires(s.dialogue), tapees);
            // Another row started, then left by Escape, which only closes its cell.
            QTest::keyClick(t, Qt::Key_Insert);
            QTest::keyClicks(QApplication::focusWidget(), "7");
            // The "7" is abandoned with the editor, so the row added stays blank and the card will
            // not contain it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t));
            QVERIFY(s.dialogue.isVisible());
        }
        test::utilisateur_simule utilisateur;
        if (!reponse.isEmpty()) utilisateur.reponses_boites = {reponse};
        if (fermeture == "echap") {
            // No cell is being edited now, so Escape goes past the table to the dialog and asks to
            // close it.
            QTest::keyClick(t, Qt::Key_Escape);
        } else if (fermeture == "annuler") {
            clique(s.dialogue, "BitBtn2");
        } else {
            s.dialogue.close();
        }
        // One question at most, and none when nothing was typed, even though the dialog closes.
        QCOMPARE(boites(utilisateur), saisie ? QStringList{question_saisie} : QStringList());
        QCOMPARE(s.dialogue.isVisible(), resultat < 0);
        // The result code has a meaning only once the dialog has closed.
        if (resultat >= 0) QCOMPARE(s.dialogue.result(), resultat);
        // After "Revenir" as after "Garder", the card holds the typed value 11 and leaves out the
        // blank row. After "Abandonner" the content no longer matters and is not checked.
        if (saisie && resultat != int(QDialog::Rejected))
            QVERIFY(s.dialogue.fiche().paires_log_k == lignes_de(tapees));
    }

    // The 25 °C row cannot be removed, by key or button; Delete in a cell being edited erases
    // text, not the row.
    void retrait_de_paire_data() {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<QString>("moyen");
        QTest::addColumn<bool>("retrait_actif");
        QTest::addColumn<QStringList>("attendu");
        // The two lists are what remains of trois_paires without its first row and without its
        // last.
        const QStringList sans_0{"25|10.329", "50|10.2"}, sans_50{"0|10.6", "25|10.329"};
        QTest::newRow("Suppr sur 0 °C") << 0 << "touche" << true << sans_0;
        QTest::newRow("Suppr sur 50 °C") << 2 << "touche" << true << sans_50;
        QTest::newRow("Suppr sur 25 °C") << 1 << "touche" << false << trois_paires;
        QTest::newRow("bouton sur 0 °C") << 0 << "bouton" << true << sans_0;
        QTest::newRow("bouton sur 25 °C") << 1 << "bouton" << false << trois_paires;
        // Deleting the text of the temperature leaves "|10.2": a row without a temperature stays
        // in the table as long as it has a log K.
        QTest::newRow("Suppr en édition")
            << 2 << "édition" << true << QStringList{"0|10.6", "25|10.329", "|10.2"};
    }
    void retrait_de_paire() {
        QFETCH(int, ligne);
        QFETCH(QString, moyen);
        QFETCH(bool, retrait_actif);
        QFETCH(QStringList, attendu);
        session s(doc, "HCO3[-]");
        QTableWidget* t = a_l_ecran(s, fiche_avec(doc, trois_paires, ""));
        QVERIFY(t);
        auto* retrait = s.dialogue.findChild<QPushButton*>("Bouton_retire_paire");
        t->setFocus();
        // The current cell decides both what Delete removes and whether the button is enabled, so
        // it is set before either is tried.
        t->setCurrentCell(ligne, 0);
        QCOMPARE(retrait->isEnabled(), retrait_actif);
        if (moyen == "touche") QTest::keyClick(t, Qt::Key_Delete);
        // On the 25 °C row the button is disabled and ignores the click, which is why the rows are
        // expected unchanged.
        if (moyen == "bouton") QTest::mouseClick(retrait, Qt::LeftButton);
        if (moyen == "édition") {
            // The editor opens with its content selected, so a single Delete erases the whole "50"
            // and not one digit.
            t->editItem(t->item(ligne, 0));
            QWidget* editeur = QApplication::focusWidget();
            QVERIFY(editeur && t->isAncestorOf(editeur));
            QTest::keyClick(editeur, Qt::Key_Delete);
            QTest::keyClick(editeur, Qt::Key_Return);
        }
        QTRY_COMPARE(textes_paires(s.dialogue), attendu);
    }

    // One value in two places: the 25 °C row's log K and the Log K field.
    void log_k_a_25_en_deux_endroits_data() {
        QTest::addColumn<int>("ligne");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("champ_attendu");
        QTest::addColumn<QStringList>("paires_attendues");
        // ligne -1: typed in the Log K field.
        QTest::newRow("cellule vers champ")
            << 1 << 1 << "10.4"
            << "10.4" << QStringList{"0|10.6", "25|10.4", "50|10.2"};
        // The other direction: 10.5 typed in the field must appear in the cell of row 1.
        QTest::newRow("champ vers cellule")
            << -1 << 0 << "10.5"
            << "10.5" << QStringList{"0|10.6", "25|10.5", "50|10.2"};
        QTest::newRow("autre ligne sans effet")
            << 0 << 1 << "11"
            << "10.329" << QStringList{"0|11", "25|10.329", "50|10.2"};
        // The rows start as 0, 25 and 50 °C. The second becomes 30 °C and keeps 10.329, then a
        // fourth is given the temperature 25 and no log K: it takes 10.329 from the field, which
        // does not change.
        QTest::newRow("ligne devenue 25 °C sans valeur")
            << 3 << 0 << "25"
            << "10.329" << QStringList{"0|10.6", "30|10.329", "50|10.2", "25|10.329"};
    }
    void log_k_a_25_en_deux_endroits() {
        QFETCH(int, ligne);
        QFETCH(int, colonne);
        QFETCH(QString, tape);
        QFETCH(QString, champ_attendu);
        QFETCH(QStringList, paires_attendues);
        session s(doc, "HCO3[-]");
        QTableWidget* t = a_l_ecran(s, fiche_avec(doc, trois_paires, ""));
        QVERIFY(t);
        if (ligne == 3) {
            // The first 25 °C row moves away: the new one becomes the Log K field's twin.
            t->item(1, 0)->setText("30");
            // The button leaves the new temperature cell open for typing; Escape closes it so that
            // the common code below can start the editing itself.
            clique(s.dialogue, "Bouton_ajoute_paire");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t));
        }
        if (ligne < 0) {
            auto* champ = s.dialogue.findChild<QLineEdit*>("Edit_logk");
            champ->setFocus();
            // With the old value selected, the first key replaces it; otherwise the new digits
            // would be added to 10.329.
            champ->selectAll();
            QTest::keyClicks(champ, tape);
        } else {
            // Typed into the cell as a user does: the key starts the editing.
            t->setFocus();
            t->setCurrentCell(ligne, colonne);
            // For "10.4", the table receives "1", which opens the editor, and the editor receives
            // "0.4".
            QTest::keyClicks(t, tape.left(1));
            QTest::keyClicks(QApplication::focusWidget(), tape.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_COMPARE(textes_paires(s.dialogue), paires_attendues);
        QCOMPARE(texte(s.dialogue, "Edit_logk"), champ_attendu);
        // The card must agree with the field, whichever of the two places was typed in.
        QCOMPARE(QString::fromStdString(s.dialogue.fiche().log_k.texte), champ_attendu);
    }

    // Tab walks the fields down to the table, leaves it in one step, then reaches its buttons
    // and OK.
    void tabulation_jusqu_aux_paires() {
        session s(doc, "HCO3[-]");
        QVERIFY(a_l_ecran(s, fiche_avec(doc, trois_paires, "")));
        QApplication::setActiveWindow(&s.dialogue);
        auto* champ = s.dialogue.findChild<QLineEdit*>("Edit_logk");
        champ->setFocus();
        QStringList arrets;
        // Each Tab is sent to the widget that has the focus at that moment, and the name of the
        // next one is noted. A table view by default uses Tab to go from cell to cell; here the
        // table must let it out after a single stop.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            arrets << QApplication::focusWidget()->objectName();
        }
        // The current row is the first one (0 °C): "Retirer la paire" is enabled.
        QCOMPARE(arrets, QStringList({"Edit_enthalpie", "Grille_paires", "Bouton_ajoute_paire",
                                      "Bouton_retire_paire", "Bouton_graphique", "BitBtn1"}));
    }

    // The chart shows the rows as they are in the dialog, not yet saved.
    void graphique_des_paires_non_enregistrees() {
        session s(doc, "HCO3[-]");
        s.dialogue.montre(fiche_avec(doc, trois_paires, "-14.9"));
        test::utilisateur_simule utilisateur;
        // Stays at -1 if the series of pairs is not found, which is thus distinct from a series
        // without points.
        int points = -1;
        bool courbe = false;
        utilisateur.puis("Tmodif_element", [](QWidget& f) {
            auto* t = f.findChild<QTableWidget*>("Grille_paires");
            // Row 2 no longer reads as a number and a fourth row, 80 °C with 9.95, is added. The
            // chart must therefore show three points out of four rows: 0, 25 and 80 °C.
            t->item(2, 1)->setText("pas un nombre");
            clique(f, "Bouton_ajoute_paire");
            t->item(3, 0)->setText("80");
            t->item(3, 1)->setText("9.95");
            clique(f, "Bouton_graphique");
        });
        utilisateur.puis("Tgraphique_log_k", [&](QWidget& g) {
            QCOMPARE(g.windowTitle(), QString("Log K en fonction de la température"));
            const auto series = g.findChild<QChartView*>("Vue_graphique")->chart()->series();
            for (QAbstractSeries* serie : series) {
                // The series are recognised by object name; the cast is sound because the one that
                // holds the pairs is a scatter series.
                if (serie->objectName() == "serie_paires")
                    points = static_cast<QScatterSeries*>(serie)->count();
                courbe = courbe || serie->objectName() == "serie_van_t_hoff";
            }
            QTest::keyClick(&g, Qt::Key_Escape);
        });
        // Rows were changed, so the final cancellation asks its question; the answer has to be in
        // place before exec() starts.
        utilisateur.reponses_boites = {"Abandonner"};
        utilisateur.puis("Tmodif_element", ferme_avec("BitBtn2"));
        s.dialogue.exec();
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
        QCOMPARE(points, 3);
        // The card gives an enthalpy of -14.9, and the van 't Hoff curve is expected beside the
        // points.
        QVERIFY(courbe);
    }

    void constructeur_creation() {
        etat_commandes etat;
        etat.mode_ajout = true;
        // The builder is created without the species dialog: it needs the document, the identifier
        // and type of the species to form, and the command state.
        ui::TForm6 f(nullptr, doc, "Nouveau", type_aqueux, etat);
        QCOMPARE(f.windowTitle(), QString("Réaction de formation"));
        QCOMPARE(f.size(), QSize(890, 650));
        QCOMPARE(test::textes_liste(*f.findChild<QListWidget*>("ListBox2")),
                 QStringList({"Nouveau", "H2O"}));
        QStringList tous;
        for (const auto& id : doc.liste_identifiants)
            tous << QString::fromStdString(id);
        // Comparing string lists also checks the order: the left-hand list follows that of the
        // document.
        QCOMPARE(test::textes_liste(*f.findChild<QListWidget*>("ListBox1")), tous);
        // A gas is not offered among the species from which a reaction is built.
        QVERIFY(!tous.contains("CO2(g)"));
        QVERIFY(f.findChild<QLineEdit*>("Edit1")->isReadOnly());
        const std::pair<const char*, const char*> legendes[] = {
            {"SpeedButton1", "Ajouter ->"},
            {"SpeedButton5", "Ajouter éléments de base->"},
            {"SpeedButton2", "<- Enlever"},
            {"SpeedButton6", "<- Tout enlever"},
            {"SpeedButton4", "Recherche par formule brute"},
            {"SpeedButton7", "Recherche par identifiant ou synonyme"},
            {"SpeedButton3", "Déterminer les coefficients stoechiométriques"},
            {"BitBtn2", "Annuler"},
            {"BitBtn1", "Valider"}};
        for (const auto& [nom, legende] : legendes)
            QCOMPARE(f.findChild<QPushButton*>(nom)->text(), QString::fromUtf8(legende));
    }

    // Forming a solid: a mineral is refused by "Ajouter ->" and by a search, an aqueous
    // species is added; already present or nothing selected: nothing happens.
    void constructeur_regle_du_solide() {
        etat_commandes etat;
        etat.mode_ajout = true;
        ui::TForm6 f(nullptr, doc, "Nouveau(s)", type_solide, etat);
        auto* droite = f.findChild<QListWidget*>("ListBox2");
        test::utilisateur_simule utilisateur;
        // One step can chain several refusals because the message boxes are dealt with by the
        // simulated user; it ends with the click that opens another window.
        utilisateur.puis("TForm6", [&](QWidget& w) {
            clique(w, "SpeedButton1"); // nothing selected
            selectionne(w, "ListBox1", "Calcite(s)");
            clique(w, "SpeedButton1");
            selectionne(w, "ListBox1", "HCO3[-]");
            clique(w, "SpeedButton1");
            clique(w, "SpeedButton1"); // already there
            clique(w, "SpeedButton7");
        });
        // In the search window, BitBtn1 runs the search and a click in the grid picks a species.
        // Trona is a mineral, so the pick must lead to the same refusal as Calcite(s).
        utilisateur.puis("TForm9", [](QWidget& w) {
            w.findChild<QLineEdit*>("Editformulebrute")->setText("Trona");
            clique(w, "BitBtn1");
            auto* grille = w.findChild<QTableView*>("sgreactifs");
            // An item view receives its mouse events on its viewport, so the centre of the cell is
            // computed in the viewport's coordinates. The cell is in the second row of the model,
            // index 1.
            QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                              grille->visualRect(grille->model()->index(1, 0)).center());
        });
        utilisateur.puis("TForm6", ferme_avec("SpeedButton4"));
        utilisateur.puis("TForm4", [](QWidget& w) { w.close(); }); // no pick: nothing added
        utilisateur.puis("TForm6", ferme_avec("BitBtn2"));
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QVERIFY(utilisateur.termine());
        const QString interdit =
            "Hélas ! Il est interdit d'utiliser un solide pour en former un autre...";
        // One refusal for Calcite(s) from the list and one for the searched mineral; the clicks
        // without a selection or on a species already present are silent.
        QCOMPARE(boites(utilisateur), QStringList({interdit, interdit}));
        QCOMPARE(test::textes_liste(*droite), QStringList({"Nouveau(s)", "H2O", "HCO3[-]"}));
        QVERIFY(utilisateur.inattendues.empty());
    }

    void constructeur_elements_de_base_et_enlever() {
        etat_commandes etat;
        etat.mode_ajout = true;
        // The base elements are chosen from this composition, so it must be set before they are
        // asked for. The index depends on the order of the aqueous species in the test base.
        etat.composition_a_former = doc.table_aqueux[2].composition_atomique; // Fe[3+]
        ui::TForm6 f(nullptr, doc, "Fe[3+]", type_aqueux, etat);
        auto* droite = f.findChild<QListWidget*>("ListBox2");
        clique(f, "SpeedButton5");
        QCOMPARE(test::textes_liste(*droite),
                 QStringList({"Fe[3+]", "H2O", "H[+]", "O2(aq)", "Fe[2+]"}));
        // The second click appends H[+] and O2(aq) again but not Fe[2+], which brings the list to
        // seven entries.
        clique(f, "SpeedButton5");
        QCOMPARE(test::textes_liste(*droite),
                 QStringList({"Fe[3+]", "H2O", "H[+]", "O2(aq)", "Fe[2+]", "H[+]", "O2(aq)"}));
        // Row 0 is the species to form, which cannot be removed: the count stays at seven.
        droite->setCurrentRow(0);
        clique(f, "SpeedButton2");
        QCOMPARE(droite->count(), 7);
        // The duplicates are removed from the end, row 6 and then row 5, since removing row 5
        // first would shift the other one.
        droite->setCurrentRow(6);
        clique(f, "SpeedButton2");
        droite->setCurrentRow(5);
        clique(f, "SpeedButton2");
        clique(f, "SpeedButton3");
        // The terms follow the order of the list: H[+] comes first here, while the reaction built
        // from the existing one begins with Fe[2+]. The coefficients are the same.
        QCOMPARE(f.resultat(), QString("H[+] + 0.25 O2(aq) + Fe[2+] = Fe[3+] + 0.5 H2O"));
        // Removing everything takes H2O away too and leaves the species to form alone.
        clique(f, "SpeedButton6");
        QCOMPARE(test::textes_liste(*droite), QStringList({"Fe[3+]"}));
    }

    // "Valider" with an empty result shows the builder again, lists as they were.
    void valider_sans_reaction_remontre_le_constructeur() {
        etat_commandes etat;
        etat.mode_ajout = true;
        ui::TForm6 f(nullptr, doc, "Nouveau", type_aqueux, etat);
        test::utilisateur_simule utilisateur;
        // The coefficients are never asked for, so there is no reaction when the validation is
        // pressed.
        utilisateur.puis("TForm6", [](QWidget& w) {
            selectionne(w, "ListBox1", "HCO3[-]");
            clique(w, "SpeedButton1");
            clique(w, "BitBtn1");
        });
        // This second step can be played only if the builder comes back after the validation;
        // termine() below would fail otherwise.
        utilisateur.puis("TForm6", [](QWidget& w) {
            QCOMPARE(test::textes_liste(*w.findChild<QListWidget*>("ListBox2")),
                     QStringList({"Nouveau", "H2O", "HCO3[-]"}));
            clique(w, "BitBtn2");
        });
        // execute_constructeur keeps showing the builder until it has a reaction or the user
        // cancels, and cancelling returns no value.
        QCOMPARE(ui::execute_constructeur(f), std::optional<std::string>());
        QVERIFY(utilisateur.termine());
        QVERIFY(utilisateur.inattendues.empty());
    }
};

// The class is declared with Q_OBJECT in a source file, so the .moc file included at the end is
// required. Qt Test finds the private slots through that meta-object and pairs each test with the
// slot of the same name ending in _data.
KELVARIN_SUITE_QT(test_modif_element)

} // namespace kelvarin::test_modif_element

#include "test_modif_element.moc"
