/*
 * Runs the program's modal boxes and turns the button pressed into a plain value: a bool, or one
 * of three enumerated answers. Each box goes through `boite`, which fills, widens and runs it; the
 * questions with three answers pass by `trois_reponses`, whose rank then indexes the caller's own
 * table of values. `ferme_sans_valider` ties such a question to the closing of a dialog and acts
 * on the outcome. No state outlives a call.
 */
#include "ui/boites.hpp"

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>

#include <initializer_list>
#include <utility>

namespace kelvarin::ui {

namespace {

// The window manager draws the caption in bold between the title bar's icon and its three
// buttons; Qt sizes a box for the caption plus 50 pixels only, so that a short text under a
// long caption ("Exporter en base PHREEQC") got its caption cut.
void laisse_place_au_titre(QMessageBox& b) {
    auto* grille = qobject_cast<QGridLayout*>(b.layout());
    // The cast gives null when the layout is missing or is not a grid; the box then keeps the
    // width Qt chose.
    if (!grille) return;
    QFont police = b.font();
    police.setBold(true);
    const int largeur = QFontMetrics(police).horizontalAdvance(b.windowTitle()) + marge_titre;
    // An empty row under the existing ones, spanning every column, keeps the grid from being
    // narrower than the caption: 200 pixels of bold text ask for 200 + 130 = 330. The grid owns
    // the spacer from here on.
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    grille->rowCount(), 0, 1, grille->columnCount());
}

// Each button named in `legendes` must also be in `lesboutons`: `button()` returns null for one
// the box does not have.
QMessageBox::StandardButton
boite(QWidget* parent, const message_utilisateur& message, QMessageBox::StandardButtons lesboutons,
      QMessageBox::StandardButton defaut,
      std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> legendes = {}) {
    QMessageBox b(QMessageBox::NoIcon, QString::fromStdString(message.titre),
                  QString::fromStdString(message.texte), lesboutons, parent);
    if (!message.detail.empty()) b.setInformativeText(QString::fromStdString(message.detail));
    // Comes after the constructor, which sets the caption measured here, and before `exec`, which
    // lays the box out.
    laisse_place_au_titre(b);
    for (const auto& [bouton, legende] : legendes)
        b.button(bouton)->setText(legende);
    b.setDefaultButton(defaut);
    return static_cast<QMessageBox::StandardButton>(b.exec());
}

} // namespace

void montre_message(QWidget* parent, const message_utilisateur& message) {
    boite(parent, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool demande_confirmation(QWidget* parent, const message_utilisateur& message, boutons choix) {
    // Escape answers No here, the only button Qt can take as the way out, so the result is false.
    if (choix == boutons::oui_non)
        return boite(parent, message, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    return boite(parent, message, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

namespace {

// A question with three answers, the first the default; Escape and the title bar's close
// button answer the third, which changes nothing. The answer's rank, 0 to 2.
int trois_reponses(QWidget* parent, const message_utilisateur& message,
                   const QString (&legendes)[3]) {
    // The standard buttons lend their roles and lose their captions: Cancel has the role Qt ties
    // to Escape, hence its place in third.
    switch (boite(parent, message, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                  QMessageBox::Save,
                  {{QMessageBox::Save, legendes[0]},
                   {QMessageBox::Discard, legendes[1]},
                   {QMessageBox::Cancel, legendes[2]}})) {
    case QMessageBox::Save:
        return 0;
    case QMessageBox::Discard:
        return 1;
    default:
        return 2;
    }
}

} // namespace

reponse_fermeture demande_enregistrement(QWidget* parent, const message_utilisateur& message) {
    // "Annuler" keeps the window: nothing is lost.
    constexpr reponse_fermeture reponses[] = {reponse_fermeture::enregistrer,
                                              reponse_fermeture::ne_pas_enregistrer,
                                              reponse_fermeture::annuler};
    // Table and captions must stay in the same order: "Ne pas enregistrer", rank 1, reads
    // `reponses[1]`.
    return reponses[trois_reponses(parent, message,
                                   {QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"),
                                    QStringLiteral("Annuler")})];
}

reponse_saisie demande_garder_saisie(QWidget* parent, const message_utilisateur& message) {
    constexpr reponse_saisie reponses[] = {reponse_saisie::garder, reponse_saisie::abandonner,
                                           reponse_saisie::revenir};
    return reponses[trois_reponses(
        parent, message,
        {QStringLiteral("Garder"), QStringLiteral("Abandonner"), QStringLiteral("Revenir")})];
}

// `abandon` receives the means to ask, not an answer: when it returns without calling that
// function, no question is shown.
void ferme_sans_valider(
    QDialog& dialogue,
    const std::function<issue_abandon(
        const std::function<reponse_saisie(const message_utilisateur&)>&)>& abandon,
    const std::function<void()>& valide) {
    switch (abandon([&dialogue](const message_utilisateur& question) {
        return demande_garder_saisie(&dialogue, question);
    })) {
    case issue_abandon::fermer:
        // The qualified call bypasses the dialog's own `reject`, which would otherwise lead back
        // here without end.
        dialogue.QDialog::reject();
        break;
    case issue_abandon::valider:
        valide();
        break;
    case issue_abandon::rester:
        break;
    }
}

} // namespace kelvarin::ui
