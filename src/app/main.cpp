#include "commands/demarrage.hpp"
#include "model/atomes.hpp"
#include "model/chargement.hpp"
#include "ui/boites.hpp"
#include "ui/chargement.hpp"
#include "ui/dialogues_fichier.hpp"
#include "ui/fenetre_principale.hpp"
#include "ui/session_graphique.hpp"
#include "ui/traduction.hpp"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the system would kill the program in the middle of a
    // save; ignored, the write fails with EFBIG and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    using namespace kelvarin;
    if (!ui::affichage_possible(argc, argv)) {
        std::fputs(ui::message_sans_affichage, stderr);
        return 1;
    }
    ui::locale_francaise_pour_qt();
    std::optional<ui::garde_sans_affichage> garde(std::in_place);
    QApplication application(argc, argv);
    garde.reset();
    ui::installe_traduction_qt(application);

    const std::string repertoire = repertoire_programme();
    document doc;
    auto choisit_base = [&]() -> std::optional<std::string> {
        // After a base that could not be opened, the dialog opens beside it.
        const QString nom = ui::demande_base_a_ouvrir(
            nullptr, QString::fromStdString(depart_dialogue(doc.nom_fichier_base,
                                                            repertoire + "base.equ")));
        if (nom.isEmpty()) return std::nullopt;
        return nom.toStdString();
    };
    auto montre = [](const message_utilisateur& m) { ui::montre_message(nullptr, m); };

    // `kelvarin FILE.equ`, as a file manager starts it, opens that base without the dialog.
    std::optional<std::string> chemin_donne;
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1)
        chemin_donne = arguments.at(1).toStdString();

    const issue_demarrage issue =
        ui::demarre_avec_attente(doc, repertoire + std::string(nom_fichier_atomes), choisit_base,
                                 montre, ui::taille_chargement_visible, chemin_donne);
    if (!issue.pret) return issue.code_sortie;

    ui::TForm1 fenetre(std::move(doc));
    fenetre.show();
    return application.exec();
}
