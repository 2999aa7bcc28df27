#include "ui/choix_element.hpp"

#include "ui/boutons_plats.hpp"
#include "ui/grille_resultats.hpp"
#include "ui/recherche_formule.hpp"
#include "ui/recherche_identifiant.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarin::ui {

Tchoix_element::Tchoix_element(QWidget* proprietaire, const document& doc)
    : QDialog(proprietaire), doc_(doc) {
    setObjectName(QStringLiteral("Tchoix_element"));
    setWindowTitle(QStringLiteral("Choix de l'élément à modifier"));
    auto* moities = new QHBoxLayout(this);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(etiquette(this, "Label1",
                                QStringLiteral("Choisissez l'espèce dans la liste ci-dessous:"),
                                QColor(0x00, 0x80, 0x00)));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const std::string& id : doc_.liste_identifiants)
        ListBox1->addItem(QString::fromStdString(id));
    // A click on the entry already selected must still copy it over what was typed in the box,
    // and the arrow keys move the selection without any click.
    connect(ListBox1, &QListWidget::itemClicked, this, &Tchoix_element::ListBox1Click);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &Tchoix_element::ListBox1Click);
    // The list has the focus first: what is typed there goes to the box below, as typed. Left
    // to the list's own search, "Inconnu" jumped to the first entry starting with "I" and
    // that entry's name replaced the text.
    ListBox1->installEventFilter(this);
    gauche->addWidget(ListBox1, 1);
    moities->addLayout(gauche, 1);

    QPushButton* separateur = bouton_plat(this, "SpeedButton2", QString());
    separateur->setFixedWidth(8);
    separateur->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    moities->addWidget(separateur);

    auto* droite = new QVBoxLayout;
    droite->addWidget(etiquette(this, "Label2",
                                QStringLiteral("Ou faites une recherche par formule brute:"),
                                QColor(0x80, 0x00, 0x80)));
    QPushButton* formule =
        bouton_plat(this, "SpeedButton1", QStringLiteral("Recherche par formule brute"));
    rend_accessible(*formule);
    connect(formule, &QPushButton::clicked, this, &Tchoix_element::SpeedButton1Click);
    droite->addWidget(formule);
    auto* identifiant =
        bouton_plat(this, "SpeedButton3", QStringLiteral("Recherche par identifiant ou synonyme"),
                    QColor(0x00, 0x66, 0xCC)); // Windows' clHotLight
    rend_accessible(*identifiant);
    connect(identifiant, &QPushButton::clicked, this, &Tchoix_element::SpeedButton3Click);
    droite->addWidget(identifiant);
    droite->addStretch(1);
    droite->addWidget(
        etiquette(this, "Label3", QStringLiteral("Element choisi:"), QColor(0xFF, 0x00, 0x00)));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    droite->addWidget(Edit1);
    auto* boutons = new QHBoxLayout;
    QPushButton* ok = bouton(this, "BitBtn1", QStringLiteral("&OK"), true);
    connect(ok, &QPushButton::clicked, this, &Tchoix_element::BitBtn1Click);
    boutons->addWidget(ok);
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    droite->addLayout(boutons);
    moities->addLayout(droite, 1);

    fixe_dialogue(*this, 628, 337);
}

// An empty selection leaves the box alone. prend_recherche() relies on this when it clears the
// selection after putting an unlisted identifier in the box.
void Tchoix_element::ListBox1Click() {
    const QList<QListWidgetItem*> choix = ListBox1->selectedItems();
    if (!choix.isEmpty()) Edit1->setText(choix.first()->text());
}

void Tchoix_element::SpeedButton1Click() {
    prend_recherche(identifiant_recherche<TForm4>(this, doc_));
}

void Tchoix_element::SpeedButton3Click() {
    prend_recherche(identifiant_recherche<TForm9>(this, doc_));
}

// An empty identifier means that the search gave no pick, and the earlier choice stays.
void Tchoix_element::prend_recherche(const QString& identifiant) {
    if (identifiant.isEmpty()) return;
    Edit1->setText(identifiant);
    // From the box, Enter confirms the pick; on the search button it would search again.
    Edit1->setFocus(Qt::OtherFocusReason);
    // Case matters in the match: a search giving "CO" must not select "Co".
    const QList<QListWidgetItem*> egaux =
        ListBox1->findItems(identifiant, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (egaux.isEmpty()) {
        // No entry may stay highlighted when it differs from the box.
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(-1);
    } else {
        // This fires ListBox1Click(), which writes the same text again and changes nothing.
        ListBox1->setCurrentItem(egaux.first());
        ListBox1->scrollToItem(egaux.first());
    }
}

bool Tchoix_element::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == ListBox1 && evenement->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const QString texte = touche->text();
        const bool imprimable =
            !texte.isEmpty() && !texte.trimmed().isEmpty() &&
            std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.isPrint(); }) &&
            !(touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (imprimable) {
            // A new name: the one a click copied is replaced, and the typing goes on in the box.
            Edit1->setText(texte);
            Edit1->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

void Tchoix_element::BitBtn1Click() {
    // The text is taken as typed, so it may be empty or match no entry of the list. It is stored
    // before accept(), since callers read it once the dialog has returned.
    identifiant_choisi_ = Edit1->text();
    accept();
}

} // namespace kelvarin::ui
