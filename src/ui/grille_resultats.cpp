#include "ui/grille_resultats.hpp"

#include "commands/recherche_identifiant.hpp"

#include <QAbstractTableModel>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace kelvarin::ui {

namespace {

class filtre_relachement : public QObject {
  public:
    filtre_relachement(QObject* parent, std::function<void(QPoint)> relache)
        : QObject(parent), relache_(std::move(relache)) {}

    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::MouseButtonRelease)
            relache_(static_cast<QMouseEvent*>(evenement)->position().toPoint());
        return QObject::eventFilter(objet, evenement);
    }

  private:
    std::function<void(QPoint)> relache_;
};

class filtre_entree : public QObject {
  public:
    filtre_entree(QObject* parent, std::function<void()> entree)
        : QObject(parent), entree_(std::move(entree)) {}

    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() != QEvent::KeyPress) return QObject::eventFilter(objet, evenement);
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
            return QObject::eventFilter(objet, evenement);
        // Kept from the dialog, whose default button would take it otherwise.
        entree_();
        return true;
    }

  private:
    std::function<void()> entree_;
};

// Reached with Tab, the grid shows where it stands as the designed grid does: on the first
// species, highlighted, so that Enter picks what is seen and Down goes on to the second.
class filtre_focus : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (evenement->type() == QEvent::FocusIn) {
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            auto* grille = static_cast<QTableView*>(objet);
            if ((raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason) &&
                !grille->selectionModel()->hasSelection() && grille->model()->rowCount() > 1)
                grille->selectRow(std::max(grille->currentIndex().row(), 1));
        }
        return QObject::eventFilter(objet, evenement);
    }
};

// The species found, described only when the view asks for a row: a search that finds the
// whole base fills the grid without describing the thousands of rows nobody scrolls to.
// Row 0 holds the titles so that row i is the i-th species found. The designed grid keeps one
// fixed row (the titles) and one fixed column (the identifiers), drawn like buttons.
class modele_resultats : public QAbstractTableModel {
  public:
    modele_resultats(QObject* parent, const document& doc, QStringList titres, QBrush fond,
                     QFont gras)
        : QAbstractTableModel(parent), doc_(doc), titres_(std::move(titres)),
          fond_(std::move(fond)), gras_(std::move(gras)) {}

    void remplace(std::vector<std::string> identifiants) {
        beginResetModel();
        identifiants_ = std::move(identifiants);
        lignes_.assign(identifiants_.size(), std::nullopt);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(identifiants_.size()) + 1;
    }

    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(titres_.size());
    }

    Qt::ItemFlags flags(const QModelIndex&) const override {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const int ligne = index.row();
        const int colonne = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return ligne == 0 ? titres_.value(colonne) : texte(ligne - 1, colonne);
        case Qt::ToolTipRole:
            // A cell cut to its column's width is read whole here.
            return ligne == 0 ? QVariant() : QVariant(texte(ligne - 1, colonne));
        case Qt::BackgroundRole:
            return ligne == 0 || colonne == 0 ? QVariant(fond_) : QVariant();
        case Qt::FontRole:
            return ligne == 0 ? QVariant(gras_) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return titres_.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

  private:
    QString texte(int i, int colonne) const {
        std::optional<ligne_resultat>& l = lignes_[static_cast<std::size_t>(i)];
        if (!l) l = decrit_espece(doc_, identifiants_[static_cast<std::size_t>(i)]);
        const bool avec_formule = titres_.size() > 3;
        const std::string* champs[] = {&l->identifiant, &l->synonyme,
                                       avec_formule ? &l->formule_brute : &l->masse_molaire,
                                       &l->masse_molaire};
        return colonne < 4 ? QString::fromStdString(*champs[colonne]) : QString();
    }

    const document& doc_;
    QStringList titres_;
    QBrush fond_;
    QFont gras_;
    std::vector<std::string> identifiants_;
    mutable std::vector<std::optional<ligne_resultat>> lignes_;
};

void en_gras(QWidget& w) {
    QFont police = w.font();
    police.setBold(true);
    w.setFont(police);
}

void colore(QWidget& w, QPalette::ColorRole role, const QColor& couleur) {
    if (!couleur.isValid()) return;
    QPalette palette = w.palette();
    palette.setColor(role, couleur);
    w.setPalette(palette);
}

} // namespace

void fixe_dialogue(QDialog& dialogue, int largeur, int hauteur) {
    dialogue.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialogue.setFixedSize(largeur, hauteur);
}

void dialogue_redimensionnable(QDialog& dialogue, const char* cle, int largeur, int hauteur) {
    const QString nom = QStringLiteral("tailles/") + QLatin1String(cle);
    QSettings reglages(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kelvarin"),
                       QStringLiteral("kelvarin"));
    QSize taille = reglages.value(nom, QSize(largeur, hauteur)).toSize();
    if (!taille.isValid()) taille = QSize(largeur, hauteur);
    dialogue.resize(taille);
    QObject::connect(&dialogue, &QDialog::finished, &dialogue, [&dialogue, nom] {
        QSettings r(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("kelvarin"),
                    QStringLiteral("kelvarin"));
        r.setValue(nom, dialogue.size());
    });
}

QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, const QColor& couleur) {
    auto* label = new QLabel(texte, parent);
    label->setObjectName(QLatin1String(nom));
    en_gras(*label);
    colore(*label, QPalette::WindowText, couleur);
    return label;
}

QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, bool defaut) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setDefault(defaut);
    b->setAutoDefault(defaut);
    // Enter on a focused button presses that button. Any other than the default would hand it
    // on to the default one: a user who tabbed to "Annuler" and pressed Enter validated. Made
    // autoDefault instead, it would take Enter from the fields of a dialog without a default.
    if (!defaut) b->installEventFilter(new filtre_entree(b, [b] { b->click(); }));
    return b;
}

QPushButton* bouton_plat(QWidget* parent, const char* nom, const QString& texte,
                         const QColor& couleur) {
    QPushButton* b = bouton(parent, nom, texte);
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    en_gras(*b);
    colore(*b, QPalette::ButtonText, couleur);
    return b;
}

QTableView* grille_resultats(QWidget* parent, const char* nom, const document& doc,
                             const QStringList& titres) {
    auto* grille = new QTableView(parent);
    grille->setObjectName(QLatin1String(nom));
    // Row 0 keeps the titles, so that row i is the i-th species found, but it is hidden: the
    // header shows the titles and, unlike a row, stays in view while the results scroll.
    QHeaderView* titres_visibles = grille->horizontalHeader();
    titres_visibles->setSectionsClickable(false);
    titres_visibles->setHighlightSections(false);
    QFont gras = titres_visibles->font();
    gras.setBold(true);
    titres_visibles->setFont(gras);
    grille->verticalHeader()->hide();
    grille->verticalHeader()->setMinimumSectionSize(0);
    grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 6);
    QFont ligne_titres = grille->font();
    ligne_titres.setBold(true);
    grille->setModel(
        new modele_resultats(grille, doc, titres, grille->palette().button(), ligne_titres));
    // Tab leaves the grid instead of walking its cells; the arrows move between rows.
    grille->setTabKeyNavigation(false);
    grille->installEventFilter(new filtre_focus(grille));
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    remplit_grille(*grille, {std::string()});
    return grille;
}

void remplit_grille(QTableView& grille, std::vector<std::string> identifiants) {
    static_cast<modele_resultats*>(grille.model())->remplace(std::move(identifiants));
    grille.setRowHidden(0, true);
    // Sized on the rows in view only, as the view measures them: the long lists stay cheap.
    grille.resizeColumnsToContents();
    // A very long text (a pasted synonym) would push the other columns out of sight: its
    // column stops at a width that leaves them in view, the text elided, whole in the tooltip.
    const int largeur_maximale = colonne_maximale(grille);
    for (int c = 0; c < grille.model()->columnCount(); ++c)
        if (grille.columnWidth(c) > largeur_maximale) grille.setColumnWidth(c, largeur_maximale);
}

int colonne_maximale(const QAbstractItemView& grille) {
    return 40 * grille.fontMetrics().averageCharWidth();
}

QHBoxLayout* grille_et_fermer(QDialog& dialogue, QTableView* grille) {
    auto* rangee = new QHBoxLayout;
    rangee->addWidget(grille, 1);
    QPushButton* fermer = bouton(&dialogue, "BitBtn2", QStringLiteral("&Fermer"));
    QObject::connect(fermer, &QPushButton::clicked, &dialogue, &QDialog::reject);
    rangee->addWidget(fermer, 0, Qt::AlignBottom);
    return rangee;
}

void sur_relachement(QTableView& grille, std::function<void(QPoint)> relache) {
    grille.viewport()->installEventFilter(new filtre_relachement(&grille, std::move(relache)));
}

void sur_entree(QTableView& grille, std::function<void()> entree) {
    grille.installEventFilter(new filtre_entree(&grille, std::move(entree)));
}

QString identifiant_de_ligne(const QTableView& grille, int ligne) {
    if (ligne < 1 || ligne >= grille.model()->rowCount()) return {};
    return grille.model()->index(ligne, 0).data().toString();
}

QString identifiant_courant(const QTableView& grille) {
    return identifiant_de_ligne(grille, grille.currentIndex().row());
}

QString identifiant_sous(const QTableView& grille, QPoint position) {
    const QModelIndex index = grille.indexAt(position);
    return index.isValid() ? identifiant_de_ligne(grille, index.row()) : QString();
}

} // namespace kelvarin::ui
