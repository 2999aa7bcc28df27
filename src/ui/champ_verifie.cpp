/*
 * Marks a line edit while the check refuses its text and removes the mark once the text passes.
 * Each change of text runs `verifie`, which takes its verdict from `refus` and compares it with
 * `marque_`, the state left by the previous run. The field's own tooltip is set aside for as long
 * as the mark lasts.
 */
#include "ui/champ_verifie.hpp"

#include "model/texte.hpp"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

namespace kelvarin::ui {

QString texte_visible(const QString& texte) {
    QString visible;
    // Goes by whole code points: a character beyond U+FFFF takes two QChar, which would be tested
    // and copied as halves.
    for (const char32_t c : texte.toUcs4()) {
        const std::string un = QString::fromUcs4(&c, 1).toStdString();
        if (c == '\n' || c == '\r')
            visible += QStringLiteral("⏎");
        else if (c == '\t')
            visible += QStringLiteral("⇥");
        else if (caractere_invisible(un))
            visible += QStringLiteral("⟨") + QString::fromStdString(nom_caractere(c)) +
                       QStringLiteral("⟩");
        else
            visible += QString::fromUcs4(&c, 1);
    }
    return visible;
}

champ_verifie::champ_verifie(QLineEdit* edition, std::string champ, sorte_valeur sorte)
    : QObject(edition), edition_(edition), champ_(std::move(champ)), sorte_(sorte) {
    signe_ = edition_->addAction(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                 QLineEdit::TrailingPosition);
    signe_->setObjectName(QStringLiteral("signe_refus"));
    signe_->setVisible(false);
    // After the field's own handlers, which may set its tooltip to the text.
    connect(edition_, &QLineEdit::textChanged, this, &champ_verifie::verifie);
}

champ_verifie::~champ_verifie() {
    if (marque_) {
        edition_->setPalette(QApplication::palette());
        edition_->setToolTip(aide_);
    }
    delete signe_;
}

std::optional<message_utilisateur> champ_verifie::refus() const {
    if (!edition_->isEnabled() || edition_->isReadOnly()) return std::nullopt;
    return refus_valeur(edition_->text().toStdString(), champ_, false, sorte_);
}

QColor champ_verifie::couleur_refus() {
    return QColor(Qt::red);
}

void champ_verifie::verifie() {
    const auto m = refus();
    // Accepted now and unmarked before: the palette and tooltip are left alone.
    if (!m && !marque_) return;
    QPalette p = edition_->palette();
    p.setColor(QPalette::Text, m ? couleur_refus() : QApplication::palette().color(QPalette::Text));
    edition_->setPalette(p);
    signe_->setVisible(m.has_value());
    if (m) {
        // Saved on the first refusal only; on the next one the tooltip already holds a reason,
        // which would replace the field's own text.
        if (!marque_) aide_ = edition_->toolTip();
        const QString aide = QString::fromStdString(m->texte) + QStringLiteral("\n« ") +
                             texte_visible(edition_->text()) + QStringLiteral(" »");
        signe_->setToolTip(aide);
        edition_->setToolTip(aide);
        derniere_aide_ = aide;
    } else if (edition_->toolTip() == derniere_aide_) {
        // Nobody has set the field's tooltip since it was marked.
        edition_->setToolTip(aide_);
    }
    // Set last, because the tests above need the previous state.
    marque_ = m.has_value();
}

} // namespace kelvarin::ui
