/*
 * Finds species from part of an identifier or synonym and returns the one picked. BitBtn1Click
 * sends the typed text to recherche_par_identifiant and puts the matches in the grid. A mouse
 * release or Enter on a row then reaches prend, which records the identifier and closes the
 * dialog.
 */
#include "ui/recherche_identifiant.hpp"

#include "commands/recherche_identifiant.hpp"
#include "ui/boites.hpp"
#include "ui/grille_resultats.hpp"
#include "ui/uchaines.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarin::ui {

namespace {

// Headings from left to right, with no formula column, unlike the formula search.
QStringList titres_identifiant() {
    return {QString::fromUtf8(rsidentifiant), QString::fromUtf8(rssynonyme),
            QString::fromUtf8(rsmgmol)};
}

} // namespace

// Keeps doc by reference for the later searches, so the document must outlive the dialog.
TForm9::TForm9(QWidget* proprietaire, const document& doc) : QDialog(proprietaire), doc_(doc) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral("Form9"));
    auto* pile = new QVBoxLayout(this);
    pile->addWidget(etiquette(
        this, "Label1", QStringLiteral("Entrez tout ou partie de l'indentifiant ou du synonyme")));
    pile->addWidget(etiquette(this, "Label2",
                              QStringLiteral(" Exemples: éthanoïque       Acide pentanedioïque ")));
    // Despite its name, this field holds the identifier or synonym fragment, not a formula.
    Editformulebrute = new QLineEdit(this);
    Editformulebrute->setObjectName(QStringLiteral("Editformulebrute"));
    pile->addWidget(Editformulebrute);
    QPushButton* chercher = bouton(this, "BitBtn1", QStringLiteral("Chercher"), true);
    connect(chercher, &QPushButton::clicked, this, &TForm9::BitBtn1Click);
    pile->addWidget(chercher);
    pile->addWidget(etiquette(this, "Label3",
                              QStringLiteral("Puis cliquez sur l'espéce choisie, ou fermez...")));
    sgreactifs = grille_resultats(this, "sgreactifs", doc_, titres_identifiant());
    sur_relachement(*sgreactifs, [this](QPoint p) { sgreactifsMouseUp(p); });
    // Enter picks the row reached with the arrow keys, as a click on it would.
    sur_entree(*sgreactifs, [this] { prend(identifiant_courant(*sgreactifs)); });
    pile->addLayout(grille_et_fermer(*this, sgreactifs), 1);
    fixe_dialogue(*this, 572, 440);
}

// An empty fragment returns before any search, so it neither lists the species nor shows a
// message.
void TForm9::BitBtn1Click() {
    const QString fragment = Editformulebrute->text();
    if (fragment.isEmpty()) return;
    std::vector<std::string> trouves = recherche_par_identifiant(doc_, fragment.toStdString());
    // Nothing found leaves the rows of an earlier search in place: they can still be picked.
    if (trouves.empty()) {
        montre_message(this, {rsaucuneespcea3, rsattention2, {}});
        return;
    }
    // Reached only with at least one match; the new rows replace those of the previous search.
    remplit_grille(*sgreactifs, std::move(trouves));
}

// The release position is resolved to an identifier here, whereas Enter uses the grid's current
// row; both end in prend.
void TForm9::sgreactifsMouseUp(QPoint position) {
    prend(identifiant_sous(*sgreactifs, position));
}

// The identifier is stored before accept() ends the dialog, so the caller can read it as soon as
// exec() returns.
void TForm9::prend(const QString& identifiant) {
    if (identifiant.isEmpty()) return;
    identifiant_choisi_ = identifiant;
    accept();
}

} // namespace kelvarin::ui
