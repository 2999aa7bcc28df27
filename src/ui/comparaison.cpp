/*
 * Shows in a dialog how two bases differ, one row per difference, with the fields of the current
 * row side by side underneath. `compare_bases` supplies the list held by `modele_differences`;
 * `filtre_differences` sorts and narrows it for the table, and the current row decides what
 * `montre_detail` displays. The dialog edits neither base itself: it hands requests to the
 * functions it was given, then `recalcule` compares again and renews both tables.
 */
#include "ui/comparaison.hpp"

#include "model/natures.hpp"
#include "ui/boites.hpp"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace kelvarin::ui {

namespace {

// Passes the length with the pointer, as a string_view need not end in a null character.
QString q(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// Sets the order of the counts and of the filter's entries alike; a state left out would have
// neither.
constexpr etat_difference tous_les_etats[] = {
    etat_difference::seulement_ici, etat_difference::seulement_ailleurs, etat_difference::modifiee,
    etat_difference::modifiee_par_composants, etat_difference::renommee};

// Falls back on `mot` for a table whose `libelle` is empty.
QString nature(entier table) {
    const nature_espece n = nature_de_table(table);
    return n.libelle.empty() ? q(n.mot) : q(n.libelle);
}

// Keeps the fields marked different: with two marked out of five, the cell reads as two names and
// one comma. It is empty when none is marked.
QString champs_differents(const difference& d) {
    QStringList noms;
    for (const champ_compare& c : d.champs)
        if (c.different) noms << q(libelle_champ(c.champ));
    return noms.join(QStringLiteral(", "));
}

QPushButton* bouton_hors_entree(QWidget* parent, const char* nom, const QString& legende) {
    auto* b = new QPushButton(legende, parent);
    b->setObjectName(QLatin1String(nom));
    // Enter belongs to the table (it opens the species), never to a button.
    b->setAutoDefault(false);
    return b;
}

// Every column but the last as wide as its rows in view; the last, in Stretch mode, takes
// the room they leave.
void mesure_colonnes(QTableView& vue) {
    // The detail has three columns, so `c` takes 0 and 1 and column 2 is left to stretch. Written
    // as `c + 1 < count`, the test also holds for a model without columns.
    for (int c = 0; c + 1 < vue.model()->columnCount(); ++c)
        vue.resizeColumnToContents(c);
}

} // namespace

// The reset tells the proxy and the view to drop their indexes, so the current row is lost;
// `recalcule` has to choose one again.
void modele_differences::montre(std::vector<difference> differences) {
    beginResetModel();
    differences_ = std::move(differences);
    endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children: Qt expects 0 for them.
int modele_differences::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(differences_.size());
}

int modele_differences::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : nombre_colonnes;
}

QVariant modele_differences::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const difference& d = ligne(index.row());
    // Gives the state as a number under a role of its own, so that the filter does not depend on
    // the label shown.
    if (role == role_etat) return static_cast<int>(d.etat);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case col_espece:
        // A species called A here and B in the other base reads "A → B". The filter searches this
        // text, so either name finds the row.
        if (d.etat == etat_difference::renommee)
            return q(d.identifiant) + QStringLiteral(" → ") + q(d.identifiant_ailleurs);
        return q(d.identifiant);
    case col_nature:
        return nature(d.table);
    case col_etat:
        return q(libelle_etat(d.etat));
    case col_champs:
        return champs_differents(d);
    default:
        return {};
    }
}

QVariant modele_differences::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case col_espece:
        return QStringLiteral("Espèce");
    case col_nature:
        return QStringLiteral("Nature");
    case col_etat:
        return QStringLiteral("État");
    case col_champs:
        return QStringLiteral("Champs qui diffèrent");
    default:
        return {};
    }
}

// Both criteria are stored before `invalidateFilter`, which tests the rows again with them. An
// empty text or an empty optional lets everything through on its side.
void filtre_differences::filtre(const QString& texte, std::optional<etat_difference> etat) {
    texte_ = texte;
    etat_ = etat;
    invalidateFilter();
}

bool filtre_differences::filterAcceptsRow(int ligne, const QModelIndex& parent) const {
    // `ligne` counts rows of the source model, hence an index made by that model and not by this
    // proxy.
    const QModelIndex espece = sourceModel()->index(ligne, modele_differences::col_espece, parent);
    if (etat_ &&
        espece.data(modele_differences::role_etat).toInt() != static_cast<int>(*etat_))
        return false;
    return texte_.isEmpty() || espece.data().toString().contains(texte_, Qt::CaseInsensitive);
}

// Lists every state of `tous_les_etats`, zeros included; a second line appears only when
// `ordre_different` holds a text. The counts are indexed by the state's own value.
QString texte_comptes(const comparaison_bases& c) {
    QStringList parties;
    for (etat_difference e : tous_les_etats)
        parties << q(libelle_etat(e)) + QStringLiteral(" : ") +
                       QString::number(c.nombre_par_etat[static_cast<std::size_t>(e)]);
    QString texte = parties.join(QStringLiteral("    "));
    if (c.ordre_different) texte += QStringLiteral("\n") + q(*c.ordre_different);
    return texte;
}

Tform_comparaison::Tform_comparaison(const document& ici, const document& ailleurs,
                                     const QString& nom_autre,
                                     std::function<void(const demande_import&)> importe,
                                     std::function<void(const std::string&)> modifie,
                                     QWidget* parent)
    : QDialog(parent), ici_(ici), ailleurs_(ailleurs), importe_(std::move(importe)),
      modifie_(std::move(modifie)) {
    setObjectName(QStringLiteral("Tform_comparaison"));
    setWindowTitle(QStringLiteral("Différences avec « ") + nom_autre + QStringLiteral(" »"));
    auto* pile = new QVBoxLayout(this);

    auto* filtres = new QHBoxLayout;
    auto* etiquette = new QLabel(QStringLiteral("&Filtrer :"), this);
    texte_filtre_ = new QLineEdit(this);
    texte_filtre_->setObjectName(QStringLiteral("Edit_filtre"));
    texte_filtre_->setPlaceholderText(QStringLiteral("Identifiant"));
    texte_filtre_->setClearButtonEnabled(true);
    etiquette->setBuddy(texte_filtre_);
    etat_filtre_ = new QComboBox(this);
    etat_filtre_->setObjectName(QStringLiteral("ComboBox_etat"));
    // -1 means no filter on the state: `filtre` reads any negative value that way, so no state may
    // have one.
    etat_filtre_->addItem(QStringLiteral("Tous les états"), -1);
    for (etat_difference e : tous_les_etats)
        etat_filtre_->addItem(q(libelle_etat(e)), static_cast<int>(e));
    filtres->addWidget(etiquette);
    filtres->addWidget(texte_filtre_, 1);
    filtres->addWidget(etat_filtre_);
    pile->addLayout(filtres);

    comptes_ = new QLabel(this);
    comptes_->setObjectName(QStringLiteral("Label_comptes"));
    comptes_->setWordWrap(true);
    pile->addWidget(comptes_);

    modele_ = new modele_differences(this);
    filtre_ = new filtre_differences(this);
    filtre_->setSourceModel(modele_);
    filtre_->setSortCaseSensitivity(Qt::CaseInsensitive);
    auto* separation = new QSplitter(Qt::Vertical, this);
    // Having the splitter as parent is enough to place a widget in it; the order of creation puts
    // this table above the detail.
    table_ = new QTableView(separation);
    table_->setObjectName(QStringLiteral("Table_differences"));
    // Comes before the column modes and the selection model are used: the header has no columns to
    // set until a model provides them.
    table_->setModel(filtre_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be imported together, while the detail follows the current one alone.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control, as in every form, instead of moving a cell.
    table_->setTabKeyNavigation(false);
    // Enabling the sort applies it at once to the header's current column, so the line that takes
    // it off must come after.
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder); // the order of the files until asked
    table_->verticalHeader()->hide();
    // The last column takes the room the others leave, no more: a long value (PHREEQC's log K
    // at every temperature, a pasted synonym, many fields that differ) sized to its contents
    // would run past the view, its centred caption out of sight. It wraps there instead,
    // whole in its tooltip.
    table_->horizontalHeader()->setSectionResizeMode(modele_differences::col_champs, QHeaderView::Stretch);
    table_->setToolTip(QStringLiteral(
        "Entrée ou double-clic : voir et modifier l'espèce de cette base"));
    detail_vue_ = new QTableWidget(0, 3, separation);
    detail_vue_->setObjectName(QStringLiteral("Table_detail"));
    detail_vue_->setHorizontalHeaderLabels(
        {QStringLiteral("Champ"), QStringLiteral("Cette base"), QStringLiteral("L'autre base")});
    detail_vue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detail_vue_->setTabKeyNavigation(false);
    detail_vue_->setSelectionBehavior(QAbstractItemView::SelectRows);
    detail_vue_->setSelectionMode(QAbstractItemView::SingleSelection);
    detail_vue_->verticalHeader()->hide();
    // The other base's values get the room left by the first two columns, which `mesure_colonnes`
    // fits to their contents.
    detail_vue_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    pile->addWidget(separation, 1);

    auto* boutons = new QHBoxLayout;
    importer_ =
        bouton_hors_entree(this, "BitBtn_importer", QStringLiteral("&Importer la sélection"));
    prendre_ = bouton_hors_entree(this, "BitBtn_prendre",
                                  QStringLiteral("&Prendre la valeur de l'autre base"));
    QPushButton* fermer = bouton_hors_entree(this, "BitBtn_fermer", QStringLiteral("Fermer"));
    boutons->addWidget(importer_);
    boutons->addWidget(prendre_);
    boutons->addStretch(1);
    boutons->addWidget(fermer);
    pile->addLayout(boutons);

    connect(texte_filtre_, &QLineEdit::textChanged, this, &Tform_comparaison::filtre);
    connect(etat_filtre_, &QComboBox::currentIndexChanged, this, &Tform_comparaison::filtre);
    // `setModel` creates the selection model, so a connection made before it would be to another
    // object, or to none.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tform_comparaison::montre_detail);
    connect(table_, &QAbstractItemView::activated, this, &Tform_comparaison::active);
    // The bounds are tested because `montre_detail` replaces `detail_` before it resizes the
    // table: a change of selection in between could name a row the new detail does not have.
    connect(detail_vue_, &QTableWidget::itemSelectionChanged, this, [this] {
        const int r = detail_vue_->currentRow();
        prendre_->setEnabled(r >= 0 && static_cast<std::size_t>(r) < detail_.size() &&
                             detail_[static_cast<std::size_t>(r)].different &&
                             champ_importable(detail_[static_cast<std::size_t>(r)].champ));
    });
    connect(importer_, &QPushButton::clicked, this, &Tform_comparaison::importe_selection);
    connect(prendre_, &QPushButton::clicked, this, &Tform_comparaison::prend_valeur);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(texte_filtre_, etat_filtre_);
    setTabOrder(etat_filtre_, table_);
    setTabOrder(table_, detail_vue_);
    setTabOrder(detail_vue_, importer_);
    setTabOrder(importer_, prendre_);
    setTabOrder(prendre_, fermer);
    setSizeGripEnabled(true);
    resize(820, 560);
    // Runs once all the widgets exist and are connected, since it fills the table, picks a row and
    // sets the state of `prendre_`.
    recalcule();
    table_->setFocus();
}

void Tform_comparaison::recalcule() {
    // A copy, taken before `montre` replaces the list: a reference into the model would not
    // survive it.
    const std::optional<difference> avant = difference_choisie();
    comparaison_ = compare_bases(ici_, ailleurs_);
    modele_->montre(comparaison_.differences);
    comptes_->setText(texte_comptes(comparaison_));
    mesure_colonnes(*table_);
    // The same species stays selected when it still differs, else the first row.
    int rang = filtre_->rowCount() > 0 ? 0 : -1;
    if (avant)
        for (int r = 0; r < filtre_->rowCount(); ++r) {
            const difference& d = modele_->ligne(filtre_->mapToSource(filtre_->index(r, 0)).row());
            // Identifier and table together recognise the species, whatever its new rank or state.
            // If row 5 was current and an import made row 2 disappear, the species is found again
            // at row 4.
            if (d.identifiant == avant->identifiant && d.table == avant->table) {
                rang = r;
                break;
            }
        }
    if (rang >= 0)
        table_->setCurrentIndex(filtre_->index(rang, 0));
    // Called outright: when no row is left in view, no change of current row comes to empty the
    // detail.
    montre_detail();
}

void Tform_comparaison::filtre() {
    const int choix = etat_filtre_->currentData().toInt();
    filtre_->filtre(texte_filtre_->text(), choix < 0 ? std::nullopt
                                                     : std::optional<etat_difference>(
                                                           static_cast<etat_difference>(choix)));
    // A current row that is still valid is kept; the first one in view is taken when there is
    // none, for instance after a filter that matched nothing.
    if (!table_->currentIndex().isValid() && filtre_->rowCount() > 0)
        table_->setCurrentIndex(filtre_->index(0, 0));
    // The columns were measured on the rows then in view, none at all after an import that
    // emptied the filtered table: the rows the filter now shows would be cut to the headers.
    mesure_colonnes(*table_);
    montre_detail();
}

std::optional<difference> Tform_comparaison::difference_choisie() const {
    const QModelIndex courant = table_->currentIndex();
    if (!courant.isValid()) return std::nullopt;
    // The table counts rows as sorted and filtered, the model as compared: row 0 on screen may be
    // row 7 in the model, so `ligne` must be given the mapped one.
    return modele_->ligne(filtre_->mapToSource(courant).row());
}

void Tform_comparaison::montre_detail() {
    // Row k of the lower table shows `detail_[k]`, a match that `prend_valeur` relies on. Without
    // a current difference the list stays empty and the table has no rows.
    detail_.clear();
    if (const auto d = difference_choisie()) detail_ = detail_difference(ici_, ailleurs_, *d);
    detail_vue_->setRowCount(static_cast<int>(detail_.size()));
    for (std::size_t k = 0; k < detail_.size(); ++k) {
        const champ_compare& c = detail_[k];
        const QString textes[] = {q(libelle_champ(c.champ)), q(c.ici), q(c.ailleurs)};
        for (int colonne = 0; colonne < 3; ++colonne) {
            auto* cellule = new QTableWidgetItem(textes[colonne]);
            cellule->setToolTip(textes[colonne]);
            if (c.different) {
                QFont police = cellule->font();
                police.setBold(true);
                cellule->setFont(police);
                cellule->setBackground(QColor(0xFF, 0xF0, 0xC8));
            }
            // The table owns the cell from here and deletes the one it replaces.
            detail_vue_->setItem(static_cast<int>(k), colonne, cellule);
        }
    }
    mesure_colonnes(*detail_vue_);
    // Each new detail turns the button off; a change of selection in the lower table turns it on
    // again when the field allows it.
    prendre_->setEnabled(false);
}

void Tform_comparaison::active(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Refers into the model's list, which `recalcule` replaces: `d` must not be read after that
    // call.
    const difference& d = modele_->ligne(filtre_->mapToSource(index).row());
    // Position 0 stands for a species absent from this base, so there is nothing to open.
    if (d.position_ici == 0) {
        montre_message(this, {"« " + d.identifiant + " » n'est pas dans cette base : importez-la "
                               "pour la modifier.",
                               "Information",
                               {}});
        return;
    }
    modifie_(d.identifiant);
    recalcule();
}

void Tform_comparaison::importe_selection() {
    demande_import demande;
    // Holds model rows, each once and in ascending order: rows picked as 7 then 2 in a sorted
    // table are requested as 2 then 7, the order of the comparison.
    std::set<int> rangs;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows())
        rangs.insert(filtre_->mapToSource(i).row());
    // The row the keyboard made current (the one the detail shows) is the selection when
    // nothing else is: a filter can leave a current row with nothing selected.
    if (rangs.empty() && table_->currentIndex().isValid())
        rangs.insert(filtre_->mapToSource(table_->currentIndex()).row());
    for (int r : rangs) {
        const difference& d = modele_->ligne(r);
        // The state decides how a row is requested: whole species when only the other base has it,
        // block when it was modified. Rows in another state are passed over: with one of each of
        // these two and one renamed, the request holds one species and one block.
        if (d.etat == etat_difference::seulement_ailleurs)
            demande.especes.push_back(d.identifiant);
        else if (d.etat == etat_difference::modifiee)
            demande.blocs.push_back(d.identifiant);
    }
    // The message appears only when no selected row could be used; a mixed selection goes on with
    // those that can.
    if (demande.especes.empty() && demande.blocs.empty()) {
        montre_message(this, {"Rien à importer dans la sélection.", "Information",
                              "Choisissez des espèces « " +
                                  std::string(libelle_etat(etat_difference::seulement_ailleurs)) +
                                  " » ou « " +
                                  std::string(libelle_etat(etat_difference::modifiee)) + " »."});
        return;
    }
    // `importe_` reports no result, so the comparison is made again whether or not the base
    // changed.
    importe_(demande);
    recalcule();
}

// To be called once: a second call would add two more actions with the same keys, and Qt triggers
// neither of two actions whose shortcuts are ambiguous. Both functions must be callable, as they
// are run without a test.
void Tform_comparaison::permet_annulation(std::function<void()> annule,
                                          std::function<void()> retablit) {
    const struct {
        const char* nom;
        QKeySequence touches;
        std::function<void()> action;
    } raccourcis[] = {
        {"ActionAnnuler", QKeySequence(Qt::CTRL | Qt::Key_Z), std::move(annule)},
        {"ActionRetablir", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), std::move(retablit)},
    };
    for (const auto& r : raccourcis) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(r.nom));
        a->setShortcut(r.touches);
        // The filter field has its own Ctrl+Z for its text; elsewhere the base's is meant.
        a->setShortcutContext(Qt::WindowShortcut);
        // The shortcut is live only once the action belongs to a widget, and no menu or button
        // holds it here.
        addAction(a);
        // The lambda keeps its own copy of the function, since `raccourcis` is gone by the time
        // the keys are pressed.
        connect(a, &QAction::triggered, this, [this, action = r.action] {
            action();
            recalcule();
        });
    }
}

void Tform_comparaison::prend_valeur() {
    const auto d = difference_choisie();
    const int r = detail_vue_->currentRow();
    if (!d || r < 0 || static_cast<std::size_t>(r) >= detail_.size()) return;
    const champ_compare& c = detail_[static_cast<std::size_t>(r)];
    // Repeats the button's conditions and adds the positions: a value can be taken only for a
    // species present in both bases, and 0 on either side means it is missing there.
    if (!c.different || !champ_importable(c.champ) || d->position_ici == 0 ||
        d->position_ailleurs == 0)
        return;
    demande_import demande;
    // Names the field and the species, by its identifier in this base; the value itself is not
    // part of what is passed here.
    demande.champs.push_back({d->identifiant, c.champ});
    importe_(demande);
    // Empties `detail_`, into which `c` refers, so nothing may use `c` after this call.
    recalcule();
}

} // namespace kelvarin::ui
