#include "ui/aide.hpp"

#include "ui/centrage.hpp"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kelvarin::ui {

QIcon icone_kelvarin() {
    QIcon icone;
    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/icones/kelvarin-%1.png").arg(taille),
                      QSize(taille, taille));
    return icone;
}

QUrl adresse_guide() {
    return QUrl(QStringLiteral("qrc:/aide/guide.html"));
}

fenetre_guide::fenetre_guide(QWidget* proprietaire)
    : QWidget(proprietaire, Qt::Window), navigateur_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("fenetre_guide"));
    setWindowTitle(QStringLiteral("Guide de l'utilisateur"));
    setWindowIcon(icone_kelvarin());
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    navigateur_->setObjectName(QStringLiteral("navigateur"));
    // Links are followed inside the resources only: the guide needs no web browser, and a link
    // to elsewhere would leave an empty page behind.
    navigateur_->setOpenLinks(false);
    connect(navigateur_, &QTextBrowser::anchorClicked, this, [this](const QUrl& lien) {
        const QUrl cible = navigateur_->source().resolved(lien);
        if (cible.scheme() == QLatin1String("qrc")) navigateur_->setSource(cible);
    });
    navigateur_->setSource(adresse_guide());
    pile->addWidget(navigateur_);
    // A page of text beside the program rather than over it: two thirds of the screen's height.
    const QRect ecran = screen()->availableGeometry();
    resize(std::min(760, ecran.width()), std::max(400, ecran.height() * 2 / 3));
    if (proprietaire)
        move(position_a_cote(frameGeometry().size(), proprietaire->window()->frameGeometry(),
                             ecran));
    // Closed from the keyboard as a dialog is: Escape, and Ctrl+W as a document window.
    for (const QKeySequence& touches :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* fermer = new QAction(this);
        fermer->setShortcut(touches);
        addAction(fermer);
        connect(fermer, &QAction::triggered, this, &QWidget::close);
    }
}

void ajoute_menu_aide(QMainWindow& fenetre) {
    QMenu* aide = fenetre.menuBar()->addMenu(QStringLiteral("Aide"));
    aide->setObjectName(QStringLiteral("MenuAide"));
    QAction* guide = aide->addAction(QStringLiteral("Guide de l'utilisateur"));
    guide->setObjectName(QStringLiteral("MenuItemGuide"));
    guide->setShortcut(QKeySequence::HelpContents);
    // The shortcut must work while the menu is closed: the window itself carries the action.
    fenetre.addAction(guide);
    auto ouverte = std::make_shared<QPointer<fenetre_guide>>();
    QObject::connect(guide, &QAction::triggered, &fenetre, [&fenetre, ouverte] {
        if (!*ouverte) {
            *ouverte = new fenetre_guide(&fenetre);
            (*ouverte)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*ouverte)->show();
        (*ouverte)->raise();
        (*ouverte)->activateWindow();
    });
}

} // namespace kelvarin::ui
