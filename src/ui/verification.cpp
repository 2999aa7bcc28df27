/*
 * Shows the findings of a base check in a dialog. The list is summed up in a line of counts, then
 * moved into a read-only model; a proxy over that model filters and sorts, and the table view sees
 * only the proxy. The text field and the gravity box both lead to one method, which passes the two
 * criteria to the proxy and then rewrites the count of rows shown. A double-click goes the other
 * way: from the view's row through the proxy to the model's row, whose species identifier is
 * emitted as a signal.
 */
#include "ui/verification.hpp"

#include "ui/grille_resultats.hpp"

#include "commands/tri.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarin::ui {

namespace {

// fromStdString reads the bytes as UTF-8, which the accented labels and identifiers need.
QString qs(const std::string& texte) {
    return QString::fromStdString(texte);
}

} // namespace

// No method changes the list afterwards, so a source row number stays a valid index into constats_
// for the model's whole life.
modele_constats::modele_constats(std::vector<constat> constats, QObject* parent)
    : QAbstractTableModel(parent), constats_(std::move(constats)) {}

// A valid parent is a cell, and cells have no children here: answering 0 keeps the table flat.
int modele_constats::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(constats_.size());
}

int modele_constats::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : nombre_colonnes;
}

// The row is checked before it indexes the vector. A tooltip asked for in the gravity column falls
// through to the role test and gets nothing.
QVariant modele_constats::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const constat& c = constats_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ToolTipRole && index.column() == col_message) return qs(c.message);
    // The label is shown, the stable code that scripts see stays at hand.
    if (role == Qt::ToolTipRole && index.column() == col_code) return qs(c.code);
    // The dialog caps the width of this column, so a long identifier may be cut in its cell; the
    // tooltip gives it whole.
    if (role == Qt::ToolTipRole && index.column() == col_espece) return qs(c.espece);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case col_gravite:
        return qs(c.gravite);
    case col_code:
        // A code that has no label comes back unchanged from libelle_code, so the cell then shows
        // the code itself.
        return qs(std::string(libelle_code(c.code)));
    case col_espece:
        return qs(c.espece);
    case col_message:
        return qs(c.message);
    default:
        return {};
    }
}

QVariant modele_constats::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Same order as the enum colonne: a column added or moved there must be added or moved here
    // too, since the bound below is nombre_colonnes and not the length of this array.
    static const char* const titres[] = {"Gravité", "Code", "Espèce", "Message"};
    if (section < 0 || section >= nombre_colonnes) return {};
    return QString::fromUtf8(titres[section]);
}

// invalidateFilter makes the proxy ask filterAcceptsRow again for the rows; without it the new
// text would have no effect on what is shown.
void filtre_constats::fixe_texte(const QString& texte) {
    texte_ = texte;
    invalidateFilter();
}

void filtre_constats::fixe_gravite(const QString& gravite) {
    gravite_ = gravite;
    invalidateFilter();
}

// A row must pass both criteria, and an empty criterion lets it pass. Typing "nulle" keeps a
// "Conductivité nulle" finding through its label; typing "conductivite_nulle" keeps it too, but
// only through the last test.
bool filtre_constats::filterAcceptsRow(int ligne, const QModelIndex& parent) const {
    const QAbstractItemModel* m = sourceModel();
    auto cellule = [&](int colonne) { return m->index(ligne, colonne, parent).data().toString(); };
    // An exact comparison, letter case included: the gravity set must be spelled as the findings
    // spell it.
    if (!gravite_.isEmpty() && cellule(modele_constats::col_gravite) != gravite_) return false;
    if (texte_.isEmpty()) return true;
    for (int colonne :
         {modele_constats::col_code, modele_constats::col_espece, modele_constats::col_message})
        if (cellule(colonne).contains(texte_, Qt::CaseInsensitive)) return true;
    // The display text of this column is the label; the code itself is read back from the tooltip
    // role of modele_constats::data, so the two must change together.
    return m->index(ligne, modele_constats::col_code, parent)
        .data(Qt::ToolTipRole)
        .toString()
        .contains(texte_, Qt::CaseInsensitive);
}

// Names are compared by sort key first. When two different names share a key, their bytes decide,
// so that neither counts as equal to the other: "Calcite" then comes before "calcite", as C
// precedes c.
bool filtre_constats::lessThan(const QModelIndex& gauche, const QModelIndex& droite) const {
    if (gauche.column() != modele_constats::col_espece)
        return QSortFilterProxyModel::lessThan(gauche, droite);
    const std::string a = gauche.data().toString().toStdString();
    const std::string b = droite.data().toString().toStdString();
    const std::string cle_a = cle_de_tri(a), cle_b = cle_de_tri(b);
    return cle_a != cle_b ? cle_a < cle_b : a < b;
}

QString texte_comptes(const std::vector<constat>& constats) {
    if (constats.empty()) return QStringLiteral("Aucun problème trouvé.");
    const auto erreurs = std::count_if(constats.begin(), constats.end(), [](const constat& c) {
        return c.gravite == gravite_erreur;
    });
    // Whatever is not an error counts as a warning. The size is made signed before the
    // subtraction, as count_if gives a signed number.
    const auto avertissements = static_cast<long>(constats.size()) - erreurs;
    // The plural starts above 1, as French has it: 0 and 1 give "0 erreur, 1 avertissement", 2
    // gives "2 erreurs".
    QString texte = QStringLiteral("%1 erreur%2, %3 avertissement%4 :")
                        .arg(erreurs)
                        .arg(erreurs > 1 ? "s" : "")
                        .arg(avertissements)
                        .arg(avertissements > 1 ? "s" : "");
    QStringList parties;
    for (const auto& [code, nombre] : compte_par_code(constats))
        parties << QStringLiteral("%1 %2").arg(qs(std::string(libelle_code(code)))).arg(nombre);
    return texte + " " + parties.join(QStringLiteral(", ")) + ".";
}

Tverification::Tverification(std::vector<constat> constats, QWidget* proprietaire)
    : QDialog(proprietaire) {
    setObjectName(QStringLiteral("Tverification"));
    setWindowTitle(QStringLiteral("Vérification de la base"));
    // Must come before the next line, which moves the findings away and leaves this list empty.
    const QString comptes = texte_comptes(constats);
    modele_ = new modele_constats(std::move(constats), this);
    filtre_ = new filtre_constats(this);
    filtre_->setSourceModel(modele_);

    auto* pile = new QVBoxLayout(this);
    Label_comptes = new QLabel(comptes, this);
    Label_comptes->setObjectName(QStringLiteral("Label_comptes"));
    Label_comptes->setWordWrap(true);
    pile->addWidget(Label_comptes);

    auto* filtres = new QHBoxLayout;
    Edit_filtre = new QLineEdit(this);
    Edit_filtre->setObjectName(QStringLiteral("Edit_filtre"));
    Edit_filtre->setPlaceholderText(QStringLiteral("Filtrer (code, espèce, message)"));
    Edit_filtre->setClearButtonEnabled(true);
    ComboBox_gravite = new QComboBox(this);
    ComboBox_gravite->setObjectName(QStringLiteral("ComboBox_gravite"));
    // The item data is the gravity kept; the first item keeps them all.
    ComboBox_gravite->addItem(QStringLiteral("Toutes gravités"), QString());
    ComboBox_gravite->addItem(QStringLiteral("Erreurs"), qs(std::string(gravite_erreur)));
    ComboBox_gravite->addItem(QStringLiteral("Avertissements"),
                              qs(std::string(gravite_avertissement)));
    Label_affiches = new QLabel(this);
    Label_affiches->setObjectName(QStringLiteral("Label_affiches"));
    filtres->addWidget(Edit_filtre, 1);
    filtres->addWidget(ComboBox_gravite);
    filtres->addWidget(Label_affiches);
    pile->addLayout(filtres);

    Table_constats = new QTableView(this);
    Table_constats->setObjectName(QStringLiteral("Table_constats"));
    Table_constats->setModel(filtre_);
    // Until a header is clicked the rows keep the report's order, table by table: no sort
    // indicator when sorting is switched on.
    Table_constats->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Table_constats->setSortingEnabled(true);
    Table_constats->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_constats->setSelectionMode(QAbstractItemView::SingleSelection);
    Table_constats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_constats->setAlternatingRowColors(true);
    // One line per finding; the whole message is in the tooltip.
    Table_constats->setWordWrap(false);
    Table_constats->verticalHeader()->hide();
    Table_constats->horizontalHeader()->setStretchLastSection(true);
    // The last column is left out because it stretches over the remaining width. Each of the
    // others is first fitted to its contents, then cut down to the cap if it is wider.
    for (int colonne = 0; colonne < modele_constats::col_message; ++colonne) {
        Table_constats->resizeColumnToContents(colonne);
        // A very long identifier would push the messages out of sight.
        Table_constats->setColumnWidth(colonne, std::min(Table_constats->columnWidth(colonne),
                                                         colonne_maximale(*Table_constats)));
    }
    // One fixed height for the rows, from the font's height plus 6 pixels, in place of a height
    // worked out row by row.
    Table_constats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table_constats->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    pile->addWidget(Table_constats, 1);

    auto* fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("BitBtn1"));
    pile->addWidget(fermer, 0, Qt::AlignRight);

    connect(Edit_filtre, &QLineEdit::textChanged, this, &Tverification::filtre_change);
    connect(ComboBox_gravite, &QComboBox::currentIndexChanged, this, &Tverification::filtre_change);
    connect(Table_constats, &QTableView::doubleClicked, this,
            &Tverification::Table_constatsDoubleClick);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    // No signal has fired yet, so the count of rows shown is filled in by this first call.
    filtre_change();
    // The word-wrapped counts make the layout size itself by width alone: without a floor the
    // table would come up a few rows high.
    setMinimumSize(640, 480);
}

// "Toutes gravités" carries an empty string, which the filter takes as no criterion. The label
// comes last because rowCount() of the proxy must already reflect both settings: with 3 rows kept
// out of 12 it reads "3 / 12 affichés".
void Tverification::filtre_change() {
    filtre_->fixe_texte(Edit_filtre->text());
    filtre_->fixe_gravite(ComboBox_gravite->currentData().toString());
    Label_affiches->setText(
        QStringLiteral("%1 / %2 affichés").arg(filtre_->rowCount()).arg(modele_->rowCount()));
}

void Tverification::Table_constatsDoubleClick(const QModelIndex& index) {
    // The index belongs to the proxy: once sorted or filtered, the first row shown may be, say,
    // row 7 of the list. Indexing constats() with the unmapped row would name the wrong species.
    const QModelIndex source = filtre_->mapToSource(index);
    if (!source.isValid()) return;
    emit espece_choisie(qs(modele_->constats()[static_cast<std::size_t>(source.row())].espece));
}

} // namespace kelvarin::ui
