#include "ui/ouverture_phreeqc.hpp"

#include "commands/export_phreeqc.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/phreeqc.hpp"
#include "ui/boites.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kelvarin::ui {

namespace {

// A report runs to hundreds of lines on a large database: the box gives its first two lines,
// the counts, and keeps the whole of it in its scrolling details.
void montre_rapport(QWidget* parent, const QString& nom, const QString& titre,
                    const std::string& texte) {
    QMessageBox boite(
        QMessageBox::NoIcon, titre,
        QString::fromStdString(texte.substr(0, texte.find('\n', texte.find('\n') + 1))),
        QMessageBox::Ok, parent);
    boite.setObjectName(nom);
    boite.setDetailedText(QString::fromStdString(texte));
    boite.exec();
}

// The file dialog of a .dat: an existing one to open, or one to write (".dat" added to a name
// without suffix; the dialog asks before an existing file is replaced).
QString demande_dat(QWidget* parent, const QString& titre, const QString& nom,
                    const QString& chemin_propose, bool ecriture) {
    QFileDialog dialogue(parent, titre, chemin_propose);
    dialogue.setObjectName(nom);
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(ecriture ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogue.setFileMode(ecriture ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ecriture) dialogue.setDefaultSuffix(QStringLiteral("dat"));
    dialogue.setNameFilter(QStringLiteral("Base de données PHREEQC (*.dat)"));
    if (dialogue.exec() != QDialog::Accepted) return {};
    const QStringList noms = dialogue.selectedFiles();
    return noms.isEmpty() ? QString() : noms.first();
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
    montre_rapport(parent, QStringLiteral("RapportPhreeqc"),
                   QStringLiteral("Base PHREEQC convertie"),
                   texte_rapport_phreeqc(std::get<rapport_phreeqc>(r)));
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
    montre_rapport(parent, QStringLiteral("RapportExportPhreeqc"),
                   QStringLiteral("Base PHREEQC écrite"),
                   texte_rapport_ecriture_phreeqc(std::get<rapport_ecriture_phreeqc>(r)));
    return true;
}

} // namespace kelvarin::ui
