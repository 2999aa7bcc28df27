#include "commands/sauvegarde.hpp"

#include "formats/ecriture_fichier.hpp"

#include <filesystem>
#include <variant>

namespace kelvarin {

message_utilisateur question_ecrasement() {
    return {"Voulez-vous écraser la base existante ?", "Attention", {}};
}

message_utilisateur question_fichier_existant(const std::string& nom, const std::string& titre) {
    return {"Le fichier « " + nom + " » existe déjà. Voulez-vous le remplacer ?", titre, {}};
}

message_utilisateur message_echec_sauvegarde(const std::string& chemin, const std::string& raison) {
    return {"Sauvegarde impossible", "Hélas",
            "Le fichier " + chemin + " n'a pas pu être écrit (" + raison +
                ") ; s'il existait, il est resté tel qu'il était."};
}

issue_sauvegarde sauvegarde_base(document& doc, interlocuteur& qui, const horloge& h) {
    const std::optional<std::string> chemin = qui.choisit_fichier_sauvegarde();
    if (!chemin || chemin->empty()) return issue_sauvegarde::abandonnee;
    // A file that cannot be replaced is said at once, not after asking whether to replace it.
    if (const auto refus = refus_ecriture(*chemin)) {
        qui.affiche(message_echec_sauvegarde(*chemin, *refus));
        return issue_sauvegarde::echouee;
    }
    std::error_code ec;
    if (std::filesystem::exists(*chemin, ec) &&
        !qui.confirme(question_ecrasement(), boutons::ok_annuler))
        return issue_sauvegarde::abandonnee;
    return enregistre_base(doc, qui, *chemin, h);
}

issue_sauvegarde sauvegarde_rapide(document& doc, interlocuteur& qui, const horloge& h) {
    if (doc.nom_fichier_base.empty()) return sauvegarde_base(doc, qui, h);
    return enregistre_base(doc, qui, doc.nom_fichier_base, h);
}

issue_sauvegarde enregistre_base(document& doc, interlocuteur& qui, const std::string& nom,
                                 const horloge& h) {
    const std::optional<std::string> chemin = nom;
    // Nothing is written that would not read back as the base in memory: the file on disk may
    // be the user's only good copy. The version is raised before writing and stays raised if
    // the write fails; a refusal of the check leaves it as it was.
    const auto octets = octets_a_ecrire(doc, h);
    if (const auto* ecart = std::get_if<message_utilisateur>(&octets)) {
        qui.affiche(message_echec_sauvegarde(*chemin, ecart->texte + " " + ecart->detail));
        return issue_sauvegarde::echouee;
    }
    if (const auto raison = ecrit_fichier(*chemin, std::get<std::string>(octets))) {
        qui.affiche(message_echec_sauvegarde(*chemin, *raison));
        return issue_sauvegarde::echouee;
    }
    doc.revision_enregistree = doc.revision;
    // The document is now that file: the title, Ctrl+S and the next dialog follow it.
    doc.nom_fichier_base = *chemin;
    qui.rend_compte({"Base écrite dans " + *chemin, ""});
    return issue_sauvegarde::ecrite;
}

} // namespace kelvarin
