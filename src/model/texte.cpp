#include "model/texte.hpp"

#include "model/parallele.hpp"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace kelvarin {

std::string repli_casse(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()))
        .toCaseFolded()
        .toStdString();
}

bool egaux_sans_casse(std::string_view a, std::string_view b) {
    // Nearly every identifier is ASCII: compared without building a folded copy.
    if (est_ascii(a) && est_ascii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (minuscule_ascii(a[k]) != minuscule_ascii(b[k])) return false;
        return true;
    }
    return repli_casse(a) == repli_casse(b);
}

namespace {

bool est_utf8_valide_seul(std::string_view octets) {
    // Hand-written because it runs over the whole file on every load; decoding through
    // QString would double the memory of a large base just to learn a yes or no.
    const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
    const auto* const fin = p + octets.size();
    while (p < fin) {
        // A base is nearly all ASCII: eight such bytes at a time.
        while (fin - p >= 8) {
            std::uint64_t huit;
            std::memcpy(&huit, p, 8);
            if (huit & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p == fin) break;
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int suite = 0;
        unsigned min = 0, valeur = 0;
        if ((c & 0xE0) == 0xC0) {
            suite = 1, min = 0x80, valeur = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            suite = 2, min = 0x800, valeur = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            suite = 3, min = 0x10000, valeur = c & 0x07;
        } else {
            return false;
        }
        if (fin - p <= suite) return false;
        for (int k = 1; k <= suite; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            valeur = (valeur << 6) | (p[k] & 0x3F);
        }
        if (valeur < min || valeur > 0x10FFFF || (valeur >= 0xD800 && valeur <= 0xDFFF))
            return false;
        p += suite + 1;
    }
    return true;
}

} // namespace

bool est_utf8_valide(std::string_view octets) {
    // A large file is checked in parts at once, each cut moved past the continuation bytes of
    // a character so that none lies across it.
    const auto coupure = [&](std::size_t p) {
        for (int k = 0;
             k < 3 && p < octets.size() && (static_cast<unsigned char>(octets[p]) & 0xC0) == 0x80;
             ++k)
            ++p;
        return p;
    };
    constexpr std::size_t octets_par_tache = 64;
    const std::size_t parts = nombre_de_parts(octets.size(), seuil_parallele * octets_par_tache);
    std::vector<std::uint8_t> valides(parts, 1);
    en_parts(octets.size(), parts, [&](std::size_t part, std::size_t a, std::size_t b) {
        const std::size_t debut = a == 0 ? 0 : coupure(a);
        const std::size_t fin = b == octets.size() ? b : coupure(b);
        valides[part] = est_utf8_valide_seul(octets.substr(debut, fin - debut)) ? 1 : 0;
    });
    return std::all_of(valides.begin(), valides.end(), [](std::uint8_t v) { return v != 0; });
}

namespace {

// The code point at `i` of valid UTF-8 and its length in bytes.
std::pair<char32_t, std::size_t> point_de_code(std::string_view t, std::size_t i) {
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned c = octet(i);
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    if (i + n > t.size()) n = 1;
    char32_t valeur = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k)
        valeur = (valeur << 6) | (octet(i + k) & 0x3F);
    return {valeur, n};
}

bool invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

} // namespace

std::optional<char32_t> caractere_invisible(std::string_view texte) {
    for (std::size_t i = 0; i < texte.size();) {
        const unsigned char c = static_cast<unsigned char>(texte[i]);
        // Printable ASCII, nearly every byte of an identifier, is settled without decoding.
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        const auto [point, longueur] = point_de_code(texte, i);
        if (invisible(point)) return point;
        i += longueur;
    }
    return std::nullopt;
}

std::string nom_caractere(char32_t c) {
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "U+%04X", static_cast<unsigned>(c));
    return tampon;
}

std::string cle_ressemblance(std::string_view identifiant) {
    std::string sans;
    bool blanc = false;
    for (std::size_t i = 0; i < identifiant.size();) {
        const auto [point, longueur] = point_de_code(identifiant, i);
        const std::string_view morceau = identifiant.substr(i, longueur);
        i += longueur;
        if (point == ' ' || point == 0xA0 || point == '\t') {
            blanc = true;
            continue;
        }
        if (invisible(point)) continue;
        if (blanc && !sans.empty()) sans += ' ';
        blanc = false;
        sans += morceau;
    }
    return est_ascii(sans) ? minuscules_ascii(sans) : repli_casse(sans);
}

} // namespace kelvarin
