// kelvarin-cli ajoute: the add command's questions answered from the options.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"
#include "formats/lecture_base.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace kelvarin {
namespace test_ajoute {
namespace {

using execution = test::sortie_cli;
using json = nlohmann::json;

// GoogleTest builds a new fixture object for each test, so every test gets its own empty folder,
// removed with the object. Files written by one test cannot be seen by another.
class ajoute : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    const std::string demo = test::chemin_donnees("base.equ");
    // Only builds the path; the file need not exist, which the refusal test relies on.
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }

    // CuBr[+], formed from two building blocks of the demo base.
    std::vector<std::string> ion() const {
        // The base sits at index 1, where a test may put another file. The two terms carry the
        // charge: +2 - 1 = +1, as in the identifier. "--rayon" comes last with its value, so
        // options can be appended after it.
        return {"ajoute",     demo,       "--identifiant",  "CuBr[+]",    "--formule-brute",
                "CuBr[+]",    "--nature", "aqueux",         "--reaction", "Cu[2+]",
                "Br[-]",      "--logk",   "0.44",           "--synonyme", "Bromure de cuivre",
                "--soustype", "complexe", "--conductivite", "40",         "--rayon",
                "5"};
    }

    // Malachite, Cu2CO3(OH)2, from four species of which H[+] has a negative coefficient.
    std::vector<std::string> mineral() const {
        // Balanced as 2 Cu[2+] + CO3[2-] + 2 H2O - 2 H[+]: oxygen 3 + 2 = 5, hydrogen 4 - 2 = 2,
        // charge 4 - 2 - 2 = 0. The coefficients are not given; the command has to find them from
        // "--formule-brute".
        return {"ajoute",    demo,         "--identifiant", "Malachite(s)", "--formule-brute",
                "Cu2CO5H2",  "--nature",   "solide",        "--reaction",   "Cu[2+]",
                "CO3[2-]",   "H2O",        "H[+]",          "--logk",       "-5.3",
                "--formule", "Cu2CO3(OH)2"};
    }

    // Reads a base back through the program, so the tests compare what a reload yields rather than
    // the text of the file. A failed run is recorded first with its stderr; json::parse then
    // throws if the output is not JSON.
    json dump(const std::string& base) const {
        const execution e = test::lance_cli({"dump", base});
        EXPECT_EQ(e.code, 0) << e.erreurs;
        return json::parse(e.sortie);
    }
};

// `arguments` is taken by value, so the caller's list is left as it was and can be reused for
// another run.
std::vector<std::string> avec(std::vector<std::string> arguments,
                              const std::vector<std::string>& en_plus) {
    arguments.insert(arguments.end(), en_plus.begin(), en_plus.end());
    return arguments;
}

// Returns a pointer into `base`, which must outlive it, or null when no identifier matches
// exactly. `table` must be a key of `base`, since operator[] on a const json does not create one.
const json* espece(const json& base, const char* table, const std::string& identifiant) {
    for (const json& e : base[table])
        if (e["identifiant"] == identifiant) return &e;
    return nullptr;
}

// Without -o the block to be appended is printed, in the order of the file's items.
TEST_F(ajoute, affiche_le_bloc_sans_ecrire) {
    const execution e = test::lance_cli(ion());
    ASSERT_EQ(e.code, 0) << e.erreurs;
    // Compares the whole output, so a missing, extra or moved line fails. Two values are not among
    // the options: the charge 1, and the 25 paired with log K. In the composition each coefficient
    // comes before its species.
    EXPECT_EQ(e.sortie, test::lignes({"<Element>",
                                      "<Identifiant>",
                                      "CuBr[+]",
                                      "</Identifiant>",
                                      "<Typegenerique>",
                                      "aqueux",
                                      "</Typegenerique>",
                                      "<Synonyme>",
                                      "Bromure de cuivre",
                                      "</Synonyme>",
                                      "<Soustype>",
                                      "complexe",
                                      "</Soustype>",
                                      "<Charge>",
                                      "1",
                                      "</Charge>",
                                      "<Conductivite>",
                                      "40",
                                      "</Conductivite>",
                                      "<Rayon>",
                                      "5",
                                      "</Rayon>",
                                      "<Composition>",
                                      "1",
                                      "Cu[2+]",
                                      "1",
                                      "Br[-]",
                                      "</Composition>",
                                      "<Thermo>",
                                      "<Log K>",
                                      "0.44",
                                      "25",
                                      "</Log K>",
                                      "</Thermo>",
                                      "</Element>"}));
    // Empty stderr also means no notice about a species with the same formula.
    EXPECT_EQ(e.erreurs, "");
}

// Added through the command line and read again, both species are computed like every other:
// molar mass and atoms from their terms, free enthalpy from log K.
TEST_F(ajoute, especes_ajoutees_relues_et_calculees) {
    const execution a = test::lance_cli(avec(ion(), {"-o", chemin("avec_ion.equ")}));
    ASSERT_EQ(a.code, 0) << a.erreurs;
    std::vector<std::string> m = mineral();
    // The second run reads the file written by the first, so the final base holds both species and
    // shows that an added one survives another addition.
    m[1] = chemin("avec_ion.equ");
    const execution b = test::lance_cli(avec(m, {"-o", chemin("avec_les_deux.equ"), "--json"}));
    ASSERT_EQ(b.code, 0) << b.erreurs;
    const json sortie = json::parse(b.sortie);
    EXPECT_EQ(sortie["espece"]["identifiant"], "Malachite(s)");
    EXPECT_EQ(sortie["bloc"].back(), "</Element>");

    const json base = dump(chemin("avec_les_deux.equ"));
    const json original = dump(demo);
    // Two saves, each raising the version by one.
    EXPECT_EQ(base["version_base"], original["version_base"].get<int>() + 2);
    // A new species goes to the end of the table of its nature, so back() finds it in both tables.
    EXPECT_EQ(base["table_aqueux"].back()["identifiant"], "CuBr[+]");
    EXPECT_EQ(base["table_mineraux"].back()["identifiant"], "Malachite(s)");
    EXPECT_EQ(json::parse(b.sortie)["espece"], base["table_mineraux"].back())
        << "the record stored is the one a reload makes";

    // Expected values are built from the demo base's own figures for the building blocks, not from
    // fixed numbers. The result of `espece` is used without a null check, so `id` must be in
    // table_base.
    auto masse = [&](const char* id) {
        return espece(original, "table_base", id)->at("masse_molaire").get<double>();
    };
    auto libre = [&](const char* id) {
        return espece(original, "table_base", id)->at("enthalpie_libre").get<double>();
    };
    const double facteur = static_cast<double>(facteur_enthalpie_libre);
    const json& cubr = base["table_aqueux"].back();
    EXPECT_TRUE(cubr["calcule"]);
    EXPECT_EQ(cubr["charge"], 1);
    // The dump gives the subtype as a number: "complexe" on the command line and in the written
    // block is 0 here.
    EXPECT_EQ(cubr["sous_type"], 0);
    EXPECT_DOUBLE_EQ(cubr["masse_molaire"].get<double>(), masse("Cu[2+]") + masse("Br[-]"));
    // Free enthalpy is log K times the factor plus that of each term times its coefficient, both 1
    // here. The tolerance absorbs rounding from several operations.
    EXPECT_NEAR(cubr["enthalpie_libre"].get<double>(),
                0.44 * facteur + libre("Cu[2+]") + libre("Br[-]"), 1e-9);
    EXPECT_EQ(cubr["composition_atomique"],
              json::parse(R"([{"nombre":1.0,"numero_atome":-1},{"nombre":1.0,"numero_atome":29},
                              {"nombre":1.0,"numero_atome":35}])"));

    const json& malachite = base["table_mineraux"].back();
    EXPECT_TRUE(malachite["calcule"]);
    // The text of "--formule" is what the record shows, in place of the "Cu2CO5H2" given to
    // "--formule-brute".
    EXPECT_EQ(malachite["formule_brute"], "Cu2CO3(OH)2");
    // H[+] is subtracted: it stands on the product side, so its mass leaves the solid. The same
    // signed coefficients 2, 1, 2 and -2 serve for the free enthalpy below.
    EXPECT_NEAR(malachite["masse_molaire"].get<double>(),
                2 * masse("Cu[2+]") + masse("CO3[2-]") + 2 * masse("H2O") - 2 * masse("H[+]"),
                1e-12);
    EXPECT_NEAR(malachite["enthalpie_libre"].get<double>(),
                -5.3 * facteur + 2 * libre("Cu[2+]") + libre("CO3[2-]") + 2 * libre("H2O") -
                    2 * libre("H[+]"),
                1e-9);
    // Atoms summed over the terms, in rising atomic number: hydrogen 2 x 2 - 2 = 2, carbon 1,
    // oxygen 3 + 2 = 5, copper 2. An unsigned sum would give 6 hydrogens.
    EXPECT_EQ(malachite["composition_atomique"],
              json::parse(R"([{"nombre":2.0,"numero_atome":1},{"nombre":1.0,"numero_atome":6},
                              {"nombre":5.0,"numero_atome":8},{"nombre":2.0,"numero_atome":29}])"));
}

// `arguments` with the values of `option` replaced by `valeurs` (added when absent).
std::vector<std::string> remplace(std::vector<std::string> arguments, const std::string& option,
                                  const std::vector<std::string>& valeurs) {
    // Whole strings are compared, so "--formule" does not match "--formule-brute"; absent from
    // `ion`, it is appended.
    auto it = std::find(arguments.begin(), arguments.end(), option);
    if (it == arguments.end()) {
        arguments.push_back(option);
        // push_back may move the elements, so the iterator is taken again from the new end.
        it = arguments.end() - 1;
    }
    auto fin = it + 1;
    // An option's values run up to the next "--", so a number such as "-5.3" counts as a value.
    // For "--reaction" this takes both Cu[2+] and Br[-], not just the first.
    while (fin != arguments.end() && fin->rfind("--", 0) != 0)
        ++fin;
    // erase returns the place just after the removed values, which stays valid for the insertion
    // even when nothing was removed or the option was last.
    const auto position = arguments.erase(it + 1, fin);
    arguments.insert(position, valeurs.begin(), valeurs.end());
    return arguments;
}

// Each answer the window would refuse and ask again stops the command: the reason on stderr,
// a non-zero exit, nothing written.
TEST_F(ajoute, reponses_refusees) {
    // Each case changes one option of `ion`, which is accepted unchanged, so the refusal comes
    // from that option. For log K, 1e999 exceeds a double by itself, while 1e308 fits but
    // overflows once turned into a free enthalpy.
    const struct {
        const char* option;
        // Some literals are split after \xff because a hexadecimal escape takes every hex digit
        // that follows: the B of "Br2" would be read as part of it.
        std::vector<std::string> valeurs;
        const char* message;
    } cas[] = {
        {"--identifiant",
         {"znbr[+]"},
         "Attention !: Identifiant déjà utilisé, il faut en changer !"},
        {"--identifiant", {""}, "Attention !: L'identifiant ne peut pas être vide !"},
        {"--synonyme", {"deux\nlignes"}, "Le synonyme ne peut pas tenir sur plusieurs lignes !"},
        {"--synonyme", {"deux\rlignes"}, "Le synonyme ne peut pas tenir sur plusieurs lignes !"},
        {"--identifiant",
         {"Cu\xff"
          "Br2"},
         "L'identifiant contient des octets qui ne sont pas"},
        {"--identifiant", {"</Base>"}, "L'identifiant ne peut pas contenir une balise"},
        {"--identifiant", {" "}, "L'identifiant ne peut pas être vide !"},
        {"--synonyme",
         {"Cu\xff"
          "Br"},
         "Le synonyme contient des octets qui ne sont pas"},
        {"--synonyme", {"<Thermo>"}, "Le synonyme ne peut pas contenir une balise"},
        {"--formule-brute",
         {"Cu(Br)[+]"},
         "Attention !: Mauvaise syntaxe, regardez les exemples !"},
        {"--logk", {"0,44"}, "Attention : Syntaxe erronée pour log K !"},
        {"--conductivite", {"quarante"}, "Attention : Syntaxe erronée pour la conductivité !"},
        {"--rayon", {"5 nm"}, "Attention : Syntaxe erronée pour le diamètre !"},
        {"--nature", {"solide"}, "Une espèce chargée ne peut pas être solide"},
        {"--reaction", {"Cu[2+]"}, "Attention !: Impossible d'équilibrer avec ces espèces !"},
        {"--reaction", {"Cu[2+]", "Bromure"}, "« Bromure » n'est pas une espèce de la base"},
        {"--reaction",
         {"Cu[2+]", "Br[-]", "ZnBr[+]", "Zn[2+]"},
         "Attention !: Trop d'espèces imposées !"},
        {"--genre", {"alcool"}, "Attention !: --genre ne s'applique pas à cette espèce."},
        // Names and numbers by what they hold: blanks around are dropped, so ZnBr[+] is met.
        {"--identifiant", {" ZnBr[+] "}, "Identifiant déjà utilisé, il faut en changer !"},
        {"--identifiant", {"Cu\tBr[+]"}, "L'identifiant ne peut pas contenir de tabulation !"},
        {"--identifiant", {"CuBr\u200B[+]"}, "caractère invisible U+200B !"},
        {"--identifiant", {"\u202ECuBr[+]"}, "caractère invisible U+202E !"},
        {"--formule", {"CuBr\u2066"}, "La formule ne peut pas contenir le caractère invisible"},
        {"--logk", {"1e999"}, "Le log K « 1e999 » dépasse les limites des nombres"},
        {"--logk", {"1e308"}, "donnerait une enthalpie libre hors des limites"},
        {"--conductivite", {"1e400"}, "La conductivité « 1e400 » dépasse les limites"},
        {"--rayon", {"-1e4000"}, "Le diamètre « -1e4000 » dépasse les limites"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.option) + " " + (c.valeurs.empty() ? "" : c.valeurs[0]));
        // Byte for byte: a text that is not UTF-8 must reach the command as typed.
        const execution e = test::lance_cli_octets(
            avec(remplace(ion(), c.option, c.valeurs), {"-o", chemin("refus.equ")}));
        EXPECT_NE(e.code, 0);
        EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
        // The cases share this path, so a file left by one would also make the later ones fail.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chemin("refus.equ"))));
        EXPECT_EQ(e.sortie, "");
    }
    // Options that no question of this species takes are refused rather than dropped.
    const execution neutre = test::lance_cli(
        {"ajoute", demo, "--identifiant", "CuBr2(aq)", "--formule-brute", "CuBr2", "--nature",
         "aqueux", "--reaction", "Cu[2+]", "Br[-]", "--logk", "0", "--rayon", "4"});
    // The radius 4 is a valid number, and `ion` may give one; it is refused because CuBr2 has
    // charge 2 - 2 = 0.
    EXPECT_NE(neutre.code, 0);
    EXPECT_NE(neutre.erreurs.find("--rayon ne s'applique pas à cette espèce."), std::string::npos)
        << neutre.erreurs;
}

// Species with the same formula are named on stderr; the command still adds the new one. A
// solid may not be formed from another solid.
TEST_F(ajoute, meme_formule_signalee_et_solide_de_solide_refuse) {
    const std::vector<std::string> smithsonite = {
        "ajoute",   demo,     "--identifiant", "Smithsonite2", "--formule-brute", "ZnCO3",
        "--nature", "solide", "--reaction",    "Zn[2+]",       "CO3[2-]",         "--logk",
        "10"};
    const execution e = test::lance_cli(smithsonite);
    EXPECT_EQ(e.code, 0) << e.erreurs;
    // The notice must be the whole of stderr. It names species of another nature too, here one
    // solid and one aqueous, and leaves the exit code at 0.
    EXPECT_EQ(e.erreurs, "Information: Les espèces suivantes ont déjà cette formule brute: "
                         "Smithsonite(s)  ZnCO3(aq) \n");
    // The newline right after the name is the test: "Smithsonite2(s)" would not match.
    EXPECT_NE(e.sortie.find("Smithsonite2\n"), std::string::npos) << "no (s) added";

    std::vector<std::string> de_solide = smithsonite;
    // Index 9 is the first value of "--reaction", Zn[2+]; the other arguments stay those just
    // accepted.
    de_solide[9] = "Smithsonite(s)";
    const execution refus = test::lance_cli(de_solide);
    EXPECT_NE(refus.code, 0);
    EXPECT_NE(refus.erreurs.find(
                  "Hélas !: Il est interdit d'utiliser un solide pour en former un autre..."),
              std::string::npos)
        << refus.erreurs;
}

// A base whose "</Base>" line is missing cannot be read at all; one whose "</Base>" is followed
// by other lines is read up to it, and the block goes just before it, never after.
TEST_F(ajoute, bloc_avant_la_fin_de_la_base) {
    std::string texte = lit_fichier(demo).value_or("");
    ASSERT_FALSE(texte.empty());
    {
        // The inner block closes the stream, so the text is on disk before the command reads it.
        std::ofstream f(chemin("suite.equ"));
        // The added lines begin with an opening "<Element>" that has no end, so reading past
        // "</Base>" would meet a broken block.
        f << texte << "<Element>\nnotes laissées après la fin\n";
    }
    std::vector<std::string> arguments = ion();
    arguments[1] = chemin("suite.equ");
    const execution e = test::lance_cli(avec(arguments, {"-o", chemin("suite_ajout.equ")}));
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const std::string ecrit = lit_fichier(chemin("suite_ajout.equ")).value_or("");
    const std::size_t bloc = ecrit.find("<Identifiant>\nCuBr[+]\n");
    const std::size_t fin = ecrit.find("</Base>");
    ASSERT_NE(bloc, std::string::npos);
    // If "</Base>" were missing, `fin` would be npos and this would pass; the next check, which
    // needs the tag followed by the old trailing lines, covers that case.
    EXPECT_LT(bloc, fin);
    EXPECT_NE(ecrit.find("</Base>\n<Element>\nnotes laissées après la fin\n"), std::string::npos);
    // The reload stops at "</Base>", so finding the species here confirms that the block lies
    // within the part that is read.
    EXPECT_EQ(dump(chemin("suite_ajout.equ"))["table_aqueux"].back()["identifiant"], "CuBr[+]");
}

} // namespace
} // namespace test_ajoute
} // namespace kelvarin
