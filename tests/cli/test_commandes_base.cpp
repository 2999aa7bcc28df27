// kelvarin-cli's writing commands, run as a user would run them.

#include "outils_cli.hpp"

#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"
#include "model/blocs_ecrits.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace kelvarin {
namespace test_commandes_base {
namespace {

using execution = test::sortie_cli;

// Arguments pass through QString::toStdString, so the program receives UTF-8 whatever is typed
// here. Tests that need bytes which are not UTF-8 call test::lance_cli_octets directly instead.
execution lance(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const auto& a : arguments)
        args.push_back(a.toStdString());
    return test::lance_cli(args);
}

// Reads a base back through the program's own "dump" command, so the assertions look at what was
// written to disk and not at the text printed by the command under test. The exit code is checked
// with EXPECT because the ASSERT macros need a function returning void; if the dump printed no
// JSON, parse throws and the running test fails.
nlohmann::json dump(const QString& base) {
    const execution e = lance({"dump", base});
    EXPECT_EQ(e.code, 0) << e.erreurs;
    return nlohmann::json::parse(e.sortie);
}

// The four sorted tables of a dumped base are in the order of their sort keys.
void attend_tables_triees(const nlohmann::json& base) {
    // table_gazeux is left out on purpose: the sort keeps the gases in their original order, so
    // they need not follow the keys.
    for (const char* table : {"table_base", "table_aqueux", "table_mineraux", "table_organiques"}) {
        std::vector<std::string> cles;
        for (const auto& espece : base[table])
            cles.push_back(cle_de_tri(espece["identifiant"].get<std::string>()));
        // is_sorted accepts equal neighbours and an empty table, so neither duplicate keys nor a
        // table without species fails here.
        EXPECT_TRUE(std::is_sorted(cles.begin(), cles.end())) << table;
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own, deleted with its content when the fixture is destroyed. The demo base lies outside that
// folder and serves as input.
class commandes_base : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    const QString demo = QString::fromStdString(test::chemin_donnees("base.equ"));
    QString chemin(const char* nom) const { return dossier.filePath(nom); }
    std::string contenu(const char* nom) const {
        // A file that is missing or unreadable gives "<absent>", which equals none of the contents
        // expected here, so an equality check fails with a readable message instead of an
        // exception.
        return lit_fichier(chemin(nom).toStdString()).value_or("<absent>");
    }
};

// The expected 3 comes from a demo base at version 1: the sort makes it 2 and the save makes it 3.
// The JSON printed by the command must announce the version that the file really holds.
TEST_F(commandes_base, trie_ecrit_la_base_triee_deux_versions_plus_haut) {
    const execution e = lance({"trie", demo, "-o", chemin("triee.equ"), "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;

    const nlohmann::json triee = dump(chemin("triee.equ"));
    EXPECT_EQ(triee["version_base"], 3) << "the sort raises the version once, the save once";
    EXPECT_EQ(nlohmann::json::parse(e.sortie)["version_base"], 3);
    attend_tables_triees(triee);
    const nlohmann::json original = dump(demo);
    // The sizes must match before the loop, since it reads both tables with the same index.
    ASSERT_EQ(triee["table_gazeux"].size(), original["table_gazeux"].size());
    for (std::size_t k = 0; k < original["table_gazeux"].size(); ++k)
        EXPECT_EQ(triee["table_gazeux"][k]["identifiant"],
                  original["table_gazeux"][k]["identifiant"])
            << "the gases keep their order";
    // Sorting moves blocks without adding or losing lines, so the line count has to survive.
    EXPECT_EQ(triee["nombre_lignes_base"], original["nombre_lignes_base"]);
}

TEST_F(commandes_base, sortie_existante_refusee_sans_ecrase) {
    const QString sortie = chemin("existe.equ");
    const QStringList commandes[] = {{"trie", demo, "-o", sortie},
                                     {"supprime", demo, "HCO3[-]", "-o", sortie}};
    for (const QStringList& commande : commandes) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the command starts. It also truncates, which gives the second command the same
        // starting file although the first one has just overwritten it.
        std::ofstream(sortie.toStdString()) << "à garder\n";

        const execution refus = lance(commande);
        EXPECT_NE(refus.code, 0) << commande[0].toStdString();
        EXPECT_NE(refus.erreurs.find("--ecrase"), std::string::npos) << refus.erreurs;
        EXPECT_EQ(contenu("existe.equ"), "à garder\n") << commande[0].toStdString();

        // The same arguments with --ecrase added must succeed, which shows that the earlier
        // refusal came from the existing file and not from another argument.
        const execution ecrase = lance(commande + QStringList{"--ecrase"});
        EXPECT_EQ(ecrase.code, 0) << ecrase.erreurs;
        EXPECT_NE(contenu("existe.equ"), "à garder\n") << commande[0].toStdString();
    }
}

// A small base: H[+] is used by A, A by the solid M and the gas G; B stands apart.
const std::string petite_base =
    test::entete(5) + test::bloc("H[+]", "de_base") + test::bloc("B", "de_base") +
    test::lignes({"<Element>", "<Identifiant>", "A", "</Identifiant>", "<Typegenerique>", "aqueux",
                  "</Typegenerique>", "<Composition>", "2", "H[+]", "</Composition>", "<Thermo>",
                  "<Log K>", "1", "25", "</Log K>", "</Thermo>", "</Element>"}) +
    test::lignes({"<Element>",
                  "<Identifiant>",
                  "M",
                  "</Identifiant>",
                  "<Typegenerique>",
                  "mineral",
                  "</Typegenerique>",
                  "<Composition>",
                  "1",
                  "A",
                  "1",
                  "B",
                  "</Composition>",
                  "<Thermo>",
                  "<Log K>",
                  "3",
                  "25",
                  "</Log K>",
                  "</Thermo>",
                  "</Element>"}) +
    test::lignes({"<Element>", "<Identifiant>", "G", "</Identifiant>", "<Typegenerique>", "gazeux",
                  "</Typegenerique>", "<Composition>", "1", "A", "</Composition>", "<Thermo>",
                  "</Thermo>", "</Element>"}) +
    "</Base>\n";

// Deletion follows the compositions: without H[+], A can no longer be formed, and without A
// neither can M nor G. M goes although its other component B stays. The names are printed in that
// order, starting with the one asked for.
TEST_F(commandes_base, supprime_liste_la_cascade_puis_supprime_et_ecrit) {
    std::ofstream(chemin("petite.equ").toStdString()) << petite_base;

    // Without -o the command just lists what would go and still exits with 0. The comparison of
    // petite.equ at the end covers this run too.
    const execution texte = lance({"supprime", chemin("petite.equ"), "A"});
    EXPECT_EQ(texte.code, 0) << texte.erreurs;
    EXPECT_EQ(texte.sortie, "A\nM\nG\n");

    const execution json =
        lance({"supprime", chemin("petite.equ"), "H[+]", "--json", "-o", chemin("sans_h.equ")});
    ASSERT_EQ(json.code, 0) << json.erreurs;
    EXPECT_EQ(nlohmann::json::parse(json.sortie),
              nlohmann::json::parse(R"(["H[+]", "A", "M", "G"])"));
    const nlohmann::json reste = dump(chemin("sans_h.equ"));
    EXPECT_EQ(reste["liste_identifiants"], nlohmann::json::parse(R"(["B"])"));
    EXPECT_TRUE(reste["table_gazeux"].empty());
    // The header starts at 5 and a deletion raises the version once, at the save; a sort would
    // have added one more.
    EXPECT_EQ(reste["version_base"], 6);
    EXPECT_EQ(contenu("petite.equ"), petite_base) << "the base read is never written";
}

// As the window refuses it: a name that is no species was listed as if its deletion would take
// it away, and with -o the base was written again unchanged, with exit code 0. Neither a brute
// formula nor another letter case names a species.
TEST_F(commandes_base, supprime_un_nom_inconnu_refuse_sans_rien_ecrire) {
    std::ofstream(chemin("petite.equ").toStdString()) << petite_base;
    for (const char* nom : {"Inconnu", "h[+]", "AB"}) {
        for (const bool json : {false, true}) {
            QStringList commande = {"supprime", chemin("petite.equ"), nom, "-o",
                                    chemin("copie.equ")};
            if (json) commande << "--json";
            const execution e = lance(commande);
            EXPECT_EQ(e.code, 1) << nom;
            EXPECT_EQ(e.sortie, "") << nom;
            EXPECT_NE(e.erreurs.find(std::string("Aucune espèce de la base n'a l'identifiant « ") +
                                     nom + " »."),
                      std::string::npos)
                << e.erreurs;
            EXPECT_FALSE(QFile::exists(chemin("copie.equ"))) << nom;
        }
    }
    EXPECT_EQ(contenu("petite.equ"), petite_base);
}

// The session of a new user, from the command line: delete, sort, reopen.
TEST_F(commandes_base, supprimer_puis_trier_donne_une_base_triee_sans_l_espece) {
    ASSERT_EQ(lance({"supprime", demo, "HCO3[-]", "-o", chemin("a.equ")}).code, 0);
    ASSERT_EQ(lance({"trie", chemin("a.equ"), "-o", chemin("b.equ")}).code, 0);

    // The versions chain across the two files: the demo base is at 1, a.equ at 2 after the
    // deletion, and b.equ at 4 after the sort and its save.
    const nlohmann::json b = dump(chemin("b.equ"));
    const auto& ids = b["liste_identifiants"];
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "HCO3[-]"), 0);
    attend_tables_triees(b);
    EXPECT_EQ(b["version_base"], 4) << "one save, then a sort and a save";
}

TEST_F(commandes_base, reactions_liste_les_reactions_ou_l_espece_intervient) {
    std::ofstream(chemin("petite.equ").toStdString()) << petite_base;

    // A lists its own reaction and the solid formed from it, never the gas G.
    const execution texte = lance({"reactions", chemin("petite.equ"), "A"});
    EXPECT_EQ(texte.code, 0) << texte.erreurs;
    EXPECT_EQ(texte.sortie, "A\t2H[+] = A\t1\nM\tA + B = M\t3\n");

    const execution json = lance({"reactions", chemin("petite.equ"), "B", "--json"});
    EXPECT_EQ(json.code, 0) << json.erreurs;
    EXPECT_EQ(nlohmann::json::parse(json.sortie),
              nlohmann::json::parse(R"([{"espece": "M", "reaction": "A + B = M", "log_k": "3"}])"));

    const execution aucune = lance({"reactions", chemin("petite.equ"), "G", "--json"});
    EXPECT_EQ(aucune.code, 0) << aucune.erreurs;
    EXPECT_EQ(nlohmann::json::parse(aucune.sortie), nlohmann::json::array());

    // An empty list would say "used by nothing" of a name that is no species: refused instead,
    // a brute formula and another letter case included.
    for (const char* nom : {"Inconnu", "h[+]", "AB"}) {
        const execution inconnue = lance({"reactions", chemin("petite.equ"), nom});
        EXPECT_NE(inconnue.code, 0) << nom;
        EXPECT_EQ(inconnue.sortie, "") << nom;
        EXPECT_NE(inconnue.erreurs.find(
                      std::string("Aucune espèce de la base n'a l'identifiant « ") + nom + " »."),
                  std::string::npos)
            << inconnue.erreurs;
    }
}

// H[+] enters directly into A alone; M depends on it through A and is not listed, so A is the one
// value that can be changed here. The list printed already shows the new log K, as the number
// -3.5, while the file keeps the typed text "-3.50".
TEST_F(commandes_base, reactions_ecrit_les_log_k_demandes_et_la_base) {
    std::ofstream(chemin("petite.equ").toStdString()) << petite_base;

    const execution e = lance({"reactions", chemin("petite.equ"), "H[+]", "--logk", "A=-3.50", "-o",
                               chemin("logk.equ"), "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(
        nlohmann::json::parse(e.sortie),
        nlohmann::json::parse(R"([{"espece": "A", "reaction": "2H[+] = A", "log_k": "-3.5"}])"));
    const nlohmann::json ecrite = dump(chemin("logk.equ"));
    EXPECT_EQ(ecrite["table_aqueux"][0]["log_k"], -3.5);
    // M was not named in --logk, so its value must come through the save untouched.
    EXPECT_EQ(ecrite["table_mineraux"][0]["log_k"], 3);
    EXPECT_EQ(ecrite["version_base"], 6);
    // The value as typed on the line paired with 25; only that line and the header change.
    std::vector<std::string> attendu = decoupe_lignes(petite_base);
    const std::vector<std::string> lignes = decoupe_lignes(contenu("logk.equ"));
    ASSERT_EQ(lignes.size(), attendu.size());
    // The first line equal to "A" is the identifier of its block. Counting from it: 1 closes the
    // identifier, 2 to 4 are the type, 5 to 8 the composition, 9 opens Thermo, 10 opens Log K, and
    // 11 is the value "1", just before its temperature 25. Adding a line to that block in
    // petite_base changes this offset, which the next assertion detects.
    const auto valeur = std::find(attendu.begin(), attendu.end(), "A") + 11;
    ASSERT_EQ(*valeur, "1");
    *valeur = "-3.50";
    attendu[1] = "6";
    // The date depends on when the test runs, so it is taken from the written file.
    attendu[4] = lignes[4];
    EXPECT_EQ(lignes, attendu);
}

// A script must learn that its value was refused, and get no file written with part of it.
TEST_F(commandes_base, reactions_valeur_refusee_n_ecrit_rien) {
    std::ofstream(chemin("petite.equ").toStdString()) << petite_base;
    const struct {
        const char* nom;
        QStringList logk;
        const char* signale; // a part of the stderr text
    } cas[] = {
        {"pas un nombre", {"A=-3.5", "M=abc"}, "M=abc"},
        {"virgule", {"M=3,5"}, "M=3,5"},
        {"sans signe égal", {"M"}, "ID=VALEUR"},
        {"espèce hors de la liste", {"B=2"}, "« B » n'est pas dans la liste"},
        // Texts that the file could not hold on the value line.
        {"saut de ligne", {"A=1\n2"}, "la valeur du log K n'est pas un nombre"},
        {"retour chariot", {"A=\r1"}, "la valeur du log K n'est pas un nombre"},
        {"balise", {"A=1</Log K>"}, "la valeur du log K n'est pas un nombre"},
        {"trop grand", {"A=1e5000"}, "la valeur du log K n'est pas un nombre"},
        // Values a long double holds but a double does not, nor its free enthalpy.
        {"hors des doubles", {"A=1e999"}, "Le log K « 1e999 » dépasse les limites"},
        {"enthalpie libre hors des doubles", {"A=-1e308"}, "enthalpie libre hors des limites"},
    };
    for (const auto& c : cas) {
        QStringList arguments = {"reactions", chemin("petite.equ"), "H[+]", "-o",
                                 chemin("refus.equ")};
        for (const QString& l : c.logk)
            arguments << "--logk" << l;
        const execution e = lance(arguments);
        EXPECT_NE(e.code, 0) << c.nom;
        EXPECT_NE(e.erreurs.find(c.signale), std::string::npos) << c.nom << ": " << e.erreurs;
        EXPECT_TRUE(e.sortie.empty()) << c.nom;
        EXPECT_FALSE(QFile::exists(chemin("refus.equ"))) << c.nom;
    }
    const execution sans_sortie = lance({"reactions", chemin("petite.equ"), "A", "--logk", "A=1"});
    EXPECT_NE(sans_sortie.code, 0);
    EXPECT_NE(sans_sortie.erreurs.find("--sortie"), std::string::npos) << sans_sortie.erreurs;
}

// nlohmann's JSON throws on text that is not UTF-8: the commands aborted (SIGABRT), and the
// sort did so after the file was written.
TEST_F(commandes_base, json_avec_un_argument_non_utf8_refuse_sans_rien_ecrire) {
    const std::string base = demo.toStdString();
    const std::string sortie = chemin("sortie.equ").toStdString();
    // Built as bytes: through QString the Latin-1 byte would turn into valid UTF-8.
    const std::string sortie_latin1 = dossier.path().toStdString() + "/sortie\xE9.equ";
    // The byte FF occurs nowhere in valid UTF-8, and E9 announces a sequence that "." cannot
    // continue. The bad byte sits in a formula, a species name or, for the sort, in the output
    // path alone. The deletion appears with and without -o because the version that writes must
    // fail before it touches its valid path.
    const std::vector<std::string> commandes[] = {
        {"formule", "H2O\xFF", "--json"},
        {"cherche", base, "H2O\xFF", "--json"},
        {"supprime", base, "HCO3\xFF", "--json"},
        {"supprime", base, "HCO3\xFF", "--json", "-o", sortie},
        {"trie", base, "-o", sortie_latin1, "--json"},
        {"equilibre", base, "CO3[2-]", "HCO3[-]", "H\xFF", "--json"},
    };
    for (const auto& commande : commandes) {
        const execution e = test::lance_cli_octets(commande);
        EXPECT_EQ(e.code, 1) << commande[0];
        EXPECT_NE(e.erreurs.find("Sortie JSON impossible"), std::string::npos)
            << commande[0] << ": " << e.erreurs;
        EXPECT_EQ(e.sortie, "") << commande[0];
        // The folder is checked after each command, so a file left behind is blamed on the command
        // that made it.
        EXPECT_TRUE(QDir(dossier.path()).isEmpty()) << commande[0] << ": nothing written";
    }
}

// Past `ulimit -f` the system killed the command with SIGXFSZ and no word; the old file must
// stay and the reason be said.
TEST_F(commandes_base, limite_de_taille_des_fichiers_signalee_et_ancien_fichier_garde) {
    const std::string sortie = chemin("base.equ").toStdString();
    std::ofstream(sortie) << "ancienne base\n";
    // The second argument limits the size of the files the command may write. It has to stay below
    // the size of the sorted demo base, or the write would succeed and the test would fail.
    const execution e =
        test::lance_cli_octets({"trie", demo.toStdString(), "-o", sortie, "--ecrase"}, 16 * 1024);
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.erreurs.find("fichier trop grand"), std::string::npos) << e.erreurs;
    EXPECT_EQ(contenu("base.equ"), "ancienne base\n");
    // The listing includes hidden files, so a partial or temporary file left beside the old base
    // would show up as a second entry.
    EXPECT_EQ(
        QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"base.equ"});
}

// As root, "-o /dev/null --ecrase" used to replace the device by a regular file. A FIFO stands
// for it here, so that a fault could not harm the machine running the tests.
TEST_F(commandes_base, sortie_qui_n_est_pas_un_fichier_ordinaire_refusee) {
    const std::string d = dossier.path().toStdString();
    ASSERT_EQ(::mkfifo((d + "/tube.equ").c_str(), 0600), 0);
    std::filesystem::create_symlink(d + "/absent.equ", d + "/pendant.equ");
    // The two links point at each other. Creating the first one works because a symbolic link does
    // not need an existing target.
    std::filesystem::create_symlink(d + "/boucle_b.equ", d + "/boucle_a.equ");
    std::filesystem::create_symlink(d + "/boucle_a.equ", d + "/boucle_b.equ");
    const struct {
        const char* nom;
        const char* raison;
    } cas[] = {
        {"tube.equ", "ce n'est pas un fichier ordinaire"},
        {"pendant.equ", "lien symbolique vers un fichier qui n'existe pas"},
        {"boucle_a.equ", "boucle de liens symboliques"},
    };
    // QDir::System is needed for the FIFO and for links whose target does not exist; without it
    // they would be missing from both listings and their replacement could go unnoticed.
    const QStringList avant =
        QDir(dossier.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const auto& c : cas) {
        // With --ecrase given, the refusal cannot be the ordinary one for an existing file, so the
        // reason has to come from the kind of file found.
        const execution e = lance({"trie", demo, "-o", chemin(c.nom), "--ecrase"});
        EXPECT_EQ(e.code, 1) << c.nom;
        EXPECT_NE(e.erreurs.find(c.raison), std::string::npos) << c.nom << ": " << e.erreurs;
        EXPECT_EQ(e.erreurs.find("Base écrite"), std::string::npos) << c.nom;
    }
    EXPECT_EQ(QDir(dossier.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              avant)
        << "nothing created, nothing replaced";
    // Writing through the dangling link would have created its target, so that path is checked by
    // name.
    EXPECT_FALSE(std::filesystem::exists(d + "/absent.equ"));
}

// "-o ''" ended the sort with exit code 1 and not a word, and made the other commands show what
// they would change, as if no -o had been given, and succeed.
TEST_F(commandes_base, sortie_au_nom_vide_refusee_avec_un_message) {
    std::ofstream(chemin("petite.equ").toStdString()) << petite_base;
    // One entry per command that takes -o in this suite, each with otherwise complete arguments,
    // so that the empty name is what gets refused.
    const QStringList commandes[] = {
        {"trie", demo, "-o", ""},
        {"supprime", demo, "HCO3[-]", "-o", ""},
        {"reactions", chemin("petite.equ"), "H[+]", "--logk", "A=1", "-o", ""},
        {"ajoute", demo, "--identifiant", "CuBr[+]", "--formule-brute", "CuBr[+]", "--nature",
         "aqueux", "--reaction", "Cu[2+]", "Br[-]", "--logk", "0.44", "-o", ""},
        {"modifie", demo, "Calcite(s)", "--logk", "8.30", "-o", ""},
    };
    for (const QStringList& commande : commandes) {
        SCOPED_TRACE(commande.join(' ').toStdString());
        const execution e = lance(commande);
        EXPECT_NE(e.code, 0);
        EXPECT_NE(e.erreurs.find("le nom du fichier de sortie est vide"), std::string::npos)
            << e.erreurs;
        // Empty output tells the refusal apart from a preview, which would print the planned
        // changes.
        EXPECT_EQ(e.sortie, "");
        EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"petite.equ"});
    }
}

// An empty value (a shell variable left unset) read as no value at all: --atomes '' took the
// program's own atoms file, --rapport '' wrote no report and --temperatures '' the base's grid,
// all without a word; an empty base name was said to be « », a file that does not exist.
TEST_F(commandes_base, valeurs_vides_refusees_en_le_disant) {
    const struct {
        QStringList commande;
        const char* message;
    } cas[] = {
        {{"verifie", demo, "--atomes", ""}, "le nom du fichier des atomes est vide"},
        {{"formule", "H2O", "--atomes", ""}, "le nom du fichier des atomes est vide"},
        {{"phreeqc", "x.dat", "-o", chemin("p.equ"), "--rapport", ""},
         "le nom du fichier du rapport est vide"},
        {{"phreeqc", "x.dat", "-o", chemin("p.equ"), "--temperatures", ""}, "la liste est vide"},
        {{"verifie", ""}, "Le nom du fichier de la base est vide."},
        {{"compare", demo, ""}, "Le nom du fichier de la base est vide."},
        {{"supprime", "", "HCO3[-]", "-o", chemin("s.equ")},
         "Le nom du fichier de la base est vide."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande.join(' ').toStdString());
        const execution e = lance(c.commande);
        EXPECT_NE(e.code, 0);
        EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
        EXPECT_EQ(e.sortie, "");
        EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The rename of the new file over the old one needs only the folder's permission: a file the
// user had made read-only was replaced all the same.
TEST_F(commandes_base, sortie_protegee_en_ecriture_refusee_et_gardee) {
    const std::string sortie = chemin("lecture_seule.equ").toStdString();
    std::ofstream(sortie) << "à garder\n";
    // Mode 0444 removes the write permission for everybody, the owner included, while the folder
    // stays writable.
    ASSERT_EQ(::chmod(sortie.c_str(), 0444), 0);

    const execution e = lance({"trie", demo, "-o", chemin("lecture_seule.equ"), "--ecrase"});

    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.erreurs.find("Le fichier " + sortie +
                             " n'a pas pu être écrit (fichier protégé "
                             "en écriture)"),
              std::string::npos)
        << e.erreurs;
    EXPECT_EQ(e.erreurs.find("Base écrite"), std::string::npos);
    EXPECT_EQ(contenu("lecture_seule.equ"), "à garder\n");
    struct stat etat {};
    ASSERT_EQ(::stat(sortie.c_str(), &etat), 0);
    // st_mode also carries the file type; the mask 07777 keeps the permission bits, which must
    // still be those set above.
    EXPECT_EQ(etat.st_mode & 07777, 0444u);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"lecture_seule.equ"});
}

// Unlike the deletion, which lists its effect when no output is given, the sort has nothing to
// show without a file, so -o is mandatory.
TEST_F(commandes_base, trie_sans_sortie_est_une_erreur_d_usage) {
    const execution e = lance({"trie", demo});
    EXPECT_NE(e.code, 0);
    EXPECT_NE(e.erreurs.find("--sortie"), std::string::npos) << e.erreurs;
}

} // namespace
} // namespace test_commandes_base
} // namespace kelvarin
