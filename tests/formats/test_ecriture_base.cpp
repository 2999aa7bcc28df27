#include "commun/fixtures.hpp"
#include "model/blocs_ecrits.hpp"
#include "formats/chargement.hpp"
#include "formats/coherence.hpp"
#include "formats/decodage.hpp"
#include "formats/ecriture_base.hpp"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelvarin {
namespace test_ecriture_base {
namespace {

using test::aout_2023;
using test::bloc;
using test::fixe;
using test::lignes;

std::string nouvel_entete() {
    return test::entete(5, "5-8-23 14:03:07");
}

TEST(texte_date_heure, jour_et_mois_sans_zero_annee_sur_deux_chiffres_minuit_sans_heure) {
    const struct {
        instant t;
        const char* attendu;
    } cas[] = {
        {{2023, 8, 5, 14, 3, 7}, "5-8-23 14:03:07"},
        {{2023, 8, 5, 0, 0, 0}, "5-8-23"}, // midnight: no time at all
        {{2023, 8, 5, 0, 0, 1}, "5-8-23 00:00:01"},
        {{2023, 8, 5, 0, 1, 0}, "5-8-23 00:01:00"},
        {{2009, 12, 31, 23, 59, 59}, "31-12-09 23:59:59"},
        {{2100, 1, 1, 9, 5, 0}, "1-1-00 09:05:00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(texte_date_heure(c.t), c.attendu) << c.attendu;
}

TEST(octets_lignes, utf8_sans_marque_et_lf_apres_chaque_ligne) {
    EXPECT_EQ(octets_lignes({"<Version>", "éthanol", ""}), "<Version>\néthanol\n\n");
    EXPECT_EQ(octets_lignes({}), "");
}

TEST(reconstruit_lignes, tables_dans_l_ordre_gaz_a_la_fin_entete_neuf) {
    // Lines outside the header and the blocks are not carried over.
    document doc = test::document_depuis(
        "avant l'en-tête\n" + test::entete(4) + bloc("CO2(g)", "gazeux") + bloc("H[+]", "de_base") +
        bloc("Acetate[-]", "organique") + bloc("Calcite", "mineral") + bloc("OH[-]", "aqueux") +
        bloc("O2(g)", "gazeux") + bloc("Na[+]", "de_base") + "</Base>\naprès la base\n");
    // Records moved as the sort moves them: whole, their block position with them.
    std::swap(doc.table_base[0], doc.table_base[1]);
    std::swap(doc.table_gazeux[0], doc.table_gazeux[1]);

    EXPECT_TRUE(reconstruit_lignes(doc, copie_des_tables(doc), fixe(aout_2023)).empty());

    EXPECT_EQ(octets_lignes(doc.lignes_base),
              nouvel_entete() + bloc("Na[+]", "de_base") + bloc("H[+]", "de_base") +
                  bloc("OH[-]", "aqueux") + bloc("Calcite", "mineral") +
                  bloc("Acetate[-]", "organique") + bloc("O2(g)", "gazeux") +
                  bloc("CO2(g)", "gazeux") + "</Base>\n");
    EXPECT_EQ(doc.version_base, 5);
    EXPECT_EQ(doc.date_base, "1-1-26 10:00:00") << "only a save changes the date of the base";
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
}

// The rebuild once stopped at the first entry without a whole block and left the lines cut
// short, so that a save wrote half a base. A record that has no block (one made in memory
// only) is left out of the lines and named; the others are all written.
TEST(reconstruit_lignes, enregistrement_sans_bloc_ignore_sans_couper_les_lignes) {
    const std::string a = bloc("A", "aqueux"), c = bloc("C", "aqueux");
    document doc = test::document_depuis(test::entete(4) + a + c + "</Base>\n");
    doc.table_aqueux.insert(doc.table_aqueux.begin() + 1, element_aqueux{.identifiant = "B"});

    const std::vector<entree_ignoree> ignorees =
        reconstruit_lignes(doc, copie_des_tables(doc), fixe(aout_2023));

    ASSERT_EQ(ignorees.size(), 1u);
    EXPECT_EQ(ignorees[0].table, table_aqueuse);
    EXPECT_EQ(ignorees[0].identifiant, "B");
    EXPECT_EQ(octets_lignes(doc.lignes_base), nouvel_entete() + a + c + "</Base>\n");
}

TEST(reconstruit_lignes, especes_de_meme_nom_gardent_chacune_leur_bloc) {
    // An aqueous species and a gas of one name, and two solids of one name whose blocks
    // differ: each record takes its own block, and no block is written twice.
    const std::string gaz = bloc("CO2", "gazeux"), aqueux = bloc("CO2", "aqueux");
    const std::string solide_1 = bloc("Calcite", "mineral");
    std::string solide_2 = solide_1;
    solide_2.replace(solide_2.find("\n1\n25\n"), 6, "\n2\n25\n");
    document doc =
        test::document_depuis(test::entete(4) + gaz + solide_1 + aqueux + solide_2 + "</Base>\n");

    EXPECT_TRUE(reconstruit_lignes(doc, copie_des_tables(doc), fixe(aout_2023)).empty());
    EXPECT_EQ(octets_lignes(doc.lignes_base),
              nouvel_entete() + aqueux + solide_1 + solide_2 + gaz + "</Base>\n");
}

// The save writes the version and the date on the lines the reader took them from, and no
// other: a "<Date>" item standing before "<Version>" once received the version.
TEST(estampille_version_date, lignes_lues_par_le_lecteur_et_elles_seules) {
    const struct {
        const char* nom;
        std::string avant;
        std::string apres;
    } cas[] = {
        {"exact header", "<Version>\n7\n</Version>\n<Date>\nvieux\n</Date>\n<Base>\n",
         "<Version>\n8\n</Version>\n<Date>\n5-8-23 14:03:07\n</Date>\n<Base>\n"},
        {"tag lines with extra characters",
         "titre\n  <Version>\n7\n</Version>\n<Date> du jour\nvieux\n</Date>\n<Base>\n",
         "titre\n  <Version>\n8\n</Version>\n<Date> du jour\n5-8-23 14:03:07\n</Date>\n<Base>\n"},
        {"date before version",
         "<Date>\nancienne\n</Date>\n<Version>\n7\n</Version>\n<Date>\nvieux\n</Date>\n<Base>\n",
         "<Date>\nancienne\n</Date>\n<Version>\n8\n</Version>\n<Date>\n5-8-23 14:03:07\n</Date>\n"
         "<Base>\n"},
    };
    for (const auto& c : cas) {
        document doc = test::document_depuis(c.avant + "</Base>\n");
        estampille_version_date(doc, fixe(aout_2023));
        EXPECT_EQ(octets_lignes(doc.lignes_base), c.apres + "</Base>\n") << c.nom;
        EXPECT_EQ(doc.version_base, 8) << c.nom;
        EXPECT_EQ(doc.date_base, "5-8-23 14:03:07") << c.nom;
        const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
        EXPECT_EQ(relu.version_base, 8) << c.nom;
        EXPECT_EQ(relu.date_base, "5-8-23 14:03:07") << c.nom;
    }
    // Lines that no reader took: nothing is stamped, the first line least of all.
    document doc;
    doc.lignes_base = decoupe_lignes("titre\n7\nvieux\n");
    estampille_version_date(doc, fixe(aout_2023));
    EXPECT_EQ(octets_lignes(doc.lignes_base), "titre\n7\nvieux\n");
}

TEST(estampille_version_date, entete_decore_relu_avec_la_nouvelle_version) {
    document doc = test::document_depuis(" <Version> \n7\n</Version>\n <Date>\nvieux\n</Date>\n"
                                         "<Base>\n" +
                                         bloc("H[+]", "de_base") + "</Base>\n");
    estampille_version_date(doc, fixe(aout_2023));
    const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
    EXPECT_EQ(relu.version_base, 8);
    EXPECT_EQ(relu.date_base, "5-8-23 14:03:07");
}

TEST(ecrit_lignes, remplace_le_contenu_et_garde_les_droits) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string chemin = dossier.filePath("base.equ").toStdString();
    namespace fs = std::filesystem;
    {
        std::ofstream ancien(chemin);
        ancien << "un ancien contenu bien plus long que le nouveau\r\n";
    }
    fs::permissions(chemin, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_EQ(ecrit_lignes({"<Version>", "éthanol"}, chemin), std::nullopt);

    EXPECT_EQ(lit_fichier(chemin), "<Version>\néthanol\n");
    EXPECT_EQ(fs::status(chemin).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.path().toStdString()),
                            fs::directory_iterator()),
              1)
        << "no temporary file left beside the base";
}

TEST(ecrit_lignes, dossier_absent_echoue_avec_une_raison) {
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath("absent/base.equ").toStdString();
    const auto raison = ecrit_lignes({"<Version>"}, chemin);
    ASSERT_TRUE(raison.has_value());
    EXPECT_FALSE(raison->empty());
    EXPECT_FALSE(std::filesystem::exists(chemin));
}

} // namespace
} // namespace test_ecriture_base
} // namespace kelvarin
