#include "commands/modification.hpp"

#include "model/blocs.hpp"
#include "model/edition.hpp"
#include "model/nombres.hpp"

#include <variant>

namespace kelvarin {

namespace {

// The chooser keeps the caption it was designed with.
constexpr const char* titre_choix = "Choix de l'élément à modifier";

// Changes the record at `place` through the document's own edit, whatever its type.
template <typename F> void modifie(document& doc, place_espece place, F&& f) {
    modifie_enregistrement(doc, place.table, place.position,
                           [&](enregistrement& e) { std::visit(f, e); });
}

bool identifiant_pris(const document& doc, const std::string& texte) {
    return doc.indice_base(texte) != 0 || doc.indice_aqueux(texte) != 0 ||
           doc.indice_mineral(texte) != 0 || doc.indice_organique(texte) != 0;
}

// The file word of the chosen item; "(Aucun)" deletes the item from the block.
void stocke_sous_type(document& doc, place_espece place, std::span<const article_liste> articles,
                      int index, std::string_view balise, std::string_view fermeture) {
    if (index < 0 || static_cast<std::size_t>(index) >= articles.size()) return;
    const article_liste& choix = articles[static_cast<std::size_t>(index)];
    if (index == 0)
        retire_item(doc, place.table, place.position, balise);
    else
        ecrit_valeur_balisee(doc, place.table, place.position, balise, fermeture, choix.mot,
                             {balises::fin_synonyme, balises::fin_type});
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

    if (fiche.identifiant.texte != etat.identifiant_a_modifier) {
        const std::string& nouveau = fiche.identifiant.texte;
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

    if (!fiche.synonyme.texte.empty()) {
        modifie(doc, place, [&](auto& r) { r.synonyme = fiche.synonyme.texte; });
        ecrit_valeur_balisee(doc, table, place.position, balises::synonyme, balises::fin_synonyme,
                             fiche.synonyme.texte, {balises::fin_type});
    }

    if (fiche.formule.actif && !fiche.formule.texte.empty() && !base) {
        modifie(doc, place, [&](auto& r) {
            if constexpr (requires { r.formule_brute; }) r.formule_brute = fiche.formule.texte;
        });
        ecrit_valeur_balisee(doc, table, place.position, balises::formule, balises::fin_formule,
                             fiche.formule.texte,
                             {balises::fin_conductivite, balises::fin_charge, balises::fin_genre,
                              balises::fin_soustype, balises::fin_synonyme, balises::fin_type});
    }

    // The dialog accepted only numbers; the line keeps the text as typed («8.30»).
    if (const auto x = lit_reel(fiche.conductivite.texte);
        fiche.conductivite.actif && x && table != table_minerale) {
        modifie(doc, place, [&](auto& r) {
            if constexpr (requires { r.conductivite; }) r.conductivite = *x;
        });
        ecrit_valeur_balisee(doc, table, place.position, balises::conductivite,
                             balises::fin_conductivite, fiche.conductivite.texte,
                             {balises::fin_charge, balises::fin_genre, balises::fin_soustype,
                              balises::fin_synonyme, balises::fin_type});
    }

    if (!base && !fiche.log_k.texte.empty())
        if (auto m = modifie_log_k(doc, table, place.position, fiche.log_k.texte))
            messages.push_back(*m);

    if (const auto x = lit_reel(fiche.rayon.texte);
        fiche.rayon.actif && x && table != table_minerale) {
        modifie(doc, place, [&](auto& r) {
            if constexpr (requires { r.rayon; }) r.rayon = *x;
        });
        ecrit_valeur_balisee(
            doc, table, place.position, balises::rayon, balises::fin_rayon, fiche.rayon.texte,
            {balises::fin_representant, "</Massemolaire>", balises::fin_atomes,
             balises::fin_formule, balises::fin_conductivite, balises::fin_charge});
    }

    if (table == table_de_base || table == table_aqueuse) {
        const int index = fiche.sous_type_non_organique.index;
        if (index >= 0 && static_cast<std::size_t>(index) < articles_sous_type.size()) {
            const entier code = articles_sous_type[static_cast<std::size_t>(index)].code;
            modifie(doc, place, [&](auto& r) {
                if constexpr (requires { r.sous_type; }) r.sous_type = code;
            });
            stocke_sous_type(doc, place, articles_sous_type, index, balises::soustype,
                             balises::fin_soustype);
        }
    }

    if (table == table_organique) {
        const int index = fiche.sous_type_organique.index;
        if (index >= 0 && static_cast<std::size_t>(index) < articles_genre.size()) {
            const entier code = articles_genre[static_cast<std::size_t>(index)].code;
            modifie(doc, place, [&](auto& r) {
                if constexpr (requires { r.genre; }) r.genre = code;
            });
            stocke_sous_type(doc, place, articles_genre, index, balises::genre, balises::fin_genre);
        }
    }

    if (etat.reaction_modifiee && !base)
        if (auto m = remplace_reaction(doc, table, place.position, etat.composeurs_reaction))
            messages.push_back(*m);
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
    etat.reaction_modifiee = false;
    const place_espece place = place_identifiant(doc, identifiant);
    if (place.table == table_aucune) {
        ui.affiche(message_espece_inconnue(identifiant));
        return;
    }
    etat.identifiant_a_modifier = identifiant;
    fiche_espece fiche = remplit_fiche(doc, place);
    if (!ui.edite_espece(fiche, etat)) return;
    for (const message_utilisateur& m : stocke_modification(doc, etat, fiche))
        ui.affiche(m);
}

} // namespace kelvarin
