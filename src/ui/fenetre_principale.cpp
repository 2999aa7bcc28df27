#include "ui/fenetre_principale.hpp"

#include "ui/extraction.hpp"

#include "commands/ajout.hpp"
#include "commands/fermeture.hpp"
#include "commands/historique.hpp"
#include "commands/import_especes.hpp"
#include "commands/liste_reactions.hpp"
#include "commands/modification.hpp"
#include "commands/ouverture.hpp"
#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "ui/a_propos.hpp"
#include "ui/aide.hpp"
#include "ui/boites.hpp"
#include "ui/boutons_plats.hpp"
#include "ui/centrage.hpp"
#include "ui/comparaison.hpp"
#include "ui/dialogues_fichier.hpp"
#include "ui/extraction.hpp"
#include "ui/ouverture_phreeqc.hpp"
#include "ui/polices.hpp"
#include "ui/verification.hpp"

#include <QCloseEvent>

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarin::ui {

namespace {

// A command that has already run when it is pushed: QUndoStack::push calls redo() at once,
// which must not make the changes a second time.
class commande_annulable final : public QUndoCommand {
  public:
    /// `action` names what the step did ("la suppression de Mn[2+]"), the step's own label
    /// when empty.
    commande_annulable(document& doc, etape_edition etape, const std::string& action = {})
        : QUndoCommand(QString::fromStdString(action.empty() ? etape.libelle() : action)),
          doc_(doc), etape_(std::move(etape)) {}
    void undo() override { etape_.annule(doc_); }
    void redo() override {
        if (!premiere_fois_) etape_.retablit(doc_);
        premiere_fois_ = false;
    }

  private:
    document& doc_;
    etape_edition etape_;
    bool premiere_fois_ = true;
};

} // namespace

message_utilisateur message_version(const document& doc) {
    return {"Version " + std::to_string(doc.version_base) + " du " + doc.date_base,
            "Version chargée",
            {}};
}

TForm1::TForm1(document doc, QWidget* parent)
    : QMainWindow(parent), doc_(std::move(doc)), interlocuteur_(this, doc_),
      historique_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    ajoute_menu_fichier();
    QAction* a_propos = menuBar()->addAction(QStringLiteral("A propos"));
    a_propos->setObjectName(QStringLiteral("MenuItem1"));
    connect(a_propos, &QAction::triggered, this, &TForm1::MenuItem1Click);
    QAction* version = menuBar()->addAction(QStringLiteral("Version de la base"));
    version->setObjectName(QStringLiteral("MenuItem2"));
    connect(version, &QAction::triggered, this, &TForm1::MenuItem2Click);
    QAction* verifier = menuBar()->addAction(QStringLiteral("Vérifier la base"));
    verifier->setObjectName(QStringLiteral("MenuItem3"));
    connect(verifier, &QAction::triggered, this, &TForm1::MenuItem3Click);
    ajoute_historique();
    QAction* comparer = menuBar()->addAction(QStringLiteral("Comparer avec une autre base…"));
    comparer->setObjectName(QStringLiteral("MenuItemComparer"));
    connect(comparer, &QAction::triggered, this, &TForm1::MenuItemComparerClick);
    ajoute_menu_aide(*this);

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

    // Wide enough for the whole menu: an item pushed behind the overflow arrow is one the user
    // never sees.
    resize(std::max(500, menuBar()->sizeHint().width()), 403 + menuBar()->sizeHint().height());
    montre_etat();
}

TForm1::~TForm1() {
    // The undo stack, a child, is cleared after the document is gone: its last signals must
    // not reach the title and the menu, which read the document.
    disconnect(historique_, nullptr, this, nullptr);
}

void TForm1::ajoute_menu_fichier() {
    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->setObjectName(QStringLiteral("MenuFichier"));
    // Every item is the window's own too, so that its shortcut works with the menu closed.
    auto item = [this, fichier](const char* nom, const QString& texte, const QKeySequence& touches,
                                void (TForm1::*clic)()) {
        QAction* a = fichier->addAction(texte);
        a->setObjectName(QLatin1String(nom));
        a->setShortcut(touches);
        addAction(a);
        connect(a, &QAction::triggered, this, clic);
        return a;
    };
    item("MenuItemOuvrir", QStringLiteral("&Ouvrir une base…"), QKeySequence::Open,
         &TForm1::MenuItemOuvrirClick);
    recentes_ = fichier->addMenu(QStringLiteral("Bases &récentes"));
    recentes_->setObjectName(QStringLiteral("MenuBasesRecentes"));
    item("MenuItemPhreeqc", QStringLiteral("Ouvrir une base PHREEQC…"), {},
         &TForm1::MenuItemPhreeqcClick);
    item("MenuItemExportPhreeqc", QStringLiteral("Exporter en base PHREEQC…"), {},
         &TForm1::MenuItemExportPhreeqcClick);
    fichier->addSeparator();
    item("ActionSauveBase", QStringLiteral("&Enregistrer"), QKeySequence::Save,
         &TForm1::ActionSauveBaseClick);
    item("MenuItemEnregistrerSous", QStringLiteral("Enregistrer &sous…"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         &TForm1::SpeedButtonSauveBaseClick);
    item("MenuItemExtraction", QStringLiteral("Extraire une sous-base…"), {},
         &TForm1::MenuItemExtractionClick);
    fichier->addSeparator();
    // close() asks about unsaved changes, as the window's close button does.
    item("MenuItemQuitter", QStringLiteral("&Quitter"), QKeySequence(Qt::CTRL | Qt::Key_Q),
         &TForm1::MenuItemQuitterClick);
}

void TForm1::montre_recentes() {
    recentes_->clear();
    for (const std::string& chemin : recentes_bases_.liste()) {
        QString nom = QString::fromStdString(chemin);
        // An "&" of a folder's name would read as a mnemonic and vanish from the item.
        QAction* a = recentes_->addAction(nom.replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(a, &QAction::triggered, this, [this, chemin] { ouvre_base(chemin); });
    }
    recentes_->setEnabled(!recentes_bases_.liste().empty());
}

void TForm1::ajoute_historique() {
    // Short fixed texts: an item that named its step would widen the menu bar with every
    // command and push "Aide" out of sight. The step is named in the tip and, once undone or
    // redone, in the status bar.
    QAction* annuler = menuBar()->addAction(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("MenuItemAnnuler"));
    annuler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(annuler, &QAction::triggered, this, &TForm1::annule);
    QAction* retablir = menuBar()->addAction(QStringLiteral("Rétablir"));
    retablir->setObjectName(QStringLiteral("MenuItemRetablir"));
    retablir->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(retablir, &QAction::triggered, this, &TForm1::retablit);
    auto nomme = [](QAction* action, const QString& verbe, bool possible, const QString& quoi) {
        action->setEnabled(possible);
        action->setToolTip(possible && !quoi.isEmpty() ? verbe + QLatin1Char(' ') + quoi : verbe);
    };
    auto suit = [this, annuler, retablir, nomme] {
        nomme(annuler, QStringLiteral("Annuler"), historique_->canUndo(), historique_->undoText());
        nomme(retablir, QStringLiteral("Rétablir"), historique_->canRedo(),
              historique_->redoText());
        montre_etat();
    };
    connect(historique_, &QUndoStack::indexChanged, this, suit);
    suit();
}

void TForm1::annule() {
    if (!historique_->canUndo()) return;
    const QString quoi = historique_->undoText();
    historique_->undo();
    statusBar()->showMessage(QStringLiteral("Annulé : ") + quoi);
}

void TForm1::retablit() {
    if (!historique_->canRedo()) return;
    const QString quoi = historique_->redoText();
    historique_->redo();
    statusBar()->showMessage(QStringLiteral("Rétabli : ") + quoi);
}

void TForm1::execute_annulable(const std::string& libelle, const std::function<void()>& commande) {
    interlocuteur_.prend_compte_rendu();
    garde_etape(etape_edition::execute(doc_, libelle, commande));
}

void TForm1::garde_etape(std::optional<etape_edition> etape) {
    const std::optional<compte_rendu> compte = interlocuteur_.prend_compte_rendu();
    if (etape)
        historique_->push(
            new commande_annulable(doc_, std::move(*etape), compte ? compte->action : ""));
    if (compte && etape) statusBar()->showMessage(QString::fromStdString(compte->statut));
    montre_etat();
}

void TForm1::montre_etat() {
    // A base that is a file on disk (not a conversion never saved) can be opened again.
    if (!doc_.nom_fichier_base.empty() && QFileInfo(QString::fromStdString(doc_.nom_fichier_base)).isFile() &&
        (recentes_bases_.liste().empty() || recentes_bases_.liste().front() != doc_.nom_fichier_base)) {
        recentes_bases_.ajoute(doc_.nom_fichier_base);
        montre_recentes();
    }
    setWindowFilePath(QString::fromStdString(doc_.nom_fichier_base));
    // The designed caption stays first; the file and the modified mark come after it.
    setWindowTitle(QStringLiteral("Modificateur de la base de Tavrelon - ") +
                   QFileInfo(windowFilePath()).fileName() + QStringLiteral("[*]"));
    setWindowModified(doc_.modifie());
}

void TForm1::closeEvent(QCloseEvent* evenement) {
    const bool permise = fermeture_permise(doc_, interlocuteur_, [this](const auto& question) {
        return demande_enregistrement(this, question);
    });
    montre_etat();
    permise ? evenement->accept() : evenement->ignore();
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
    // A finding leads to the species: its edit dialog opens on it, over the report.
    connect(boite, &Tverification::espece_choisie, this, [this](const QString& identifiant) {
        execute_annulable("Modification d'une espèce", [this, identifiant] {
            modifie_espece(doc_, etat_, interlocuteur_, identifiant.toStdString());
        });
    });
    centre_sur_ecran(*boite);
    boite->exec();
}

void TForm1::MenuItemComparerClick() {
    // Its own caption: the base chosen is compared with, not opened in place of, this one.
    const QString nom = demande_base_a_ouvrir(this, QString::fromStdString(doc_.nom_fichier_base),
                                              true, QStringLiteral("Comparer avec une autre base"));
    if (!nom.isEmpty()) compare_avec(nom.toStdString());
}

void TForm1::MenuItemOuvrirClick() {
    const QString nom = demande_base_a_ouvrir(this, QString::fromStdString(doc_.nom_fichier_base));
    if (!nom.isEmpty()) ouvre_base(nom.toStdString());
}

void TForm1::MenuItemQuitterClick() {
    close();
}

void TForm1::ouvre_base(const std::string& chemin) {
    interlocuteur_.prend_compte_rendu();
    const issue_ouverture issue = kelvarin::ouvre_base(
        doc_, interlocuteur_, repertoire_programme() + std::string(nom_fichier_atomes), chemin,
        [this](const auto& question) { return demande_enregistrement(this, question); });
    // A base that no longer opens leaves the list of recent ones.
    if (issue == issue_ouverture::illisible) {
        recentes_bases_.retire(chemin);
        montre_recentes();
    }
    // The undo steps name records of the base they were made on.
    if (issue == issue_ouverture::ouverte) historique_->clear();
    montre_compte_rendu();
}

void TForm1::MenuItemPhreeqcClick() {
    // The base's folder, not the base itself: its name would stand in the field as if it were
    // the database to convert.
    const QString nom = demande_base_phreeqc(
        this, QFileInfo(QString::fromStdString(doc_.nom_fichier_base)).absolutePath());
    if (!nom.isEmpty()) ouvre_phreeqc(nom.toStdString());
}

void TForm1::MenuItemExtractionClick() {
    Tform_extraction fenetre(doc_, this);
    centre_sur_ecran(fenetre);
    fenetre.exec();
}

void TForm1::MenuItemExportPhreeqcClick() {
    // The base's own name with ".dat", beside it ("base.dat" for a base that has no file).
    const QFileInfo base(QString::fromStdString(doc_.nom_fichier_base));
    const QString nom_propose =
        base.completeBaseName().isEmpty() ? QStringLiteral("base") : base.completeBaseName();
    const QString nom =
        demande_export_phreeqc(this, base.dir().filePath(nom_propose + QStringLiteral(".dat")));
    if (!nom.isEmpty()) exporte_base_phreeqc(this, doc_, nom.toStdString());
}

void TForm1::ouvre_phreeqc(const std::string& chemin) {
    if (!fermeture_permise(doc_, interlocuteur_, [this](const auto& question) {
            return demande_enregistrement(this, question);
        }))
        return;
    std::optional<document> nouveau = convertit_base_phreeqc(this, chemin);
    if (!nouveau) return;
    // The undo steps name records of the base they were made on.
    historique_->clear();
    doc_ = std::move(*nouveau);
    montre_etat();
}

void TForm1::compare_avec(const std::string& chemin) {
    document autre;
    if (est_base_phreeqc(chemin)) {
        std::optional<document> convertie = convertit_base_phreeqc(this, chemin);
        if (!convertie) return;
        autre = std::move(*convertie);
    } else {
        const resultat_chargement r = charge_document(
            autre, repertoire_programme() + std::string(nom_fichier_atomes), chemin);
        if (r.fatal()) {
            for (const message_utilisateur& m : r.messages)
                montre_message(this, m);
            return;
        }
    }
    Tform_comparaison fenetre(
        doc_, autre, QFileInfo(QString::fromStdString(chemin)).fileName(),
        [this, &autre](const demande_import& demande) {
            interlocuteur_.prend_compte_rendu();
            garde_etape(commande_import(doc_, autre, demande, interlocuteur_));
        },
        [this](const std::string& identifiant) {
            execute_annulable("Modification d'une espèce", [this, &identifiant] {
                modifie_espece(doc_, etat_, interlocuteur_, identifiant);
            });
        },
        this);
    // The main window's Ctrl+Z does not reach a modal window: the comparison carries its own.
    fenetre.permet_annulation([this] { annule(); }, [this] { retablit(); });
    fenetre.exec();
}

void TForm1::SpeedButton3Click() {
    execute_annulable("Tri de la base", [this] { trie_base(doc_, interlocuteur_); });
}

void TForm1::SpeedButtonSauveBaseClick() {
    sauvegarde_base(doc_, interlocuteur_);
    montre_compte_rendu();
}

void TForm1::ActionSauveBaseClick() {
    sauvegarde_rapide(doc_, interlocuteur_);
    montre_compte_rendu();
}

void TForm1::montre_compte_rendu() {
    if (const auto compte = interlocuteur_.prend_compte_rendu())
        statusBar()->showMessage(QString::fromStdString(compte->statut));
    montre_etat();
}

void TForm1::SpeedButton1Click() {
    execute_annulable("Modification des log K",
                      [this] { commande_liste_reactions(doc_, interlocuteur_); });
}

void TForm1::SpeedButtonModifElementClick() {
    execute_annulable("Modification d'une espèce",
                      [this] { commande_modification(doc_, etat_, interlocuteur_); });
}

void TForm1::SpeedButtonAjoutElementClick() {
    execute_annulable("Ajout d'une espèce",
                      [this] { commande_ajout(doc_, etat_, interlocuteur_); });
}

void TForm1::SpeedButton2Click() {
    execute_annulable("Suppression d'une espèce",
                      [this] { commande_suppression(doc_, interlocuteur_); });
}

} // namespace kelvarin::ui
