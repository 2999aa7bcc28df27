#pragma once
// Helpers for dialog tests: answer the next modal box without blocking the test.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace kelvarin::test {

/// What a modal message box showed.
struct boite_vue {
    QString titre;
    QString texte;
    QString detail;
    bool vue = false;
};

/// Arranges for the next modal message box to be recorded in `vue` and closed with `bouton`
/// (a QMessageBox::StandardButton). Polls the event loop, so call it before the action that
/// opens the box.
void ferme_prochaine_boite(boite_vue& vue, int bouton);

/// Calls `action` on the next modal dialog that is not a message box, once it is shown.
void agit_sur_prochain_dialogue(std::function<void(QWidget*)> action);

} // namespace kelvarin::test
