#include "ui/ouverture_phreeqc.hpp"

#include "commands/export_phreeqc.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/phreeqc.hpp"
#include "ui/boites.hpp"
#include "ui/dialogues_fichier.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextEdit>

namespace kelvarin::ui {

namespace {

// The file dialog of a .dat: an existing one to open, or one to write (".dat" added to a name
// without suffix; the dialog asks before an existing file is replaced).
QString demande_dat(QWidget* parent, const QString& titre, const QString& nom,
                    const QString& chemin_propose, bool ecriture) {
    QFileDialog dialogue(parent, titre, chemin_propose);
    dialogue.setObjectName(nom);
    dialogue.setAcceptMode(ecriture ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogue.setFileMode(ecriture ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ecriture) dialogue.setDefaultSuffix(QStringLiteral("dat"));
    return demande_fichier(dialogue, {QStringLiteral("Base de données PHREEQC (*.dat)")});
}

// A report runs to hundreds of lines on a large database: the box gives its first two lines
// (the counts), then what the caller adds, and keeps the whole of it in its scrolling details.
void remplit_rapport(QMessageBox& boite, const QString& nom, const QString& titre,
                     const std::string& texte, const std::string& en_plus) {
    boite.setIcon(QMessageBox::NoIcon);
    boite.setWindowTitle(titre);
    std::string resume = texte.substr(0, texte.find('\n', texte.find('\n') + 1));
    if (!en_plus.empty()) resume += "\n" + en_plus;
    boite.setText(QString::fromStdString(resume));
    boite.setStandardButtons(QMessageBox::Ok);
    boite.setObjectName(nom);
    boite.setDetailedText(QString::fromStdString(texte));
    // Qt's details pane shows five lines: too few to read a report of hundreds. Twenty lines,
    // and the width of its longer lines.
    if (auto* detail = boite.findChild<QTextEdit*>()) {
        const QFontMetrics mesure(detail->font());
        detail->setFixedHeight(mesure.lineSpacing() * lignes_detail_rapport +
                               2 * detail->frameWidth() + 8);
        detail->setMinimumWidth(mesure.averageCharWidth() * 90);
    }
}

} // namespace

QString demande_base_phreeqc(QWidget* parent, const QString& chemin_propose) {
    return demande_dat(parent, QStringLiteral("Ouvrir une base PHREEQC"),
                       QStringLiteral("OpenDialogPhreeqc"), chemin_propose, false);
}

bool est_base_phreeqc(const std::string& chemin) {
    return QFileInfo(QString::fromStdString(chemin))
               .suffix()
               .compare(QStringLiteral("dat"), Qt::CaseInsensitive) == 0;
}

void remplit_rapport_phreeqc(QMessageBox& boite, const std::string& texte,
                             const std::string& en_plus) {
    remplit_rapport(boite, QStringLiteral("RapportPhreeqc"),
                    QStringLiteral("Base PHREEQC convertie"), texte, en_plus);
}

std::optional<document> convertit_base_phreeqc(QWidget* parent, const std::string& chemin) {
    const std::string chemin_atomes = repertoire_programme() + std::string(nom_fichier_atomes);
    std::string raison;
    const auto atomes = lit_fichier(chemin_atomes, &raison);
    if (!atomes) {
        montre_message(parent, message_atomes_absents(raison));
        return std::nullopt;
    }
    const auto dat = lit_fichier(chemin, &raison);
    if (!dat) {
        montre_message(parent, impossible_de_charger(chemin, raison));
        return std::nullopt;
    }
    const QFileInfo info(QString::fromStdString(chemin));
    const std::string propose =
        info.dir().filePath(QString::fromStdString(nom_propose_phreeqc(chemin))).toStdString();
    document doc;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = ouvre_base_phreeqc(doc, *atomes, *dat, propose);
    QApplication::restoreOverrideCursor();
    if (const auto* refus = std::get_if<message_utilisateur>(&r)) {
        montre_message(parent, *refus);
        return std::nullopt;
    }
    const rapport_phreeqc& rapport = std::get<rapport_phreeqc>(r);
    // The conductivities the source does not give are told in the box itself: the check would
    // otherwise be the first to say so.
    std::string conductivites = ligne_conductivites_phreeqc(rapport);
    if (!conductivites.empty() && conductivites.back() == '\n') conductivites.pop_back();
    QMessageBox boite(parent);
    remplit_rapport_phreeqc(boite, texte_rapport_phreeqc(rapport), conductivites);
    boite.exec();
    return doc;
}

QString demande_export_phreeqc(QWidget* parent, const QString& chemin_propose) {
    return demande_dat(parent, QStringLiteral("Exporter en base PHREEQC"),
                       QStringLiteral("SaveDialogPhreeqc"), chemin_propose, true);
}

bool exporte_base_phreeqc(QWidget* parent, const document& doc, const std::string& chemin) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog has asked before an existing file is replaced.
    auto r = exporte_phreeqc(doc, chemin, true);
    QApplication::restoreOverrideCursor();
    if (const auto* refus = std::get_if<message_utilisateur>(&r)) {
        montre_message(parent, *refus);
        return false;
    }
    QMessageBox boite(parent);
    remplit_rapport(boite, QStringLiteral("RapportExportPhreeqc"),
                    QStringLiteral("Base PHREEQC écrite"),
                    texte_rapport_ecriture_phreeqc(std::get<rapport_ecriture_phreeqc>(r)), {});
    boite.exec();
    return true;
}

} // namespace kelvarin::ui
