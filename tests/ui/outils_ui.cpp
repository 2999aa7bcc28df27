#include "outils_ui.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace kelvarin::test {

namespace {

// Retries every 10 ms until a modal widget of the wanted kind is up, for at most 10 s, so a
// test whose dialog never opens fails instead of hanging.
void attend_modal(std::function<bool(QWidget*)> traite, int essais = 1000) {
    QTimer::singleShot(10, [traite, essais] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && traite(modal)) return;
        if (essais > 0) attend_modal(traite, essais - 1);
    });
}

} // namespace

void ferme_prochaine_boite(boite_vue& vue, int bouton) {
    attend_modal([&vue, bouton](QWidget* w) {
        auto* boite = qobject_cast<QMessageBox*>(w);
        if (!boite) return false;
        vue = {boite->windowTitle(), boite->text(), boite->informativeText(), true};
        QAbstractButton* b = boite->button(static_cast<QMessageBox::StandardButton>(bouton));
        if (b) b->click();
        else boite->reject();
        return true;
    });
}

void agit_sur_prochain_dialogue(std::function<void(QWidget*)> action) {
    attend_modal([action](QWidget* w) {
        if (qobject_cast<QMessageBox*>(w)) return false;
        action(w);
        return true;
    });
}

} // namespace kelvarin::test
