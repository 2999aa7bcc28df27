#include "formats/atomes.hpp"

#include "formats/decodage.hpp"

#include <charconv>
#include <filesystem>

namespace kelvarin {

namespace {

// The atomic number line: blanks first, then a decimal integer; the rest is ignored.
entier numero_de_ligne(std::string_view ligne) {
    while (!ligne.empty() && (ligne.front() == ' ' || ligne.front() == '\t'))
        ligne.remove_prefix(1);
    entier n = 0;
    const auto r = std::from_chars(ligne.data(), ligne.data() + ligne.size(), n);
    return r.ec == std::errc() ? n : 0;
}

// Up to two characters, counted as UTF-8 characters so that a symbol never ends mid-letter.
std::string deux_caracteres(std::string_view ligne) {
    std::size_t fin = 0;
    for (int car = 0; car < 2 && fin < ligne.size(); ++car) {
        ++fin;
        while (fin < ligne.size() && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80)
            ++fin;
    }
    return std::string(ligne.substr(0, fin));
}

} // namespace

message_utilisateur message_atomes_absents(std::string detail) {
    return {"Fichier des atomes non trouvé...", "Hélas !", std::move(detail)};
}

void lit_atomes_texte(document& doc, std::string_view contenu) {
    doc.table_periodique = {};
    // No character-set conversion: bytes as stored, only the line ends are cut.
    const auto lignes = decoupe_lignes(contenu);
    for (std::size_t i = 0; i < lignes.size(); i += 3) {
        const entier n = numero_de_ligne(lignes[i]);
        if (n < 1 || n > taille_table_periodique) continue;
        atome& a = doc.table_periodique[n - 1];
        a.numero = n;
        a.symbole = i + 1 < lignes.size() ? deux_caracteres(lignes[i + 1]) : std::string();
        a.libelle = i + 2 < lignes.size() ? lignes[i + 2] : std::string();
    }
}

std::optional<message_utilisateur> lit_atomes(document& doc, const std::string& chemin) {
    std::string raison;
    const auto contenu = lit_fichier(chemin, &raison);
    if (!contenu) {
        // "Fichier des atomes non trouvé..." already says all there is to say about a missing file.
        std::error_code ec;
        if (!std::filesystem::exists(chemin, ec)) raison.clear();
        return message_atomes_absents(raison);
    }
    lit_atomes_texte(doc, *contenu);
    return std::nullopt;
}

} // namespace kelvarin
