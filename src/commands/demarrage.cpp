#include "commands/demarrage.hpp"

namespace kelvarin {

issue_demarrage demarre(document& doc, const std::string& chemin_atomes,
                        const std::function<std::optional<std::string>()>& choisit_base,
                        const std::function<void(const message_utilisateur&)>& montre) {
    for (;;) {
        const std::optional<std::string> chemin = choisit_base();
        if (!chemin || chemin->empty()) return {false, 0};
        const resultat_chargement r = charge_document(doc, chemin_atomes, *chemin);
        for (const auto& m : r.messages)
            montre(m);
        switch (r.issue) {
        case resultat_chargement::etat::reussi:
            return {true, 0};
        case resultat_chargement::etat::atomes_absents:
        case resultat_chargement::etat::base_absente:
            return {false, 0};
        case resultat_chargement::etat::base_illisible:
            break; // offer the dialog again
        }
    }
}

} // namespace kelvarin
