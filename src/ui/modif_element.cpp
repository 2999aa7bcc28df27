#include "ui/modif_element.hpp"

#include "commands/modification.hpp"
#include "ui/boites.hpp"
#include "ui/grille_resultats.hpp"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace kelvarin::ui {

namespace {

// Windows' named colours of the designed form.
const QColor rouge(0xFF, 0x00, 0x00), vert(0x00, 0x80, 0x00), gris(0x80, 0x80, 0x80),
    fuchsia(0xFF, 0x00, 0xFF), marron(0x80, 0x00, 0x00), bleu(0x00, 0x00, 0xFF),
    olive(0x80, 0x80, 0x00), sarcelle(0x00, 0x80, 0x80);

// A text longer than its field (a long reaction, a long identifier) is read whole in the
// field's tooltip, which follows what the field holds.
QLineEdit* edition(QWidget* parent, const char* nom, const QString& aide = {}) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nom));
    QObject::connect(e, &QLineEdit::textChanged, e, [e, aide](const QString& texte) {
        e->setToolTip(aide.isEmpty() || texte.isEmpty() ? texte : texte + "\n\n" + aide);
    });
    e->setToolTip(aide);
    return e;
}

template <typename Articles> QComboBox* liste(QWidget* parent, const char* nom, const Articles& a) {
    auto* l = new QComboBox(parent);
    l->setObjectName(QLatin1String(nom));
    for (const auto& article : a) {
        if constexpr (requires { article.libelle; })
            l->addItem(QString::fromUtf8(article.libelle.data(),
                                         static_cast<qsizetype>(article.libelle.size())));
        else
            l->addItem(QString::fromUtf8(article.data(), static_cast<qsizetype>(article.size())));
    }
    l->setCurrentIndex(-1);
    // The dialog's width cuts the longer items; the one shown is read whole in the tooltip.
    QObject::connect(l, &QComboBox::currentTextChanged, l, &QComboBox::setToolTip);
    return l;
}

void montre_champ(QLineEdit& e, const champ_fiche& c) {
    e.setText(QString::fromStdString(c.texte));
    // Long texts (a reaction) are read from their start.
    e.setCursorPosition(0);
    e.setEnabled(c.actif);
}

champ_fiche lit_champ(const QLineEdit& e) {
    return {e.text().toStdString(), e.isEnabled()};
}

void montre_liste(QComboBox& l, const liste_fiche& c) {
    l.setCurrentIndex(c.index);
    l.setEnabled(c.actif);
}

liste_fiche lit_liste(const QComboBox& l) {
    return {l.currentIndex(), l.isEnabled()};
}

} // namespace

Tmodif_element::Tmodif_element(QWidget* proprietaire, const document& doc, etat_commandes& etat,
                               interlocuteur& ui)
    : QDialog(proprietaire), doc_(doc), etat_(etat), ui_(ui) {
    setObjectName(QStringLiteral("Tmodif_element"));
    setWindowTitle(QStringLiteral("Modification d'une espèce"));
    auto* colonnes = new QHBoxLayout(this);
    auto* grille = new QGridLayout;
    colonnes->addLayout(grille, 1);
    int ligne = 0;
    auto rangee = [&](const char* nom_label, const QString& label, const QColor& couleur,
                      QWidget* champ, const char* nom_unite = nullptr, const QString& unite = {}) {
        grille->addWidget(etiquette(this, nom_label, label, couleur), ligne, 0);
        grille->addWidget(champ, ligne, 1);
        if (nom_unite) grille->addWidget(etiquette(this, nom_unite, unite), ligne, 2);
        ++ligne;
    };
    auto separateur = [&] {
        auto* trait = new QFrame(this);
        trait->setFrameShape(QFrame::HLine);
        trait->setFrameShadow(QFrame::Sunken);
        grille->addWidget(trait, ligne++, 0, 1, 3);
    };

    Edit_identifiant = edition(this, "Edit_identifiant");
    rangee("Label1", QStringLiteral("Identifiant de l'espéce:"), QColor(), Edit_identifiant);
    Edit_synonyme = edition(this, "Edit_synonyme");
    rangee("Label2", QStringLiteral("Synonyme:"), rouge, Edit_synonyme);
    separateur();
    Edit_centesimale = edition(this, "Edit_centesimale");
    rangee("Label3", QStringLiteral("Composition :"), vert, Edit_centesimale);
    Edit_formule = edition(this, "Edit_formule");
    rangee("Label4", QStringLiteral("Formule:"), gris, Edit_formule);
    separateur();
    ListBox_type = liste(this, "ListBox_type", articles_type);
    rangee("Label5", QStringLiteral("Type:"), QColor(), ListBox_type);
    ListBox_soustypenonorganique = liste(this, "ListBox_soustypenonorganique", articles_sous_type);
    rangee("Label6", QStringLiteral("Sous-type (non organique):"), fuchsia,
           ListBox_soustypenonorganique);
    ListBox_soustypeorganique = liste(this, "ListBox_soustypeorganique", articles_genre);
    rangee("Label7", QStringLiteral("Sous-type (organique):"), QColor(), ListBox_soustypeorganique);
    separateur();
    Edit_massemolaire = edition(this, "Edit_massemolaire");
    rangee("Label8", QStringLiteral("Masse molaire:"), marron, Edit_massemolaire, "Label9",
           QStringLiteral("g/mol"));
    separateur();
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(-100, 100);
    rangee("Label10", QStringLiteral("Charge/charge élémentaire:"), bleu, SpinEdit1);
    Edit_conductivite = edition(this, "Edit_conductivite");
    rangee("Label11", QStringLiteral("Conductivité molaire à dilution infinie:"), olive,
           Edit_conductivite, "Label12", QStringLiteral("x0,1 mS.m²/mol"));
    Edit_rayon = edition(this, "Edit_rayon");
    rangee("Label13", QStringLiteral("Diamètre effectif ion solvaté:"), sarcelle, Edit_rayon,
           "Label14", QStringLiteral("x0,1 nm (pour Debye et Huckel)"));
    separateur();
    Edit_reactionformation =
        edition(this, "Edit_reactionformation",
                QStringLiteral("Entrée, Espace ou un clic ouvrent le constructeur de la réaction "
                               "de formation."));
    // The reaction is built, never typed: the field only opens the builder.
    Edit_reactionformation->setReadOnly(true);
    Edit_reactionformation->installEventFilter(this);
    rangee("Label15", QStringLiteral("Réaction de formation:"), QColor(), Edit_reactionformation);
    Edit_logk = edition(this, "Edit_logk");
    rangee("Label16", QStringLiteral("A 25°C, log K="), bleu, Edit_logk);
    grille->setRowStretch(ligne, 1);

    auto* boutons = new QVBoxLayout;
    QPushButton* ok = bouton(this, "BitBtn1", QStringLiteral("&OK"), true);
    connect(ok, &QPushButton::clicked, this, &Tmodif_element::BitBtn1Click);
    boutons->addWidget(ok);
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    boutons->addStretch(1);
    colonnes->addLayout(boutons);

    fixe_dialogue(*this, 853, 619);
}

void Tmodif_element::montre(const fiche_espece& f) {
    montre_champ(*Edit_identifiant, f.identifiant);
    montre_champ(*Edit_synonyme, f.synonyme);
    montre_champ(*Edit_centesimale, f.composition);
    montre_champ(*Edit_formule, f.formule);
    montre_liste(*ListBox_type, f.type);
    montre_liste(*ListBox_soustypenonorganique, f.sous_type_non_organique);
    montre_liste(*ListBox_soustypeorganique, f.sous_type_organique);
    montre_champ(*Edit_massemolaire, f.masse_molaire);
    SpinEdit1->setValue(f.charge);
    SpinEdit1->setEnabled(f.charge_active);
    montre_champ(*Edit_conductivite, f.conductivite);
    montre_champ(*Edit_rayon, f.rayon);
    montre_champ(*Edit_reactionformation, f.reaction);
    montre_champ(*Edit_logk, f.log_k);
}

fiche_espece Tmodif_element::fiche() const {
    fiche_espece f;
    f.identifiant = lit_champ(*Edit_identifiant);
    f.synonyme = lit_champ(*Edit_synonyme);
    f.composition = lit_champ(*Edit_centesimale);
    f.formule = lit_champ(*Edit_formule);
    f.type = lit_liste(*ListBox_type);
    f.sous_type_non_organique = lit_liste(*ListBox_soustypenonorganique);
    f.sous_type_organique = lit_liste(*ListBox_soustypeorganique);
    f.masse_molaire = lit_champ(*Edit_massemolaire);
    f.charge = SpinEdit1->value();
    f.charge_active = SpinEdit1->isEnabled();
    f.conductivite = lit_champ(*Edit_conductivite);
    f.rayon = lit_champ(*Edit_rayon);
    f.reaction = lit_champ(*Edit_reactionformation);
    f.log_k = lit_champ(*Edit_logk);
    return f;
}

void Tmodif_element::BitBtn1Click() {
    const fiche_espece f = fiche();
    const liste_messages refus = valide_fiche(doc_, f, etat_);
    for (const message_utilisateur& m : refus)
        montre_message(this, m);
    if (refus.empty()) {
        accept();
        return;
    }
    // The dialog stays open on the field to correct, its text selected.
    const std::pair<champ_fiche fiche_espece::*, QLineEdit*> champs[] = {
        {&fiche_espece::identifiant, Edit_identifiant}, {&fiche_espece::synonyme, Edit_synonyme},
        {&fiche_espece::formule, Edit_formule},         {&fiche_espece::conductivite, Edit_conductivite},
        {&fiche_espece::rayon, Edit_rayon},             {&fiche_espece::log_k, Edit_logk}};
    const auto champ = champ_a_corriger(doc_, f, etat_);
    for (const auto& [membre, edition] : champs)
        if (membre == champ) {
            edition->setFocus(Qt::OtherFocusReason);
            edition->selectAll();
        }
}

void Tmodif_element::Edit_reactionformationClick() {
    fiche_espece f = fiche();
    clic_reaction(doc_, etat_, f, ui_);
    Edit_reactionformation->setText(QString::fromStdString(f.reaction.texte));
}

bool Tmodif_element::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == Edit_reactionformation && Edit_reactionformation->isEnabled()) {
        if (evenement->type() == QEvent::MouseButtonRelease) Edit_reactionformationClick();
        // The builder is reached from the keyboard as well: Enter or Space on the field.
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) {
                Edit_reactionformationClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

} // namespace kelvarin::ui
