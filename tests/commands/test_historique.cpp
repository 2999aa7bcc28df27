/*
 * Runs editing commands on a small base loaded from test data and checks that each can be undone
 * and redone exactly, then that closing or replacing a modified base asks the user first. A
 * scripted interlocutor supplies the answers a user would give, so its replies must be set before
 * the command runs. Commands run inside etape_edition::execute, which hands back a step to undo
 * and redo. Copies of the document taken before and after serve as references, and the comparison
 * helpers describe the first mismatch in words. The later fixtures add a temporary directory,
 * because undo, saving and the modified mark depend on one another.
 */
#include "commands/fermeture.hpp"
#include "commands/historique.hpp"
#include "commands/liste_reactions.hpp"
#include "commands/modification.hpp"
#include "commands/ouverture.hpp"
#include "commands/sauvegarde.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"
#include "model/blocs_ecrits.hpp"
#include "model/edition.hpp"
#include "model/tables.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace kelvarin {
namespace test_historique {
namespace {

using test::aout_2023;
using test::fixe;

// Every field of every record, block position included, so that an undo which forgets one is
// caught.
auto champs(const composeur& c) {
    // std::tie builds a tuple of references, so comparing two of these compares the fields by
    // value without copying the record. A field left out of the list is not checked at all.
    return std::tie(c.coefficient, c.identifiant, c.categorie, c.indice);
}
auto champs(const composeur_atomique& c) {
    return std::tie(c.nombre, c.numero_atome);
}
template <typename T> bool memes_elements(const std::vector<T>& a, const std::vector<T>& b) {
    // The four-iterator form of std::equal returns false when the lengths differ, so a composer
    // lost or added by an undo counts as a difference and neither vector is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return champs(x) == champs(y); });
}
// One overload per record type, chosen by the type of the table being compared. Each lists its
// fields by hand: a field added to a record must be added here too, or an undo that loses it would
// pass unnoticed. This overload has no composeurs to compare, unlike the four that follow.
bool memes_champs(const element_base& a, const element_base& b) {
    // The record is taken by reference because the returned tuple refers to its fields; taken by
    // value, those references would dangle as soon as the lambda returned.
    auto f = [](const element_base& e) {
        return std::tie(e.identifiant, e.synonyme, e.representant, e.masse_molaire, e.rayon,
                        e.enthalpie_libre, e.charge, e.conductivite, e.sous_type, e.bloc);
    };
    return f(a) == f(b) && memes_elements(a.composition_atomique, b.composition_atomique);
}
bool memes_champs(const element_gazeux& a, const element_gazeux& b) {
    auto f = [](const element_gazeux& e) {
        return std::tie(e.identifiant, e.synonyme, e.masse_molaire, e.log_k, e.enthalpie,
                        e.enthalpie_libre, e.enthalpie_connue, e.calcule, e.formule_brute, e.bloc);
    };
    // The two vectors stay out of the tuple so that their elements go through champs, field by
    // field and in order: the same composers in another order count as different.
    return f(a) == f(b) && memes_elements(a.composeurs, b.composeurs) &&
           memes_elements(a.composition_atomique, b.composition_atomique);
}
bool memes_champs(const element_mineral& a, const element_mineral& b) {
    auto f = [](const element_mineral& e) {
        return std::tie(e.identifiant, e.synonyme, e.masse_molaire, e.masse_volumique, e.log_k,
                        e.enthalpie, e.enthalpie_libre, e.enthalpie_connue, e.calcule,
                        e.formule_brute, e.bloc);
    };
    return f(a) == f(b) && memes_elements(a.composeurs, b.composeurs) &&
           memes_elements(a.composition_atomique, b.composition_atomique);
}
bool memes_champs(const element_aqueux& a, const element_aqueux& b) {
    auto f = [](const element_aqueux& e) {
        return std::tie(e.identifiant, e.synonyme, e.masse_molaire, e.rayon, e.log_k, e.enthalpie,
                        e.enthalpie_libre, e.enthalpie_connue, e.calcule, e.formule_brute,
                        e.conductivite, e.charge, e.sous_type, e.bloc);
    };
    return f(a) == f(b) && memes_elements(a.composeurs, b.composeurs) &&
           memes_elements(a.composition_atomique, b.composition_atomique);
}
bool memes_champs(const element_organique& a, const element_organique& b) {
    auto f = [](const element_organique& e) {
        return std::tie(e.identifiant, e.synonyme, e.genre, e.masse_molaire, e.rayon, e.log_k,
                        e.enthalpie, e.enthalpie_libre, e.enthalpie_connue, e.calcule,
                        e.formule_brute, e.conductivite, e.charge, e.bloc);
    };
    return f(a) == f(b) && memes_elements(a.composeurs, b.composeurs) &&
           memes_elements(a.composition_atomique, b.composition_atomique);
}

/// Empty when `a` and `b` hold the same base: lines byte for byte, identifier list, every
/// record field for field; otherwise where they first differ. `version_base` is left out: it
/// only ever goes up (see annuler_un_tri_sauvegarde_garde_la_version).
std::string difference(const document& a, const document& b) {
    std::ostringstream o;
    if (!(a.lignes_base == b.lignes_base.vers_vecteur())) {
        const auto la = a.lignes_base.vers_vecteur(), lb = b.lignes_base.vers_vecteur();
        std::size_t i = 0;
        while (i < la.size() && i < lb.size() && la[i] == lb[i])
            ++i;
        o << "lignes_base differ from line " << i << " (" << la.size() << " vs " << lb.size()
          << " lines); ";
    }
    if (a.liste_identifiants != b.liste_identifiants) o << "liste_identifiants differ; ";
    if (std::tie(a.ligne_version, a.ligne_date) != std::tie(b.ligne_version, b.ligne_date))
        o << "header line positions differ; ";
    // Walks the tables of a and, for each, looks up the table of b under the same code. Both
    // callbacks are generic, so the inner one is compiled for pairs of unlike table types as well;
    // the if constexpr discards the record comparison for those, as memes_champs takes two records
    // of one type.
    pour_tables(a, toutes_les_tables, [&](const auto& table_a, entier code) {
        avec_table(b, code, [&](const auto& table_b, entier) {
            if (table_a.size() != table_b.size()) {
                o << "table " << code << " sizes differ; ";
                // Leaves the inner lambda and not the whole function, so the remaining tables are
                // still compared. It also keeps the loop below from indexing past the end of a
                // shorter table_b.
                return;
            }
            for (std::size_t i = 0; i < table_a.size(); ++i)
                if constexpr (std::is_same_v<decltype(table_a), decltype(table_b)>)
                    if (!memes_champs(table_a[i], table_b[i])) {
                        // Records are reported from 1, whereas the line index above starts at 0.
                        // The return that follows limits the report to the first differing record
                        // of a table.
                        o << "table " << code << " record " << i + 1 << " ("
                          << table_a[i].identifiant << ") differs; ";
                        return;
                    }
        });
    });
    return o.str();
}

document demo() {
    document doc;
    const resultat_chargement r =
        charge_document(doc, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"));
    // EXPECT and not ASSERT: a fatal GoogleTest assertion expands to a bare return, which does not
    // compile in a function that returns a document.
    EXPECT_FALSE(r.fatal());
    return doc;
}

struct commande_editrice {
    // Serves both as the printed form of the parameter and as the last part of the generated test
    // name.
    const char* nom;
    std::function<void(document&, test::interlocuteur_script&)> lance;
};

// GoogleTest prints a parameter it cannot name as its raw bytes (a pointer and a function
// object here) in every test list and failure; the command's name says which run it is.
void PrintTo(const commande_editrice& c, std::ostream* os) {
    *os << c.nom;
}

// Queues the choice of species and a yes to the confirmation, then runs the deletion. The
// assignments replace whatever answers an earlier command left in the script, so it can be called
// repeatedly with the same interlocutor.
void supprime(document& doc, test::interlocuteur_script& qui, const char* identifiant) {
    qui.especes_choisies = {std::string(identifiant)};
    qui.reponses_suppression = {true};
    commande_suppression(doc, qui);
}

// Each entry gets a freshly loaded document and a new interlocutor from the parameterised test, so
// entries do not depend on their order. A new editing command is covered for undo and redo by
// adding an entry here, provided it really changes the demo base.
const commande_editrice commandes_editrices[] = {
    {"suppression_en_cascade", [](auto& doc, auto& qui) { supprime(doc, qui, "HCO3[-]"); }},
    {"suppression_d_un_gaz", [](auto& doc, auto& qui) { supprime(doc, qui, "CO2(g)"); }},
    {"suppression_d_un_solide", [](auto& doc, auto& qui) { supprime(doc, qui, "Calcite(s)"); }},
    {"tri", [](auto& doc, auto& qui) { trie_base(doc, qui, fixe(aout_2023)); }},
    // A base species renamed in every reaction, with a synonym and a sub-type on the way.
    {"modification",
     [](auto& doc, auto& qui) {
         etat_commandes etat;
         qui.especes_choisies = {std::string("Ca[2+]")};
         // Stands in for the user filling in the form: the callback changes the fields in place
         // before the command reads them back.
         qui.editions = {[](fiche_espece& f, etat_commandes&) {
             f.identifiant.texte = "Calcium";
             f.synonyme.texte = "calcium";
             f.sous_type_non_organique.index = 6;
             return true;
         }};
         commande_modification(doc, etat, qui);
     }},
    {"log_k",
     [](auto& doc, auto& qui) {
         qui.especes_choisies = {std::string("Ca[2+]")};
         // Forty copies of the same text, given as one edited list.
         qui.log_k_edites = {std::vector<std::string>(40, "-3.5")};
         commande_liste_reactions(doc, qui);
     }},
    // What the add command stores once its questions are answered.
    {"ajout",
     [](auto& doc, auto&) {
         // The species is described twice, as text in the block and as numbers in the record, and
         // the two must agree. Here the charge is 3 in both, from Ca[2+] and H[+] (2 + 1), with
         // one of each as terms and a log_k of 1.
         nouveau_bloc b;
         b.table = table_aqueuse;
         b.identifiant = "CaH[3+]";
         b.charge = 3;
         b.conductivite = "0";
         b.termes = {{"1", "Ca[2+]"}, {"1", "H[+]"}};
         b.log_k = "1";
         element_aqueux r;
         r.identifiant = b.identifiant;
         r.charge = 3;
         r.log_k = 1;
         r.composeurs = {{1, "Ca[2+]"}, {1, "H[+]"}};
         // An empty result means the species was added. A failure here returns from this lambda
         // and not from the test that called it.
         ASSERT_EQ(ajoute_espece(doc, b, r), std::nullopt);
     }},
};

class annulation : public ::testing::TestWithParam<commande_editrice> {};

// Compares against two snapshots, one from before the command and one from after it: undo must
// give back the first, redo the second.
TEST_P(annulation, annuler_rend_la_base_d_avant_et_retablir_celle_de_la_commande) {
    document doc = demo();
    const document avant = doc;
    test::interlocuteur_script qui;

    std::optional<etape_edition> etape =
        etape_edition::execute(doc, "étape", [&] { GetParam().lance(doc, qui); });
    // Fatal, since the step is dereferenced below and an empty optional must not be.
    ASSERT_TRUE(etape);
    // Without this, a command that did nothing would satisfy the undo and redo comparisons
    // trivially.
    ASSERT_FALSE(difference(doc, avant).empty()) << "the command changed nothing";
    EXPECT_TRUE(doc.modifie());
    const document apres = doc;

    etape->annule(doc);
    EXPECT_EQ(difference(doc, avant), "");
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
    // The document was freshly loaded and unmodified before the command, so undoing its one step
    // must clear the mark as well as restore the contents.
    EXPECT_FALSE(doc.modifie());
    // The version needs its own check because difference ignores it. Undo leaves it at the value
    // it had after the command, even if the command raised it.
    EXPECT_EQ(doc.version_base, apres.version_base);

    etape->retablit(doc);
    EXPECT_EQ(difference(doc, apres), "");
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
    EXPECT_TRUE(doc.modifie());

    // Back and forth again: a step is not spent by being undone once.
    etape->annule(doc);
    EXPECT_EQ(difference(doc, avant), "");
    etape->retablit(doc);
    EXPECT_EQ(difference(doc, apres), "");
}

// The name generator must return unique names made of letters, digits and underscores, which binds
// the nom of each command. The sort, for instance, runs as commandes/annulation with the test name
// ending in /tri.
INSTANTIATE_TEST_SUITE_P(commandes, annulation, ::testing::ValuesIn(commandes_editrices),
                         [](const auto& parametre) { return std::string(parametre.param.nom); });

// The parameterised tests are registered under the prefixed suite name commandes/annulation, so
// this plain suite of the same name does not clash with their fixture class.
TEST(annulation, commande_annulee_ne_laisse_ni_etape_ni_marque) {
    const struct {
        const char* cas;
        // An empty optional is a cancelled chooser, which is a different case from a chooser that
        // returns an empty name.
        std::optional<std::string> espece;
        // The first three cases would confirm, so a refusal cannot be what stops them. The last
        // one picks a species that exists, which leaves the unconfirmed list as the reason nothing
        // is deleted.
        bool confirme;
    } cas[] = {
        {"chooser cancelled", std::nullopt, true},
        {"no such species", std::string("Inconnue"), true},
        {"empty name", std::string(""), true},
        {"list not confirmed", std::string("HCO3[-]"), false},
    };
    for (const auto& c : cas) {
        document doc = demo();
        const document avant = doc;
        test::interlocuteur_script qui;
        qui.especes_choisies = {c.espece};
        qui.reponses_suppression = {c.confirme};
        const auto etape =
            etape_edition::execute(doc, "étape", [&] { commande_suppression(doc, qui); });
        // A command that changes nothing must yield no step; otherwise the user would have an undo
        // with no visible effect.
        EXPECT_FALSE(etape) << c.cas;
        EXPECT_FALSE(doc.modifie()) << c.cas;
        EXPECT_EQ(difference(doc, avant), "") << c.cas;
    }
}

// A user's session: delete, sort, undo both, redo the deletion only.
TEST(annulation, etapes_defaites_dans_l_ordre_inverse) {
    document doc = demo();
    const document avant = doc;
    test::interlocuteur_script qui;
    auto suppression =
        etape_edition::execute(doc, "suppression", [&] { supprime(doc, qui, "HCO3[-]"); });
    // The state between the two commands. It is the target both of undoing the sort and of redoing
    // the deletion.
    const document supprimee = doc;
    auto tri = etape_edition::execute(doc, "tri", [&] { trie_base(doc, qui, fixe(aout_2023)); });
    ASSERT_TRUE(suppression && tri);

    // The sort goes first because it was done last: each step is undone from the very state its
    // command left behind.
    tri->annule(doc);
    EXPECT_EQ(difference(doc, supprimee), "");
    suppression->annule(doc);
    EXPECT_EQ(difference(doc, avant), "");
    // The sort stays undone, so the result must match the base right after the deletion, in its
    // unsorted order.
    suppression->retablit(doc);
    EXPECT_EQ(difference(doc, supprimee), "");
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
}

class annulation_et_sauvegarde : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one has its own directory, which
    // QTemporaryDir deletes with its contents on destruction.
    QTemporaryDir dossier;
    test::interlocuteur_script qui;
    document doc = demo();

    // Sets the file and the confirmation anew at each call, so a test may save more than once; the
    // second save goes to the same b.equ. The ASSERT ends this method on failure but does not stop
    // the calling test.
    void sauve() {
        qui.fichiers_sauvegarde = {dossier.filePath("b.equ").toStdString()};
        qui.reponses_confirmation = {true};
        ASSERT_EQ(sauvegarde_base(doc, qui, fixe(aout_2023)), issue_sauvegarde::ecrite);
    }
};

// The modified mark follows the distance from the saved state and not from the loaded one: saving
// after the deletion clears it, undoing the deletion sets it, and redoing it clears it again.
TEST_F(annulation_et_sauvegarde, annuler_au_dela_d_une_sauvegarde_marque_modifie) {
    auto etape = etape_edition::execute(doc, "s", [&] { supprime(doc, qui, "HCO3[-]"); });
    ASSERT_TRUE(etape);
    sauve();
    ASSERT_FALSE(doc.modifie());
    const entier version_sauvee = doc.version_base;

    etape->annule(doc);
    EXPECT_TRUE(doc.modifie());
    EXPECT_EQ(doc.version_base, version_sauvee) << "a save is not undone";
    etape->retablit(doc);
    EXPECT_FALSE(doc.modifie()) << "back at the saved state";
}

// Edit numbers are never reused: a new command after an undo, as long as the one undone, must
// not look like the saved state.
TEST_F(annulation_et_sauvegarde, nouvelle_commande_apres_annulation_reste_modifiee) {
    // Both commands are the same deletion, so the history is one command long at the save and one
    // command long again at the end. A mark based on the number of commands would take the second
    // for the saved state.
    auto premiere = etape_edition::execute(doc, "s", [&] { supprime(doc, qui, "CO2(g)"); });
    ASSERT_TRUE(premiere);
    sauve();
    premiere->annule(doc);
    auto seconde = etape_edition::execute(doc, "s", [&] { supprime(doc, qui, "CO2(g)"); });
    ASSERT_TRUE(seconde);
    // Makes sure the second deletion really took place, so the mark checked next belongs to a
    // changed base.
    EXPECT_EQ(difference(doc, demo()).empty(), false);
    EXPECT_TRUE(doc.modifie());
}

// Undoing a sort made before a save must not bring back the version the file already has.
TEST_F(annulation_et_sauvegarde, annuler_un_tri_sauvegarde_garde_la_version) {
    auto tri = etape_edition::execute(doc, "t", [&] { trie_base(doc, qui, fixe(aout_2023)); });
    ASSERT_TRUE(tri);
    sauve();
    const entier version_ecrite = doc.version_base;
    tri->annule(doc);
    sauve();
    // Strictly greater: the file on disk already carries version_ecrite with the sorted contents,
    // and the unsorted contents now written must not share that number.
    EXPECT_GT(doc.version_base, version_ecrite);
    // Reads the file back into a separate document to check that the version held in memory is the
    // one written.
    document relu;
    charge_document(relu, test::chemin_donnees("atomes.ato"),
                    dossier.filePath("b.equ").toStdString());
    EXPECT_EQ(relu.version_base, doc.version_base);
}

// ---- closing ----

class fermeture : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    test::interlocuteur_script qui;
    document doc = demo();
    std::vector<message_utilisateur> questions;

    // Tries to close with the same answer to whatever question is asked, and records each question
    // first so that tests can check how many there were and their wording. Returns whether closing
    // is allowed.
    bool ferme(reponse_fermeture r) {
        return fermeture_permise(
            doc, qui,
            [&](const message_utilisateur& m) {
                questions.push_back(m);
                return r;
            },
            fixe(aout_2023));
    }
    // Makes an unsaved change by deleting a gas. It leaves its own answers in qui, so tests that
    // script a save reset the interlocutor afterwards.
    void modifie() {
        supprime(doc, qui, "CO2(g)");
        ASSERT_TRUE(doc.modifie());
    }
};

TEST_F(fermeture, sans_modification_rien_n_est_demande) {
    // The answer is a cancel on purpose: had the question been asked, closing would be refused, so
    // a true result shows that the answer was not needed.
    EXPECT_TRUE(ferme(reponse_fermeture::annuler));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(qui.dialogues_sauvegarde, 0);
}

TEST_F(fermeture, reponses_a_la_question) {
    const std::string ecrit = dossier.filePath("ecrit.equ").toStdString();
    // The directory absent is not created, so the file cannot be opened for writing and the save
    // fails.
    const std::string impossible = dossier.filePath("absent/b.equ").toStdString();
    const struct {
        const char* cas;
        reponse_fermeture reponse;
        std::optional<std::string> fichier; // chosen in the save dialog
        bool fermee;
        bool fichier_ecrit;
        std::vector<std::string> messages;
    } cas[] = {
        {"cancel", reponse_fermeture::annuler, ecrit, false, false, {}},
        {"discard", reponse_fermeture::ne_pas_enregistrer, ecrit, true, false, {}},
        {"save", reponse_fermeture::enregistrer, ecrit, true, true, {}},
        {"save dialog cancelled", reponse_fermeture::enregistrer, std::nullopt, false, false, {}},
        {"write fails",
         reponse_fermeture::enregistrer,
         impossible,
         false,
         false,
         {"Sauvegarde impossible"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        doc = demo();
        modifie();
        questions.clear();
        // Done after modifie(), which uses the same interlocutor: the deletion's answers and
        // messages go away, and the script then holds just the file choice for this case.
        qui = test::interlocuteur_script{};
        qui.fichiers_sauvegarde = {c.fichier};
        // The "save" case creates this file and the next case expects it to be missing. Removing a
        // file that does not exist is not an error here, so the first case passes through too.
        std::filesystem::remove(ecrit);

        EXPECT_EQ(ferme(c.reponse), c.fermee);
        // Fatal, because questions[0] is read next.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].texte,
                  "La base a été modifiée. Voulez-vous enregistrer les modifications ?");
        EXPECT_EQ(questions[0].titre, "Attention");
        EXPECT_EQ(std::filesystem::exists(ecrit), c.fichier_ecrit);
        std::vector<std::string> messages;
        for (const auto& m : qui.messages_affiches)
            messages.push_back(m.texte);
        // A cancelled save dialog keeps the base open without a message; a failed write keeps it
        // open and says why.
        EXPECT_EQ(messages, c.messages);
        // The mark goes with the file and not with the closing: discarding allows the close yet
        // leaves the document marked as modified, and a failed write does not clear the mark.
        EXPECT_EQ(doc.modifie(), !c.fichier_ecrit);
    }
}

// "Ouvrir une base…": a file that does not read costs neither a question nor the open base;
// one that reads is asked about as closing is.
TEST_F(fermeture, ouvrir_une_autre_base) {
    const std::string autre = dossier.filePath("autre.equ").toStdString();
    const std::string illisible = dossier.filePath("illisible.equ").toStdString();
    // A copy with the same contents as the demo base under another path, so the stored file name
    // is what shows that the open took place.
    std::filesystem::copy_file(test::chemin_donnees("base.equ"), autre);
    {
        // The enclosing braces destroy the stream, which flushes and closes the file before the
        // cases below try to read it.
        std::ofstream f(illisible);
        f << "pas une base\n";
    }
    const struct {
        const char* cas;
        bool modifiee;
        std::string chemin;
        reponse_fermeture reponse;
        issue_ouverture issue;
        // Zero for an unreadable file even when the base is modified: the file must prove readable
        // before the user is asked to give anything up.
        std::size_t questions;
    } cas[] = {
        {"unchanged base", false, autre, reponse_fermeture::annuler, issue_ouverture::ouverte, 0},
        {"changes kept", true, autre, reponse_fermeture::annuler, issue_ouverture::gardee, 1},
        {"changes dropped", true, autre, reponse_fermeture::ne_pas_enregistrer,
         issue_ouverture::ouverte, 1},
        {"unreadable file", true, illisible, reponse_fermeture::ne_pas_enregistrer,
         issue_ouverture::illisible, 0},
        {"missing file", false, dossier.filePath("absente.equ").toStdString(),
         reponse_fermeture::ne_pas_enregistrer, issue_ouverture::illisible, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        doc = demo();
        if (c.modifiee) modifie();
        // Taken after the optional edit, so when the open does not go through the unsaved changes
        // are expected to survive, not just the base as loaded.
        const std::vector<std::string> avant = doc.lignes_base.vers_vecteur();
        questions.clear();
        qui = test::interlocuteur_script{};
        const issue_ouverture issue = ouvre_base(
            doc, qui, test::chemin_donnees("atomes.ato"), c.chemin,
            [&](const message_utilisateur& m) {
                questions.push_back(m);
                return c.reponse;
            },
            fixe(aout_2023));
        EXPECT_EQ(issue, c.issue);
        EXPECT_EQ(questions.size(), c.questions);
        // Checked whatever the outcome, since a path that returned early could otherwise leave the
        // busy cursor on.
        EXPECT_EQ(qui.curseur_occupe_actif, 0);
        if (issue == issue_ouverture::ouverte) {
            EXPECT_EQ(doc.nom_fichier_base, c.chemin);
            EXPECT_FALSE(doc.modifie());
            ASSERT_EQ(qui.comptes_rendus.size(), 1u);
            EXPECT_EQ(qui.comptes_rendus[0].statut, "Base ouverte : " + c.chemin);
        } else {
            EXPECT_EQ(doc.lignes_base.vers_vecteur(), avant);
            EXPECT_EQ(doc.modifie(), c.modifiee);
            EXPECT_TRUE(qui.comptes_rendus.empty());
        }
        // Both sides are booleans, so this states an equivalence: a message is shown when the file
        // is unreadable and in no other case. Keeping the current base by choice is not reported
        // as an error.
        EXPECT_EQ(qui.messages_affiches.empty(), issue != issue_ouverture::illisible);
    }
}

// With a limit of 3, adding /a.equ a second time moves it ahead of /b.equ instead of listing it
// twice. When /c.equ and /d.equ arrive, /b.equ is past the limit and drops out, which leaves
// /d.equ, /c.equ, /a.equ.
TEST(bases_recentes, la_derniere_d_abord_une_fois_chacune_et_bornee) {
    bases_recentes r(3);
    for (const char* chemin : {"/a.equ", "/b.equ", "", "/a.equ", "/c.equ", "/d.equ"})
        r.ajoute(chemin);
    EXPECT_EQ(r.liste(), (std::vector<std::string>{"/d.equ", "/c.equ", "/a.equ"}));
    // Removing a path from the middle closes the gap and keeps the order of the others.
    r.retire("/c.equ");
    EXPECT_EQ(r.liste(), (std::vector<std::string>{"/d.equ", "/a.equ"}));
}

} // namespace
} // namespace test_historique
} // namespace kelvarin
