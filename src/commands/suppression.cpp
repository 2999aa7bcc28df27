#include "commands/suppression.hpp"

#include "model/edition.hpp"

#include <unordered_set>

namespace kelvarin {

namespace {

// The chooser keeps the caption it was designed with when a command does not give its own.
constexpr const char* titre_choix = "Choix de l'élément à modifier";

template <typename Table>
void ajoute_utilisateurs(const Table& table, std::vector<std::string>& liste,
                         std::unordered_set<std::string>& listes, bool& ajout) {
    for (const auto& espece : table) {
        if (listes.contains(espece.identifiant)) continue;
        for (const composeur& terme : espece.composeurs) {
            if (!listes.contains(terme.identifiant)) continue;
            liste.push_back(espece.identifiant);
            listes.insert(espece.identifiant);
            ajout = true;
            break;
        }
    }
}

} // namespace

std::vector<std::string> liste_suppression(const document& doc, const std::string& identifiant) {
    std::vector<std::string> liste{identifiant};
    std::unordered_set<std::string> listes{identifiant};
    // A species appended during a pass already counts for the records after it in that pass;
    // passes repeat so that records placed before the species they use are reached too.
    for (bool ajout = true; ajout;) {
        ajout = false;
        ajoute_utilisateurs(doc.table_aqueux, liste, listes, ajout);
        ajoute_utilisateurs(doc.table_mineraux, liste, listes, ajout);
        ajoute_utilisateurs(doc.table_organiques, liste, listes, ajout);
        ajoute_utilisateurs(doc.table_gazeux, liste, listes, ajout);
    }
    return liste;
}

bool supprime_espece(document& doc, const std::string& identifiant) {
    return supprime_especes_document(doc, {identifiant}) > 0;
}

void supprime_especes(document& doc, const std::vector<std::string>& liste) {
    supprime_especes_document(doc, liste);
}

void commande_suppression(document& doc, interlocuteur& ui) {
    const std::optional<std::string> choix = ui.choisit_espece(titre_choix);
    if (!choix || choix->empty()) return;
    const std::vector<std::string> liste = liste_suppression(doc, *choix);
    if (!ui.confirme_suppression(liste)) return;
    ui.curseur_occupe(true);
    supprime_especes(doc, liste);
    ui.curseur_occupe(false);
}

} // namespace kelvarin
