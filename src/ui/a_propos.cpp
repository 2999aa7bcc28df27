/*
 * Builds the fixed-size About dialog: one constructor stacks the icon, centred lines of text and
 * an OK button in a vertical layout. The version and the dates are read from the constants of
 * version.hpp, so a new release changes nothing here. The widgets are children of the dialog and
 * are deleted with it.
 */
#include "ui/a_propos.hpp"

#include "ui/aide.hpp"
#include "version.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarin::ui {

namespace {

// Makes a bold, centred line owned by `parent`. Only a line given a colour gets a style sheet,
// "color: red;" for "red"; the others keep the palette's text colour.
QLabel* ligne(QWidget* parent, const QString& texte, const char* couleur = nullptr) {
    auto* label = new QLabel(texte, parent);
    QFont police = label->font();
    police.setBold(true);
    label->setFont(police);
    label->setAlignment(Qt::AlignHCenter);
    if (couleur) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(couleur)));
    return label;
}

} // namespace

TForm10::TForm10(QWidget* proprietaire) : QDialog(proprietaire) {
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("A propos de kelvarin..."));
    // Naming the flags one by one leaves out the minimise and maximise buttons, which are no use
    // at a fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* pile = new QVBoxLayout(this);
    pile->setSpacing(12);
    pile->setContentsMargins(12, 12, 12, 12);
    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("Icone"));
    icone->setPixmap(icone_kelvarin().pixmap(48, 48));
    icone->setAlignment(Qt::AlignHCenter);
    pile->addWidget(icone);
    // One arg() call fills both places, so a percent sign inside the version is not taken for the
    // second one.
    auto* label1 = ligne(this,
                         QStringLiteral("Kelvarin, version %1 du %2")
                             .arg(QLatin1String(version_programme), QLatin1String(date_version)),
                         "red");
    label1->setObjectName(QStringLiteral("Label1"));
    pile->addWidget(label1);
    auto* construction =
        new QLabel(QStringLiteral("Construit le %1").arg(QLatin1String(date_construction)), this);
    construction->setObjectName(QStringLiteral("LabelConstruction"));
    construction->setAlignment(Qt::AlignHCenter);
    pile->addWidget(construction);
    auto* label2 =
        ligne(this, QStringLiteral("Kelvarin permet de modifier la base de données de Tavrelon."));
    label2->setObjectName(QStringLiteral("Label2"));
    pile->addWidget(label2);
    pile->addWidget(ligne(this, QStringLiteral("Logiciel fourni tel quel, sans aucune garantie.")));
    pile->addWidget(ligne(this, QStringLiteral("Remarques et corrections de la base : "
                                               "adressez-les aux auteurs de Kelvarin.")));
    pile->addWidget(
        ligne(this, QStringLiteral("Merci de citer la version de la base utilisée."), "blue"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setFixedSize(219, 80);
    // Enter presses OK as the default button.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    pile->addWidget(ok, 0, Qt::AlignHCenter);
    // The controls stack from the top, 12 apart; the room left stays below OK.
    pile->addStretch(1);
    setFixedSize(709, 359);
}

} // namespace kelvarin::ui
