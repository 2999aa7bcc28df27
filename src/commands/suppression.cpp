#include "commands/suppression.hpp"

#include "model/texte.hpp"

#include <algorithm>
#include <unordered_set>

namespace kelvarin {

namespace {

// The chooser keeps the caption it was designed with when a command does not give its own.
constexpr const char* titre_choix = "Choix de l'élément à modifier";

// Lines that belong to the next block or close the base: the search for "</Element>" must
// stop there, or a malformed block would take its neighbour's lines with it.
bool hors_du_bloc(const std::string& ligne) {
    return contient(ligne, "<Element>") || contient(ligne, "<Identifiant>") ||
           contient(ligne, "</Base>");
}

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

template <typename Table> void retire_premier(Table& table, const std::string& identifiant) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const auto& e) { return e.identifiant == identifiant; });
    if (it != table.end()) table.erase(it);
}

} // namespace

bloc_espece localise_bloc(const std::vector<std::string>& lignes, const std::string& identifiant) {
    for (std::size_t k = 1; k < lignes.size(); ++k) {
        if (lignes[k] != identifiant || lignes[k - 1] != "<Identifiant>") continue;
        if (k < 2 || !contient(lignes[k - 2], "<Element>")) return {bloc_espece::etat::sans_fin};
        for (std::size_t e = k + 1; e < lignes.size(); ++e) {
            if (lignes[e] == "</Element>") return {bloc_espece::etat::trouve, k - 2, e};
            if (hors_du_bloc(lignes[e])) break;
        }
        return {bloc_espece::etat::sans_fin};
    }
    return {};
}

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
    const bloc_espece bloc = localise_bloc(doc.lignes_base, identifiant);
    if (bloc.issue != bloc_espece::etat::trouve) return false;

    // The record to remove is the one this block describes: the first of that identifier in the
    // table its kind word names. The table lookups would also match a brute formula and could
    // take another species' record, and a gas kept in its table after its block is gone would
    // come back at the next rebuild of the lines.
    const std::size_t ligne_genre = bloc.debut + 5;
    const std::string genre = ligne_genre < bloc.fin ? doc.lignes_base[ligne_genre] : "";
    if (genre == "de_base")
        retire_premier(doc.table_base, identifiant);
    else if (genre == "aqueux")
        retire_premier(doc.table_aqueux, identifiant);
    else if (genre == "mineral")
        retire_premier(doc.table_mineraux, identifiant);
    else if (genre == "organique")
        retire_premier(doc.table_organiques, identifiant);
    else if (genre == "gazeux")
        retire_premier(doc.table_gazeux, identifiant);

    doc.lignes_base.erase(doc.lignes_base.begin() + static_cast<std::ptrdiff_t>(bloc.debut),
                          doc.lignes_base.begin() + static_cast<std::ptrdiff_t>(bloc.fin) + 1);
    const auto entree =
        std::find(doc.liste_identifiants.begin(), doc.liste_identifiants.end(), identifiant);
    if (entree != doc.liste_identifiants.end()) doc.liste_identifiants.erase(entree);
    return true;
}

liste_messages supprime_especes(document& doc, const std::vector<std::string>& liste) {
    std::string sans_fin;
    int nombre_sans_fin = 0;
    for (const std::string& identifiant : liste) {
        if (localise_bloc(doc.lignes_base, identifiant).issue != bloc_espece::etat::sans_fin)
            continue;
        sans_fin += (nombre_sans_fin++ == 0 ? "« " : ", « ") + identifiant + " »";
    }
    if (nombre_sans_fin > 0)
        return {{"Suppression refusée : la ligne \"</Element>\" manque " +
                     std::string(nombre_sans_fin == 1 ? "au bloc de " : "aux blocs de ") +
                     sans_fin + " dans la base.",
                 "Attention !",
                 "Aucune espèce n'a été supprimée : corrigez d'abord le fichier de la base."}};
    for (const std::string& identifiant : liste)
        supprime_espece(doc, identifiant);
    return {};
}

void commande_suppression(document& doc, interlocuteur& ui) {
    const std::optional<std::string> choix = ui.choisit_espece(titre_choix);
    if (!choix || choix->empty()) return;
    const std::vector<std::string> liste = liste_suppression(doc, *choix);
    if (!ui.confirme_suppression(liste)) return;
    ui.curseur_occupe(true);
    const liste_messages refus = supprime_especes(doc, liste);
    ui.curseur_occupe(false);
    for (const message_utilisateur& m : refus)
        ui.affiche(m);
}

} // namespace kelvarin
