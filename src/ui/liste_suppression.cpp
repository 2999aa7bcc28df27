/*
 * Builds a confirmation dialog entirely in its constructor: two lines of text, the identifiers in
 * the order received, and the two answer buttons. It deletes nothing itself; the caller learns the
 * answer only from the dialog's accepted or rejected result.
 */
#include "ui/liste_suppression.hpp"

#include "ui/grille_resultats.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarin::ui {

TForm8::TForm8(QWidget* proprietaire, const std::vector<std::string>& liste)
    : QDialog(proprietaire) {
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("Liste des espèces à supprimer"));
    auto* pile = new QVBoxLayout(this);
    pile->addWidget(etiquette(this, "Label1",
                              QStringLiteral("L'espéce à supprimer intervenant dans la réaction de "
                                             "formation des espèces suivantes,")));
    pile->addWidget(etiquette(this, "Label2",
                              QStringLiteral("celles-ci doivent elles aussi être supprimées:")));
    // Local on purpose of scope: the dialog owns the list as its Qt parent, and the class keeps no
    // pointer to it. An empty `liste` simply gives an empty box.
    auto* ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const std::string& id : liste)
        ListBox1->addItem(QString::fromStdString(id));
    pile->addWidget(ListBox1, 1);
    auto* boutons = new QHBoxLayout;
    // This stretch and the equal one after the buttons keep the pair centred.
    boutons->addStretch(1);
    QPushButton* confirmer = bouton(this, "BitBtn1", QStringLiteral("Confirmer"), true);
    connect(confirmer, &QPushButton::clicked, this, &QDialog::accept);
    boutons->addWidget(confirmer);
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(annuler);
    boutons->addStretch(1);
    pile->addLayout(boutons);
    fixe_dialogue(*this, 774, 352);
}

} // namespace kelvarin::ui
