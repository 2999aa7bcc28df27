#include "chem/equilibrage.hpp"
#include "chem/formule_brute.hpp"
#include "commun/fixtures.hpp"
#include "model/nombres.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvarin {
namespace test_equilibrage {
namespace {

using test::lignes;

std::string bloc_base(std::string_view id, int charge, std::string_view atomes,
                      std::string_view masse) {
    return lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>", "de_base",
                   "</Typegenerique>", "<Charge>", std::to_string(charge), "</Charge>",
                   "<Atomes constitutifs>"}) +
           std::string(atomes) +
           lignes({"</Atomes constitutifs>", "<Massemolaire>", masse, "</Massemolaire>",
                   "</Element>"});
}

std::string bloc_aqueux(std::string_view id, int charge, std::string_view formule,
                        std::string_view termes) {
    return lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>", "aqueux",
                   "</Typegenerique>", "<Charge>", std::to_string(charge), "</Charge>",
                   "<Formulebrute>", formule, "</Formulebrute>", "<Composition>"}) +
           std::string(termes) +
           lignes({"</Composition>", "<Thermo>", "<Log K>", "0", "25", "</Log K>", "</Thermo>",
                   "</Element>"});
}

// Base species first (positions 1..6), then aqueous ones (1..5). "Carbonate" is an aqueous
// species whose brute formula is the identifier of a base species.
const document& base_equilibrage() {
    static const document doc = test::document_depuis(
        test::entete() + bloc_base("H2O", 0, lignes({"2", "H", "1", "O"}), "18.015") +
        bloc_base("H[+]", 1, lignes({"1", "H"}), "1.008") +
        bloc_base("O2(aq)", 0, lignes({"2", "O"}), "31.998") +
        bloc_base("Fe[2+]", 2, lignes({"1", "Fe"}), "55.845") +
        bloc_base("CO3[2-]", -2, lignes({"1", "C", "3", "O"}), "60.009") +
        bloc_base("Cl[-]", -1, lignes({"1", "Cl"}), "35.45") +
        bloc_aqueux("OH[-]", -1, "OH[-]", lignes({"1", "H2O", "-1", "H[+]"})) +
        bloc_aqueux("Fe[3+]", 3, "Fe[3+]",
                    lignes({"1", "Fe[2+]", "0.25", "O2(aq)", "1", "H[+]", "-0.5", "H2O"})) +
        bloc_aqueux("HCO3[-]", -1, "HCO3[-]", lignes({"1", "CO3[2-]", "1", "H[+]"})) +
        bloc_aqueux("H2(aq)", 0, "H2", lignes({"1", "H2O", "-0.5", "O2(aq)"})) +
        bloc_aqueux("Carbonate", -2, "CO3[2-]", lignes({"1", "CO3[2-]"})) + "</Base>\n");
    return doc;
}

array_composeurs_atomiques composition(std::string_view formule) {
    array_composeurs_atomiques c;
    EXPECT_TRUE(analyse_formule_brute(base_equilibrage(), formule, c)) << formule;
    return c;
}

std::string texte(const array_composeurs& termes) {
    std::string t;
    for (const auto& c : termes)
        t += "(" + decimal(c.coefficient) + " " + c.identifiant + " " +
             std::to_string(c.categorie) + ":" + std::to_string(c.indice) + ")";
    return t;
}

TEST(equilibre_reaction, reactions_acceptees_termes_et_masse_molaire) {
    const reel h2o = 18.015L, h = 1.008L, o2 = 31.998L, fe2 = 55.845L, co3 = 60.009L;
    const struct {
        const char* formule;
        std::vector<std::string> especes;
        std::string texte;
        std::string termes;
        reel masse;
    } cas[] = {
        {"OH[-]",
         {"OH[-]", "H2O", "H[+]"},
         "H2O = OH[-] + H[+]",
         "(1 H2O 1:1)(-1 H[+] 1:2)",
         h2o - h},
        {"Fe[3+]",
         {"Fe[3+]", "H2O", "Fe[2+]", "O2(aq)", "H[+]"},
         "Fe[2+] + 0.25 O2(aq) + H[+] = Fe[3+] + 0.5 H2O",
         "(-0.5 H2O 1:1)(1 Fe[2+] 1:4)(0.25 O2(aq) 1:3)(1 H[+] 1:2)",
         -0.5L * h2o + fe2 + 0.25L * o2 + h},
        // Water takes no part: it is no term.
        {"CO3[2-]",
         {"CO3[2-]", "H2O", "HCO3[-]", "H[+]"},
         "HCO3[-] = CO3[2-] + H[+]",
         "(1 HCO3[-] 2:3)(-1 H[+] 1:2)",
         co3 + h - h},
        // Entries no table knows, the empty one included, are zero columns and never terms.
        {"OH[-]",
         {"OH[-]", "H2O", "Inconnue", "", "H[+]"},
         "H2O = OH[-] + H[+]",
         "(1 H2O 1:1)(-1 H[+] 1:2)",
         h2o - h},
        // A species named by its brute formula ("H2" is that of H2(aq)).
        {"H2",
         {"H2", "H2O", "O2(aq)"},
         "H2O = H2 + 0.5 O2(aq)",
         "(1 H2O 1:1)(-0.5 O2(aq) 1:3)",
         h2o - 0.5L * o2},
    };
    for (const auto& k : cas) {
        const resultat_equilibrage r =
            equilibre_reaction(base_equilibrage(), k.especes, composition(k.formule));
        const auto* reaction = std::get_if<reaction_equilibree>(&r);
        ASSERT_NE(reaction, nullptr) << k.texte << ": " << std::get<message_utilisateur>(r).texte;
        EXPECT_EQ(reaction->texte, k.texte);
        EXPECT_EQ(texte(reaction->composeurs), k.termes) << k.texte;
        EXPECT_NEAR(static_cast<double>(reaction->masse_molaire), static_cast<double>(k.masse),
                    1e-12)
            << k.texte;
    }
}

TEST(equilibre_reaction, refus_et_leurs_messages) {
    const struct {
        const char* formule;
        std::vector<std::string> especes;
        const char* message;
    } cas[] = {
        {"OH[-]", {"OH[-]"}, "Impossible d'équilibrer avec ces espèces !"},
        {"OH[-]", {}, "Impossible d'équilibrer avec ces espèces !"},
        {"OH[-]", {"OH[-]", "H2O", "H[+]", "O2(aq)", "H2(aq)"}, "Trop d'espèces imposées !"},
        // No element in common with the others, no charge: nothing reacts.
        {"Si", {"Si", "H2O", "H[+]"}, "Impossible d'équilibrer avec ces espèces !"},
        // The only reaction is between the others: 2 H2O = 2 H2(aq) + O2(aq).
        {"Si", {"Si", "H2O", "H2(aq)", "O2(aq)"}, "Impossible d'équilibrer avec ces espèces !"},
        // Twice the same building block: the two copies react with one another.
        {"OH[-]", {"OH[-]", "H2O", "H[+]", "H[+]"}, "Trop d'espèces imposées !"},
    };
    for (const auto& k : cas) {
        const resultat_equilibrage r =
            equilibre_reaction(base_equilibrage(), k.especes, composition(k.formule));
        ASSERT_TRUE(std::holds_alternative<message_utilisateur>(r)) << k.message;
        EXPECT_EQ(std::get<message_utilisateur>(r),
                  (message_utilisateur{k.message, "Attention !", ""}));
    }
}

// The address space this process maps now, in bytes (0 when unknown).
std::size_t espace_adresses() {
    std::ifstream etat("/proc/self/status");
    for (std::string mot; etat >> mot;)
        if (mot == "VmSize:") {
            std::size_t ko = 0;
            etat >> ko;
            return ko * 1024;
        }
    return 0;
}

// The solver makes one reaction per non-zero column beyond its rank, each as long as the list:
// 6,000 species took a gigabyte and 14 s before the refusal. Run in a child under a memory
// limit, so that such a cost fails the test at once instead of slowing it. Zero columns
// (unknown names) give no reaction, and must not bring the refusal on.
TEST(equilibre_reaction, milliers_d_especes_jugees_sans_matrice_geante) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than any such limit";
#endif
    const std::vector<std::string> connues = {"H2O",   "H[+]",  "O2(aq)", "Fe[2+]",  "CO3[2-]",
                                              "Cl[-]", "OH[-]", "Fe[3+]", "HCO3[-]", "H2(aq)"};
    std::vector<std::string> especes_connues = {"OH[-]"}, noms_inconnus = {"OH[-]", "H2O", "H[+]"};
    for (std::size_t k = 0; k < 6000; ++k) {
        especes_connues.push_back(connues[k % connues.size()]);
        noms_inconnus.push_back("Inconnue" + std::to_string(k));
    }
    const struct {
        const char* nom;
        const std::vector<std::string>& especes;
        const char* attendu; // the reaction, or the refusal
    } cas[] = {
        {"6,000 known species", especes_connues, "Trop d'espèces imposées !"},
        {"6,000 unknown names beside one reaction", noms_inconnus, "H2O = OH[-] + H[+]"},
    };
    const document& doc = base_equilibrage();
    const array_composeurs_atomiques oh = composition("OH[-]");
    const std::size_t limite = espace_adresses() + (256u << 20);
    ASSERT_GT(limite, 256u << 20);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            const rlimit memoire{limite, limite};
            ::setrlimit(RLIMIT_AS, &memoire);
            try {
                const resultat_equilibrage r = equilibre_reaction(doc, c.especes, oh);
                const auto* refus = std::get_if<message_utilisateur>(&r);
                const std::string obtenu =
                    refus ? refus->texte : std::get<reaction_equilibree>(r).texte;
                ::_exit(obtenu == c.attendu ? 0 : 1);
            } catch (const std::bad_alloc&) {
                ::_exit(2);
            }
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        ASSERT_TRUE(WIFEXITED(etat));
        EXPECT_NE(WEXITSTATUS(etat), 2) << "out of memory: the list was solved as a matrix";
        EXPECT_EQ(WEXITSTATUS(etat), 0) << "another answer than " << c.attendu;
    }
}

// The builder presses the button again and again: an accepted reaction replaces the shared
// state, a refusal leaves the previous reaction everywhere.
TEST(retient_reaction, un_refus_ne_change_rien) {
    const document& doc = base_equilibrage();
    std::string champ;
    array_composeurs composeurs;
    reel masse = 0;
    const std::vector<std::string> liste = {"OH[-]", "H2O", "H[+]"};
    const auto accepte = equilibre_reaction(doc, liste, composition("OH[-]"));
    ASSERT_TRUE(retient_reaction(accepte, champ, composeurs, masse));
    const std::string champ_avant = champ, termes_avant = texte(composeurs);
    const reel masse_avant = masse;

    ASSERT_TRUE(retient_reaction(equilibre_reaction(doc, liste, composition("OH[-]")), champ,
                                 composeurs, masse));
    EXPECT_EQ(champ, champ_avant) << "a second press gives the same reaction";
    EXPECT_EQ(texte(composeurs), termes_avant);

    EXPECT_FALSE(retient_reaction(equilibre_reaction(doc, {"OH[-]"}, composition("OH[-]")), champ,
                                  composeurs, masse));
    EXPECT_FALSE(retient_reaction(
        equilibre_reaction(doc, {"OH[-]", "H2O", "H[+]", "O2(aq)", "H2(aq)"}, composition("OH[-]")),
        champ, composeurs, masse));
    EXPECT_EQ(champ, champ_avant);
    EXPECT_EQ(texte(composeurs), termes_avant);
    EXPECT_EQ(masse, masse_avant);

    std::string vide;
    array_composeurs aucun;
    reel zero = 0;
    EXPECT_FALSE(retient_reaction(equilibre_reaction(doc, {"OH[-]"}, composition("OH[-]")), vide,
                                  aucun, zero));
    EXPECT_TRUE(vide.empty() && aucun.empty() && zero == 0) << "an empty field stays empty";
}

// "CO3[2-]" is the identifier of a base species and the brute formula of the aqueous
// "Carbonate". The term must name the record the base reader will resolve it to (the base
// species), and its molar mass must count once, not once per table that knows the name.
TEST(equilibre_reaction, nom_connu_de_deux_tables_compte_une_seule_fois) {
    const auto r = equilibre_reaction(base_equilibrage(), {"HCO3[-]", "H2O", "CO3[2-]", "H[+]"},
                                      composition("HCO3[-]"));
    const auto* reaction = std::get_if<reaction_equilibree>(&r);
    ASSERT_NE(reaction, nullptr);
    EXPECT_EQ(texte(reaction->composeurs), "(1 CO3[2-] 1:5)(1 H[+] 1:2)");
    EXPECT_NEAR(static_cast<double>(reaction->masse_molaire), 61.017, 1e-12);
}

// A composition computed from fractional terms can carry a charge of 1e-19 instead of 0; it
// must not make the species unusable in the builder.
TEST(equilibre_reaction, residu_de_charge_n_empeche_pas_l_equilibrage) {
    const array_composeurs_atomiques h2 = {{1.0842021724855e-19L, numero_charge}, {2, 1}};
    const auto r = equilibre_reaction(base_equilibrage(), {"H2", "H2O", "O2(aq)"}, h2);
    ASSERT_TRUE(std::holds_alternative<reaction_equilibree>(r));
    EXPECT_EQ(std::get<reaction_equilibree>(r).texte, "H2O = H2 + 0.5 O2(aq)");
}

TEST(construit_matrice_atomes, lignes_des_atomes_presents_puis_la_charge) {
    const document& doc = base_equilibrage();
    int m = -1;
    const matricereelle fer =
        construit_matrice_atomes(doc, {"Fe[3+]", "H2O", "Fe[2+]", "O2", "H[+]"}, m);
    EXPECT_EQ(m, 4);
    EXPECT_EQ(fer, (matricereelle{{0, 2, 0, 0, 1},    // H
                                  {0, 1, 0, 2, 0},    // O
                                  {1, 0, 1, 0, 0},    // Fe
                                  {3, 0, 2, 0, 1}})); // charge
    // A rejected formula is a zero column; neutral species give no charge row.
    EXPECT_EQ(construit_matrice_atomes(doc, {"CH4", "Cu(NH3)4", "", "H2O"}, m),
              (matricereelle{{4, 0, 0, 2}, {1, 0, 0, 0}, {0, 0, 0, 1}}));
    EXPECT_EQ(m, 3);
    EXPECT_TRUE(construit_matrice_atomes(doc, {"", "[0-]", "h2o"}, m).empty());
    EXPECT_EQ(m, 0);
}

TEST(texte_formule_brute, atomes_puis_charge) {
    constexpr entier q = numero_charge;
    const struct {
        array_composeurs_atomiques composition;
        const char* attendu;
    } cas[] = {
        {{{-2, q}, {1, 6}, {3, 8}}, "CO3[2-]"},
        {{{1, q}, {4, 1}, {1, 7}}, "H4N[+]"},
        {{{-1, q}, {1, 1}, {1, 8}}, "HO[-]"},
        {{{1, 8}, {3, q}, {1, 26}}, "OFe[3+]"}, // the group goes last wherever its term is
        {{}, ""},
        {{{0, q}}, ""},
        {{{2.5L, 1}, {1, 8}}, "H2.5O"},
        {{{0.5L, q}, {1, 1}}, "H[0.5+]"},
        {{{1, 0}, {2, 8}}, "?O2"},  // an unknown symbol, as the base reader leaves it
        {{{1, 150}}, "?"},          // outside the periodic table
        {{{1, 104}, {1, 1}}, "?H"}, // one past the last element
    };
    for (const auto& k : cas)
        EXPECT_EQ(texte_formule_brute(base_equilibrage(), k.composition), k.attendu);
}

// Rendering then parsing again gives the composition back: the balancing relies on it.
TEST(texte_formule_brute, relue_redonne_la_composition) {
    for (const char* f : {"Ag2SO4", "HCO3[-]", "CO3[2-]", "C12H22O11", "H2.5O", "[+]", "Cl[10-]"}) {
        const array_composeurs_atomiques c = composition(f);
        array_composeurs_atomiques relue;
        ASSERT_TRUE(analyse_formule_brute(base_equilibrage(),
                                          texte_formule_brute(base_equilibrage(), c), relue))
            << f;
        ASSERT_EQ(relue.size(), c.size()) << f;
        for (std::size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(relue[i].numero_atome, c[i].numero_atome) << f;
            EXPECT_EQ(relue[i].nombre, c[i].nombre) << f;
        }
    }
}

} // namespace
} // namespace test_equilibrage
} // namespace kelvarin

namespace kelvarin {
namespace test_equilibrage {
namespace {

TEST(textes_espece, composition_et_reaction_comme_le_dialogue_les_montre) {
    const document& doc = base_equilibrage();
    struct cas {
        std::string_view formule, composition;
    };
    for (const cas& c : std::vector<cas>{{"H2O", "H2 , O"},
                                         {"HCO3[-]", "H , C , O3 et 1[-]"},
                                         {"Na[+]", "Na et 1[+]"},
                                         {"CO3[2-]", "C , O3 et 2[-]"},
                                         {"H2.5O", "H2.5 , O"},
                                         {"[]", ""}}) {
        array_composeurs_atomiques comp;
        ASSERT_TRUE(analyse_formule_brute(doc, c.formule, comp)) << c.formule;
        EXPECT_EQ(texte_composition(doc, comp), c.composition) << c.formule;
    }

    struct cas_reaction {
        array_composeurs termes;
        std::string_view attendu;
    };
    for (const cas_reaction& c : std::vector<cas_reaction>{
             {{{1, "H[+]"}, {1, "CO3[2-]"}}, "H[+] + CO3[2-] = HCO3[-]"},
             {{{1, "H2O"}, {-1, "H[+]"}}, "H2O = HCO3[-] + H[+]"},
             {{{2, "H[+]"}, {-0.5L, "H2O"}, {0, "Cl[-]"}}, "2H[+] = HCO3[-] + 0.5H2O"},
             {{}, " = HCO3[-]"}})
        EXPECT_EQ(texte_reaction("HCO3[-]", c.termes), c.attendu);
}

} // namespace
} // namespace test_equilibrage
} // namespace kelvarin
