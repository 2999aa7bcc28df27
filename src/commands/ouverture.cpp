/*
 * Loads the requested base into a separate document and swaps it in only once closing the open one
 * is allowed; also keeps the recent paths, latest first.
 */
#include "commands/ouverture.hpp"

#include "formats/chargement.hpp"

#include <algorithm>
#include <utility>

namespace kelvarin {

issue_ouverture
ouvre_base(document& doc, interlocuteur& qui, const std::string& chemin_atomes,
           const std::string& chemin,
           const std::function<reponse_fermeture(const message_utilisateur&)>& demande,
           const horloge& h) {
    // Read first: a file that does not open must not cost the user a question, let alone the
    // base he was working on.
    document nouveau;
    qui.curseur_occupe(true);
    const resultat_chargement r = charge_document(nouveau, chemin_atomes, chemin);
    qui.curseur_occupe(false);
    if (r.fatal()) {
        for (const message_utilisateur& m : r.messages)
            qui.affiche(m);
        return issue_ouverture::illisible;
    }
    // On refusal `nouveau` is dropped and its non-fatal messages are never shown.
    if (!fermeture_permise(doc, qui, demande, h)) return issue_ouverture::gardee;
    doc = std::move(nouveau);
    for (const message_utilisateur& m : r.messages)
        qui.affiche(m);
    // Read after the move, so the name is the new base's.
    qui.rend_compte({"Base ouverte : " + doc.nom_fichier_base, ""});
    return issue_ouverture::ouverte;
}

void bases_recentes::ajoute(const std::string& chemin) {
    if (chemin.empty()) return;
    // Removing first prevents duplicates: adding C to A, B, C gives C, A, B.
    retire(chemin);
    liste_.insert(liste_.begin(), chemin);
    // The oldest paths sit at the end, so they are the ones cut.
    if (liste_.size() > taille_) liste_.resize(taille_);
}

void bases_recentes::retire(const std::string& chemin) {
    // Paths match as exact text, so two spellings of one file are separate entries.
    liste_.erase(std::remove(liste_.begin(), liste_.end(), chemin), liste_.end());
}

} // namespace kelvarin
