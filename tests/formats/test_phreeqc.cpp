// A PHREEQC database read as a base: each convention on a small .dat, then the three real
// databases, which must load, pass the check, and keep every molar mass of their formulas.

#include "check/verification.hpp"
#include "chem/temperature.hpp"
#include "formats/phreeqc.hpp"
#include "commands/sauvegarde.hpp"
#include "commands/tri.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/atomes.hpp"
#include "model/blocs.hpp"
#include "model/blocs_ecrits.hpp"
#include "formats/coherence.hpp"
#include "formats/decodage.hpp"
#include "formats/ecriture_base.hpp"
#include "model/nombres.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

namespace kelvarin {
namespace test_phreeqc {
namespace {

// The smallest database the cases build on: water, the proton, O2 through the electron, and a
// few elements. L, the log K of the O2 couple, is -86.06.
constexpr std::string_view socle = R"(# a comment line
SOLUTION_MASTER_SPECIES
H           H+      -1  H               1.008
H(0)        H2      0   H
E           e-      1   0               0
O           H2O     0   O               16
O(0)        O2      0   O
Ca          Ca+2    0   Ca              40.08
Na          Na+     0   Na              22.99
Fe          Fe+2    0   Fe              55.847
Fe(+3)      Fe+3    -2  Fe
C           CO3-2   2   HCO3            12.0111
S           SO4-2   0   SO4             32.064
Cl          Cl-     0   Cl              35.453
SOLUTION_SPECIES
H+ = H+
	-gamma 9 0
	-dw 9.31e-9
e- = e-
H2O = H2O
Ca+2 = Ca+2
	-gamma 5 0.165
	-dw 0.792e-9 34 5.411
Na+ = Na+
Fe+2 = Fe+2
CO3-2 = CO3-2
SO4-2 = SO4-2
Cl- = Cl-
2 H2O = O2 + 4 H+ + 4 e-  # the couple that replaces the electron
	-log_k -86.06
)";

// Joins `debut` and `suite` without a separator, so `suite` goes on in whatever block `debut` ends
// in: with `socle`, that is SOLUTION_SPECIES, just after the O2 couple. An option at the very
// start of `suite` therefore belongs to that couple, which `avec_grille` relies on. The clock is
// fixed to keep the base's date from varying.
rapport_phreeqc ouvre(document& doc, std::string_view suite, std::string_view debut = socle) {
    const std::string dat = std::string(debut) + std::string(suite);
    auto r = ouvre_base_phreeqc(doc, test::texte_atomes(), dat, "essai.equ",
                                test::fixe(test::aout_2023));
    if (const auto* m = std::get_if<message_utilisateur>(&r)) {
        // ADD_FAILURE marks the test as failed without stopping it, so the caller goes on with an
        // empty report: the checks that follow may fail as well, and the message printed here is
        // the one to read first.
        ADD_FAILURE() << m->texte << " " << m->detail;
        return {};
    }
    return std::get<rapport_phreeqc>(r);
}

// A formed species as the tests look at it, whatever its table.
struct vue {
    // The defaults stand for what a table does not have: minerals and gases leave charge,
    // conductivity and radius at 0, and a base species has an empty formula, a log K of 0 and no
    // terms. A 0 read from a `vue` is thus not always a value of the species.
    entier table = table_aucune;
    std::string formule;
    entier charge = 0;
    reel log_k = 0, conductivite = 0, rayon = 0;
    std::map<std::string, reel> termes;
};

// Goes through the formed species first, table by table, then the base species, and returns at the
// first identifier that matches. The result is a copy, so it stays valid when the same document is
// opened again. An empty optional means that no table holds the identifier.
std::optional<vue> cherche(const document& doc, const std::string& id) {
    auto termes = [](const array_composeurs& c) {
        std::map<std::string, reel> t;
        // The map drops the order of the terms, which lets the cases list them freely. A species
        // met twice in one reaction would keep the last coefficient, not the sum.
        for (const composeur& x : c)
            t[x.identifiant.str()] = x.coefficient;
        return t;
    };
    for (const auto& e : doc.table_aqueux)
        if (e.identifiant == id)
            return vue{table_aqueuse, e.formule_brute.str(),     e.charge, e.log_k, e.conductivite,
                       e.rayon,       termes(e.composeurs)};
    for (const auto& e : doc.table_organiques)
        if (e.identifiant == id)
            return vue{table_organique, e.formule_brute.str(),     e.charge, e.log_k, e.conductivite,
                       e.rayon,         termes(e.composeurs)};
    for (const auto& e : doc.table_mineraux)
        if (e.identifiant == id)
            return vue{table_minerale, e.formule_brute.str(), 0, e.log_k, 0, 0, termes(e.composeurs)};
    for (const auto& e : doc.table_gazeux)
        if (e.identifiant == id)
            return vue{table_gazeuse, e.formule_brute.str(), 0, e.log_k, 0, 0, termes(e.composeurs)};
    for (const auto& e : doc.table_base)
        if (e.identifiant == id)
            return vue{table_de_base, "", e.charge, 0, e.conductivite, e.rayon, {}};
    return std::nullopt;
}

// The tolerance follows `b`, the expected value: relative above 1 in magnitude, absolute below.
// For 8.495 it is about 8.5e-9, and for 0 it is 1e-9, where a purely relative test would accept
// nothing but equality. A NaN on either side makes the comparison false.
bool proches(reel a, reel b) {
    return std::fabs(a - b) <= 1e-9L * std::max<reel>(1, std::fabs(b));
}

// With nothing appended, the base table shows what the master lines alone give.
TEST(phreeqc, especes_de_base_dans_l_ordre_des_especes_principales) {
    document doc;
    const rapport_phreeqc r = ouvre(doc, "");
    std::vector<std::string> ids;
    for (const auto& e : doc.table_base)
        ids.push_back(e.identifiant);
    // Water, the proton and O2 come first, although the master block names H+ before H2O; the
    // others keep the order of their lines. H2 and Fe+3 also have master lines, H(0) and Fe(+3),
    // but they are not base species: they are other oxidation states, and no reaction here forms
    // them.
    const std::vector<std::string> attendus = {"H2O",    "H[+]",    "O2(aq)",  "Ca[2+]", "Na[+]",
                                               "Fe[2+]", "CO3[2-]", "SO4[2-]", "Cl[-]"};
    EXPECT_EQ(ids, attendus);
    EXPECT_EQ(r.base, attendus.size());
    // The electron is never a species; its master line is not reported as left out either.
    EXPECT_FALSE(cherche(doc, "e[-]"));
    EXPECT_EQ(doc.version_base, 0); // the first save writes version 1
    EXPECT_EQ(doc.nom_fichier_base, "essai.equ");
    EXPECT_TRUE(doc.modifie());
}

// Reads the two transport values of an ion from its options: the conductivity from the first
// number of -dw, the radius from the first number of -gamma. The second half opens another base in
// the same document, for ions that have no -dw.
TEST(phreeqc, conductivite_par_nernst_einstein_et_diametre_du_parametre_a) {
    document doc;
    ouvre(doc, "");
    // The formula below gives S·m²/mol while the table holds S·cm²/mol, hence a factor of 10,000:
    // 0.011897 becomes 118.97. The two numbers after the coefficient on the -dw line of Ca+2, 34
    // and 5.411, take no part in it.
    const auto ca = cherche(doc, "Ca[2+]");
    ASSERT_TRUE(ca);
    // λ = z²F²D/RT = 4 × 96485.33² × 0.792e-9 / (8.314463 × 298.15) = 0.011897 S·m²/mol.
    EXPECT_NEAR(static_cast<double>(ca->conductivite), 118.97, 0.006);
    EXPECT_EQ(ca->rayon, 5);
    // Same formula with z = 1 and D = 9.31e-9: about 0.03496 S·m²/mol, so 349.6 in the unit of the
    // table.
    EXPECT_NEAR(static_cast<double>(cherche(doc, "H[+]")->conductivite), 349.6, 0.1);
    // No -dw: no conductivity item, rather than a 0 the check would blame; the report and the
    // check each say so once.
    const rapport_phreeqc r = ouvre(doc, "Na+ + SO4-2 = NaSO4-\n log_k 0.7\n");
    // The field of the table reads 0 both for an absent conductivity and for one written as 0.
    // Only the lines of the block tell them apart, so the test asks `valeur_ecrite` and not the
    // field alone.
    for (const auto& e : doc.table_base)
        if (e.identifiant == "Na[+]") {
            EXPECT_FALSE(valeur_ecrite(doc.lignes_base, e.bloc, item_valeur::conductivite));
        }
    EXPECT_EQ(cherche(doc, "Na[+]")->conductivite, 0);
    ASSERT_EQ(doc.table_aqueux.size(), 1u);
    EXPECT_FALSE(valeur_ecrite(doc.lignes_base, doc.table_aqueux[0].bloc,
                               item_valeur::conductivite));
    EXPECT_EQ(r.ions, 8u); // Ca, Na, Fe, CO3, SO4, Cl, H+ and NaSO4-
    // Eight ions less the two that have a -dw, H+ and Ca+2. H2O and O2 are neutral and count on
    // neither side.
    EXPECT_EQ(r.conductivites_absentes, 6u);
    const std::string texte = texte_rapport_phreeqc(r);
    EXPECT_NE(texte.find("Conductivités : 6 des 8 espèces chargées n'ont pas de -dw"),
              std::string::npos)
        << texte;
    // Counts the findings by code: six ions lack a conductivity, yet a single finding must speak
    // for them, not one per species.
    std::map<std::string, std::size_t> codes;
    for (const constat& c : verifie_base(doc))
        ++codes[c.code];
    EXPECT_EQ(codes["conductivite_absente"], 1u);
    EXPECT_FALSE(codes.contains("conductivite_nulle"));
}

// One convention of the format: the text to append to `socle` and the one species to look for
// afterwards. The other species that a case has to define on the way, such as CO2 for the gas, are
// checked only through the absence of errors in the base.
struct cas_espece {
    const char* nom;
    const char* dat;
    // The identifier in the base's own spelling, not the one of the .dat: charge in brackets with
    // its number before the sign, (aq) on a neutral dissolved species, (s) on a mineral, and _2 on
    // a second use of the same name.
    const char* identifiant;
    entier table;
    const char* formule;
    reel log_k;
    // The complete list of terms, since the test also compares their number. A species that
    // cancels out must be gone, not kept with a coefficient of 0.
    std::map<std::string, reel> termes;
};

TEST(phreeqc, chaque_convention_sur_un_petit_fichier) {
    // The electron is replaced through the couple 2 H2O = O2 + 4 H+ + 4 e-, so e- stands for 1/2
    // H2O - 1/4 O2 - H+ and brings L/4. For H2, two electrons give H2O - 1/2 O2 - 2 H+: the
    // protons cancel with the 2 H+ of the reaction, and log K is -3.15 - 43.03 = -46.18. A product
    // with a coefficient divides everything by it, as 1.2 / 2 = 0.6 for FeCl+. A phase is written
    // as a dissolution and kept as a formation, so -8.48 becomes 8.48.
    const cas_espece cas[] = {
        {"charge en -",
         "CO3-2 + H+ = HCO3-\n\tlog_k 10.329\n",
         "HCO3[-]",
         table_aqueuse,
         "HCO3[-]",
         10.329L,
         {{"CO3[2-]", 1}, {"H[+]", 1}}},
        {"charges en ++ et --, espèce neutre",
         "Ca++ + SO4-- = CaSO4\n -log_k 2.3\n",
         "CaSO4(aq)",
         table_aqueuse,
         "CaSO4",
         2.3L,
         {{"Ca[2+]", 1}, {"SO4[2-]", 1}}},
        {"charge en +1, option logk",
         "Ca+2 + Cl- = CaCl+1\n  logk 0.4\n",
         "CaCl[+]",
         table_aqueuse,
         "CaCl[+]",
         0.4L,
         {{"Ca[2+]", 1}, {"Cl[-]", 1}}},
        {"charges écrites avec un zéro en tête",
         "Ca+02 + Cl-001 = CaCl+01\n  log_k 0.4\n",
         "CaCl[+]",
         table_aqueuse,
         "CaCl[+]",
         0.4L,
         {{"Ca[2+]", 1}, {"Cl[-]", 1}}},
        {"charges de sept chiffres et plus",
         "Ca+2 + Cl-0000000001 = CaCl+0000001\n  log_k 0.4\n",
         "CaCl[+]",
         table_aqueuse,
         "CaCl[+]",
         0.4L,
         {{"Ca[2+]", 1}, {"Cl[-]", 1}}},
        {"électron remplacé par le couple de O2",
         "Fe+2 = Fe+3 + e-\n\tlog_k -13.02\n",
         "Fe[3+]",
         table_aqueuse,
         "Fe[3+]",
         8.495L,
         {{"Fe[2+]", 1}, {"O2(aq)", 0.25L}, {"H[+]", 1}, {"H2O", -0.5L}}},
        {"électron à gauche : H2",
         "2 H+ + 2 e- = H2\n\tlog_k -3.15\n",
         "H2(aq)",
         table_aqueuse,
         "H2",
         -3.15L + 2 * -86.06L / 4,
         {{"H2O", 1}, {"O2(aq)", -0.5L}}},
        {"coefficient ramené à 1",
         "2 Fe+2 + 2 Cl- = 2 FeCl+\n\tlog_k 1.2\n",
         "FeCl[+]",
         table_aqueuse,
         "FeCl[+]",
         0.6L,
         {{"Fe[2+]", 1}, {"Cl[-]", 1}}},
        {"expression analytique seule",
         "Ca+2 + CO3-2 = CaCO3\n\t-analytic -1228.732 -0.299440 35512.75 485.818\n",
         "CaCO3(aq)",
         table_aqueuse,
         "CaCO3",
         -1228.732L - 0.299440L * 298.15L + 35512.75L / 298.15L + 485.818L * std::log10(298.15L),
         {{"Ca[2+]", 1}, {"CO3[2-]", 1}}},
        {"-add_logk d'une expression nommée",
         "Na+ + Cl- = NaCl\n\tlog_k 0.5\n\t-add_logk Log_K_X 0.5\n"
         "NAMED_EXPRESSIONS\nLog_K_X\n\tlog_k 2\n",
         "NaCl(aq)",
         table_aqueuse,
         "NaCl",
         1.5L,
         {{"Na[+]", 1}, {"Cl[-]", 1}}},
        {"ligne continuée et point-virgule",
         "Na+ + \\\n SO4-2 = NaSO4-\n log_k 0.7; -delta_h 1 kcal\n",
         "NaSO4[-]",
         table_aqueuse,
         "NaSO4[-]",
         0.7L,
         {{"Na[+]", 1}, {"SO4[2-]", 1}}},
        {"phase inversée",
         "PHASES\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n\t-log_k -8.48\n",
         "Calcite(s)",
         table_minerale,
         "CaCO3",
         8.48L,
         {{"CO3[2-]", 1}, {"Ca[2+]", 1}}},
        {"phase hydratée",
         "PHASES\nGypsum\n CaSO4:2H2O = Ca+2 + SO4-2 + 2 H2O\n log_k -4.58\n",
         "Gypsum(s)",
         table_minerale,
         "CaSO6H4",
         4.58L,
         {{"Ca[2+]", 1}, {"SO4[2-]", 1}, {"H2O", 2}}},
        {"parenthèses développées",
         "PHASES\nX\n Ca2(SO4)2 = 2 Ca+2 + 2 SO4-2\n log_k -9\n",
         "X(s)",
         table_minerale,
         "Ca2S2O8",
         9,
         {{"Ca[2+]", 2}, {"SO4[2-]", 2}}},
        {"gaz qui garde son nom",
         "CO3-2 + 2 H+ = CO2 + H2O\n log_k 16.681\nPHASES\nCO2(g)\n CO2 = CO2\n log_k -1.468\n",
         "CO2(g)",
         table_gazeuse,
         "CO2",
         1.468L,
         {{"CO2(aq)", 1}}},
        {"pseudo-élément d'un groupe connu : organique",
         "Ca+2 + Acetate- = CaAcetate+\n log_k 1.18\n",
         "CaAcetate[+]",
         table_organique,
         "CaC2H3O2[+]",
         1.18L,
         {{"Ca[2+]", 1}, {"Acetate[-]", 1}}},
        {"formé d'une espèce organique",
         "Ca+2 + CH4 = CaCH4+2\n log_k 0.1\n"
         "CO3-2 + 10 H+ + 8 e- = CH4 + 3 H2O\n log_k 41\n",
         "CaCH4[2+]",
         table_organique,
         "CaCH4[2+]",
         0.1L,
         {{"Ca[2+]", 1}, {"CH4(aq)", 1}}},
        {"doublon rendu unique",
         "Ca+2 + SO4-2 = CaSO4\n log_k 2.3\nCa+2 + SO4-2 = CaSO4\n log_k 2.1\n",
         "CaSO4(aq)_2",
         table_aqueuse,
         "CaSO4",
         2.1L,
         {{"Ca[2+]", 1}, {"SO4[2-]", 1}}},
    };
    // A replacement of length 0 is an insertion: the Acetate line lands in the master block, just
    // before the one of Cl. The search needs the exact spacing of `socle`; if that line is
    // realigned there, nothing is found and `replace` throws.
    const std::string acetate = std::string(socle).replace(
        std::string(socle).find("Cl          Cl-"), 0, "Acetate     Acetate- 0  Acetate  59\n");
    for (const cas_espece& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        // A case asks for the acetate base simply by naming Acetate in its text. It then also gets
        // the identity reaction Acetate- = Acetate-, put first so that it falls in the
        // SOLUTION_SPECIES block still open at the end of the base.
        const bool avec_acetate = std::string_view(c.dat).find("Acetate") != std::string::npos;
        const rapport_phreeqc r =
            ouvre(doc, std::string(avec_acetate ? "Acetate- = Acetate-\n" : "") + c.dat,
                  avec_acetate ? acetate : std::string(socle));
        const auto v = cherche(doc, c.identifiant);
        // The checks below read through `v`, so a missing species has to stop here. An ASSERT
        // leaves the whole test, not just this turn of the loop: the cases after the failing one
        // do not run.
        ASSERT_TRUE(v) << texte_rapport_phreeqc(r);
        EXPECT_EQ(v->table, c.table);
        EXPECT_EQ(v->formule, c.formule);
        EXPECT_TRUE(proches(v->log_k, c.log_k)) << decimal(v->log_k) << " " << decimal(c.log_k);
        // With equal sizes, finding each expected term also proves that the species has no others.
        // The loop alone would let an extra term pass.
        ASSERT_EQ(v->termes.size(), c.termes.size());
        for (const auto& [id, coefficient] : c.termes)
            EXPECT_TRUE(proches(v->termes.at(id), coefficient)) << id;
        EXPECT_FALSE(contient_erreur(verifie_base(doc)));
    }
}

TEST(phreeqc, le_log_k_exact_de_fe3_plus) {
    // Fe+2 = Fe+3 + e-, log K -13.02; with L = -86.06 the electron brings -L/4 = 21.515.
    document doc;
    ouvre(doc, "Fe+2 = Fe+3 + e-\n\tlog_k -13.02\n");
    const auto fe = cherche(doc, "Fe[3+]");
    ASSERT_TRUE(fe);
    // Compared as text, because `proches` would accept a drift of some 8.5e-9. Here -13.02 +
    // 21.515 has to come out as 8.495, with no trailing digits left by the division by 4.
    EXPECT_EQ(decimal(fe->log_k), "8.495");
}

// An entry that cannot be converted, and what the report must say of it.
struct cas_ignore {
    const char* nom;
    const char* dat;
    // The name as the .dat spells it: the species formed or, when the reaction itself cannot be
    // read, as with a charge of 101, the whole text of the reaction.
    const char* nom_rapport;
    // A part of the reason, enough to tell one refusal from another without fixing the whole
    // sentence.
    const char* raison;
};

TEST(phreeqc, entrees_laissees_de_cote_avec_leur_ligne_et_leur_raison) {
    // Two cases go beyond the bare refusal. -no_check does not get an unbalanced reaction through.
    // And CaCl2+ is balanced in itself, 2 - 1 = 1, but is left out because it is formed from
    // CaCl+2, which is not: the left side of that one has a charge of 2 - 1 = 1, not 2.
    const cas_ignore cas[] = {
        {"-no_check mal équilibrée", "Ca+2 = CaSO4\n log_k 1\n -no_check\n", "CaSO4",
         "n'est pas équilibrée"},
        {"charge non équilibrée", "Ca+2 + Cl- = CaCl+2\n log_k 1\n", "CaCl+2", "en charge"},
        {"terme que rien ne définit", "Ca+2 + Br- = CaBr+\n log_k 1\n", "CaBr+", "Br"},
        {"expression nommée inconnue", "Na+ + Cl- = NaCl\n log_k 1\n -add_logk Nulle 1\n", "NaCl",
         "Nulle"},
        // A charge is a whole number of at most 100.
        {"charge au-delà de 100", "Ca+2 + Cl- = CaCl+101\n log_k 1\n", "Ca+2 + Cl- = CaCl+101",
         "ne se lit pas"},
        {"charge fractionnaire", "Ca+2 + Cl- = CaCl+1.5\n log_k 1\n", "Ca+2 + Cl- = CaCl+1.5",
         "ne se lit pas"},
        {"formée d'une espèce laissée de côté",
         "Ca+2 + Cl- = CaCl+2\n log_k 1\nCaCl+2 + Cl- = CaCl2+\n log_k 1\n", "CaCl2+",
         "formée de « CaCl+2 »"},
    };
    for (const cas_ignore& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        const rapport_phreeqc r = ouvre(doc, c.dat);
        // `socle` ends with a line feed, so its number of line feeds is its number of lines, and
        // the appended text starts on the next one. The report counts lines in the joined text.
        const std::size_t premiere_ligne =
            static_cast<std::size_t>(std::count(socle.begin(), socle.end(), '\n')) + 1;
        // Looks at every entry of that name, not just the first, so each must give the expected
        // reason. The flag then tells an entry that was never listed from one listed with another
        // reason.
        bool trouve = false;
        for (const auto& e : r.ignorees)
            if (e.nom == c.nom_rapport) {
                trouve = true;
                EXPECT_NE(e.raison.find(c.raison), std::string::npos) << e.raison;
                EXPECT_GE(e.ligne, premiere_ligne);
            }
        EXPECT_TRUE(trouve) << texte_rapport_phreeqc(r);
        // Leaving entries out must not harm the base: nothing in it may still refer to a species
        // that was dropped.
        EXPECT_FALSE(contient_erreur(verifie_base(doc)));
    }
}

// Master lines that stand for no real element, and blocks the base has no place for. Both must be
// reported and neither may leave a species behind.
TEST(phreeqc, pseudo_elements_sans_atomes_et_blocs_ignores) {
    // The two lines go in front of Ca, so Alkalinity names CO3-2 before the line of carbon does.
    // That order is the point: a reader that let the first line decide would attach carbonate to
    // Alkalinity and lose it along with it.
    const std::string dat = std::string(socle).replace(
        std::string(socle).find("Ca          Ca+2"), 0,
        "Alkalinity  CO3-2   1   Ca0.5(CO3)0.5   50.05\nHumic HumH 0 C 12\n");
    document doc;
    const rapport_phreeqc r = ouvre(doc,
                                    "HumH = HumH\nHumH = Hum- + H+\n log_k -4\n"
                                    "Hum- + Ca+2 = CaHum+\n log_k 2\n"
                                    "EXCHANGE_MASTER_SPECIES\nX X-\nEXCHANGE_SPECIES\n"
                                    "X- = X-\n log_k 0\nNa+ + X- = NaX\n log_k 0\n"
                                    "SURFACE_SPECIES\nHfo_wOH = Hfo_wOH\nEND\n",
                                    dat);
    // Reasons by name. For a name that is not listed, the operator[] used below gives an empty
    // reason, in which nothing is found, so a missing entry fails like a wrong reason.
    std::map<std::string, std::string> raisons;
    for (const auto& e : r.ignorees)
        raisons[e.nom] = e.raison;
    EXPECT_NE(raisons["Alkalinity"].find("alcalinité"), std::string::npos);
    EXPECT_NE(raisons["Humic"].find("humique"), std::string::npos);
    EXPECT_NE(raisons["Hum-"].find("humique"), std::string::npos);
    EXPECT_NE(raisons["CaHum+"].find("Hum"), std::string::npos);
    // The two exchange blocks and the surface block, in the order of the file. The END that closes
    // the text is not reported as a block.
    ASSERT_EQ(r.blocs_ignores.size(), 3u);
    EXPECT_EQ(r.blocs_ignores[0].mot_cle, "EXCHANGE_MASTER_SPECIES");
    EXPECT_EQ(r.blocs_ignores[2].mot_cle, "SURFACE_SPECIES");
    // The reaction that forms NaX sits inside an ignored block, so it must not be read as an
    // aqueous species, although its form is the same.
    EXPECT_FALSE(cherche(doc, "NaX(aq)"));
    // Carbonate stays the base species of carbon, whichever line named it first.
    EXPECT_TRUE(cherche(doc, "CO3[2-]"));
    EXPECT_FALSE(contient_erreur(verifie_base(doc)));
}

// Identifiers must be unique without regard to letter case. The first to come keeps its name, the
// next ones get _2, _3 and so on, and each keeps its own spelling in front of the suffix.
TEST(phreeqc, doublon_signale_dans_les_notes) {
    document doc;
    const rapport_phreeqc r = ouvre(doc, "Na+ + Cl- = NaCl\n log_k 1\nNa+ + Cl- = NaCl\n log_k 2\n"
                                         "PHASES\nHalite\n NaCl = Na+ + Cl-\n log_k 1.57\n"
                                         "HALITE\n NaCl = Na+ + Cl-\n log_k 1.6\n"
                                         "Sél\n NaCl = Na+ + Cl-\n log_k 1.6\n"
                                         "SÉL\n NaCl = Na+ + Cl-\n log_k 1.6\n"
                                         "sél\n NaCl = Na+ + Cl-\n log_k 1.6\n");
    EXPECT_TRUE(cherche(doc, "NaCl(aq)"));
    EXPECT_TRUE(cherche(doc, "NaCl(aq)_2"));
    EXPECT_TRUE(cherche(doc, "Halite(s)"));
    // Differs from Halite(s) only by letter case: made unique too, beyond ASCII as well.
    EXPECT_TRUE(cherche(doc, "HALITE(s)_2"));
    EXPECT_TRUE(cherche(doc, "Sél(s)"));
    EXPECT_TRUE(cherche(doc, "SÉL(s)_2"));
    EXPECT_TRUE(cherche(doc, "sél(s)_3"));
    // A new name has to be told to the user, who would otherwise look in vain for the name of the
    // .dat. The test asks for one note that quotes the new identifier.
    bool note = false;
    for (const auto& n : r.notes)
        note = note || n.find("« NaCl(aq)_2 »") != std::string::npos;
    EXPECT_TRUE(note);
    EXPECT_FALSE(contient_erreur(verifie_base(doc)));
}

// A reaction of more terms than the reader keeps together by default, the same two species
// over and over: one species, its terms summed.
TEST(phreeqc, reaction_de_mille_cinq_cents_termes) {
    // Builds « Na+ + Cl- » 750 times over, that is 1,500 terms. The first pair has no plus sign in
    // front, and the charges cancel, so the neutral product Na750Cl750 balances.
    std::string reaction;
    for (int k = 0; k < 750; ++k)
        reaction += k == 0 ? "Na+ + Cl-" : " + Na+ + Cl-";
    document doc;
    ouvre(doc, reaction + " = Na750Cl750\n log_k 3\n");
    const auto v = cherche(doc, "Na750Cl750(aq)");
    ASSERT_TRUE(v);
    // `cherche` keeps the last coefficient of a repeated species, so it would show 1 if the reader
    // had left the terms separate. The 750 can only come from terms already summed.
    EXPECT_EQ(v->termes, (std::map<std::string, reel>{{"Cl[-]", 750}, {"Na[+]", 750}}));
    EXPECT_EQ(v->log_k, 3);
}

TEST(phreeqc, textes_hostiles_ne_cassent_rien) {
    // Tags, non-UTF-8 bytes, a NUL in a comment, a reaction without species: each is refused
    // or left out, and the base still loads.
    using namespace std::string_view_literals;
    // The sv suffix matters: it carries the length of the literal, so the text goes on after the
    // NUL. A string made from a plain char pointer would stop there, and the last two entries
    // would never be tested.
    const std::string hostile(
        "Na+ + Cl- = Na</Base>Cl\n log_k 1\nNa+ = \xff\xfe+\n log_k 1\n# \0 nul\n = \n"
        "Na+ + Cl- = NaCl\n log_k 1e4932\n"sv);
    document doc;
    const rapport_phreeqc r = ouvre(doc, hostile);
    // A lower bound only: the test does not fix how the reader names entries this damaged. The
    // last one, with a log K of 1e4932, is a correct reaction whose value goes far beyond the
    // largest double, about 1.8e308.
    EXPECT_GE(r.ignorees.size(), 2u);
    EXPECT_FALSE(contient_erreur(verifie_base(doc))) << texte_rapport_phreeqc(r);
}

// Hostile entries: a number that does not read, a value beyond the doubles, a unit that is
// none, a second definition, a reaction where none belongs, a circle. Each is left out and
// listed with the line of its entry and, when another, the line at fault; what is formed from
// it is listed too; a line that belongs to no entry is told in a note with its line; the rest
// converts and the base has no error.
struct cas_hostile {
    // The optional fields all default to « not checked », so a case states just what it is about.
    // The order of the fields is the order of the initialisers in the table: a new field goes at
    // the end, or every row shifts.
    const char* nom;
    std::string dat;
    // Null when the case expects no entry to be left out; the test then checks the note, the
    // converted species and the base, and goes to the next case.
    const char* nom_rapport;
    const char* raison;
    std::size_t entree = 0, faute = 0; // lines in `dat`, 1-based; 0: not checked, or the same
    const char* dependante = nullptr;  // listed as well
    const char* convertie = nullptr;   // converted all the same
    bool o2_illisible = false;         // the O2 couple of `socle` has log_k nan
    const char* note = nullptr;        // a line passed over outside any entry, told in a note
};

TEST(phreeqc, entrees_hostiles_refusees_avec_leur_ligne) {
    const std::string chlorure = "Na+ + Cl- = NaCl\n";
    // Two witnesses after the faulty entry. NaCl2- is formed from NaCl, so it must fall with it;
    // NaSO4- has nothing to do with it, so it must be converted all the same.
    const std::string apres = "NaCl + Cl- = NaCl2-\n log_k 1\nNa+ + SO4-2 = NaSO4-\n log_k 1\n";
    // `valeur` comes with its own leading space, so that an empty text gives a bare log_k with no
    // value after it.
    const auto log_k = [&](std::string_view valeur) {
        return chlorure + " log_k" + std::string(valeur) + "\n" + apres;
    };
    const cas_hostile cas[] = {
        {"log_k nan", log_k(" nan"), "NaCl", "« nan » de log_k n'est pas un nombre", 1, 2,
         "NaCl2-", "NaSO4[-]"},
        {"log_k inf", log_k(" inf"), "NaCl", "« inf »", 1, 2, "NaCl2-", "NaSO4[-]"},
        {"log_k abc", log_k(" abc"), "NaCl", "« abc »", 1, 2, "NaCl2-", "NaSO4[-]"},
        {"log_k 1e5000", log_k(" 1e5000"), "NaCl", "« 1e5000 »", 1, 2, "NaCl2-", "NaSO4[-]"},
        {"log_k vide", log_k(""), "NaCl", "log_k n'a pas de valeur", 1, 2, "NaCl2-"},
        {"terme de -analytic", chlorure + " -analytic 1 2 abc 4\n" + apres, "NaCl",
         "le terme 3 « abc » de -analytic", 1, 2, "NaCl2-"},
        {"-analytic sans terme", chlorure + " -analytic\n" + apres, "NaCl",
         "-analytic n'a pas de valeur", 1, 2},
        {"-analytic à sept termes", chlorure + " -analytic 1 0 0 0 0 0 7\n" + apres, "NaCl",
         "-analytic donne 7 termes", 1, 2, "NaCl2-"},
        {"coefficient de -add_logk",
         chlorure + " log_k 1\n -add_logk Ex abc\n" + apres + "NAMED_EXPRESSIONS\nEx\n log_k 1\n",
         "NaCl", "« abc » de -add_logk", 1, 3, "NaCl2-"},
        {"-add_logk sans nom", chlorure + " log_k 1\n -add_logk\n", "NaCl",
         "ne nomme aucune expression", 1, 3},
        {"-gamma illisible", chlorure + " log_k 1\n -gamma abc 0\n", "NaCl", "« abc » de -gamma",
         1, 3},
        {"-dw illisible", "Na+ + SO4-2 = NaSO4-\n log_k 1\n -dw 1e-9x\n", "NaSO4-",
         "« 1e-9x » de -dw", 1, 3},
        {"expression qui déborde", chlorure + " -analytic 0 0 0 0 0 1e4931\n" + apres, "NaCl",
         "sort de l'étendue", 1, 0, "NaCl2-", "NaSO4[-]"},
        {"enthalpie qui déborde", chlorure + " log_k 1\n -delta_h 1e4932 kcal\n" + apres, "NaCl",
         "son enthalpie sort de l'étendue", 1, 0, "NaCl2-", "NaSO4[-]"},
        {"unité d'enthalpie inconnue", chlorure + " log_k 1\n -delta_h 2 furlongs\n", "NaCl",
         "l'unité « furlongs » de -delta_h", 1, 3},
        {"second couple O2", "2 H2O = O2 + 4 H+ + 4 e-\n log_k -80\n",
         "2 H2O = O2 + 4 H+ + 4 e-", "déjà défini", 1},
        {"réaction de l'électron", "H2 = 2 e- + 2 H+\n log_k 3\n", "H2 = 2 e- + 2 H+",
         "l'électron", 1},
        {"phase à deux réactions",
         "PHASES\nHalite\n NaCl = Na+ + Cl-\n NaCl = Na+ + Cl-\n log_k 1.5\n", "Halite",
         "seconde ligne de réaction", 2, 4},
        {"expressions nommées en cercle",
         chlorure + " log_k 0\n -add_logk A 1\nNAMED_EXPRESSIONS\nA\n log_k 1\n -add_logk B 1\n"
                    "B\n log_k 1\n -add_logk A 1\n",
         "A", "« A » → « B » → « A »", 5, 0, "NaCl"},
        {"couple O2 illisible", "Fe+2 = Fe+3 + e-\n log_k -13\nFe+3 + Cl- = FeCl+2\n log_k 1\n",
         "2 H2O = O2 + 4 H+ + 4 e-", "« nan » de -log_k", 0, 0, "Fe+3", "Ca[2+]", true},
        {"ligne qui n'est rien", "du texte\n -gamma 4 0\n" + chlorure + " log_k 1\n", nullptr,
         nullptr, 1, 0, nullptr, "NaCl(aq)", false,
         "« du texte » n'est ni une réaction ni une option"},
        {"option sans entrée", "du texte\n -gamma 4 0\n", nullptr, nullptr, 2, 0, nullptr,
         nullptr, false, "l'option « -gamma » ne suit aucune entrée"},
        {"nom à caractère de contrôle", "PHASES\nHal\x0f" "ite\n NaCl = Na+ + Cl-\n log_k 1.5\n",
         "Hal\x0f" "ite", "ne peut pas être écrit", 2},
        {"nom à caractère invisible", "PHASES\nHal\u200bite(g)\n NaCl = Na+ + Cl-\n log_k 1.5\n",
         "Hal\u200bite(g)", "ne peut pas être écrit", 2},
        {"température illisible",
         "LLNL_AQUEOUS_MODEL_PARAMETERS\n-temperatures\n 0 25 abc 60\nSOLUTION_SPECIES\n" +
             chlorure + " log_k 1\n",
         nullptr, nullptr, 3, 0, nullptr, "NaCl(aq)", false,
         "« abc » n'est pas une température de -temperatures"},
    };
    const std::size_t premiere =
        static_cast<std::size_t>(std::count(socle.begin(), socle.end(), '\n')) + 1;
    // The 13 characters replaced are exactly « -log_k -86.06 ». No line feed is added or removed,
    // so `premiere` holds for this variant as well.
    std::string socle_o2_illisible(socle);
    socle_o2_illisible.replace(socle_o2_illisible.find("-log_k -86.06"), 13, "-log_k nan");
    for (const cas_hostile& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        const rapport_phreeqc r =
            ouvre(doc, c.dat, c.o2_illisible ? std::string_view(socle_o2_illisible) : socle);
        const std::string texte = texte_rapport_phreeqc(r);
        // Every entry left out is counted, and each is a line of the report.
        EXPECT_NE(texte.find("Entrées non converties : " + std::to_string(r.ignorees.size())),
                  std::string::npos)
            << texte;
        // Finds the first entry left out under that name, or the end of the list. Every use
        // compares with the end before reading through the iterator.
        const auto listee = [&](std::string_view nom) {
            return std::find_if(r.ignorees.begin(), r.ignorees.end(),
                                [&](const auto& e) { return e.nom == nom; });
        };
        if (c.note) {
            const std::string attendue =
                "Note : Ligne " + std::to_string(premiere + c.entree - 1) + " : " + c.note;
            EXPECT_NE(texte.find(attendue), std::string::npos) << texte;
        }
        if (c.convertie) {
            EXPECT_TRUE(cherche(doc, c.convertie)) << texte;
        }
        EXPECT_FALSE(contient_erreur(verifie_base(doc))) << texte;
        // What comes before this line holds for each case, what follows only for those that expect
        // a refusal.
        if (!c.nom_rapport) continue;
        const auto e = listee(c.nom_rapport);
        ASSERT_NE(e, r.ignorees.end()) << texte;
        EXPECT_NE(e->raison.find(c.raison), std::string::npos) << e->raison;
        // 0 means that the line is not checked, as for the unreadable O2 couple, which stands in
        // `socle` and not in the text of the case.
        if (c.entree) {
            EXPECT_EQ(e->ligne, premiere + c.entree - 1) << texte;
        }
        if (c.faute) {
            EXPECT_NE(e->raison.find("(ligne " + std::to_string(premiere + c.faute - 1) + ")"),
                      std::string::npos)
                << e->raison;
        }
        if (c.dependante) {
            EXPECT_NE(listee(c.dependante), r.ignorees.end()) << texte;
        }
    }
}

// What a database means by its additions is applied: a named expression's own -add_logk, an
// -add_constant, and a name in 60,000 parentheses is read as the name (without one call per
// parenthesis).
TEST(phreeqc, ajouts_appliques_et_noms_profonds) {
    // A reader that called itself once per parenthesis would need 60,000 nested calls here and
    // could exhaust the stack. The name is kept as written, parentheses included, which is why the
    // expected identifier is built from the same string.
    const std::string profond = std::string(60'000, '(') + "Na" + std::string(60'000, ')');
    const struct {
        const char* nom;
        std::string dat, identifiant;
        reel log_k;
    } cas[] = {
        {"-add_logk d'une expression nommée",
         "Na+ + Cl- = NaCl\n log_k 1\n -add_logk E2 1\nNAMED_EXPRESSIONS\nE1\n log_k 1\n"
         "E2\n log_k 1\n -add_logk E1 2\n",
         "NaCl(aq)", 4},
        {"-add_constant", "Na+ + Cl- = NaCl\n log_k 1\n -add_constant 0.5\n", "NaCl(aq)", 1.5},
        {"-add_constant d'une expression nommée",
         "Na+ + Cl- = NaCl\n log_k 1\n -add_logk E 1\nNAMED_EXPRESSIONS\nE\n log_k 1\n"
         " -add_constant 2\n",
         "NaCl(aq)", 4},
        {"nom dans 60 000 parenthèses", "Na+ + Cl- = " + profond + "Cl\n log_k 2\n",
         profond + "Cl(aq)", 2},
    };
    // The expected values add up by hand. E2 is 1 + 2 × 1 = 3 through E1, so NaCl is 1 + 3 = 4; E
    // is 1 + 2 = 3 with its constant, and NaCl again 4. An expression applied without its own
    // additions would give 2 in both cases.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        const rapport_phreeqc r = ouvre(doc, c.dat);
        // Nothing may be left out: an entry listed here would mean that an addition was refused
        // instead of applied.
        EXPECT_TRUE(r.ignorees.empty()) << texte_rapport_phreeqc(r);
        const auto v = cherche(doc, c.identifiant);
        ASSERT_TRUE(v) << texte_rapport_phreeqc(r);
        EXPECT_TRUE(proches(v->log_k, c.log_k)) << v->log_k;
        // Additions change the log K only, so the terms are the same in each case.
        EXPECT_EQ(v->termes, (std::map<std::string, reel>{{"Cl[-]", 1}, {"Na[+]", 1}}));
    }
}

// Files saved on Windows: a byte-order mark before the first keyword, CR LF line ends.
TEST(phreeqc, marque_d_ordre_et_fins_de_ligne_windows) {
    // Rewrites `socle` as Windows would save it: the mark in front of the # of the first comment
    // line, then a carriage return before each line feed. The text passed as `suite` has the same
    // line ends, so the whole file is consistent.
    std::string windows = "\xEF\xBB\xBF";
    for (char c : socle) {
        if (c == '\n') windows += '\r';
        windows += c;
    }
    document doc;
    const rapport_phreeqc r = ouvre(doc, "CO3-2 + H+ = HCO3-\r\n\tlog_k 10.329\r\n", windows);
    // The same nine base species as with plain line ends. A carriage return left at the end of a
    // line would cling to its last word, here the element's mass or its formula.
    EXPECT_EQ(r.base, 9u);
    ASSERT_TRUE(cherche(doc, "HCO3[-]"));
    // Exact equality is right here: the product has a coefficient of 1 and no electron is
    // involved, so the value goes through no arithmetic. The comparison with the optional also
    // fails if the text did not read.
    EXPECT_EQ(cherche(doc, "HCO3[-]")->log_k, lit_reel("10.329"));
}

// Calls the reader directly, since `ouvre` would count the expected refusal as a failure. The text
// is valid but defines no species; the three that the report counts come from the conversion
// itself.
TEST(phreeqc, rien_a_convertir_est_refuse) {
    document doc;
    auto r = ouvre_base_phreeqc(doc, test::texte_atomes(), "TITLE nothing\n", "x.equ");
    const auto* m = std::get_if<message_utilisateur>(&r);
    ASSERT_NE(m, nullptr);
    // The report below it counts 3 species: the message says which, lest it contradict it.
    EXPECT_NE(m->texte.find("H2O, H+ et O2"), std::string::npos) << m->texte;
    EXPECT_NE(m->detail.find("Espèces converties : 3 "), std::string::npos) << m->detail;
}

// The line about conductivities agrees with its counts, one ion included.
TEST(phreeqc, ligne_des_conductivites) {
    // The five wordings of the line: nothing missing gives no line at all, then all missing and
    // some missing, each in the singular and the plural.
    const struct {
        std::size_t ions, absentes;
        const char* ligne;
    } cas[] = {
        {4, 0, ""},
        {1, 1,
         "Conductivités : la base PHREEQC n'en donne aucune (pas de -dw) ; la seule espèce chargée "
         "n'en a pas dans la base écrite (inconnue, pas nulle).\n"},
        {8, 8,
         "Conductivités : la base PHREEQC n'en donne aucune (pas de -dw) ; les 8 espèces chargées "
         "n'en ont pas dans la base écrite (inconnues, pas nulles).\n"},
        {8, 1,
         "Conductivités : 1 des 8 espèces chargées n'a pas de -dw dans la base PHREEQC ; sa "
         "conductivité n'est pas écrite (inconnue, pas nulle).\n"},
        {8, 6,
         "Conductivités : 6 des 8 espèces chargées n'ont pas de -dw dans la base PHREEQC ; leur "
         "conductivité n'est pas écrite (inconnue, pas nulle).\n"},
    };
    for (const auto& c : cas) {
        // The report is filled in by hand, so the wording is tested without a conversion. The
        // counts alone decide the sentence.
        rapport_phreeqc r;
        r.ions = c.ions;
        r.conductivites_absentes = c.absentes;
        EXPECT_EQ(ligne_conductivites_phreeqc(r), c.ligne) << c.ions << " " << c.absentes;
    }
}

// The directory goes, and only the last suffix is replaced: « minteq.v4.dat » keeps its .v4. A
// name without a suffix simply gets .equ.
TEST(phreeqc, nom_propose) {
    EXPECT_EQ(nom_propose_phreeqc("/x/y/llnl.dat"), "llnl.equ");
    EXPECT_EQ(nom_propose_phreeqc("minteq.v4.dat"), "minteq.v4.equ");
    EXPECT_EQ(nom_propose_phreeqc("sans_suffixe"), "sans_suffixe.equ");
}

// ---------------------------------------------------------------------------------------------
// Temperatures: log K pairs and enthalpies.

// Appended right after `socle`, whose last entry is the O2 couple: its expression, log K =
// -96.06 + 2981.5/T, is -86.06 at 25 °C like its log_k. Then a grid written as llnl.dat writes
// it (over two lines, other parameters after it), and named expressions: Log_K_X known away
// from 25 °C through van 't Hoff, Log_K_Y at 25 °C only.
constexpr std::string_view avec_grille = R"(	-analytic -96.06 0 2981.5
LLNL_AQUEOUS_MODEL_PARAMETERS
-temperatures
         0.01 25 60
       100 150
-dh_a
         0.4939 0.5114 0.5465 0.5995 0.6855
NAMED_EXPRESSIONS
Log_K_X
	log_k 2
	-delta_h 10 kJ
Log_K_Y
	log_k 1
SOLUTION_SPECIES
)";

// The factor between a slope of log K in 1/T and an enthalpy: ΔH = -R ln 10 · d(log K)/d(1/T). It
// is about 0.019145 kJ/(mol·K), the division by 1000 turning joules into kilojoules.
constexpr reel r_ln10 = constante_gaz_parfaits * std::numbers::ln10_v<reel> / 1000; // kJ/(mol·K)

// The expression of the O2 couple, copied by hand from the first line of `avec_grille`: if one
// changes, the other must follow. `t` is in kelvins.
reel o2(reel t) {
    return -96.06L + 2981.5L / t;
}
// Log_K_X of `avec_grille` away from 25 °C, from its log_k of 2 and its 10 kJ: the enthalpy is
// taken as constant. It gives exactly 2 at 25 °C, and about 2.35 at 100 °C, since a positive
// enthalpy raises log K with temperature.
reel x_van_t_hoff(reel t) {
    return 2 - 10 / r_ln10 * (1 / t - 1 / kelvin_25);
}

// A formed species' pairs as its block writes them (temperature text, value), and its
// enthalpy as the reader keeps it.
struct thermo_ecrite {
    // The temperature stays a text so that the tests also check how it is written: « 0.01 » and «
    // 25 », not a number close to them.
    std::vector<std::pair<std::string, reel>> paires;
    // Empty when the enthalpy is not known, which a 0 could not say: a true enthalpy of 0 exists
    // too.
    std::optional<reel> enthalpie;
    reel log_k = 0;
};

// Collects the four tables of formed species by identifier. Base species are not in the result,
// and the llnl.dat test uses that to skip them.
std::map<std::string, thermo_ecrite> thermos(const document& doc) {
    std::map<std::string, thermo_ecrite> t;
    auto note = [&](const auto& table) {
        for (const auto& e : table) {
            thermo_ecrite& x = t[e.identifiant];
            // Each index is the line of a log K value, and the line right after it holds its
            // temperature. The pairs are read from the written lines and not from the tables, so
            // they show the text that a saved file would have.
            for (const std::size_t k : lignes_valeurs_log_k(doc.lignes_base, e.bloc))
                x.paires.emplace_back(std::string(doc.lignes_base[k + 1]),
                                      *lit_reel(doc.lignes_base[k]));
            if (e.enthalpie_connue) x.enthalpie = e.enthalpie;
            x.log_k = e.log_k;
        }
    };
    note(doc.table_aqueux);
    note(doc.table_organiques);
    note(doc.table_mineraux);
    note(doc.table_gazeux);
    return t;
}

// One kind of entry, the temperatures at which it must get a log K, and the law these values must
// follow.
struct cas_paires {
    const char* nom;
    const char* dat;
    const char* identifiant;
    std::vector<std::string> temperatures; // written, in order
    std::size_t laissees;                  // of the grid, in range, that could not be
    reel log_k_25;
    // Null when 25 °C is the only pair: the test skips that temperature before it calls the law,
    // so the pointer is not used.
    reel (*loi)(reel kelvin); // what the other pairs must give
};

// The pairs come from an entry's expression at each temperature of the grid 0.01, 25, 60, 100,
// 150, within the range of the entry. The pair at 25 °C is apart: it carries the log_k of the
// database whenever there is one, even if the expression disagrees.
TEST(phreeqc_temperatures, paires_tirees_de_l_expression_de_chaque_sorte_d_entree) {
    // Most cases use 1.4 - 298.15/T, which is 0.4 at 25 °C and about 0.601 at 100 °C. A range is
    // read although it stands in a comment, after the #. Temperatures outside it are not wanted,
    // so they do not count as left aside; with Log_K_Y, known at 25 °C only, the four other
    // temperatures are wanted but cannot be computed, hence the 4.
    const cas_paires cas[] = {
        {"domaine de l'entrée : la grille jusqu'à 100",
         "Ca+2 + Cl- = CaCl+\n\tlog_k 0.4\n\t-analytic 1.4 0 -298.15\n#       -Range:  0-100\n",
         "CaCl[+]",
         {"0.01", "25", "60", "100"},
         0,
         0.4L,
         [](reel t) { return 1.4L - 298.15L / t; }},
        {"domaine qui commence à 25, écrit comme llnl.dat l'écrit",
         "Ca+2 + Cl- = CaCl+\n\tlog_k 0.4\n\t-analytic 1.4 0 -298.15\n#         Range:  25-150\n",
         "CaCl[+]",
         {"25", "60", "100", "150"},
         0,
         0.4L,
         [](reel t) { return 1.4L - 298.15L / t; }},
        {"sans domaine ni log_k : toute la grille, le 25 de l'expression",
         "Na+ + SO4-2 = NaSO4-\n\t-analytic 1.4 0 -298.15\n",
         "NaSO4[-]",
         {"0.01", "25", "60", "100", "150"},
         0,
         0.4L,
         [](reel t) { return 1.4L - 298.15L / t; }},
        {"log_k en désaccord : le 25 reste celui de la base",
         "Ca+2 + Cl- = CaCl+\n\tlog_k 0.9\n\t-analytic 1.4 0 -298.15\n",
         "CaCl[+]",
         {"0.01", "25", "60", "100", "150"},
         0,
         0.9L,
         [](reel t) { return 1.4L - 298.15L / t; }},
        {"sans expression : la seule paire à 25",
         "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h 5 kJ\n",
         "CaSO4(aq)",
         {"25"},
         0,
         2.3L,
         nullptr},
        {"électron : le couple O2 suivi à chaque température",
         "Fe+2 = Fe+3 + e-\n\tlog_k -13.02\n\t-analytic -14.02 0 298.15\n",
         "Fe[3+]",
         {"0.01", "25", "60", "100", "150"},
         0,
         8.495L,
         [](reel t) { return -14.02L + 298.15L / t - o2(t) / 4; }},
        {"-add_logk connue par van 't Hoff",
         "Na+ + Cl- = NaCl\n\tlog_k 0.5\n\t-analytic 0.5\n\t-add_logk Log_K_X 0.5\n",
         "NaCl(aq)",
         {"0.01", "25", "60", "100", "150"},
         0,
         1.5L,
         [](reel t) { return 0.5L + 0.5L * x_van_t_hoff(t); }},
        {"-add_logk connue à 25 °C seulement : paires laissées de côté",
         "Na+ + Cl- = NaCl\n\tlog_k 0.5\n\t-analytic 0.5\n\t-add_logk Log_K_Y 1\n",
         "NaCl(aq)",
         {"25"},
         4,
         1.5L,
         nullptr},
        {"phase : l'expression de la dissolution inversée",
         "PHASES\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n\tlog_k -8.48\n\t-analytic -9.48 0 298.15\n",
         "Calcite(s)",
         {"0.01", "25", "60", "100", "150"},
         0,
         8.48L,
         [](reel t) { return 9.48L - 298.15L / t; }},
        {"gaz",
         "CO3-2 + 2 H+ = CO2 + H2O\n log_k 16.681\n"
         "PHASES\nCO2(g)\n CO2 = CO2\n log_k -1.468\n -analytic -2.468 0 298.15\n",
         "CO2(g)",
         {"0.01", "25", "60", "100", "150"},
         0,
         1.468L,
         [](reel t) { return 2.468L - 298.15L / t; }},
    };
    for (const cas_paires& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        // `avec_grille` has to follow `socle` directly, as it begins with the -analytic of the O2
        // couple. It ends by opening SOLUTION_SPECIES again, ready for the text of the case.
        const rapport_phreeqc r = ouvre(doc, std::string(avec_grille) + c.dat);
        const auto t = thermos(doc);
        ASSERT_TRUE(t.contains(c.identifiant)) << texte_rapport_phreeqc(r);
        const thermo_ecrite& x = t.at(c.identifiant);
        std::vector<std::string> temperatures;
        for (const auto& [temperature, valeur] : x.paires) {
            temperatures.push_back(temperature);
            // The value at 25 °C is checked below through `log_k`, because it need not follow the
            // law: one case has 0.9 where its expression gives 0.4.
            if (temperature == "25") continue;
            // Absolute zero in degrees Celsius is negative, so subtracting it adds 273.15: 60
            // gives 333.15 K.
            const reel kelvin = *lit_reel(temperature) - zero_absolu_celsius;
            // Six decimals are written.
            EXPECT_NEAR(static_cast<double>(valeur), static_cast<double>(c.loi(kelvin)), 6e-7)
                << temperature;
        }
        // Compares the whole list, so a missing temperature, an extra one or a wrong order each
        // fail.
        EXPECT_EQ(temperatures, c.temperatures);
        EXPECT_TRUE(proches(x.log_k, c.log_k_25)) << decimal(x.log_k);
        // The report counts the pairs besides the one at 25 °C. In the gas case, aqueous CO2 is
        // formed too, but it has no expression and so adds none.
        EXPECT_EQ(r.paires, c.temperatures.size() - 1);
        EXPECT_EQ(r.paires_laissees, c.laissees);
        EXPECT_FALSE(contient_erreur(verifie_base(doc)));
    }
}

// Where an enthalpy comes from: stated in the database, taken from the slope of the expression at
// 25 °C, or not known at all.
enum class sorte_enthalpie { declaree, derivee, absente };

struct cas_enthalpie {
    const char* nom;
    const char* dat;
    const char* identifiant;
    sorte_enthalpie sorte;
    reel attendue; // kJ/mol, when written
};

TEST(phreeqc_temperatures, enthalpie_donnee_derivee_ou_absente_jamais_un_zero_invente) {
    // The slope of 3.3 - 298.15/T at 25 °C: R ln 10 · 298.15 kJ/mol.
    const reel derivee = r_ln10 * 298.15L;
    // -1.759 kcal × 4.184 = -7.359656 kJ. An addition brings its own enthalpy: 1 + 0.5 × 10 = 6
    // with Log_K_X, but Log_K_Y has none, so the sum is unknown and not 1. The electron takes away
    // a quarter of the couple's -57.08 kJ, so 40 becomes about 54.27. A reversed phase changes
    // sign: -2 kcal gives 8.368 kJ. The derived value is about 5.708 kJ.
    const cas_enthalpie cas[] = {
        {"kJ", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h 5 kJ\n", "CaSO4(aq)",
         sorte_enthalpie::declaree, 5},
        {"kcal", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h -1.759 kcal\n", "CaSO4(aq)",
         sorte_enthalpie::declaree, -7.359656L},
        {"sans unité : kJ/mol", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h 3\n", "CaSO4(aq)",
         sorte_enthalpie::declaree, 3},
        {"cal", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h 1000 cal\n", "CaSO4(aq)",
         sorte_enthalpie::declaree, 4.184L},
        {"J", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h 2500 J/mol\n", "CaSO4(aq)",
         sorte_enthalpie::declaree, 2.5L},
        {"un vrai zéro reste un zéro", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n\t-delta_h 0 kJ\n",
         "CaSO4(aq)", sorte_enthalpie::declaree, 0},
        {"« Not possible » de llnl.dat avec une expression : sa pente",
         "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n"
         "\t-delta_H 0 # Not possible to calculate enthalpy of reaction CaSO4\n"
         "\t-analytic 3.3 0 -298.15\n",
         "CaSO4(aq)", sorte_enthalpie::derivee, derivee},
        // The fault this guards: llnl.dat's "0 # Not possible" was written as an enthalpy of 0.
        {"« Not possible » sans expression : aucune",
         "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n"
         "\t-delta_H 0 # Not possible to calculate enthalpy of reaction CaSO4\n",
         "CaSO4(aq)", sorte_enthalpie::absente, 0},
        {"rien de donné, une expression : sa pente",
         "Ca+2 + SO4-2 = CaSO4\n\t-analytic 3.3 0 -298.15\n", "CaSO4(aq)", sorte_enthalpie::derivee,
         derivee},
        {"ni l'une ni l'autre", "Ca+2 + SO4-2 = CaSO4\n\tlog_k 2.3\n", "CaSO4(aq)",
         sorte_enthalpie::absente, 0},
        // The couple's enthalpy is its expression's slope, -R ln 10 · 2981.5.
        {"électron : avec celle du couple O2",
         "Fe+2 = Fe+3 + e-\n\tlog_k -13.02\n\t-delta_h 40 kJ\n", "Fe[3+]",
         sorte_enthalpie::declaree, 40 + r_ln10 * 2981.5L / 4},
        {"-add_logk sans enthalpie : aucune",
         "Na+ + Cl- = NaCl\n\tlog_k 0.5\n\t-delta_h 1\n\t-add_logk Log_K_Y 1\n", "NaCl(aq)",
         sorte_enthalpie::absente, 0},
        {"-add_logk avec la sienne",
         "Na+ + Cl- = NaCl\n\tlog_k 0.5\n\t-delta_h 1\n\t-add_logk Log_K_X 0.5\n", "NaCl(aq)",
         sorte_enthalpie::declaree, 6},
        {"phase : inversée",
         "PHASES\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n\tlog_k -8.48\n\t-delta_h -2 kcal\n",
         "Calcite(s)", sorte_enthalpie::declaree, 8.368L},
        {"gaz",
         "CO3-2 + 2 H+ = CO2 + H2O\n log_k 16.681\n -delta_h 5.3 kcal\n"
         "PHASES\nCO2(g)\n CO2 = CO2\n log_k -1.468\n -analytic -2.468 0 298.15\n",
         "CO2(g)", sorte_enthalpie::derivee, derivee},
    };
    for (const cas_enthalpie& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        const rapport_phreeqc r = ouvre(doc, std::string(avec_grille) + c.dat);
        const auto t = thermos(doc);
        ASSERT_TRUE(t.contains(c.identifiant)) << texte_rapport_phreeqc(r);
        const std::optional<reel>& h = t.at(c.identifiant).enthalpie;
        // Presence is checked before the value, and stops the test: a 0 in place of « unknown »
        // must fail here, not pass for a value that is close enough.
        ASSERT_EQ(h.has_value(), c.sorte != sorte_enthalpie::absente);
        if (h) {
            EXPECT_NEAR(static_cast<double>(*h), static_cast<double>(c.attendue), 6e-7);
        }
        // The gas case also forms aqueous CO2, whose enthalpy is stated.
        const std::size_t autres = std::string_view(c.nom) == "gaz" ? 1 : 0;
        // Each formed species falls under exactly one of the three counts, so the other two must
        // stay at 0, apart from the aqueous CO2 of the gas case.
        EXPECT_EQ(r.enthalpies_declarees, (c.sorte == sorte_enthalpie::declaree) + autres);
        EXPECT_EQ(r.enthalpies_derivees, 0u + (c.sorte == sorte_enthalpie::derivee));
        EXPECT_EQ(r.enthalpies_absentes, 0u + (c.sorte == sorte_enthalpie::absente));
        EXPECT_FALSE(contient_erreur(verifie_base(doc)));
    }
}

struct cas_desaccord {
    const char* nom;
    const char* dat;
    // Whether the report must list the entry. `enthalpie`, which tells a gap in enthalpy from a
    // gap in log K, is compared only when it does.
    bool liste;
    bool enthalpie;
};

// The limits are 0.05 on log K and 1 kJ/mol on the enthalpy. 0.46 is 0.06 away from the 0.4 of the
// expression and is listed, 0.44 is 0.04 away and is not. 7 kJ is about 1.29 away from 5.708.
// 1.364 kcal is 5.707 kJ, so it agrees; compared without converting the unit, it would be listed.
TEST(phreeqc_temperatures, valeurs_a_25_qui_s_ecartent_de_leur_expression) {
    // 1.4 - 298.15/T gives 0.4 at 25 °C, and an enthalpy of R ln 10 · 298.15 = 5.708 kJ/mol.
    const cas_desaccord cas[] = {
        {"log_k à plus de 0,05", "Ca+2 + Cl- = CaCl+\n\tlog_k 0.46\n\t-analytic 1.4 0 -298.15\n",
         true, false},
        {"log_k à moins de 0,05", "Ca+2 + Cl- = CaCl+\n\tlog_k 0.44\n\t-analytic 1.4 0 -298.15\n",
         false, false},
        {"enthalpie à plus de 1 kJ/mol",
         "Ca+2 + Cl- = CaCl+\n\tlog_k 0.4\n\t-delta_h 7 kJ\n\t-analytic 1.4 0 -298.15\n", true,
         true},
        {"enthalpie en kcal comparée en kJ",
         "Ca+2 + Cl- = CaCl+\n\tlog_k 0.4\n\t-delta_h 1.364 kcal\n\t-analytic 1.4 0 -298.15\n",
         false, true},
        {"« Not possible » n'est pas une valeur à comparer",
         "Ca+2 + Cl- = CaCl+\n\tlog_k 0.4\n\t-delta_H 0 # Not possible to calculate\n"
         "\t-analytic 1.4 0 -298.15\n",
         false, true},
        {"phase, même laissée de côté",
         "PHASES\nBidon\n\tCaBr2 = Ca+2 + 2 Br-\n\tlog_k 0.5\n"
         "\t-analytic 1.4 0 -298.15\n",
         true, false},
    };
    for (const cas_desaccord& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc;
        const rapport_phreeqc r = ouvre(doc, std::string(avec_grille) + c.dat);
        // Also shows that `avec_grille` adds no disagreement of its own: the expression of the O2
        // couple gives the -86.06 of its log_k. The ASSERT protects the `front` below.
        ASSERT_EQ(r.desaccords.size(), c.liste ? 1u : 0u) << texte_rapport_phreeqc(r);
        if (!c.liste) continue;
        const desaccord_phreeqc& d = r.desaccords.front();
        EXPECT_EQ(d.enthalpie, c.enthalpie);
        // The expression's value is reported in the direction of the database. The phase keeps 0.4
        // and not -0.4, although a converted phase is reversed; there Br- is undefined, so the
        // phase is left out, and its disagreement is still told.
        EXPECT_NEAR(static_cast<double>(d.expression),
                    c.enthalpie ? static_cast<double>(r_ln10 * 298.15L) : 0.4, 1e-9);
        EXPECT_NE(texte_rapport_phreeqc(r).find("« " + d.nom + " »"), std::string::npos);
    }
}

// The grid comes from the caller's choice first, then from the database, then from a default of 0
// to 100 by steps of 25.
TEST(phreeqc_temperatures, grille_de_la_base_par_defaut_ou_choisie) {
    // The range 0-100 tells the grid from the pairs written: 150 and 200 belong to a grid but get
    // no pair.
    const std::string espece =
        "Ca+2 + Cl- = CaCl+\n\tlog_k 0.4\n\t-analytic 1.4 0 -298.15\n#  Range: 0-100\n";
    const struct {
        const char* nom;
        std::string dat;
        // Empty means that the caller chooses nothing. A list may come in any order and with
        // repeats: 200, 10, 25, 10, 37.5 has to become 10, 25, 37.5, 200.
        std::vector<reel> choisies;
        std::vector<reel> grille;
        std::vector<std::string> ecrites;
    } cas[] = {
        {"sans grille : de 0 à 100 par 25",
         espece,
         {},
         {0, 25, 50, 75, 100},
         {"0", "25", "50", "75", "100"}},
        {"celle de LLNL_AQUEOUS_MODEL_PARAMETERS",
         std::string(avec_grille) + espece,
         {},
         {0.01L, 25, 60, 100, 150},
         {"0.01", "25", "60", "100"}},
        {"choisie : triée, sans doublon, dans le domaine",
         std::string(avec_grille) + espece,
         {200, 10, 25, 10, 37.5L},
         {10, 25, 37.5L, 200},
         {"10", "25", "37.5"}},
        {"choisie sans 25 : la paire à 25 reste", espece, {90}, {90}, {"25", "90"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        document atomes;
        lit_atomes_texte(atomes, test::texte_atomes());
        // Converts without going through `ouvre`, which has no way to pass a choice of
        // temperatures. The atoms must be loaded first, as the conversion takes them as an
        // argument.
        const conversion_phreeqc conv =
            convertit_phreeqc(std::string(socle) + c.dat, atomes, "5-8-23 14:03:07", {c.choisies});
        // The grid is reported as asked, so 90 alone stays alone, whereas the entry still gets its
        // pair at 25 °C.
        EXPECT_EQ(conv.rapport.temperatures, c.grille);
        document doc;
        // Loads the converted text again, so the temperatures checked below are those of the
        // written base.
        ASSERT_FALSE(charge_document_texte(doc, test::texte_atomes(), conv.octets).fatal());
        std::vector<std::string> ecrites;
        const auto t = thermos(doc);
        ASSERT_TRUE(t.contains("CaCl[+]"));
        for (const auto& [temperature, valeur] : t.at("CaCl[+]").paires)
            ecrites.push_back(temperature);
        EXPECT_EQ(ecrites, c.ecrites);
    }
}

// A list is taken whole or refused whole: an empty item, a letter or another separator than the
// comma refuses it. Spaces after a comma are accepted, and negative temperatures too, provided
// they are above absolute zero; -273.15 itself is refused.
TEST(phreeqc_temperatures, liste_de_temperatures) {
    const struct {
        const char* texte;
        std::vector<reel> lues; // empty: refused
    } cas[] = {
        {"0,25,60", {0, 25, 60}},
        {"0.01, 100", {0.01L, 100}},
        {"-10", {-10}},
        {"", {}},
        {"0,,25", {}},
        {"a", {}},
        {"25;60", {}},
        {"-300", {}}, // below absolute zero
        {"-273.15", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const auto r = lit_temperatures_phreeqc(c.texte);
        // A refusal comes back as a text in the variant, an accepted list as numbers. No accepted
        // list is empty, so an empty `lues` can mark the refusals.
        if (c.lues.empty())
            EXPECT_TRUE(std::holds_alternative<std::string>(r));
        else
            EXPECT_EQ(std::get<std::vector<reel>>(r), c.lues);
    }
}

// ---------------------------------------------------------------------------------------------
// The three real databases.

class base_reelle : public ::testing::TestWithParam<const char*> {};

// Runs once per real database. It converts, loads the result, then compares two independent ways
// to the same molar mass: the one computed while loading, from the reactions, and the one counted
// on the formula in the .dat. A wrong coefficient or a lost term shows as a gap between them.
TEST_P(base_reelle, se_charge_sans_erreur_et_garde_les_masses_molaires) {
    const auto dat = lit_fichier(test::chemin_donnees_tests(std::string("phreeqc/") + GetParam()));
    ASSERT_TRUE(dat);
    document atomes;
    lit_atomes_texte(atomes, test::texte_atomes());
    const conversion_phreeqc c = convertit_phreeqc(*dat, atomes, "5-8-23 14:03:07");
    const std::string& octets = c.octets;
    document doc;
    const resultat_chargement chargement = charge_document_texte(doc, test::texte_atomes(), octets);
    ASSERT_FALSE(chargement.fatal());
    // Each term of a reaction must name a species that is present, and each species must have been
    // computed from its terms; an unknown name or a circle of definitions would show here.
    EXPECT_TRUE(chargement.termes_non_trouves.empty());
    EXPECT_TRUE(chargement.especes_non_calculees.empty());
    EXPECT_GT(c.rapport.converties(), 100u);
    for (const constat& k : verifie_base(doc))
        EXPECT_NE(k.gravite, gravite_erreur) << k.espece << " : " << k.message;

    // The molar mass the reactions derive is the one of the .dat's own formula.
    std::map<std::string, reel> masses;
    // One lambda for all five tables, whose entries have different types.
    auto note = [&masses](const auto& table) {
        for (const auto& e : table) {
            // Tested at compile time: entries of a type without a `calcule` member skip this
            // check, so the same code serves the tables that have it and those that do not.
            if constexpr (requires { e.calcule; }) {
                EXPECT_TRUE(e.calcule) << e.identifiant;
            }
            masses[e.identifiant] = e.masse_molaire;
        }
    };
    note(doc.table_base);
    note(doc.table_aqueux);
    note(doc.table_mineraux);
    note(doc.table_gazeux);
    note(doc.table_organiques);
    // One origin per species. As `masses` is keyed by identifier, the same identifier in two
    // tables would shrink the map and fail here.
    ASSERT_EQ(c.origines.size(), masses.size());
    for (const origine_phreeqc& o : c.origines) {
        const auto attendue = masse_molaire_phreeqc(atomes, o.formule_dat);
        ASSERT_TRUE(attendue) << o.formule_dat;
        ASSERT_TRUE(masses.contains(o.identifiant)) << o.identifiant;
        // Relative tolerance: for a formula of about 100 g/mol, the two masses may differ by 1e-4
        // g/mol.
        EXPECT_NEAR(static_cast<double>(masses[o.identifiant]), static_cast<double>(*attendue),
                    1e-6 * static_cast<double>(*attendue))
            << o.identifiant << " / " << o.formule_dat;
    }
}

template <typename Table> std::vector<std::string> identifiants(const Table& t) {
    std::vector<std::string> ids;
    for (const auto& e : t)
        ids.push_back(e.identifiant);
    return ids;
}

// Compares two documents as the save and reload test needs it: base species in full, the other
// tables by their identifiers in order, and for aqueous species the terms and the log K as well.
void memes_tables(const document& a, const document& b) {
    EXPECT_EQ(a.table_base, b.table_base);
    EXPECT_EQ(identifiants(a.table_aqueux), identifiants(b.table_aqueux));
    EXPECT_EQ(identifiants(a.table_mineraux), identifiants(b.table_mineraux));
    EXPECT_EQ(identifiants(a.table_gazeux), identifiants(b.table_gazeux));
    EXPECT_EQ(identifiants(a.table_organiques), identifiants(b.table_organiques));
    // Term positions follow the order of the tables: the terms are compared by name.
    auto termes = [](const array_composeurs& c) {
        // A vector and not a map, so the order of the terms within a reaction counts too.
        std::vector<std::pair<reel, std::string>> t;
        for (const composeur& x : c)
            t.emplace_back(x.coefficient, x.identifiant);
        return t;
    };
    // Bounded by both sizes, so tables of different lengths are not read past their end; the
    // comparison of identifiers above has already reported the difference.
    for (std::size_t k = 0; k < a.table_aqueux.size() && k < b.table_aqueux.size(); ++k) {
        EXPECT_EQ(termes(a.table_aqueux[k].composeurs), termes(b.table_aqueux[k].composeurs));
        EXPECT_EQ(a.table_aqueux[k].log_k, b.table_aqueux[k].log_k);
    }
}

// Two round trips on each real database: converted, saved and read again, then sorted, saved and
// read again. Neither may change what the tables hold, beyond the order that the sort gives.
TEST_P(base_reelle, se_sauvegarde_se_relit_se_trie_et_se_relit) {
    const auto dat = lit_fichier(test::chemin_donnees_tests(std::string("phreeqc/") + GetParam()));
    ASSERT_TRUE(dat);
    document doc;
    ASSERT_TRUE(std::holds_alternative<rapport_phreeqc>(
        ouvre_base_phreeqc(doc, test::texte_atomes(), *dat, nom_propose_phreeqc(GetParam()))));
    QTemporaryDir dossier;
    const std::string sortie = dossier.filePath("sortie.equ").toStdString();
    test::interlocuteur_script qui;
    // The same path twice, because the base is saved twice and the second file replaces the first.
    // The answers are queued in advance, as nobody is there to give them; a further save would
    // need more of them.
    qui.fichiers_sauvegarde = {sortie, sortie};
    qui.reponses_confirmation = {true, true};
    ASSERT_EQ(sauvegarde_base(doc, qui, test::fixe(test::aout_2023)), issue_sauvegarde::ecrite);
    // A base fresh from a conversion has version 0 and counts as modified; this first save ends
    // both states.
    EXPECT_EQ(doc.version_base, 1);
    EXPECT_FALSE(doc.modifie());
    document relu;
    ASSERT_FALSE(charge_document(relu, test::chemin_donnees("atomes.ato"), sortie).fatal());
    EXPECT_EQ(relu.version_base, 1);
    memes_tables(relu, doc);

    trie_base(relu, qui, test::fixe(test::aout_2023));
    // Sorting moves species, and terms refer to them by position as well as by name: the positions
    // must have followed.
    EXPECT_EQ(verifie_coherence(relu), std::nullopt);
    ASSERT_EQ(sauvegarde_base(relu, qui, test::fixe(test::aout_2023)), issue_sauvegarde::ecrite);
    document trie;
    ASSERT_FALSE(charge_document(trie, test::chemin_donnees("atomes.ato"), sortie).fatal());
    // Compares with `relu` as sorted in memory, so the order of the tables must survive the file
    // as well.
    memes_tables(trie, relu);
}

// What the .dat itself says of one entry, read plainly from its lines: from its first line
// (a reaction, or a phase's name) to the next that starts in the first column or holds another
// reaction.
struct entree_du_dat {
    std::optional<expression_analytique> expression;
    bool enthalpie_donnee = false; // a number, not llnl.dat's "0 # Not possible"
    reel coefficient = 1;          // of the species or phase the reaction defines
};

// A second, deliberately plain reading of the .dat, so that the conversion is not checked against
// its own reader. `premiere` is 1-based as in the reports, while `lignes` is 0-based: the loop
// starts at `premiere - 1`, and `k >= premiere` means any line after the first.
entree_du_dat lis_entree(const std::vector<std::string>& lignes, std::size_t premiere, bool phase) {
    entree_du_dat e;
    bool reaction_vue = false;
    for (std::size_t k = premiere - 1; k < lignes.size(); ++k) {
        const std::string& l = lignes[k];
        // Blank, indented and comment lines belong to the entry; any other text in the first
        // column begins the next one.
        if (k >= premiere && !l.empty() && l[0] != ' ' && l[0] != '\t' && l[0] != '#') break;
        // Options are read without the comment, but « Not possible » is searched for in the whole
        // line, since llnl.dat writes it after the #.
        const std::string texte = l.substr(0, l.find('#'));
        std::istringstream mots(texte);
        std::vector<std::string> m;
        for (std::string w; mots >> w;)
            m.push_back(w);
        if (m.empty()) continue;
        // Brings the spellings of an option together: -delta_H and delta_h both become « delta_h
        // ».
        std::string option = m[0];
        while (!option.empty() && option[0] == '-')
            option.erase(0, 1);
        // The cast to unsigned char is needed because `tolower` is undefined for negative values,
        // which a non-ASCII byte would give where char is signed.
        for (char& c : option)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (option == "analytic") {
            // Starts from zeros, so an expression with fewer than six terms has its last ones at
            // 0.
            expression_analytique a{};
            for (std::size_t i = 1; i < m.size() && i <= 6; ++i)
                a[i - 1] = *lit_reel(m[i]);
            e.expression = a;
        } else if (option == "delta_h") {
            e.enthalpie_donnee =
                m.size() > 1 && lit_reel(m[1]) && l.find("Not possible") == std::string::npos;
        } else if (texte.find('=') != std::string::npos && (k >= premiere || !phase)) {
            // llnl.dat indents some reactions: a second one is the next entry.
            if (reaction_vue) break;
            reaction_vue = true;
            // A phase stands on the left of its dissolution, a species on the right of its
            // formation. The first word on that side is the coefficient if it reads as a number,
            // as in « 2 FeCl+ »; otherwise it is the species and the coefficient stays at 1.
            const std::string cote =
                phase ? texte.substr(0, texte.find('=')) : texte.substr(texte.find('=') + 1);
            std::istringstream termes(cote);
            std::string premier;
            termes >> premier;
            if (const auto c = lit_reel(premier)) e.coefficient = *c;
        }
    }
    return e;
}

// Every pair the conversion computed must be the entry's own expression at its temperature:
// in llnl.dat the electron and the -add_logk Log_K_O2 that go with it cancel out, so no other
// part changes a pair. And an entry that states no enthalpy and has no expression gets none.
TEST(phreeqc_llnl, paires_de_l_expression_et_enthalpies_seulement_connues) {
    const auto dat = lit_fichier(test::chemin_donnees_tests("phreeqc/llnl.dat"));
    ASSERT_TRUE(dat);
    std::vector<std::string> lignes;
    // Splits by hand so that the index plus one is the line number of the reports. `min` turns «
    // not found » into the end of the text, and `debut` then goes past the size and ends the loop;
    // a file that ends with a line feed gives one more empty line, which does no harm.
    for (std::size_t debut = 0; debut <= dat->size();) {
        const std::size_t fin = std::min(dat->find('\n', debut), dat->size());
        lignes.push_back(dat->substr(debut, fin - debut));
        debut = fin + 1;
    }
    document atomes;
    lit_atomes_texte(atomes, test::texte_atomes());
    const conversion_phreeqc c = convertit_phreeqc(*dat, atomes, "5-8-23 14:03:07");
    document doc;
    ASSERT_FALSE(charge_document_texte(doc, test::texte_atomes(), c.octets).fatal());
    // Minerals and gases together: both are phases in the .dat, so they are read with the name on
    // the first line and their reaction is reversed.
    std::set<std::string> phases;
    for (const auto& e : doc.table_mineraux)
        phases.insert(e.identifiant);
    for (const auto& e : doc.table_gazeux)
        phases.insert(e.identifiant);
    const auto t = thermos(doc);
    std::size_t paires = 0, sans_enthalpie = 0;
    for (const origine_phreeqc& o : c.origines) {
        if (!t.contains(o.identifiant)) continue; // a base species
        SCOPED_TRACE(o.identifiant);
        const bool phase = phases.contains(o.identifiant);
        const entree_du_dat e = lis_entree(lignes, o.ligne, phase);
        const thermo_ecrite& x = t.at(o.identifiant);
        for (const auto& [temperature, valeur] : x.paires) {
            // The pair at 25 °C holds the stated log_k, which may stand off the expression; the
            // disagreements counted at the end are those cases.
            if (temperature == "25") continue;
            // A pair at another temperature can come only from an expression, so an entry without
            // one stops the test here, before the optional is read.
            ASSERT_TRUE(e.expression) << temperature;
            const reel kelvin = *lit_reel(temperature) - zero_absolu_celsius;
            // Undoes by hand what the conversion does to an entry: sign reversed for a phase, then
            // divided by the coefficient of the species formed.
            const reel attendue =
                (phase ? -1 : 1) * log_k_analytique(*e.expression, kelvin) / e.coefficient;
            EXPECT_NEAR(static_cast<double>(valeur), static_cast<double>(attendue), 0.01)
                << temperature;
            ++paires;
        }
        // Holds in both directions: an expression or a stated number must give an enthalpy, and
        // without either there must be none.
        EXPECT_EQ(x.enthalpie.has_value(), e.expression || e.enthalpie_donnee);
        sans_enthalpie += !x.enthalpie;
    }
    // The pairs met one by one must add up to the count of the report, and the lower bound keeps
    // the test from passing on an almost empty conversion.
    EXPECT_EQ(paires, c.rapport.paires);
    EXPECT_GT(paires, 10000u);
    EXPECT_EQ(sans_enthalpie, c.rapport.enthalpies_absentes);
    // Stated, derived and unknown enthalpies share out the formed species: those converted less
    // the base species.
    EXPECT_EQ(c.rapport.enthalpies_declarees + c.rapport.enthalpies_derivees +
                  c.rapport.enthalpies_absentes,
              c.rapport.converties() - c.rapport.base);
    // About a fifth of llnl.dat's stated log K stand off their own expression.
    const auto log_k = std::count_if(c.rapport.desaccords.begin(), c.rapport.desaccords.end(),
                                     [](const desaccord_phreeqc& d) { return !d.enthalpie; });
    // A wide interval and not an exact count: it catches a comparison that lists almost nothing or
    // almost everything.
    EXPECT_GT(log_k, 250);
    EXPECT_LT(log_k, 450);
}

INSTANTIATE_TEST_SUITE_P(phreeqc, base_reelle,
                         ::testing::Values("phreeqc.dat", "llnl.dat", "minteq.v4.dat"),
                         [](const auto& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the file name is cut at its first dot: « minteq.v4.dat »
                             // gives « minteq ». A new database must differ from the others before
                             // that dot, as names may not repeat.
                             std::string n = i.param;
                             return n.substr(0, n.find('.'));
                         });

} // namespace
} // namespace test_phreeqc
} // namespace kelvarin
