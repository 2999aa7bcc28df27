/*
 * Reads a file of bounded size, works out its encoding from the bytes alone and turns it into
 * UTF-8 lines. `decode_texte` chains the steps: `lit_fichier` fetches the bytes, `decode_octets`
 * converts them as `detecte_encodage` decides, and `liste_lignes::decoupe` splits the result. Only
 * the reading can refuse a file, with a reason for the user; decoding replaces what it cannot
 * convert by U+FFFD.
 */
#include "formats/decodage.hpp"

#include "formats/ecriture_fichier.hpp"
#include "model/memoire.hpp"
#include "model/texte.hpp"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

// `substr` stops at the end of the text, so one shorter than the mark simply compares unequal.
bool commence_par(std::string_view octets, std::string_view marque) {
    return octets.substr(0, marque.size()) == marque;
}

using namespace std::string_view_literals;

// Windows-1252 from 0x80 to 0x9F; 0 where it assigns nothing. From 0xA0 it is ISO-8859-1.
constexpr char16_t windows_1252_80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, enough up to U+FFFF; the Windows-1252 conversion needs nothing
// higher.
void ajoute_utf8(std::string& sortie, char32_t c) {
    if (c < 0x80) {
        sortie += static_cast<char>(c);
    } else if (c < 0x800) {
        // For é, 0xE9: 0xC0 | 3 gives 0xC3, then 0x80 | 0x29 gives 0xA9.
        sortie += static_cast<char>(0xC0 | (c >> 6));
        sortie += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // For €, 0x20AC: the three bytes are 0xE2, 0x82 and 0xAC.
        sortie += static_cast<char>(0xE0 | (c >> 12));
        sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string depuis_windows_1252(std::string_view octets) {
    std::string sortie;
    // The extra eighth is an estimate for accented letters, which grow from one byte to two; the
    // string still grows if there are more.
    sortie.reserve(octets.size() + octets.size() / 8);
    for (const char o : octets) {
        // Where `char` is signed, 0xE9 would be negative and pass the test below for ASCII, hence
        // the cast.
        const auto b = static_cast<unsigned char>(o);
        if (b < 0x80)
            sortie += o;
        else if (b >= 0xA0)
            ajoute_utf8(sortie, b);
        else
            ajoute_utf8(sortie, windows_1252_80[b - 0x80] ? windows_1252_80[b - 0x80] : 0xFFFD);
    }
    return sortie;
}

} // namespace

// The tests run from the surest sign to the weakest. `longueur_marque` stays 0 unless a mark is
// found, and the caller must skip that many bytes.
encodage detecte_encodage(std::string_view octets, std::size_t& longueur_marque) {
    longueur_marque = 0;
    struct marque {
        std::string_view octets;
        encodage code;
    };
    // UTF-32 LE must be tested before UTF-16 LE: its mark begins with the same two bytes.
    static constexpr marque marques[] = {
        {"\xEF\xBB\xBF"sv, encodage::utf8},        {"\xFF\xFE\x00\x00"sv, encodage::utf32le},
        {"\x00\x00\xFE\xFF"sv, encodage::utf32be}, {"\xFF\xFE"sv, encodage::utf16le},
        {"\xFE\xFF"sv, encodage::utf16be},
    };
    for (const auto& m : marques) {
        if (commence_par(octets, m.octets)) {
            longueur_marque = m.octets.size();
            return m.code;
        }
    }
    // Zero bytes are looked for before UTF-8 is tried, because NUL is itself valid UTF-8: plain
    // ASCII saved as UTF-16 would otherwise pass for it. The final validity test covers all the
    // bytes, not just this start.
    const std::string_view debut = octets.substr(0, 2048);
    if (const auto paire = debut.find("\0\0"sv); paire != std::string_view::npos) {
        // "A" in UTF-32 LE is 41 00 00 00: the pair starts at p = 2, and 2 / 2 = 1 is odd. In BE,
        // 00 00 00 41 gives p = 1, and 1 / 2 = 0 is even.
        const std::size_t p = paire + 1; // 1-based
        return (p / 2) % 2 == 1 ? encodage::utf32le : encodage::utf32be;
    }
    if (const auto zero = debut.find('\0'); zero != std::string_view::npos) {
        // "A" is 41 00 in UTF-16 LE, so p = 2, and 00 41 in BE, so p = 1.
        const std::size_t p = zero + 1;
        return p % 2 == 1 ? encodage::utf16be : encodage::utf16le;
    }
    return est_utf8_valide(octets) ? encodage::utf8 : encodage::windows_1252;
}

std::string decode_octets(std::string octets) {
    std::size_t marque = 0;
    const encodage code = detecte_encodage(octets, marque);
    // A view into `octets`, which must stay unchanged for as long as `corps` is in use.
    const std::string_view corps = std::string_view(octets).substr(marque);
    QStringConverter::Encoding qt = QStringConverter::Utf8;
    switch (code) {
    case encodage::utf8:
        // Invalid sequences after a UTF-8 mark are replaced by U+FFFD, never kept as such.
        if (marque == 0) return octets;
        if (est_utf8_valide(corps)) {
            octets.erase(0, marque);
            return octets;
        }
        qt = QStringConverter::Utf8;
        break;
    case encodage::utf16le:
        qt = QStringConverter::Utf16LE;
        break;
    case encodage::utf16be:
        qt = QStringConverter::Utf16BE;
        break;
    case encodage::utf32le:
        qt = QStringConverter::Utf32LE;
        break;
    case encodage::utf32be:
        qt = QStringConverter::Utf32BE;
        break;
    case encodage::windows_1252:
        return depuis_windows_1252(corps);
    }
    // The whole text goes through in one call, so a sequence cut short at the end is an error at
    // once, not something kept for a later call.
    QStringDecoder decodeur(qt, QStringConverter::Flag::Stateless);
    const QString texte =
        decodeur(QByteArrayView(corps.data(), static_cast<qsizetype>(corps.size())));
    const QByteArray utf8 = texte.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Goes through `liste_lignes` so that lines are split by the same rule as in a load.
std::vector<std::string> decoupe_lignes(std::string_view texte) {
    return liste_lignes::decoupe(std::string(texte)).vers_vecteur();
}

std::optional<std::string> lit_fichier(const std::string& chemin, std::string* raison) {
    // Callers that want no explanation pass a null `raison`, hence the test.
    const auto refuse = [&](std::string pourquoi) -> std::optional<std::string> {
        if (raison) *raison = std::move(pourquoi);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse("Lecture impossible : " + raison_systeme(errno) + ".");
    // Closes the descriptor on every return from here on.
    struct fermeture {
        int fd;
        ~fermeture() { ::close(fd); }
    } garde{fd};
    struct stat etat {};
    // The opened descriptor is examined, not the path, so kind and size belong to the very file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &etat) != 0)
        return refuse("Lecture impossible : " + raison_systeme(errno) + ".");
    if (S_ISDIR(etat.st_mode)) return refuse("C'est un dossier, pas un fichier.");
    // A device such as /dev/zero never ends, and a FIFO may never send anything.
    if (!S_ISREG(etat.st_mode))
        return refuse("Ce n'est pas un fichier ordinaire (tube, périphérique ou socket).");
    const std::string trop_grand = "Le fichier pèse plus de " +
                                   std::to_string(taille_maximale_fichier / (1024 * 1024)) +
                                   " Mio : ce ne peut pas être une base.";
    if (static_cast<std::uint64_t>(etat.st_size) > taille_maximale_fichier)
        return refuse(trop_grand);
    // The file may still grow while it is read: never past the limit.
    std::string contenu;
    // Reserving the full size first spares reallocations while reading, and gives `pages_larges`
    // the buffer before anything is written to it.
    contenu.reserve(static_cast<std::size_t>(etat.st_size));
    pages_larges(contenu.data(), contenu.capacity());
    char tampon[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0) {
            // A signal interrupted the call before any byte arrived, so the read is tried again.
            if (errno == EINTR) continue;
            return refuse("Lecture impossible : " + raison_systeme(errno) + ".");
        }
        if (n == 0) break;
        contenu.append(tampon, static_cast<std::size_t>(n));
        // A file of exactly the limit is accepted. One that grows past it is refused after at most
        // one extra buffer of 64 KiB.
        if (contenu.size() > taille_maximale_fichier) return refuse(trop_grand);
    }
    return contenu;
}

message_utilisateur impossible_de_charger(const std::string& nom, std::string detail) {
    return {"Impossible de charger " + nom, "Hélas...", std::move(detail)};
}

std::variant<liste_lignes, message_utilisateur> decode_texte(const std::string& chemin) {
    std::string raison;
    auto octets = lit_fichier(chemin, &raison);
    if (!octets) return impossible_de_charger(chemin, std::move(raison));
    // The bytes are moved in, so a UTF-8 file is not duplicated on its way to being split.
    return liste_lignes::decoupe(decode_octets(std::move(*octets)));
}

} // namespace kelvarin
