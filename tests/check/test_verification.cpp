/*
 * Checks that verifie_base reports exactly the faults planted in a base, and nothing on a
 * consistent one. A small sound base is built as text; each case edits that text or appends blocks
 * to it, loads the result and compares the findings one by one with those it expects, in order.
 * The same document is then checked again with the parallel threshold lowered, and the two lists
 * must be equal. Further tests cover repeated identifiers in a generated base, the order and the
 * counts of findings, and the labels of the codes.
 */
#include "check/verification.hpp"
#include "commun/fixtures.hpp"
#include "generateur.hpp"
#include "model/texte.hpp"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <ostream>
#include <utility>

namespace kelvarin {

// GoogleTest finds this through the namespace of constat, so it must stay in kelvarin itself and
// not move into the test namespaces below. It makes a failed comparison of lists print readable
// findings.
void PrintTo(const constat& c, std::ostream* os) {
    *os << c.gravite << " " << c.code << " " << c.espece << " : " << c.message;
}

namespace test_verification {
namespace {

using test::entete;
using test::lignes;

// Four base species, three aqueous ones, a solid, an organic ion and a gas, all consistent:
// formulas, charges, molar masses (those of the atoms file), log K at 25, conductivities and
// diameters of every ion.
std::string base_saine() {
    // The values hold together, and an edit here must keep them so. Water weighs 2 x 1.008 +
    // 15.999 = 18.015; HCO3[-] is H[+] plus CO3[2-], charge 1 - 2 = -1; OH[-] is H2O less H[+],
    // charge 0 - 1 = -1; the gas is HCO3[-] + H[+] - H2O, which leaves CO2 with charge 0. The
    // cases find their place in this text by exact pieces of it, line breaks included, so
    // reformatting a block or repeating a value can break a case that has nothing to do with it.
    return entete() +
           lignes({"<Element>",
                   "<Identifiant>",
                   "H[+]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "de_base",
                   "</Typegenerique>",
                   "<Charge>",
                   "1",
                   "</Charge>",
                   "<Conductivite>",
                   "349.6",
                   "</Conductivite>",
                   "<Atomes constitutifs>",
                   "1",
                   "H",
                   "</Atomes constitutifs>",
                   "<Massemolaire>",
                   "1.008",
                   "</Massemolaire>",
                   "<Representant de l'element>",
                   "H",
                   "</Representant de l'element>",
                   "<Rayon>",
                   "9",
                   "</Rayon>",
                   "</Element>"}) +
           lignes({"<Element>", "<Identifiant>", "H2O", "</Identifiant>", "<Typegenerique>",
                   "de_base", "</Typegenerique>", "<Atomes constitutifs>", "2", "H", "1", "O",
                   "</Atomes constitutifs>", "<Massemolaire>", "18.015", "</Massemolaire>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "CO3[2-]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "de_base",
                   "</Typegenerique>",
                   "<Charge>",
                   "-2",
                   "</Charge>",
                   "<Conductivite>",
                   "138.6",
                   "</Conductivite>",
                   "<Atomes constitutifs>",
                   "1",
                   "C",
                   "3",
                   "O",
                   "</Atomes constitutifs>",
                   "<Massemolaire>",
                   "60.008",
                   "</Massemolaire>",
                   "<Rayon>",
                   "4.5",
                   "</Rayon>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "Ca[2+]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "de_base",
                   "</Typegenerique>",
                   "<Charge>",
                   "2",
                   "</Charge>",
                   "<Conductivite>",
                   "119",
                   "</Conductivite>",
                   "<Massemolaire>",
                   "40.078",
                   "</Massemolaire>",
                   "<Representant de l'element>",
                   "Ca",
                   "</Representant de l'element>",
                   "<Rayon>",
                   "6",
                   "</Rayon>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "HCO3[-]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "aqueux",
                   "</Typegenerique>",
                   "<Charge>",
                   "-1",
                   "</Charge>",
                   "<Conductivite>",
                   "44.5",
                   "</Conductivite>",
                   "<Formulebrute>",
                   "HCO3[-]",
                   "</Formulebrute>",
                   "<Rayon>",
                   "4",
                   "</Rayon>",
                   "<Composition>",
                   "1",
                   "H[+]",
                   "1",
                   "CO3[2-]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "10.33",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "OH[-]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "aqueux",
                   "</Typegenerique>",
                   "<Charge>",
                   "-1",
                   "</Charge>",
                   "<Conductivite>",
                   "198",
                   "</Conductivite>",
                   "<Formulebrute>",
                   "OH[-]",
                   "</Formulebrute>",
                   "<Rayon>",
                   "3.5",
                   "</Rayon>",
                   "<Composition>",
                   "1",
                   "H2O",
                   "-1",
                   "H[+]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "-14",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "CaCO3(aq)",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "aqueux",
                   "</Typegenerique>",
                   "<Composition>",
                   "1",
                   "Ca[2+]",
                   "1",
                   "CO3[2-]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "3.22",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "Calcite",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "mineral",
                   "</Typegenerique>",
                   "<Formulebrute>",
                   "CaCO3",
                   "</Formulebrute>",
                   "<Composition>",
                   "1",
                   "Ca[2+]",
                   "1",
                   "CO3[2-]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "8.2",
                   "20",
                   "8.48",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "Acetate[-]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "organique",
                   "</Typegenerique>",
                   "<Charge>",
                   "-1",
                   "</Charge>",
                   "<Conductivite>",
                   "40.9",
                   "</Conductivite>",
                   "<Rayon>",
                   "4.5",
                   "</Rayon>",
                   "<Composition>",
                   "1",
                   "OH[-]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "0",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "CO2(g)",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "gazeux",
                   "</Typegenerique>",
                   "<Formule brute>",
                   "CO2",
                   "<Composition>",
                   "1",
                   "HCO3[-]",
                   "1",
                   "H[+]",
                   "-1",
                   "H2O",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "18.16",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           "</Base>\n";
}

// `texte` with `ancien` replaced by `nouveau`; `ancien` must occur exactly once, so that a
// fixture edit cannot silently miss or hit two places.
std::string remplace(std::string texte, std::string_view ancien, std::string_view nouveau) {
    const auto ou = texte.find(ancien);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The text
    // then goes back unchanged, and the test carries on, already marked as failed.
    EXPECT_NE(ou, std::string::npos) << ancien;
    if (ou == std::string::npos) return texte;
    // The search resumes one character further, so overlapping matches count too. In base_saine
    // "4.5" alone would be refused: it is the <Rayon> of CO3[2-] and of Acetate[-], and also the
    // end of 44.5.
    EXPECT_EQ(texte.find(ancien, ou + 1), std::string::npos) << ancien << " : plusieurs fois";
    return texte.replace(ou, ancien.size(), nouveau);
}

// The blocks go in just before the closing line, after the species already there. Within one table
// an added species therefore follows its namesake, and the finding names the added one: "calcite"
// is reported, not "Calcite".
std::string ajoute_blocs(const std::string& texte, const std::string& blocs) {
    return remplace(texte, "</Base>\n", blocs + "</Base>\n");
}

// A formed species with log K 1 at 25, so that it raises no finding about a missing log K.
// `composition` alternates coefficient and identifier, as the file does: {"1", "H2O", "-1",
// "H[+]"} means H2O less H[+]. No charge is written, so a reaction that is not neutral brings a
// finding of its own: the solid named OH[-] in the cases below, of charge -1, is reported for its
// charge as well as for its name.
std::string bloc_forme(std::string_view id, std::string_view type,
                       std::initializer_list<std::string_view> composition,
                       std::string_view formule = "") {
    std::string texte = lignes({"<Element>", "<Identifiant>", id, "</Identifiant>",
                                "<Typegenerique>", type, "</Typegenerique>"});
    if (!formule.empty()) texte += lignes({"<Formulebrute>", formule, "</Formulebrute>"});
    texte += "<Composition>\n";
    for (auto ligne : composition)
        texte += std::string(ligne) + "\n";
    return texte + lignes({"</Composition>", "<Thermo>", "<Log K>", "1", "25", "</Log K>",
                           "</Thermo>", "</Element>"});
}

// One finding as a case expects it. The members are views, so they must point to text that
// outlives the case, such as literals or the gravity constants.
struct attendu {
    std::string_view code;
    std::string_view gravite;
    std::string_view espece;
    std::string_view extrait; // a piece of the message that names what is wrong
};

// One planted fault. The pairs of `remplacements` are (old, new) and are applied in turn, each to
// the result of the one before; `blocs_ajoutes` is appended after them. `constats` is the complete
// list in the order of the check, so it must also hold the knock-on findings of the fault. `nom`
// becomes part of the test's name: it has to be unique and made of ASCII letters, digits and
// underscores.
struct cas_faute {
    const char* nom;
    std::vector<std::pair<std::string_view, std::string_view>> remplacements;
    std::string blocs_ajoutes;
    std::vector<attendu> constats;
};

// Lets GoogleTest show a case by its name when it prints the parameter.
std::ostream& operator<<(std::ostream& os, const cas_faute& c) {
    return os << c.nom;
}

// Checked in two halves at once, a large base gives the findings of one pass, in its order:
// here a synthetic base where some identifiers repeat others, in both halves, in the same case
// or another, so that each half must pick up the namesakes from its own first species on.
TEST(verification, en_deux_moities_comme_d_un_seul_tenant) {
    document doc;
    charge_document_texte(doc, test::texte_atomes(), genere_base(1000, 3));
    // The loops below index up to 212 and 110; a smaller generated base must stop the test here
    // rather than let them run past the end of a table.
    ASSERT_GT(doc.table_aqueux.size(), 212u);
    ASSERT_GT(doc.table_mineraux.size(), 110u);
    // Each of these species takes the identifier of the one three places before it: 4 takes that
    // of 1 as it is, 37 takes that of 34 in lower case, since 37 is odd. No source is itself a
    // target, so no name is passed on twice.
    for (const std::size_t k : {4u, 37u, 90u, 151u, 160u, 212u}) {
        const std::string& modele = doc.table_aqueux[k - 3].identifiant;
        doc.table_aqueux[k].identifiant = k % 2 ? minuscules_ascii(modele) : modele;
    }
    // Repeats across two tables. These aqueous species were not renamed above, so the solids are
    // their only planted namesakes.
    for (const std::size_t k : {10u, 70u, 110u})
        doc.table_mineraux[k].identifiant = doc.table_aqueux[k].identifiant;
    // The reference list has to be made before the threshold is lowered, as the guard declared
    // below acts until the end of the test.
    const std::vector<constat> seul = verifie_base(doc);
    // Without this, the comparison at the end could hold between two lists that contain no
    // repeated identifier, and prove nothing about namesakes.
    EXPECT_GE(std::count_if(seul.begin(), seul.end(),
                            [](const constat& c) { return c.code == "identifiant_double"; }),
              8);
    const test::seuil_parallele_abaisse abaisse;
    EXPECT_EQ(verifie_base(doc), seul);
}

class verification_fautes : public ::testing::TestWithParam<cas_faute> {};

// The ground for the cases below: a finding on the untouched base would appear in them as well and
// upset their expected lists.
TEST(verification, base_saine_ne_donne_rien) {
    resultat_chargement r;
    const document doc = test::document_depuis(base_saine(), &r);
    // The reader must have had nothing to report, otherwise an empty list of findings could come
    // from a block that was not read as written.
    ASSERT_TRUE(r.messages.empty());
    EXPECT_EQ(verifie_base(doc), std::vector<constat>{});
}

// Builds the faulty text, loads it and compares the findings by position. A finding too many fails
// the test as surely as a missing one, which is how a case such as
// "masse_molaire_proche_acceptee", with an empty list, checks that a value is tolerated.
TEST_P(verification_fautes, trouve_exactement_la_faute_plantee) {
    const cas_faute& cas = GetParam();
    std::string texte = base_saine();
    // A later pair sees the text as the earlier ones left it, and `remplace` wants its old piece
    // exactly once at that moment.
    for (const auto& [ancien, nouveau] : cas.remplacements)
        texte = remplace(texte, ancien, nouveau);
    if (!cas.blocs_ajoutes.empty()) texte = ajoute_blocs(texte, cas.blocs_ajoutes);
    const document doc = test::document_depuis(texte);

    const std::vector<constat> constats = verifie_base(doc);
    // ASSERT, because the loop uses one index for both lists and would run past the shorter one.
    ASSERT_EQ(constats.size(), cas.constats.size()) << ::testing::PrintToString(constats);
    for (std::size_t k = 0; k < constats.size(); ++k) {
        // Adds the full message to a failure inside the loop, which otherwise would not tell which
        // finding was being compared.
        SCOPED_TRACE(constats[k].message);
        EXPECT_EQ(constats[k].code, cas.constats[k].code);
        EXPECT_EQ(constats[k].gravite, cas.constats[k].gravite);
        EXPECT_EQ(constats[k].espece, cas.constats[k].espece);
        // Only a piece of the message is required, so the rest of its wording can change without
        // touching the cases.
        EXPECT_NE(constats[k].message.find(cas.constats[k].extrait), std::string::npos);
    }
    // Checked in two halves at once, the findings are the same, in the same order.
    const test::seuil_parallele_abaisse abaisse;
    EXPECT_EQ(verifie_base(doc), constats);
}

// Short names for the table of cases. They are views of constants, so the expected findings can
// keep them.
constexpr std::string_view erreur = gravite_erreur;
constexpr std::string_view avertissement = gravite_avertissement;

// Old pieces run as far as needed to be unique: Calcite and CaCO3(aq) have the same composition,
// so the first case reaches on to the log K 8.2. In the enthalpy cases, log K moves by 10000 /
// (8.314 x ln 10), about 522.4, times (1/T - 1/298.15): +0.160 at 273.16 K gives 8.6403, -0.184 at
// 333.15 K gives 8.29595. The slope thus says -10 kJ/mol: 20 is reported, -10.5 passes. In
// "mineral_charge" the solid becomes H[+] + Ca[2+] + CO3[2-], charge 1 + 2 - 2 = 1.
INSTANTIATE_TEST_SUITE_P(
    fautes, verification_fautes,
    ::testing::Values(
        cas_faute{"terme_inconnu",
                  {{"\n1\nCa[2+]\n1\nCO3[2-]\n</Composition>\n<Thermo>\n<Log K>\n8.2",
                    "\n1\nCa[2]\n1\nCO3[2-]\n</Composition>\n<Thermo>\n<Log K>\n8.2"}},
                  {},
                  {{"terme_inconnu", erreur, "Calcite", "« Ca[2] »"}}},
        // HCO3[-] cannot be computed, and neither can the gas formed from it: the gas is
        // reported with the term at the end of the chain.
        cas_faute{"chaine_vers_un_terme_inconnu",
                  {{"1\nH[+]\n1\nCO3[2-]\n", "1\nH[+]\n1\nCO3[2]\n"}},
                  {},
                  {{"terme_inconnu", erreur, "HCO3[-]", "« CO3[2] »"},
                   {"non_calcule", erreur, "CO2(g)", "« CO3[2] » ne désigne aucune espèce"}}},
        // The reader binds a term to a solid as to any species; no real base forms one from a
        // solid, and an import once bound an aqueous species to a solid homonym that way.
        cas_faute{"terme_designant_un_solide",
                  {},
                  bloc_forme("CalciteAq", "aqueux", {"1", "Calcite"}) +
                      bloc_forme("Calcite2", "mineral", {"1", "Calcite"}),
                  {{"terme_solide", avertissement, "CalciteAq", "le minéral « Calcite »"},
                   {"terme_solide", avertissement, "Calcite2", "« Calcite »"}}},
        cas_faute{"boucle_de_reactions",
                  {},
                  bloc_forme("Boucle_a", "aqueux", {"1", "Boucle_b", "1", "H2O"}) +
                      bloc_forme("Boucle_b", "aqueux", {"1", "Boucle_a"}),
                  {{"non_calcule", erreur, "Boucle_a", "boucle"},
                   {"non_calcule", erreur, "Boucle_b", "boucle"}}},
        cas_faute{"identifiant_en_double_entre_tables",
                  {},
                  bloc_forme("OH[-]", "mineral", {"1", "H2O", "-1", "H[+]"}),
                  {{"identifiant_double", erreur, "OH[-]", "espèce aqueuse"},
                   {"mineral_charge", erreur, "OH[-]", "-1"}}},
        cas_faute{"identifiant_en_double_a_la_casse_pres",
                  {},
                  bloc_forme("calcite", "mineral", {"1", "Ca[2+]", "1", "CO3[2-]"}),
                  {{"identifiant_double", erreur, "calcite", "« Calcite »"}}},
        // Letter case beyond ASCII: É and é are one letter.
        cas_faute{"identifiant_en_double_accentue",
                  {},
                  bloc_forme("Éthanol", "organique", {"1", "H2O"}) +
                      bloc_forme("éTHANOL", "organique", {"1", "H2O"}),
                  {{"identifiant_double", erreur, "éTHANOL", "« Éthanol »"}}},
        // Names a reader takes for one another: blanks around, invisible characters, a tab.
        cas_faute{"identifiant_a_blanc_final_ressemble_a_un_autre",
                  {},
                  bloc_forme("Calcite ", "mineral", {"1", "Ca[2+]", "1", "CO3[2-]"}),
                  {{"identifiant_invisible", avertissement, "Calcite ", "blancs autour"},
                   {"identifiant_ressemblant", avertissement, "Calcite ", "« Calcite »"}}},
        cas_faute{"identifiant_a_caractere_invisible_ressemble_a_un_autre",
                  {},
                  bloc_forme("cal\u200Bcite", "mineral", {"1", "Ca[2+]", "1", "CO3[2-]"}),
                  {{"identifiant_invisible", avertissement, "cal\u200Bcite", "U+200B"},
                   {"identifiant_ressemblant", avertissement, "cal\u200Bcite", "« Calcite »"}}},
        cas_faute{"deux_identifiants_suspects_se_ressemblent",
                  {},
                  bloc_forme("\u2066Zz\u2069", "aqueux", {"1", "H2O"}) +
                      bloc_forme("Zz\t", "aqueux", {"1", "H2O"}),
                  {{"identifiant_invisible", avertissement, "\u2066Zz\u2069", "U+2066"},
                   {"identifiant_invisible", avertissement, "Zz\t", "tabulation"},
                   {"identifiant_ressemblant", avertissement, "Zz\t", "« \u2066Zz\u2069 »"}}},
        cas_faute{"identifiant_a_double_espace_seul",
                  {},
                  bloc_forme("Acide  X", "aqueux", {"1", "H2O"}),
                  {{"identifiant_invisible", avertissement, "Acide  X", "simple espace"}}},
        cas_faute{"identifiant_formule_d_une_autre",
                  {},
                  bloc_forme("CaCO3", "aqueux", {"1", "Ca[2+]", "1", "CO3[2-]"}),
                  {{"identifiant_formule", avertissement, "CaCO3", "« Calcite »"}}},
        // No term can name a gas, so a gas's formula makes no identifier ambiguous.
        cas_faute{"identifiant_formule_d_un_gaz_accepte",
                  {},
                  bloc_forme("CO2", "aqueux", {"1", "HCO3[-]", "1", "H[+]", "-1", "H2O"}),
                  {}},
        cas_faute{"formule_differente_en_atomes",
                  {{"<Formulebrute>\nHCO3[-]\n", "<Formulebrute>\nH2CO3[-]\n"}},
                  {},
                  {{"formule_reaction", erreur, "HCO3[-]",
                    "« H2CO3[-] » ne correspond pas à la réaction de formation, qui donne "
                    "« HCO3[-] »"}}},
        // The formula search can never find a formula the grammar cannot read, as PHREEQC
        // conversions write them: told, as a warning, instead of the comparison.
        cas_faute{"formule_illisible_a_parentheses",
                  {{"<Formulebrute>\nHCO3[-]\n", "<Formulebrute>\n(HCO3)[-]\n"}},
                  {},
                  {{"formule_illisible", avertissement, "HCO3[-]",
                    "« (HCO3)[-] » ne se lit pas : la recherche par formule brute ne trouvera "
                    "jamais cette espèce."}}},
        cas_faute{"formule_differente_en_charge",
                  {{"<Formulebrute>\nOH[-]\n", "<Formulebrute>\nOH[2-]\n"}},
                  {},
                  {{"formule_reaction", erreur, "OH[-]", "« OH[-] »."}}},
        cas_faute{"charge_differente",
                  {{"OH[-]\n</Identifiant>\n<Typegenerique>\naqueux\n</Typegenerique>\n"
                    "<Charge>\n-1",
                    "OH[-]\n</Identifiant>\n<Typegenerique>\naqueux\n</Typegenerique>\n"
                    "<Charge>\n1"}},
                  {},
                  {{"charge_reaction", erreur, "OH[-]", "(1) diffère"}}},
        cas_faute{"masse_molaire_de_base_fausse",
                  {{"18.015", "18.5"}},
                  {},
                  {{"masse_molaire", erreur, "H2O", "(18.5)"}}},
        // 18.016 is 5.6e-5 away from 18.015: within the written values' precision.
        cas_faute{"masse_molaire_proche_acceptee", {{"18.015", "18.016"}}, {}, {}},
        cas_faute{"log_k_seulement_a_20",
                  {{"8.48\n25\n", "8.48\n30\n"}},
                  {},
                  {{"log_k_absent", erreur, "Calcite", "25 °C"}}},
        // The bound is 5000: llnl's largest log K, Be13U(s)'s, is 1658 at 0.01 °C.
        cas_faute{"log_k_demesure",
                  {{"8.48\n25\n", "1e99\n25\n"}},
                  {},
                  {{"log_k_extreme", avertissement, "Calcite", "(1e+99) dépasse 5000"}}},
        cas_faute{"log_k_hors_des_nombres_calcules",
                  {{"8.2\n20\n", "-1e999\n20\n"}},
                  {},
                  {{"log_k_extreme", avertissement, "Calcite", "à 20 °C (-1e+999)"}}},
        cas_faute{"log_k_grand_mais_ordinaire", {{"8.48\n25\n", "-1658.2\n25\n"}}, {}, {}},
        cas_faute{"temperature_illisible",
                  {{"8.48\n25\n", "8.48\n25\n8.6\nchaud\n"}},
                  {},
                  {{"temperature_illisible", erreur, "Calcite", "« chaud »"}}},
        cas_faute{"temperature_sous_le_zero_absolu",
                  {{"8.48\n25\n", "8.48\n25\n8.6\n-300\n"}},
                  {},
                  {{"temperature_illisible", erreur, "Calcite", "« -300 »"}}},
        // "25.0" is no line the reader takes log K at 25 from, yet it is that temperature.
        cas_faute{"deux_log_k_a_une_temperature",
                  {{"8.48\n25\n", "8.48\n25\n8.5\n25.0\n"}},
                  {},
                  {{"temperature_double", erreur, "Calcite", "deux log K à 25 °C"}}},
        // Pairs at 0.01 and 60 °C on the van 't Hoff line of -10 kJ/mol through 8.48 at 25.
        cas_faute{
            "enthalpie_contredite_par_les_log_k",
            {{"8.2\n20\n8.48\n25\n</Log K>\n", "8.6403\n0.01\n8.48\n25\n8.29595\n60\n</Log K>\n"
                                               "<Enthalpie>\n20\n</Enthalpie>\n"}},
            {},
            {{"enthalpie_pente", avertissement, "Calcite",
              "(20 kJ/mol) diffère de celle que donne la pente de ses log K autour de 25 °C "
              "(-10 kJ/mol)"}}},
        cas_faute{
            "enthalpie_en_accord_avec_les_log_k",
            {{"8.2\n20\n8.48\n25\n</Log K>\n", "8.6403\n0.01\n8.48\n25\n8.29595\n60\n</Log K>\n"
                                               "<Enthalpie>\n-10.5\n</Enthalpie>\n"}},
            {},
            {}},
        cas_faute{"gaz_sans_log_k",
                  {{"<Log K>\n18.16\n25\n</Log K>\n", ""}},
                  {},
                  {{"log_k_absent", erreur, "CO2(g)", "« CO2(g) »"}}},
        // The formula agrees with the reaction, so only the charge of a solid is at fault.
        cas_faute{"mineral_charge",
                  {{"CaCO3\n</Formulebrute>\n<Composition>\n1\nCa[2+]\n",
                    "CaHCO3[+]\n</Formulebrute>\n<Composition>\n1\nH[+]\n1\nCa[2+]\n"}},
                  {},
                  {{"mineral_charge", erreur, "Calcite", "charge 1"}}},
        cas_faute{"conductivite_nulle",
                  {{"<Conductivite>\n44.5\n", "<Conductivite>\n0\n"}},
                  {},
                  {{"conductivite_nulle", avertissement, "HCO3[-]", "conductivité"}}},
        // A block that gives no conductivity is not blamed for a 0 it never wrote: told once,
        // for all such species, after every other finding.
        cas_faute{"conductivite_absente",
                  {{"<Conductivite>\n44.5\n</Conductivite>\n", ""}},
                  {},
                  {{"conductivite_absente", avertissement, "HCO3[-]", "son bloc n'en donne pas"}}},
        cas_faute{"diametre_nul_organique",
                  {{"<Rayon>\n4.5\n</Rayon>\n<Composition>", "<Composition>"}},
                  {},
                  {{"diametre_nul", avertissement, "Acetate[-]", "diamètre"}}},
        cas_faute{"representant_inconnu",
                  {{"<Representant de l'element>\nCa\n", "<Representant de l'element>\nCx\n"}},
                  {},
                  // Calcite and CaCO3(aq) now hold an unknown element: their formulas are not
                  // reported again.
                  {{"representant_inconnu", erreur, "Ca[2+]", "« Cx »"}}}),
    [](const ::testing::TestParamInfo<cas_faute>& cas) { return std::string(cas.param.nom); });

// Findings come by table (base, aqueous, gaseous, mineral, organic), then by position, then
// in the order of the codes for one species.
TEST(verification, constats_dans_l_ordre_des_tables_puis_des_codes) {
    // The edits start with the organic species and end with a base one, roughly the reverse of the
    // expected order, so that order can only come from the check.
    std::string texte = base_saine();
    texte = remplace(texte, "<Log K>\n0\n25\n", "<Log K>\n0\n20\n"); // Acetate[-]
    // Values at 20 and 30 remain, on both sides of 25, and the finding is still expected: a log K
    // at 25 has to be written, not merely be within reach of an interpolation.
    texte = remplace(texte, "8.48\n25\n", "8.48\n30\n");             // Calcite
    texte = remplace(texte, "<Formulebrute>\nHCO3[-]\n", "<Formulebrute>\nHCO2[-]\n");
    texte = remplace(texte, "<Conductivite>\n44.5\n", "<Conductivite>\n0\n"); // HCO3[-]
    // Takes out the whole list of log K, where the two edits above only move a temperature; the
    // finding is the same.
    texte = remplace(texte, "<Log K>\n18.16\n25\n</Log K>\n", "");          // CO2(g)
    // Only H2O is reported for this: the species formed from it write no molar mass that could
    // disagree.
    texte = remplace(texte, "18.015", "19");                                // H2O
    const std::vector<constat> constats = verifie_base(test::document_depuis(texte));
    // Species and code are enough here, since the cases above already look at gravity and message.
    std::vector<std::pair<std::string, std::string>> vus;
    for (const auto& c : constats)
        vus.emplace_back(c.espece, c.code);
    // One species per table, except HCO3[-], which has two faults: its formula comes before its
    // conductivity although both were planted in the same block.
    const std::vector<std::pair<std::string, std::string>> attendus = {
        {"H2O", "masse_molaire"},          {"HCO3[-]", "formule_reaction"},
        {"HCO3[-]", "conductivite_nulle"}, {"CO2(g)", "log_k_absent"},
        {"Calcite", "log_k_absent"},       {"Acetate[-]", "log_k_absent"}};
    EXPECT_EQ(vus, attendus);
    EXPECT_TRUE(contient_erreur(constats));
    // The counts follow the order of the codes, not that of the findings: formule_reaction comes
    // first although the finding on H2O opens the list. The 3 are CO2(g), Calcite and Acetate[-];
    // 1 + 1 + 3 + 1 makes the 6 findings above, and a code without a finding has no entry.
    const std::vector<std::pair<std::string, std::size_t>> comptes = {{"formule_reaction", 1},
                                                                      {"masse_molaire", 1},
                                                                      {"log_k_absent", 3},
                                                                      {"conductivite_nulle", 1}};
    EXPECT_EQ(compte_par_code(constats), comptes);
}

TEST(verification, avertissements_seuls_ne_sont_pas_des_erreurs) {
    // Written by hand in the order code, gravity, species, message, so the test depends on the
    // gravity alone and not on a base being checked.
    const std::vector<constat> constats = {{"diametre_nul", std::string(avertissement), "X", "m"}};
    EXPECT_FALSE(contient_erreur(constats));
    EXPECT_FALSE(contient_erreur({}));
}

} // namespace
} // namespace test_verification
} // namespace kelvarin

namespace kelvarin {
namespace test_verification {
namespace {

TEST(verification, chaque_code_a_son_libelle_francais) {
    std::set<std::string_view> libelles;
    for (const auto& [code, gravite] : codes_verification()) {
        // libelle_code gives an unknown code back unchanged, so getting the code itself means that
        // its label is missing.
        EXPECT_NE(libelle_code(code), code) << code;
        libelles.insert(libelle_code(code));
    }
    // The set keeps equal labels once, so a shared one makes it smaller than the list of codes.
    // Labels must differ because the dialog shows them in place of the codes, in its table and in
    // its counts.
    EXPECT_EQ(libelles.size(), codes_verification().size()) << "two codes share a label";
    EXPECT_EQ(libelle_code("conductivite_nulle"), "Conductivité nulle");
    // A code outside the list comes back as it is, neither empty nor an error.
    EXPECT_EQ(libelle_code("autre_chose"), "autre_chose");
}

} // namespace
} // namespace test_verification
} // namespace kelvarin
