// The export writes the whole .dat or nothing: each refusal leaves the destination as it was.

#include "commands/export_phreeqc.hpp"
#include "commun/base_comparaison.hpp"
#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin {
namespace test_export_phreeqc {
namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller reads it. Opening truncates, so earlier content is replaced.
void ecrit(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
}

TEST(exporte_phreeqc, ecrit_le_fichier_et_rend_le_rapport) {
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath("base.dat").toStdString();
    const document doc = test::document_depuis(test::base_comparee());
    const auto issue = exporte_phreeqc(doc, chemin, false);
    ASSERT_TRUE(std::holds_alternative<rapport_ecriture_phreeqc>(issue));
    EXPECT_EQ(std::get<rapport_ecriture_phreeqc>(issue).mineraux, 1u);
    const auto octets = lit_fichier(chemin);
    ASSERT_TRUE(octets);
    // The first and last lines together show that the file is complete, not cut short.
    EXPECT_TRUE(octets->starts_with("# Base PHREEQC écrite par Kelvarin"));
    EXPECT_TRUE(octets->ends_with("END\n"));
    // Replaced when asked, and only then.
    ecrit(chemin, "ancien");
    EXPECT_TRUE(
        std::holds_alternative<rapport_ecriture_phreeqc>(exporte_phreeqc(doc, chemin, true)));
    // Equality with the first export shows that nothing of "ancien" remains and that the same
    // document gives the same bytes twice.
    EXPECT_EQ(lit_fichier(chemin), octets);
}

TEST(exporte_phreeqc, refus_sans_rien_ecrire) {
    QTemporaryDir dossier;
    const std::string existant = dossier.filePath("existant.dat").toStdString();
    ecrit(existant, "ancien contenu");
    // A path whose parent is a regular file, so no directory can hold the destination.
    const std::string dans_un_fichier = existant + "/sous.dat";
    const std::string absent = dossier.filePath("absent/x.dat").toStdString();
    const std::string non_resolue_chemin = dossier.filePath("non_resolue.dat").toStdString();
    const document bonne = test::document_depuis(test::base_comparee());
    // Turns the term H[+] of one composition into Xx[+], which names no species; that single
    // change is the 1 counted in the expected refusal.
    const document non_resolue = test::document_depuis(
        test::remplace(test::base_comparee(), "1\nHCO3[-]\n1\nH[+]\n</Composition>",
                       "1\nHCO3[-]\n1\nXx[+]\n</Composition>"));
    // Overwriting is allowed in every row but the first, so the other refusals cannot come from
    // the existing-file rule. `doc` is a reference: both documents must outlive the table.
    const struct {
        const char* nom;
        const document& doc;
        std::string chemin;
        bool ecrase;
        std::string texte;
    } cas[] = {
        {"fichier existant", bonne, existant, false,
         "Le fichier " + existant + " existe déjà : il n'a pas été remplacé."},
        {"dossier absent", bonne, absent, true, "Le fichier " + absent + " n'a pas pu être écrit"},
        {"chemin sous un fichier", bonne, dans_un_fichier, true, "Le fichier " + dans_un_fichier},
        {"chemin vide", bonne, "", true, "Aucun fichier de destination n'a été donné."},
        {"espèce non résolue", non_resolue, non_resolue_chemin, true,
         "La base a 1 espèce(s) non résolue(s) : rien n'a été écrit."},
    };
    for (const auto& c : cas) {
        const auto issue = exporte_phreeqc(c.doc, c.chemin, c.ecrase);
        // `refus` points into `issue` and is valid only within this turn of the loop.
        const auto* refus = std::get_if<message_utilisateur>(&issue);
        ASSERT_TRUE(refus) << c.nom;
        EXPECT_EQ(refus->titre, "Export PHREEQC impossible") << c.nom;
        // Only the start is compared, which leaves room for a cause after the path; the name in
        // the failure message tells the rows apart.
        EXPECT_TRUE(refus->texte.starts_with(c.texte)) << c.nom << " : " << refus->texte;
    }
    EXPECT_EQ(lit_fichier(existant), "ancien contenu");
    EXPECT_FALSE(fs::exists(non_resolue_chemin));
    EXPECT_FALSE(fs::exists(absent));
    // No temporary file left behind by any refusal.
    std::size_t fichiers = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dossier.path().toStdString()))
        ++fichiers;
    // The one entry is existant.dat. The listing does not descend, but a created "absent" folder
    // or a leftover beside the file would raise the count.
    EXPECT_EQ(fichiers, 1u);
}

} // namespace
} // namespace test_export_phreeqc
} // namespace kelvarin
