/*
 * Shows that a base is loading and wraps demarre() so that the signs of waiting never cover a
 * dialog or a message. attente_chargement owns the busy cursor and the optional window;
 * demarre_avec_attente hands demarre() two callbacks that hide them first, then ask or tell the
 * user. Choosing a base shows them again.
 */
#include "ui/chargement.hpp"

#include "ui/centrage.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

#include <filesystem>

namespace kelvarin::ui {

QString texte_chargement(const QString& chemin) {
    return QStringLiteral("Chargement de %1…").arg(QFileInfo(chemin).fileName());
}

attente_chargement::attente_chargement() = default;

attente_chargement::~attente_chargement() {
    cache();
}

void attente_chargement::montre(const QString& chemin, bool avec_fenetre) {
    // Override cursors stack: without this, a second call would push another one and cache() would
    // pop only one of the two.
    cache();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    curseur_ = true;
    if (!avec_fenetre) return;
    auto fenetre = std::make_unique<QFrame>(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    // A splash window has no frame of its own.
    fenetre->setFrameStyle(QFrame::Box | QFrame::Plain);
    fenetre_ = std::move(fenetre);
    fenetre_->setObjectName(QStringLiteral("chargement"));
    fenetre_->setWindowTitle(QStringLiteral("Kelvarin"));
    auto* pile = new QVBoxLayout(fenetre_.get());
    pile->setContentsMargins(24, 18, 24, 18);
    auto* texte = new QLabel(texte_chargement(chemin), fenetre_.get());
    texte->setObjectName(QStringLiteral("texte"));
    QFont police = texte->font();
    police.setBold(true);
    texte->setFont(police);
    pile->addWidget(texte);
    fenetre_->adjustSize();
    centre_sur_ecran(*fenetre_);
    fenetre_->show();
    // The load that follows holds the event loop: the window is drawn now or never.
    QElapsedTimer attente;
    attente.start();
    // The window handle exists once show() has run. The wait ends when the window is exposed, or
    // after half a second if it never is.
    while (!fenetre_->windowHandle()->isExposed() && attente.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    fenetre_->repaint();
    QCoreApplication::processEvents();
}

void attente_chargement::cache() {
    fenetre_.reset();
    // Restores only a cursor pushed by this object, so calling cache() twice is harmless.
    if (curseur_) QApplication::restoreOverrideCursor();
    curseur_ = false;
}

issue_demarrage
demarre_avec_attente(document& doc, const std::string& chemin_atomes,
                     const std::function<std::optional<std::string>()>& choisit_base,
                     const std::function<void(const message_utilisateur&)>& montre,
                     std::uintmax_t seuil, const std::optional<std::string>& chemin_donne) {
    attente_chargement attente;
    auto annonce = [&](const std::string& chemin) {
        std::error_code ec;
        // On failure file_size returns the largest value, which would pass the threshold; testing
        // `ec` keeps the window away for an unreadable file.
        const std::uintmax_t taille = std::filesystem::file_size(chemin, ec);
        attente.montre(QString::fromStdString(chemin), !ec && taille >= seuil);
    };
    auto choisit = [&]() -> std::optional<std::string> {
        attente.cache();
        std::optional<std::string> chemin = choisit_base();
        // A cancelled or empty choice leaves the normal cursor.
        if (chemin && !chemin->empty()) annonce(*chemin);
        return chemin;
    };
    if (chemin_donne && !chemin_donne->empty()) annonce(*chemin_donne);
    auto dit = [&](const message_utilisateur& m) {
        attente.cache();
        montre(m);
    };
    return demarre(doc, chemin_atomes, choisit, dit, chemin_donne);
}

} // namespace kelvarin::ui
