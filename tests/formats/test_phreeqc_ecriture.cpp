// A base written as a PHREEQC database must convert back to the same base: species for species,
// log K at 25 °C within 1e-6, the pairs away from it within 0.01, every other value as it was.

#include "chem/formule_brute.hpp"
#include "commun/base_comparaison.hpp"
#include "commun/fixtures.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/phreeqc.hpp"
#include "formats/phreeqc_ecriture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kelvarin {

void PrintTo(const espece_non_exportee& e, std::ostream* os) {
    *os << "{" << e.identifiant << " : " << e.raison << "}";
}

namespace test_phreeqc_ecriture {
namespace {

struct relecture {
    document doc;
    conversion_phreeqc conversion;
};

// The .dat converted back as the window opens one, with the temperatures the export names.
relecture convertit(std::string_view dat, const std::vector<reel>& temperatures) {
    relecture r;
    document atomes;
    lit_atomes_texte(atomes, test::texte_atomes());
    options_phreeqc o;
    o.temperatures = temperatures;
    r.conversion = convertit_phreeqc(dat, atomes, "1-1-27 00:00:00", o);
    const resultat_chargement c =
        charge_document_texte(r.doc, test::texte_atomes(), r.conversion.octets);
    EXPECT_FALSE(c.fatal());
    EXPECT_TRUE(c.termes_non_trouves.empty());
    EXPECT_TRUE(c.especes_non_calculees.empty());
    return r;
}

// The fields of a formed species that the round trip must keep.
template <typename E> void memes_valeurs(const E& a, const E& b) {
    SCOPED_TRACE(a.identifiant);
    EXPECT_EQ(a.identifiant, b.identifiant);
    // Derived from the terms, which the sum takes in another order.
    EXPECT_NEAR(static_cast<double>(a.masse_molaire), static_cast<double>(b.masse_molaire),
                1e-12 * static_cast<double>(a.masse_molaire));
    EXPECT_EQ(a.formule_brute, b.formule_brute);
    EXPECT_EQ(a.composition_atomique, b.composition_atomique);
    // A reaction is the set of its terms: a .dat writes those it takes up on each side apart,
    // and the electron's H2O, H+ and O2 come in the order they replace it.
    const auto termes = [](const array_composeurs& c) {
        std::vector<std::pair<std::string, reel>> t;
        for (const composeur& x : c)
            t.emplace_back(x.identifiant, x.coefficient);
        std::sort(t.begin(), t.end());
        return t;
    };
    EXPECT_EQ(termes(a.composeurs), termes(b.composeurs));
    EXPECT_NEAR(static_cast<double>(a.log_k), static_cast<double>(b.log_k), 1e-6);
    ASSERT_EQ(a.paires_log_k.size(), b.paires_log_k.size());
    for (std::size_t k = 0; k < a.paires_log_k.size(); ++k) {
        EXPECT_EQ(a.paires_log_k[k].temperature, b.paires_log_k[k].temperature);
        EXPECT_NEAR(static_cast<double>(a.paires_log_k[k].log_k),
                    static_cast<double>(b.paires_log_k[k].log_k),
                    a.paires_log_k[k].temperature == 25 ? 1e-6 : 0.01)
            << static_cast<double>(a.paires_log_k[k].temperature) << " °C";
    }
    EXPECT_EQ(a.enthalpie_connue, b.enthalpie_connue);
    if (a.enthalpie_connue && b.enthalpie_connue) {
        EXPECT_NEAR(static_cast<double>(a.enthalpie), static_cast<double>(b.enthalpie), 1e-6);
    }
    if constexpr (requires { a.charge; }) {
        EXPECT_EQ(a.charge, b.charge);
        EXPECT_EQ(a.rayon, b.rayon);
        EXPECT_EQ(a.conductivite, b.conductivite);
    }
    if constexpr (requires { a.sous_type; }) {
        EXPECT_EQ(a.sous_type, b.sous_type);
    }
    if constexpr (requires { a.genre; }) {
        EXPECT_EQ(a.genre, b.genre);
    }
}

template <typename T> void memes_especes(const T& a, const T& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k)
        memes_valeurs(a[k], b[k]);
}

void memes_bases(const document& a, const document& b) {
    EXPECT_EQ(a.table_base, b.table_base);
    memes_especes(a.table_aqueux, b.table_aqueux);
    memes_especes(a.table_mineraux, b.table_mineraux);
    memes_especes(a.table_gazeux, b.table_gazeux);
    memes_especes(a.table_organiques, b.table_organiques);
}

// Every block of the exported .dat reads back: nothing left out, nothing skipped, every species
// the export wrote converted again.
void tout_se_relit(const ecriture_phreeqc& e, const relecture& r) {
    EXPECT_TRUE(r.conversion.rapport.blocs_ignores.empty());
    for (const auto& x : r.conversion.rapport.ignorees)
        ADD_FAILURE() << "ligne " << x.ligne << " « " << x.nom << " » : " << x.raison;
    EXPECT_EQ(r.conversion.rapport.base, e.rapport.maitres + 3);
    EXPECT_EQ(r.conversion.rapport.aqueux + r.conversion.rapport.organiques, e.rapport.en_solution);
    EXPECT_EQ(r.conversion.rapport.mineraux, e.rapport.mineraux);
    EXPECT_EQ(r.conversion.rapport.gazeux, e.rapport.gaz);
}

// .dat → base → .dat → base, the second base compared with the first.
void aller_retour(const document& premiere) {
    const ecriture_phreeqc e = ecrit_phreeqc(premiere, "premiere.equ");
    const relecture seconde = convertit(e.octets, e.rapport.temperatures);
    tout_se_relit(e, seconde);
    memes_bases(premiere, seconde.doc);
}

// A small database with what the writer must get right: an analytic expression over the whole
// grid and one over part of it (its range), an electron, a phase whose formula is a keyword
// ("USe" is USE), gases (one whose ending is written "(G)"), activity and diffusion
// coefficients, a charge written "++".
constexpr std::string_view dat_fixture = R"(SOLUTION_MASTER_SPECIES
H        H+        -1.0  H        1.008
E        e-         0.0  0.0      0.0
O        H2O        0.0  O        16.0
Ca       Ca++       0.0  Ca       40.08
C        CO3-2      2.0  HCO3     12.0111
U        UO2+2      0.0  U        238.0290
Se       SeO3-2     0.0  Se       78.96
SOLUTION_SPECIES
H+ = H+
    -gamma 9.0 0.0
    -dw 9.31e-9
e- = e-
H2O = H2O
Ca++ = Ca++
    -gamma 5.0 0.1650
    -dw 0.793e-9
CO3-2 = CO3-2
    -gamma 5.4 0.0
UO2+2 = UO2+2
SeO3-2 = SeO3-2
2 H2O = O2 + 4 H+ + 4 e-
    log_k -86.08
    -delta_h 134.79 kcal
H2O = OH- + H+
    log_k -14.000
    -delta_h 13.362 kcal
    -analytic -283.971 -0.05069842 13323.0 102.24447 -1119669.0
    -gamma 3.5 0.0
CO3-2 + H+ = HCO3-
    log_k 10.329
    -delta_h -3.561 kcal
    -analytic 107.8871 0.03252849 -5151.79 -38.92561 563713.9
CO3-2 + 2 H+ = CO2 + H2O
    log_k 16.681
    -delta_h -5.738 kcal
Ca+2 + CO3-2 = CaCO3
    log_k 3.224
    -analytic -1228.732 -0.299440 35512.75 485.818
#   -Range: 0-50
Ca+2 + H2O = CaOH+ + H+
    log_k -12.78
UO2+2 + e- = UO2+
    log_k 2.785
PHASES
Calcite
    CaCO3 = CO3-2 + Ca+2
    log_k -8.48
    -delta_h -2.297 kcal
    -analytic -171.9065 -0.077993 2839.319 71.595
Uranium-selenide
    1 USe + 2.5 O2 = UO2+2 + SeO3-2
    log_k 100.5
CO2(g)
    CO2 = CO2
    log_k -1.468
    -delta_h -4.776 kcal
O2(G)
    O2 = O2
    log_k -2.8983
END
)";

TEST(ecriture_phreeqc, aller_retour_d_une_petite_base_phreeqc) {
    const relecture premiere = convertit(dat_fixture, {});
    ASSERT_TRUE(premiere.conversion.rapport.ignorees.empty());
    const ecriture_phreeqc e = ecrit_phreeqc(premiere.doc, "petite.equ");
    // The pairs of the grid away from 25 °C, in the expression; the range of the one that
    // stops at 50 °C, in the comment the conversion reads.
    EXPECT_EQ(e.rapport.temperatures, (std::vector<reel>{0, 25, 50, 75, 100}));
    EXPECT_NE(e.octets.find("\t# Range: 0-50\n"), std::string::npos) << e.octets;
    EXPECT_NE(e.octets.find("\n\t1 USe + 2.5 O2 = UO2+2 + SeO3-2\n"), std::string::npos);
    EXPECT_NE(e.octets.find("\nCO2(g)\n\tCO2 = CO2\n\tlog_k\t-1.468\n"), std::string::npos);
    EXPECT_NE(e.octets.find("\nCa\tCa+2\t0\t40.078\t40.078\n"), std::string::npos);
    EXPECT_NE(e.octets.find("\nC\tCO3-2\t2\t60.008\t12.011\n"), std::string::npos);
    // log K of the solids and gases by their dissolution, enthalpy in kJ.
    EXPECT_NE(
        e.octets.find("\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n\tlog_k\t-8.48\n\t-delta_h\t-9.610648"
                      "\tkJ/mol\n\t-analytic\t"),
        std::string::npos);
    // OH-, HCO3-, CaCO3 and Calcite: five pairs or three, each threaded by the expression.
    ASSERT_EQ(e.rapport.ajustements.size(), 4u);
    for (const ajustement_phreeqc& a : e.rapport.ajustements) {
        EXPECT_LT(a.residu_max, 1e-9L) << a.identifiant;
        EXPECT_LT(std::fabs(a.ecart_25), 1e-9L) << a.identifiant;
    }
    EXPECT_EQ(e.rapport.ajustements[2].identifiant, "CaCO3(aq)");
    EXPECT_EQ(e.rapport.ajustements[2].paires, 3u);
    EXPECT_TRUE(e.rapport.approximees().empty());
    EXPECT_TRUE(e.rapport.non_exportees.empty());
    const relecture seconde = convertit(e.octets, e.rapport.temperatures);
    tout_se_relit(e, seconde);
    memes_bases(premiere.doc, seconde.doc);
}

// A .dat that defines a species or a phase twice converts to "MnO4[-]_2" and "Calcite(s)_2":
// written twice again under one name, the export converts back to the same identifiers (the
// second phase once came back as "Calcite(s)_2_2(s)").
TEST(ecriture_phreeqc, especes_et_phases_definies_deux_fois) {
    constexpr std::string_view dat = R"(SOLUTION_MASTER_SPECIES
H     H+    -1  H   1.008
E     e-    0   0   0
O     H2O   0   O   16
Ca    Ca+2  0   Ca  40.08
C     CO3-2 2   HCO3 12.0111
SOLUTION_SPECIES
H+ = H+
e- = e-
H2O = H2O
Ca+2 = Ca+2
CO3-2 = CO3-2
CO3-2 + H+ = HCO3-
    log_k 10.329
CO3-2 + H+ = HCO3-
    log_k 10.33
PHASES
Calcite
    CaCO3 = CO3-2 + Ca+2
    log_k -8.48
Calcite
    CaCO3 = CO3-2 + Ca+2
    log_k -8.5
HF(g)
    CO2 + H2O = CO3-2 + 2 H+
    log_k -18.15
Hf(g)
    CO2 + H2O = CO3-2 + 2 H+
    log_k -18.2
)";
    const relecture premiere = convertit(dat, {});
    ASSERT_TRUE(premiere.conversion.rapport.ignorees.empty());
    ASSERT_EQ(premiere.doc.nombre_aqueux(), 2);
    ASSERT_EQ(premiere.doc.nombre_mineraux(), 2);
    ASSERT_EQ(premiere.doc.nombre_gazeux(), 2);
    EXPECT_EQ(premiere.doc.table_aqueux[1].identifiant, "HCO3[-]_2");
    EXPECT_EQ(premiere.doc.table_mineraux[1].identifiant, "Calcite(s)_2");
    EXPECT_EQ(premiere.doc.table_gazeux[1].identifiant, "Hf(g)_2");
    const ecriture_phreeqc e = ecrit_phreeqc(premiere.doc, "deux_fois.equ");
    EXPECT_EQ(e.rapport.notes.size(), 2u) << texte_rapport_ecriture_phreeqc(e.rapport);
    const relecture seconde = convertit(e.octets, e.rapport.temperatures);
    memes_bases(premiere.doc, seconde.doc);
}

// Names PHREEQC cannot read, and what cannot be written: a base made in Kelvarin.
TEST(ecriture_phreeqc, noms_illisibles_remplaces_et_especes_inexprimables_listees) {
    std::string texte = test::base_comparee();
    texte = test::remplace_tout(texte, "CaHCO3[+]", "Bicarbonate de calcium");
    texte = test::remplace(texte, "Calcite(s)", "Calcite fine é(s)");
    texte = test::remplace(texte, "CO2(g)", "Gaz carbonique");
    // A second base species of calcium: PHREEQC has one master species per element.
    texte = test::remplace(
        texte, "<Element>\n<Identifiant>\nCaOH[+]\n",
        test::lignes({"<Element>", "<Identifiant>", "Ca[+]", "</Identifiant>", "<Typegenerique>",
                      "de_base", "</Typegenerique>", "<Charge>", "1", "</Charge>",
                      "<Atomes constitutifs>", "1", "Ca", "</Atomes constitutifs>",
                      "<Massemolaire>", "40.078", "</Massemolaire>", "</Element>"}) +
            "<Element>\n<Identifiant>\nCaOH[+]\n");
    texte = test::remplace(texte, "<Composition>\n1\nHCO3[-]\n1\nH[+]\n",
                           "<Composition>\n1\nHCO3[-]\n1\nH[+]\n1\nCa[+]\n-1\nCa[2+]\n");
    // A reaction that takes up nothing: no side to write the species from.
    texte = test::remplace(texte, "<Composition>\n1\nCa[2+]\n1\nH2O\n-1\nH[+]\n",
                           "<Composition>\n-1\nCa[2+]\n-1\nH2O\n-1\nH[+]\n");
    const document doc = test::document_depuis(texte);
    ASSERT_TRUE(especes_non_resolues(doc).empty());
    const ecriture_phreeqc e = ecrit_phreeqc(doc, "ma base.equ");
    auto nom = [&e](std::string_view id) {
        for (const nom_phreeqc& n : e.rapport.noms)
            if (n.identifiant == id) return n.nom;
        return std::string("(même nom)");
    };
    EXPECT_EQ(nom("H[+]"), "H+");
    EXPECT_EQ(nom("Ca[2+]"), "Ca+2");
    EXPECT_EQ(nom("Calcite fine é(s)"), "Calcite_fine__");
    EXPECT_EQ(nom("Gaz carbonique"), "Gaz_carbonique(g)");
    // No formula in the identifier: the species' own atoms.
    EXPECT_EQ(nom("Bicarbonate de calcium"), "HCO3Ca+");
    EXPECT_EQ(e.rapport.non_exportees,
              (std::vector<espece_non_exportee>{
                  {"Ca[+]", "chacun de ses éléments a déjà son espèce principale ; PHREEQC n'en "
                            "admet qu'une par élément"},
                  {"CaOH[+]", "sa réaction ne la forme d'aucun terme de coefficient positif"},
                  {"Formiate[-]", "formée de « Ca[+] », qui n'est pas exportée"}}));
    const std::string rapport = texte_rapport_ecriture_phreeqc(e.rapport);
    EXPECT_NE(rapport.find("« Ca[+] » non exportée : chacun"), std::string::npos) << rapport;
    EXPECT_NE(rapport.find("« Bicarbonate de calcium » → HCO3Ca+\n"), std::string::npos);
    // The one pair away from 25 °C is fitted with the 25 °C one: a line in 1/T through both.
    ASSERT_EQ(e.rapport.ajustements.size(), 1u);
    EXPECT_EQ(e.rapport.ajustements[0].termes, 2u);
    EXPECT_LT(std::fabs(e.rapport.ajustements[0].ecart_25), 1e-9L);
    EXPECT_EQ(e.octets.find("ma base.equ\n"), std::string::npos);

    const relecture premiere = convertit(e.octets, e.rapport.temperatures);
    tout_se_relit(e, premiere);
    EXPECT_EQ(premiere.doc.table_mineraux[0].identifiant, "Calcite_fine__(s)");
    EXPECT_EQ(premiere.doc.table_gazeux[0].identifiant, "Gaz_carbonique(g)");
    aller_retour(premiere.doc);
}

// A name that a line of the file would take for something else: a keyword, an option, a
// comment, a separator, a line break in the base's name.
TEST(ecriture_phreeqc, noms_de_phases_hostiles) {
    const struct {
        std::string identifiant, nom;
    } cas[] = {
        {"End(s)", "End_"},          {"Gamma", "Gamma_"},
        {"-Vm(s)", "P-Vm"},          {"A#B;C,D=E(s)", "A_B_C_D_E"},
        {"Faux(g)(s)", "Faux(g)_s"}, {std::string("Octet\xC3\xA9s(s)"), "Octet_s"},
    };
    for (const auto& c : cas) {
        std::string texte = test::remplace(test::base_comparee(), "Calcite(s)", c.identifiant);
        const document doc = test::document_depuis(texte);
        const ecriture_phreeqc e = ecrit_phreeqc(doc, "a\nb\rc");
        EXPECT_NE(e.octets.find("\n" + c.nom + "\n\t"), std::string::npos) << c.identifiant << "\n"
                                                                           << e.octets;
        EXPECT_NE(e.octets.find("« a b c »"), std::string::npos);
        const relecture r = convertit(e.octets, e.rapport.temperatures);
        tout_se_relit(e, r);
    }
}

TEST(ecriture_phreeqc, especes_non_resolues) {
    std::string texte = test::remplace(test::base_comparee(), "1\nHCO3[-]\n1\nH[+]\n</Composition>",
                                       "1\nHCO3[-]\n1\nXx[+]\n</Composition>");
    const document doc = test::document_depuis(texte);
    EXPECT_EQ(especes_non_resolues(doc), (std::vector<std::string>{"Formiate[-]"}));
    EXPECT_TRUE(especes_non_resolues(test::document_depuis(test::base_comparee())).empty());
}

// The identifier the conversion gives the species PHREEQC names `nom`.
std::string identifiant_converti(const std::string& nom, entier table) {
    if (table == table_gazeuse) return nom;
    if (table == table_minerale) return nom + "(s)";
    std::size_t fin = nom.size();
    while (fin > 0 && std::isdigit(static_cast<unsigned char>(nom[fin - 1])))
        --fin;
    int charge = 0;
    std::string corps = nom;
    if (fin > 0 && (nom[fin - 1] == '+' || nom[fin - 1] == '-')) {
        const int n = fin < nom.size() ? std::stoi(nom.substr(fin)) : 1;
        charge = nom[fin - 1] == '+' ? n : -n;
        corps = nom.substr(0, fin - 1);
    }
    if (charge != 0) return corps + groupe_charge_texte(charge);
    return corps == "H2O" ? corps : corps + "(aq)";
}

// What the export of a base made elsewhere writes reads back, species by species under the
// names it gave, with the base's own values.
void memes_valeurs_que_l_original(const document& original, const ecriture_phreeqc& e,
                                  const document& relu) {
    std::map<std::string, std::string> noms;
    for (const nom_phreeqc& n : e.rapport.noms)
        noms[n.identifiant] = n.nom;
    const auto nom_de = [&](const std::string& id) {
        const auto it = noms.find(id);
        return it == noms.end() ? id : it->second;
    };
    std::size_t comparees = 0;
    const auto compare = [&](const auto& table, entier code) {
        for (const auto& a : table) {
            SCOPED_TRACE(a.identifiant);
            const std::string id = identifiant_converti(nom_de(a.identifiant), code);
            entier k = 0;
            const entier trouvee =
                code == table_gazeuse ? table_gazeuse : relu.cherche_espece(id, k);
            const auto verifie = [&](const auto& b) {
                ++comparees;
                EXPECT_EQ(b.identifiant, id);
                EXPECT_EQ(b.composition_atomique, a.composition_atomique);
                EXPECT_NEAR(static_cast<double>(b.log_k), static_cast<double>(a.log_k), 1e-6);
                EXPECT_EQ(b.enthalpie_connue, a.enthalpie_connue);
                if (a.enthalpie_connue) {
                    EXPECT_NEAR(static_cast<double>(b.enthalpie), static_cast<double>(a.enthalpie),
                                1e-6);
                }
                ASSERT_EQ(b.paires_log_k.size(), a.paires_log_k.size());
                if constexpr (requires {
                                  a.charge;
                                  b.charge;
                              }) {
                    EXPECT_EQ(b.charge, a.charge);
                    if (a.charge != 0) {
                        EXPECT_EQ(b.rayon, a.rayon);
                        EXPECT_EQ(b.conductivite, a.conductivite);
                    }
                }
            };
            if (code == table_gazeuse) {
                const auto it = std::find_if(relu.table_gazeux.begin(), relu.table_gazeux.end(),
                                             [&](const auto& g) { return g.identifiant == id; });
                ASSERT_NE(it, relu.table_gazeux.end());
                verifie(*it);
            } else if (trouvee == table_aqueuse) {
                verifie(relu.table_aqueux[k - 1]);
            } else if (trouvee == table_organique) {
                verifie(relu.table_organiques[k - 1]);
            } else if (trouvee == table_minerale) {
                verifie(relu.table_mineraux[k - 1]);
            } else {
                ADD_FAILURE() << id << " n'est pas dans la base relue";
            }
        }
    };
    compare(original.table_aqueux, table_aqueuse);
    compare(original.table_organiques, table_organique);
    compare(original.table_mineraux, table_minerale);
    compare(original.table_gazeux, table_gazeuse);
    for (const element_base& a : original.table_base) {
        SCOPED_TRACE(a.identifiant);
        const entier k =
            relu.indice_base(identifiant_converti(nom_de(a.identifiant), table_de_base));
        ASSERT_GT(k, 0);
        const element_base& b = relu.table_base[k - 1];
        ++comparees;
        EXPECT_EQ(b.charge, a.charge);
        EXPECT_EQ(b.composition_atomique, a.composition_atomique);
        if (a.charge != 0) {
            EXPECT_EQ(b.rayon, a.rayon);
            EXPECT_EQ(b.conductivite, a.conductivite);
        }
    }
    EXPECT_EQ(comparees, original.table_base.size() + original.table_aqueux.size() +
                             original.table_organiques.size() + original.table_mineraux.size() +
                             original.table_gazeux.size());
}

// Every given base, and the conversion of every given PHREEQC database, goes round.
class donnees_reelles : public ::testing::TestWithParam<const char*> {};

TEST_P(donnees_reelles, aller_retour_par_phreeqc) {
    const std::string nom = GetParam();
    document premiere;
    if (nom.ends_with(".dat")) {
        const auto dat = lit_fichier(test::chemin_donnees_tests("phreeqc/" + nom));
        ASSERT_TRUE(dat);
        premiere = convertit(*dat, {}).doc;
    } else {
        // A base made elsewhere goes through PHREEQC once before it is a conversion.
        document base;
        ASSERT_FALSE(
            charge_document(base, test::chemin_donnees("atomes.ato"),
                            nom == "minteq.equ" ? test::chemin_minteq() : test::chemin_donnees(nom))
                .fatal());
        const ecriture_phreeqc e = ecrit_phreeqc(base, nom);
        EXPECT_TRUE(e.rapport.non_exportees.empty());
        const relecture r = convertit(e.octets, e.rapport.temperatures);
        tout_se_relit(e, r);
        memes_valeurs_que_l_original(base, e, r.doc);
        premiere = r.doc;
    }
    aller_retour(premiere);
}

INSTANTIATE_TEST_SUITE_P(bases, donnees_reelles,
                         ::testing::Values("base.equ", "minteq.equ", "phreeqc.dat", "llnl.dat",
                                           "minteq.v4.dat"),
                         [](const auto& parametre) {
                             std::string n = parametre.param;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

} // namespace
} // namespace test_phreeqc_ecriture
} // namespace kelvarin
