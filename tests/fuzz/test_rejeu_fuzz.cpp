// Every input the fuzz targets once found breaking a property, kept in tests/data/fuzz/<target>/
// and replayed here through the same property, without libFuzzer or sanitizers (the sanitizer
// build of the tests replays them with both).

#include "commun/fixtures.hpp"
#include "formats/decodage.hpp"
#include "proprietes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kelvarin {
namespace test_rejeu_fuzz {
namespace {

using propriete = std::function<fuzz::constat(std::string_view)>;

// Returns the number of inputs replayed; a target may have none yet.
int rejoue(const std::string& dossier, const propriete& p) {
    const std::filesystem::path chemin = test::chemin_donnees_tests("fuzz/" + dossier);
    int nombre = 0;
    if (!std::filesystem::exists(chemin)) return nombre;
    for (const auto& entree : std::filesystem::directory_iterator(chemin)) {
        const std::optional<std::string> octets = lit_fichier(entree.path().string());
        EXPECT_TRUE(octets) << entree.path();
        const fuzz::constat c = p(octets.value_or(""));
        EXPECT_FALSE(c) << entree.path().filename() << " : " << c.value_or("");
        ++nombre;
    }
    return nombre;
}

TEST(rejeu_fuzz, entrees_qui_ont_echoue_une_fois) {
    const std::string& atomes = test::texte_atomes();
    const std::string demo = lit_fichier(test::chemin_donnees("base.equ")).value_or("");
    const struct {
        const char* dossier;
        propriete p;
    } cibles[] = {
        {"lecture", [&](std::string_view o) { return fuzz::propriete_lecture(atomes, o); }},
        {"formule", [&](std::string_view o) { return fuzz::propriete_formule(atomes, o); }},
        {"solveur", fuzz::propriete_solveur},
        {"nombres", fuzz::propriete_nombres},
        {"editions", [&](std::string_view o) { return fuzz::propriete_editions(atomes, demo, o); }},
        {"phreeqc", [&](std::string_view o) { return fuzz::propriete_phreeqc(atomes, o); }},
    };
    int total = 0;
    for (const auto& c : cibles) {
        SCOPED_TRACE(c.dossier);
        total += rejoue(c.dossier, c.p);
    }
    EXPECT_GT(total, 0) << "tests/data/fuzz/ not found";
}

} // namespace
} // namespace test_rejeu_fuzz
} // namespace kelvarin
