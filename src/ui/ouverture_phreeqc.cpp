#include "ui/ouverture_phreeqc.hpp"

#include "formats/phreeqc.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "ui/boites.hpp"
#include "ui/dialogues_fichier.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextEdit>

namespace kelvarin::ui {

QString demande_base_phreeqc(QWidget* parent, const QString& chemin_propose) {
    QFileDialog dialogue(parent, QStringLiteral("Ouvrir une base PHREEQC"), chemin_propose);
    dialogue.setObjectName(QStringLiteral("OpenDialogPhreeqc"));
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    return demande_fichier(dialogue, {QStringLiteral("Base de données PHREEQC (*.dat)")});
}

bool est_base_phreeqc(const std::string& chemin) {
    return QFileInfo(QString::fromStdString(chemin))
               .suffix()
               .compare(QStringLiteral("dat"), Qt::CaseInsensitive) == 0;
}

void remplit_rapport_phreeqc(QMessageBox& boite, const std::string& texte,
                             const std::string& en_plus) {
    // The report runs to hundreds of lines on a large database: the box gives the counts (and
    // what the caller adds) and keeps the whole of it in its scrolling details.
    boite.setIcon(QMessageBox::NoIcon);
    boite.setWindowTitle(QStringLiteral("Base PHREEQC convertie"));
    std::string resume = texte.substr(0, texte.find('\n', texte.find('\n') + 1));
    if (!en_plus.empty()) resume += "\n" + en_plus;
    boite.setText(QString::fromStdString(resume));
    boite.setStandardButtons(QMessageBox::Ok);
    boite.setObjectName(QStringLiteral("RapportPhreeqc"));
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

} // namespace kelvarin::ui
