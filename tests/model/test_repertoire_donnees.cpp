// Where the programs look for atomes.ato: the build tree keeps it beside them, an install or the
// Debian package in ../share/kelvarin.

#include "formats/chargement.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin::test_repertoire_donnees {
namespace {

namespace fs = std::filesystem;

struct dossier_temporaire {
    fs::path chemin = fs::temp_directory_path() /
                      ("kelvarin_repertoire_" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    dossier_temporaire() { fs::create_directories(chemin / "bin"); }
    ~dossier_temporaire() { fs::remove_all(chemin); }
    void cree(const fs::path& relatif) const {
        fs::create_directories((chemin / relatif).parent_path());
        std::ofstream(chemin / relatif) << "1\nH\nHydrogène\n";
    }
};

TEST(repertoire_donnees, arbre_de_construction_garde_ses_fichiers_a_cote_du_programme) {
    dossier_temporaire d;
    d.cree("bin/atomes.ato");
    d.cree("share/kelvarin/atomes.ato"); // an older install must not win over the build
    EXPECT_EQ(repertoire_donnees(d.chemin / "bin"), (d.chemin / "bin").string() + "/");
}

TEST(repertoire_donnees, installation_les_range_dans_share_kelvarin) {
    dossier_temporaire d;
    d.cree("share/kelvarin/atomes.ato");
    EXPECT_EQ(repertoire_donnees(d.chemin / "bin"),
              (d.chemin / "share" / "kelvarin").string() + "/");
}

TEST(repertoire_donnees, sans_fichier_des_atomes_le_message_nomme_le_dossier_du_programme) {
    dossier_temporaire d;
    EXPECT_EQ(repertoire_donnees(d.chemin / "bin"), (d.chemin / "bin").string() + "/");
}

} // namespace
} // namespace kelvarin::test_repertoire_donnees
