#include "commands/demarrage.hpp"
#include "commun/fixtures.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace kelvarin {
namespace {

struct essai_demarrage {
    std::deque<std::optional<std::string>> choix; // what the open dialog returns, in turn
    int dialogues = 0;
    std::vector<message_utilisateur> montres;
    document doc;

    issue_demarrage lance(const std::string& atomes = test::chemin_donnees("atomes.ato")) {
        return demarre(
            doc, atomes,
            [this]() -> std::optional<std::string> {
                ++dialogues;
                if (choix.empty()) return std::nullopt;
                auto c = choix.front();
                choix.pop_front();
                return c;
            },
            [this](const message_utilisateur& m) { montres.push_back(m); });
    }
};

TEST(demarre, dialogue_annule_ou_vide_termine_sans_message) {
    for (const std::optional<std::string>& choix :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        essai_demarrage e;
        e.choix = {choix};
        const issue_demarrage issue = e.lance("/nonexistent/atomes.ato");
        EXPECT_FALSE(issue.pret);
        EXPECT_EQ(issue.code_sortie, 0);
        EXPECT_TRUE(e.montres.empty()) << "nothing is read, not even the atoms file";
        EXPECT_EQ(e.dialogues, 1);
    }
}

TEST(demarre, fichier_absent_termine_apres_son_message) {
    const struct {
        std::string atomes, base;
        message_utilisateur message;
    } cas[] = {
        {"/nonexistent/atomes.ato",
         test::chemin_donnees("base.equ"),
         {"Fichier des atomes non trouvé...", "Hélas !", ""}},
        {test::chemin_donnees("atomes.ato"),
         "/nonexistent/base.equ",
         {"Fichier de la base non trouvé...", "Hélas !", ""}},
    };
    for (const auto& c : cas) {
        essai_demarrage e;
        e.choix = {c.base, test::chemin_donnees("base.equ")};
        const issue_demarrage issue = e.lance(c.atomes);
        EXPECT_FALSE(issue.pret);
        EXPECT_EQ(issue.code_sortie, 0);
        ASSERT_EQ(e.montres.size(), 1u);
        EXPECT_EQ(e.montres[0], c.message);
        EXPECT_EQ(e.dialogues, 1) << "the program ends: no second dialog";
    }
}

TEST(demarre, base_illisible_propose_un_autre_fichier) {
    essai_demarrage e;
    e.choix = {test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ")};
    const issue_demarrage issue = e.lance();
    EXPECT_TRUE(issue.pret);
    EXPECT_EQ(e.dialogues, 2);
    ASSERT_EQ(e.montres.size(), 1u);
    EXPECT_EQ(e.montres[0].texte, "Impossible de charger " + test::chemin_donnees("atomes.ato"));
    EXPECT_EQ(e.montres[0].titre, "Hélas...");
    EXPECT_NE(e.montres[0].detail.find("<Version>"), std::string::npos) << e.montres[0].detail;
    EXPECT_EQ(e.doc.nom_fichier_base, test::chemin_donnees("base.equ"));
    EXPECT_EQ(e.doc.nombre_base(), 31);
    EXPECT_EQ(e.doc.liste_identifiants.size(), 297u);

    essai_demarrage abandon;
    abandon.choix = {test::chemin_donnees("atomes.ato")};
    EXPECT_FALSE(abandon.lance().pret);
    EXPECT_EQ(abandon.dialogues, 2) << "cancelling the second dialog ends the program";
}

} // namespace
} // namespace kelvarin
