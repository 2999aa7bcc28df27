#include "commands/demarrage.hpp"
#include "model/atomes.hpp"
#include "model/lecture_base.hpp"
#include "ui/boites.hpp"
#include "ui/fenetre_principale.hpp"

#include <QApplication>
#include <QFileDialog>

#include <csignal>

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the system would kill the program in the middle of a
    // save; ignored, the write fails with EFBIG and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    using namespace kelvarin;

    const std::string repertoire = repertoire_programme();
    auto choisit_base = [&]() -> std::optional<std::string> {
        const QString nom = QFileDialog::getOpenFileName(
            nullptr, QString(), QString::fromStdString(repertoire) + QStringLiteral("base.equ"),
            QStringLiteral("Base de données Tavrelon (*.equ)"));
        if (nom.isEmpty()) return std::nullopt;
        return nom.toStdString();
    };
    auto montre = [](const message_utilisateur& m) { ui::montre_message(nullptr, m); };

    document doc;
    const issue_demarrage issue =
        demarre(doc, repertoire + std::string(nom_fichier_atomes), choisit_base, montre);
    if (!issue.pret) return issue.code_sortie;

    ui::TForm1 fenetre(std::move(doc));
    fenetre.show();
    return application.exec();
}
