/*
 * Builds the edit form of one species, fills it from a `fiche_espece` and reads it back into
 * another. `montre` writes the fields and ends with a snapshot of them; `reject` hands that
 * snapshot and a fresh reading to the abandon check, so `montre` has to run before the user edits.
 * OK passes the fields to the core's validation and closes only when no message comes back. The
 * log K field and the 25 °C row of the table mirror each other through change signals, and two
 * flags stop those signals from looping.
 */
#include "ui/modif_element.hpp"

#include "commands/modification.hpp"
#include "ui/boites.hpp"
#include "ui/centrage.hpp"
#include "ui/champ_verifie.hpp"
#include "ui/courbe_log_k.hpp"
#include "ui/graphique_log_k.hpp"
#include "ui/grille_resultats.hpp"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <tuple>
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
    // `aide` is captured by value because the connection outlives this call; with the field itself
    // as context, it ends with the field. A filled field shows its text, a blank line, then the
    // help; an emptied one falls back to the help alone.
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nom));
    QObject::connect(e, &QLineEdit::textChanged, e, [e, aide](const QString& texte) {
        e->setToolTip(aide.isEmpty() || texte.isEmpty() ? texte : texte + "\n\n" + aide);
    });
    e->setToolTip(aide);
    return e;
}

// Takes either records with a `libelle` or plain string-like items, chosen at compile time. Each
// label is passed with its size, so it needs no terminating zero. The order of `a` becomes the
// item index that `montre_liste` and `lit_liste` exchange.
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
    // Adding the first item to an empty combo box selects it; -1 returns to "nothing chosen". The
    // tooltip connection comes after, so the tooltip starts empty too.
    l->setCurrentIndex(-1);
    // The dialog's width cuts the longer items; the one shown is read whole in the tooltip.
    QObject::connect(l, &QComboBox::currentTextChanged, l, &QComboBox::setToolTip);
    return l;
}

// `setText` emits `textChanged` when the text differs, so tooltips and, for the log K, the table's
// 25 °C row follow at once.
void montre_champ(QLineEdit& e, const champ_fiche& c) {
    e.setText(QString::fromStdString(c.texte));
    // Long texts (a reaction) are read from their start.
    e.setCursorPosition(0);
    e.setEnabled(c.actif);
}

// The inverse of `montre_champ`. `isEnabled` is also false while a parent widget is disabled, so a
// fiche read with the whole dialog disabled would report its fields as inactive.
champ_fiche lit_champ(const QLineEdit& e) {
    return {e.text().toStdString(), e.isEnabled()};
}

// An index of -1 leaves the list with nothing chosen, and `lit_liste` gives the same -1 back.
void montre_liste(QComboBox& l, const liste_fiche& c) {
    l.setCurrentIndex(c.index);
    l.setEnabled(c.actif);
}

liste_fiche lit_liste(const QComboBox& l) {
    return {l.currentIndex(), l.isEnabled()};
}

// A table cell has no item until one is set; such a cell reads as empty text.
QString texte_cellule(const QTableWidget& t, int ligne, int colonne) {
    const QTableWidgetItem* cellule = t.item(ligne, colonne);
    return cellule ? cellule->text() : QString();
}

// Both branches make the table emit `itemChanged`, hence a call to `cellule_changee`. Callers that
// do not want the value mirrored raise `recopie_` first.
void ecrit_cellule(QTableWidget& t, int ligne, int colonne, const QString& texte) {
    if (QTableWidgetItem* cellule = t.item(ligne, colonne))
        cellule->setText(texte);
    else
        t.setItem(ligne, colonne, new QTableWidgetItem(texte));
}

// A pair's cell turns red while the check refuses it, the reason in its tooltip, as a field.
void marque_cellule(QTableWidgetItem& cellule) {
    // Column 1 holds the log K and column 0 the temperature; the column picks both the name used
    // in the refusal and the kind of value it is checked as.
    const bool log_k = cellule.column() == 1;
    const auto refus =
        refus_valeur(cellule.text().toStdString(), log_k ? "Le log K" : "La température", false,
                     log_k ? sorte_valeur::log_k : sorte_valeur::nombre);
    // An empty brush puts the default text colour back once the value is accepted. This setter and
    // the next one both change the item, hence the `marque_` guard in the caller.
    cellule.setForeground(refus ? QBrush(champ_verifie::couleur_refus()) : QBrush());
    cellule.setToolTip(refus ? QString::fromStdString(refus->texte) + QStringLiteral("\n« ") +
                                   texte_visible(cellule.text()) + QStringLiteral(" »")
                             : QString());
}

} // namespace

// `doc`, `etat` and `ui` are kept as references and must outlive the dialog. The widgets are its
// children, and Qt deletes them with it.
Tmodif_element::Tmodif_element(QWidget* proprietaire, const document& doc, etat_commandes& etat,
                               interlocuteur& ui)
    : QDialog(proprietaire), doc_(doc), etat_(etat), ui_(ui) {
    setObjectName(QStringLiteral("Tmodif_element"));
    setWindowTitle(QStringLiteral("Modification d'une espèce"));
    auto* colonnes = new QHBoxLayout(this);
    auto* grille = new QGridLayout;
    colonnes->addLayout(grille, 1);
    // The next free grid row, shared by `rangee` and `separateur`, which both advance it. After
    // the last field it designates the row that the pairs table takes.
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
    // The spin box clamps what it is given: a charge of 120 would show as 100, and `fiche` would
    // read 100 back.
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
    // A read-only field still receives clicks and keys; `eventFilter` sees them first and turns
    // them into the opening of the builder.
    Edit_reactionformation->installEventFilter(this);
    rangee("Label15", QStringLiteral("Réaction de formation:"), QColor(), Edit_reactionformation);
    Edit_logk = edition(this, "Edit_logk");
    rangee("Label16", QStringLiteral("A 25°C, log K="), bleu, Edit_logk);
    // `log_k_change` searches `Grille_paires`, which is created further down, so no text may be
    // put in this field before the table exists.
    connect(Edit_logk, &QLineEdit::textChanged, this, &Tmodif_element::log_k_change);
    Edit_enthalpie = edition(this, "Edit_enthalpie");
    // The placeholder is only drawn: an empty field still reads as empty text, not as this word.
    Edit_enthalpie->setPlaceholderText(QStringLiteral("inconnue"));
    rangee("Label17", QStringLiteral("Enthalpie (kJ/mol) :"), QColor(), Edit_enthalpie);

    // Here `edition` is the field and hides the helper function of that name. The composition, the
    // molar mass and the reaction have no checker in this list.
    for (auto [edition, champ, sorte] :
         {std::tuple{Edit_identifiant, "L'identifiant", sorte_valeur::identifiant},
          std::tuple{Edit_synonyme, "Le synonyme", sorte_valeur::texte},
          std::tuple{Edit_formule, "La formule", sorte_valeur::identifiant},
          std::tuple{Edit_conductivite, "La conductivité", sorte_valeur::nombre},
          std::tuple{Edit_rayon, "Le diamètre", sorte_valeur::nombre},
          std::tuple{Edit_logk, "Le log K", sorte_valeur::log_k},
          std::tuple{Edit_enthalpie, "L'enthalpie", sorte_valeur::nombre}})
        champs_verifies_.push_back(new champ_verifie(edition, champ, sorte));

    // The column order is relied on elsewhere: `marque_cellule`, `paires`, `ligne_25` and
    // `cellule_changee` all take 0 for the temperature and 1 for the log K.
    Grille_paires = new QTableWidget(0, 2, this);
    Grille_paires->setObjectName(QStringLiteral("Grille_paires"));
    Grille_paires->setHorizontalHeaderLabels({QStringLiteral("T (°C)"), QStringLiteral("log K")});
    Grille_paires->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grille_paires->verticalHeader()->hide();
    // Rows as tall as a line edit, so that a few pairs show in the height left.
    Grille_paires->verticalHeader()->setDefaultSectionSize(Edit_logk->sizeHint().height());
    Grille_paires->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next field; the arrows move between its cells.
    Grille_paires->setTabKeyNavigation(false);
    Grille_paires->setToolTip(QStringLiteral(
        "Inser ajoute une paire, Suppr retire la paire courante (sauf celle à 25 °C)."));
    Grille_paires->installEventFilter(this);
    // This signal also fires for cells written by the code, not just typed ones, which is why
    // `cellule_changee` needs its two flags.
    connect(Grille_paires, &QTableWidget::itemChanged, this, &Tmodif_element::cellule_changee);
    connect(Grille_paires, &QTableWidget::currentCellChanged, this,
            &Tmodif_element::met_a_jour_retrait);
    auto* actions = new QVBoxLayout;
    Bouton_ajoute_paire = bouton(this, "Bouton_ajoute_paire", QStringLiteral("Ajouter une paire"));
    connect(Bouton_ajoute_paire, &QPushButton::clicked, this, &Tmodif_element::ajoute_paire);
    actions->addWidget(Bouton_ajoute_paire);
    Bouton_retire_paire = bouton(this, "Bouton_retire_paire", QStringLiteral("Retirer la paire"));
    connect(Bouton_retire_paire, &QPushButton::clicked, this, &Tmodif_element::retire_paire);
    actions->addWidget(Bouton_retire_paire);
    Bouton_graphique =
        bouton(this, "Bouton_graphique", QStringLiteral("Log K en fonction de la température"));
    connect(Bouton_graphique, &QPushButton::clicked, this, &Tmodif_element::ouvre_graphique);
    actions->addWidget(Bouton_graphique);
    actions->addStretch(1);
    grille->addWidget(etiquette(this, "Label18", QStringLiteral("Paires (T, log K) :")), ligne, 0,
                      Qt::AlignTop);
    // The buttons share the fields' and units' columns with the table: alone in the units'
    // column, the longest caption would widen it and cut the labels on the left.
    auto* paires_et_actions = new QHBoxLayout;
    paires_et_actions->addWidget(Grille_paires, 1);
    paires_et_actions->addLayout(actions);
    grille->addLayout(paires_et_actions, ligne, 1, 1, 2);
    // The table takes the height the fields leave.
    grille->setRowStretch(ligne, 1);
    // With no row yet there is no current one, so the removal button starts disabled.
    met_a_jour_retrait();

    auto* boutons = new QVBoxLayout;
    QPushButton* ok = bouton(this, "BitBtn1", QStringLiteral("&OK"), true);
    connect(ok, &QPushButton::clicked, this, &Tmodif_element::BitBtn1Click);
    boutons->addWidget(ok);
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    // `reject` is virtual, so this reaches the override below and asks the same question as
    // Escape.
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    boutons->addStretch(1);
    colonnes->addLayout(boutons);

    fixe_dialogue(*this, 853, 619);
}

// The log K is set while the previous rows are still in the table; it may be copied into an old 25
// °C row, which does no harm as the rows are rebuilt afterwards. Keep the snapshot last, once
// texts and enabled states are all in place.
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
    montre_champ(*Edit_enthalpie, f.enthalpie);
    // Enabled or not only now: checked again as they will be read.
    for (champ_verifie* c : champs_verifies_)
        c->verifie();
    // While this is raised, filling the rows leaves the log K field alone and each cell keeps the
    // text given in `f`. The cells are still checked and coloured, since `cellule_changee` marks
    // before it tests the flag.
    recopie_ = true;
    Grille_paires->setRowCount(0);
    // With the pairs inactive the table stays empty, whatever `paires_log_k` contains, and `fiche`
    // then returns no pair.
    if (f.paires_actives) {
        Grille_paires->setRowCount(static_cast<int>(f.paires_log_k.size()));
        for (int i = 0; i < Grille_paires->rowCount(); ++i) {
            const ligne_log_k& l = f.paires_log_k[static_cast<std::size_t>(i)];
            ecrit_cellule(*Grille_paires, i, 0, QString::fromStdString(l.temperature));
            ecrit_cellule(*Grille_paires, i, 1, QString::fromStdString(l.log_k));
        }
    }
    recopie_ = false;
    // The removal button is not in this list: its state also depends on the current row, so
    // `met_a_jour_retrait` sets it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Grille_paires, Bouton_ajoute_paire, Bouton_graphique})
        w->setEnabled(f.paires_actives);
    met_a_jour_retrait();
    // Read back rather than kept as given: what the fields make of the texts (a 25 °C row
    // mirrored from the log K) is no change of the user's.
    montree_ = fiche();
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
    // Blank rows are dropped here and not in `paires`. A row added and left blank therefore never
    // reaches the validation or the comparison made on closing.
    for (const ligne_log_k& l : paires())
        if (!ligne_blanche(l)) f.paires_log_k.push_back(l);
    f.paires_actives = Grille_paires->isEnabled();
    f.enthalpie = lit_champ(*Edit_enthalpie);
    return f;
}

// Entry i is table row i, as nothing is skipped; a cell without an item gives an empty text.
std::vector<ligne_log_k> Tmodif_element::paires() const {
    std::vector<ligne_log_k> lignes;
    for (int i = 0; i < Grille_paires->rowCount(); ++i)
        lignes.push_back({texte_cellule(*Grille_paires, i, 0).toStdString(),
                          texte_cellule(*Grille_paires, i, 1).toStdString()});
    return lignes;
}

// Searched afresh at each call, because typing a temperature or removing a row can change the
// answer. If two rows read as 25, only the first is mirrored and protected from removal; the other
// behaves as an ordinary pair.
int Tmodif_element::ligne_25() const {
    for (int i = 0; i < Grille_paires->rowCount(); ++i)
        if (est_ligne_25({texte_cellule(*Grille_paires, i, 0).toStdString(), {}})) return i;
    return -1;
}

// The row count before insertion is the index of the new row: with 3 rows, the new one is row 3.
// The two cells must be given items before the end, since `editItem` needs one to open. The flag
// keeps these blank writes away from the log K field.
void Tmodif_element::ajoute_paire() {
    if (!Grille_paires->isEnabled()) return;
    const int ligne = Grille_paires->rowCount();
    Grille_paires->insertRow(ligne);
    recopie_ = true;
    ecrit_cellule(*Grille_paires, ligne, 0, {});
    ecrit_cellule(*Grille_paires, ligne, 1, {});
    recopie_ = false;
    Grille_paires->setFocus(Qt::OtherFocusReason);
    Grille_paires->setCurrentCell(ligne, 0);
    Grille_paires->editItem(Grille_paires->item(ligne, 0));
}

// Repeats the conditions that enable the button, because the Delete key comes here without going
// through it. With no current row, `ligne` is -1 and nothing happens.
void Tmodif_element::retire_paire() {
    const int ligne = Grille_paires->currentRow();
    if (!Grille_paires->isEnabled() || ligne < 0 || ligne == ligne_25()) return;
    Grille_paires->removeRow(ligne);
    // Needed after the removal: rows below the removed one have moved up, so the current row and
    // the 25 °C row may have new numbers.
    met_a_jour_retrait();
}

// The chart receives the texts as read at this moment, blank rows included. `exec` returns when it
// closes, and nothing is read back from it.
void Tmodif_element::ouvre_graphique() {
    Tgraphique_log_k graphique(this, paires(), Edit_enthalpie->text().toStdString(),
                               Edit_identifiant->text());
    centre_sur_ecran(graphique);
    graphique.exec();
}

// Runs for each cell change, typed or written by code: it marks the cell, refreshes the removal
// button, then mirrors the value if the row is the 25 °C one. `marque_` covers only the marking,
// so a cell written by the mirroring below is still marked by its own nested call, which then
// stops at `recopie_`.
void Tmodif_element::cellule_changee(QTableWidgetItem* cellule) {
    // Its colour and tooltip change the cell again: marked once, not again from there.
    if (marque_) return;
    marque_ = true;
    marque_cellule(*cellule);
    marque_ = false;
    // A temperature just typed may have made the current row the 25 °C one, or stopped it being
    // so.
    met_a_jour_retrait();
    if (recopie_ || cellule->row() != ligne_25()) return;
    // With 9.2 in the field, typing 25 as the temperature of a row without log K puts 9.2 in that
    // row. If the row already had 8.7, the field becomes 8.7 instead. Emptying the log K cell of
    // the 25 °C row is a change in column 1, so it empties the field.
    recopie_ = true;
    // A row that has just become the 25 °C one and has no value yet takes the field's.
    if (cellule->column() == 0 && texte_cellule(*Grille_paires, cellule->row(), 1).isEmpty())
        ecrit_cellule(*Grille_paires, cellule->row(), 1, Edit_logk->text());
    else
        Edit_logk->setText(texte_cellule(*Grille_paires, cellule->row(), 1));
    recopie_ = false;
}

// The other direction of the mirror. Without a 25 °C row there is nowhere to copy to, and none is
// created; a change that came from the table stops at the flag.
void Tmodif_element::log_k_change(const QString& texte) {
    const int ligne = ligne_25();
    if (recopie_ || ligne < 0) return;
    recopie_ = true;
    ecrit_cellule(*Grille_paires, ligne, 1, texte);
    recopie_ = false;
}

// Must agree with the test in `retire_paire`. It is called whenever one of its inputs may have
// moved: current cell, cell text, rows or enabled state.
void Tmodif_element::met_a_jour_retrait() {
    const int ligne = Grille_paires->currentRow();
    Bouton_retire_paire->setEnabled(Grille_paires->isEnabled() && ligne >= 0 &&
                                    ligne != ligne_25());
}

// One reading of the fields serves both the validation and the search for the field to correct, so
// the two judge the same values. All the messages are shown before the focus moves.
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
        {&fiche_espece::identifiant, Edit_identifiant},
        {&fiche_espece::synonyme, Edit_synonyme},
        {&fiche_espece::formule, Edit_formule},
        {&fiche_espece::conductivite, Edit_conductivite},
        {&fiche_espece::rayon, Edit_rayon},
        {&fiche_espece::log_k, Edit_logk},
        {&fiche_espece::enthalpie, Edit_enthalpie}};
    // The answer is compared with pointers to members of `fiche_espece`. If it matches none of the
    // fields paired above, the focus stays where it was.
    const auto champ = champ_a_corriger(doc_, f, etat_);
    for (const auto& [membre, edition] : champs)
        if (membre == champ) {
            // `selectAll` lets the next keystroke replace the refused text.
            edition->setFocus(Qt::OtherFocusReason);
            edition->selectAll();
        }
}

// The first callback compares the snapshot with the fields as they are when it is called. The
// second is the OK handler itself, so keeping the values goes through the same checks and leaves
// the dialog open if they are refused.
void Tmodif_element::reject() {
    ferme_sans_valider(
        *this, [this](const auto& demande) { return abandon_fiche(montree_, fiche(), demande); },
        [this] { BitBtn1Click(); });
}

// The builder works on a local fiche, and only its reaction text is copied back; a change to any
// other member of `f` would be lost here. `setText` works on the field although it is read-only
// for the user.
void Tmodif_element::Edit_reactionformationClick() {
    fiche_espece f = fiche();
    clic_reaction(doc_, etat_, f, ui_);
    Edit_reactionformation->setText(QString::fromStdString(f.reaction.texte));
}

bool Tmodif_element::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == Edit_reactionformation && Edit_reactionformation->isEnabled()) {
        // The release is not consumed, so the field still handles the click itself.
        if (evenement->type() == QEvent::MouseButtonRelease) Edit_reactionformationClick();
        // The builder is reached from the keyboard as well: Enter or Space on the field.
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) {
                // Returning true consumes the key. Otherwise Enter would go on from the field to
                // the dialog and press its default button.
                Edit_reactionformationClick();
                return true;
            }
        }
    }
    // Delete reaches the filter only when the table itself has the focus, not a cell being
    // edited, where it deletes a character.
    if (objet == Grille_paires && evenement->type() == QEvent::KeyPress) {
        // Both keys are consumed even when the action does nothing, as for Delete on the 25 °C
        // row.
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Insert) {
            ajoute_paire();
            return true;
        }
        if (touche == Qt::Key_Delete) {
            retire_paire();
            return true;
        }
    }
    // Everything not consumed above goes on to the base class, so the arrows and ordinary typing
    // keep working in the table.
    return QDialog::eventFilter(objet, evenement);
}

} // namespace kelvarin::ui
