/*
 * Checks how en_parts splits a range between callbacks and how nombre_de_parts chooses the number
 * of parts. The callbacks write into vectors indexed by part number, and the checks read them only
 * after en_parts has returned, so the parts may run in whatever order.
 */
#include "model/parallele.hpp"

#include "commun/fixtures.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarin {
namespace {

// Each part is called once and the parts tile [0, n) in order, with and without threads, for
// sizes that do and do not divide, and more parts than items.
TEST(en_parts, les_parties_couvrent_tout_une_fois_dans_l_ordre) {
    const struct {
        std::size_t n, parts;
    } cas[] = {{0, 1}, {1, 1}, {10, 3}, {7, 7}, {1000, 8}, {1001, 3}, {5, 2}};
    for (const bool fils : {true, false}) {
        std::optional<test::sans_second_fil> sans_fil;
        if (!fils) sans_fil.emplace();
        for (const auto& c : cas) {
            // Bounds start as {1, 0}, which is out of order, so a part that never ran also fails
            // the EXPECT_LE check.
            std::vector<std::pair<std::size_t, std::size_t>> bornes(c.parts, {1, 0});
            std::vector<int> appels(c.parts, 0);
            std::mutex garde;
            en_parts(c.n, c.parts, [&](std::size_t part, std::size_t debut, std::size_t fin) {
                const std::lock_guard<std::mutex> verrou(garde);
                bornes[part] = {debut, fin};
                ++appels[part];
            });
            std::size_t attendu = 0;
            for (std::size_t k = 0; k < c.parts; ++k) {
                EXPECT_EQ(appels[k], 1) << c.n << "/" << c.parts << " part " << k;
                EXPECT_EQ(bornes[k].first, attendu) << c.n << "/" << c.parts << " part " << k;
                EXPECT_LE(bornes[k].first, bornes[k].second) << c.n << "/" << c.parts;
                attendu = bornes[k].second;
            }
            EXPECT_EQ(attendu, c.n) << c.n << "/" << c.parts;
        }
    }
}

// What the first failing part in order threw comes back, once every part is done.
TEST(en_parts, rend_la_faute_de_la_premiere_partie_en_echec) {
    std::vector<int> finies(4, 0);
    try {
        en_parts(400, 4, [&](std::size_t part, std::size_t, std::size_t) {
            // Marked before the throw, so parts 1 to 3 count as run although they fail.
            finies[part] = 1;
            if (part >= 1) throw std::runtime_error("partie " + std::to_string(part));
        });
        ADD_FAILURE() << "no fault came back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "partie 1");
    }
    EXPECT_EQ(finies, (std::vector<int>{1, 1, 1, 1}));
}

TEST(nombre_de_parts, une_seule_sous_le_seuil_jamais_plus_que_d_elements) {
    // This setting is shared, so it is put back at the end; EXPECT checks let the test reach that
    // line even when one fails.
    const std::size_t anciennes = parts_imposees;
    parts_imposees = 5;
    EXPECT_EQ(nombre_de_parts(99, 100), 1u);
    EXPECT_EQ(nombre_de_parts(100, 100), 5u);
    // Five parts are still imposed, but three elements allow only three.
    EXPECT_EQ(nombre_de_parts(3, 1), 3u);
    EXPECT_EQ(nombre_de_parts(1, 1), 1u);
    // With zero nothing is imposed, and the count follows coeurs_disponibles().
    parts_imposees = 0;
    EXPECT_GE(coeurs_disponibles(), 1u);
    EXPECT_LE(coeurs_disponibles(), 8u);
    EXPECT_EQ(nombre_de_parts(1'000'000, 1), coeurs_disponibles());
    parts_imposees = anciennes;
}

} // namespace
} // namespace kelvarin
