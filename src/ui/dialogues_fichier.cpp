#include "ui/dialogues_fichier.hpp"

#include <QFileDialog>

namespace kelvarin::ui {

namespace {

QString demande(QFileDialog& dialogue, bool avec_phreeqc = false) {
    // Qt's own dialog everywhere: desktop-native ones ignore the translation loaded at start-up
    // and do not all add the default suffix.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filtres{QString::fromUtf8(filtre_bases)};
    if (avec_phreeqc) filtres << QStringLiteral("Base de données PHREEQC (*.dat)");
    dialogue.setNameFilters(filtres);
    if (dialogue.exec() != QDialog::Accepted) return {};
    const QStringList noms = dialogue.selectedFiles();
    return noms.isEmpty() ? QString() : noms.first();
}

} // namespace

QString demande_base_a_ouvrir(QWidget* parent, const QString& chemin_propose, bool avec_phreeqc) {
    QFileDialog dialogue(parent, QStringLiteral("Ouvrir une base"), chemin_propose);
    dialogue.setObjectName(QStringLiteral("OpenDialog1"));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    return demande(dialogue, avec_phreeqc);
}

QString demande_base_a_enregistrer(QWidget* parent, const QString& chemin_propose) {
    QFileDialog dialogue(parent, QStringLiteral("Enregistrer la base"), chemin_propose);
    dialogue.setObjectName(QStringLiteral("SaveDialog1"));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // The open dialog lists "*.equ" only: a base saved as "essai" would look lost.
    dialogue.setDefaultSuffix(QStringLiteral("equ"));
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    return demande(dialogue);
}

} // namespace kelvarin::ui
