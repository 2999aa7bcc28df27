#include "commands/modification.hpp"

#include "model/blocs.hpp"
#include "model/edition.hpp"
#include "model/edition_blocs.hpp"
#include "model/nombres.hpp"

#include <algorithm>
#include <optional>
#include <span>

namespace kelvarin {

namespace {

// The chooser keeps the caption it was designed with.
constexpr const char* titre_choix = "Choix de l'élément à modifier";

// The lookups give a position counted from 1, so 0 means that the table has no such species; one
// hit in any of the four tables is enough to refuse the name.
bool identifiant_pris(const document& doc, const std::string& texte) {
    return doc.indice_base(texte) != 0 || doc.indice_aqueux(texte) != 0 ||
           doc.indice_mineral(texte) != 0 || doc.indice_organique(texte) != 0;
}

// The record code of the item chosen in a drop-down list; nullopt when out of range.
std::optional<entier> code_choisi(std::span<const article_liste> articles, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge position.
    if (index < 0 || static_cast<std::size_t>(index) >= articles.size()) return std::nullopt;
    return articles[static_cast<std::size_t>(index)].code;
}

} // namespace

message_utilisateur message_espece_inconnue(const std::string& identifiant) {
    return {"Aucune espèce modifiable de la base n'a l'identifiant « " + identifiant + " ».",
            titre_attention, "Choisissez l'espèce dans la liste, ou trouvez-la par une recherche."};
}

message_utilisateur message_identifiant_vide(const std::string& identifiant) {
    return {"Une espèce ne peut pas avoir un identifiant vide : elle garde l'identifiant « " +
                identifiant + " ».",
            titre_attention,
            {}};
}

liste_messages stocke_modification(document& doc, etat_commandes& etat, fiche_espece& fiche) {
    liste_messages messages;
    const place_espece place = place_identifiant(doc, etat.identifiant_a_modifier);
    if (place.table == table_aucune) return messages;
    const entier table = place.table;
    const bool base = table == table_de_base;
    // Only what the user changed from what the dialog showed is written: a field left alone
    // keeps its line as it is in the file («8.450» is shown 8.45, and must stay 8.450).
    const fiche_espece montree = remplit_fiche(doc, place);
    auto garde = [&](std::optional<message_utilisateur> m) {
        if (m) messages.push_back(std::move(*m));
    };

    // A number or a name is compared as it would be written: blanks pasted around the value
    // shown are no change.
    auto change = [](const champ_fiche& a, const champ_fiche& b, sorte_valeur sorte) {
        return valeur_ecrite(a.texte, sorte) != valeur_ecrite(b.texte, sorte);
    };
    // The identifier shown and left alone is no rename, even when the file holds it with
    // blanks around: viewing a species changes nothing.
    const std::string nouveau(valeur_ecrite(fiche.identifiant.texte, sorte_valeur::identifiant));
    if (fiche.identifiant.texte != etat.identifiant_a_modifier &&
        nouveau != etat.identifiant_a_modifier) {
        if (nouveau.empty())
            messages.push_back(message_identifiant_vide(etat.identifiant_a_modifier));
        else if (identifiant_pris(doc, nouveau))
            messages.push_back({message_identifiant_utilise, titre_helas, {}});
        else if (auto refus = renomme_espece(doc, table, place.position, nouveau))
            messages.push_back(*refus);
        else
            etat.identifiant_a_modifier = nouveau;
        fiche.identifiant.texte = etat.identifiant_a_modifier;
    }

    if (!fiche.synonyme.texte.empty() && fiche.synonyme.texte != montree.synonyme.texte)
        garde(modifie_synonyme(doc, table, place.position, fiche.synonyme.texte));

    if (fiche.formule.actif && !fiche.formule.texte.empty() && !base &&
        change(fiche.formule, montree.formule, sorte_valeur::identifiant))
        garde(modifie_formule(doc, table, place.position, fiche.formule.texte));

    if (fiche.conductivite.actif && table != table_minerale &&
        change(fiche.conductivite, montree.conductivite, sorte_valeur::nombre))
        garde(modifie_conductivite(doc, table, place.position, fiche.conductivite.texte));

    bool a_deriver = false;
    const bool log_k_change = !base && !fiche.log_k.texte.empty() &&
                              change(fiche.log_k, montree.log_k, sorte_valeur::log_k);
    if (log_k_change) {
        garde(modifie_log_k(doc, table, place.position, fiche.log_k.texte));
        a_deriver = true;
    }
    if (!base && fiche.paires_actives) {
        liste_messages refus;
        if (remplace_paires_log_k(doc, place, montree.paires_log_k, fiche.paires_log_k,
                                  log_k_change, refus))
            a_deriver = true;
        messages.insert(messages.end(), refus.begin(), refus.end());
    }
    if (!base && fiche.enthalpie.actif &&
        change(fiche.enthalpie, montree.enthalpie, sorte_valeur::nombre))
        garde(modifie_enthalpie(doc, table, place.position, fiche.enthalpie.texte));

    if (fiche.rayon.actif && table != table_minerale &&
        change(fiche.rayon, montree.rayon, sorte_valeur::nombre))
        garde(modifie_rayon(doc, table, place.position, fiche.rayon.texte));

    if ((table == table_de_base || table == table_aqueuse) &&
        fiche.sous_type_non_organique.index != montree.sous_type_non_organique.index)
        if (const auto code = code_choisi(articles_sous_type, fiche.sous_type_non_organique.index))
            garde(modifie_sous_type(doc, table, place.position, *code));

    if (table == table_organique &&
        fiche.sous_type_organique.index != montree.sous_type_organique.index)
        if (const auto code = code_choisi(articles_genre, fiche.sous_type_organique.index))
            garde(modifie_genre(doc, table, place.position, *code));

    if (etat.reaction_modifiee && !base) {
        garde(remplace_reaction(doc, table, place.position, etat.composeurs_reaction));
        a_deriver = true;
    }
    // The free enthalpy and atoms derived from the log K and the reaction follow them now, here
    // and in every species formed from this one.
    if (a_deriver) recalcule_especes(doc, {{table, place.position}});
    return messages;
}

void commande_modification(document& doc, etat_commandes& etat, interlocuteur& ui) {
    etat.mode_ajout = false;
    etat.reaction_modifiee = false;
    const std::optional<std::string> choix = ui.choisit_espece(titre_choix);
    if (!choix || choix->empty()) return;
    modifie_espece(doc, etat, ui, *choix);
}

void modifie_espece(document& doc, etat_commandes& etat, interlocuteur& ui,
                    const std::string& identifiant) {
    etat.mode_ajout = false;
    // A flag left true by an earlier edit would make stocke_modification replace this species'
    // reaction with the terms still in `etat`.
    etat.reaction_modifiee = false;
    const place_espece place = place_identifiant(doc, identifiant);
    if (place.table == table_aucune) {
        ui.affiche(message_espece_inconnue(identifiant));
        return;
    }
    etat.identifiant_a_modifier = identifiant;
    fiche_espece fiche = remplit_fiche(doc, place);
    if (!ui.edite_espece(fiche, etat)) return;
    // Read before the writes, so that an OK that changed nothing is not announced as a
    // modification.
    const auto revision = doc.revision;
    for (const message_utilisateur& m : stocke_modification(doc, etat, fiche))
        ui.affiche(m);
    if (doc.revision != revision) {
        // Named as it is now: a renamed species is found under its new identifier.
        const std::string nom =
            place_identifiant(doc, fiche.identifiant.texte).table != table_aucune
                ? fiche.identifiant.texte
                : identifiant;
        ui.rend_compte({nom + " modifiée", "la modification de " + nom});
    }
}

} // namespace kelvarin
