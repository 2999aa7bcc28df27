/*
 * Tests cutting a smaller base out of a document: `calcule_extraction` takes chosen elements, a
 * charge flag and species to keep by name, and returns either an `extraction` or a message
 * refusing the choice. `octets_extraction` turns an extraction, together with the document it was
 * computed from, into file bytes, and `enregistre_extraction` saves them through a scripted user.
 * Most tests share the small base in `blocs`, and `texte_sans` rebuilds its text without given
 * blocks, so the expected output is the input text minus what was left out.
 */
#include "commands/extraction.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/ecriture_base.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvarin {
namespace test_extraction {
namespace {

using test::composition;
using test::debut_bloc;
using test::entete;
using test::termes;

// A base species: its charge and its atoms, each a count and a symbol.
std::string bloc_base(std::string_view id, std::string_view charge,
                      std::initializer_list<std::pair<const char*, const char*>> atomes) {
    std::string texte = debut_bloc(id, "de_base") +
                        test::lignes({"<Charge>", charge, "</Charge>", "<Atomes constitutifs>"});
    for (const auto& [nombre, symbole] : atomes)
        texte += test::lignes({nombre, symbole});
    // The same molar mass for every base species: the tests look at which species stay and why,
    // not at this number.
    return texte + test::lignes({"</Atomes constitutifs>", "<Massemolaire>", "10",
                                 "</Massemolaire>", "</Element>"});
}

// Genre and composition are the parameters while the Log K lines are fixed, so two blocks with the
// same id and genre, like the two X further down, differ by their terms alone.
std::string bloc_forme(std::string_view id, std::string_view genre, const termes& t) {
    return debut_bloc(id, genre) + composition(t) +
           test::lignes({"<Thermo>", "<Log K>", "2", "25", "1.5", "50", "</Log K>", "</Thermo>",
                         "</Element>"});
}

// Gases get one Log K pair where the other formed species get two.
std::string bloc_gaz(std::string_view id, const termes& t) {
    return debut_bloc(id, "gazeux") + composition(t) +
           test::lignes({"<Thermo>", "<Log K>", "2", "25", "</Log K>", "</Thermo>", "</Element>"});
}

// Blocks in file order. CaHCO3[+] comes before HCO3[-] it is formed from; Carbonate_ferreux is
// made of C and O only, yet formed from FeCO3(aq); Mystere names no species.
const std::vector<std::pair<std::string, std::string>> blocs = {
    {"Ca[2+]", bloc_base("Ca[2+]", "2", {{"1", "Ca"}})},
    {"H[+]", bloc_base("H[+]", "1", {{"1", "H"}})},
    {"CO3[2-]", bloc_base("CO3[2-]", "-2", {{"1", "C"}, {"3", "O"}})},
    {"H2O", bloc_base("H2O", "0", {{"2", "H"}, {"1", "O"}})},
    {"Fe[2+]", bloc_base("Fe[2+]", "2", {{"1", "Fe"}})},
    {"Cl[-]", bloc_base("Cl[-]", "-1", {{"1", "Cl"}})},
    {"CaHCO3[+]", bloc_forme("CaHCO3[+]", "aqueux", {{"1", "Ca[2+]"}, {"1", "HCO3[-]"}})},
    {"CaCO3(aq)", bloc_forme("CaCO3(aq)", "aqueux", {{"1", "Ca[2+]"}, {"1", "CO3[2-]"}})},
    {"HCO3[-]", bloc_forme("HCO3[-]", "aqueux", {{"1", "H[+]"}, {"1", "CO3[2-]"}})},
    {"FeCO3(aq)", bloc_forme("FeCO3(aq)", "aqueux", {{"1", "Fe[2+]"}, {"1", "CO3[2-]"}})},
    {"Carbonate_ferreux",
     bloc_forme("Carbonate_ferreux", "aqueux", {{"1", "FeCO3(aq)"}, {"-1", "Fe[2+]"}})},
    {"FeCl[+]", bloc_forme("FeCl[+]", "aqueux", {{"1", "Fe[2+]"}, {"1", "Cl[-]"}})},
    {"Mystere", bloc_forme("Mystere", "aqueux", {{"1", "Inconnue"}})},
    {"Calcite", bloc_forme("Calcite", "mineral", {{"1", "CaCO3(aq)"}})},
    {"Siderite", bloc_forme("Siderite", "mineral", {{"1", "FeCO3(aq)"}})},
    {"Acetate[-]", bloc_forme("Acetate[-]", "organique", {{"1", "HCO3[-]"}})},
    {"CO2(g)", bloc_gaz("CO2(g)", {{"1", "HCO3[-]"}, {"1", "H[+]"}, {"-1", "H2O"}})},
};

// Blocks come out in the order of `blocs`, whatever the order of `retires`. An id that matches no
// block removes nothing and raises no error; it shows up as a failed comparison.
std::string texte_sans(const std::vector<std::string>& retires) {
    std::string texte = entete();
    for (const auto& [id, bloc] : blocs)
        if (std::find(retires.begin(), retires.end(), id) == retires.end()) texte += bloc;
    return texte + "</Base>\n";
}

// Base, aqueous, organic, mineral, gaseous: kept, left out.
using comptes = std::vector<std::pair<std::size_t, std::size_t>>;

// Each pair is kept then left out, so {5, 1} reads as five kept and one left out. With all of
// `blocs`, the pairs of a row add up to 6, 7, 1, 2 and 1.
comptes comptes_de(const extraction& x) {
    comptes c;
    for (const compte_table& t : x.comptes)
        c.emplace_back(t.gardees, t.ecartees);
    return c;
}

// The order is part of what is compared: by table first, then file order within a table.
// Acetate[-] is thus listed before Calcite although its block comes later, since organic species
// precede minerals.
std::vector<std::string> raisons(const extraction& x) {
    std::vector<std::string> r;
    for (const espece_ecartee& e : x.ecartees)
        r.push_back(e.identifiant + ": " + texte_raison(e));
    return r;
}

TEST(calcule_extraction, gardees_et_ecartees_par_table_avec_leur_raison) {
    const document doc = test::document_depuis(texte_sans({}));
    const struct {
        const char* nom;
        // The elements, then whether charged species are accepted, then ids to keep whatever the
        // first two say. Such an id brings what it is formed from: Calcite needs CaCO3(aq), which
        // needs Ca[2+] and CO3[2-], so the last row keeps 2 base species, 1 aqueous and 1 mineral.
        // Repeated symbols, as in the second row, change nothing.
        choix_extraction choix;
        comptes attendus;
        // One reason per species, though several may apply. An element not chosen comes before the
        // charge: in the last row H[+] is charged too but is told for H. The charge in turn comes
        // before a term left out, which is why CaCO3(aq), being neutral, is told for Ca[2+] when
        // charges are refused.
        std::vector<std::string> ecartees;
    } cas[] = {
        {"sans le fer: ce qu'il forme part, même fait des éléments choisis",
         {{"Ca", "C", "O", "H", "Cl"}, true, {}},
         {{5, 1}, {3, 4}, {1, 0}, {1, 1}, {1, 0}},
         {"Fe[2+]: élément non choisi : Fe", "FeCO3(aq): élément non choisi : Fe",
          "Carbonate_ferreux: formée à partir de « FeCO3(aq) », écartée",
          "FeCl[+]: élément non choisi : Fe", "Mystere: terme inconnu « Inconnue »",
          "Siderite: élément non choisi : Fe"}},
        {"le calcium seul manque: les espèces formées de Ca[2+] suivent, à toute profondeur",
         {{"C", "O", "H", "Fe", "Cl", "Cl", "O"}, true, {}},
         {{5, 1}, {4, 3}, {1, 0}, {1, 1}, {1, 0}},
         {"Ca[2+]: élément non choisi : Ca", "CaHCO3[+]: élément non choisi : Ca",
          "CaCO3(aq): élément non choisi : Ca", "Mystere: terme inconnu « Inconnue »",
          "Calcite: élément non choisi : Ca"}},
        {"sans la charge: les espèces neutres formées d'ions partent pour leur dépendance",
         {{"Ca", "C", "O", "H", "Fe", "Cl"}, false, {}},
         {{1, 5}, {0, 7}, {0, 1}, {0, 2}, {0, 1}},
         {"Ca[2+]: chargée (la charge n'est pas choisie)",
          "H[+]: chargée (la charge n'est pas choisie)",
          "CO3[2-]: chargée (la charge n'est pas choisie)",
          "Fe[2+]: chargée (la charge n'est pas choisie)",
          "Cl[-]: chargée (la charge n'est pas choisie)",
          "CaHCO3[+]: chargée (la charge n'est pas choisie)",
          "CaCO3(aq): formée à partir de « Ca[2+] », écartée",
          "HCO3[-]: chargée (la charge n'est pas choisie)",
          "FeCO3(aq): formée à partir de « Fe[2+] », écartée",
          // FeCO3(aq) less Fe[2+] is CO3[2-] again: its own charge is what it is told for.
          "Carbonate_ferreux: chargée (la charge n'est pas choisie)",
          "FeCl[+]: chargée (la charge n'est pas choisie)", "Mystere: terme inconnu « Inconnue »",
          "Acetate[-]: chargée (la charge n'est pas choisie)",
          "Calcite: formée à partir de « CaCO3(aq) », écartée",
          "Siderite: formée à partir de « FeCO3(aq) », écartée",
          "CO2(g): formée à partir de « HCO3[-] », écartée"}},
        {"garder une espèce neutre sans la charge garde les ions dont elle est formée",
         {{"Ca", "C", "O"}, false, {"Calcite"}},
         {{2, 4}, {1, 6}, {0, 1}, {1, 1}, {0, 1}},
         {"H[+]: élément non choisi : H", "H2O: élément non choisi : H",
          "Fe[2+]: élément non choisi : Fe", "Cl[-]: élément non choisi : Cl",
          "CaHCO3[+]: élément non choisi : H", "HCO3[-]: élément non choisi : H",
          "FeCO3(aq): élément non choisi : Fe",
          "Carbonate_ferreux: chargée (la charge n'est pas choisie)",
          "FeCl[+]: éléments non choisis : Cl, Fe", "Mystere: terme inconnu « Inconnue »",
          "Acetate[-]: élément non choisi : H", "Siderite: élément non choisi : Fe",
          // HCO3[-] + H[+] - H2O is CO2: made of C and O, it goes with HCO3[-].
          "CO2(g): formée à partir de « HCO3[-] », écartée"}},
    };
    for (const auto& c : cas) {
        const auto r = calcule_extraction(doc, c.choix);
        ASSERT_TRUE(std::holds_alternative<extraction>(r)) << c.nom;
        // A reference into `r`, which must stay alive while `x` is used.
        const extraction& x = std::get<extraction>(r);
        // The counts cover the species kept and the list below covers those left out, so a species
        // lost without a reason would fail one of the two.
        EXPECT_EQ(comptes_de(x), c.attendus) << c.nom;
        EXPECT_EQ(raisons(x), c.ecartees) << c.nom;
    }
}

// A choice that cannot be honoured gives a message and no partial extraction. Symbols are matched
// with their case: "ca" is unknown, and "Ca" is merely suggested.
TEST(calcule_extraction, choix_refuses_avec_ce_qui_manque) {
    const document doc = test::document_depuis(texte_sans({}));
    const struct {
        choix_extraction choix;
        // Pieces, not the whole message, so wording around them may change. The row with "</Base>"
        // expects the first two unknown symbols, with the line break inside the second kept as it
        // is.
        std::vector<std::string> morceaux; // pieces of the message's text and detail
    } cas[] = {
        {{{}, true, {}}, {"Aucun élément choisi"}},
        {{{"ca", "C"}, true, {}}, {"Élément inconnu : « ca »", "voulez-vous dire « Ca »"}},
        {{{"Ca", ""}, true, {}}, {"Symbole vide dans la liste des éléments."}},
        {{{"Xx", "Ca\nO", "</Base>"}, true, {}}, {"Éléments inconnus : « Xx », « Ca\nO »"}},
        {{{"Ca", "C", "O"}, true, {"Inexistante"}}, {"« Inexistante »"}},
        // Siderite needs Fe, through FeCO3(aq) and Fe[2+]: the element and its carriers named.
        {{{"Ca", "C", "O", "H"}, true, {"Siderite"}},
         {"« Siderite »", "Fe", "« Fe[2+] »", "« FeCO3(aq) »"}},
        {{{"Ca", "C", "O", "H", "Fe"}, true, {"Mystere"}}, {"« Mystere »", "« Inconnue »"}},
    };
    for (const auto& c : cas) {
        const auto r = calcule_extraction(doc, c.choix);
        ASSERT_TRUE(std::holds_alternative<message_utilisateur>(r)) << c.morceaux.front();
        const message_utilisateur& m = std::get<message_utilisateur>(r);
        // Text and detail are searched as one string, so a piece may move from one to the other
        // without breaking the test.
        for (const std::string& morceau : c.morceaux)
            EXPECT_NE((m.texte + "\n" + m.detail).find(morceau), std::string::npos)
                << morceau << " dans " << m.texte << " / " << m.detail;
    }
}

TEST(octets_extraction, blocs_gardes_octet_pour_octet_dans_l_ordre_du_fichier) {
    const document doc = test::document_depuis(texte_sans({}));
    // Keeping H and O alone leaves two of the seventeen blocks, H[+] and H2O: the fifteen others
    // are listed as removed.
    const struct {
        choix_extraction choix;
        std::vector<std::string> retires;
    } cas[] = {
        {{{"Ca", "C", "O", "H", "Cl"}, true, {}},
         {"Fe[2+]", "FeCO3(aq)", "Carbonate_ferreux", "FeCl[+]", "Mystere", "Siderite"}},
        {{{"H", "O"}, true, {}},
         {"Ca[2+]", "CO3[2-]", "Fe[2+]", "Cl[-]", "CaHCO3[+]", "CaCO3(aq)", "HCO3[-]", "FeCO3(aq)",
          "Carbonate_ferreux", "FeCl[+]", "Mystere", "Calcite", "Siderite", "Acetate[-]",
          "CO2(g)"}},
    };
    for (const auto& c : cas) {
        // std::get throws if the choice was refused, which stops the test here instead of carrying
        // on with a wrong alternative.
        const extraction x = std::get<extraction>(calcule_extraction(doc, c.choix));
        const auto octets = octets_extraction(doc, x);
        ASSERT_TRUE(std::holds_alternative<std::string>(octets));
        // The version lines and the header as they were: nothing is stamped.
        EXPECT_EQ(std::get<std::string>(octets), texte_sans(c.retires));
    }
}

// A chain formed each from the one before, made of Ca alone but rooted in Fe[2+]: the closure,
// the check of the values and the write walk it without recursion.
TEST(octets_extraction, chaine_de_cent_mille_especes_sans_debordement) {
    constexpr int n = 100000;
    // E0 is Ca[2+] + Fe[2+] - Fe[2+]: its net content is Ca alone, but Fe[2+] is still among its
    // terms. Each later E takes one of the one before it, so the whole chain has the content of
    // Ca[2+] and depends on Fe[2+] through up to a hundred thousand steps.
    std::string texte =
        entete() + bloc_base("Ca[2+]", "2", {{"1", "Ca"}}) +
        bloc_base("Fe[2+]", "2", {{"1", "Fe"}}) +
        bloc_forme("E0", "aqueux", {{"1", "Ca[2+]"}, {"1", "Fe[2+]"}, {"-1", "Fe[2+]"}});
    for (int k = 1; k < n; ++k) {
        const std::string precedente = "E" + std::to_string(k - 1);
        // The composition is given a raw pointer, so `precedente` is a named string that lives
        // through the call.
        texte += bloc_forme("E" + std::to_string(k), "aqueux", {{"1", precedente.c_str()}});
    }
    texte += "</Base>\n";
    const document doc = test::document_depuis(texte);
    {
        // With both elements chosen nothing leaves, and the bytes must equal the input text. The
        // inner scope releases this extraction and its large output before the second one is
        // computed.
        const extraction x =
            std::get<extraction>(calcule_extraction(doc, {{"Ca", "Fe"}, true, {}}));
        EXPECT_EQ(comptes_de(x), (comptes{{2, 0}, {n, 0}, {0, 0}, {0, 0}, {0, 0}}));
        const auto octets = octets_extraction(doc, x);
        ASSERT_TRUE(std::holds_alternative<std::string>(octets));
        EXPECT_EQ(std::get<std::string>(octets), texte);
    }
    const extraction x = std::get<extraction>(calcule_extraction(doc, {{"Ca"}, true, {}}));
    // Without Fe, only Ca[2+] stays. Fe[2+] goes for its element, and the n links E0 to E99999
    // follow one after the other, though none has Fe in its net content.
    EXPECT_EQ(comptes_de(x), (comptes{{1, 1}, {0, n}, {0, 0}, {0, 0}, {0, 0}}));
    // Index 0 is Fe[2+] itself, the base table coming first; index 1 is E0, the first species to
    // go for its term.
    EXPECT_EQ(texte_raison(x.ecartees[1]), "formée à partir de « Fe[2+] », écartée");
    // The last link is E99999, told for E99998, hence n - 2: the reason names the direct term, not
    // the root of the chain.
    EXPECT_EQ(texte_raison(x.ecartees.back()),
              "formée à partir de « E" + std::to_string(n - 2) + " », écartée");
    ASSERT_TRUE(std::holds_alternative<std::string>(octets_extraction(doc, x)));
}

// Terms count by the species the reader resolved them to: of two aqueous X, the first is the
// one a term names. Dropping the second takes nothing with it; dropping the first takes its
// users, which the second would otherwise adopt with other values. Species in a cycle were never
// computed and are left out, said so.
TEST(calcule_extraction, homonymes_et_cycles_suivent_la_resolution_du_lecteur) {
    // A and B name each other, which makes the cycle. Y stands before both X blocks added below,
    // so its term is resolved to a block further down the file.
    const std::string base =
        bloc_base("Ca[2+]", "2", {{"1", "Ca"}}) + bloc_base("Fe[2+]", "2", {{"1", "Fe"}}) +
        bloc_forme("A", "aqueux", {{"1", "B"}}) + bloc_forme("B", "aqueux", {{"1", "A"}}) +
        bloc_forme("Y", "aqueux", {{"1", "X"}});
    // Ids alone do not tell the two X apart, but the rest of the list does. In the first row Y
    // uses the X made from Ca[2+] and stays, and the X made from Fe[2+] leaves alone. In the
    // second row Y uses the X made from Fe[2+], so its content is Fe and it leaves for that
    // element, although an X made from Ca[2+] is kept.
    const struct {
        const char* nom;
        std::string blocs;
        std::vector<std::string> ecartees;
    } cas[] = {
        {"le X gardé est celui que nomme Y",
         base + bloc_forme("X", "aqueux", {{"1", "Ca[2+]"}}) +
             bloc_forme("X", "aqueux", {{"1", "Fe[2+]"}}),
         {"Fe[2+]: élément non choisi : Fe", "A: non calculée (réactions en boucle)",
          "B: non calculée (réactions en boucle)", "X: élément non choisi : Fe"}},
        {"le X écarté est celui que nomme Y",
         base + bloc_forme("X", "aqueux", {{"1", "Fe[2+]"}}) +
             bloc_forme("X", "aqueux", {{"1", "Ca[2+]"}}),
         {"Fe[2+]: élément non choisi : Fe", "A: non calculée (réactions en boucle)",
          "B: non calculée (réactions en boucle)", "Y: élément non choisi : Fe",
          "X: élément non choisi : Fe"}},
    };
    for (const auto& c : cas) {
        const document doc = test::document_depuis(entete() + c.blocs + "</Base>\n");
        const auto r = calcule_extraction(doc, {{"Ca"}, true, {}});
        ASSERT_TRUE(std::holds_alternative<extraction>(r)) << c.nom;
        const extraction& x = std::get<extraction>(r);
        EXPECT_EQ(raisons(x), c.ecartees) << c.nom;
        // The write has to succeed as well, so what is kept must still make a consistent base
        // despite the shared name and the cycle taken out.
        EXPECT_TRUE(std::holds_alternative<std::string>(octets_extraction(doc, x))) << c.nom;
    }
}

// googletest builds a new fixture for each test, so each gets its own folder, which QTemporaryDir
// deletes when the fixture is destroyed.
class enregistrement : public ::testing::Test {
  protected:
    QTemporaryDir dossier;
    std::string chemin(const char* nom) const { return dossier.filePath(nom).toStdString(); }
    // A file that cannot be opened gives an empty string and no error, so comparing with a
    // non-empty text also proves that the file exists.
    static std::string lit(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(enregistrement, ecrit_sans_toucher_a_la_base_et_demande_avant_d_ecraser) {
    const std::string source = chemin("source.equ");
    std::ofstream(source, std::ios::binary) << texte_sans({});
    document doc;
    // Loaded from a real file instead of through `document_depuis`, because the own-file refusal
    // below depends on the document knowing the path it came from.
    ASSERT_FALSE(charge_document(doc, test::chemin_donnees("atomes.ato"), source).fatal());
    // Lines and revision are noted before the extraction is computed, so the checks at the end
    // cover the computation as well as the saves.
    const auto lignes_avant = doc.lignes_base.vers_vecteur();
    const auto revision = doc.revision;
    const extraction x =
        std::get<extraction>(calcule_extraction(doc, {{"Ca", "C", "O", "H"}, true, {}}));
    // The choice has neither Fe nor Cl: Cl[-] goes along with the iron species, Siderite included,
    // and Mystere goes for its unknown term, seven blocks in all.
    const std::string attendu = texte_sans(
        {"Fe[2+]", "Cl[-]", "FeCO3(aq)", "Carbonate_ferreux", "FeCl[+]", "Mystere", "Siderite"});

    const std::string sortie = chemin("sous.equ");
    test::interlocuteur_script qui;
    qui.fichiers_sauvegarde = {sortie};
    EXPECT_EQ(enregistre_extraction(doc, x, qui), issue_sauvegarde::ecrite);
    EXPECT_EQ(lit(sortie), attendu);
    // The destination did not exist yet, so no question may be put to the user.
    EXPECT_TRUE(qui.confirmations_demandees.empty());

    // Now it exists: asked, and kept when the user says no.
    std::ofstream(sortie, std::ios::binary) << "ancien";
    qui.fichiers_sauvegarde = {sortie};
    qui.reponses_confirmation = {false};
    EXPECT_EQ(enregistre_extraction(doc, x, qui), issue_sauvegarde::abandonnee);
    EXPECT_EQ(lit(sortie), "ancien");
    qui.fichiers_sauvegarde = {sortie};
    qui.reponses_confirmation = {true};
    // The same destination with a yes this time: the old content is replaced whole, as the
    // comparison with `attendu` shows.
    EXPECT_EQ(enregistre_extraction(doc, x, qui), issue_sauvegarde::ecrite);
    EXPECT_EQ(lit(sortie), attendu);

    // The base's own file, under any spelling of its path, is never replaced.
    qui.fichiers_sauvegarde = {dossier.path().toStdString() + "/./source.equ"};
    // The answer is set to yes so that the refusal cannot pass for the user's own no. The "./"
    // makes the path differ as text from the one the document holds, which a plain string
    // comparison would miss.
    qui.reponses_confirmation = {true};
    EXPECT_EQ(enregistre_extraction(doc, x, qui), issue_sauvegarde::echouee);
    EXPECT_EQ(qui.messages_affiches.back().texte,
              "La sous-base ne peut pas remplacer le fichier de la base.");
    EXPECT_EQ(lit(source), texte_sans({}));

    // A folder that does not exist: refused, nothing written.
    qui.fichiers_sauvegarde = {chemin("absent/sous.equ")};
    // `echouee` is a save that was refused or could not be done, while `abandonnee` above is the
    // user's no. The missing folder must not be created on the way.
    EXPECT_EQ(enregistre_extraction(doc, x, qui), issue_sauvegarde::echouee);
    EXPECT_FALSE(std::filesystem::exists(chemin("absent")));

    EXPECT_EQ(doc.lignes_base.vers_vecteur(), lignes_avant);
    EXPECT_EQ(doc.revision, revision);
    // The document stays attached to its source: writing a sub-base is not a "save as", and the
    // lines and the revision are unchanged too.
    EXPECT_EQ(doc.nom_fichier_base, source);
    // Five saves have run by now, two written, one abandoned and two failed; a count of 0 shows
    // that the busy cursor was released on each of these paths.
    EXPECT_EQ(qui.curseur_occupe_actif, 0);
}

TEST(elements_de_la_base, numeros_atomiques_croissants) {
    const document doc = test::document_depuis(texte_sans({}));
    // H, C, O, Cl, Ca and Fe, each listed once however many species contain it, and sorted by
    // number: in the file Ca comes first. Mystere, whose term is unknown, adds nothing.
    EXPECT_EQ(elements_de_la_base(doc), (std::vector<entier>{1, 6, 8, 17, 20, 26}));
}

} // namespace
} // namespace test_extraction
} // namespace kelvarin
