/*
 * Lets the user tick chemical elements, shows which species of the base a sub-base would keep or
 * leave out, and writes that sub-base. Each change of a tick or check box runs recalcule, which
 * reads the widgets, computes the extraction and refills the counts, the list and the message. The
 * result stays in courante_, empty when the choice is refused, and the save works from it rather
 * than from the buttons. The questions and the report of the write go through an interlocuteur
 * made for that one save.
 */
#include "ui/extraction.hpp"

#include "commands/interlocuteur.hpp"
#include "ui/boites.hpp"
#include "ui/dialogues_fichier.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace kelvarin::ui {

namespace {

// The length is passed along because a string_view need not end with a null character.
QString qs(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// The tables as the report counts them (`comptes` of an extraction), named for the window.
QString libelle_table(entier table) {
    switch (table) {
    case table_de_base:
        return QStringLiteral("De base");
    case table_aqueuse:
        return QStringLiteral("Aqueuses");
    case table_organique:
        return QStringLiteral("Organiques");
    case table_minerale:
        return QStringLiteral("Solides");
    case table_gazeuse:
        return QStringLiteral("Gazeuses");
    default:
        return {};
    }
}

// Row and column of an element in the usual layout of the periodic table, lanthanides and
// actinides in two rows of their own under the others.
std::pair<int, int> place_element(entier z) {
    // Hydrogen and helium are placed by hand: helium goes to column 17, above the last element of
    // the rows below, not beside hydrogen.
    if (z == 1) return {0, 0};
    if (z == 2) return {0, 17};
    // Periods 2 and 3: two elements on the left, six on the right.
    const auto periode_courte = [z](entier premier, int ligne) -> std::pair<int, int> {
        // Rank in the period, from 0. The jump of 10 leaves the middle columns empty: carbon (6)
        // has k = 3 and lands in column 13, neon (10) has k = 7 and lands in column 17.
        const int k = static_cast<int>(z - premier);
        return {ligne, k < 2 ? k : k + 10};
    };
    // The tests run in increasing order, so each one only needs the upper bound of its range.
    if (z <= 10) return periode_courte(3, 1);
    if (z <= 18) return periode_courte(11, 2);
    if (z <= 36) return {3, static_cast<int>(z - 19)};
    if (z <= 54) return {4, static_cast<int>(z - 37)};
    if (z <= 56) return {5, static_cast<int>(z - 55)};
    // 57 to 71 fill columns 2 to 16 of row 8. Column 2 of row 5 stays empty, and 72 resumes there
    // in column 3.
    if (z <= 71) return {8, static_cast<int>(z - 57) + 2};
    if (z <= 86) return {5, static_cast<int>(z - 72) + 3};
    if (z <= 88) return {6, static_cast<int>(z - 87)};
    // Everything from 89 on goes in this row: 89 in column 2, 103 in column 16.
    return {9, static_cast<int>(z - 89) + 2};
}

// The questions of the write asked with the program's boxes; the name proposed is beside the
// base, never the base itself, which the sub-base may not replace.
class interlocuteur_extraction : public interlocuteur_muet {
  public:
    interlocuteur_extraction(QWidget* parent, QString propose)
        : parent_(parent), propose_(std::move(propose)) {}
    void affiche(const message_utilisateur& message) override { montre_message(parent_, message); }
    bool confirme(const message_utilisateur& message, boutons choix) override {
        return demande_confirmation(parent_, message, choix);
    }
    // Qt stacks override cursors, so each call with true needs one with false, or the wait cursor
    // stays on the whole application.
    void curseur_occupe(bool occupe) override {
        if (occupe)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    // No value means the user cancelled. The dialog does not ask before replacing an existing
    // file, so that question is left to the code that receives the name.
    std::optional<std::string> choisit_fichier_sauvegarde() override {
        const QString nom = demande_base_a_enregistrer(parent_, propose_);
        if (nom.isEmpty()) return std::nullopt;
        return nom.toStdString();
    }
    // Kept instead of shown in a box: BoutonEnregistrerClick reads it once the write is over and
    // puts it in the window's message.
    void rend_compte(const compte_rendu& compte) override { compte_ = compte.statut; }
    const std::string& compte() const { return compte_; }

  private:
    QWidget* parent_;
    QString propose_;
    std::string compte_;
};

} // namespace

// The swap must happen between the two reset calls: they tell the view to drop the indexes it
// holds on the old rows. The selection goes with them.
void modele_ecartees::montre(std::vector<espece_ecartee> ecartees) {
    beginResetModel();
    ecartees_ = std::move(ecartees);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children; Qt expects 0 there.
int modele_ecartees::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ecartees_.size());
}

int modele_ecartees::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : nombre_colonnes;
}

QVariant modele_ecartees::data(const QModelIndex& index, int role) const {
    // The tooltip repeats the cell's text, so that a reason cut by the column width can still be
    // read in full.
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const espece_ecartee& e = ecartees_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case col_espece:
        return qs(e.identifiant);
    case col_nature:
        return libelle_table(e.table);
    case col_raison:
        return qs(texte_raison(e));
    default:
        return {};
    }
}

QVariant modele_ecartees::headerData(int section, Qt::Orientation orientation, int role) const {
    // Other orientations and roles keep Qt's default, such as row numbers for a vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titres[] = {"Espèce", "Nature", "Raison"};
    // Tested before the access, since titres has no entry outside the columns.
    if (section < 0 || section >= nombre_colonnes) return {};
    return QString::fromUtf8(titres[section]);
}

Tform_extraction::Tform_extraction(const document& doc, QWidget* parent)
    : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("Tform_extraction"));
    setWindowTitle(QStringLiteral("Extraire une sous-base"));
    auto* pile = new QVBoxLayout(this);

    pile->addWidget(new QLabel(
        QStringLiteral("Cochez les éléments à garder : une espèce reste quand tous ses atomes "
                       "sont cochés et que toutes les espèces dont elle est formée restent."),
        this));
    auto* grille = new QGridLayout;
    grille->setSpacing(2);
    // Only what some species is made of can be ticked: another element would change nothing.
    std::vector<bool> presents(taille_table_periodique + 1, false);
    // Indexed by atomic number, hence the extra entry in the vector; entry 0 is never used.
    for (const entier z : elements_de_la_base(doc_))
        presents[static_cast<std::size_t>(z)] = true;
    for (entier z = 1; z <= taille_table_periodique; ++z) {
        // The table starts with element 1 at index 0, hence the shift.
        const atome& a = doc_.table_periodique[static_cast<std::size_t>(z - 1)];
        // An entry without a symbol gets no button, and bouton_element then returns null for it.
        if (a.symbole.empty()) continue;
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Element%1").arg(z));
        b->setText(qs(a.symbole));
        b->setToolTip(qs(a.libelle));
        b->setCheckable(true);
        b->setMinimumWidth(30);
        b->setEnabled(presents[static_cast<std::size_t>(z)]);
        const auto [ligne, colonne] = place_element(z);
        grille->addWidget(b, ligne, colonne);
        boutons_[z] = b;
        connect(b, &QToolButton::toggled, this, &Tform_extraction::recalcule);
    }
    // Row 7 holds no button: its height is the gap that sets the two separate rows, 8 and 9, apart
    // from the table.
    grille->setRowMinimumHeight(7, 8);
    // A ticked element must read at a glance among a hundred buttons. The one the keyboard is
    // on too: under a style sheet the style draws no focus frame, and Tab seemed to go nowhere.
    setStyleSheet(QStringLiteral("QToolButton:checked { background: #1f5fbf; color: white; "
                                 "font-weight: bold; border: 1px solid #123f80; }"
                                 "QToolButton:focus { border: 2px solid #e08000; }"));
    pile->addLayout(grille);
    charge_ = new QCheckBox(QStringLiteral("Charge (garder les espèces chargées)"), this);
    charge_->setObjectName(QStringLiteral("CaseCharge"));
    // Must come before the connect: the change would otherwise run recalcule, which uses widgets
    // not created yet.
    charge_->setChecked(true);
    connect(charge_, &QCheckBox::toggled, this, &Tform_extraction::recalcule);
    pile->addWidget(charge_);
    // Those left out for an element not ticked are what was asked; the others are worth a look.
    seulement_choisis_ = new QCheckBox(
        QStringLiteral("N'afficher que les espèces écartées faites des éléments cochés"), this);
    seulement_choisis_->setObjectName(QStringLiteral("CaseSeulementCochees"));
    // This box only filters the list, but recalcule is also what fills it.
    connect(seulement_choisis_, &QCheckBox::toggled, this, &Tform_extraction::recalcule);

    auto* resultats = new QHBoxLayout;
    // Five rows for the five tables and three columns; recalcule loops over the same numbers.
    comptes_ = new QTableWidget(5, 3, this);
    comptes_->setObjectName(QStringLiteral("TableComptes"));
    comptes_->setHorizontalHeaderLabels(
        {QStringLiteral("Nature"), QStringLiteral("Gardées"), QStringLiteral("Écartées")});
    comptes_->verticalHeader()->hide();
    comptes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comptes_->setSelectionMode(QAbstractItemView::NoSelection);
    comptes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    resultats->addWidget(comptes_, 0);
    modele_ = new modele_ecartees(this);
    ecartees_ = new QTableView(this);
    ecartees_->setObjectName(QStringLiteral("ListeEcartees"));
    ecartees_->setModel(modele_);
    ecartees_->verticalHeader()->hide();
    ecartees_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ecartees_->horizontalHeader()->setStretchLastSection(true);
    ecartees_->verticalHeader()->setDefaultSectionSize(ecartees_->fontMetrics().height() + 6);
    auto* liste = new QVBoxLayout;
    liste->addWidget(seulement_choisis_);
    liste->addWidget(ecartees_, 1);
    resultats->addLayout(liste, 1);
    pile->addLayout(resultats, 1);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("LabelMessage"));
    message_->setWordWrap(true);
    // Otherwise Qt could take a message containing markup-like text for rich text.
    message_->setTextFormat(Qt::PlainText);
    pile->addWidget(message_);

    auto* boutons = new QDialogButtonBox(this);
    // The role only places the button: the box's accepted signal is not connected, so a click does
    // not close the window.
    enregistrer_ = boutons->addButton(QStringLiteral("Enregistrer la sous-base…"),
                                      QDialogButtonBox::AcceptRole);
    enregistrer_->setObjectName(QStringLiteral("BoutonEnregistrer"));
    QPushButton* fermer =
        boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("BoutonFermer"));
    // The write is not the end of the window: another choice may follow.
    connect(enregistrer_, &QPushButton::clicked, this, &Tform_extraction::BoutonEnregistrerClick);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    pile->addWidget(boutons);
    resize(760, 640);
    // Last, once every widget exists. With nothing ticked it shows the request to tick an element
    // and disables the save button.
    recalcule();
}

// Null when the element has no button. Using find leaves the map as it is for an unknown number.
QToolButton* Tform_extraction::bouton_element(entier numero) const {
    const auto p = boutons_.find(numero);
    return p == boutons_.end() ? nullptr : p->second;
}

// Brings the whole window in line with the ticks. Everything is computed anew each time, so
// nothing has to be kept in step between two calls.
void Tform_extraction::recalcule() {
    choix_extraction choix;
    for (const auto& [z, b] : boutons_)
        if (b->isChecked())
            choix.elements.push_back(
                doc_.table_periodique[static_cast<std::size_t>(z - 1)].symbole);
    // Symbols and charge make up the whole choice; the filter box is not part of it.
    choix.charge = charge_->isChecked();
    // Emptied first, so that a refused choice leaves no earlier result on which the save could
    // still work.
    courante_.reset();
    QString refus = QStringLiteral("Cochez au moins un élément.");
    if (!choix.elements.empty()) {
        // The result is either an extraction or a message saying why there is none; the message
        // then replaces the default text.
        auto r = calcule_extraction(doc_, choix);
        if (auto* x = std::get_if<extraction>(&r))
            courante_ = std::move(*x);
        else
            refus = qs(std::get<message_utilisateur>(r).texte);
    }
    for (int ligne = 0; ligne < 5; ++ligne) {
        // Without a result, the table names stay in a fixed order and the counts are blank rather
        // than 0, which would read as a computed count.
        const compte_table c =
            courante_ ? courante_->comptes[static_cast<std::size_t>(ligne)] : compte_table{};
        const entier table =
            courante_ ? c.table
                      : std::array<entier, 5>{table_de_base, table_aqueuse, table_organique,
                                              table_minerale, table_gazeuse}[ligne];
        const QString textes[] = {libelle_table(table),
                                  courante_ ? QString::number(c.gardees) : QString(),
                                  courante_ ? QString::number(c.ecartees) : QString()};
        for (int colonne = 0; colonne < 3; ++colonne) {
            auto* cellule = new QTableWidgetItem(textes[colonne]);
            if (colonne > 0) cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item and deletes the one it replaces, so refilling at each tick
            // does not leak.
            comptes_->setItem(ligne, colonne, cellule);
        }
    }
    // The filter drops the species left out because of an unticked element. It acts on this list
    // only: the counts and the message still cover them all, so they may exceed the rows shown.
    std::vector<espece_ecartee> montrees;
    if (courante_)
        for (const espece_ecartee& e : courante_->ecartees)
            if (!seulement_choisis_->isChecked() || e.raison != raison_ecart::elements)
                montrees.push_back(e);
    modele_->montre(std::move(montrees));
    if (courante_)
        message_->setText(QStringLiteral("%1 espèces gardées, %2 écartées.")
                              .arg(courante_->nombre_gardees())
                              .arg(courante_->ecartees.size()));
    else
        message_->setText(refus);
    // A result that keeps no species is shown but cannot be saved.
    enregistrer_->setEnabled(courante_ && courante_->nombre_gardees() > 0);
}

void Tform_extraction::BoutonEnregistrerClick() {
    // The button is disabled without a result, but the method may also be called directly, and
    // *courante_ needs a value.
    if (!courante_) return;
    const QFileInfo base(QString::fromStdString(doc_.nom_fichier_base));
    // completeBaseName drops only the last suffix: "essai.v2.equ" gives "essai.v2-sous-base.equ",
    // in the same folder. A base without a file name gives a bare name.
    const QString propose =
        doc_.nom_fichier_base.empty()
            ? QStringLiteral("sous-base.equ")
            : base.dir().filePath(base.completeBaseName() + QStringLiteral("-sous-base.equ"));
    interlocuteur_extraction qui(this, propose);
    // The report is read only after a completed write; with any other outcome the message in the
    // window stays as it was.
    if (enregistre_extraction(doc_, *courante_, qui) == issue_sauvegarde::ecrite)
        message_->setText(qs(qui.compte()));
}

} // namespace kelvarin::ui
