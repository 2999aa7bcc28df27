/*
 * Runs `demarre`, which settles on a base file and loads it with the atoms file into a document,
 * with the open dialog and the message box replaced by lambdas. A test fills the queue of dialog
 * answers and perhaps the command-line argument in `essai_demarrage`, calls `lance`, then reads
 * back the dialogs counted, the messages recorded and the document. The last test skips that
 * harness and calls the path helpers `base_a_ouvrir` and `depart_dialogue` on files made in a
 * temporary folder.
 */
#include "commands/demarrage.hpp"
#include "commun/fixtures.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace kelvarin {
namespace test_demarrage {
namespace {

// State for one start-up run. The lambdas capture `this`, so the object has to outlive the call,
// and a fresh one per case keeps counts, messages and the loaded document from leaking into the
// next.
struct essai_demarrage {
    std::deque<std::optional<std::string>> choix; // what the open dialog returns, in turn
    int dialogues = 0;
    std::vector<message_utilisateur> montres;
    document doc;

    std::optional<std::string> chemin_donne; // the command line's argument

    // `choix` and `chemin_donne` are read during the call, so they must be set before it. The
    // default atoms path exists, which leaves the base as the one thing that varies.
    issue_demarrage lance(const std::string& atomes = test::chemin_donnees("atomes.ato")) {
        return demarre(
            doc, atomes,
            [this]() -> std::optional<std::string> {
                // Counted before the queue is looked at, so a dialog with no answer left still
                // shows: one queued answer and two openings give 2.
                ++dialogues;
                // An exhausted queue acts as a cancel; front() on an empty deque would be
                // undefined behaviour.
                if (choix.empty()) return std::nullopt;
                auto c = choix.front();
                choix.pop_front();
                return c;
            },
            [this](const message_utilisateur& m) { montres.push_back(m); }, chemin_donne);
    }
};

TEST(demarre, dialogue_annule_ou_vide_termine_sans_message) {
    for (const std::optional<std::string>& choix :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        essai_demarrage e;
        e.choix = {choix};
        // The atoms path does not exist, so reading it would record a message; an empty `montres`
        // therefore shows that the dialog's answer is judged first.
        const issue_demarrage issue = e.lance("/nonexistent/atomes.ato");
        EXPECT_FALSE(issue.pret);
        EXPECT_EQ(issue.code_sortie, 0);
        EXPECT_TRUE(e.montres.empty()) << "nothing is read, not even the atoms file";
        EXPECT_EQ(e.dialogues, 1);
    }
}

TEST(demarre, fichier_absent_termine_apres_son_message) {
    // Each row has one missing file and one present, so the message can have a single cause.
    const struct {
        std::string atomes, base;
        message_utilisateur message;
    } cas[] = {
        {"/nonexistent/atomes.ato",
         test::chemin_donnees("base.equ"),
         {"Fichier des atomes non trouvé...", "Hélas !", ""}},
        {test::chemin_donnees("atomes.ato"),
         "/nonexistent/base.equ",
         {"Fichier de la base non trouvé...", "Hélas !",
          "Le fichier « /nonexistent/base.equ » n'existe pas."}},
    };
    for (const auto& c : cas) {
        essai_demarrage e;
        // The second answer is a loadable base: if a second dialog opened, the run would end
        // ready, and both `pret` and `dialogues` would give it away.
        e.choix = {c.base, test::chemin_donnees("base.equ")};
        const issue_demarrage issue = e.lance(c.atomes);
        EXPECT_FALSE(issue.pret);
        // Ending after a missing file still gives exit code 0, the same as a cancel; `pret` alone
        // tells the caller not to go on.
        EXPECT_EQ(issue.code_sortie, 0);
        ASSERT_EQ(e.montres.size(), 1u);
        EXPECT_EQ(e.montres[0], c.message);
        EXPECT_EQ(e.dialogues, 1) << "the program ends: no second dialog";
    }
}

TEST(demarre, base_illisible_propose_un_autre_fichier) {
    essai_demarrage e;
    // The atoms file exists but is not a base, so the load fails on its content. That leads to a
    // second dialog, whereas a missing file chosen in the dialog ends the run.
    e.choix = {test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ")};
    const issue_demarrage issue = e.lance();
    EXPECT_TRUE(issue.pret);
    EXPECT_EQ(e.dialogues, 2);
    ASSERT_EQ(e.montres.size(), 1u);
    EXPECT_EQ(e.montres[0].texte, "Impossible de charger " + test::chemin_donnees("atomes.ato"));
    EXPECT_EQ(e.montres[0].titre, "Hélas...");
    EXPECT_NE(e.montres[0].detail.find("<Version>"), std::string::npos) << e.montres[0].detail;
    EXPECT_EQ(e.doc.nom_fichier_base, test::chemin_donnees("base.equ"));
    // These two counts belong to the data file base.equ and have to follow any change made to it.
    EXPECT_EQ(e.doc.nombre_base(), 31);
    EXPECT_EQ(e.doc.liste_identifiants.size(), 297u);

    essai_demarrage abandon;
    // One answer for two dialogs: the second finds the queue empty and returns nullopt, hence 2
    // dialogs and not ready.
    abandon.choix = {test::chemin_donnees("atomes.ato")};
    EXPECT_FALSE(abandon.lance().pret);
    EXPECT_EQ(abandon.dialogues, 2) << "cancelling the second dialog ends the program";
}

// `kelvarin FILE.equ`: the base named on the command line opens without the dialog; when it
// cannot be opened, its usual message comes first and then the dialog.
TEST(demarre, base_donnee_en_argument) {
    // Two different bases, so that `nom_fichier_base` tells which was opened: in the first row
    // `demo` waits in the queue and must stay unused.
    const std::string demo = test::chemin_donnees("base.equ");
    const std::string minteq = test::chemin_donnees_tests("minteq.equ");
    const message_utilisateur absente{"Fichier de la base non trouvé...", "Hélas !", ""};
    // `dialogues` leaves the argument out: a missing argument followed by a chosen base gives 1,
    // not 2. Unlike a missing file picked in the dialog, a missing argument does not end the run.
    const struct {
        const char* cas;
        std::string argument;
        std::deque<std::optional<std::string>> choix; // then answered in the dialog
        bool pret;
        int dialogues;
        std::vector<std::string> messages;
        std::string ouverte; // nom_fichier_base when ready
    } cas[] = {
        {"opened directly", minteq, {demo}, true, 0, {}, minteq},
        {"missing, then a base chosen",
         "/nonexistent/b.equ",
         {demo},
         true,
         1,
         {absente.texte},
         demo},
        {"missing, then the dialog cancelled",
         "/nonexistent/b.equ",
         {},
         false,
         1,
         {absente.texte},
         ""},
        {"unreadable, then a base chosen",
         test::chemin_donnees("atomes.ato"),
         {demo},
         true,
         1,
         {"Impossible de charger " + test::chemin_donnees("atomes.ato")},
         demo},
        {"empty argument: as without one", "", {demo}, true, 1, {}, demo},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        essai_demarrage e;
        e.chemin_donne = c.argument;
        e.choix = c.choix;
        const issue_demarrage issue = e.lance();
        EXPECT_EQ(issue.pret, c.pret);
        EXPECT_EQ(issue.code_sortie, 0);
        EXPECT_EQ(e.dialogues, c.dialogues);
        std::vector<std::string> textes;
        for (const auto& m : e.montres)
            textes.push_back(m.texte);
        EXPECT_EQ(textes, c.messages);
        if (c.pret) {
            EXPECT_EQ(e.doc.nom_fichier_base, c.ouverte);
        }
    }
}

TEST(demarre, argument_relatif_devient_chemin_complet) {
    const std::filesystem::path ici = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back straight after the
    // run, before the expectations.
    std::filesystem::current_path(test::chemin_donnees_tests(""));
    essai_demarrage e;
    e.chemin_donne = "./minteq.equ";
    const issue_demarrage issue = e.lance();
    std::filesystem::current_path(ici);
    EXPECT_TRUE(issue.pret);
    EXPECT_EQ(e.dialogues, 0);
    const std::filesystem::path ouverte(e.doc.nom_fichier_base);
    EXPECT_TRUE(ouverte.is_absolute()) << ouverte;
    EXPECT_EQ(ouverte.filename(), "minteq.equ");
    // Compares the files themselves and not the spelling of their paths, so a "./" left inside the
    // full path would still pass.
    EXPECT_TRUE(std::filesystem::equivalent(ouverte, test::chemin_minteq()));
}

TEST(demarre, argument_sans_fichier_des_atomes_termine) {
    essai_demarrage e;
    e.chemin_donne = test::chemin_donnees("base.equ");
    // A good base is queued although no dialog is expected; `dialogues` staying at 0 shows that
    // missing atoms end the run instead of falling back to the dialog.
    e.choix = {test::chemin_donnees("base.equ")};
    EXPECT_FALSE(e.lance("/nonexistent/atomes.ato").pret);
    EXPECT_EQ(e.dialogues, 0);
    ASSERT_EQ(e.montres.size(), 1u);
    EXPECT_EQ(e.montres[0].texte, "Fichier des atomes non trouvé...");
}

// The dialog after a missing base opens beside it; a name typed without ".equ" finds the base
// a save of that name wrote.
TEST(demarre, dialogue_et_nom_sans_suffixe) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto dossier = std::filesystem::temp_directory_path() /
                         ("kelvarin_demarrage_suffixe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    const std::string d = dossier.string();
    // "triee" exists with the suffix alone, "sans" both with and without it, and "dossier.equ" is
    // a directory. The content "x" is no base: the choice rests on which files exist, not on what
    // they hold.
    std::ofstream(d + "/triee.equ") << "x";
    std::ofstream(d + "/sans") << "x";
    std::ofstream(d + "/sans.equ") << "x";
    std::filesystem::create_directories(d + "/dossier.equ");
    const struct {
        std::string tape, ouvert;
    } cas[] = {
        {d + "/triee", d + "/triee.equ"},
        {d + "/triee.equ", d + "/triee.equ"},
        {d + "/sans", d + "/sans"}, // the file typed exists: it is the one opened
        {d + "/absente", d + "/absente"},
        {d + "/dossier", d + "/dossier"}, // a folder named NAME.equ is no base
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(base_a_ouvrir(c.tape), c.ouvert) << c.tape;

    // The file is absent but its folder exists, so the path is kept as the starting point; with
    // the folder missing too, the default base is used.
    EXPECT_EQ(depart_dialogue(d + "/absente.equ", "/defaut/base.equ"), d + "/absente.equ");
    EXPECT_EQ(depart_dialogue("/nonexistent/b.equ", "/defaut/base.equ"), "/defaut/base.equ");
    EXPECT_EQ(depart_dialogue("", "/defaut/base.equ"), "/defaut/base.equ");
    std::filesystem::remove_all(dossier);
}

} // namespace
} // namespace test_demarrage
} // namespace kelvarin
