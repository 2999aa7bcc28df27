/*
 * Runs a dialog that gathers species into a working list and turns them into a balanced reaction
 * text. The working list lives in constructeur_, and ListBox2 is a copy redrawn from it, so the
 * handlers change the builder first and redraw afterwards. Balancing writes its text into Edit1,
 * which resultat() reads back once the dialog has closed. execute_constructeur runs the same
 * dialog repeatedly until it ends in Accepted or Rejected.
 */
#include "ui/reaction_formation.hpp"

#include "ui/boites.hpp"
#include "ui/boutons_plats.hpp"
#include "ui/centrage.hpp"
#include "ui/grille_resultats.hpp"
#include "ui/recherche_formule.hpp"
#include "ui/recherche_identifiant.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarin::ui {

namespace {

// Both lists get the same fixed size, so spare width goes to the button column between them. The
// parent widget owns the list.
QListWidget* liste(QWidget* parent, const char* nom) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(nom));
    l->setFixedSize(221, 264);
    return l;
}

} // namespace

// doc and etat are kept by reference and must outlive the dialog. constructeur_ is ready before
// the body runs, which lets the body fill ListBox1 from disponibles().
TForm6::TForm6(QWidget* proprietaire, const document& doc, const std::string& espece, int type,
               etat_commandes& etat)
    : QDialog(proprietaire), doc_(doc), etat_(etat), constructeur_(doc, espece, type, etat) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Réaction de formation"));
    auto* pile = new QVBoxLayout(this);
    pile->addWidget(
        etiquette(this, "Label1", QStringLiteral("1) Sélectionnez toutes les espèces")));
    pile->addWidget(etiquette(this, "Label2", QStringLiteral("intervenant dans la réaction:")));

    auto* listes = new QGridLayout;
    ListBox1 = liste(this, "ListBox1");
    for (const std::string& id : constructeur_.disponibles())
        ListBox1->addItem(QString::fromStdString(id));
    listes->addWidget(ListBox1, 0, 0);
    auto* milieu = new QVBoxLayout;
    milieu->setSpacing(20);
    // This stretch and its twin after the buttons keep the group vertically centred beside the
    // lists.
    milieu->addStretch(1);
    const QColor vert(0x00, 0x80, 0x00), rouge(0xFF, 0x00, 0x00), bleu(0x00, 0x00, 0xFF),
        fuchsia(0xFF, 0x00, 0xFF);
    // One row per middle button, in top-to-bottom order. The member pointer lets a single loop
    // connect each button to its own slot.
    struct {
        const char* nom;
        QString texte;
        QColor couleur;
        void (TForm6::*clic)();
    } const boutons_milieu[] = {
        {"SpeedButton1", QStringLiteral("Ajouter ->"), vert, &TForm6::SpeedButton1Click},
        {"SpeedButton5", QStringLiteral("Ajouter éléments de base->"), rouge,
         &TForm6::SpeedButton5Click},
        {"SpeedButton2", QStringLiteral("<- Enlever"), bleu, &TForm6::SpeedButton2Click},
        {"SpeedButton6", QStringLiteral("<- Tout enlever"), fuchsia, &TForm6::SpeedButton6Click},
    };
    for (const auto& b : boutons_milieu) {
        QPushButton* p = bouton_plat(this, b.nom, b.texte, b.couleur);
        rend_accessible(*p);
        connect(p, &QPushButton::clicked, this, b.clic);
        milieu->addWidget(p);
    }
    milieu->addStretch(1);
    listes->addLayout(milieu, 0, 1);
    ListBox2 = liste(this, "ListBox2");
    listes->addWidget(ListBox2, 0, 2);
    auto* recherches = new QVBoxLayout;
    QPushButton* formule =
        bouton_plat(this, "SpeedButton4", QStringLiteral("Recherche par formule brute"));
    rend_accessible(*formule);
    connect(formule, &QPushButton::clicked, this, &TForm6::SpeedButton4Click);
    recherches->addWidget(formule);
    QPushButton* identifiant =
        bouton_plat(this, "SpeedButton7", QStringLiteral("Recherche par identifiant ou synonyme"));
    rend_accessible(*identifiant);
    connect(identifiant, &QPushButton::clicked, this, &TForm6::SpeedButton7Click);
    recherches->addWidget(identifiant);
    listes->addLayout(recherches, 1, 0);
    listes->setColumnStretch(1, 1);
    pile->addLayout(listes);

    pile->addStretch(1);
    pile->addWidget(
        etiquette(this, "Label3", QStringLiteral("2) Cliquez sur le bouton ci-dessous:")));
    QPushButton* equilibre =
        bouton_plat(this, "SpeedButton3",
                    QStringLiteral("Déterminer les coefficients stoechiométriques"), bleu);
    rend_accessible(*equilibre);
    connect(equilibre, &QPushButton::clicked, this, &TForm6::SpeedButton3Click);
    pile->addWidget(equilibre);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(640);
    // Read-only: the text handed over always describes the terms of the last balancing.
    Edit1->setReadOnly(true);
    pile->addWidget(Edit1);
    auto* bas = new QHBoxLayout;
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    bas->addWidget(annuler);
    QPushButton* valider = bouton(this, "BitBtn1", QStringLiteral("Valider"), true);
    connect(valider, &QPushButton::clicked, this, &TForm6::BitBtn1Click);
    bas->addWidget(valider, 1);
    pile->addLayout(bas);

    // The filters go in once both list pointers are set, because eventFilter compares the event's
    // target with both of them.
    ListBox1->installEventFilter(this);
    ListBox2->installEventFilter(this);

    montre_liste();
    fixe_dialogue(*this, 890, 650);
}

// Returning true stops the key here, even when the handler found no selected row and did nothing.
// Key_Return is the main Enter key and Key_Enter the keypad one; both count. Other keys and events
// take the normal QDialog path.
bool TForm6::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress && (objet == ListBox1 || objet == ListBox2)) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
        if (objet == ListBox1 && entree) {
            SpeedButton1Click();
            return true;
        }
        if (objet == ListBox2 && (entree || touche == Qt::Key_Delete)) {
            SpeedButton2Click();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

QString TForm6::resultat() const {
    return Edit1->text();
}

// Rebuilds ListBox2 in the order of especes(), so a row number is also a position in the builder;
// SpeedButton2Click depends on this. Clearing drops the selection too, so a row must be selected
// again before another removal.
void TForm6::montre_liste() {
    ListBox2->clear();
    for (const std::string& e : constructeur_.especes())
        ListBox2->addItem(QString::fromStdString(e));
}

// Common ending of the handlers whose addition can bring back a message: an empty optional shows
// nothing, and the list is redrawn in both cases.
void TForm6::signale(const std::optional<message_utilisateur>& message) {
    if (message) montre_message(this, *message);
    montre_liste();
}

void TForm6::SpeedButton1Click() {
    QListWidgetItem* choisi = ListBox1->currentItem();
    // The current item can be unselected, for instance after a Ctrl+click on it, so both
    // conditions are checked before its text is used as the identifier.
    if (!choisi || !choisi->isSelected()) return;
    signale(constructeur_.ajoute(choisi->text().toStdString()));
}

void TForm6::SpeedButton5Click() {
    // The composition is read from etat_ at the moment of the click, not copied when the dialog is
    // built.
    constructeur_.ajoute_elements_de_base(etat_.composition_a_former);
    montre_liste();
}

void TForm6::SpeedButton2Click() {
    QListWidgetItem* choisi = ListBox2->currentItem();
    if (!choisi || !choisi->isSelected()) return;
    // The species is removed by position rather than by name, which holds only while ListBox2
    // mirrors the builder row for row.
    constructeur_.enleve(ListBox2->row(choisi));
    montre_liste();
}

void TForm6::SpeedButton6Click() {
    constructeur_.enleve_tout();
    montre_liste();
}

// The template argument picks the search dialog, here the one by formula; SpeedButton7Click takes
// the same path with the search by identifier.
void TForm6::SpeedButton4Click() {
    signale(
        constructeur_.ajoute_recherche(identifiant_recherche<TForm4>(this, doc_).toStdString()));
}

void TForm6::SpeedButton7Click() {
    signale(
        constructeur_.ajoute_recherche(identifiant_recherche<TForm9>(this, doc_).toStdString()));
}

void TForm6::SpeedButton3Click() {
    // A value returned by equilibre is a refusal to display. Edit1 is then refreshed from the
    // builder in either case, so the field shows what the builder holds, not merely what this
    // click produced.
    if (const auto refus = constructeur_.equilibre(etat_)) montre_message(this, *refus);
    Edit1->setText(QString::fromStdString(constructeur_.resultat()));
}

// Without a valid reaction the dialog closes with code 5, which differs from Rejected (0) and
// Accepted (1), so execute_constructeur goes round its loop again.
void TForm6::BitBtn1Click() {
    if (constructeur_.validable())
        accept();
    else
        done(resultat_sans_reaction);
}

// The dialog is centred once, before the loop. Each new exec() reuses the same object, so the
// species and text already entered are still there: a first run ending in 5 loops, and a second
// ending in 1 returns the text.
std::optional<std::string> execute_constructeur(TForm6& constructeur) {
    centre_sur_ecran(constructeur);
    for (;;) {
        const int r = constructeur.exec();
        if (r == QDialog::Accepted) return constructeur.resultat().toStdString();
        if (r == QDialog::Rejected) return std::nullopt;
    }
}

} // namespace kelvarin::ui
