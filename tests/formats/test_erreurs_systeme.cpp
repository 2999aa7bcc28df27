/*
 * Checks the French reasons given for system errors and for files that cannot be read. Two tests
 * call raison_systeme with errno constants, one set with known wordings and one number that falls
 * back to the numbered form. The last goes through lit_fichier on real paths in a scratch folder,
 * where the optional result and the reason text must agree.
 */
#include "formats/decodage.hpp"
#include "formats/erreurs_systeme.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace kelvarin {
namespace test_erreurs_systeme {
namespace {

TEST(raison_systeme, erreurs_courantes_en_francais) {
    const struct {
        int numero;
        const char* texte;
    } cas[] = {
        {ENOENT, "fichier ou dossier introuvable"},
        {EACCES, "permission refusée"},
        {EPERM, "permission refusée"},
        {EISDIR, "c'est un dossier, pas un fichier"},
        {ENOSPC, "disque plein"},
        {EROFS, "système de fichiers en lecture seule"},
        {EIO, "erreur d'entrée-sortie du disque"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(raison_systeme(c.numero), c.texte) << c.numero;
}

// An error without our own words still says which one it is, and never in the system's English.
TEST(raison_systeme, autre_erreur_garde_son_numero) {
    const std::string texte = raison_systeme(EOVERFLOW);
    // The number is taken from the constant because errno values differ between platforms.
    EXPECT_EQ(texte, "erreur système n° " + std::to_string(EOVERFLOW));
}

// The reason a load shows under "Impossible de charger".
TEST(lit_fichier, dit_pourquoi_un_fichier_ne_se_lit_pas) {
    // The process number keeps two runs at the same time from sharing, and deleting, one folder.
    const std::filesystem::path dossier =
        std::filesystem::temp_directory_path() / ("kelvarin_lecture_" + std::to_string(getpid()));
    std::filesystem::create_directories(dossier);
    const std::string lisible = (dossier / "lisible.equ").string();
    std::ofstream(lisible) << "<Base>\n";
    const std::string vide = (dossier / "vide.equ").string();
    std::ofstream{vide};
    const struct {
        std::string chemin;
        std::string raison;
    } cas[] = {
        {lisible, ""},
        {vide, ""},
        {(dossier / "absent.equ").string(), "Lecture impossible : fichier ou dossier introuvable."},
        {dossier.string(), "C'est un dossier, pas un fichier."},
        {lisible + "/base.equ", "Lecture impossible : un élément du chemin n'est pas un dossier."},
    };
    for (const auto& c : cas) {
        std::string raison;
        // An empty expected reason means success, so an empty file must give a value, not a
        // failure.
        EXPECT_EQ(lit_fichier(c.chemin, &raison).has_value(), c.raison.empty()) << c.chemin;
        EXPECT_EQ(raison, c.raison) << c.chemin;
    }
    std::filesystem::remove_all(dossier);
}

} // namespace
} // namespace test_erreurs_systeme
} // namespace kelvarin
