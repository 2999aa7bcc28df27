#include "ui/grille_resultats.hpp"

#include "commands/recherche_identifiant.hpp"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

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
        // Kept from the dialog: its default button ("Chercher") would search again.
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
            auto* grille = static_cast<QTableWidget*>(objet);
            if ((raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason) &&
                grille->selectedItems().isEmpty() && grille->rowCount() > 1)
                grille->selectRow(std::max(grille->currentRow(), 1));
        }
        return QObject::eventFilter(objet, evenement);
    }
};

// The designed grid keeps one fixed row (the titles) and one fixed column (the identifiers),
// drawn like buttons.
void cellule(QTableWidget& grille, int ligne, int colonne, const QString& texte) {
    auto* item = new QTableWidgetItem(texte);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (ligne == 0 || colonne == 0) item->setBackground(grille.palette().button());
    if (ligne == 0) {
        QFont police = item->font();
        police.setBold(true);
        item->setFont(police);
    }
    grille.setItem(ligne, colonne, item);
}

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

QTableWidget* grille_resultats(QWidget* parent, const char* nom, const QStringList& titres) {
    auto* grille = new QTableWidget(parent);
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
    // Tab leaves the grid instead of walking its cells; the arrows move between rows.
    grille->setTabKeyNavigation(false);
    grille->installEventFilter(new filtre_focus(grille));
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    remplit_grille(*grille, titres, {QStringList()});
    return grille;
}

void remplit_grille(QTableWidget& grille, const QStringList& titres,
                    const std::vector<QStringList>& lignes) {
    grille.clearContents();
    grille.setColumnCount(static_cast<int>(titres.size()));
    grille.setRowCount(static_cast<int>(lignes.size()) + 1);
    for (int c = 0; c < titres.size(); ++c)
        cellule(grille, 0, c, titres[c]);
    grille.setHorizontalHeaderLabels(titres);
    grille.setRowHidden(0, true);
    for (std::size_t i = 0; i < lignes.size(); ++i)
        for (int c = 0; c < titres.size(); ++c)
            cellule(grille, static_cast<int>(i) + 1, c, c < lignes[i].size() ? lignes[i][c] : "");
    grille.resizeColumnsToContents();
}

std::vector<QStringList> lignes_resultats(const document& doc,
                                          const std::vector<std::string>& identifiants,
                                          bool avec_formule) {
    std::vector<QStringList> lignes;
    lignes.reserve(identifiants.size());
    for (const ligne_resultat& l : decrit_especes(doc, identifiants)) {
        QStringList ligne = {QString::fromStdString(l.identifiant),
                             QString::fromStdString(l.synonyme)};
        if (avec_formule) ligne << QString::fromStdString(l.formule_brute);
        lignes.push_back(ligne << QString::fromStdString(l.masse_molaire));
    }
    return lignes;
}

QHBoxLayout* grille_et_fermer(QDialog& dialogue, QTableWidget* grille) {
    auto* rangee = new QHBoxLayout;
    rangee->addWidget(grille, 1);
    QPushButton* fermer = bouton(&dialogue, "BitBtn2", QStringLiteral("&Fermer"));
    QObject::connect(fermer, &QPushButton::clicked, &dialogue, &QDialog::reject);
    rangee->addWidget(fermer, 0, Qt::AlignBottom);
    return rangee;
}

void sur_relachement(QTableWidget& grille, std::function<void(QPoint)> relache) {
    grille.viewport()->installEventFilter(new filtre_relachement(&grille, std::move(relache)));
}

void sur_entree(QTableWidget& grille, std::function<void()> entree) {
    grille.installEventFilter(new filtre_entree(&grille, std::move(entree)));
}

QString identifiant_de_ligne(const QTableWidget& grille, int ligne) {
    if (ligne < 1 || ligne >= grille.rowCount()) return {};
    const QTableWidgetItem* item = grille.item(ligne, 0);
    return item ? item->text() : QString();
}

QString identifiant_sous(const QTableWidget& grille, QPoint position) {
    const QModelIndex index = grille.indexAt(position);
    return index.isValid() ? identifiant_de_ligne(grille, index.row()) : QString();
}

} // namespace kelvarin::ui
