#include "model/nom_compact.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {
namespace test_nom_compact {
namespace {

using namespace std::string_literals;

// Around the 15 bytes held inside, and texts no name should hold but a file may.
const std::vector<std::string> textes = {
    ""s,
    "H+"s,
    "Ca_123456789012"s,                           // 15 bytes: the longest held inside
    "Ca_1234567890123"s,                          // 16: the shortest on the heap
    "aq_ 1\n<Element>\r"s,                        // line break and tag
    "a\0b"s,                                      // a NUL byte inside
    "\xff\xfe\xc3("s,                             // not UTF-8
    "espèce n°12 — un nom bien plus long que quinze octets"s,
    std::string(100000, 'x'),
};

TEST(nom_compact, garde_chaque_texte_tel_quel_a_travers_copies_et_deplacements) {
    for (const std::string& texte : textes) {
        SCOPED_TRACE(texte.substr(0, 40));
        const nom_compact n(texte);
        EXPECT_EQ(n.vue(), texte);
        EXPECT_EQ(n.size(), texte.size());
        EXPECT_EQ(n.empty(), texte.empty());
        EXPECT_EQ(n.str(), texte);

        nom_compact copie(n);
        EXPECT_EQ(copie, n);
        nom_compact deplace(std::move(copie));
        EXPECT_EQ(deplace.vue(), texte);
        EXPECT_TRUE(copie.empty()); // NOLINT(bugprone-use-after-move): a moved one is empty

        // Each text assigned over each other, both ways, and over itself.
        for (const std::string& autre : textes) {
            nom_compact a(autre);
            a = n;
            EXPECT_EQ(a.vue(), texte);
            a = nom_compact(autre);
            EXPECT_EQ(a.vue(), autre);
            a = std::string_view(texte);
            EXPECT_EQ(a.vue(), texte);
        }
        nom_compact soi(texte);
        const nom_compact& meme = soi;
        soi = meme;
        EXPECT_EQ(soi.vue(), texte);
        soi = soi.vue().substr(soi.size() / 2); // a part of its own text
        EXPECT_EQ(soi.vue(), std::string_view(texte).substr(texte.size() / 2));
        soi = std::move(soi);
        EXPECT_EQ(soi.vue(), std::string_view(texte).substr(texte.size() / 2));
    }
}

TEST(nom_compact, compare_et_ordonne_comme_son_texte) {
    for (const std::string& a : textes)
        for (const std::string& b : textes) {
            const nom_compact na(a), nb(b);
            EXPECT_EQ(na == nb, a == b);
            EXPECT_EQ(na == b, a == b);
            EXPECT_EQ(na < nb, a < b);
            EXPECT_EQ((na <=> std::string_view(b)) < 0, a < b);
        }
}

} // namespace
} // namespace test_nom_compact
} // namespace kelvarin
