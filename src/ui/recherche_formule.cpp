/*
 * Lets the user compose a brute formula, searches the document for matching species and returns
 * the one picked. The insertion buttons edit the text of Editformulebrute, which BitBtn1Click
 * passes to the search along with the checked comparison mode. The species found fill the grid,
 * where a mouse release or Enter leads to prend. That method stores the identifier and accepts the
 * dialog, and the caller then reads identifiant_choisi().
 */
#include "ui/recherche_formule.hpp"

#include "chem/recherche_formule.hpp"
#include "ui/boites.hpp"
#include "ui/grille_resultats.hpp"
#include "ui/uchaines.hpp"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarin::ui {

namespace {

// Column headings from left to right; the identifier search uses the same ones without the brute
// formula.
QStringList titres_formule() {
    return {QString::fromUtf8(rsidentifiant), QString::fromUtf8(rssynonyme),
            QString::fromUtf8(rsformulebrute2), QString::fromUtf8(rsmgmol)};
}

// nom becomes the button's object name, while legende serves both as its caption and as the text
// it inserts.
struct bouton_insertion {
    const char* nom;
    const char* legende;
    bool a_la_fin; // charge groups go at the end, where the formula syntax wants them
};

constexpr bouton_insertion boutons_insertion[] = {
    {"SpeedButtonC", "C", false},        {"SpeedButtonO", "O", false},
    {"SpeedButtonH", "H", false},        {"SpeedButtonN", "N", false},
    {"SpeedButtonP", "P", false},        {"SpeedButtonS", "S", false},
    {"SpeedButton2", "2", false},        {"SpeedButton3", "3", false},
    {"SpeedButton1plus", "[+]", true},   {"SpeedButton2plus", "[2+]", true},
    {"SpeedButton3plus", "[3+]", true},  {"SpeedButton3moins", "[3-]", true},
    {"SpeedButton2moins", "[2-]", true}, {"SpeedButton1moins", "[-]", true},
};

// The position in this array is the radio button's id and also the mode number given to
// recherche_par_formule, so reordering the captions would change which comparison each one runs.
constexpr const char* modes[] = {"Exacte", "Mêmes atomes, en nombres inférieurs ou égaux",
                                 "Mêmes atomes, en nombre supérieurs ou égaux",
                                 "Mêmes atomes, en nombre quelconques"};

} // namespace

// doc is held by reference and used by each later search, so it must outlive the dialog.
TForm4::TForm4(QWidget* proprietaire, const document& doc) : QDialog(proprietaire), doc_(doc) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Recherche dans la base"));
    auto* pile = new QVBoxLayout(this);
    pile->addWidget(etiquette(this, "Label1",
                              QStringLiteral("Entrez la formule brute. Puis cliquez sur \"OK\". "
                                             "Puis sélectionnez le réactif dans la liste "
                                             "ci-dessous.")));
    pile->addWidget(etiquette(
        this, "Label3",
        QStringLiteral(" Exemples: BaSO4        Ag[+]        CrO4[2-]    FeO3H3[3+]    ")));
    pile->addWidget(etiquette(this, "Label2",
                              QStringLiteral(" mais pas: AGSO4 (respect majuscules/minuscules) ni "
                                             "Cu(NH3)4 (pas de parenthéses)")));

    Editformulebrute = new QLineEdit(this);
    Editformulebrute->setObjectName(QStringLiteral("Editformulebrute"));
    auto* rangee = new QHBoxLayout;
    for (const bouton_insertion& b : boutons_insertion) {
        const QString texte = QString::fromUtf8(b.legende);
        QPushButton* insertion = bouton_plat(this, b.nom, texte, Qt::black);
        // The lambdas capture texte by value because they run long after this loop iteration has
        // ended.
        if (b.a_la_fin)
            connect(insertion, &QPushButton::clicked, this,
                    [this, texte] { ajoute_a_la_fin(texte); });
        else
            connect(insertion, &QPushButton::clicked, this,
                    [this, texte] { insere_au_curseur(texte); });
        rangee->addWidget(insertion);
    }
    pile->addLayout(rangee);
    pile->addWidget(Editformulebrute);

    auto* milieu = new QHBoxLayout;
    auto* groupe = new QGroupBox(QStringLiteral("Type de comparaison"), this);
    groupe->setObjectName(QStringLiteral("RadioGroup1"));
    auto* colonne = new QVBoxLayout(groupe);
    RadioGroup1 = new QButtonGroup(this);
    // Explicit ids 0 to 3 make checkedId() return the index into modes directly.
    for (int mode = 0; mode < 4; ++mode) {
        auto* item = new QRadioButton(QString::fromUtf8(modes[mode]), groupe);
        item->setObjectName(QStringLiteral("RadioGroup1_%1").arg(mode));
        RadioGroup1->addButton(item, mode);
        colonne->addWidget(item);
    }
    // Checking the first mode at once means checkedId() has a real mode to return from the first
    // search on, instead of -1 for no choice.
    RadioGroup1->button(0)->setChecked(true);
    milieu->addWidget(groupe, 1);
    QPushButton* chercher = bouton(this, "BitBtn1", QStringLiteral("Chercher"), true);
    connect(chercher, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    milieu->addWidget(chercher, 0, Qt::AlignVCenter);
    pile->addLayout(milieu);

    pile->addWidget(etiquette(this, "Label4",
                              QStringLiteral("Puis cliquez sur l'espéce choisie, ou fermez...")));
    sgreactifs = grille_resultats(this, "sgreactifs", doc_, titres_formule());
    sgreactifs->setToolTip(
        QStringLiteral("Pour sélectionner un réactif, cliquez sur la ligne correspondante."));
    sur_relachement(*sgreactifs, [this](QPoint p) { sgreactifsMouseUp(p); });
    // Enter picks the row reached with the arrow keys, as a click on it would.
    sur_entree(*sgreactifs, [this] { prend(identifiant_courant(*sgreactifs)); });
    pile->addLayout(grille_et_fermer(*this, sgreactifs), 1);

    fixe_dialogue(*this, 818, 582);
    Editformulebrute->setFocus();
}

// Inserts texte at the caret and leaves the caret just after it, so successive clicks build the
// formula in reading order. With "BaO4" and the caret at 2, inserting "S" gives "BaSO4" with the
// caret at 3.
void TForm4::insere_au_curseur(const QString& texte) {
    // The caret position, or the start of the selection, which is kept rather than replaced.
    const int k = Editformulebrute->hasSelectedText() ? Editformulebrute->selectionStart()
                                                      : Editformulebrute->cursorPosition();
    Editformulebrute->setText(Editformulebrute->text().insert(k, texte));
    // setText moves the caret to the end of the line, so it has to be put back explicitly after
    // the inserted text.
    Editformulebrute->setCursorPosition(k + static_cast<int>(texte.size()));
}

// Ignores the caret position: with "Ag" typed and the caret at 0, "[+]" still gives "Ag[+]".
void TForm4::ajoute_a_la_fin(const QString& texte) {
    Editformulebrute->setText(Editformulebrute->text() + texte);
    Editformulebrute->setCursorPosition(static_cast<int>(Editformulebrute->text().size()));
}

// An empty field does nothing. Otherwise there are three outcomes: a formula that can't be read,
// no match, or a list of species for the grid.
void TForm4::BitBtn1Click() {
    const QString formule = Editformulebrute->text();
    if (formule.isEmpty()) return;
    std::vector<std::string> trouves;
    // A false return means the syntax was refused; the grid then keeps the rows of the previous
    // search.
    if (!recherche_par_formule(doc_, formule.toStdString(), trouves, true,
                               RadioGroup1->checkedId())) {
        montre_message(this, {rslasyntaxedev, rsattention2, {}});
        return;
    }
    if (trouves.empty()) {
        // Emptying the grid before the message keeps rows of an earlier formula from being picked
        // as if they answered this one.
        remplit_grille(*sgreactifs, {});
        montre_message(this, {rsaucuneespcea3, rsattention2, {}});
        return;
    }
    // The result list is moved because it isn't needed here afterwards.
    remplit_grille(*sgreactifs, std::move(trouves));
}

// Translates the release position into a row's identifier; prend ignores the release when that
// identifier is empty.
void TForm4::sgreactifsMouseUp(QPoint position) {
    prend(identifiant_sous(*sgreactifs, position));
}

// Shared by mouse and keyboard. An empty identifier leaves the dialog open, and the choice is
// stored before accept() so that it is in place when exec() returns.
void TForm4::prend(const QString& identifiant) {
    if (identifiant.isEmpty()) return;
    identifiant_choisi_ = identifiant;
    accept();
}

} // namespace kelvarin::ui
