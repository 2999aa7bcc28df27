#include "ui/boites.hpp"

#include <QMessageBox>
#include <QString>

namespace kelvarin::ui {

namespace {

QMessageBox::StandardButton boite(QWidget* parent, const message_utilisateur& message,
                                  QMessageBox::StandardButtons lesboutons,
                                  QMessageBox::StandardButton defaut) {
    QMessageBox b(QMessageBox::NoIcon, QString::fromStdString(message.titre),
                  QString::fromStdString(message.texte), lesboutons, parent);
    if (!message.detail.empty()) b.setInformativeText(QString::fromStdString(message.detail));
    b.setDefaultButton(defaut);
    return static_cast<QMessageBox::StandardButton>(b.exec());
}

} // namespace

void montre_message(QWidget* parent, const message_utilisateur& message) {
    boite(parent, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool demande_confirmation(QWidget* parent, const message_utilisateur& message, boutons choix) {
    if (choix == boutons::oui_non)
        return boite(parent, message, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    return boite(parent, message, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

} // namespace kelvarin::ui
