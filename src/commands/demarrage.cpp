/*
 * Chooses and loads a base in a loop until one is read, the user gives no path, or a missing file
 * ends the run; it also holds the path helpers for that choice. Each load works on the caller's
 * document, and its messages are shown before the outcome decides what comes next. The helpers
 * query the file system through error codes, so a failed query gives a fallback value rather than
 * an exception.
 */
#include "commands/demarrage.hpp"

#include <filesystem>
#include <utility>

namespace kelvarin {

issue_demarrage demarre(document& doc, const std::string& chemin_atomes,
                        const std::function<std::optional<std::string>()>& choisit_base,
                        const std::function<void(const message_utilisateur&)>& montre,
                        const std::optional<std::string>& chemin_donne) {
    bool donne = chemin_donne && !chemin_donne->empty();
    for (;;) {
        const std::optional<std::string> chemin =
            donne ? chemin_complet(*chemin_donne) : choisit_base();
        // Clears donne after its one use, so the next pass asks choisit_base; otherwise a missing
        // file from the command line would be tried without end.
        const bool venait_de_la_ligne_de_commande = std::exchange(donne, false);
        if (!chemin || chemin->empty()) return {false, 0};
        const resultat_chargement r = charge_document(doc, chemin_atomes, *chemin);
        for (const auto& m : r.messages)
            montre(m);
        switch (r.issue) {
        case resultat_chargement::etat::reussi:
            return {true, 0};
        case resultat_chargement::etat::atomes_absents:
            return {false, 0};
        case resultat_chargement::etat::base_absente:
            // A mistyped argument deserves the dialog; a file picked there that vanished
            // before it was read ends the run as it always has.
            if (venait_de_la_ligne_de_commande) break;
            return {false, 0};
        case resultat_chargement::etat::base_illisible:
            break; // offer the dialog again
        }
    }
}

std::string depart_dialogue(const std::string& essayee, const std::string& defaut) {
    if (essayee.empty()) return defaut;
    std::error_code ec;
    const std::filesystem::path dossier = std::filesystem::path(essayee).parent_path();
    // A bare name such as "b.equ" has an empty parent path and so gives defaut.
    return !dossier.empty() && std::filesystem::is_directory(dossier, ec) ? essayee : defaut;
}

std::string base_a_ouvrir(const std::string& nom) {
    std::error_code ec;
    if (nom.empty() || std::filesystem::exists(nom, ec)) return nom;
    const std::string avec_suffixe = nom + ".equ";
    return std::filesystem::is_regular_file(avec_suffixe, ec) ? avec_suffixe : nom;
}

std::string chemin_complet(const std::string& chemin) {
    std::error_code ec;
    const std::filesystem::path complet = std::filesystem::absolute(chemin, ec);
    // Normalising works on the text alone: "/home/x/../b.equ" becomes "/home/b.equ" whether or not
    // that file exists.
    return ec ? chemin : complet.lexically_normal().string();
}

} // namespace kelvarin
