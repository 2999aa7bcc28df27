#include "commands/suppression.hpp"

#include "model/edition.hpp"
#include "model/tables.hpp"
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

// One record of the four tables the cascade walks, in walking order.
struct fiche_cascade {
    const std::string* identifiant;
    const array_composeurs* composeurs;
};

template <typename Table> void ajoute_fiches(const Table& table, std::vector<fiche_cascade>& f) {
    for (const auto& espece : table)
        f.push_back({&espece.identifiant, &espece.composeurs});
}

} // namespace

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
    // A species no reaction uses takes nothing with it: known without indexing every name.
    const bool utilise = std::any_of(fiches.begin(), fiches.end(), [&](const fiche_cascade& f) {
        return std::any_of(f.composeurs->begin(), f.composeurs->end(),
                           [&](const composeur& t) { return t.identifiant == identifiant; });
    });
    if (!utilise) return {identifiant};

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
    const index_inverse par_nom = inverse_usages(numeros.size(), usages);
    const std::vector<std::uint32_t>& debut = par_nom.debut;
    const std::vector<std::uint32_t>& utilisateurs = par_nom.utilisateurs;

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

index_inverse inverse_usages(std::size_t nombre,
                             const std::vector<std::pair<std::uint32_t, std::uint32_t>>& usages) {
    // One array sliced by what is used (counting sort): no vector per name, no hashing.
    index_inverse r;
    r.debut.assign(nombre + 1, 0);
    for (const auto& u : usages)
        ++r.debut[u.first + 1];
    for (std::size_t n = 1; n < r.debut.size(); ++n)
        r.debut[n] += r.debut[n - 1];
    r.utilisateurs.resize(usages.size());
    std::vector<std::uint32_t> place(r.debut.begin(), r.debut.end() - 1);
    for (const auto& u : usages)
        r.utilisateurs[place[u.first]++] = u.second;
    return r;
}

bool supprime_espece(document& doc, const std::string& identifiant) {
    return supprime_especes_document(doc, {identifiant}) > 0;
}

void supprime_especes(document& doc, const std::vector<std::string>& liste) {
    supprime_especes_document(doc, liste);
}

bool identifiant_existe(const document& doc, std::string_view identifiant) {
    bool trouve = false;
    pour_tables(doc, toutes_les_tables, [&](const auto& table, entier) {
        trouve = trouve || indice_exact(table, identifiant) != 0;
    });
    return trouve;
}

message_utilisateur message_aucune_espece(const std::string& identifiant) {
    return {"Aucune espèce de la base n'a l'identifiant " + guillemets(identifiant) + ".",
            "Attention !", "Choisissez l'espèce dans la liste, ou trouvez-la par une recherche."};
}

void commande_suppression(document& doc, interlocuteur& ui) {
    const std::optional<std::string> choix = ui.choisit_espece(titre_choix);
    if (!choix || choix->empty()) return;
    // A confirmation list holding a name that is no species would promise a deletion that
    // cannot happen.
    if (!identifiant_existe(doc, *choix)) {
        ui.affiche(message_aucune_espece(*choix));
        return;
    }
    const std::vector<std::string> liste = liste_suppression(doc, *choix);
    if (!ui.confirme_suppression(liste)) return;
    ui.curseur_occupe(true);
    supprime_especes(doc, liste);
    ui.curseur_occupe(false);
    ui.rend_compte(
        liste.size() == 1
            ? compte_rendu{liste.front() + " supprimée", "la suppression de " + liste.front()}
            : compte_rendu{std::to_string(liste.size()) + " espèces supprimées",
                           "la suppression de " + liste.front() + " et de " +
                               std::to_string(liste.size() - 1) +
                               (liste.size() == 2 ? " espèce formée" : " espèces formées") +
                               " à partir d'elle"});
}

} // namespace kelvarin
