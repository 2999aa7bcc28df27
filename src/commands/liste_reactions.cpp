#include "commands/liste_reactions.hpp"

#include "chem/equilibrage.hpp"
#include "commands/interlocuteur.hpp"
#include "model/edition.hpp"
#include "model/edition_blocs.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <utility>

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

bool log_k_lisible(const std::string& texte) {
    return lit_reel(texte).has_value() &&
           !refus_valeur(texte, "Le log K", true, sorte_valeur::log_k);
}

namespace {

// Blanks pasted around the value shown are no change.
bool log_k_change(const std::string& tape, const std::string& montre) {
    return valeur_ecrite(tape, sorte_valeur::log_k) != valeur_ecrite(montre, sorte_valeur::log_k);
}

} // namespace

issue_abandon abandon_log_k(const std::vector<ligne_reaction>& lignes,
                            const std::vector<std::string>& textes,
                            const std::function<reponse_saisie(const message_utilisateur&)>& demande) {
    bool change = lignes.size() != textes.size();
    for (std::size_t r = 0; !change && r < textes.size(); ++r)
        change = log_k_change(textes[r], lignes[r].log_k);
    return abandon_saisie(change, demande);
}

std::optional<message_utilisateur> refus_log_k(const std::vector<ligne_reaction>& lignes,
                                               const std::vector<std::string>& textes) {
    std::vector<std::string> illisibles, hors_limites;
    std::optional<message_utilisateur> premier_hors_limites;
    for (std::size_t r = 0; r < lignes.size() && r < textes.size(); ++r) {
        if (!log_k_change(textes[r], lignes[r].log_k)) continue;
        if (!lit_reel(textes[r])) {
            illisibles.push_back(guillemets(lignes[r].espece) + " : " + guillemets(textes[r]));
        } else if (auto m = refus_valeur(textes[r], "Le log K", true, sorte_valeur::log_k)) {
            hors_limites.push_back(guillemets(lignes[r].espece) + " : " + m->texte);
            if (!premier_hors_limites) premier_hors_limites = std::move(m);
        }
    }
    if (illisibles.empty() && !hors_limites.empty()) {
        std::string detail;
        for (const std::string& ligne : hors_limites)
            detail += (detail.empty() ? "" : "\n") + ligne;
        return message_utilisateur{(hors_limites.size() == 1
                                        ? premier_hors_limites->texte
                                        : std::to_string(hors_limites.size()) +
                                              " log K dépassent les limites des nombres que le "
                                              "programme calcule.") +
                                       " Rien n'a été enregistré.",
                                   "Attention !", detail};
    }
    if (illisibles.empty()) return std::nullopt;
    std::string detail;
    for (const std::string& ligne : illisibles)
        detail += (detail.empty() ? "" : "\n") + ligne;
    // A French keyboard types a decimal comma; the file, like every number of the program,
    // takes a point, and saying so is what the user needs to correct the cells.
    return message_utilisateur{
        (illisibles.size() == 1
             ? std::string("Ce log K n'est pas un nombre")
             : std::to_string(illisibles.size()) + " log K ne sont pas des nombres") +
            " ; rien n'a été enregistré. Le séparateur décimal est le point : 8.48, et non 8,48.",
        "Attention !", detail};
}

namespace {

// The notices of a validation, one box whatever their number: validating thousands of rows
// must not open thousands of boxes. The first few species are named in the text, every one
// in the detail.
std::optional<message_utilisateur>
resume_avis(const std::vector<std::pair<std::string, message_utilisateur>>& avis) {
    if (avis.empty()) return std::nullopt;
    if (avis.size() == 1) return avis.front().second;
    constexpr std::size_t nommees = 5;
    // The model tells an added "25" pair as an information; anything else is a refusal.
    const bool tous_ajouts = std::all_of(avis.begin(), avis.end(), [](const auto& a) {
        return a.second.titre == titre_information;
    });
    std::string noms;
    for (std::size_t i = 0; i < avis.size() && i < nommees; ++i)
        noms += (i ? ", " : "") + guillemets(avis[i].first);
    if (avis.size() > nommees) noms += "…";
    std::string detail;
    for (const auto& [espece, message] : avis)
        detail += (detail.empty() ? "" : "\n") +
                  (tous_ajouts ? espece : guillemets(espece) + " : " + message.texte);
    const std::string compte = std::to_string(avis.size());
    if (tous_ajouts)
        return message_utilisateur{compte +
                                       " blocs n'avaient pas de log K à 25 °C : la valeur "
                                       "y a été ajoutée (" +
                                       noms + ").",
                                   avis.front().second.titre, detail};
    return message_utilisateur{compte + " log K ont demandé votre attention (" + noms + ").",
                               "Attention !", detail};
}

} // namespace

std::size_t ecrit_log_k(document& doc, const std::vector<ligne_reaction>& lignes,
                        const std::vector<std::string>& textes, interlocuteur& ui) {
    if (auto refus = refus_log_k(lignes, textes)) {
        ui.affiche(*refus);
        return 0;
    }
    std::size_t ecrites = 0;
    std::vector<std::pair<entier, entier>> changees;
    std::vector<std::pair<std::string, message_utilisateur>> avis;
    for (std::size_t r = 0; r < lignes.size() && r < textes.size(); ++r) {
        // A row left as it was shown is not written: its text may be a value nobody typed (a
        // block without log K at 25 °C shows 0) or a rounding of more digits than it shows.
        if (!log_k_change(textes[r], lignes[r].log_k)) continue;
        // The row's own record, not a lookup by its identifier: the lookups also answer to a
        // brute formula, and two tables may hold the same identifier, so a lookup could write
        // one species' log K into another's block.
        ui.curseur_occupe(true);
        const std::optional<message_utilisateur> message =
            modifie_log_k(doc, lignes[r].table, lignes[r].position, textes[r]);
        ui.curseur_occupe(false);
        ++ecrites;
        changees.emplace_back(lignes[r].table, lignes[r].position);
        if (message) avis.emplace_back(lignes[r].espece, *message);
    }
    // The free enthalpies follow the new log K now, not at the next load.
    recalcule_especes(doc, changees);
    if (auto resume = resume_avis(avis)) ui.affiche(*resume);
    return ecrites;
}

void commande_liste_reactions(document& doc, interlocuteur& ui) {
    const std::optional<std::string> choix = ui.choisit_espece(titre_choix_reactions);
    if (!choix || choix->empty()) return;
    const std::vector<ligne_reaction> lignes = lignes_reactions(doc, *choix);
    if (lignes.empty()) return;
    const std::optional<std::vector<std::string>> textes = ui.edite_log_k(*choix, lignes);
    if (!textes) return;
    const auto revision = doc.revision;
    const std::size_t ecrites = ecrit_log_k(doc, lignes, *textes, ui);
    if (doc.revision == revision || ecrites == 0) return;
    if (ecrites == 1) {
        std::string espece;
        for (std::size_t r = 0; r < lignes.size() && r < textes->size(); ++r)
            if (log_k_change((*textes)[r], lignes[r].log_k)) espece = lignes[r].espece;
        ui.rend_compte(
            {"Log K de " + espece + " modifié", "la modification du log K de " + espece});
    } else {
        ui.rend_compte({std::to_string(ecrites) + " log K modifiés",
                        "la modification de " + std::to_string(ecrites) + " log K"});
    }
}

} // namespace kelvarin
