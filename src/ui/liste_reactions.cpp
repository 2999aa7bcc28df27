#include "ui/liste_reactions.hpp"

#include "ui/boites.hpp"
#include "ui/grille_resultats.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvarin::ui {

namespace {

constexpr int colonne_log_k = 2;

const std::array<QString, 3>& titres_colonnes() {
    static const std::array<QString, 3> t = {QStringLiteral("Espèce formée"),
                                             QStringLiteral("Réaction de formation"),
                                             QStringLiteral("log K=")};
    return t;
}

QString texte_cellule(const ligne_reaction& ligne, int colonne) {
    const std::string& texte = colonne == 0   ? ligne.espece
                               : colonne == 1 ? ligne.reaction
                                              : ligne.log_k;
    return QString::fromStdString(texte);
}

// The designed grid's fixed column stays in place while the others scroll under it: a second
// view over the same model and selection shows only that column, on top of the grid's left edge
// (as in Qt's frozen-column example).
class grille_colonne_fixe : public QTableView {
  public:
    grille_colonne_fixe(QWidget* parent, QAbstractItemModel* modele)
        : QTableView(parent), fixe_(new QTableView(this)) {
        setModel(modele);
        fixe_->setObjectName(QStringLiteral("colonne_fixe"));
        fixe_->setModel(modele);
        fixe_->setSelectionModel(selectionModel());
        fixe_->setFocusPolicy(Qt::NoFocus);
        fixe_->setFrameShape(QFrame::NoFrame);
        fixe_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        fixe_->verticalHeader()->hide();
        fixe_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        fixe_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixe_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixe_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int c = 1; c < modele->columnCount(); ++c)
            fixe_->setColumnHidden(c, true);
        viewport()->stackUnder(fixe_);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int colonne, int, int largeur) {
                    if (colonne != 0) return;
                    fixe_->setColumnWidth(0, largeur);
                    place_colonne_fixe();
                });
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int ligne, int, int hauteur) { fixe_->setRowHeight(ligne, hauteur); });
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixe_->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(fixe_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        place_colonne_fixe();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        // Bringing a first-column cell into view would only slide it under its fixed copy.
        if (index.column() > 0) QTableView::scrollTo(index, hint);
    }

  protected:
    void resizeEvent(QResizeEvent* evenement) override {
        QTableView::resizeEvent(evenement);
        place_colonne_fixe();
    }

    void showEvent(QShowEvent* evenement) override {
        QTableView::showEvent(evenement);
        // The view opens on the rows' start, whatever cell is current: the laying out that
        // follows the showing would otherwise scroll to the log K, hiding every reaction's
        // beginning.
        QTimer::singleShot(0, this, [this] { horizontalScrollBar()->setValue(0); });
    }

  private:
    void place_colonne_fixe() {
        fixe_->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                           viewport()->height() + horizontalHeader()->height());
    }

    QTableView* fixe_;
};


// The log K editor turns its text red while it does not read as a number, so that a decimal
// comma is seen as it is typed, not only when validating.
class editeur_log_k : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* ligne = qobject_cast<QLineEdit*>(editeur)) {
            ligne->setObjectName(QStringLiteral("editeur_log_k"));
            const QPalette normale = ligne->palette();
            connect(ligne, &QLineEdit::textChanged, ligne, [ligne, normale](const QString& texte) {
                QPalette p = normale;
                if (!log_k_lisible(texte.toStdString()))
                    p.setColor(QPalette::Text, couleur_illisible());
                ligne->setPalette(p);
            });
        }
        return editeur;
    }

    static QColor couleur_illisible() { return QColor(Qt::red); }
};

} // namespace

modele_reactions::modele_reactions(std::vector<ligne_reaction> lignes, QObject* parent)
    : QAbstractTableModel(parent), lignes_(lignes), montrees_(std::move(lignes)) {}


int modele_reactions::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
}

int modele_reactions::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titres_colonnes().size());
}

QVariant modele_reactions::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ligne_reaction& ligne = lignes_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return texte_cellule(ligne, index.column());
    if (role == Qt::ToolTipRole && index.column() == 1) return texte_cellule(ligne, 1);
    const std::size_t r = static_cast<std::size_t>(index.row());
    if (role == Qt::ForegroundRole && index.column() == colonne_log_k &&
        ligne.log_k != montrees_[r].log_k && !log_k_lisible(ligne.log_k))
        return QBrush(editeur_log_k::couleur_illisible());
    // The designed grid draws its fixed column like its title row.
    if (role == Qt::BackgroundRole && index.column() == 0) return QApplication::palette().button();
    return {};
}

QVariant modele_reactions::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(titres_colonnes().size()))
        return {};
    return titres_colonnes()[static_cast<std::size_t>(section)];
}

Qt::ItemFlags modele_reactions::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Identifiers and reaction texts are shown, never picked nor edited.
    if (index.column() != colonne_log_k) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool modele_reactions::setData(const QModelIndex& index, const QVariant& valeur, int role) {
    if (!index.isValid() || index.column() != colonne_log_k || role != Qt::EditRole) return false;
    lignes_[static_cast<std::size_t>(index.row())].log_k = valeur.toString().toStdString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

std::vector<std::string> modele_reactions::log_k() const {
    std::vector<std::string> textes;
    textes.reserve(lignes_.size());
    for (const ligne_reaction& ligne : lignes_)
        textes.push_back(ligne.log_k);
    return textes;
}

std::array<int, 3> largeurs_colonnes(const QFontMetrics& mesure,
                                     const std::vector<ligne_reaction>& lignes) {
    std::array<int, 3> largeurs{};
    for (std::size_t c = 0; c < largeurs.size(); ++c)
        largeurs[c] = mesure.horizontalAdvance(titres_colonnes()[c]) + 20;
    for (const ligne_reaction& ligne : lignes)
        for (std::size_t c = 0; c < largeurs.size(); ++c)
            largeurs[c] =
                std::max(largeurs[c],
                         mesure.horizontalAdvance(texte_cellule(ligne, static_cast<int>(c))) + 20);
    return largeurs;
}

Tform_liste_reactions::Tform_liste_reactions(QWidget* proprietaire, const std::string& identifiant,
                                             const std::vector<ligne_reaction>& lignes)
    : QDialog(proprietaire), modele_(new modele_reactions(lignes, this)) {
    setObjectName(QStringLiteral("Tform_liste_reactions"));
    setWindowTitle(QStringLiteral("Liste des réactions"));
    auto* pile = new QVBoxLayout(this);
    pile->addWidget(etiquette(this, "Label1", QStringLiteral("Vous pouvez modifier les log K.")));
    auto* Label2 = new QLabel(QStringLiteral("L'espèce ") + QString::fromStdString(identifiant) +
                                  QStringLiteral(" intervient dans les réactions de formation "
                                                 "suivantes:"),
                              this);
    Label2->setObjectName(QStringLiteral("Label2"));
    pile->addWidget(Label2);

    StringGrid1 = new grille_colonne_fixe(this, modele_);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setStretchLastSection(false);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setItemDelegateForColumn(colonne_log_k, new editeur_log_k(StringGrid1));
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    const std::array<int, 3> largeurs = largeurs_colonnes(StringGrid1->fontMetrics(), lignes);
    for (std::size_t c = 0; c < largeurs.size(); ++c)
        StringGrid1->setColumnWidth(static_cast<int>(c), largeurs[c]);
    // The reaction takes the width the other columns leave, so that a reaction and its log K
    // are seen together: a reaction longer than that loses its middle (its terms are read from
    // both ends), and its full text is in its tooltip. Widening the window shows more of it.
    StringGrid1->setTextElideMode(Qt::ElideMiddle);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(40);
    // Typing goes straight into the first log K, the view staying at the rows' start.
    if (!lignes.empty())
        StringGrid1->selectionModel()->setCurrentIndex(modele_->index(0, colonne_log_k),
                                                       QItemSelectionModel::ClearAndSelect);
    pile->addWidget(StringGrid1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    QPushButton* valider =
        bouton(this, "BitBtn1", QStringLiteral("Valider les modifications des log K"), true);
    connect(valider, &QPushButton::clicked, this, &Tform_liste_reactions::BitBtn1Click);
    boutons->addWidget(valider);
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    boutons->addStretch(1);
    pile->addLayout(boutons);
    dialogue_redimensionnable(*this, "liste_reactions", 723, 449);
}

void Tform_liste_reactions::BitBtn1Click() {
    // A cell still being edited holds text the user means to validate: moving the current cell
    // away commits it now, rather than counting on the focus leaving the editor.
    StringGrid1->setCurrentIndex(QModelIndex());
    const std::vector<std::string> textes = log_k();
    if (const auto refus = refus_log_k(modele_->lignes_montrees(), textes)) {
        montre_message(this, *refus);
        for (std::size_t r = 0; r < textes.size(); ++r)
            if (textes[r] != modele_->lignes_montrees()[r].log_k && !log_k_lisible(textes[r])) {
                StringGrid1->setCurrentIndex(modele_->index(static_cast<int>(r), colonne_log_k));
                break;
            }
        StringGrid1->setFocus();
        return;
    }
    accept();
}

void Tform_liste_reactions::reject() {
    // A cell still being edited holds text the user typed: committed first, as validating does.
    StringGrid1->setCurrentIndex(QModelIndex());
    ferme_sans_valider(
        *this,
        [this](const auto& demande) {
            return abandon_log_k(modele_->lignes_montrees(), log_k(), demande);
        },
        [this] { BitBtn1Click(); });
}

} // namespace kelvarin::ui
