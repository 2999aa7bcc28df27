/*
 * Exercises the path from the text of a base to its computed tables: header and blocks are read,
 * reaction terms are resolved to records, then masses, enthalpies and atomic compositions are
 * derived. Most tests assemble a small text from block helpers, load it and compare tables,
 * messages and error lines. Resolution and computation are also checked against plain slow
 * references, and reading with two threads against reading with one. When the steps are called by
 * hand, atoms come first, then blocks, then resolution, then computation, since each uses what the
 * one before stored.
 */
#include "commun/fixtures.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/lecture_base.hpp"
#include "model/composition.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"

#include <QString>
#include <QStringEncoder>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

namespace kelvarin {
namespace test_lecture_base {
namespace {

using test::document_depuis;
using test::entete;
using test::lignes;

// Two base species, then species that use each other forwards and backwards.
std::string petite_base() {
    // Tests address these species by position, so the order of the blocks is part of the fixture:
    // Fe(OH)2(aq) is aqueous record 0 and FeOH[+] record 1. Rouille(s) depends on Fe(OH)2(aq),
    // which depends on FeOH[+], so a chain crosses two tables. The gas gives its formula under a
    // <Formule brute> line without a closing line, and both the formula and the composition after
    // it are expected to be read.
    return entete(7, "3-2-26 9:05:00") +
           lignes(
               {"<Element>", "<Identifiant>", "H[+]", "</Identifiant>", "<Typegenerique>",
                "de_base", "</Typegenerique>", "<Soustype>", "cation_simple", "</Soustype>",
                "<Charge>", "1", "</Charge>", "<Conductivite>", "349.6", "</Conductivite>",
                "<Atomes constitutifs>", "1", "H", "</Atomes constitutifs>", "<Massemolaire>",
                "1.008", "</Massemolaire>", "<Representant de l'element>", "H",
                "</Representant de l'element>", "<Rayon>", "9", "</Rayon>", "</Element>",
                "<Element>", "<Identifiant>", "Fe[2+]", "</Identifiant>", "<Typegenerique>",
                "de_base", "</Typegenerique>", "<Charge>", "2", "</Charge>", "<Massemolaire>",
                "55.845", "</Massemolaire>", "<Representant de l'element>", "Fe",
                "</Representant de l'element>", "</Element>",
                // Uses FeOH[+], which comes after it: computed in a later pass.
                "<Element>", "<Identifiant>", "Fe(OH)2(aq)", "</Identifiant>", "<Typegenerique>",
                "aqueux", "</Typegenerique>", "<Composition>", "1", "FeOH[+]", "-1", "H[+]",
                "</Composition>", "<Thermo>", "<Log K>", "3", "25", "</Log K>", "</Thermo>",
                "</Element>", "<Element>", "<Identifiant>", "FeOH[+]", "</Identifiant>",
                "<Typegenerique>", "aqueux", "</Typegenerique>", "<Synonyme>", "hydroxyde de fer",
                "</Synonyme>", "<Soustype>", "complexe", "</Soustype>", "<Charge>", "1",
                "</Charge>", "<Conductivite>", "40", "</Conductivite>", "<Formulebrute>", "FeOH[+]",
                "</Formulebrute>", "<Rayon>", "5", "</Rayon>", "<Composition>", "1", "Fe[2+]", "2",
                "H[+]", "</Composition>", "<Thermo>", "<Log K>", "1.5", "20", "-9.5", "25", "2",
                "30", "</Log K>", "<Enthalpie>", "55.2", "</Enthalpie>", "</Thermo>", "</Element>",
                "<Element>", "<Identifiant>", "Rouille(s)", "</Identifiant>", "<Typegenerique>",
                "mineral", "</Typegenerique>", "<Formulebrute>", "Fe(OH)2", "</Formulebrute>",
                "<Massevolumique>", "3.4", "</Massevolumique>", "<Composition>", "1", "Fe(OH)2(aq)",
                "</Composition>", "<Thermo>", "<Log K>", "-2", "25", "</Log K>", "</Thermo>",
                "</Element>", "<Element>", "<Identifiant>", "Fer organique", "</Identifiant>",
                "<Typegenerique>", "organique", "</Typegenerique>", "<Genre>", "complexe",
                "</Genre>", "<Composition>", "</Composition>", "<Thermo>", "<Log K>", "2", "25",
                "</Log K>", "</Thermo>", "</Element>", "<Element>", "<Identifiant>", "H2(g)",
                "</Identifiant>", "<Typegenerique>", "gazeux", "</Typegenerique>",
                "<Formule brute>", "H2", "<Composition>", "2", "H[+]", "</Composition>", "<Thermo>",
                "<Log K>", "1", "25", "</Log K>", "</Thermo>", "</Element>", "</Base>"});
}

TEST(lit_base, en_tete_et_les_cinq_genres_de_blocs) {
    resultat_chargement r;
    const document doc = document_depuis(petite_base(), &r);
    // No message at all means that each term was found and each species computed, since an unknown
    // term or an uncomputed species adds a message.
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(doc.version_base, 7);
    EXPECT_EQ(doc.date_base, "3-2-26 9:05:00");
    ASSERT_EQ(doc.nombre_base(), 2);
    ASSERT_EQ(doc.nombre_aqueux(), 2);
    ASSERT_EQ(doc.nombre_mineraux(), 1);
    ASSERT_EQ(doc.nombre_organiques(), 1);
    ASSERT_EQ(doc.nombre_gazeux(), 1);

    const element_base& h = doc.table_base[0];
    EXPECT_EQ(h.sous_type, 2);
    EXPECT_EQ(h.charge, 1);
    // The L suffix matters: 349.6 has no exact binary form, so where long double is wider than
    // double, a value parsed at double precision would not be equal to this one.
    EXPECT_EQ(h.conductivite, 349.6L);
    EXPECT_EQ(h.masse_molaire, 1.008L);
    EXPECT_EQ(h.rayon, 9);
    EXPECT_EQ(h.representant, "H");
    // A base species has no log K here and its free enthalpy stays 0. Reactions add the free
    // enthalpy of their terms, so a species formed from base species alone gets only its own log K
    // contribution.
    EXPECT_EQ(h.enthalpie_libre, 0);
    EXPECT_EQ(doc.table_base[1].sous_type, sous_type_aucun);

    const element_aqueux& feoh = doc.table_aqueux[1];
    EXPECT_EQ(feoh.synonyme, "hydroxyde de fer");
    // The word complexe reads as 0 here and as 6 when it is the genre of the organic species
    // below: codes belong to the item and the kind of block, not to the word.
    EXPECT_EQ(feoh.sous_type, 0);
    EXPECT_EQ(feoh.charge, 1);
    EXPECT_EQ(feoh.conductivite, 40);
    EXPECT_EQ(feoh.formule_brute, "FeOH[+]");
    EXPECT_EQ(feoh.rayon, 5);
    EXPECT_EQ(feoh.log_k, -9.5L) << "only the pair whose temperature is 25 counts";
    EXPECT_TRUE(feoh.enthalpie_connue);
    EXPECT_EQ(feoh.enthalpie, 55.2L);
    ASSERT_EQ(feoh.nombre_composeurs(), 2);
    EXPECT_EQ(feoh.composeurs[1].coefficient, 2);
    EXPECT_EQ(feoh.composeurs[1].identifiant, "H[+]");
    // The flag tells a species without an <Enthalpie> item from one whose enthalpy was read, which
    // the number alone could not do if the value read were 0.
    EXPECT_FALSE(doc.table_aqueux[0].enthalpie_connue);

    EXPECT_EQ(doc.table_mineraux[0].masse_volumique, 3.4L);
    EXPECT_EQ(doc.table_mineraux[0].formule_brute, "Fe(OH)2");
    EXPECT_EQ(doc.table_organiques[0].genre, 6);
    EXPECT_EQ(doc.table_gazeux[0].formule_brute, "H2");
    EXPECT_EQ(doc.table_gazeux[0].log_k, 1);

    const std::vector<std::string> identifiants = {"H[+]",    "Fe[2+]",     "Fe(OH)2(aq)",
                                                   "FeOH[+]", "Rouille(s)", "Fer organique"};
    // The list has six names for seven species: the gas H2(g) is in its table but not here.
    EXPECT_EQ(doc.liste_identifiants, identifiants);
    const std::string texte = petite_base();
    // One line per newline: the final newline ends </Base> and does not open an empty line after
    // it. An extra line would shift the count and make back() empty.
    EXPECT_EQ(doc.lignes_base.size(),
              static_cast<std::size_t>(std::count(texte.begin(), texte.end(), '\n')));
    EXPECT_EQ(doc.lignes_base.back(), "</Base>");
}

TEST(calcule_grandeurs, masse_enthalpie_et_composition_des_especes_formees) {
    const document doc = document_depuis(petite_base());
    const element_aqueux& feoh = doc.table_aqueux[1];
    EXPECT_TRUE(feoh.calcule);
    // The reaction is 1 Fe[2+] and 2 H[+], so the mass is 55.845 + 2 x 1.008 = 57.861. The
    // expected value is built by the same long double operations, which is what makes an exact
    // comparison possible.
    EXPECT_EQ(feoh.masse_molaire, 55.845L + 2 * 1.008L);
    // The free enthalpy is log K times the factor plus the coefficient-weighted free enthalpies of
    // the terms. Both terms are base species at 0, so only -9.5 times the factor is left.
    EXPECT_EQ(feoh.enthalpie_libre, -9.5L * facteur_enthalpie_libre);
    // Charge entries are summed like atoms: 2 + 2 x 1 = 4, first after normalisation.
    ASSERT_EQ(feoh.nombre_atomes(), 3);
    EXPECT_EQ(feoh.composition_atomique[0].numero_atome, numero_charge);
    EXPECT_EQ(feoh.composition_atomique[0].nombre, 4);
    EXPECT_EQ(feoh.composition_atomique[1].numero_atome, 1);
    EXPECT_EQ(feoh.composition_atomique[2].numero_atome, 26);

    // Fe(OH)2(aq) uses FeOH[+], placed after it.
    const element_aqueux& fe_oh_2 = doc.table_aqueux[0];
    EXPECT_TRUE(fe_oh_2.calcule);
    // The terms are 1 FeOH[+] and -1 H[+]: a negative coefficient takes mass away, 57.861 - 1.008
    // = 56.853.
    EXPECT_EQ(fe_oh_2.masse_molaire, feoh.masse_molaire - 1.008L);
    // The two log K contributions add up along the chain: 3 for this reaction and -9.5 carried by
    // FeOH[+], so -6.5 times the factor. Counting only this reaction's own log K would give 3.
    EXPECT_EQ(fe_oh_2.enthalpie_libre, 3 * facteur_enthalpie_libre + feoh.enthalpie_libre);
    EXPECT_TRUE(doc.table_mineraux[0].calcule);
    // The mineral has one term, Fe(OH)2(aq) with coefficient 1, so it takes over that mass
    // unchanged. This shows that a mineral is computed after the aqueous species it needs.
    EXPECT_EQ(doc.table_mineraux[0].masse_molaire, fe_oh_2.masse_molaire);

    const element_organique& vide = doc.table_organiques[0];
    EXPECT_TRUE(vide.calcule) << "a reaction without terms is computed at once";
    EXPECT_EQ(vide.masse_molaire, 0);
    EXPECT_EQ(vide.enthalpie_libre, 2 * facteur_enthalpie_libre);
    EXPECT_EQ(vide.nombre_atomes(), 0);

    EXPECT_TRUE(doc.table_gazeux[0].calcule);
    // Terms of gases are resolved and gases are computed as the other formed species are, although
    // no reaction in this base uses a gas.
    EXPECT_EQ(doc.table_gazeux[0].composeurs[0].categorie, table_de_base);

    // The base species' own charge entry comes first after normalisation.
    ASSERT_EQ(doc.table_base[1].nombre_atomes(), 2);
    EXPECT_EQ(doc.table_base[1].composition_atomique[0].numero_atome, numero_charge);
    EXPECT_EQ(doc.table_base[1].composition_atomique[0].nombre, 2);
}

// Builds the block of a base species from its identifier and the lines of its items, copied as
// given. Callers keep the items in the order of petite_base, because the reader refuses an item
// met out of its order. The closing </Base> is left to the caller, so that blocks can be joined.
std::string bloc_base(std::string_view identifiant, std::initializer_list<std::string_view> items) {
    std::string texte =
        lignes({"<Element>", "<Identifiant>"}) + std::string(identifiant) + "\n" +
        lignes({"</Identifiant>", "<Typegenerique>", "de_base", "</Typegenerique>"});
    for (auto l : items)
        texte += std::string(l) + "\n";
    return texte + "</Element>\n";
}

TEST(lit_base, espece_de_base_liste_d_atomes_ou_representant) {
    const document doc = document_depuis(
        entete() +
        bloc_base("Ca[2+]", {"<Charge>", "2", "</Charge>", "<Representant de l'element>", "Ca",
                             "</Representant de l'element>"}) +
        bloc_base("SO4[2-]", {"<Charge>", "-2", "</Charge>", "<Formulebrute>", "1", "S", "4", "O",
                              "</Formulebrute>", "<Representant de l'element>", "O",
                              "</Representant de l'element>"}) +
        bloc_base("Xx", {"<Representant de l'element>", "Qq", "</Representant de l'element>"}) +
        "</Base>\n");
    const struct {
        const char* representant;
        // Each pair is a count, then an atom number: {4, 8} is four of atom 8, oxygen. The order
        // is the one left by the load, charge first and then rising atom numbers, so O comes
        // before S although the block lists S first. Xx has no charge and therefore no charge
        // entry.
        array_composeurs_atomiques composition;
    } attendu[] = {
        {"Ca", {{2, numero_charge}, {1, 20}}},
        {"S", {{-2, numero_charge}, {4, 8}, {1, 16}}}, // the list's first symbol wins
        {"Qq", {{1, 0}}},                              // unknown symbol: atom number 0
    };
    ASSERT_EQ(doc.nombre_base(), 3);
    for (int i = 0; i < 3; ++i) {
        const element_base& e = doc.table_base[i];
        // For SO4[2-] the block names O as representative, but the list starts with S and S is
        // kept. Without a list, as for Ca[2+], the representative itself supplies the single atom.
        EXPECT_EQ(e.representant, attendu[i].representant);
        // The sizes must be equal before the loop, which uses one index for both arrays; a fatal
        // check stops here instead of reading past the end.
        ASSERT_EQ(e.composition_atomique.size(), attendu[i].composition.size()) << e.identifiant;
        for (std::size_t k = 0; k < e.composition_atomique.size(); ++k) {
            EXPECT_EQ(e.composition_atomique[k].nombre, attendu[i].composition[k].nombre);
            EXPECT_EQ(e.composition_atomique[k].numero_atome,
                      attendu[i].composition[k].numero_atome);
        }
    }
}

std::string bloc_aqueux(std::string_view identifiant, std::string_view type = "aqueux",
                        std::string_view composition = "1\nH[+]\n") {
    return lignes({"<Element>", "<Identifiant>"}) + std::string(identifiant) + "\n" +
           lignes({"</Identifiant>", "<Typegenerique>"}) + std::string(type) + "\n" +
           lignes({"</Typegenerique>", "<Composition>"}) + std::string(composition) +
           lignes({"</Composition>", "<Thermo>", "<Log K>", "1", "25", "</Log K>", "</Thermo>",
                   "</Element>"});
}

// The shared base species. Its mass of 1 makes the mass of a species built on it equal to the sum
// of its H[+] coefficients, which keeps expected values easy to check.
const std::string base_h =
    bloc_base("H[+]", {"<Charge>", "1", "</Charge>", "<Massemolaire>", "1", "</Massemolaire>",
                       "<Representant de l'element>", "H", "</Representant de l'element>"});

TEST(lit_base, balises_reconnues_par_contenance_et_mots_compares_exactement) {
    // Leading blanks and trailing text around tags, lines before <Version> and after </Base>.
    const std::string texte = "notes libres\n  <Version> v\n3\n</Version>\nx <Date>\n1-1-26\n"
                              "</Date>\n\t<Base>\n" +
                              base_h +
                              lignes({"<Element>",
                                      "<Identifiant>",
                                      "A",
                                      "</Identifiant>",
                                      "<Typegenerique>",
                                      "aqueux",
                                      "</Typegenerique>",
                                      "   <Soustype>  ",
                                      "acide",
                                      "</Soustype>",
                                      "<Composition> (liste)",
                                      "1",
                                      "H[+]",
                                      "fin </Composition>",
                                      " <Thermo>",
                                      "<Log K>",
                                      "2",
                                      "25",
                                      "</Log K>",
                                      "</Thermo>",
                                      "</Element>",
                                      "  </Base>",
                                      "<Element>",
                                      "après la fin"});
    const document doc = document_depuis(texte);
    EXPECT_EQ(doc.version_base, 3);
    // The second <Element>, after </Base>, has no end and would be an error inside the base. Only
    // one species and no failure shows that reading stops at </Base>.
    ASSERT_EQ(doc.nombre_aqueux(), 1);
    EXPECT_EQ(doc.table_aqueux[0].sous_type, 1);
    EXPECT_EQ(doc.table_aqueux[0].log_k, 2);
    // The line "fin </Composition>" ends the list because it contains the tag. An exact comparison
    // would take it for the next coefficient.
    EXPECT_EQ(doc.table_aqueux[0].nombre_composeurs(), 1);

    // A value word with a trailing blank is not the word.
    const document doc2 = document_depuis(
        entete() + base_h +
        lignes({"<Element>", "<Identifiant>", "B", "</Identifiant>", "<Typegenerique>", "aqueux",
                "</Typegenerique>", "<Soustype>", "acide ", "</Soustype>", "<Thermo>", "</Thermo>",
                "</Element>", "</Base>"}));
    ASSERT_EQ(doc2.nombre_aqueux(), 1);
    // An unknown subtype word is tolerated and gives no subtype, while an unknown type word
    // refuses the whole base, as the malformed cases below show. Without a known type the reader
    // could not tell which table the block belongs to.
    EXPECT_EQ(doc2.table_aqueux[0].sous_type, sous_type_aucun);
    EXPECT_EQ(doc2.table_aqueux[0].log_k, 0) << "no <Log K> list: log K is 0";
}

TEST(lit_base, liste_log_k_terminee_par_une_ligne_vide) {
    const document doc = document_depuis(
        entete() + base_h +
        lignes({"<Element>", "<Identifiant>", "A", "</Identifiant>", "<Typegenerique>", "aqueux",
                "</Typegenerique>", "<Thermo>", "<Log K>", "4", "20", "", "<Enthalpie>", "-3",
                "</Enthalpie>", "</Thermo>", "</Element>", "</Base>"}));
    ASSERT_EQ(doc.nombre_aqueux(), 1);
    EXPECT_EQ(doc.table_aqueux[0].log_k, 0) << "no pair for 25";
    // The list has no </Log K>, so the empty line alone ends it. Finding -3 shows that reading
    // went on at the very next line, <Enthalpie>, and did not swallow it as another log K.
    EXPECT_EQ(doc.table_aqueux[0].enthalpie, -3);
}

// A malformed base is refused whole, with the line at fault: half-read tables next to the
// whole file's lines would let later edits and saves drift apart.
TEST(lit_base, base_mal_formee_refusee_avec_sa_ligne) {
    const std::string debut = entete() + base_h; // lines 1..7 header, 8.. block of H[+]
    // Number of the last line of the H[+] block, counting from 1. An expected line of apres_h + 6
    // is thus the sixth line of the block that follows, the type word in a block from bloc_aqueux.
    const std::size_t apres_h = std::count(debut.begin(), debut.end(), '\n');
    const struct {
        const char* nom;
        std::string texte;
        // Counted from 1; 0 means that no single line is at fault, as when a header tag is found
        // nowhere. When the text ends too early, it is the last line present: for "fin dans un
        // bloc" the ninth line of A, the coefficient 1 that has no identifier after it.
        std::size_t ligne;
        // A part the message must contain: the faulty word in quotation marks, blanks included, or
        // the tag the reader was waiting for. For "item hors de son ordre" that is </Element>,
        // since after <Thermo> the reader accepts nothing but the end of the block.
        const char* extrait;
    } cas[] = {
        {"sans <Version>", "<Date>\n1\n</Date>\n<Base>\n</Base>\n", 0, "<Version>"},
        {"sans <Base>", "<Version>\n1\n</Version>\n<Date>\nd\n", 0, "<Base>"},
        {"version non entière", "<Version>\nun\n</Version>\n<Date>\nd\n</Date>\n<Base>\n</Base>\n",
         2, "« un »"},
        {"type inconnu", debut + bloc_aqueux("A", "aqueuse"), apres_h + 6, "« aqueuse »"},
        {"type avec un blanc", debut + bloc_aqueux("A", "aqueux "), apres_h + 6, "« aqueux  »"},
        {"coefficient non numérique", debut + bloc_aqueux("A", "aqueux", "1,5\nH[+]\n"),
         apres_h + 9, "« 1,5 »"},
        {"sans <Thermo>",
         debut + lignes({"<Element>", "<Identifiant>", "A", "</Identifiant>", "<Typegenerique>",
                         "mineral", "</Typegenerique>", "</Element>", "</Base>"}),
         apres_h + 8, "<Thermo>"},
        {"fin dans un bloc",
         debut + lignes({"<Element>", "<Identifiant>", "A", "</Identifiant>", "<Typegenerique>",
                         "aqueux", "</Typegenerique>", "<Composition>", "1"}),
         apres_h + 9, "à l'intérieur du bloc de « A »"},
        {"sans </Base>", debut, apres_h, "</Base>"},
        {"item hors de son ordre",
         debut + lignes({"<Element>", "<Identifiant>", "A", "</Identifiant>", "<Typegenerique>",
                         "aqueux", "</Typegenerique>", "<Thermo>", "</Thermo>", "<Charge>", "1",
                         "</Charge>", "</Element>", "</Base>"}),
         apres_h + 10, "</Element>"},
        {"gaz sans composition",
         debut + lignes({"<Element>", "<Identifiant>", "G", "</Identifiant>", "<Typegenerique>",
                         "gazeux", "</Typegenerique>", "<Thermo>", "</Thermo>", "</Element>",
                         "</Base>"}),
         apres_h + 8, "<Composition>"},
    };
    for (const auto& c : cas) {
        // A new document for each case, so that the last check proves this load left no records or
        // lines, whatever the cases before it did.
        document doc;
        const resultat_chargement r = charge_document_texte(doc, test::texte_atomes(), c.texte);
        EXPECT_EQ(r.issue, resultat_chargement::etat::base_illisible) << c.nom;
        ASSERT_TRUE(r.erreur) << c.nom;
        EXPECT_EQ(r.erreur->ligne, c.ligne) << c.nom << ": " << r.erreur->message;
        EXPECT_NE(r.erreur->message.find(c.extrait), std::string::npos)
            << c.nom << ": " << r.erreur->message;
        ASSERT_EQ(r.messages.size(), 1u) << c.nom;
        EXPECT_EQ(r.messages[0].titre, "Hélas...");
        // rfind with position 0 can only match at the start, so this asks that the text begin with
        // these words.
        EXPECT_EQ(r.messages[0].texte.rfind("Impossible de charger ", 0), 0u);
        EXPECT_TRUE(doc.table_base.empty() && doc.lignes_base.empty()) << c.nom;
    }
}

TEST(lit_base, octets_au_hasard_ne_plantent_pas) {
    // The fixed seed gives the same 300 inputs on each run, so a crash can be reproduced.
    std::mt19937 alea(12345);
    for (int essai = 0; essai < 300; ++essai) {
        std::string octets(alea() % 600, '\0');
        for (auto& o : octets)
            o = static_cast<char>(alea());
        // Half of the tries start like a real base, so that the block reader is reached.
        if (essai % 2) octets = entete() + base_h + octets;
        document doc;
        const resultat_chargement r = charge_document_texte(doc, test::texte_atomes(), octets);
        // Little is asked of the result, since what random bytes amount to is not known in
        // advance: the load must return, and if it refuses the text it must say so to the user.
        if (r.fatal()) {
            EXPECT_FALSE(r.messages.empty());
        }
    }
}

TEST(resout_composeurs, terme_inconnu_signale_une_fois_par_terme) {
    resultat_chargement r;
    const document doc = document_depuis(
        entete() + base_h + bloc_aqueux("A", "aqueux", "1\nInconnu\n2\nH[+]\n1\nInconnu\n") +
            bloc_aqueux("B", "aqueux", "1\nA\n") + "</Base>\n",
        &r);
    // Reports are counted by term, not by name: the same missing name used twice in A gives two
    // entries. The term of B is found, since A exists, so B adds none even though it cannot be
    // computed.
    ASSERT_EQ(r.termes_non_trouves.size(), 2u);
    EXPECT_EQ(r.termes_non_trouves[0].espece, "A");
    EXPECT_EQ(r.termes_non_trouves[0].identifiant, "Inconnu");
    int element_non_trouve = 0;
    // Counted instead of compared with the whole list, because the messages also hold the one that
    // names the species not computed.
    for (const auto& m : r.messages)
        if (m.texte == "element non trouve" && m.titre == "attention") ++element_non_trouve;
    EXPECT_EQ(element_non_trouve, 2);
    // An unknown term keeps its place in the reaction with the category table_aucune, and the H[+]
    // term after it is still resolved.
    EXPECT_EQ(doc.table_aqueux[0].composeurs[0].categorie, table_aucune);
    EXPECT_EQ(doc.table_aqueux[0].composeurs[1].categorie, table_de_base);
    // A needs an unknown species and B needs A: neither can be computed, and both are named.
    EXPECT_FALSE(doc.table_aqueux[0].calcule);
    EXPECT_FALSE(doc.table_aqueux[1].calcule);
    EXPECT_EQ(r.especes_non_calculees, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.messages.back().detail, "Espèces non calculées :\nA\nB");
    // The usable term still counts, as the last pass of the iteration would leave it.
    EXPECT_EQ(doc.table_aqueux[0].masse_molaire, 2);
}

// A term names the species whose identifier it is before any whose formula it is, wherever
// they stand: otherwise sorting the base (which moves A1 before or after X) would change what
// the reaction of Y means on the next load.
TEST(resout_composeurs, identifiant_avant_formule_quel_que_soit_l_ordre) {
    // The term "X" is the formula of the first aqueous record and the identifier of the second.
    const document doc = document_depuis(
        entete() + base_h +
        lignes({"<Element>", "<Identifiant>", "A1", "</Identifiant>", "<Typegenerique>", "aqueux",
                "</Typegenerique>", "<Formulebrute>", "X", "</Formulebrute>", "<Composition>", "1",
                "H[+]", "</Composition>", "<Thermo>", "</Thermo>", "</Element>"}) +
        bloc_aqueux("X") + bloc_aqueux("Y", "mineral", "1\nX\n") + "</Base>\n");
    ASSERT_EQ(doc.nombre_mineraux(), 1);
    EXPECT_EQ(doc.table_mineraux[0].composeurs[0].categorie, table_aqueuse);
    // Positions count from 1, with A1 first and X second. A result of 1 would mean that the
    // formula of A1 had won over the identifier of X.
    EXPECT_EQ(doc.table_mineraux[0].composeurs[0].indice, 2);
}

// Terms are resolved through a hash index; the answer must be the one of the linear rule,
// whatever identifiers and formulas the tables share.
TEST(resout_composeurs, meme_resultat_que_la_recherche_lineaire) {
    std::mt19937 alea(3);
    document doc;
    // Only 40 names are drawn for more than a hundred records, so identifiers and formulas are
    // bound to repeat, within one table and across tables. Those clashes are where an index could
    // choose another record than the linear rule.
    auto nom = [&] { return "N" + std::to_string(alea() % 40); };
    for (int i = 0; i < 15; ++i)
        doc.table_base.push_back({.identifiant = nom()});
    for (int i = 0; i < 30; ++i) {
        doc.table_aqueux.push_back(
            {.identifiant = nom(), .formule_brute = alea() % 2 ? nom() : ""});
        doc.table_mineraux.push_back(
            {.identifiant = nom(), .formule_brute = alea() % 2 ? nom() : ""});
        doc.table_organiques.push_back({.identifiant = nom(), .formule_brute = nom()});
    }
    for (int i = 0; i < 200; ++i) {
        element_gazeux g;
        // Four of the 200 terms, those where i is a multiple of 50, have an empty name, while
        // about half of the aqueous and mineral records have an empty formula. The index has to
        // treat that meeting as the linear search does.
        g.composeurs.push_back({.coefficient = 1, .identifiant = i % 50 ? nom() : ""});
        doc.table_gazeux.push_back(g);
    }
    resout_composeurs(doc);
    for (const auto& g : doc.table_gazeux) {
        entier position = 0;
        // resout_terme gives the table as its result and the place in it through position. Both
        // are compared, because with repeated names the right table with another place would be a
        // different species.
        const entier categorie = resout_terme(doc, g.composeurs[0].identifiant, position);
        EXPECT_EQ(g.composeurs[0].categorie, categorie) << g.composeurs[0].identifiant;
        EXPECT_EQ(g.composeurs[0].indice, position) << g.composeurs[0].identifiant;
    }
}

TEST(calcule_grandeurs, cycle_de_reactions_se_termine) {
    resultat_chargement r;
    const document doc = document_depuis(entete() + base_h + bloc_aqueux("A", "aqueux", "1\nB\n") +
                                             bloc_aqueux("B", "aqueux", "1\nA\n") +
                                             bloc_aqueux("C", "aqueux", "1\nC\n") +
                                             bloc_aqueux("D", "aqueux", "1\nH[+]\n") + "</Base>\n",
                                         &r);
    // A and B need each other and C needs itself. None can ever be ready, so the load must stop by
    // itself and name them in table order, while D, which stands after them, is still computed.
    EXPECT_EQ(r.especes_non_calculees, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(doc.table_aqueux[3].calcule);
    // Each name in these cycles exists, so nothing counts as not found. A cycle and an unknown
    // term both leave species uncomputed, and only this list tells them apart.
    EXPECT_TRUE(r.termes_non_trouves.empty());
}

// The reference: passes over the tables until one computes nothing new, as the original
// program would, but ended after a pass that changes nothing.
void calcule_par_passes(document& doc) {
    // Says whether the species of a term is ready and where its composition is. Stored positions
    // count from 1, hence the - 1. Base species are ready from the start; a term without a known
    // table gives false and a null pointer, so the flag has to be tested before the pointer is
    // used.
    auto pret = [&](const composeur& t) -> std::pair<bool, const array_composeurs_atomiques*> {
        switch (t.categorie) {
        case table_de_base:
            return {true, &doc.table_base[t.indice - 1].composition_atomique};
        case table_aqueuse:
            return {doc.table_aqueux[t.indice - 1].calcule,
                    &doc.table_aqueux[t.indice - 1].composition_atomique};
        case table_minerale:
            return {doc.table_mineraux[t.indice - 1].calcule,
                    &doc.table_mineraux[t.indice - 1].composition_atomique};
        case table_organique:
            return {doc.table_organiques[t.indice - 1].calcule,
                    &doc.table_organiques[t.indice - 1].composition_atomique};
        default:
            return {false, nullptr};
        }
    };
    bool nouveau = true;
    while (nouveau) {
        // Set again only when a species becomes computed, and a computed species is skipped from
        // then on. Each further pass thus needs at least one new species, so the loop ends after
        // at most one pass more than there are species, even with cycles.
        nouveau = false;
        auto passe = [&](auto& table) {
            for (auto& x : table) {
                if (x.calcule) continue;
                // Assumed ready, then withdrawn by the first term that is not, which leaves a
                // reaction without terms computed. The sums restart from zero because an earlier
                // pass may have left a partial result.
                x.calcule = true;
                x.masse_molaire = 0;
                x.composition_atomique.clear();
                for (const auto& t : x.composeurs) {
                    auto [ok, compo] = pret(t);
                    if (!ok) {
                        x.calcule = false;
                        // Goes on to the next term instead of stopping, so that the ready terms
                        // still count in the partial mass of a species that stays uncomputed.
                        continue;
                    }
                    x.masse_molaire += t.coefficient * test::masse_du_terme(doc, t);
                    // Terms are added in the order of the reaction. Floating-point addition
                    // depends on order, so the exact comparison in the test below holds only if
                    // the program adds them in this order too.
                    ajoute_composition(x.composition_atomique, *compo, t.coefficient);
                }
                nouveau = nouveau || x.calcule;
            }
        };
        // Within one pass a mineral already sees the aqueous species computed just before it, and
        // an organic species sees both. An aqueous species placed before the one it needs has to
        // wait for the next pass.
        passe(doc.table_aqueux);
        passe(doc.table_mineraux);
        passe(doc.table_organiques);
    }
    // Ordering waits until the passes are over: done earlier, it would change the order in which
    // compositions are added into other species, and with it the rounding. The aqueous table is
    // enough, since the test compares no other.
    for (auto& x : doc.table_aqueux)
        ordonne_composition(x.composition_atomique);
}

// Computing each species once its terms are ready must give what the passes give, bit for bit,
// including the order-dependent rounding of compositions, and name the same species as not
// computed. Many random bases: chains in both directions, cycles and unknown terms, each
// reaching the walks in table order and the graph that takes what they leave.
TEST(calcule_grandeurs, meme_resultat_que_les_passes_successives) {
    int calcules = 0, non_calculees = 0;
    for (unsigned graine = 1; graine <= 40; ++graine) {
        // Seeded with the loop number, which the failure messages print, so a single failing base
        // can be built again.
        std::mt19937 alea(graine);
        std::string texte = entete();
        const char* symboles[] = {"H", "C", "O", "Fe", "Cl"};
        for (int b = 0; b < 5; ++b)
            texte += bloc_base("B" + std::to_string(b),
                               {"<Charge>", b % 2 ? "1" : "-2", "</Charge>", "<Massemolaire>",
                                b == 0 ? "1.008" : "35.453", "</Massemolaire>",
                                "<Representant de l'element>", symboles[b],
                                "</Representant de l'element>"});
        // Between 20 and 79 species, enough for long chains and cycles to form by chance.
        const int n = 20 + static_cast<int>(alea() % 60);
        for (int i = 0; i < n; ++i) {
            std::string compo;
            const int termes = 1 + alea() % 4;
            for (int t = 0; t < termes; ++t) {
                // Any other aqueous species, before or after, now and then one that is nowhere.
                // Never the species itself: the reference below would take it as ready while
                // it is computed, where the program counts it as a cycle (tested above).
                const unsigned tirage = alea() % 30;
                // The offset runs from 1 to n - 1, so the result can be any place but i. With n =
                // 20 and i = 19 it goes from 20 to 38, which modulo 20 is 0 to 18.
                const int autre = (i + 1 + static_cast<int>(alea() % (n - 1))) % n;
                const std::string nom = tirage == 0   ? "Inconnu"
                                        : tirage < 10 ? "B" + std::to_string(alea() % 5)
                                                      : "A" + std::to_string(autre);
                // Coefficients run from -1 to 1 in steps of one third. Most have no exact binary
                // form, so sums made in another order can differ in their last bits, and zero is
                // among them too.
                compo += decimal(static_cast<reel>(static_cast<int>(alea() % 7) - 3) / 3) + "\n" +
                         nom + "\n";
            }
            texte += bloc_aqueux("A" + std::to_string(i), "aqueux", compo);
        }
        texte += "</Base>\n";
        resultat_chargement r;
        const document obtenu = document_depuis(texte, &r);

        // Start again from the raw (unordered) base compositions, as the reader does.
        document brut;
        lit_atomes_texte(brut, test::texte_atomes());
        // lit_blocs returns an error or nothing, so false means the text was read. The atoms are
        // loaded before it because the symbols of the base species have to become atom numbers.
        ASSERT_FALSE(lit_blocs(brut, decoupe_lignes(texte)));
        resout_composeurs(brut);
        calcule_par_passes(brut);

        std::vector<std::string> attendues;
        for (int i = 0; i < n; ++i) {
            const auto& a = obtenu.table_aqueux[i];
            const auto& b = brut.table_aqueux[i];
            EXPECT_EQ(a.calcule, b.calcule) << graine << " " << a.identifiant;
            // For an uncomputed species only the flag and the name are compared. The names are
            // gathered in table order, the order in which the load has to report them.
            if (!b.calcule) {
                attendues.push_back(b.identifiant);
                continue;
            }
            ++calcules;
            EXPECT_EQ(a.masse_molaire, b.masse_molaire) << graine << " " << a.identifiant;
            ASSERT_EQ(a.composition_atomique.size(), b.composition_atomique.size())
                << graine << " " << a.identifiant;
            for (std::size_t k = 0; k < a.composition_atomique.size(); ++k) {
                EXPECT_EQ(a.composition_atomique[k].numero_atome,
                          b.composition_atomique[k].numero_atome);
                EXPECT_EQ(a.composition_atomique[k].nombre, b.composition_atomique[k].nombre);
            }
        }
        EXPECT_EQ(r.especes_non_calculees, attendues) << graine;
        non_calculees += static_cast<int>(attendues.size());

        // The same load with the work shared between two threads.
        const test::seuil_parallele_abaisse abaisse;
        // This load must stay below the object that lowers the threshold, and the load into obtenu
        // above it: otherwise both would take the same path and the comparison would show nothing.
        resultat_chargement r2;
        const document partage = document_depuis(texte, &r2);
        // The records are compared whole, partial results of uncomputed species included, which
        // the comparison with the reference leaves out.
        EXPECT_TRUE(partage.table_aqueux == obtenu.table_aqueux) << graine;
        EXPECT_EQ(r2.especes_non_calculees, r.especes_non_calculees) << graine;
        ASSERT_EQ(r2.termes_non_trouves.size(), r.termes_non_trouves.size()) << graine;
        for (std::size_t k = 0; k < r.termes_non_trouves.size(); ++k) {
            EXPECT_EQ(r2.termes_non_trouves[k].espece, r.termes_non_trouves[k].espece);
            EXPECT_EQ(r2.termes_non_trouves[k].identifiant, r.termes_non_trouves[k].identifiant);
        }
    }
    EXPECT_GT(calcules, 200) << "the random bases should have computable species";
    EXPECT_GT(non_calculees, 200) << "and cycles and unknown terms";
}

// A species that waits for one that can never be computed waits for good, even once the
// species the graph numbers first is computed. Q1..Q3 are a chain that only the graph resolves;
// P needs A, whose term is unknown.
TEST(calcule_grandeurs, une_espece_qui_attend_une_espece_bloquee_n_est_pas_calculee) {
    resultat_chargement r;
    const document doc = document_depuis(
        entete() + base_h + bloc_aqueux("Q1", "aqueux", "1\nQ2\n") +
            bloc_aqueux("Q2", "aqueux", "1\nQ3\n") + bloc_aqueux("Q3", "aqueux", "1\nQ4\n") +
            bloc_aqueux("P", "aqueux", "1\nA\n") + bloc_aqueux("Q4", "aqueux", "1\nH[+]\n") +
            bloc_aqueux("A", "aqueux", "1\nInconnu\n") + "</Base>\n",
        &r);
    // Q1 is the far end of the chain: Q4 needs only H[+], then Q3, Q2 and Q1 follow in turn, each
    // placed before the species it needs. P stands among them at index 3 and must not be released
    // with them.
    EXPECT_TRUE(doc.table_aqueux[0].calcule);
    EXPECT_FALSE(doc.table_aqueux[3].calcule);
    // Only the unknown term of A and the wait of P are left, in table order: P is named before A
    // although A is the cause.
    EXPECT_EQ(r.especes_non_calculees, (std::vector<std::string>{"P", "A"}));
}

TEST(charge_document, fichiers_absents_et_illisibles) {
    document doc;
    const std::string atomes = test::chemin_donnees("atomes.ato");
    // Links the user sees in the folder, whose target is missing: "n'existe pas" would contradict
    // what ls shows.
    const auto liens = std::filesystem::temp_directory_path() /
                       ("kelvarin_liens_chargement_" + std::to_string(::getpid()));
    // A run that stopped early may have left a folder under the same process number, and
    // create_symlink throws when the name already exists.
    std::filesystem::remove_all(liens);
    std::filesystem::create_directories(liens);
    const std::string pendant = (liens / "pendant.equ").string();
    const std::string boucle = (liens / "boucle.equ").string();
    // The first argument is the target, which is never created: the link is there but leads
    // nowhere. The next line makes a link whose target is itself, so following it never ends.
    std::filesystem::create_symlink(liens / "parti.equ", pendant);
    std::filesystem::create_symlink(boucle, boucle);
    const struct {
        std::string atomes, base;
        // A link that leads nowhere counts as an absent base, while a folder counts as an
        // unreadable one. The case without atoms names a base that exists, so that the atoms alone
        // can be the cause.
        resultat_chargement::etat issue;
        message_utilisateur message;
    } cas[] = {
        {atomes,
         pendant,
         resultat_chargement::etat::base_absente,
         {"Fichier de la base non trouvé...", "Hélas !",
          "Le fichier « " + pendant +
              " » est un lien symbolique vers un fichier qui n'existe pas."}},
        {atomes,
         boucle,
         resultat_chargement::etat::base_absente,
         {"Fichier de la base non trouvé...", "Hélas !",
          "Le fichier « " + boucle + " » est un lien symbolique pris dans une boucle de liens."}},
        {"/nonexistent/atomes.ato",
         test::chemin_donnees("base.equ"),
         resultat_chargement::etat::atomes_absents,
         {"Fichier des atomes non trouvé...", "Hélas !", ""}},
        {atomes,
         "/nonexistent/base.equ",
         resultat_chargement::etat::base_absente,
         {"Fichier de la base non trouvé...", "Hélas !",
          "Le fichier « /nonexistent/base.equ » n'existe pas."}},
        // A directory exists but cannot be read as a file; the user is told why.
        {atomes,
         test::dossier_donnees_tests(),
         resultat_chargement::etat::base_illisible,
         {"Impossible de charger " + test::dossier_donnees_tests(), "Hélas...",
          "C'est un dossier, pas un fichier."}},
    };
    for (const auto& c : cas) {
        const resultat_chargement r = charge_document(doc, c.atomes, c.base);
        EXPECT_EQ(r.issue, c.issue) << c.base;
        // Exactly one message is expected, and the size has to be checked with a fatal assertion
        // because the lines below read the first element.
        ASSERT_EQ(r.messages.size(), 1u) << c.base;
        EXPECT_EQ(r.messages[0].texte, c.message.texte);
        EXPECT_EQ(r.messages[0].titre, c.message.titre);
        EXPECT_EQ(r.messages[0].detail, c.message.detail);
    }
    std::filesystem::remove_all(liens);
}

TEST(charge_document, bases_reelles_entierement_calculees) {
    for (const std::string& chemin : {test::chemin_donnees("base.equ"), test::chemin_minteq()}) {
        document doc;
        const resultat_chargement r =
            charge_document(doc, test::chemin_donnees("atomes.ato"), chemin);
        EXPECT_EQ(r.issue, resultat_chargement::etat::reussi) << chemin;
        // The text after << is evaluated only when the check fails, and then the list is not
        // empty, so reading the first message is valid.
        EXPECT_TRUE(r.messages.empty()) << chemin << ": " << r.messages[0].texte;
        EXPECT_GT(doc.nombre_base(), 0);
        for (const auto& e : doc.table_aqueux)
            EXPECT_TRUE(e.calcule) << e.identifiant;
        EXPECT_EQ(doc.nom_fichier_base, chemin);
    }
}

TEST(charge_document, utf16_et_latin1_donnent_les_memes_tables) {
    // The accented name is what makes the encodings differ: é takes two bytes in UTF-8, one in
    // Latin-1 and two others in UTF-16. With plain ASCII the Latin-1 bytes would equal the UTF-8
    // ones and prove nothing.
    const std::string utf8 = entete() + base_h + bloc_aqueux("acide éthanoïque") + "</Base>\n";
    document reference = document_depuis(utf8);
    ASSERT_EQ(reference.nombre_aqueux(), 1);
    std::string crlf;
    for (char c : utf8)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const QString q = QString::fromStdString(utf8);
    const QByteArray l1 = q.toLatin1();
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray u16 = utf16(q);
    // Each size is passed explicitly because UTF-16 text in Latin letters is full of zero bytes,
    // at which a string built from the pointer alone would end.
    for (const std::string& octets :
         {crlf, std::string(l1.constData(), l1.size()), std::string(u16.constData(), u16.size())}) {
        const document doc = document_depuis(octets);
        EXPECT_EQ(doc.liste_identifiants, reference.liste_identifiants);
        // The stored lines must be the same too, so carriage returns and the source encoding are
        // gone once the text is loaded.
        EXPECT_EQ(doc.lignes_base, reference.lignes_base);
        EXPECT_EQ(doc.table_aqueux[0].masse_molaire, reference.table_aqueux[0].masse_molaire);
    }
}

// What lit_blocs gives, with the work shared between two threads or not.
struct lecture_complete {
    // Empty when the whole text was read. The document beside it is as lit_blocs left it, with
    // terms not yet resolved and nothing computed.
    std::optional<erreur_lecture> erreur;
    document doc;
};

lecture_complete lit_tout(const std::string& texte, bool a_deux_fils, bool fil_refuse = false) {
    // A threshold of 1 makes even the short texts of these tests large enough to be shared; the
    // other branch passes the usual one. The object has to outlive the call to lit_blocs, so it is
    // a named variable.
    const test::seuil_parallele_abaisse abaisse(a_deux_fils ? 1 : seuil_parallele);
    // An optional, so that the object exists only when the case asks for it and then lasts until
    // the function returns, past the read it has to affect.
    std::optional<test::sans_second_fil> sans_fil;
    if (fil_refuse) sans_fil.emplace();
    lecture_complete r;
    lit_atomes_texte(r.doc, test::texte_atomes());
    r.erreur = lit_blocs(r.doc, liste_lignes::decoupe(texte));
    return r;
}

void compare_lectures(const lecture_complete& seul, const lecture_complete& partage,
                      const std::string& nom) {
    // A fatal check in a helper leaves only this function, so the test goes on with its other
    // texts. It is needed here because the lines below use both errors once the first has one.
    ASSERT_EQ(partage.erreur.has_value(), seul.erreur.has_value()) << nom;
    if (seul.erreur) {
        EXPECT_EQ(partage.erreur->ligne, seul.erreur->ligne) << nom;
        EXPECT_EQ(partage.erreur->message, seul.erreur->message) << nom;
    }
    // Compared after an error as well: what a failed read leaves in the tables must not depend on
    // the number of threads.
    EXPECT_TRUE(partage.doc.table_base == seul.doc.table_base) << nom;
    EXPECT_TRUE(partage.doc.table_aqueux == seul.doc.table_aqueux) << nom;
    EXPECT_TRUE(partage.doc.table_mineraux == seul.doc.table_mineraux) << nom;
    EXPECT_TRUE(partage.doc.table_gazeux == seul.doc.table_gazeux) << nom;
    EXPECT_TRUE(partage.doc.table_organiques == seul.doc.table_organiques) << nom;
    EXPECT_EQ(partage.doc.ligne_version, seul.doc.ligne_version) << nom;
    EXPECT_EQ(partage.doc.ligne_date, seul.doc.ligne_date) << nom;
    EXPECT_EQ(partage.doc.date_base, seul.doc.date_base) << nom;
}

void attend_la_meme_lecture(const std::string& texte, const std::string& nom) {
    // The read by one thread is the reference for both others, so a difference always points to
    // the shared path.
    const lecture_complete seul = lit_tout(texte, false);
    compare_lectures(seul, lit_tout(texte, true), nom);
    // The shared steps when the system gives no second thread.
    compare_lectures(seul, lit_tout(texte, true, true), nom + " (sans second fil)");
}

// Returns the bytes as they are in the file, with no change to line ends. A file that cannot be
// opened gives an empty string and no error.
std::string lit_fichier_texte(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A large base is read in parts at once, each from a line that only seems to start a block.
// Whatever the text, the result must be the one reader's: the real bases, the files that once
// broke the reader, and each odd block below at every place, so that a cut falls before it,
// inside it and after it.
TEST(lit_blocs, a_deux_fils_comme_seul) {
    attend_la_meme_lecture(lit_fichier_texte(test::chemin_donnees("base.equ")), "base.equ");
    attend_la_meme_lecture(lit_fichier_texte(test::chemin_minteq()), "minteq");
    // Each file of these folders is tried, so a new sample is covered as soon as it is put there.
    for (const char* dossier : {"aller_retour", "fuzz/lecture"})
        for (const auto& f :
             std::filesystem::directory_iterator(test::chemin_donnees_tests(dossier)))
            attend_la_meme_lecture(lit_fichier_texte(f.path().string()), f.path().string());

    const struct {
        const char* nom;
        // In "fausse coupure" the synonym's value is </Element> and its closing line is <Element>.
        // A part that started there would begin in the middle of X, so the reader must notice that
        // the first part did not end at that place.
        std::string bloc;
    } cas[] = {
        {"ordinaire", bloc_aqueux("X")},
        // The closing line of an item is never looked at: here it reads as a block's start,
        // right after a line "</Element>".
        {"fausse coupure",
         lignes({"<Element>", "<Identifiant>", "X", "</Identifiant>", "<Typegenerique>", "aqueux",
                 "</Typegenerique>", "<Synonyme>", "</Element>", "<Element>", "<Composition>", "1",
                 "H[+]", "</Composition>", "<Thermo>", "</Thermo>", "</Element>"})},
        {"nombre illisible", bloc_aqueux("X", "aqueux", "1,5\nH[+]\n")},
        {"type inconnu", bloc_aqueux("X", "liquide")},
        {"fin de bloc absente",
         lignes({"<Element>", "<Identifiant>", "X", "</Identifiant>", "<Typegenerique>", "mineral",
                 "</Typegenerique>", "<Thermo>", "</Thermo>", "<Element>"})},
        // What follows "</Base>" is never read, however much there is.
        {"fin de base", lignes({"</Base>"})},
    };
    for (const auto& c : cas) {
        // Six blocks at twelve places make 72 texts, each read three times. Moving the odd block
        // through the base is what puts it on either side of a cut, without the test having to
        // know where cuts fall.
        for (int place = 0; place < 12; ++place) {
            std::string texte = entete() + base_h;
            // The other eleven blocks are ordinary and named after their place, so a record lost,
            // doubled or moved shows in the comparison. With "fin de base" at place 3, only A0 to
            // A2 may be read.
            for (int k = 0; k < 12; ++k)
                texte += k == place ? c.bloc : bloc_aqueux("A" + std::to_string(k));
            attend_la_meme_lecture(texte + "</Base>\n",
                                   std::string(c.nom) + " " + std::to_string(place));
        }
    }
}

} // namespace
} // namespace test_lecture_base
} // namespace kelvarin
