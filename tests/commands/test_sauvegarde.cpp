/*
 * Exercises sauvegarde_base and sauvegarde_rapide: which bytes reach the disk, what the user is
 * asked or told, and what changes in the document in memory. A typical test loads a base, queues
 * the user's answers in an interlocuteur_script, saves into a temporary directory with a fixed
 * time, then compares the file's bytes, a reloaded document and the recorded dialogs. The answers
 * have to be queued before the call that uses them. A successful save raises the version by one
 * and stamps the date. A refusal decided before writing leaves file and document alone, whereas a
 * write that fails midway leaves the old file but has already raised version and date in memory.
 */
#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "model/blocs_ecrits.hpp"
#include "formats/decodage.hpp"
#include "formats/ecriture_base.hpp"
#include "model/edition.hpp"
#include "model/edition_lignes.hpp"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvarin {
namespace test_sauvegarde {
namespace {

namespace fs = std::filesystem;
using test::aout_2023;
using test::fixe;

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file closed before the caller reads it back. Binary mode keeps line ends and invalid bytes
// exactly as given, and an existing file is replaced.
void ecrit_fichier(const std::string& chemin, const std::string& octets) {
    std::ofstream(chemin, std::ios::binary) << octets;
}

// Uses EXPECT rather than ASSERT because GoogleTest's ASSERT macros can only return from void
// functions. After a fatal load the test is marked failed but goes on with whatever the document
// holds.
document charge(const std::string& chemin) {
    document doc;
    const resultat_chargement r = charge_document(doc, test::chemin_donnees("atomes.ato"), chemin);
    EXPECT_FALSE(r.fatal()) << chemin;
    return doc;
}

// Directory iteration has no defined order, hence the sort, which lets callers compare with a
// literal list. Every entry counts, so a temporary file left by a save makes such a comparison
// fail.
std::vector<std::string> fichiers_du_dossier(const QTemporaryDir& dossier) {
    std::vector<std::string> noms;
    for (const auto& f : fs::directory_iterator(dossier.path().toStdString()))
        noms.push_back(f.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// The lines of `texte` with the version and date lines of the standard header replaced.
std::string avec_version_et_date(const std::string& texte, entier version, std::string date) {
    // Indexes start at zero: 1 is the second line of the file, the version, and 4 the fifth, the
    // date. at() throws on a text too short to hold the header instead of writing out of bounds.
    std::vector<std::string> l = decoupe_lignes(texte);
    l.at(1) = std::to_string(version);
    l.at(4) = std::move(date);
    return octets_lignes(l);
}

// GoogleTest builds a new fixture for each test, so a test starts with an empty directory and a
// script without answers or records. QTemporaryDir removes the directory when the fixture is
// destroyed.
class sauvegarde : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    test::interlocuteur_script qui;
    // Builds a path only; the file exists once a test or a save has written it.
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }
};

TEST_F(sauvegarde, aller_retour_ne_change_que_la_version_et_la_date) {
    const std::string original = lit_fichier(test::chemin_donnees("base.equ")).value();
    document doc = charge(test::chemin_donnees("base.equ"));
    qui.fichiers_sauvegarde = {chemin("copie.equ")};

    EXPECT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::ecrite);

    // Compares the whole file with the original, so a change in any line other than the two
    // replaced ones fails. The base is at version 1, hence the 2.
    EXPECT_EQ(lit_fichier(chemin("copie.equ")),
              avec_version_et_date(original, 2, "5-8-23 14:03:07"));
    EXPECT_TRUE(qui.confirmations_demandees.empty()) << "a new name asks nothing";
    EXPECT_EQ(doc.version_base, 2);
    EXPECT_EQ(doc.date_base, "5-8-23 14:03:07");
    // The source was only read: saving under another name must not write back to the file the
    // document came from.
    EXPECT_EQ(lit_fichier(test::chemin_donnees("base.equ")), original);
}

TEST_F(sauvegarde, autres_encodages_reecrits_en_utf8_sans_marque_avec_lf) {
    // The header carries version 6, which the save must turn into 7. The accented letters in the
    // identifier and the synonym exist in ISO-8859-1, so the same text can be encoded in all three
    // cases below.
    const std::string texte = test::entete(6) + test::lignes({"<Element>",
                                                              "<Identifiant>",
                                                              "Na[+]",
                                                              "</Identifiant>",
                                                              "<Typegenerique>",
                                                              "de_base",
                                                              "</Typegenerique>",
                                                              "<Representant de l'element>",
                                                              "Na",
                                                              "</Representant de l'element>",
                                                              "</Element>",
                                                              "<Element>",
                                                              "<Identifiant>",
                                                              "éthanoate de sodium",
                                                              "</Identifiant>",
                                                              "<Typegenerique>",
                                                              "aqueux",
                                                              "</Typegenerique>",
                                                              "<Synonyme>",
                                                              "acétate ïonique",
                                                              "</Synonyme>",
                                                              "<Composition>",
                                                              "1",
                                                              "Na[+]",
                                                              "</Composition>",
                                                              "<Thermo>",
                                                              "<Log K>",
                                                              "-0.18",
                                                              "25",
                                                              "</Log K>",
                                                              "</Thermo>",
                                                              "</Element>",
                                                              "</Base>"});
    // The source gets CR LF line ends while the expected text keeps LF, so one comparison checks
    // both the encoding and the line ends.
    QString crlf = QString::fromStdString(texte);
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const struct {
        const char* nom;
        QStringConverter::Encoding codage;
        QStringConverter::Flag marque;
    } cas[] = {
        {"UTF-16 LE with mark", QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom},
        {"UTF-16 BE without mark", QStringConverter::Utf16BE, QStringConverter::Flag::Default},
        {"ISO-8859-1", QStringConverter::Latin1, QStringConverter::Flag::Default},
    };
    // The cases write to the same two names. utf8.equ does not exist for the first case, so
    // nothing is asked; for the later ones it is there and the queued "yes" lets the save replace
    // it.
    for (const auto& c : cas) {
        QStringEncoder encodeur(c.codage, c.marque);
        const QByteArray octets = encodeur(crlf);
        ecrit_fichier(chemin("source.equ"), octets.toStdString());
        document doc = charge(chemin("source.equ"));
        qui.fichiers_sauvegarde = {chemin("utf8.equ")};
        qui.reponses_confirmation = {true};

        ASSERT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::ecrite) << c.nom;

        EXPECT_EQ(lit_fichier(chemin("utf8.equ")),
                  avec_version_et_date(texte, 7, "5-8-23 14:03:07"))
            << c.nom;
        // Equal bytes show that the file was written as expected; loading it again shows that it
        // is read back with the same lines and the same accented values.
        const document relu = charge(chemin("utf8.equ"));
        EXPECT_EQ(relu.lignes_base, doc.lignes_base) << c.nom;
        // Stops the test here on a wrong size, since the lines below index the first record.
        ASSERT_EQ(relu.table_aqueux.size(), 1u) << c.nom;
        EXPECT_EQ(relu.table_aqueux[0].identifiant, "éthanoate de sodium") << c.nom;
        EXPECT_EQ(relu.table_aqueux[0].synonyme, "acétate ïonique") << c.nom;
        // Compared with the value parsed from the source rather than with a literal, so the check
        // is that the round trip loses nothing, whatever the number's representation.
        EXPECT_EQ(relu.table_aqueux[0].log_k, doc.table_aqueux[0].log_k) << c.nom;
    }
}

// Unlike the quick save, sauvegarde_base asks before replacing an existing file even when the
// document already bears that name after the first save. The version goes from 1 to 2, then to 3.
TEST_F(sauvegarde, deux_fois_au_meme_nom_demande_deux_fois_et_monte_de_deux) {
    document doc = charge(test::chemin_donnees("base.equ"));
    ecrit_fichier(chemin("base.equ"), "ancienne base\n");
    qui.fichiers_sauvegarde = {chemin("base.equ"), chemin("base.equ")};
    qui.reponses_confirmation = {true, true};

    EXPECT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::ecrite);
    // Two seconds after the first save, so the date read back at the end can only come from this
    // second one.
    EXPECT_EQ(sauvegarde_base(doc, qui, fixe({2023, 8, 5, 14, 3, 9})), issue_sauvegarde::ecrite);

    EXPECT_EQ(qui.dialogues_sauvegarde, 2);
    ASSERT_EQ(qui.confirmations_demandees.size(), 2u);
    for (const auto& question : qui.confirmations_demandees)
        EXPECT_EQ(question, (message_utilisateur{
                                "Voulez-vous écraser la base existante ?", "Attention", {}}));
    EXPECT_EQ(qui.boutons_demandes,
              (std::vector<boutons>{boutons::ok_annuler, boutons::ok_annuler}));
    const document relu = charge(chemin("base.equ"));
    EXPECT_EQ(relu.version_base, 3);
    EXPECT_EQ(relu.date_base, "5-8-23 14:03:09");
    // The base alone remains: neither save leaves a temporary file beside it.
    EXPECT_EQ(fichiers_du_dossier(dossier), std::vector<std::string>{"base.equ"});
}

// Saved under another name, the document is that file: Ctrl+S then writes there without a
// dialog or a question, raising the version again, and says where the base went.
TEST_F(sauvegarde, sauvegarde_rapide_ecrit_le_fichier_du_document) {
    document doc = charge(test::chemin_donnees("base.equ"));
    qui.fichiers_sauvegarde = {chemin("copie.equ")};
    EXPECT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::ecrite);
    // The quick save below relies on this name: it takes its target from the document, not from a
    // dialog.
    EXPECT_EQ(doc.nom_fichier_base, chemin("copie.equ"));

    EXPECT_EQ(sauvegarde_rapide(doc, qui, fixe({2023, 8, 5, 14, 3, 9})), issue_sauvegarde::ecrite);
    // The one dialog counted is that of the first save; the quick save has added none.
    EXPECT_EQ(qui.dialogues_sauvegarde, 1);
    EXPECT_TRUE(qui.confirmations_demandees.empty()) << "its own file is replaced unasked";
    const document relu = charge(chemin("copie.equ"));
    EXPECT_EQ(relu.version_base, 3);
    EXPECT_EQ(relu.date_base, "5-8-23 14:03:09");
    EXPECT_EQ(qui.comptes_rendus, (std::vector<compte_rendu>{
                                      {"Base écrite dans " + chemin("copie.equ"), ""},
                                      {"Base écrite dans " + chemin("copie.equ"), ""}}));
    EXPECT_EQ(fichiers_du_dossier(dossier), std::vector<std::string>{"copie.equ"});

    // A document that has no file yet asks for one.
    document sans_nom = charge(test::chemin_donnees("base.equ"));
    // Clearing the name puts the loaded document in the state of one never saved. The single
    // scripted file name was used by the first save, so the dialog opened here gets none and the
    // save is abandoned.
    sans_nom.nom_fichier_base.clear();
    EXPECT_EQ(sauvegarde_rapide(sans_nom, qui), issue_sauvegarde::abandonnee);
    EXPECT_EQ(qui.dialogues_sauvegarde, 2);
}

TEST_F(sauvegarde, abandon_ne_change_rien) {
    ecrit_fichier(chemin("base.equ"), "ancienne base\n");
    // The first two cases hold a "yes" although no question is expected: the count of questions,
    // not the answer, shows that the save stopped at the dialog.
    const struct {
        const char* nom;
        std::optional<std::string> fichier;
        bool reponse;
        std::size_t questions;
    } cas[] = {
        {"dialog cancelled", std::nullopt, true, 0},
        {"empty name", std::string(), true, 0},
        {"overwrite refused", chemin("base.equ"), false, 1},
    };
    for (const auto& c : cas) {
        document doc = charge(test::chemin_donnees("base.equ"));
        // Taken before the save, to show that giving up leaves the document's lines, version line
        // included, as they were.
        const liste_lignes lignes = doc.lignes_base;
        // A script for each case instead of the fixture's, so the count of questions starts from
        // zero every time.
        test::interlocuteur_script script;
        script.fichiers_sauvegarde = {c.fichier};
        script.reponses_confirmation = {c.reponse};

        EXPECT_EQ(sauvegarde_base(doc, script, fixe(aout_2023)), issue_sauvegarde::abandonnee)
            << c.nom;

        EXPECT_EQ(script.confirmations_demandees.size(), c.questions) << c.nom;
        EXPECT_EQ(doc.version_base, 1) << c.nom;
        EXPECT_EQ(doc.lignes_base, lignes) << c.nom;
        EXPECT_EQ(lit_fichier(chemin("base.equ")), "ancienne base\n") << c.nom;
    }
}

// At exactly 00:00:00 the stamp is the day alone, "5-8-23", with no time after it. The test checks
// it in memory, after a reload and in the raw fifth line of the file, so a reader that tolerated a
// longer form could not hide a difference.
TEST_F(sauvegarde, a_minuit_la_date_est_sans_heure) {
    document doc = charge(test::chemin_donnees("base.equ"));
    qui.fichiers_sauvegarde = {chemin("minuit.equ")};

    sauvegarde_base(doc, qui, fixe({2023, 8, 5, 0, 0, 0}));

    EXPECT_EQ(doc.date_base, "5-8-23");
    EXPECT_EQ(charge(chemin("minuit.equ")).date_base, "5-8-23");
    EXPECT_EQ(decoupe_lignes(lit_fichier(chemin("minuit.equ")).value()).at(4), "5-8-23");
}

// Sorting stamps the document too: the version goes from 1 to 2 with the sort and to 3 with the
// save, and the later date wins. The expected text also shows the format: day and month without a
// leading zero, but the hour as "09".
TEST_F(sauvegarde, tri_puis_sauvegarde_monte_la_version_de_deux) {
    document doc = charge(test::chemin_donnees("base.equ"));
    trie_base(doc, qui, fixe(aout_2023));
    qui.fichiers_sauvegarde = {chemin("triee.equ")};

    sauvegarde_base(doc, qui, fixe({2023, 8, 6, 9, 0, 0}));

    const document relu = charge(chemin("triee.equ"));
    EXPECT_EQ(relu.version_base, 3);
    EXPECT_EQ(relu.date_base, "6-8-23 09:00:00");
    // This comparison depends on order, so it also shows that the sorted order reached the file.
    EXPECT_EQ(relu.liste_identifiants, doc.liste_identifiants);
}

// A new user's first session: open the demo base, delete a species, sort, save under a new
// name, open that file again.
TEST_F(sauvegarde, supprimer_trier_sauvegarder_puis_rouvrir) {
    document doc = charge(test::chemin_donnees("base.equ"));
    // Copied before the deletion, as the reference for counting the species that must remain.
    const std::vector<std::string> avant = doc.liste_identifiants;
    qui.especes_choisies = {std::string("HCO3[-]")};
    qui.reponses_suppression = {true};
    commande_suppression(doc, qui);
    ASSERT_EQ(qui.listes_suppression.size(), 1u);
    // The list shown to the user for confirmation, taken as the exact set that must be gone from
    // the file.
    const std::vector<std::string> supprimees = qui.listes_suppression[0];
    trie_base(doc, qui, fixe(aout_2023));
    qui.fichiers_sauvegarde = {chemin("nouvelle.equ")};
    ASSERT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::ecrite);

    const document relu = charge(chemin("nouvelle.equ"));
    for (const auto& id : supprimees)
        EXPECT_EQ(std::count(relu.liste_identifiants.begin(), relu.liste_identifiants.end(), id), 0)
            << id;
    // Guards the test itself: if the demo base changed so that nothing was formed from the chosen
    // species, the checks above would no longer exercise the cascade.
    ASSERT_GT(supprimees.size(), 1u) << "the cascade takes more than the chosen species";
    // Counts the original entries missing from the deleted list. With 20 identifiers of which 4
    // are deleted, the reloaded list must hold 16, so a species lost without being announced fails
    // here.
    const auto restees = std::count_if(avant.begin(), avant.end(), [&](const std::string& id) {
        return std::find(supprimees.begin(), supprimees.end(), id) == supprimees.end();
    });
    EXPECT_EQ(static_cast<std::ptrdiff_t>(relu.liste_identifiants.size()), restees);
    // A generic lambda because the tables hold different record types. Equal keys are accepted,
    // since is_sorted only rejects an element that comes before its predecessor.
    auto dans_l_ordre = [](const auto& table) {
        return std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) {
            return cle_de_tri(a.identifiant) < cle_de_tri(b.identifiant);
        });
    };
    EXPECT_TRUE(dans_l_ordre(relu.table_base));
    EXPECT_TRUE(dans_l_ordre(relu.table_aqueux));
    EXPECT_TRUE(dans_l_ordre(relu.table_mineraux));
    EXPECT_TRUE(dans_l_ordre(relu.table_organiques));
    // One for the sort and one for the save, starting from 1: the deletion does not raise the
    // version.
    EXPECT_EQ(relu.version_base, 3);
    EXPECT_TRUE(qui.messages_affiches.empty());
}

// A synonym holding a line break was written and the save said so, but the file no longer
// loaded: the check read the lines in memory, not the bytes of the file. A byte that is not
// UTF-8 made the next load take the whole file for ISO-8859-1.
TEST_F(sauvegarde, lignes_qui_ne_se_reliraient_pas_refusees_sans_toucher_au_fichier) {
    const struct {
        const char* nom;
        // A std::string and not a C string, because of the NUL case: the length 7 given there
        // keeps the "tate" that follows the zero byte.
        std::string synonyme;
        const char* ecart; // a part of the detail
    } cas[] = {
        {"line feed", "acétate\nionique", "contient un saut de ligne"},
        {"carriage return", "acétate\rionique", "contient un saut de ligne"},
        {"CR LF at the end", "acétate\r\n", "contient un saut de ligne"},
        {"ISO-8859-1 byte", "ac\xE9tate", "n'est pas de l'UTF-8 valide"},
        {"truncated UTF-8 sequence", "acétate \xC3", "n'est pas de l'UTF-8 valide"},
        {"NUL byte", std::string("ac\0tate", 7), "octet nul"},
    };
    ecrit_fichier(chemin("base.equ"), "ancienne base\n");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc = charge(test::chemin_donnees("base.equ"));
        // Past the edits' own check, as a fault elsewhere could: the save is the last guard.
        ASSERT_TRUE(ecrit_valeur_balisee(doc, table_aqueuse, 1, balises::synonyme, c.synonyme));
        // Puts the same value in the record as in the line, so that text and table agree and the
        // faulty line content is what the save has to notice.
        modifie_enregistrement(doc, table_aqueuse, 1, [&](enregistrement& e) {
            std::get<element_aqueux>(e).synonyme = c.synonyme;
        });
        const liste_lignes lignes = doc.lignes_base;
        // Position of the faulty line counted from one, as the message gives it: index 41 in the
        // list is "ligne 42".
        const auto ligne = std::find(lignes.begin(), lignes.end(), c.synonyme) - lignes.begin() + 1;
        test::interlocuteur_script script;
        script.fichiers_sauvegarde = {chemin("base.equ")};
        script.reponses_confirmation = {true};

        EXPECT_EQ(sauvegarde_base(doc, script, fixe(aout_2023)), issue_sauvegarde::echouee);

        ASSERT_EQ(script.messages_affiches.size(), 1u);
        EXPECT_EQ(script.messages_affiches[0].texte, "Sauvegarde impossible");
        const std::string& detail = script.messages_affiches[0].detail;
        // The space after the number matters: without it, a search for "ligne 4" would also accept
        // "ligne 42".
        EXPECT_NE(detail.find("ligne " + std::to_string(ligne) + " "), std::string::npos) << detail;
        EXPECT_NE(detail.find(c.ecart), std::string::npos) << detail;
        EXPECT_EQ(lit_fichier(chemin("base.equ")), "ancienne base\n");
        EXPECT_EQ(fichiers_du_dossier(dossier), std::vector<std::string>{"base.equ"});
        // Refused before anything changed: not even the version in memory.
        EXPECT_EQ(doc.version_base, 1);
        EXPECT_EQ(doc.lignes_base, lignes);
    }
}

// A save wrote files larger than any load accepts: the user's base could not be opened again.
TEST_F(sauvegarde, base_plus_grande_que_ce_qu_un_chargement_accepte_refusee) {
    ecrit_fichier(chemin("base.equ"), "ancienne base\n");
    document doc = charge(test::chemin_donnees("base.equ"));
    // One line after the base, long enough to make the file a few bytes too large, whatever
    // the length of the date the save stamps.
    const std::size_t taille = octets_lignes(doc.lignes_base).size();
    // Appended after the last line. If the base takes 10,000 bytes, the new line holds the maximum
    // less 9,968, which makes the maximum plus 32 before its own line end is counted.
    insere_lignes(doc, doc.lignes_base.size(),
                  {std::string(taille_maximale_fichier - taille + 32, 'x')});
    qui.fichiers_sauvegarde = {chemin("base.equ")};
    qui.reponses_confirmation = {true};

    EXPECT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::echouee);

    ASSERT_EQ(qui.messages_affiches.size(), 1u);
    EXPECT_EQ(qui.messages_affiches[0].texte, "Sauvegarde impossible");
    EXPECT_NE(qui.messages_affiches[0].detail.find("plus de 256 Mio"), std::string::npos)
        << qui.messages_affiches[0].detail;
    // The overwrite was confirmed and yet the old content is still there: the size is refused
    // without the target being emptied first.
    EXPECT_EQ(lit_fichier(chemin("base.equ")), "ancienne base\n");
    EXPECT_EQ(fichiers_du_dossier(dossier), std::vector<std::string>{"base.equ"});
    EXPECT_EQ(doc.version_base, 1);
}

// A save used to empty the file and rewrite it: a write that failed halfway (disk full,
// killed process) destroyed the user's only copy of the base.
TEST_F(sauvegarde, ecriture_qui_echoue_laisse_l_ancien_fichier_intact) {
    const std::string original = lit_fichier(test::chemin_donnees("base.equ")).value();
    ecrit_fichier(chemin("base.equ"), original);
    // Loaded from the copy in the temporary directory, so the save targets the document's own
    // file, the very one a failed write must not damage.
    document doc = charge(chemin("base.equ"));
    qui.fichiers_sauvegarde = {chemin("base.equ")};
    qui.reponses_confirmation = {true};

    // The child may write no more than 4 KiB to any file: the save fails halfway.
    const pid_t enfant = fork();
    ASSERT_NE(enfant, -1);
    // The limit is set in a child process because it holds for the whole process: set in the
    // test's own, it would also restrict everything that runs afterwards.
    if (enfant == 0) {
        // By default this signal kills a process that exceeds its file size limit. Ignored, it
        // lets the write return an error instead, which is the path the save has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limite);
        const issue_sauvegarde issue = sauvegarde_base(doc, qui, fixe(aout_2023));
        // Assertions failing in the child would not reach the parent's results, so everything is
        // folded into one exit status. Version 2 is expected despite the failure: the document is
        // stamped before the write, and its second line already reads "2".
        const bool comme_prevu =
            issue == issue_sauvegarde::echouee && qui.messages_affiches.size() == 1 &&
            qui.messages_affiches[0].texte == "Sauvegarde impossible" &&
            qui.messages_affiches[0].titre == "Hélas" && doc.version_base == 2 &&
            doc.date_base == "5-8-23 14:03:07" && doc.lignes_base.at(1) == "2";
        // Leaves at once. If the child returned from the test, it would carry on with the
        // remaining tests and destroy its copy of the fixture, removing the directory that the
        // parent is about to examine.
        _exit(comme_prevu ? 0 : 1);
    }
    int etat = 0;
    // Waits for the child to end, so the file checks below see the final state of the directory.
    ASSERT_EQ(waitpid(enfant, &etat, 0), enfant);
    // The exit status has a meaning only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0)
        << "failed save: issue, message, or version and date raised in memory";
    EXPECT_EQ(lit_fichier(chemin("base.equ")), original);
    EXPECT_EQ(fichiers_du_dossier(dossier), std::vector<std::string>{"base.equ"})
        << "no temporary file left behind";
}

// A file that cannot be replaced is said before the question whether to replace it: answering
// "yes" to a save that is then refused would mislead. Nothing is written, version and date stay.
TEST_F(sauvegarde, cible_irremplacable_refusee_sans_question) {
    const std::string original = lit_fichier(test::chemin_donnees("base.equ")).value();
    ecrit_fichier(chemin("base.equ"), original);
    ecrit_fichier(chemin("protegee.equ"), "à garder\n");
    // Replacing a file by renaming another over it needs rights on the directory, not on the file,
    // so the read-only mode has to be looked at explicitly for this case to be refused.
    ASSERT_EQ(::chmod(chemin("protegee.equ").c_str(), 0444), 0);
    fs::create_directory(chemin("dossier.equ"));
    // The relative target is resolved from the link's own directory, where no absente.equ is ever
    // created. A check that follows links would find nothing there and take the name for a new
    // one.
    fs::create_symlink("absente.equ", chemin("lien.equ"));
    const struct {
        const char* nom;
        const char* raison;
    } cas[] = {
        {"protegee.equ", "fichier protégé en écriture"},
        {"dossier.equ", "c'est un dossier, pas un fichier"},
        {"lien.equ", "lien symbolique vers un fichier qui n'existe pas"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc = charge(chemin("base.equ"));
        const entier version = doc.version_base;
        test::interlocuteur_script ui;
        ui.fichiers_sauvegarde = {chemin(c.nom)};
        // A "yes" is ready, so a question asked by mistake would be answered and would show up in
        // the recorded confirmations.
        ui.reponses_confirmation = {true};
        EXPECT_EQ(sauvegarde_base(doc, ui, fixe(aout_2023)), issue_sauvegarde::echouee);
        EXPECT_TRUE(ui.confirmations_demandees.empty());
        ASSERT_EQ(ui.messages_affiches.size(), 1u);
        // Compares the whole message, path and reason included, so each kind of target must be
        // reported with its own cause.
        EXPECT_EQ(ui.messages_affiches[0], message_echec_sauvegarde(chemin(c.nom), c.raison));
        EXPECT_EQ(doc.version_base, version);
    }
    EXPECT_EQ(lit_fichier(chemin("protegee.equ")), "à garder\n");
}

} // namespace
} // namespace test_sauvegarde
} // namespace kelvarin
