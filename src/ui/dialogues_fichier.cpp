#include "ui/dialogues_fichier.hpp"

#include "commands/demarrage.hpp"
#include "commands/sauvegarde.hpp"
#include "ui/boites.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace kelvarin::ui {

namespace {

// The open dialog takes "triee" for "triee.equ" when only the latter exists: the save dialog
// adds the suffix, so a user types the name as saved.
class dialogue_ouverture : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        // The name as typed, in the folder shown: what Qt itself would look for.
        if (auto* nom = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            nom && !nom->text().isEmpty()) {
            const QString tape = directory().absoluteFilePath(nom->text());
            const QString choisi = QString::fromStdString(base_a_ouvrir(tape.toStdString()));
            if (choisi != tape) nom->setText(QFileInfo(choisi).fileName());
        }
        QFileDialog::accept();
    }
};

} // namespace

QString demande_fichier(QFileDialog& dialogue, const QStringList& filtres) {
    // Qt's own dialog everywhere: desktop-native ones ignore the translation loaded at start-up
    // and do not all add the default suffix.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setNameFilters(filtres);
    // Wide enough for the name, size, type and date columns side by side, each readable.
    dialogue.resize(dialogue.sizeHint().expandedTo(QSize(860, 520)));
    if (auto* detail = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int largeurs[] = {280, 90, 150, 160};
        for (int colonne = 0; colonne < 4; ++colonne)
            detail->header()->resizeSection(colonne, largeurs[colonne]);
    }
    // Qt's own question before replacing a file is a box just wide enough for its short text,
    // under the dialog's caption, which the window manager then cuts ("Exporter e… PHREEQC").
    // The program asks in its own box; "Non" goes back to the dialog, as Qt does.
    const bool confirme = dialogue.acceptMode() == QFileDialog::AcceptSave &&
                          !dialogue.testOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialogue.exec() == QDialog::Accepted) {
        const QStringList noms = dialogue.selectedFiles();
        if (noms.isEmpty()) return {};
        const QFileInfo choisi(noms.first());
        if (!confirme || !choisi.exists() ||
            demande_confirmation(&dialogue,
                                 question_fichier_existant(choisi.fileName().toStdString(),
                                                           dialogue.windowTitle().toStdString()),
                                 boutons::oui_non))
            return noms.first();
    }
    return {};
}

QString demande_base_a_ouvrir(QWidget* parent, const QString& chemin_propose, bool avec_phreeqc,
                              const QString& titre) {
    dialogue_ouverture dialogue(parent, titre, chemin_propose);
    dialogue.setObjectName(QStringLiteral("OpenDialog1"));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    QStringList filtres{QString::fromUtf8(filtre_bases)};
    if (avec_phreeqc) filtres << QStringLiteral("Base de données PHREEQC (*.dat)");
    return demande_fichier(dialogue, filtres);
}

QString demande_base_a_enregistrer(QWidget* parent, const QString& chemin_propose) {
    QFileDialog dialogue(parent, QStringLiteral("Enregistrer la base"), chemin_propose);
    dialogue.setObjectName(QStringLiteral("SaveDialog1"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // The open dialog lists "*.equ" only: a base saved as "essai" would look lost.
    dialogue.setDefaultSuffix(QStringLiteral("equ"));
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    return demande_fichier(dialogue, {QString::fromUtf8(filtre_bases)});
}

QString demande_image_a_enregistrer(QWidget* parent, const QString& chemin_propose,
                                    const QString& suffixe) {
    QFileDialog dialogue(parent, QStringLiteral("Exporter le graphique"), chemin_propose);
    dialogue.setObjectName(QStringLiteral("SaveDialogImage"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setDefaultSuffix(suffixe);
    return demande_fichier(dialogue, {QStringLiteral("Image %1 (*.%2)").arg(suffixe.toUpper(), suffixe)});
}

} // namespace kelvarin::ui
