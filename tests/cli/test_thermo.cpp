// kelvarin-cli thermo, and modifie's temperature options, on the demo base.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace kelvarin {
namespace test_thermo {
namespace {

using execution = test::sortie_cli;

// GoogleTest builds a new fixture for each test, so the temporary folder is never shared between
// tests and is deleted with the fixture. The demo base serves only as input; changed copies go to
// other files in that folder through -o.
class thermo : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    const std::string demo = test::chemin_donnees("base.equ");
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }

    // Calcite with pairs at 0, 25 (8.45, the file's) and 60 °C and an enthalpy.
    std::string calcite_a_trois_paires() {
        // The pairs are given out of order (60 before 0) and with blanks around 8.3, so reading
        // this file back also checks sorting and trimming. The pair at 25 °C is not passed: it
        // stays from the demo base.
        const execution e =
            test::lance_cli({"modifie", demo, "Calcite(s)", "--logk-t", "60=8.7", "--logk-t",
                             "0= 8.3 ", "--enthalpie", "-10.5", "-o", chemin("t.equ")});
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function returning a string.
        EXPECT_EQ(e.code, 0) << e.erreurs;
        return chemin("t.equ");
    }
};

// Inverse of the absolute temperature for a value in °C, the variable in which both the
// interpolation and van 't Hoff's law are linear.
reel inv(reel c) {
    return 1 / (c + 273.15L);
}

TEST_F(thermo, valeurs_aux_temperatures_demandees) {
    const std::string base = calcite_a_trois_paires();
    // The temperatures are asked out of order and with both spellings of the option; the results
    // must come in the order asked: 25, 40, 0.
    const execution e = test::lance_cli(
        {"thermo", base, "Calcite(s)", "-t", "25", "-t", "40", "--temperature", "0", "--json"});
    // Stops the test on failure, since parse throws on text that is not JSON.
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const auto j = nlohmann::json::parse(e.sortie);
    // The pairs in file order, written in temperature order by modifie, and the enthalpy.
    ASSERT_EQ(j["paires"].size(), 3u);
    EXPECT_EQ(j["paires"][0]["texte_temperature"], "0");
    EXPECT_EQ(j["paires"][0]["texte_log_k"], "8.3");
    EXPECT_EQ(j["paires"][2]["texte_temperature"], "60");
    EXPECT_EQ(j["enthalpie"], -10.5);
    // At 25 °C the file's value exactly; at 40 °C linear in 1/T between 25 and 60.
    EXPECT_EQ(j["log_k"][0]["log_k"], 8.45);
    EXPECT_EQ(j["log_k"][0]["methode"], "paire");
    // The fraction is 15 × 333.15 / (35 × 313.15), about 0.456, hence about 8.564. A line drawn in
    // °C would give 8.45 + 0.25 × 15 / 35, about 8.557, which the tolerance rejects.
    const double attendu =
        static_cast<double>(8.45L + 0.25L * (inv(40) - inv(25)) / (inv(60) - inv(25)));
    EXPECT_NEAR(j["log_k"][1]["log_k"].get<double>(), attendu, 1e-12);
    EXPECT_EQ(j["log_k"][1]["methode"], "interpolation 1/T");
    EXPECT_EQ(j["log_k"][2]["log_k"], 8.3);
}

TEST_F(thermo, hors_des_paires_refuse_sauf_extrapole) {
    const std::string base = calcite_a_trois_paires();
    // 90 is above the last pair, at 60: without --extrapole the command must fail, naming both the
    // domain and the option that lifts the limit.
    const execution refus = test::lance_cli({"thermo", base, "Calcite(s)", "-t", "90"});
    EXPECT_EQ(refus.code, 1);
    EXPECT_NE(refus.erreurs.find("90 °C est hors du domaine des paires (de 0 °C à 60 °C)."),
              std::string::npos)
        << refus.erreurs;
    EXPECT_NE(refus.erreurs.find("--extrapole"), std::string::npos);
    const execution oui =
        test::lance_cli({"thermo", base, "Calcite(s)", "-t", "90", "--extrapole"});
    ASSERT_EQ(oui.code, 0) << oui.erreurs;
    EXPECT_NE(oui.sortie.find("(extrapolation 1/T, hors du domaine des paires)"), std::string::npos)
        << oui.sortie;
    // The demo's species have one pair: van 't Hoff where the enthalpy is known, else refused.
    const execution vh = test::lance_cli({"thermo", demo, "Calcite(s)", "-t", "60", "--json"});
    ASSERT_EQ(vh.code, 0) << vh.erreurs;
    const auto j = nlohmann::json::parse(vh.sortie);
    EXPECT_EQ(j["log_k"][0]["methode"], "van 't Hoff");
    // The enthalpy is read from the answer, so the check does not depend on the demo's value. It
    // is in kJ/mol, hence the factor 1000 beside R in J/(mol·K); log(10) turns a natural logarithm
    // into a decimal one.
    const double h = j["enthalpie"].get<double>();
    EXPECT_NEAR(j["log_k"][0]["log_k"].get<double>(),
                8.45 - h * 1000 / (8.314462618 * std::log(10.0)) *
                           static_cast<double>(inv(60) - inv(25)),
                1e-9);
    const execution une = test::lance_cli({"thermo", demo, "CaOH[+]", "-t", "60"});
    EXPECT_EQ(une.code, 1);
    EXPECT_NE(une.erreurs.find("qu'une paire"), std::string::npos) << une.erreurs;
    // With one pair and no enthalpy there is nothing to extrapolate from.
    EXPECT_EQ(une.erreurs.find("--extrapole"), std::string::npos) << une.erreurs;
}

TEST_F(thermo, refus_des_portes) {
    // Edge cases to keep: -273.15 itself is refused, not only values below it; 1e5000 is beyond
    // the range of a double; "25=" is refused even when pairs at another temperature are given
    // with it.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cas[] = {
        {{"thermo", demo, "Inconnu(aq)"}, "Aucune espèce formée"},
        {{"thermo", demo, "H[+]"}, "espèce de base"},
        {{"thermo", demo, "Calcite(s)", "-t", "tiède"}, "n'est pas une température"},
        {{"thermo", demo, "Calcite(s)", "-t", "-273.15"}, "zéro absolu"},
        {{"thermo", demo, "Calcite(s)", "-t", "1e5000"}, "n'est pas une température"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "60"}, "Paire mal écrite"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "=1"}, "Paire mal écrite"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "chaud=1"}, "n'est pas une température"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "-300=1"}, "zéro absolu"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "60=1\n2"}, "plusieurs lignes"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "60=</Log K>"}, "balise"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "60=un"}, "n'est pas un nombre"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "60=1", "--logk-t", "60.0=2", "--logk-t",
          "25="},
         "ne peut pas être retirée"},
        {{"modifie", demo, "Calcite(s)", "--logk-t", "70="}, "pas de log K à 70"},
        {{"modifie", demo, "Calcite(s)", "--enthalpie", "beaucoup"}, "l'enthalpie"},
        {{"modifie", demo, "Calcite(s)", "--enthalpie", "\xff"}, "UTF-8"},
        {{"modifie", demo, "H[+]", "--logk-t", "60=1"}, "--logk-t ne s'applique pas"},
        {{"modifie", demo, "H[+]", "--enthalpie", "1"}, "--enthalpie ne s'applique pas"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.arguments.back());
        auto arguments = c.arguments;
        // modifie gets an output path, so that a change accepted by mistake would leave a file for
        // the check on s.equ to find.
        if (arguments[0] == "modifie") arguments.insert(arguments.end(), {"-o", chemin("s.equ")});
        const execution e = test::lance_cli_octets(arguments);
        EXPECT_EQ(e.code, 1);
        EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
        EXPECT_FALSE(lit_fichier(chemin("s.equ")).has_value());
        // --extrapole mends no typo.
        if (arguments[0] == "thermo") {
            EXPECT_EQ(e.erreurs.find("--extrapole"), std::string::npos) << e.erreurs;
        }
    }
}

// dump --json carries the pairs; an emptied enthalpy is unknown again.
TEST_F(thermo, dump_et_enthalpie_effacee) {
    const std::string base = calcite_a_trois_paires();
    const execution d = test::lance_cli({"dump", base});
    ASSERT_EQ(d.code, 0) << d.erreurs;
    const auto j = nlohmann::json::parse(d.sortie);
    // Without this flag the test would pass with nothing checked if the mineral were absent from
    // the dump.
    bool vue = false;
    for (const auto& e : j["table_mineraux"])
        if (e["identifiant"] == "Calcite(s)") {
            vue = true;
            EXPECT_EQ(e["paires_log_k"], nlohmann::json::parse(R"([{"temperature":0.0,"log_k":8.3},
                          {"temperature":25.0,"log_k":8.45},{"temperature":60.0,"log_k":8.7}])"));
            EXPECT_EQ(e["enthalpie"], -10.5);
            EXPECT_TRUE(e["enthalpie_connue"].get<bool>());
        }
    EXPECT_TRUE(vue);
    // An empty value erases: "" the enthalpy, "0=" the pair at 0 °C. The starting file has three
    // pairs, so those at 25 and 60 remain.
    const execution efface = test::lance_cli({"modifie", base, "Calcite(s)", "--enthalpie", "",
                                              "--logk-t", "0=", "-o", chemin("u.equ")});
    ASSERT_EQ(efface.code, 0) << efface.erreurs;
    const execution t = test::lance_cli({"thermo", chemin("u.equ"), "Calcite(s)", "--json"});
    const auto k = nlohmann::json::parse(t.sortie);
    EXPECT_TRUE(k["enthalpie"].is_null());
    EXPECT_EQ(k["paires"].size(), 2u);
}

} // namespace
} // namespace test_thermo
} // namespace kelvarin
