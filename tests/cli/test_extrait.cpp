// kelvarin-cli extrait end to end: the demo base and llnl's conversion cut down to Ca-C-O-H-Na-Cl,
// compared species by species with their source through dump and verifie.

#include "outils_cli.hpp"

#include "commun/fixtures.hpp"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kelvarin {
namespace test_extrait {
namespace {

using nlohmann::json;
using test::lance_cli;

const char* const tables[] = {"table_base", "table_aqueux", "table_mineraux", "table_gazeux",
                              "table_organiques"};

std::string lit(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

json dump(const std::string& base) {
    const auto d = lance_cli({"dump", base});
    EXPECT_EQ(d.code, 0) << d.erreurs;
    return json::parse(d.sortie);
}

// Every record by table and identifier, less the positions its terms lead to: those move with
// the records left out, and nothing else may.
std::map<std::string, json> records(const json& d) {
    std::map<std::string, json> r;
    for (const char* t : tables)
        for (json e : d[t]) {
            if (e.contains("composeurs"))
                for (json& c : e["composeurs"])
                    c.erase("indice");
            r.emplace(std::string(t) + " " + e["identifiant"].get<std::string>(), e);
        }
    return r;
}

std::set<std::string> constats(const std::string& base) {
    const auto v = lance_cli({"verifie", base, "--json"});
    std::set<std::string> c;
    for (const json& x : json::parse(v.sortie)) {
        const std::string code = x["code"].get<std::string>();
        // Told once for the whole base, naming its first ion: a sub-base may name another.
        if (code == "conductivite_absente")
            c.insert(code);
        else
            c.insert(code + " " + x["espece"].get<std::string>() + " " +
                     x["message"].get<std::string>());
    }
    return c;
}

class extrait : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }

    // The sub-base of `source` for the carbonate system, checked against its source.
    void verifie_sous_base(const std::string& source) {
        const std::string sortie = chemin("sous.equ");
        const auto e = lance_cli({"extrait", source, "--elements", "Ca,C,O,H,Na,Cl", "-o", sortie,
                                  "--json", "--ecrase"});
        ASSERT_EQ(e.code, 0) << e.erreurs;
        const json rapport = json::parse(e.sortie);

        const json avant = dump(source), apres = dump(sortie);
        const auto r_avant = records(avant), r_apres = records(apres);
        // Each kept species exactly as in the source: molar mass, composition, log K and every
        // (temperature, log K) pair, enthalpy, terms and the rest.
        for (const auto& [cle, e_apres] : r_apres) {
            ASSERT_TRUE(r_avant.contains(cle)) << cle;
            EXPECT_EQ(e_apres, r_avant.at(cle)) << cle;
        }
        // The counts of the report are those of the file, and what it lists as left out is not
        // in the file.
        std::size_t gardees = 0, ecartees = 0;
        for (const json& t : rapport["tables"]) {
            gardees += t["gardees"].get<std::size_t>();
            ecartees += t["ecartees"].get<std::size_t>();
        }
        EXPECT_EQ(gardees, r_apres.size());
        EXPECT_EQ(gardees + ecartees, r_avant.size());
        EXPECT_EQ(rapport["ecartees"].size(), ecartees);
        for (const json& x : rapport["ecartees"]) {
            const std::string id = x["identifiant"];
            EXPECT_EQ(std::count(apres["liste_identifiants"].begin(),
                                 apres["liste_identifiants"].end(), id),
                      0)
                << id;
            // Made of chosen elements: the missing dependency is named.
            if (x["raison"] == "dependance") {
                EXPECT_FALSE(x["dependance"].get<std::string>().empty()) << id;
            }
        }
        EXPECT_GT(gardees, 10u);

        // The file's order, and its lines as they were: a sub-sequence of the source's lines
        // that starts with the same version and date.
        const auto l_avant = test::lignes_de(lit(source)), l_apres = test::lignes_de(lit(sortie));
        ASSERT_GE(l_apres.size(), 6u);
        EXPECT_TRUE(std::equal(l_apres.begin(), l_apres.begin() + 6, l_avant.begin()));
        std::size_t k = 0;
        for (const std::string& ligne : l_apres) {
            while (k < l_avant.size() && l_avant[k] != ligne)
                ++k;
            ASSERT_LT(k, l_avant.size()) << ligne;
            ++k;
        }

        // No finding of the check that the source did not have.
        const auto c_avant = constats(source);
        for (const std::string& c : constats(sortie))
            EXPECT_TRUE(c_avant.contains(c)) << c;
    }
};

TEST_F(extrait, base_de_demonstration_garde_ses_valeurs) {
    verifie_sous_base(test::chemin_donnees("base.equ"));
}

TEST_F(extrait, conversion_de_llnl_garde_ses_valeurs) {
    const std::string converti = chemin("llnl.equ");
    const auto c =
        lance_cli({"phreeqc", test::chemin_donnees_tests("phreeqc/llnl.dat"), "-o", converti});
    ASSERT_EQ(c.code, 0) << c.erreurs;
    verifie_sous_base(converti);
}

TEST_F(extrait, rapport_texte_et_espece_gardee) {
    const auto e = lance_cli({"extrait", test::chemin_donnees("base.equ"), "-e", "Ca, C,O",
                              "--sans-charge", "--garde", "Calcite(s)", "-o", chemin("c.equ")});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const auto lignes = test::lignes_de(e.sortie);
    ASSERT_GE(lignes.size(), 7u);
    EXPECT_EQ(lignes[0], "nature\tgardées\técartées");
    EXPECT_EQ(lignes[4], "mineral\t2\t62");
    EXPECT_EQ(lignes[6], "total\t9\t301");
    // CO2(aq) is made of C and O, but of H[+], not kept, too.
    EXPECT_NE(e.sortie.find("CO2(aq)\taqueux\tformée à partir de « H[+] », écartée"),
              std::string::npos);
    EXPECT_NE(e.erreurs.find("Sous-base écrite dans " + chemin("c.equ") + " : 9 espèces"),
              std::string::npos);
    EXPECT_NE(lit(chemin("c.equ")).find("\nCalcite(s)\n"), std::string::npos);
}

TEST_F(extrait, refus_sans_fichier_ecrit) {
    const std::string demo = test::chemin_donnees("base.equ");
    const std::string existant = chemin("existant.equ");
    std::ofstream(existant) << "ancien";
    const struct {
        std::vector<std::string> arguments;
        std::string morceau; // of stderr
    } cas[] = {
        {{"-e", "H,O", "-o", existant}, "existe déjà : ajoutez --ecrase"},
        {{"-e", "ca,O", "-o", chemin("n.equ")}, "voulez-vous dire « Ca »"},
        {{"-e", "Ca,,O", "-o", chemin("n.equ")}, "Symbole vide"},
        {{"-e", "Ca\nO", "-o", chemin("n.equ")}, "Élément inconnu"},
        {{"-e", "Ca,O,H", "--garde", "Calcite(s)", "-o", chemin("n.equ")},
         "il faut aussi l'élément C, qui n'est pas choisi"},
        {{"-e", "H,O", "--garde", "Zut", "-o", chemin("n.equ")}, "« Zut »"},
        {{"-e", "H,O", "-o", demo, "--ecrase"}, "ne peut pas remplacer le fichier de la base"},
        {{"-e", "H,O", "-o", chemin("absent/n.equ")}, "Sauvegarde impossible"},
        {{"-e", "H,O", "-o", chemin("n.equ"), "--json", "--garde", "\xff"}, ""},
    };
    for (const auto& c : cas) {
        std::vector<std::string> arguments = {"extrait", demo};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto e = lance_cli(arguments);
        EXPECT_NE(e.code, 0) << c.morceau;
        EXPECT_NE(e.erreurs.find(c.morceau), std::string::npos) << e.erreurs;
        EXPECT_FALSE(QFileInfo::exists(dossier.filePath("n.equ"))) << c.morceau;
    }
    EXPECT_EQ(lit(existant), "ancien");
    // A base that does not exist.
    const auto e = lance_cli({"extrait", chemin("rien.equ"), "-e", "H", "-o", chemin("n.equ")});
    EXPECT_NE(e.code, 0);
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("n.equ")));
}

} // namespace
} // namespace test_extrait
} // namespace kelvarin
