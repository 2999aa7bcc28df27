#include "formats/ecriture_base.hpp"

#include "formats/coherence.hpp"

#include <cstdint>

namespace kelvarin {

std::uint64_t taille_octets_lignes(const liste_lignes& lignes) {
    std::uint64_t taille = 0;
    for (const auto& l : lignes)
        taille += l.size() + 1;
    return taille;
}

std::string octets_lignes(const liste_lignes& lignes) {
    std::string octets;
    octets.reserve(static_cast<std::size_t>(taille_octets_lignes(lignes)));
    for (const auto& l : lignes) {
        octets += l;
        octets += '\n';
    }
    return octets;
}

std::variant<std::string, message_utilisateur> octets_a_ecrire(document& doc, const horloge& h) {
    // The bytes checked are those of the stamped lines, the very bytes the file will hold.
    estampille avant = estampille_version_date(doc, h);
    auto octets = octets_verifies(doc);
    if (std::holds_alternative<message_utilisateur>(octets))
        reprend_estampille(doc, std::move(avant));
    return octets;
}

std::optional<std::string> ecrit_lignes(const liste_lignes& lignes, const std::string& chemin) {
    return ecrit_fichier(chemin, octets_lignes(lignes));
}

} // namespace kelvarin
