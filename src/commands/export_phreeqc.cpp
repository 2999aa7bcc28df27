/*
 * Checks the base, then the destination, and returns at the first refusal, so a later test can
 * count on the earlier ones. Only then is the output built, in memory, and handed to a single
 * write. Callers get either the report or a message ready to show.
 */
#include "commands/export_phreeqc.hpp"

#include "formats/ecriture_fichier.hpp"

#include <filesystem>

namespace kelvarin {

namespace {

message_utilisateur refus_export(std::string texte, std::string detail = {}) {
    return {std::move(texte), "Export PHREEQC impossible", std::move(detail)};
}

} // namespace

std::variant<rapport_ecriture_phreeqc, message_utilisateur>
exporte_phreeqc(const document& doc, const std::string& chemin, bool ecrase) {
    if (chemin.empty()) return refus_export("Aucun fichier de destination n'a été donné.");
    if (const auto non_resolues = especes_non_resolues(doc); !non_resolues.empty()) {
        std::string liste;
        // The separator is skipped while the list is empty: two identifiers A and B give "« A », «
        // B »".
        for (const std::string& id : non_resolues)
            liste += (liste.empty() ? "" : ", ") + ("« " + id + " »");
        return refus_export("La base a " + std::to_string(non_resolues.size()) +
                                " espèce(s) non résolue(s) : rien n'a été écrit.",
                            "Leurs réactions nomment une espèce absente de la base, ou leurs "
                            "valeurs ne se calculent pas : " +
                                liste + ".");
    }
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as existing. If the
    // status cannot be read, exists gives false and the checks below decide.
    if (!ecrase && std::filesystem::exists(std::filesystem::symlink_status(chemin, ec)))
        return refus_export("Le fichier " + chemin + " existe déjà : il n'a pas été remplacé.",
                            "Pour le remplacer, le demander (--ecrase).");
    if (const auto refus = refus_ecriture(chemin))
        return refus_export("Le fichier " + chemin + " ne peut pas être écrit (" + *refus + ").");
    // Only the file name is passed on, without its folders.
    const std::string nom = std::filesystem::path(doc.nom_fichier_base).filename().string();
    ecriture_phreeqc e = ecrit_phreeqc(doc, nom);
    if (const auto echec = ecrit_fichier(chemin, e.octets))
        return refus_export("Le fichier " + chemin + " n'a pas pu être écrit (" + *echec +
                            ") ; s'il existait, il est resté tel qu'il était.");
    // A member is not moved implicitly on return; without std::move the report would be copied.
    return std::move(e.rapport);
}

} // namespace kelvarin
