// --version of both programs, and kelvarin-cli's help and parse errors in French: CLI11 writes
// its own words in English unless every one of them goes through the formatter and the failure
// message.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_aide_version {
namespace {

using test::lance_cli;

// The words CLI11 prints when a text escaped the translation.
const std::regex mots_anglais(R"(\b(Usage|Positionals|Subcommands|REQUIRED|Print this|Display|)"
                              R"(is required|Run with|not expected|TEXT|FLOAT|U?INT|Could not|)"
                              R"(Expected|not in|in \[|Needs|Excludes)\b)");

// Looks for the first whole word of `mots_anglais` in `texte`, case-sensitively. The \b on both
// sides lets French words through: in "TEXTE" an E follows "TEXT", so no word ends there and
// nothing matches, while "TEXT" alone is caught. `contexte` is printed on failure but not
// searched.
void sans_anglais(const std::string& texte, const std::string& contexte) {
    std::smatch trouve;
    EXPECT_FALSE(std::regex_search(texte, trouve, mots_anglais))
        << contexte << " : « " << trouve.str() << " »\n"
        << texte;
}

// Takes the names from the help itself, so a subcommand listed there is tested without being named
// here. After the heading, a line whose third character is not a space starts a new entry; the
// deeper-indented rest of a long description is skipped.
std::vector<std::string> sous_commandes() {
    const auto aide = lance_cli({"--help"});
    std::vector<std::string> noms;
    bool dedans = false;
    for (const auto& ligne : test::lignes_de(aide.sortie)) {
        // rfind with position 0 is a prefix test. In a later line such as "  trie  ..." the first
        // space after the name is at 6, so 6 - 2 = 4 characters are kept; with no space at all,
        // substr stops at the end of the line.
        if (ligne.rfind("Sous-commandes :", 0) == 0)
            dedans = true;
        else if (dedans && ligne.size() > 2 && ligne[2] != ' ')
            noms.push_back(ligne.substr(2, ligne.find(' ', 2) - 2));
    }
    return noms;
}

TEST(version, les_deux_programmes_donnent_version_et_date_de_construction) {
    // regex_match must consume the whole output, final newline included, so an extra line or
    // warning on stdout fails. The optional "-cli" accepts either program, which is why the exact
    // name is checked separately for both.
    const std::regex attendu(R"(kelvarin(-cli)? \d+\.\d+ \(construit le \d\d/\d\d/\d{4}\)\n)");
    const auto cli = lance_cli({"--version"});
    EXPECT_EQ(cli.code, 0);
    EXPECT_TRUE(std::regex_match(cli.sortie, attendu)) << cli.sortie;
    EXPECT_EQ(cli.sortie.rfind("kelvarin-cli ", 0), 0u);

    // Without any display: --version must not need one.
    QProcess kelvarin;
    // A copy of the environment, so the removals reach only the child process. QT_QPA_PLATFORM
    // goes too: a value such as "offscreen" would let Qt start without a display and hide a need
    // for one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    kelvarin.setProcessEnvironment(env);
    kelvarin.start(QString::fromStdString(test::chemin_kelvarin()), {QStringLiteral("--version")});
    // False on a timeout and also when the program could not start; the exit code and output would
    // mean nothing then, so the test stops here.
    ASSERT_TRUE(kelvarin.waitForFinished(60000));
    EXPECT_EQ(kelvarin.exitCode(), 0);
    const std::string sortie = kelvarin.readAllStandardOutput().toStdString();
    EXPECT_TRUE(std::regex_match(sortie, attendu)) << sortie;
    // The space after the name rules out "kelvarin-cli". It also stays at the head of both
    // remainders compared next, once 8 and 12 characters are cut off.
    EXPECT_EQ(sortie.rfind("kelvarin ", 0), 0u);
    // The same version and date in both.
    EXPECT_EQ(sortie.substr(std::string("kelvarin").size()),
              cli.sortie.substr(std::string("kelvarin-cli").size()));
}

TEST(aide, principale_en_francais) {
    const auto aide = lance_cli({"--help"});
    EXPECT_EQ(aide.code, 0);
    for (const char* attendu :
         {"Utilisation : ", "Options :", "Sous-commandes :", "Affiche cette aide et quitte",
          "Affiche la version et quitte", "SOUS-COMMANDE"})
        EXPECT_NE(aide.sortie.find(attendu), std::string::npos) << attendu << "\n" << aide.sortie;
    sans_anglais(aide.sortie, "--help");
}

TEST(aide, chaque_sous_commande_en_francais) {
    const auto noms = sous_commandes();
    // Guards the loop below, which would pass without checking anything if the help were parsed
    // into an empty list.
    ASSERT_GE(noms.size(), 12u);
    for (const auto& nom : noms) {
        const auto aide = lance_cli({nom, "--help"});
        EXPECT_EQ(aide.code, 0) << nom;
        EXPECT_NE(aide.sortie.find("Utilisation : "), std::string::npos) << nom;
        EXPECT_NE(aide.sortie.find("Affiche cette aide et quitte"), std::string::npos) << nom;
        sans_anglais(aide.sortie, nom + " --help");
    }
    // A value type and a required positional, as CLI11 names them.
    const auto ajoute = lance_cli({"ajoute", "--help"});
    EXPECT_NE(ajoute.sortie.find("Arguments :"), std::string::npos) << ajoute.sortie;
    EXPECT_NE(ajoute.sortie.find("TEXTE"), std::string::npos) << ajoute.sortie;
    EXPECT_NE(ajoute.sortie.find("OBLIGATOIRE"), std::string::npos) << ajoute.sortie;
}

TEST(aide, erreurs_d_analyse_en_francais) {
    // Each text must appear in stderr, in this order.
    const struct {
        std::vector<std::string> arguments;
        // Parts of stderr. A final "\n" pins the end of a list of leftovers: "b.equ\n" fails if
        // another argument is named after it.
        std::vector<std::string> messages;
    } cas[] = {
        {{}, {"Une sous-commande est requise"}},
        {{"verifie"}, {"BASE est obligatoire"}},
        {{"verifie", "a.equ", "b.equ"}, {"Argument inattendu : b.equ\n"}},
        // In the order typed, not the reverse.
        {{"verifie", "a.equ", "b.equ", "c.equ", "d.equ"},
         {"Arguments inattendus : b.equ c.equ d.equ\n"}},
        {{"verifie", "a.equ", "--x", "--y"}, {"Arguments inattendus : --x --y\n"}},
        {{"--x", "verifie", "a.equ", "--y"}, {"Arguments inattendus : --x --y\n"}},
        {{"verifie", "a.equ", "--atomes"}, {"--atomes : valeur manquante"}},
        {{"trie", "a.equ", "-o", "b.equ", "-o", "c.equ"},
         {"--sortie : une seule valeur permise, 2 données"}},
        {{"cherche", "a.equ", "CO3", "--mode", "9"},
         {"--mode : la valeur 9 n'est pas entre 0 et 3"}},
        {{"ajoute", "a.equ", "--identifiant", "X", "--formule-brute", "X", "--nature", "gazeux",
          "--reaction", "H2O", "--logk", "0"},
         {"--nature : gazeux n'est pas parmi {"}},
        {{"verifie", "a.equ", "--inconnue"}, {"Argument inattendu : --inconnue\n"}},
        // An error found before the leftovers are looked at must not hide them: they name the
        // mistake (an unknown option, a misspelt command).
        {{"--inconnue"}, {"Argument inattendu : --inconnue\n", "Une sous-commande est requise"}},
        {{"verfie", "a.equ"},
         {"Arguments inattendus : verfie a.equ\n", "Une sous-commande est requise"}},
        {{"verifie", "--inconnue"}, {"Argument inattendu : --inconnue\n", "BASE est obligatoire"}},
        {{"cherche", "a.equ", "CO3", "--mode", "9", "--zz"},
         {"Argument inattendu : --zz\n", "--mode : la valeur 9 n'est pas entre 0 et 3"}},
    };
    for (const auto& c : cas) {
        const auto r = lance_cli(c.arguments);
        std::string appel;
        for (const auto& a : c.arguments)
            appel += a + " ";
        EXPECT_NE(r.code, 0) << appel;
        // Where the next search starts, just past the message found before. For "verfie a.equ" the
        // leftovers must therefore come first and "Une sous-commande est requise" after them; the
        // reverse order fails on the second search.
        std::size_t depuis = 0;
        for (const auto& message : c.messages) {
            const std::size_t trouve = r.erreurs.find(message, depuis);
            EXPECT_NE(trouve, std::string::npos) << appel << "\n" << message << "\n" << r.erreurs;
            // After a miss the position stays put, so the remaining messages are still looked for;
            // adding to npos would wrap round to a small offset.
            if (trouve != std::string::npos) depuis = trouve + message.size();
        }
        EXPECT_NE(r.erreurs.find("Lancez la commande avec --help pour en savoir plus."),
                  std::string::npos)
            << appel << "\n"
            << r.erreurs;
        sans_anglais(r.erreurs, appel);
    }
}

} // namespace
} // namespace test_aide_version
} // namespace kelvarin
