#include "commands/sauvegarde.hpp"

#include <filesystem>

namespace kelvarin {

message_utilisateur question_ecrasement() {
    return {"Voulez-vous écraser la base existante ?", "Attention", {}};
}

message_utilisateur message_echec_sauvegarde(const std::string& chemin, const std::string& raison) {
    return {"Sauvegarde impossible", "Hélas",
            "Le fichier " + chemin + " n'a pas pu être écrit (" + raison +
                ") ; s'il existait, il est resté tel qu'il était."};
}

issue_sauvegarde sauvegarde_base(document& doc, interlocuteur& qui, const horloge& h) {
    const std::optional<std::string> chemin = qui.choisit_fichier_sauvegarde();
    if (!chemin || chemin->empty()) return issue_sauvegarde::abandonnee;
    std::error_code ec;
    if (std::filesystem::exists(*chemin, ec) &&
        !qui.confirme(question_ecrasement(), boutons::ok_annuler))
        return issue_sauvegarde::abandonnee;
    // The version is raised before writing and stays raised if the write fails.
    estampille_version_date(doc, h);
    const resultat_ecriture ecriture = ecrit_lignes(doc.lignes_base, *chemin);
    if (!ecriture.reussi) {
        qui.affiche(message_echec_sauvegarde(*chemin, ecriture.raison));
        return issue_sauvegarde::echouee;
    }
    return issue_sauvegarde::ecrite;
}

} // namespace kelvarin
