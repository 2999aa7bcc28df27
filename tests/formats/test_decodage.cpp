#include "commun/fixtures.hpp"
#include "formats/atomes.hpp"
#include "formats/decodage.hpp"
#include "formats/lecture_base.hpp"
#include "model/texte.hpp"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace kelvarin {
namespace test_decodage {
namespace {

using namespace std::string_literals;

std::string encode(const std::string& utf8, QStringConverter::Encoding codage, bool marque) {
    QStringEncoder encodeur(codage, marque ? QStringConverter::Flag::WriteBom
                                           : QStringConverter::Flag::Default);
    const QByteArray octets = encodeur(QString::fromStdString(utf8));
    return std::string(octets.constData(), static_cast<std::size_t>(octets.size()));
}

const std::string texte_accentue = "<Identifiant>\nacide éthanoïque\nFe[3+] ≠ Ω\n";
const std::vector<std::string> lignes_attendues = {"<Identifiant>", "acide éthanoïque",
                                                   "Fe[3+] ≠ Ω"};

TEST(decode_octets, chaque_encodage_donne_le_meme_utf8) {
    const struct {
        const char* nom;
        QStringConverter::Encoding codage;
        bool marque;
        encodage attendu;
    } cas[] = {
        {"UTF-8", QStringConverter::Utf8, false, encodage::utf8},
        {"UTF-8 BOM", QStringConverter::Utf8, true, encodage::utf8},
        {"UTF-16 LE BOM", QStringConverter::Utf16LE, true, encodage::utf16le},
        {"UTF-16 BE BOM", QStringConverter::Utf16BE, true, encodage::utf16be},
        {"UTF-16 LE", QStringConverter::Utf16LE, false, encodage::utf16le},
        {"UTF-16 BE", QStringConverter::Utf16BE, false, encodage::utf16be},
        {"UTF-32 LE BOM", QStringConverter::Utf32LE, true, encodage::utf32le},
        {"UTF-32 BE BOM", QStringConverter::Utf32BE, true, encodage::utf32be},
        {"UTF-32 LE", QStringConverter::Utf32LE, false, encodage::utf32le},
        {"UTF-32 BE", QStringConverter::Utf32BE, false, encodage::utf32be},
    };
    for (const auto& c : cas) {
        const std::string octets = encode(texte_accentue, c.codage, c.marque);
        std::size_t marque = 99;
        EXPECT_EQ(detecte_encodage(octets, marque), c.attendu) << c.nom;
        EXPECT_EQ(marque > 0, c.marque) << c.nom;
        EXPECT_EQ(decoupe_lignes(decode_octets(octets)), lignes_attendues) << c.nom;
    }
}

TEST(decode_octets, windows_1252_quand_l_utf8_est_invalide) {
    // 8-bit French text saved on Windows: read as ISO-8859-1, its apostrophes, dashes, euro signs
    // and ellipses became invisible C1 control characters that every later save carried.
    const struct {
        const char* nom;
        std::string octets;
        std::string attendu;
    } cas[] = {
        {"lettres accentuées, comme en ISO-8859-1", "acide \xE9thano\xEFque\n",
         "acide éthanoïque\n"},
        {"apostrophe et tirets",
         "l\x92"
         "acide \x96 \x97 fin",
         "l’acide – — fin"},
        {"euro, points de suspension, guillemets", "\x80 \x85 \x93x\x94 \x84y\x91", "€ … “x” „y‘"},
        {"ligatures et lettres d'Europe centrale", "\x8C\x9C \x8A\x9A \x8E\x9E \x9F \x83",
         "Œœ Šš Žž Ÿ ƒ"},
        {"octets sans caractère : U+FFFD, jamais un caractère de contrôle", "\x81\x8D\x8F\x90\x9D",
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"espace insécable et dernier octet", "\xA0\xFF", "\u00A0ÿ"},
        {"un octet de tête UTF-8 seul fait tout le texte 8 bits", "déjà \xC3", "dÃ©jÃ\u00A0 Ã"},
        {"fins de ligne gardées", "a\x92\r\nb\x96\rc\n", "a’\r\nb–\rc\n"},
    };
    for (const auto& c : cas) {
        std::size_t marque = 99;
        EXPECT_EQ(detecte_encodage(c.octets, marque), encodage::windows_1252) << c.nom;
        EXPECT_EQ(marque, 0u) << c.nom;
        EXPECT_EQ(decode_octets(c.octets), c.attendu) << c.nom;
    }
    // No byte of an 8-bit text comes back as a C1 control character (U+0080..U+009F).
    std::string tous;
    for (int b = 1; b < 256; ++b)
        tous += static_cast<char>(b);
    const std::string decode = decode_octets(tous);
    ASSERT_TRUE(est_utf8_valide(decode));
    for (int c1 = 0x80; c1 <= 0x9F; ++c1)
        EXPECT_EQ(decode.find(std::string("\xC2") + static_cast<char>(c1)), std::string::npos)
            << c1;
    // Overlong and surrogate forms are not UTF-8 either.
    EXPECT_FALSE(est_utf8_valide("\xC0\xAF"));
    EXPECT_FALSE(est_utf8_valide("\xED\xA0\x80"));
    EXPECT_FALSE(est_utf8_valide("\xE2\x82"));
    EXPECT_TRUE(est_utf8_valide("≠ Ω 𝄞"));
}

// A large text is checked in two parts at once: a character of one to four bytes, valid or cut
// short, at every place around the middle must get the answer of the one check.
TEST(est_utf8_valide, coupe_en_deux_comme_d_un_seul_tenant) {
    const std::string morceaux[] = {
        "é", "≠", "𝄞", "\xE2\x82", "\x82", "\xF0\x9D\x84", "\x80\x80\x80\x80"};
    for (const std::string& m : morceaux) {
        for (std::size_t devant = 120; devant < 136; ++devant) {
            const std::string texte = std::string(devant, 'a') + m + std::string(130, 'b');
            const bool seul = est_utf8_valide(texte);
            const test::seuil_parallele_abaisse abaisse;
            EXPECT_EQ(est_utf8_valide(texte), seul) << devant << " " << m;
        }
    }
}

TEST(decode_octets, zero_apres_2048_octets_ne_change_pas_l_encodage) {
    const std::string octets = std::string(2048, 'a') + "\0\0b"s;
    std::size_t marque = 0;
    EXPECT_EQ(detecte_encodage(octets, marque), encodage::utf8);
}

TEST(decoupe_lignes, cr_lf_lf_et_cr) {
    const struct {
        std::string texte;
        std::vector<std::string> lignes;
    } cas[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\r", {"a", ""}},
        {"", {}},
        {"\n", {""}},
    };
    // Each case alone and, with the threshold lowered, cut in two parts indexed by two threads.
    for (const std::size_t seuil : {seuil_parallele, std::size_t{1}}) {
        const test::seuil_parallele_abaisse abaisse(seuil);
        for (const auto& c : cas)
            EXPECT_EQ(decoupe_lignes(c.texte), c.lignes) << c.texte;
    }
    // Line ends are searched sixteen bytes at a time: each case again at every place against
    // those boundaries, a CR LF split across two of them included.
    for (const auto& c : cas) {
        for (std::size_t decalage = 1; decalage <= 40; ++decalage) {
            const std::string devant(decalage, 'x');
            std::vector<std::string> attendues = c.lignes;
            if (attendues.empty())
                attendues.push_back(devant);
            else
                attendues.front() = devant + attendues.front();
            EXPECT_EQ(decoupe_lignes(devant + c.texte), attendues) << decalage << " " << c.texte;
        }
    }
}

TEST(decoupe_lignes, texte_long_aux_trois_fins_de_ligne) {
    std::string texte;
    std::vector<std::string> attendues;
    for (int k = 0; k < 3000; ++k) {
        const std::string ligne(static_cast<std::size_t>(k % 23), static_cast<char>('a' + k % 26));
        texte += ligne + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
        attendues.push_back(ligne);
    }
    EXPECT_EQ(decoupe_lignes(texte), attendues);
    // Cut in two parts wherever the middle falls: on a CR, on the LF of a CR LF, on a letter.
    for (std::size_t retire = 0; retire < 80; ++retire) {
        const std::string_view debut = std::string_view(texte).substr(0, texte.size() - retire);
        const std::vector<std::string> seul = decoupe_lignes(debut);
        const test::seuil_parallele_abaisse abaisse;
        EXPECT_EQ(decoupe_lignes(debut), seul) << retire;
    }
}

TEST(decode_texte, fichiers_reels_utf16_et_latin1) {
    const std::vector<std::string> attendues = {"<Identifiant>", "acide éthanoïque"};
    for (const char* nom : {"utf16le_bom.txt", "iso8859_1.txt"}) {
        const auto lignes = decode_texte(test::chemin_donnees_tests(nom));
        ASSERT_TRUE(std::holds_alternative<liste_lignes>(lignes)) << nom;
        EXPECT_EQ(std::get<liste_lignes>(lignes), attendues) << nom;
    }
    EXPECT_TRUE(std::holds_alternative<message_utilisateur>(decode_texte("/nonexistent/base.equ")));
}

// A FIFO used to block the start-up forever, /dev/zero to eat all memory, and a huge file to
// be read whole before it was refused: each is now refused before a byte is read, by the base
// reader and the atoms reader alike.
TEST(lit_fichier, refuse_d_emblee_ce_qui_n_est_pas_une_base) {
    QTemporaryDir temporaire;
    const std::string dossier = temporaire.path().toStdString();
    const std::string tube = dossier + "/tube.equ";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const std::string enorme = dossier + "/enorme.equ";
    {
        // Sparse: it takes no room on disk, only its size says it is too large.
        std::ofstream(enorme, std::ios::binary) << "<Version>\n";
        std::filesystem::resize_file(enorme, taille_maximale_fichier + 1);
    }
    const std::string non_ordinaire =
        "Ce n'est pas un fichier ordinaire (tube, périphérique ou socket).";
    const struct {
        std::string chemin;
        std::string raison;
    } cas[] = {
        {tube, non_ordinaire},
        {"/dev/zero", non_ordinaire},
        {dossier, "C'est un dossier, pas un fichier."},
        {enorme, "Le fichier pèse plus de 256 Mio : ce ne peut pas être une base."},
        {dossier + "/absent.equ", "Lecture impossible : fichier ou dossier introuvable."},
    };
    for (const auto& c : cas) {
        const auto lu = decode_texte(c.chemin);
        ASSERT_TRUE(std::holds_alternative<message_utilisateur>(lu)) << c.chemin;
        EXPECT_EQ(std::get<message_utilisateur>(lu).detail, c.raison) << c.chemin;

        // A missing file is "not found", with its own messages tested elsewhere.
        if (c.chemin == dossier + "/absent.equ") continue;
        document doc;
        EXPECT_EQ(lit_atomes(doc, c.chemin), message_atomes_absents(c.raison)) << c.chemin;

        const resultat_chargement r =
            charge_document(doc, test::chemin_donnees("atomes.ato"), c.chemin);
        EXPECT_EQ(r.issue, resultat_chargement::etat::base_illisible) << c.chemin;
        ASSERT_EQ(r.messages.size(), 1u) << c.chemin;
        EXPECT_EQ(r.messages[0].texte, "Impossible de charger " + c.chemin);
        EXPECT_EQ(r.messages[0].detail, c.raison);
    }
}

} // namespace
} // namespace test_decodage
} // namespace kelvarin
