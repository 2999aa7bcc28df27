/*
 * Takes a document from its tables and lines in memory to the bytes of a base file. The records
 * decide the order of the blocks and the old lines supply their text: a rebuild copies the
 * matching blocks under a new header, while a stamp rewrites just the version and date lines in
 * place. The lines are then joined into bytes, which replace the old file. A fixed clock supplies
 * the time, so the expected headers can be compared to the second.
 */
#include "commun/fixtures.hpp"
#include "model/blocs_ecrits.hpp"
#include "model/decodage.hpp"
#include "model/ecriture_base.hpp"
#include "model/lecture_base.hpp"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelvarin {
namespace {

using test::aout_2023;
using test::bloc;
using test::fixe;
using test::lignes;

// The header expected after a rebuild: the test documents start at version 4, so one rebuild gives
// 5, and the date is aout_2023 as text.
std::string nouvel_entete() {
    return test::entete(5, "5-8-23 14:03:07");
}

// The time is dropped only when hour, minute and second are all zero: one second past midnight
// gives "5-8-23 00:00:01". The year is its last two digits, padded, so 2100 gives "00" and 2009
// gives "09".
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

// A line feed ends each line and does not merely separate two: an empty last line still adds its
// own "\n", while an empty list gives no bytes.
TEST(octets_lignes, utf8_sans_marque_et_lf_apres_chaque_ligne) {
    EXPECT_EQ(octets_lignes({"<Version>", "éthanol", ""}), "<Version>\néthanol\n\n");
    EXPECT_EQ(octets_lignes({}), "");
}

// The blocks are given in an order unlike that of the tables, with a gas first, so the expected
// text can only come from walking the records. O2(g) comes before CO2(g) because the gas table
// holds them so.
TEST(reconstruit_lignes, tables_dans_l_ordre_gaz_a_la_fin_entete_neuf) {
    document doc;
    doc.table_base = {{.identifiant = "Na[+]"}, {.identifiant = "H[+]"}};
    doc.table_aqueux = {{.identifiant = "OH[-]"}};
    doc.table_mineraux = {{.identifiant = "Calcite"}};
    doc.table_organiques = {{.identifiant = "Acetate[-]"}};
    doc.table_gazeux = {{.identifiant = "O2(g)"}, {.identifiant = "CO2(g)"}};
    doc.version_base = 4;
    // Differs from the fixed clock on purpose: the header lines must take the clock's date while
    // this field keeps its own.
    doc.date_base = "1-1-26 10:00:00";
    // Lines outside the header and the blocks are not carried over.
    doc.lignes_base = decoupe_lignes(
        "avant l'en-tête\n" + test::entete(4) + bloc("CO2(g)", "gazeux") + bloc("H[+]", "de_base") +
        bloc("Acetate[-]", "organique") + "entre deux blocs\n" + bloc("Calcite", "mineral") +
        bloc("OH[-]", "aqueux") + bloc("O2(g)", "gazeux") + bloc("Na[+]", "de_base") +
        "</Base>\naprès la base\n");

    // The returned list names the records left out, so empty means that each record found its
    // block.
    EXPECT_TRUE(reconstruit_lignes(doc, fixe(aout_2023)).empty());

    EXPECT_EQ(octets_lignes(doc.lignes_base),
              nouvel_entete() + bloc("Na[+]", "de_base") + bloc("H[+]", "de_base") +
                  bloc("OH[-]", "aqueux") + bloc("Calcite", "mineral") +
                  bloc("Acetate[-]", "organique") + bloc("O2(g)", "gazeux") +
                  bloc("CO2(g)", "gazeux") + "</Base>\n");
    EXPECT_EQ(doc.version_base, 5);
    EXPECT_EQ(doc.date_base, "1-1-26 10:00:00") << "only a save changes the date of the base";
}

// The rebuild once stopped at the first entry without a whole block and left the lines cut
// short, so that a save wrote half a base.
TEST(reconstruit_lignes, bloc_absent_ou_sans_fin_est_ignore_sans_couper_les_lignes) {
    // The cut falls just before "</Element>", so b_sans_fin still ends with the line feed of
    // "</Thermo>" and the next text starts on a line of its own.
    const std::string a = bloc("A", "aqueux"), b = bloc("B", "aqueux"), c = bloc("C", "aqueux");
    const std::string b_sans_fin = b.substr(0, b.rfind("</Element>"));
    const struct {
        const char* nom;
        std::string base;
        std::vector<std::string> ignorees;
        std::string attendu;
    } cas[] = {
        {"entry with no block", a + c + "</Base>\n", {"B"}, a + c},
        {"closing line with a leading blank",
         a + b_sans_fin + " </Element>\n" + c + "</Base>\n",
         {"B"},
         a + c},
        {"last block without closing line", a + c + b_sans_fin + "</Base>\n", {"B"}, a + c},
        {"closing line only after </Base>",
         a + c + b_sans_fin + "</Base>\n</Element>\n",
         {"B"},
         a + c},
        {"no block at all", "</Base>\n", {"A", "B", "C"}, ""},
    };
    // The three records are the same in each case and only the lines vary. A record whose block is
    // missing or unclosed is reported, and the blocks after it must still be copied.
    for (const auto& k : cas) {
        document doc;
        doc.table_aqueux = {{.identifiant = "A"}, {.identifiant = "B"}, {.identifiant = "C"}};
        doc.version_base = 4;
        doc.lignes_base = decoupe_lignes(test::entete(4) + k.base);

        const std::vector<entree_ignoree> ignorees = reconstruit_lignes(doc, fixe(aout_2023));

        std::vector<std::string> identifiants;
        for (const auto& e : ignorees) {
            EXPECT_EQ(e.table, table_aqueuse) << k.nom;
            identifiants.push_back(e.identifiant);
        }
        EXPECT_EQ(identifiants, k.ignorees) << k.nom;
        EXPECT_EQ(octets_lignes(doc.lignes_base), nouvel_entete() + k.attendu + "</Base>\n")
            << k.nom;
    }
}

// The gas block precedes the aqueous one in the lines, so a search by identifier alone would give
// the aqueous CO2 the block of the gas.
TEST(reconstruit_lignes, especes_de_meme_nom_gardent_chacune_leur_bloc) {
    // An aqueous species and a gas of one name, and two solids of one name whose blocks
    // differ: each record takes a block of its own kind, and no block is written twice.
    const std::string gaz = bloc("CO2", "gazeux"), aqueux = bloc("CO2", "aqueux");
    const std::string solide_1 = bloc("Calcite", "mineral");
    std::string solide_2 = solide_1;
    // The pattern is six characters long and matches the log K pair, value 1 at 25; the "1" of the
    // composition is followed by "H[+]" and does not match. The second solid thus has log K 2 and
    // can be told from the first.
    solide_2.replace(solide_2.find("\n1\n25\n"), 6, "\n2\n25\n");
    document doc;
    doc.table_aqueux = {{.identifiant = "CO2"}};
    doc.table_mineraux = {{.identifiant = "Calcite"}, {.identifiant = "Calcite"}};
    doc.table_gazeux = {{.identifiant = "CO2"}};
    doc.version_base = 4;
    doc.lignes_base =
        decoupe_lignes(test::entete(4) + gaz + solide_1 + aqueux + solide_2 + "</Base>\n");

    EXPECT_TRUE(reconstruit_lignes(doc, fixe(aout_2023)).empty());
    // Two records of one kind and one name take their blocks in the order of the lines: solide_1,
    // then solide_2.
    EXPECT_EQ(octets_lignes(doc.lignes_base),
              nouvel_entete() + aqueux + solide_1 + solide_2 + gaz + "</Base>\n");
}

TEST(estampille_version_date, lignes_d_entete_trouvees_sans_jamais_ecraser_la_premiere) {
    const struct {
        const char* nom;
        std::string avant;
        std::string apres;
    } cas[] = {
        {"exact header", "<Version>\n7\n</Version>\n<Date>\nvieux\n</Date>\n<Base>\n",
         "<Version>\n8\n</Version>\n<Date>\n5-8-23 14:03:07\n</Date>\n<Base>\n"},
        {"letter case ignored", "<VERSION>\n7\n</VERSION>\n<date>\nvieux\n</date>\n<Base>\n",
         "<VERSION>\n8\n</VERSION>\n<date>\n5-8-23 14:03:07\n</date>\n<Base>\n"},
        // The reader takes these tag lines; the save stamps the lines it reads back.
        {"tag lines with extra characters",
         "titre\n  <Version>\n7\n</Version>\n<Date> du jour\nvieux\n</Date>\n<Base>\n",
         "titre\n  <Version>\n8\n</Version>\n<Date> du jour\n5-8-23 14:03:07\n</Date>\n<Base>\n"},
        {"no tags at all", "titre\n7\nvieux\n", "titre\n7\nvieux\n"},
    };
    // Without tags the lines stay as they are, yet version_base still goes from 7 to 8 and
    // date_base takes the clock's date.
    for (const auto& c : cas) {
        document doc;
        doc.version_base = 7;
        doc.date_base = "vieux";
        doc.lignes_base = decoupe_lignes(c.avant);
        estampille_version_date(doc, fixe(aout_2023));
        EXPECT_EQ(octets_lignes(doc.lignes_base), c.apres) << c.nom;
        EXPECT_EQ(doc.version_base, 8) << c.nom;
        EXPECT_EQ(doc.date_base, "5-8-23 14:03:07") << c.nom;
    }
}

// Closes the loop with the reader: the tag lines carry blanks, and the version read as 7 must come
// back as 8 from the stamped lines.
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
        // The old text is longer than the new one and ends in CR LF, so leftover bytes or an
        // append would show in the comparison.
        std::ofstream ancien(chemin);
        ancien << "un ancien contenu bien plus long que le nouveau\r\n";
    }
    // Set explicitly, because the rights of a newly created file depend on the umask; a
    // replacement that did not carry them over could end up with others.
    fs::permissions(chemin, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(ecrit_lignes({"<Version>", "éthanol"}, chemin).reussi);

    EXPECT_EQ(lit_fichier(chemin), "<Version>\néthanol\n");
    EXPECT_EQ(fs::status(chemin).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Counts the directory's entries: the base itself must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.path().toStdString()),
                            fs::directory_iterator()),
              1)
        << "no temporary file left beside the base";
}

// The missing parent folder is not created: the write reports failure with a reason, and no file
// appears.
TEST(ecrit_lignes, dossier_absent_echoue_avec_une_raison) {
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath("absent/base.equ").toStdString();
    const resultat_ecriture r = ecrit_lignes({"<Version>"}, chemin);
    EXPECT_FALSE(r.reussi);
    EXPECT_FALSE(r.raison.empty());
    EXPECT_FALSE(std::filesystem::exists(chemin));
}

} // namespace
} // namespace kelvarin
