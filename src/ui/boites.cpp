/*
 * Turns the program's messages into modal QMessageBoxes and the button pressed into an answer for
 * the caller. The three public functions all go through boite(), which builds the box, waits for
 * it to close and returns the standard button; they differ in the buttons offered and in how the
 * result is read.
 */
#include "ui/boites.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include <initializer_list>
#include <utility>

namespace kelvarin::ui {

namespace {

QMessageBox::StandardButton
boite(QWidget* parent, const message_utilisateur& message, QMessageBox::StandardButtons lesboutons,
      QMessageBox::StandardButton defaut,
      std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> legendes = {}) {
    QMessageBox b(QMessageBox::NoIcon, QString::fromStdString(message.titre),
                  QString::fromStdString(message.texte), lesboutons, parent);
    if (!message.detail.empty()) b.setInformativeText(QString::fromStdString(message.detail));
    // button() returns null for a button that is not in `lesboutons`, so each caption must belong
    // to a button the box was given.
    for (const auto& [bouton, legende] : legendes)
        b.button(bouton)->setText(legende);
    b.setDefaultButton(defaut);
    return static_cast<QMessageBox::StandardButton>(b.exec());
}

} // namespace

void montre_message(QWidget* parent, const message_utilisateur& message) {
    boite(parent, message, QMessageBox::Ok, QMessageBox::Ok);
}

// True needs OK or Yes, which Enter gives at once as the default. Escape picks Cancel or No and so
// returns false. A `choix` other than oui_non gets OK and Cancel.
bool demande_confirmation(QWidget* parent, const message_utilisateur& message, boutons choix) {
    if (choix == boutons::oui_non)
        return boite(parent, message, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    return boite(parent, message, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

reponse_fermeture demande_enregistrement(QWidget* parent, const message_utilisateur& message) {
    // Escape and the title bar's close button answer Cancel: the window stays, nothing is lost.
    switch (boite(parent, message, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                  QMessageBox::Save,
                  {{QMessageBox::Save, QStringLiteral("Enregistrer")},
                   {QMessageBox::Discard, QStringLiteral("Ne pas enregistrer")},
                   {QMessageBox::Cancel, QStringLiteral("Annuler")}})) {
    case QMessageBox::Save:
        return reponse_fermeture::enregistrer;
    case QMessageBox::Discard:
        return reponse_fermeture::ne_pas_enregistrer;
    default:
        return reponse_fermeture::annuler;
    }
}

} // namespace kelvarin::ui
