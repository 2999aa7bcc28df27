/*
 * Checks how two databases of chemical species are compared, and how the resulting rows are
 * listed, detailed and written out. Most tests take the reference text from base_comparee(), edit
 * a copy of it, load both texts as documents and read the rows that compare_bases returns. The
 * first argument is always "ici" and the second "ailleurs", so swapping them swaps the two sides
 * of a row. Other tests compare database files from disk, sort a loaded document before comparing
 * it, or build a row by hand to pin its exact text. No test leaves anything for another, so they
 * can run in any order.
 */
#include "commands/comparaison.hpp"
#include "commands/interlocuteur.hpp"
#include "commands/tri.hpp"
#include "commun/base_comparaison.hpp"
#include "commun/fixtures.hpp"
#include "formats/chargement.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_comparaison {
namespace {

using test::base_comparee;
using test::bloc_de;
using test::lignes;
using test::remplace;
using test::remplace_tout;

// Loads both texts and compares them, the first as this base and the second as the other one. The
// two documents die on return while callers go on reading the result, so a comparaison_bases must
// not refer back to the documents it came from.
comparaison_bases compare_textes(const std::string& ici, const std::string& ailleurs) {
    const document a = test::document_depuis(ici);
    const document b = test::document_depuis(ailleurs);
    return compare_bases(a, b);
}

// The part of a row that tests on the order and kind of rows look at: its state and its
// identifier. The defaulted equality lets whole vectors be compared in one EXPECT_EQ, so a
// missing, extra or misplaced row fails.
struct ligne_attendue {
    etat_difference etat;
    std::string identifiant;
    bool operator==(const ligne_attendue&) const = default;
};

// Lets GoogleTest print a row readably when vectors differ. It has to stay in the namespace of
// ligne_attendue, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const ligne_attendue& l) {
    return os << libelle_etat(l.etat) << " " << l.identifiant;
}

// Reduces a comparison to its rows in the order they were produced, dropping fields and
// components. The sentence about the order of species is not part of it and is checked apart.
std::vector<ligne_attendue> resume(const comparaison_bases& c) {
    std::vector<ligne_attendue> r;
    for (const difference& d : c.differences)
        r.push_back({d.etat, d.identifiant});
    return r;
}

// Keeps the fields that changed in the species itself and leaves out those marked as derived. A
// log K edit, for example, also brings a derived free enthalpy, which would otherwise have to be
// listed in each expected set. Being a set, it says nothing of the order of the fields.
std::set<champ_espece> champs_propres(const difference& d) {
    std::set<champ_espece> s;
    for (const champ_compare& c : d.champs)
        if (!c.derive) s.insert(c.champ);
    return s;
}

// Finds the first row whose identifier in this base matches, or nullptr when there is none. The
// pointer leads into c.differences, so c must be a named object that outlives it, not a temporary.
const difference* cherche(const comparaison_bases& c, std::string_view identifiant) {
    for (const difference& d : c.differences)
        if (d.identifiant == identifiant) return &d;
    return nullptr;
}

// The text is loaded twice into separate documents, so equality has to come from their contents
// and not from comparing an object with itself.
TEST(compare_bases, une_base_et_elle_meme_ne_different_en_rien) {
    const comparaison_bases c = compare_textes(base_comparee(), base_comparee());
    EXPECT_TRUE(c.memes_especes());
    EXPECT_EQ(c.ordre_different, std::nullopt);
}

// Bases loaded only to be compared skip the identifier list, which the comparison never reads:
// the same differences, line for line, in both directions, as from bases loaded whole, and as
// when the comparison shares its pairs between threads.
TEST(compare_bases, bases_chargees_pour_lire_comme_chargees_entieres) {
    const std::string atomes = test::chemin_donnees("atomes.ato");
    const std::string demo = test::chemin_donnees("base.equ");
    const std::string minteq = test::chemin_minteq();
    // Turns a comparison into its printed lines, with the sentence on order appended when there is
    // one. Comparing these lists therefore covers states, fields, values, components, row order
    // and species order at once.
    auto lignes_de = [](const comparaison_bases& c) {
        std::vector<std::string> l;
        for (const difference& d : c.differences)
            l.push_back(ligne_difference(d));
        if (c.ordre_different) l.push_back(*c.ordre_different);
        return l;
    };
    for (const auto& [ici, ailleurs] : {std::pair{demo, minteq}, std::pair{minteq, demo}}) {
        document a, b, a_lu, b_lu;
        // A fatal load would leave nothing meaningful to compare, so each load stops the test at
        // once instead of letting the later expectations run on a partial document.
        ASSERT_FALSE(charge_document(a, atomes, ici).fatal());
        ASSERT_FALSE(charge_document(b, atomes, ailleurs).fatal());
        const options_chargement pour_lire{.liste_identifiants = false};
        ASSERT_FALSE(charge_document(a_lu, atomes, ici, pour_lire).fatal());
        ASSERT_FALSE(charge_document(b_lu, atomes, ailleurs, pour_lire).fatal());
        // Shows that the option took effect. Without this, the comparison below could pass simply
        // because both pairs had been loaded the same way.
        EXPECT_TRUE(a_lu.liste_identifiants.empty());
        const auto attendues = lignes_de(compare_bases(a, b));
        // Two empty lists would also be equal, so the reference result must hold at least one line
        // for the equalities below to prove something.
        EXPECT_FALSE(attendues.empty());
        EXPECT_EQ(lignes_de(compare_bases(a_lu, b_lu)), attendues);
        // The pairs shared out between threads give the same lines, in the same order.
        const test::seuil_parallele_abaisse partage;
        EXPECT_EQ(lignes_de(compare_bases(a_lu, b_lu)), attendues);
    }
}

// Each field of each kind, changed alone in the other base: the species is "Modifiée" with that
// field among its own, and its two values.
TEST(compare_bases, chaque_champ_propre) {
    // One edit per case: the text to find, its replacement, the species' own fields expected to
    // change, and the two values of the first field listed. The fragments carry neighbouring
    // lines, such as the opening tag, because a bare value like 4 or 1 would not say which field
    // is meant. An empty expected value means that side has nothing for the field.
    const struct {
        const char* espece;
        const char* avant;
        const char* apres;
        std::set<champ_espece> champs;
        const char* ici;
        const char* ailleurs;
    } cas[] = {
        {"CaOH[+]",
         "<Synonyme>\nhydroxyde\n",
         "<Synonyme>\nhydroxyde de calcium\n",
         {champ_espece::synonyme},
         "hydroxyde",
         "hydroxyde de calcium"},
        {"Calcite(s)",
         "mineral\n</Typegenerique>\n",
         "mineral\n</Typegenerique>\n<Synonyme>\ncalcite\n</Synonyme>\n",
         {champ_espece::synonyme},
         "",
         "calcite"},
        {"CaOH[+]",
         "<Formulebrute>\nCaOH[+]\n",
         "<Formulebrute>\nCa(OH)[+]\n",
         {champ_espece::formule},
         "CaOH[+]",
         "Ca(OH)[+]"},
        {"CO2(g)",
         "<Formule brute>\nCO2\n",
         "<Formule brute>\nCO2(g)\n",
         {champ_espece::formule},
         "CO2",
         "CO2(g)"},
        {"CO3[2-]",
         "1\nC\n3\nO\n",
         "1\nC\n2\nO\n",
         {champ_espece::formule_brute},
         "CO3[2-]",
         "CO2[2-]"},
        {"CaOH[+]",
         "<Charge>\n1\n</Charge>\n<Conductivite>\n40\n",
         "<Charge>\n2\n</Charge>\n<Conductivite>\n40\n",
         {champ_espece::charge},
         "1",
         "2"},
        {"CaOH[+]",
         "<Conductivite>\n40\n",
         "<Conductivite>\n41.5\n",
         {champ_espece::conductivite},
         "40",
         "41.5"},
        // A block that gives none (PHREEQC's ions without -dw) is shown as nothing, not 0.
        {"CaOH[+]",
         "<Conductivite>\n40\n</Conductivite>\n",
         "",
         {champ_espece::conductivite},
         "40",
         ""},
        {"CaOH[+]", "<Rayon>\n4\n", "<Rayon>\n4.5\n", {champ_espece::diametre}, "4", "4.5"},
        {"CaOH[+]", "<Rayon>\n4\n</Rayon>\n", "", {champ_espece::diametre}, "4", ""},
        {"CaOH[+]",
         "<Soustype>\ncomplexe\n",
         "<Soustype>\nion\n",
         {champ_espece::sous_type},
         "complexe",
         "ion"},
        {"Formiate[-]",
         "<Genre>\nacide\n",
         "<Genre>\nalcool\n",
         {champ_espece::sous_type},
         "acide",
         "alcool"},
        {"Calcite(s)",
         "<Massevolumique>\n2.71\n",
         "<Massevolumique>\n2.72\n",
         {champ_espece::masse_volumique},
         "2.71",
         "2.72"},
        // The representative of a species without an atom list is its composition too, which
        // comes first.
        {"Ca[2+]",
         "<Representant de l'element>\nCa\n",
         "<Representant de l'element>\nMg\n",
         {champ_espece::representant, champ_espece::formule_brute},
         "Ca[2+]",
         "Mg[2+]"},
        {"H2O",
         "<Massemolaire>\n18.015\n",
         "<Massemolaire>\n18.02\n",
         {champ_espece::masse_molaire},
         "18.015",
         "18.02"},
        {"CaHCO3[+]",
         "1\nCa[2+]\n1\nHCO3[-]\n",
         "1\nCa[2+]\n1\nHCO3[-]\n1\nH2O\n",
         {champ_espece::reaction},
         "Ca[2+] + HCO3[-] = CaHCO3[+]",
         "Ca[2+] + HCO3[-] + H2O = CaHCO3[+]"},
        {"CaHCO3[+]", "1.106\n", "1.2\n", {champ_espece::log_k}, "1.106", "1.2"},
        {"Calcite(s)",
         "8.3\n50\n",
         "8.4\n50\n",
         {champ_espece::autres_log_k},
         "8.3 à 50 °C",
         "8.4 à 50 °C"},
        {"HCO3[-]",
         "<Enthalpie>\n-14.6\n",
         "<Enthalpie>\n-14.7\n",
         {champ_espece::enthalpie},
         "-14.6",
         "-14.7"},
        {"CaHCO3[+]",
         "</Log K>\n</Thermo>\n</Element>\n<Element>\n<Identifiant>\nCalcite(s)",
         "</Log K>\n<Enthalpie>\n3\n</Enthalpie>\n</Thermo>\n</Element>\n<Element>\n"
         "<Identifiant>\nCalcite(s)",
         {champ_espece::enthalpie},
         "",
         "3"},
    };
    for (const auto& c : cas) {
        // Each case starts again from the untouched reference, so edits do not add up from one
        // case to the next.
        const comparaison_bases r =
            compare_textes(base_comparee(), remplace(base_comparee(), c.avant, c.apres));
        const difference* d = cherche(r, c.espece);
        // The row is dereferenced just below, so a missing one must end the test here rather than
        // be reported and passed over.
        ASSERT_NE(d, nullptr) << c.espece << " " << c.apres;
        EXPECT_EQ(d->etat, etat_difference::modifiee) << c.apres;
        // Derived fields are left out of this check. The sets hold two entries only for Ca[2+],
        // where a single edited line feeds both the representative and the composition.
        EXPECT_EQ(champs_propres(*d), c.champs) << c.apres;
        EXPECT_EQ(d->identifiant_ailleurs, c.espece);
        // A position of 0 stands for a species absent from that side, as the test on species held
        // by one base alone checks, so a modified species must have both above 0.
        EXPECT_GT(d->position_ici, 0);
        EXPECT_GT(d->position_ailleurs, 0);
        // The order of fields matters here: for Ca[2+] the first one is the composition, going
        // from Ca[2+] to Mg[2+], although the set above cannot show which of the two leads.
        const champ_compare& premier = d->champs.front();
        EXPECT_EQ(premier.ici, c.ici) << c.apres;
        EXPECT_EQ(premier.ailleurs, c.ailleurs) << c.apres;
        // Editing inside a block moves no species, so no sentence about the order may appear
        // beside the row.
        EXPECT_EQ(r.ordre_different, std::nullopt) << c.apres;
    }
}

// What is written otherwise but means the same is no difference.
TEST(compare_bases, meme_sens_autrement_ecrit) {
    // Pairs of writings that must compare equal by value. Terms naming the same species are added
    // up, so 0.5 Ca[2+] and another 0.5 Ca[2+] equal 1 Ca[2+], and 271e-2 reads as 2.71.
    const struct {
        const char* pourquoi;
        const char* avant;
        const char* apres;
    } cas[] = {
        {"termes dans un autre ordre", "1\nCa[2+]\n1\nH2O\n-1\nH[+]\n",
         "-1\nH[+]\n1\nH2O\n1\nCa[2+]\n"},
        {"1 et 1.0", "1\nCa[2+]\n1\nHCO3[-]\n", "1.0\nCa[2+]\n1.00\nHCO3[-]\n"},
        {"un terme cité deux fois", "1\nCa[2+]\n1\nHCO3[-]\n",
         "0.5\nCa[2+]\n1\nHCO3[-]\n0.5\nCa[2+]\n"},
        {"zéro final d'un log K", "8.48\n25\n", "8.480\n25\n"},
        {"paires de log K dans un autre ordre", "8.48\n25\n8.3\n50\n", "8.3\n50\n8.48\n25\n"},
        {"nombre en exposant", "<Massevolumique>\n2.71\n", "<Massevolumique>\n271e-2\n"},
    };
    for (const auto& c : cas) {
        const comparaison_bases r =
            compare_textes(base_comparee(), remplace(base_comparee(), c.avant, c.apres));
        // The message is evaluated only when the expectation fails, so the first row is not read
        // from an empty list when the test passes.
        EXPECT_TRUE(r.memes_especes()) << c.pourquoi << " : " << ligne_difference(r.differences[0]);
    }
}

// A base species' molar mass changes: every species formed from it, at any depth, differs
// through its components, and names the base species, not the intermediate one.
TEST(compare_bases, changement_derive_par_une_espece_de_base) {
    const comparaison_bases r =
        compare_textes(base_comparee(), remplace(base_comparee(), "<Massemolaire>\n1.008\n",
                                                 "<Massemolaire>\n1.01\n"));
    // CaHCO3[+] gets the change of 0.002 by way of HCO3[-], which itself contains H[+]. H2O is not
    // in the list, as its molar mass of 18.015 is written in its own block and not summed from
    // H[+].
    const std::vector<ligne_attendue> attendu = {
        {etat_difference::modifiee, "H[+]"},
        {etat_difference::modifiee_par_composants, "CaOH[+]"},
        {etat_difference::modifiee_par_composants, "HCO3[-]"},
        {etat_difference::modifiee_par_composants, "CaHCO3[+]"},
        {etat_difference::modifiee_par_composants, "Formiate[-]"},
        {etat_difference::modifiee_par_composants, "CO2(g)"},
    };
    EXPECT_EQ(resume(r), attendu);
    for (const difference& d : r.differences) {
        if (d.etat != etat_difference::modifiee_par_composants) continue;
        EXPECT_EQ(d.composants, std::vector<std::string>{"H[+]"}) << d.identifiant;
        // Exactly one field, since neither the reaction nor the log K of these species was
        // touched. It is an ASSERT because the next lines index the list.
        ASSERT_EQ(d.champs.size(), 1u) << d.identifiant;
        EXPECT_EQ(d.champs[0].champ, champ_espece::masse_molaire);
        EXPECT_TRUE(d.champs[0].derive);
    }
    // The counters are indexed by the numeric value of the state and must agree with the list: 1
    // modified and 5 through components make the 6 rows above.
    EXPECT_EQ(r.nombre_par_etat[static_cast<std::size_t>(etat_difference::modifiee)], 1u);
    EXPECT_EQ(r.nombre_par_etat[static_cast<std::size_t>(etat_difference::modifiee_par_composants)],
              5u);
}

// A log K changed on an intermediate species: its own row lists the log K and the free enthalpy
// that follows from it; the species above it differ by their free enthalpy alone.
TEST(compare_bases, changement_derive_par_un_log_k) {
    const comparaison_bases r =
        compare_textes(base_comparee(), remplace(base_comparee(), "10.329\n", "10.33\n"));
    const std::vector<ligne_attendue> attendu = {
        {etat_difference::modifiee, "HCO3[-]"},
        {etat_difference::modifiee_par_composants, "CaHCO3[+]"},
        {etat_difference::modifiee_par_composants, "Formiate[-]"},
    };
    // Stops the test if the rows are not these three, because the following lines index them by
    // position.
    ASSERT_EQ(resume(r), attendu);
    const difference& propre = r.differences[0];
    ASSERT_EQ(propre.champs.size(), 2u);
    EXPECT_EQ(propre.champs[0].champ, champ_espece::log_k);
    EXPECT_EQ(propre.champs[1].champ, champ_espece::enthalpie_libre);
    EXPECT_TRUE(propre.champs[1].derive);
    // HCO3[-] is the species named here because the log K was changed in its own block. The name
    // given is where the change starts, which need not be a base species.
    EXPECT_EQ(r.differences[1].composants, std::vector<std::string>{"HCO3[-]"});
    EXPECT_EQ(r.differences[1].champs.size(), 1u);
}

// A species gone from one side and another new on the other become a single "renommee" row when
// all but the identifier agrees. The three blocks cover a species nothing refers to, one that
// others are formed from, and a pair too unlike to be matched.
TEST(compare_bases, renommage_probable) {
    const std::string base = base_comparee();
    {
        // Nothing is formed from it: one row, the identifier its only difference.
        const comparaison_bases r = compare_textes(
            base, remplace(base, "<Identifiant>\nCaHCO3[+]\n", "<Identifiant>\nCaHCO3+\n"));
        ASSERT_EQ(resume(r),
                  (std::vector<ligne_attendue>{{etat_difference::renommee, "CaHCO3[+]"}}));
        const difference& d = r.differences[0];
        EXPECT_EQ(d.identifiant_ailleurs, "CaHCO3+");
        ASSERT_EQ(d.champs.size(), 1u);
        // The last two values say that the field is not derived and that it differs.
        EXPECT_EQ(d.champs[0],
                  (champ_compare{champ_espece::identifiant, "CaHCO3[+]", "CaHCO3+", false, true}));
    }
    {
        // Renamed as the program renames, every term that names it too: the species formed
        // from it have the same reaction under the new name.
        const comparaison_bases r =
            compare_textes(base, remplace_tout(base, "\nHCO3[-]\n", "\nBicarbonate\n"));
        EXPECT_EQ(resume(r), (std::vector<ligne_attendue>{{etat_difference::renommee, "HCO3[-]"}}));
    }
    {
        // A new species of another kind with the same atoms and terms is no rename.
        const std::string calcite = bloc_de(base, "Calcite(s)");
        // Builds the aqueous twin from the mineral's own block, so atoms, terms and constants stay
        // identical and the two differ in identifier, generic type and the removed density.
        const std::string aqueuse =
            remplace(remplace(remplace(calcite, "Calcite(s)", "CaCO3(aq)"), "mineral", "aqueux"),
                     "<Massevolumique>\n2.71\n</Massevolumique>\n", "");
        const comparaison_bases r = compare_textes(base, remplace(base, calcite, aqueuse));
        EXPECT_EQ(resume(r), (std::vector<ligne_attendue>{
                                 {etat_difference::seulement_ici, "Calcite(s)"},
                                 {etat_difference::seulement_ailleurs, "CaCO3(aq)"}}));
    }
}

// Rows come in the order of this base's file, then what the other base alone holds in the order
// of its file; a species formed from one the other base lacks differs through it.
TEST(compare_bases, seulement_ici_et_seulement_ailleurs_dans_l_ordre) {
    const std::string base = base_comparee();
    // clang-format off
    const std::string nouveau_1 =
        lignes({"<Element>", "<Identifiant>", "OH[-]", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
                "<Charge>", "-1", "</Charge>", "<Composition>", "1", "H2O", "-1", "H[+]", "</Composition>",
                "<Thermo>", "<Log K>", "-14", "25", "</Log K>", "</Thermo>", "</Element>"});
    // clang-format on
    const std::string nouveau_2 =
        remplace(remplace(nouveau_1, "OH[-]", "H3O[+]"), "-1\nH[+]", "1\nH[+]");
    // Takes two species out of the other base. CO2(g) shows where a row of this base falls, and
    // HCO3[-] also has CaHCO3[+] and Formiate[-] formed from it.
    std::string autre = remplace(base, bloc_de(base, "CO2(g)"), "");
    autre = remplace(autre, bloc_de(base, "HCO3[-]"), "");
    // H3O[+] is written before OH[-] at the end of the file, and the last two expected rows follow
    // that order.
    autre = remplace(autre, "</Base>\n", nouveau_2 + nouveau_1 + "</Base>\n");
    const comparaison_bases r = compare_textes(base, autre);
    const std::vector<ligne_attendue> attendu = {
        {etat_difference::seulement_ici, "HCO3[-]"},
        {etat_difference::modifiee_par_composants, "CaHCO3[+]"},
        {etat_difference::modifiee_par_composants, "Formiate[-]"},
        {etat_difference::seulement_ici, "CO2(g)"},
        {etat_difference::seulement_ailleurs, "H3O[+]"},
        {etat_difference::seulement_ailleurs, "OH[-]"},
    };
    ASSERT_EQ(resume(r), attendu);
    EXPECT_EQ(r.differences[1].composants, std::vector<std::string>{"HCO3[-]"});
    // A side that lacks the species gives position 0: HCO3[-] has none in the other base, and
    // H3O[+] none in this one.
    EXPECT_EQ(r.differences[0].position_ailleurs, 0);
    EXPECT_EQ(r.differences[4].position_ici, 0);
    EXPECT_EQ(r.differences[4].identifiant_ailleurs, "H3O[+]");
    // Order is judged on the species both bases hold. Those removed or added shift the others in
    // the file without changing their relative order.
    EXPECT_EQ(r.ordre_different, std::nullopt);
}

// A sorted copy holds the same species: one sentence about the order, no row.
TEST(compare_bases, copie_triee_une_seule_ligne_d_ordre) {
    // Sorting rearranges the document it is given, so the sorted copy is loaded separately and the
    // first one keeps the order of the file.
    const document a = test::document_depuis(base_comparee());
    document triee = test::document_depuis(base_comparee());
    interlocuteur_muet personne;
    trie_base(triee, personne);
    const comparaison_bases r = compare_bases(a, triee);
    EXPECT_TRUE(r.memes_especes());
    ASSERT_TRUE(r.ordre_different);
    // Looks for a fragment of the sentence, which leaves the rest of its wording free to change.
    EXPECT_NE(r.ordre_different->find("même ordre"), std::string::npos);
    // The other way round too, and with a change the order is said besides it.
    EXPECT_TRUE(compare_bases(triee, a).ordre_different);
    const document changee = test::document_depuis(remplace(base_comparee(), "1.106\n", "1.2\n"));
    const comparaison_bases r2 = compare_bases(changee, triee);
    EXPECT_EQ(resume(r2), (std::vector<ligne_attendue>{{etat_difference::modifiee, "CaHCO3[+]"}}));
    EXPECT_TRUE(r2.ordre_different);
}

// The detail of a row gives every field of the species side by side, the differing ones marked
// as the row lists them.
TEST(detail_difference, tous_les_champs_marques_comme_la_ligne) {
    const document a = test::document_depuis(base_comparee());
    // Both edits fall in CaOH[+], the radius going from 4 to 4.5 and the log K from -12.78 to
    // -12.7, so a single row carries them.
    const document b = test::document_depuis(remplace(
        remplace(base_comparee(), "<Rayon>\n4\n", "<Rayon>\n4.5\n"), "-12.78\n", "-12.7\n"));
    const comparaison_bases r = compare_bases(a, b);
    ASSERT_EQ(r.differences.size(), 1u);
    // The documents go in the same order as for compare_bases, since the row's two sides refer to
    // them in that order.
    const std::vector<champ_compare> detail = detail_difference(a, b, r.differences[0]);
    std::vector<champ_espece> champs, differents;
    for (const champ_compare& c : detail) {
        champs.push_back(c.champ);
        if (c.different) differents.push_back(c.champ);
    }
    using enum champ_espece;
    // Pins the order of the fields as well as their presence. Density and representative are not
    // among the fields given for this species.
    EXPECT_EQ(champs,
              (std::vector<champ_espece>{synonyme, formule, charge, conductivite, diametre,
                                         sous_type, reaction, log_k, autres_log_k, enthalpie,
                                         masse_molaire, enthalpie_libre, formule_brute}));
    // Two fields were edited but three are marked: the free enthalpy follows from the log K and
    // counts as different here too.
    EXPECT_EQ(differents, (std::vector<champ_espece>{diametre, log_k, enthalpie_libre}));
    EXPECT_EQ(detail[1].ici, "CaOH[+]");
    EXPECT_EQ(detail[1].ailleurs, "CaOH[+]");
    // The composition is written from the atom list, so its atoms come in another order than in
    // the formula CaOH[+] checked above.
    EXPECT_EQ(detail.back().ici, "HOCa[+]");
}

// Fixes the exact text of a row: state, table and identifier separated by tabs, then the fields
// joined by " ; " with the components last. An empty value is written as "(absent)", so that a
// field without a value stays visible.
TEST(ligne_difference, etat_nature_identifiant_champs_composants) {
    difference d;
    d.etat = etat_difference::modifiee_par_composants;
    d.table = table_minerale;
    d.identifiant = "Calcite(s)";
    d.champs = {{champ_espece::masse_molaire, "100.09", "100.1", true, true},
                {champ_espece::synonyme, "", "calcite", false, true}};
    d.composants = {"Ca[2+]", "CO3[2-]"};
    EXPECT_EQ(ligne_difference(d), "Modifiée par ses composants\tmineral\tCalcite(s)\t"
                                   "Masse molaire : 100.09 → 100.1 ; Synonyme : (absent) → "
                                   "calcite ; composants : Ca[2+], CO3[2-]");
    // With neither fields nor components the line ends at the identifier, without a trailing tab.
    difference seule;
    seule.etat = etat_difference::seulement_ailleurs;
    seule.table = table_de_base;
    seule.identifiant = "K[+]";
    EXPECT_EQ(ligne_difference(seule), "Seulement dans l'autre base\tde_base\tK[+]");
}

// Checks that cle_champ and champ_de_cle undo each other, which also requires that no two of the
// visited fields share a key.
TEST(champ_de_cle, chaque_champ_retrouve_par_sa_cle) {
    // Walks the enumerators by number from 0 up to enthalpie_libre. One declared after it would
    // not be visited, so the bound has to move with the end of the enumeration.
    for (int i = 0; i <= static_cast<int>(champ_espece::enthalpie_libre); ++i) {
        const auto champ = static_cast<champ_espece>(i);
        EXPECT_EQ(champ_de_cle(cle_champ(champ)), champ) << cle_champ(champ);
    }
    // A text that is no field's key gives an empty optional rather than some default field.
    EXPECT_EQ(champ_de_cle("Log K à 25 °C"), std::nullopt);
}

} // namespace
} // namespace test_comparaison
} // namespace kelvarin
