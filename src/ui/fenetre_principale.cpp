#include "ui/fenetre_principale.hpp"

#include "commands/liste_reactions.hpp"
#include "commands/ajout.hpp"
#include "commands/modification.hpp"
#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "ui/a_propos.hpp"
#include "ui/boites.hpp"
#include "ui/boutons_plats.hpp"
#include "ui/centrage.hpp"
#include "ui/polices.hpp"
#include "ui/verification.hpp"

#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarin::ui {

message_utilisateur message_version(const document& doc) {
    return {"Version " + std::to_string(doc.version_base) + " du " + doc.date_base,
            "Version chargée",
            {}};
}

TForm1::TForm1(document doc, QWidget* parent)
    : QMainWindow(parent), doc_(std::move(doc)), interlocuteur_(this, doc_) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Modificateur de la base de Tavrelon"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    QAction* a_propos = menuBar()->addAction(QStringLiteral("A propos"));
    a_propos->setObjectName(QStringLiteral("MenuItem1"));
    connect(a_propos, &QAction::triggered, this, &TForm1::MenuItem1Click);
    QAction* version = menuBar()->addAction(QStringLiteral("Version de la base"));
    version->setObjectName(QStringLiteral("MenuItem2"));
    connect(version, &QAction::triggered, this, &TForm1::MenuItem2Click);
    QAction* verifier = menuBar()->addAction(QStringLiteral("Vérifier la base"));
    verifier->setObjectName(QStringLiteral("MenuItem3"));
    connect(verifier, &QAction::triggered, this, &TForm1::MenuItem3Click);

    auto* centre = new QWidget(this);
    auto* pile = new QVBoxLayout(centre);
    pile->setContentsMargins(12, 12, 12, 12);
    pile->setSpacing(12);
    setCentralWidget(centre);

    // Windows' clGreen, clBlue, clRed, clMaroon and clHotLight.
    static const QColor vert(0x00, 0x80, 0x00), bleu(0x00, 0x00, 0xFF), rouge(0xFF, 0x00, 0x00),
        marron(0x80, 0x00, 0x00), lien(0x00, 0x66, 0xCC);
    ajoute_bouton("SpeedButtonModifElement", QStringLiteral("Voir/Modifier une espèce"), &vert);
    ajoute_bouton("SpeedButtonAjoutElement", QStringLiteral("Ajouter une espèce"), &bleu);
    ajoute_bouton("SpeedButton2", QStringLiteral("Supprimer une espèce"), &rouge);
    ajoute_bouton("SpeedButton1", QStringLiteral("Lister les réactions de formation"), &marron);
    ajoute_bouton("SpeedButton3", QStringLiteral("Trier la base par ordre alphabétique"), &lien);
    ajoute_bouton("SpeedButtonSauveBase", QStringLiteral("Sauvegarder la base"), nullptr);
    pile->addStretch(1);

    // Commands not written yet stay visible but disabled.
    connect(bouton("SpeedButton1"), &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(bouton("SpeedButtonModifElement"), &QPushButton::clicked, this,
            &TForm1::SpeedButtonModifElementClick);
    connect(bouton("SpeedButtonAjoutElement"), &QPushButton::clicked, this,
            &TForm1::SpeedButtonAjoutElementClick);
    connect(bouton("SpeedButton2"), &QPushButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(bouton("SpeedButton3"), &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(bouton("SpeedButtonSauveBase"), &QPushButton::clicked, this,
            &TForm1::SpeedButtonSauveBaseClick);

    resize(500, 403 + menuBar()->sizeHint().height());
}

QPushButton* TForm1::ajoute_bouton(const char* nom, const QString& legende, const QColor* couleur) {
    auto* b = new QPushButton(legende, centralWidget());
    b->setObjectName(QLatin1String(nom));
    b->setFlat(true);
    b->setFixedHeight(50);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont police = b->font();
    police.setBold(true);
    b->setFont(police);
    rend_accessible(*b);
    if (couleur) {
        QPalette palette = b->palette();
        // Only the enabled groups: a disabled command must still look greyed out.
        palette.setColor(QPalette::Active, QPalette::ButtonText, *couleur);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, *couleur);
        b->setPalette(palette);
    }
    centralWidget()->layout()->addWidget(b);
    return b;
}

QPushButton* TForm1::bouton(const char* nom) const {
    return findChild<QPushButton*>(QLatin1String(nom));
}

void TForm1::showEvent(QShowEvent* evenement) {
    // Once per run: a second pass would read the adjusted heights as designed ones.
    if (!polices_ajustees_) {
        polices_ajustees_ = true;
        ajuste_polices(*this);
    }
    QMainWindow::showEvent(evenement);
}

void TForm1::MenuItem1Click() {
    auto* boite = new TForm10(this);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    centre_sur_ecran(*boite);
    boite->exec();
}

void TForm1::MenuItem2Click() {
    montre_message(this, message_version(doc_));
}

void TForm1::MenuItem3Click() {
    auto* boite = new Tverification(verifie_base(doc_), this);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    centre_sur_ecran(*boite);
    boite->exec();
}

void TForm1::SpeedButton3Click() {
    trie_base(doc_, interlocuteur_);
}

void TForm1::SpeedButtonSauveBaseClick() {
    sauvegarde_base(doc_, interlocuteur_);
}

void TForm1::SpeedButton1Click() {
    commande_liste_reactions(doc_, interlocuteur_);
}

void TForm1::SpeedButtonModifElementClick() {
    commande_modification(doc_, etat_, interlocuteur_);
}

void TForm1::SpeedButtonAjoutElementClick() {
    commande_ajout(doc_, etat_, interlocuteur_);
}

void TForm1::SpeedButton2Click() {
    commande_suppression(doc_, interlocuteur_);
}

} // namespace kelvarin::ui
