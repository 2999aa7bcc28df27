#include "ui/saisie.hpp"

#include "commands/ajout.hpp"
#include "ui/champ_verifie.hpp"
#include "ui/grille_resultats.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kelvarin::ui {

TForm5::TForm5(QWidget* proprietaire) : QDialog(proprietaire) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Saisie de la nouvelle espéce"));
    auto* grille = new QGridLayout(this);
    // Windows' clBlue and clRed.
    Label1 = etiquette(this, "Label1", QString(), QColor(0x00, 0x00, 0xFF));
    grille->addWidget(Label1, 0, 0, 1, 3);
    Label2 = etiquette(this, "Label2", QString(), QColor(0xFF, 0x00, 0x00));
    grille->addWidget(Label2, 1, 0, 1, 3);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grille->addWidget(Edit1, 2, 0, 1, 3);
    grille->setRowStretch(3, 1);
    // The list lies over the hint and the edit, down to the buttons.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(270);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->addWidget(ListBox1, 1, 0, 3, 2, Qt::AlignLeft);
    ListBox1->hide();
    ListBox1->setEnabled(false);
    QPushButton* ok = bouton(this, "BitBtn1", QStringLiteral("&OK"), true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grille->addWidget(ok, 4, 0, Qt::AlignLeft);
    // A plain QDialog already rejects on Escape and on its close box.
    QPushButton* annuler = bouton(this, "BitBtn2", QStringLiteral("Annuler"));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    grille->addWidget(annuler, 4, 2, Qt::AlignRight);
    grille->setColumnStretch(1, 1);
    Edit1->setFocus();
}

TForm5::~TForm5() = default;

QSize TForm5::sizeHint() const {
    return QDialog::sizeHint().expandedTo(QSize(427, 235));
}

void TForm5::prepare_texte(const question_texte& question) {
    Label1->setText(QString::fromStdString(question.question));
    Label2->setText(QString::fromStdString(question.indication));
    verifie_.reset();
    Edit1->setText(QString::fromStdString(question.initial));
    if (const auto saisie = saisie_de_question(question.question))
        verifie_ = std::make_unique<champ_verifie>(Edit1, saisie->champ, saisie->sorte);
    ListBox1->hide();
    ListBox1->setEnabled(false);
    Edit1->setVisible(true);
    Edit1->setEnabled(true);
    // Typing replaces the starting "0" rather than adding to it.
    Edit1->selectAll();
    Edit1->setFocus();
}

void TForm5::prepare_choix(const std::string& question, const std::vector<std::string>& choix) {
    Label1->setText(QString::fromStdString(question));
    Label2->clear();
    Edit1->hide();
    ListBox1->clear();
    for (const std::string& c : choix)
        ListBox1->addItem(QString::fromStdString(c));
    ListBox1->setCurrentRow(0);
    ListBox1->setEnabled(true);
    ListBox1->show();
    ListBox1->raise();
    ListBox1->setFocus();
}

QString TForm5::texte() const {
    return Edit1->text();
}

int TForm5::choix() const {
    const QList<QListWidgetItem*> choisis = ListBox1->selectedItems();
    return choisis.isEmpty() ? -1 : ListBox1->row(choisis.front());
}

std::optional<std::string> pose_question_texte(TForm5& dialogue, const question_texte& question) {
    dialogue.prepare_texte(question);
    if (dialogue.exec() != QDialog::Accepted) return std::nullopt;
    return dialogue.texte().toStdString();
}

int pose_question_choix(TForm5& dialogue, const std::string& question,
                        const std::vector<std::string>& choix) {
    dialogue.prepare_choix(question, choix);
    // Cancel, Escape or the close box end the command, as on the text questions; OK with the
    // selection cleared is no answer, and the list comes back.
    for (;;) {
        if (dialogue.exec() != QDialog::Accepted) return -1;
        if (dialogue.choix() >= 0) return dialogue.choix();
    }
}

} // namespace kelvarin::ui
