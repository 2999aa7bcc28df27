#pragma once
// A line edit that shows at once what the one check of typed values will refuse at OK.

#include "model/blocs.hpp"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QAction;
class QLineEdit;

namespace kelvarin::ui {

/// `texte` with what a line edit shows as nothing or as a space made visible: a line break as
/// "⏎", a tab as "⇥", another invisible character as its code ("⟨U+200B⟩").
QString texte_visible(const QString& texte);

/// Watches a line edit: while the check refuses its text, the text is red (as a log K cell that
/// does not read), a warning sign sits at the field's end, and the reason, with the text as
/// `texte_visible` shows it, is the sign's and the field's tooltip. A disabled field, and a
/// blank one (told at OK where a value is required), are not marked.
class champ_verifie : public QObject {
  public:
    champ_verifie(QLineEdit* edition, std::string champ, sorte_valeur sorte);
    /// Leaves the field as it was before it was watched.
    ~champ_verifie() override;
    champ_verifie(const champ_verifie&) = delete;
    champ_verifie& operator=(const champ_verifie&) = delete;

    /// Checks the text again (after the field was filled or enabled).
    void verifie();
    /// Why the check refuses the text now; nullopt when it passes or the field is disabled.
    std::optional<message_utilisateur> refus() const;

    static QColor couleur_refus();

  private:
    QLineEdit* edition_;
    std::string champ_;
    sorte_valeur sorte_;
    QAction* signe_;
    QString aide_;          // the field's own tooltip, given back once the text passes
    QString derniere_aide_; // the reason shown last
    bool marque_ = false;
};

} // namespace kelvarin::ui
