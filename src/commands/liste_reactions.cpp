#include "commands/liste_reactions.hpp"

#include "chem/equilibrage.hpp"
#include "commands/interlocuteur.hpp"
#include "model/edition.hpp"
#include "model/edition_blocs.hpp"
#include "model/nombres.hpp"

#include <algorithm>

namespace kelvarin {

namespace {

template <typename Table>
void ajoute_lignes(const Table& table, entier code, const std::string& identifiant,
                   std::vector<ligne_reaction>& lignes) {
    entier position = 0;
    for (const auto& espece : table) {
        ++position;
        const bool utilise =
            espece.identifiant == identifiant ||
            std::any_of(espece.composeurs.begin(), espece.composeurs.end(),
                        [&](const composeur& t) { return t.identifiant == identifiant; });
        if (!utilise) continue;
        lignes.push_back({espece.identifiant, texte_reaction(espece.identifiant, espece.composeurs),
                          decimal(espece.log_k), code, position});
    }
}

} // namespace

std::vector<ligne_reaction> lignes_reactions(const document& doc, const std::string& identifiant) {
    std::vector<ligne_reaction> lignes;
    ajoute_lignes(doc.table_aqueux, table_aqueuse, identifiant, lignes);
    ajoute_lignes(doc.table_mineraux, table_minerale, identifiant, lignes);
    ajoute_lignes(doc.table_organiques, table_organique, identifiant, lignes);
    return lignes;
}

std::size_t ecrit_log_k(document& doc, const std::vector<ligne_reaction>& lignes,
                        const std::vector<std::string>& textes, interlocuteur& ui) {
    std::size_t ecrites = 0;
    std::vector<std::pair<entier, entier>> changees;
    for (std::size_t r = 0; r < lignes.size() && r < textes.size(); ++r) {
        // A row left as it was shown is not written: its text may be a value nobody typed (a
        // block without log K at 25 °C shows 0) or a rounding of more digits than it shows.
        if (textes[r] == lignes[r].log_k || !lit_reel(textes[r])) continue;
        // The row's own record, not a lookup by its identifier: the lookups also answer to a
        // brute formula, and two tables may hold the same identifier, so a lookup could write
        // one species' log K into another's block.
        ui.curseur_occupe(true);
        const std::optional<message_utilisateur> message =
            modifie_log_k(doc, lignes[r].table, lignes[r].position, textes[r]);
        ui.curseur_occupe(false);
        ++ecrites;
        changees.emplace_back(lignes[r].table, lignes[r].position);
        if (message) ui.affiche(*message);
    }
    // The free enthalpies follow the new log K now, not at the next load.
    recalcule_especes(doc, changees);
    return ecrites;
}

void commande_liste_reactions(document& doc, interlocuteur& ui) {
    const std::optional<std::string> choix = ui.choisit_espece(titre_choix_reactions);
    if (!choix || choix->empty()) return;
    const std::vector<ligne_reaction> lignes = lignes_reactions(doc, *choix);
    if (lignes.empty()) return;
    const std::optional<std::vector<std::string>> textes = ui.edite_log_k(*choix, lignes);
    if (!textes) return;
    ecrit_log_k(doc, lignes, *textes, ui);
}

} // namespace kelvarin
