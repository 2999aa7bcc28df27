#include "ui/ouverture_phreeqc.hpp"

#include "formats/phreeqc.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "ui/boites.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kelvarin::ui {

QString demande_base_phreeqc(QWidget* parent, const QString& chemin_propose) {
    QFileDialog dialogue(parent, QStringLiteral("Ouvrir une base PHREEQC"), chemin_propose);
    dialogue.setObjectName(QStringLiteral("OpenDialogPhreeqc"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setNameFilter(QStringLiteral("Base de données PHREEQC (*.dat)"));
    if (dialogue.exec() != QDialog::Accepted) return {};
    const QStringList noms = dialogue.selectedFiles();
    return noms.isEmpty() ? QString() : noms.first();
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
    const rapport_phreeqc& rapport = std::get<rapport_phreeqc>(r);
    // The report runs to hundreds of lines on a large database: the box gives the counts, and
    // the conductivities the source does not give, and keeps the whole of it in its scrolling
    // details.
    const std::string texte = texte_rapport_phreeqc(rapport);
    std::string resume = texte.substr(0, texte.find('\n', texte.find('\n') + 1));
    if (const std::string c = ligne_conductivites_phreeqc(rapport); !c.empty())
        resume += "\n" + c.substr(0, c.size() - 1);
    QMessageBox boite(QMessageBox::NoIcon, QStringLiteral("Base PHREEQC convertie"),
                      QString::fromStdString(resume), QMessageBox::Ok, parent);
    boite.setObjectName(QStringLiteral("RapportPhreeqc"));
    boite.setDetailedText(QString::fromStdString(texte));
    boite.exec();
    return doc;
}

} // namespace kelvarin::ui
