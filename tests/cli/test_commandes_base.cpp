// kelvarin-cli's writing commands, run as a user would run them.

#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "model/decodage.hpp"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace kelvarin {
namespace {

struct execution {
    int code = -1;
    std::string sortie, erreurs;
};

execution lance(const QStringList& arguments) {
    QProcess processus;
    processus.start(QStringLiteral(KELVARIN_CLI), arguments);
    processus.waitForFinished(60000);
    return {processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1,
            processus.readAllStandardOutput().toStdString(),
            processus.readAllStandardError().toStdString()};
}

nlohmann::json dump(const QString& base) {
    const execution e = lance({"dump", base});
    EXPECT_EQ(e.code, 0) << e.erreurs;
    return nlohmann::json::parse(e.sortie);
}

class commandes_base : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    const QString demo = QString::fromStdString(test::chemin_donnees("base.equ"));
    QString chemin(const char* nom) const { return dossier.filePath(nom); }
    std::string contenu(const char* nom) const {
        return lit_fichier(chemin(nom).toStdString()).value_or("<absent>");
    }
};

TEST_F(commandes_base, trie_ecrit_la_base_triee_deux_versions_plus_haut) {
    const execution e = lance({"trie", demo, "-o", chemin("triee.equ"), "--json"});
    ASSERT_EQ(e.code, 0) << e.erreurs;

    const nlohmann::json triee = dump(chemin("triee.equ"));
    EXPECT_EQ(triee["version_base"], 3) << "the sort raises the version once, the save once";
    EXPECT_EQ(nlohmann::json::parse(e.sortie)["version_base"], 3);
    for (const char* table : {"table_base", "table_aqueux", "table_mineraux", "table_organiques"}) {
        std::vector<std::string> cles;
        for (const auto& espece : triee[table])
            cles.push_back(cle_de_tri(espece["identifiant"].get<std::string>()));
        EXPECT_TRUE(std::is_sorted(cles.begin(), cles.end())) << table;
    }
    const nlohmann::json original = dump(demo);
    ASSERT_EQ(triee["table_gazeux"].size(), original["table_gazeux"].size());
    for (std::size_t k = 0; k < original["table_gazeux"].size(); ++k)
        EXPECT_EQ(triee["table_gazeux"][k]["identifiant"],
                  original["table_gazeux"][k]["identifiant"])
            << "the gases keep their order";
    EXPECT_EQ(triee["nombre_lignes_base"], original["nombre_lignes_base"]);
}

TEST_F(commandes_base, sortie_existante_refusee_sans_ecrase) {
    std::ofstream(chemin("existe.equ").toStdString()) << "à garder\n";

    const execution refus = lance({"trie", demo, "-o", chemin("existe.equ")});
    EXPECT_NE(refus.code, 0);
    EXPECT_NE(refus.erreurs.find("--ecrase"), std::string::npos) << refus.erreurs;
    EXPECT_EQ(contenu("existe.equ"), "à garder\n");

    const execution ecrase = lance({"trie", demo, "-o", chemin("existe.equ"), "--ecrase"});
    EXPECT_EQ(ecrase.code, 0) << ecrase.erreurs;
    EXPECT_EQ(dump(chemin("existe.equ"))["version_base"], 3);
}

TEST_F(commandes_base, trie_sans_sortie_est_une_erreur_d_usage) {
    const execution e = lance({"trie", demo});
    EXPECT_NE(e.code, 0);
    EXPECT_NE(e.erreurs.find("--sortie"), std::string::npos) << e.erreurs;
}

} // namespace
} // namespace kelvarin
