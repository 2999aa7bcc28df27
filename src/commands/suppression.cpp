#include "commands/suppression.hpp"

#include "model/texte.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// One record of the four tables the cascade walks, in walking order.
struct fiche_cascade {
    const std::string* identifiant;
    const array_composeurs* composeurs;
};

template <typename Table> void ajoute_fiches(const Table& table, std::vector<fiche_cascade>& f) {
    for (const auto& espece : table)
        f.push_back({&espece.identifiant, &espece.composeurs});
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
    // The list is the one that passes over the four tables would build: each pass walks the
    // records in table order and lists a record as soon as one of its terms names a listed
    // species, so that a record listed earlier in a pass already counts for the records after
    // it, and passes repeat until one lists nothing. Walking every record once per pass costs a
    // pass per backward link, which a long backward chain makes quadratic. Here only the records
    // a listing reaches are visited: through a reverse index (name -> records using it), a
    // record placed after the one just listed is due later in the same pass, one placed before
    // it in the next pass.
    std::vector<fiche_cascade> fiches;
    fiches.reserve(doc.table_aqueux.size() + doc.table_mineraux.size() +
                   doc.table_organiques.size() + doc.table_gazeux.size());
    ajoute_fiches(doc.table_aqueux, fiches);
    ajoute_fiches(doc.table_mineraux, fiches);
    ajoute_fiches(doc.table_organiques, fiches);
    ajoute_fiches(doc.table_gazeux, fiches);

    // Names become numbers once, so that the walk below never hashes a string.
    std::unordered_map<std::string_view, std::uint32_t> numeros;
    numeros.reserve(2 * fiches.size() + 1);
    const auto numero = [&](std::string_view nom) {
        return numeros.try_emplace(nom, static_cast<std::uint32_t>(numeros.size())).first->second;
    };
    const std::uint32_t choisi = numero(identifiant);
    std::vector<std::uint32_t> nom_fiche(fiches.size());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> usages; // (name used, record)
    for (std::uint32_t f = 0; f < fiches.size(); ++f) {
        nom_fiche[f] = numero(*fiches[f].identifiant);
        for (const composeur& terme : *fiches[f].composeurs)
            usages.emplace_back(numero(terme.identifiant), f);
    }
    // The records using each name, in one array sliced by name (counting sort).
    std::vector<std::uint32_t> debut(numeros.size() + 1, 0);
    for (const auto& u : usages)
        ++debut[u.first + 1];
    for (std::size_t n = 1; n < debut.size(); ++n)
        debut[n] += debut[n - 1];
    std::vector<std::uint32_t> utilisateurs(usages.size());
    {
        std::vector<std::uint32_t> place(debut.begin(), debut.end() - 1);
        for (const auto& u : usages)
            utilisateurs[place[u.first]++] = u.second;
    }

    std::vector<std::string> liste{identifiant};
    std::vector<bool> liste_nom(numeros.size(), false);
    liste_nom[choisi] = true;
    // Each record is due at most once: the first time it is due is the earliest, and it is then
    // either listed or found to carry a name listed before it, for good.
    std::vector<bool> prevue(fiches.size(), false);
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> passe;
    std::vector<std::uint32_t> suivante;
    const auto rend_dus = [&](std::uint32_t nom, std::int64_t position) {
        for (std::uint32_t k = debut[nom]; k < debut[nom + 1]; ++k) {
            const std::uint32_t u = utilisateurs[k];
            if (prevue[u]) continue;
            prevue[u] = true;
            if (static_cast<std::int64_t>(u) > position)
                passe.push(u);
            else
                suivante.push_back(u);
        }
    };
    rend_dus(choisi, -1);
    while (!passe.empty() || !suivante.empty()) {
        if (passe.empty()) {
            passe = decltype(passe)(std::greater<>(), std::move(suivante));
            suivante = {};
        }
        const std::uint32_t f = passe.top();
        passe.pop();
        if (liste_nom[nom_fiche[f]]) continue;
        liste_nom[nom_fiche[f]] = true;
        liste.push_back(*fiches[f].identifiant);
        rend_dus(nom_fiche[f], f);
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
