/*
 * Edits a small base held in memory and checks that its lines, its records and its identifier list
 * stay in step. The usual path is to read the text afresh, find a species by table and position,
 * apply an edit, then compare the lines, run verifie_coherence and often read the written bytes
 * back. A refused edit must return a message and leave the lines alone. Recorded edits go through
 * a journal that is filled while a scoped recorder lives; undoing it yields the journal that
 * redoes them.
 */
#include "commun/fixtures.hpp"
#include "model/blocs.hpp"
#include "formats/coherence.hpp"
#include "formats/ecriture_base.hpp"
#include "model/edition.hpp"
#include "model/edition_lignes.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin {
namespace test_edition {
namespace {

using test::lignes;

// A small base: H[+] and Ca[2+] are building blocks; CaOH[+] has every optional item; the solid
// has two log K pairs for 25; the organic species has no "<Genre>" and a synonym whose text is a
// tag; the last block of the base is the gas.
std::string base_edition() {
    // The tests rely on the order of these blocks for their positions: H[+] is 1 and Ca[2+] is 2
    // among the building blocks, and CaOH[+], Chaux(s), Acetate[-] and CaOH(g) are each 1 in their
    // own table. A new block placed before one of the same kind shifts those numbers.
    return test::entete() +
           lignes({"<Element>", "<Identifiant>", "H[+]", "</Identifiant>", "<Typegenerique>",
                   "de_base", "</Typegenerique>", "<Charge>", "1", "</Charge>",
                   "<Atomes constitutifs>", "1", "H", "</Atomes constitutifs>", "<Massemolaire>",
                   "1.008", "</Massemolaire>", "</Element>"}) +
           lignes({"<Element>", "<Identifiant>", "Ca[2+]", "</Identifiant>", "<Typegenerique>",
                   "de_base", "</Typegenerique>", "<Synonyme>", "Ca[2+]", "</Synonyme>", "<Charge>",
                   "2", "</Charge>", "<Representant de l'element>", "Ca",
                   "</Representant de l'element>", "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "CaOH[+]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "aqueux",
                   "</Typegenerique>",
                   "  <Synonyme> (ancien)",
                   "hydroxyde",
                   "</Synonyme>",
                   "<Soustype>",
                   "complexe",
                   "</Soustype>",
                   "<Charge>",
                   "1",
                   "</Charge>",
                   "<Conductivite>",
                   "40",
                   "</Conductivite>",
                   "<Formulebrute>",
                   "Ca[2+]",
                   "</Formulebrute>",
                   "<Composition>",
                   "1",
                   "Ca[2+]",
                   "-1",
                   "H[+]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "-12.8",
                   "25",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "Chaux(s)",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "mineral",
                   "</Typegenerique>",
                   "<Composition>",
                   "1",
                   "CaOH[+]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "1",
                   "25",
                   "3",
                   "20",
                   "5",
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
                   "<Synonyme>",
                   "<Charge>",
                   "</Synonyme>",
                   "<Composition>",
                   "1",
                   "H[+]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "2",
                   "20",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>", "<Identifiant>", "CaOH(g)", "</Identifiant>", "<Typegenerique>",
                   "gazeux", "</Typegenerique>", "<Composition>", "1", "CaOH[+]", "</Composition>",
                   "<Thermo>", "<Log K>", "0", "25", "</Log K>", "</Thermo>", "</Element>"}) +
           "</Base>\n";
}

// Where a species is: a table code and a position counted from 1 in that table. Position 0 goes
// with table_aucune and means not found.
struct position_espece {
    entier table;
    entier position;
};

// Tries the five tables in the order listed and stops at the first exact match, so of two species
// with one identifier it gives the one in the earlier table.
position_espece ou(const document& doc, std::string_view id) {
    for (entier code :
         {table_de_base, table_aqueuse, table_minerale, table_organique, table_gazeuse}) {
        // indice_exact gives a position from 1, and 0 when the identifier is absent, which is why
        // the result can serve as the condition.
        const entier p =
            avec_table(doc, code, [&](const auto& t, entier) { return indice_exact(t, id); });
        if (p) return {code, p};
    }
    return {table_aucune, 0};
}

// Reads the block through the range stored in the record, so a range that an edit failed to move
// shows up as wrong text. The species must exist: position 0 would index before the first record.
std::vector<std::string> lignes_du_bloc(const document& doc, std::string_view id) {
    const auto [table, position] = ou(doc, id);
    const bloc_lignes b = avec_table(doc, table, [&](const auto& t, entier) {
        return t[static_cast<std::size_t>(position - 1)].bloc;
    });
    return doc.lignes_base.copie(b.debut, b.fin - b.debut + 1);
}

// Everything an edit may change, compared whole.
void attend_egaux(const document& a, const document& b, const std::string& contexte) {
    // The context names the case and the direction, undone or redone, since one failed comparison
    // alone would not tell them apart.
    EXPECT_EQ(a.lignes_base, b.lignes_base) << contexte;
    EXPECT_EQ(a.liste_identifiants, b.liste_identifiants) << contexte;
    EXPECT_TRUE(a.table_base == b.table_base) << contexte;
    EXPECT_TRUE(a.table_aqueux == b.table_aqueux) << contexte;
    EXPECT_TRUE(a.table_mineraux == b.table_mineraux) << contexte;
    EXPECT_TRUE(a.table_gazeux == b.table_gazeux) << contexte;
    EXPECT_TRUE(a.table_organiques == b.table_organiques) << contexte;
}

// The expected lists fix the order as well as the set of items. The log K comes before the
// "<Thermo>" that encloses it, and for the gas no thermo item is listed although its block has the
// line.
TEST(items_du_bloc, comme_le_lecteur_les_lit) {
    const document doc = test::document_depuis(base_edition());
    struct cas {
        const char* espece;
        std::vector<std::string_view> balises;
    };
    for (const cas& c : std::vector<cas>{
             {"H[+]", {balises::charge, balises::atomes, balises::masse_molaire}},
             {"Ca[2+]", {balises::synonyme, balises::charge, balises::representant}},
             // a tag found only by containment is an item all the same
             {"CaOH[+]",
              {balises::synonyme, balises::soustype, balises::charge, balises::conductivite,
               balises::formule, balises::composition, balises::log_k, balises::thermo}},
             {"Chaux(s)", {balises::composition, balises::log_k, balises::thermo}},
             // a synonym whose value is a tag's text is no "<Charge>" item
             {"Acetate[-]",
              {balises::synonyme, balises::composition, balises::log_k, balises::thermo}},
             {"CaOH(g)", {balises::composition, balises::log_k}}}) {
        const auto [table, position] = ou(doc, c.espece);
        const bloc_lignes b = avec_table(doc, table, [&](const auto& t, entier) {
            return t[static_cast<std::size_t>(position - 1)].bloc;
        });
        std::vector<std::string_view> trouvees;
        for (const item_bloc& item : items_du_bloc(doc.lignes_base, b)) {
            trouvees.push_back(item.balise);
            // Both bounds are inclusive, so an item may end on the last line of its block but not
            // run into the next one.
            EXPECT_LE(item.derniere, b.fin) << c.espece;
        }
        EXPECT_EQ(trouvees, c.balises) << c.espece;
    }
}

// Pairs are stored value first, then temperature. The solid has 1 at 25, 3 at 20 and 5 at 25, so
// the line found holds "5", the same value as the record.
TEST(ligne_log_k_25, la_derniere_paire_a_25_celle_que_le_lecteur_garde) {
    const document doc = test::document_depuis(base_edition());
    const auto l = ligne_log_k_25(doc.lignes_base, doc.table_mineraux[0].bloc);
    ASSERT_TRUE(l);
    EXPECT_EQ(doc.lignes_base[*l], "5");
    EXPECT_EQ(doc.table_mineraux[0].log_k, 5);
    // The organic species has one pair, at 20, so there is no line to return.
    EXPECT_FALSE(ligne_log_k_25(doc.lignes_base, doc.table_organiques[0].bloc));
}

// A field edit on a block that has the item writes its value line; on one that lacks it, the
// item goes where the kind's item order puts it, so that the block reads back.
TEST(modifie_champ, remplace_ou_insere_a_sa_place) {
    using edition = std::optional<message_utilisateur> (*)(document&, entier, entier,
                                                           std::string_view);
    struct cas {
        const char* espece;
        edition edite;
        std::string_view balise;
        std::vector<std::string> attendu_autour; // the three lines from the tag on
    };
    // The first case replaces a value and must keep the odd tag line as it is; the others insert a
    // whole item of three lines. "9" serves for names and numbers alike and occurs nowhere else in
    // the base as a line.
    const std::vector<cas> table = {
        {"CaOH[+]", modifie_synonyme, balises::synonyme,
         {"  <Synonyme> (ancien)", "9", "</Synonyme>"}},
        {"Chaux(s)", modifie_synonyme, balises::synonyme, {"<Synonyme>", "9", "</Synonyme>"}},
        {"Acetate[-]", modifie_formule, balises::formule,
         {"<Formulebrute>", "9", "</Formulebrute>"}},
        {"H[+]", modifie_rayon, balises::rayon, {"<Rayon>", "9", "</Rayon>"}},
        // the last block of the base
        {"CaOH(g)", modifie_synonyme, balises::synonyme, {"<Synonyme>", "9", "</Synonyme>"}},
    };
    for (const cas& c : table) {
        document doc = test::document_depuis(base_edition());
        const auto [code, position] = ou(doc, c.espece);
        ASSERT_EQ(c.edite(doc, code, position, "9"), std::nullopt) << c.espece;
        const std::vector<std::string> bloc = lignes_du_bloc(doc, c.espece);
        // Looks for the exact tag line, extra blanks and text included, so a tag line rewritten in
        // its plain form would not be found.
        const auto debut = std::find(bloc.begin(), bloc.end(), c.attendu_autour[0]);
        ASSERT_NE(debut, bloc.end()) << c.espece;
        EXPECT_EQ(std::vector<std::string>(debut, debut + 3), c.attendu_autour) << c.espece;
        // Checked after each edit because an insertion moves the blocks that follow, and their
        // stored ranges must move with them.
        EXPECT_EQ(verifie_coherence(doc), std::nullopt) << c.espece;
        // The lines read back with the value where the reader expects the item.
        const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
        // Looked up again in the document read back, so nothing rests on the position held before
        // the edit.
        const auto [code_relu, position_relu] = ou(relu, c.espece);
        const std::string valeur = avec_table(relu, code_relu, [&](const auto& t, entier) {
            const auto& e = t[static_cast<std::size_t>(position_relu - 1)];
            if (c.balise == balises::synonyme) return e.synonyme.str();
            // avec_table instantiates this lambda for each kind of record, and not all kinds need
            // have the member. The requires test drops the access where it does not exist; a plain
            // if would still have to compile.
            if constexpr (requires { e.formule_brute; })
                if (c.balise == balises::formule) return e.formule_brute.str();
            if constexpr (requires { e.rayon; })
                if (c.balise == balises::rayon) return decimal(e.rayon);
            return std::string();
        });
        EXPECT_EQ(valeur, "9") << c.espece;
        // Every other block is untouched.
        const document avant = test::document_depuis(base_edition());
        for (const char* autre : {"H[+]", "Ca[2+]", "CaOH[+]", "Chaux(s)", "Acetate[-]", "CaOH(g)"})
            if (std::string_view(autre) != c.espece) {
                // Compared as text through each document's own ranges, since the line numbers of
                // later blocks differ by three after an insertion.
                EXPECT_EQ(lignes_du_bloc(doc, autre), lignes_du_bloc(avant, autre)) << autre;
            }
        // The same value again changes nothing and records nothing.
        const liste_lignes apres = doc.lignes_base;
        // The first edit has already raised the revision, so it is saved here, after that edit,
        // and the repeated edit is measured against it.
        const auto revision = doc.revision;
        EXPECT_EQ(c.edite(doc, code, position, "9"), std::nullopt) << c.espece;
        EXPECT_EQ(doc.lignes_base, apres) << c.espece;
        EXPECT_EQ(doc.revision, revision) << c.espece;
    }
    document doc = test::document_depuis(base_edition());
    // The refusal depends on the kind of species and not on the text: "9" is accepted for H[+]
    // above.
    EXPECT_NE(modifie_rayon(doc, table_minerale, 1, "9"), std::nullopt)
        << "a solid has no diameter: nothing written";
    EXPECT_EQ(doc.lignes_base, test::document_depuis(base_edition()).lignes_base);
}

// Every text a user can type meets the same check on every field edit: nothing reaches the
// lines, and the base still reads back as it was.
TEST(modifie_champ, textes_hostiles_refuses) {
    // The length 3 is needed to keep the null byte inside the string. The literal is split after
    // "\xff" because the B that follows is a hexadecimal digit and would be read as part of the
    // escape.
    const std::vector<std::string> hostiles = {"Calc\nite", "Ca\rCO3", std::string("a\0b", 3),
                                               "Ca\xff" "Br2", "</Base>", "x <Element> y",
                                               "<Thermo>", " ", ""};
    using edition = std::function<std::optional<message_utilisateur>(document&, std::string_view)>;
    // Each entry fixes the table and position and leaves the text open, so the same list of texts
    // can go through all of these functions. The formula goes to the solid, which has none yet,
    // while the synonym and conductivity replace existing values.
    const std::vector<std::pair<const char*, edition>> portes = {
        {"synonyme", [](document& d, std::string_view t) { return modifie_synonyme(d, table_aqueuse, 1, t); }},
        {"formule", [](document& d, std::string_view t) { return modifie_formule(d, table_minerale, 1, t); }},
        {"conductivite",
         [](document& d, std::string_view t) { return modifie_conductivite(d, table_aqueuse, 1, t); }},
        {"rayon", [](document& d, std::string_view t) { return modifie_rayon(d, table_aqueuse, 1, t); }},
        {"log K", [](document& d, std::string_view t) { return modifie_log_k(d, table_aqueuse, 1, t); }},
        {"identifiant",
         [](document& d, std::string_view t) {
             return renomme_espece(d, table_aqueuse, 1, std::string(t));
         }},
    };
    const document origine = test::document_depuis(base_edition());
    for (const auto& [porte, edite] : portes)
        for (const std::string& texte : hostiles) {
            // A fresh document for each text, so that one wrongly accepted value cannot upset the
            // comparisons that follow.
            document doc = test::document_depuis(base_edition());
            // A message alone does not prove a refusal, since an edit may succeed and still inform
            // the user; the unchanged lines and revision below settle it.
            EXPECT_NE(edite(doc, texte), std::nullopt) << porte << " « " << texte << " »";
            EXPECT_EQ(doc.lignes_base, origine.lignes_base) << porte << " « " << texte << " »";
            EXPECT_EQ(doc.revision, origine.revision) << porte;
        }
}

// The door rules by what a field holds: blanks pasted around a number or a name are dropped
// (and the value shown again is no change at all: no line, no undo step, no modified mark);
// names refuse tabs and invisible characters; numbers refuse what a double cannot hold.
TEST(modifie_champ, valeurs_hostiles_par_porte) {
    using edition = std::function<std::optional<message_utilisateur>(document&, std::string_view)>;
    // The edits are named objects because the table of cases below keeps pointers to them; they
    // must outlive it.
    const edition conductivite = [](document& d, std::string_view t) {
        return modifie_conductivite(d, table_aqueuse, 1, t);
    };
    const edition log_k = [](document& d, std::string_view t) {
        return modifie_log_k(d, table_aqueuse, 1, t);
    };
    // The text is the log K of a new pair at 60, a temperature the block does not have yet.
    const edition paire = [](document& d, std::string_view t) {
        return ajoute_paire_log_k(d, table_aqueuse, 1, "60", t);
    };
    // The reverse of the previous edit: the text is the temperature and the log K is fixed at 1,
    // so each half of a pair has its own check.
    const edition temperature = [](document& d, std::string_view t) {
        return ajoute_paire_log_k(d, table_aqueuse, 1, t, "1");
    };
    const edition enthalpie = [](document& d, std::string_view t) {
        return modifie_enthalpie(d, table_aqueuse, 1, t);
    };
    const edition formule = [](document& d, std::string_view t) {
        return modifie_formule(d, table_aqueuse, 1, t);
    };
    const edition identifiant = [](document& d, std::string_view t) {
        return renomme_espece(d, table_aqueuse, 1, std::string(t));
    };
    // Three outcomes: accepted with nothing to change, refused with a message, or written. The
    // first two leave the same document and differ only in the message.
    enum class effet { aucun, refus, ecrit };
    // CaOH[+] starts with conductivity 40 and log K -12.8, so " 40" and "-12.8 " are no change
    // once trimmed. For log K the limit is tighter than what a double can hold: 1e308 is finite
    // yet refused, while -3e304 is written. Blanks around a name are dropped, but a tab within it
    // is a refusal.
    const struct {
        const char* porte;
        const edition* edite;
        std::string texte;
        effet attendu;
        const char* ligne = nullptr; // the line written, for `ecrit`
    } cas[] = {
        {"conductivité", &conductivite, " 40", effet::aucun},
        {"conductivité", &conductivite, "40 \t", effet::aucun},
        {"conductivité", &conductivite, " 41 ", effet::ecrit, "41"},
        {"conductivité", &conductivite, "1e400", effet::refus},
        {"conductivité", &conductivite, "-1e4000", effet::refus},
        {"log K", &log_k, "-12.8 ", effet::aucun},
        {"log K", &log_k, "\t-12.8", effet::aucun},
        {"log K", &log_k, "1e999", effet::refus},
        {"log K", &log_k, "1e308", effet::refus},
        {"log K", &log_k, "-3e304", effet::ecrit, "-3e304"},
        {"log K à 60 °C", &paire, "1e400", effet::refus},
        {"log K à 60 °C", &paire, " 2 ", effet::ecrit, "2"},
        {"température", &temperature, "1e400", effet::refus},
        {"enthalpie", &enthalpie, "1e4000", effet::refus},
        {"enthalpie", &enthalpie, " -5 ", effet::ecrit, "-5"},
        {"formule", &formule, "Ca[2+] ", effet::aucun},
        {"formule", &formule, "Ca\t[2+]", effet::refus},
        {"identifiant", &identifiant, " CaOH[+] ", effet::aucun},
        {"identifiant", &identifiant, "CaOH[+]\t", effet::aucun},
        {"identifiant", &identifiant, " CaOH2 ", effet::ecrit, "CaOH2"},
        {"identifiant", &identifiant, "Ca\tOH", effet::refus},
        {"identifiant", &identifiant, "CaOH\u200B[+]", effet::refus},
        {"identifiant", &identifiant, "\u202ECaOH", effet::refus},
        {"identifiant", &identifiant, "CaOH\u2069", effet::refus},
        {"identifiant", &identifiant, "Ca\x1bOH", effet::refus},
    };
    const document origine = test::document_depuis(base_edition());
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.porte) + " « " + c.texte + " »");
        document doc = test::document_depuis(base_edition());
        journal_edition journal;
        std::optional<message_utilisateur> refus;
        {
            // Records the edits made to doc while it is in scope. The braces end the recording
            // before the journal is examined.
            enregistre_dans ecoute(doc, journal);
            refus = (*c.edite)(doc, c.texte);
        }
        // Holds for all three outcomes: a message if and only if a refusal is expected.
        EXPECT_EQ(refus.has_value(), c.attendu == effet::refus);
        if (c.attendu != effet::ecrit) {
            EXPECT_EQ(doc.lignes_base, origine.lignes_base);
            EXPECT_EQ(doc.revision, origine.revision);
            // An edit that changes nothing must leave no undo step either, or the user would undo
            // without seeing any effect.
            EXPECT_TRUE(journal.vide());
            // Also keeps the comparison with c.ligne below from being reached while it is null.
            continue;
        }
        EXPECT_EQ(verifie_coherence(doc), std::nullopt);
        // The rename is the one written case that changes the identifier, so its block has to be
        // looked up under the new name.
        const std::vector<std::string> bloc =
            lignes_du_bloc(doc, c.ligne == std::string("CaOH2") ? "CaOH2" : "CaOH[+]");
        // Matches a whole line, so " 41 " must have been written as "41" with its blanks gone.
        EXPECT_NE(std::find(bloc.begin(), bloc.end(), c.ligne), bloc.end());
    }
}

TEST(retire_item, trois_lignes_et_rien_d_autre) {
    document doc = test::document_depuis(base_edition());
    // The first call finds "complexe" and removes it; the second finds no item and returns false,
    // as does the call for the organic species, which never had a "<Genre>".
    EXPECT_TRUE(retire_item(doc, table_aqueuse, 1, balises::soustype));
    EXPECT_FALSE(retire_item(doc, table_aqueuse, 1, balises::soustype));
    EXPECT_FALSE(retire_item(doc, table_organique, 1, balises::genre));
    // The tag, the value and the closing tag make three lines; the refused calls must not have
    // removed more.
    EXPECT_EQ(doc.lignes_base.size(), test::document_depuis(base_edition()).lignes_base.size() - 3);
    // Read back from the bytes, so the absence of the item in the file is what gives
    // sous_type_aucun.
    EXPECT_EQ(test::document_depuis(octets_lignes(doc.lignes_base)).table_aqueux[0].sous_type,
              sous_type_aucun);
}

TEST(remplace_reaction, paires_entre_les_lignes_de_composition) {
    document doc = test::document_depuis(base_edition());
    // Each term carries the coefficient, the identifier, and the table and position of the species
    // it names. One third has no finite decimal form, which brings out the rounding when it is
    // written.
    const array_composeurs termes = {{1, "Ca[2+]", table_de_base, 2},
                                     {-1, "H[+]", table_de_base, 1},
                                     {1.0L / 3, "CaOH[+]", table_aqueuse, 1}};
    EXPECT_EQ(remplace_reaction(doc, table_minerale, 1, termes), std::nullopt);
    const std::vector<std::string> bloc = lignes_du_bloc(doc, "Chaux(s)");
    const auto c = std::find(bloc.begin(), bloc.end(), "<Composition>");
    // Eight lines: the opening tag, three pairs of coefficient and identifier, and the closing
    // tag. The pair "1", "CaOH[+]" that was there before must be gone.
    EXPECT_EQ(std::vector<std::string>(c, c + 8),
              (std::vector<std::string>{"<Composition>", "1", "Ca[2+]", "-1", "H[+]",
                                        "0.333333333333333", "CaOH[+]", "</Composition>"}));
    // The record holds the coefficient the file gives back.
    EXPECT_EQ(doc.table_mineraux[0].composeurs[2].coefficient, *lit_reel("0.333333333333333"));
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
}

// The line keeps the text as typed, so "8.30" keeps its final zero, while the record and the
// document read back hold the number 8.3.
TEST(modifie_log_k, texte_tel_que_tape_et_paire_ajoutee_au_besoin) {
    struct cas {
        const char* espece;
        const char* texte;
        bool message;
        reel log_k;
    };
    // The solid has two pairs at 25 and the edit must reach the last, the one the reader keeps.
    // The organic species has a pair at 20 only, so a pair at 25 is added and a message says so.
    for (const cas& c : std::vector<cas>{{"CaOH[+]", "8.30", false, 8.3L},
                                         {"Chaux(s)", "-3.5", false, -3.5L},
                                         {"Acetate[-]", "4", true, 4}}) {
        document doc = test::document_depuis(base_edition());
        const auto [code, position] = ou(doc, c.espece);
        const auto m = modifie_log_k(doc, code, position, c.texte);
        // Here a message goes with a successful edit: the title "Information" marks it, and the
        // checks below expect the value to be written all the same.
        EXPECT_EQ(m.has_value(), c.message) << c.espece;
        if (m) {
            EXPECT_EQ(m->titre, "Information");
        }
        // The block is looked up after the edit, because adding a pair lengthens it and changes
        // its range.
        const auto ligne = ligne_log_k_25(doc.lignes_base, [&] {
            return avec_table(doc, code, [&](const auto& t, entier) {
                return t[static_cast<std::size_t>(position - 1)].bloc;
            });
        }());
        ASSERT_TRUE(ligne) << c.espece;
        EXPECT_EQ(doc.lignes_base[*ligne], c.texte);
        EXPECT_EQ(verifie_coherence(doc), std::nullopt) << c.espece;
        const document relu = test::document_depuis(octets_lignes(doc.lignes_base));
        const auto [code2, position2] = ou(relu, c.espece);
        // The return type is spelled out so that each instantiation gives reel; a table whose
        // records have no log_k would otherwise return int from the 0.
        EXPECT_EQ(avec_table(relu, code2,
                             [&](const auto& t, entier) -> reel {
                                 if constexpr (requires { t[0].log_k; })
                                     return t[static_cast<std::size_t>(position2 - 1)].log_k;
                                 else
                                     return 0;
                             }),
                  c.log_k)
            << c.espece;
    }
    document doc = test::document_depuis(base_edition());
    const liste_lignes avant = doc.lignes_base;
    // A text that is no number is refused before anything is touched: the lines and the record
    // both keep the old value.
    EXPECT_TRUE(modifie_log_k(doc, table_aqueuse, 1, "abc"));
    EXPECT_EQ(doc.lignes_base, avant);
    EXPECT_EQ(doc.table_aqueux[0].log_k, -12.8L);
}

TEST(renomme_espece, chaque_reference_et_rien_d_autre) {
    document doc = test::document_depuis(base_edition());
    // Position 2 among the building blocks is Ca[2+]. Its name stands in its own block, in the
    // reaction of CaOH[+] and in the list of identifiers, and all three must follow.
    ASSERT_EQ(renomme_espece(doc, table_de_base, 2, "Calcium"), std::nullopt);
    EXPECT_EQ(doc.table_base[1].identifiant, "Calcium");
    EXPECT_EQ(doc.table_aqueux[0].composeurs[0].identifiant, "Calcium");
    EXPECT_EQ(doc.liste_identifiants[1], "Calcium");
    // The synonym and the formula lines equal to the old identifier stay as they were.
    const std::vector<std::string> ca = lignes_du_bloc(doc, "Calcium");
    // The block held "Ca[2+]" twice, as identifier and as synonym; one is left after the rename.
    EXPECT_EQ(std::count(ca.begin(), ca.end(), "Ca[2+]"), 1) << "the synonym";
    const std::vector<std::string> caoh = lignes_du_bloc(doc, "CaOH[+]");
    // Here too there were two, the formula and a term of the reaction. Only the term refers to the
    // species, so the formula stays and the term becomes "Calcium".
    EXPECT_EQ(std::count(caoh.begin(), caoh.end(), "Ca[2+]"), 1) << "the formula";
    EXPECT_EQ(std::count(caoh.begin(), caoh.end(), "Calcium"), 1) << "the term";
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);

    // Refused: nothing changes.
    for (const char* refuse : {"H[+]", "h[+]", "ca[2+]", "Ca[2+]x\nY", "", "CaOH(g)"}) {
        // The species renamed is CaOH[+]. "H[+]" and "CaOH(g)" are taken, "h[+]" and "ca[2+]"
        // clash because letter case is ignored, and the other two texts are a name with a line
        // break and an empty one.
        document d = test::document_depuis(base_edition());
        const liste_lignes avant = d.lignes_base;
        EXPECT_TRUE(renomme_espece(d, table_aqueuse, 1, refuse)) << refuse;
        EXPECT_EQ(d.lignes_base, avant) << refuse;
    }
    // An identifier that is another species' brute formula is taken too.
    document d = test::document_depuis(base_edition());
    const auto m = renomme_espece(d, table_de_base, 1, "Ca[2+]");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->texte, "Ce nouvel identifiant est déjà utilisé dans la base...");
    // A case variant of its own name is no clash.
    EXPECT_EQ(renomme_espece(d, table_aqueuse, 1, "CAOH[+]"), std::nullopt);
}

TEST(ajoute_espece, bloc_avant_la_fin_de_la_base) {
    document doc = test::document_depuis(base_edition());
    // b holds the texts to write and r the record that must describe them; the function takes
    // both, so their values have to agree for the coherence check to pass.
    nouveau_bloc b;
    b.table = table_aqueuse;
    b.identifiant = "CaH[3+]";
    b.charge = 3;
    b.conductivite = "0";
    b.rayon = "0";
    // Terms are plain texts here, while the record below names the same species with their table
    // and position as well.
    b.termes = {{"1", "Ca[2+]"}, {"1", "H[+]"}};
    b.log_k = "1.5";
    element_aqueux r;
    r.identifiant = b.identifiant;
    r.charge = 3;
    r.log_k = 1.5L;
    r.composeurs = {{1, "Ca[2+]", table_de_base, 2}, {1, "H[+]", table_de_base, 1}};
    ASSERT_EQ(ajoute_espece(doc, b, r), std::nullopt);
    // The new block goes in front of the closing line, even though its table is not the last one
    // in the base.
    EXPECT_EQ(doc.lignes_base.back(), "</Base>");
    EXPECT_EQ(doc.liste_identifiants.back(), "CaH[3+]");
    // The lines found through the new record's range must be exactly those generated from b, which
    // checks the range as well as the text.
    EXPECT_EQ(lignes_du_bloc(doc, "CaH[3+]"), lignes_nouveau_bloc(b));
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);

    // Without its closing line right after the last block, the base gets no block past its end.
    document sans_fin = test::document_depuis(base_edition());
    // Removes the last line, "</Base>". Line numbers count from 0, hence the size minus 1.
    efface_lignes(sans_fin, sans_fin.lignes_base.size() - 1, 1);
    const liste_lignes avant = sans_fin.lignes_base;
    // Any returned message counts as a refusal here; the lines and the table size below confirm
    // that neither half of the species was added.
    EXPECT_TRUE(ajoute_espece(sans_fin, b, r));
    EXPECT_EQ(sans_fin.lignes_base, avant);
    EXPECT_EQ(sans_fin.table_aqueux.size(), 1u);
}

// Every edit, undone, gives back the document as it was, lines byte for byte and records field
// for field; done again, it gives the edited document.
TEST(journal_edition, defaire_puis_refaire) {
    struct cas {
        const char* nom;
        std::function<void(document&)> edite;
    };
    // The cases cover an insertion, a removal, a replaced reaction, an added pair, a rename across
    // blocks, deletions and a full rebuild, so undo has to restore lines, records and the
    // identifier list alike.
    const std::vector<cas> table = {
        {"synonym",
         [](document& d) {
             modifie_synonyme(d, table_minerale, 1, "V");
         }},
        {"sub-type removed",
         [](document& d) {
             // The block has "complexe" as its sub-type, so choosing none takes the whole item out
             // of the lines.
             modifie_sous_type(d, table_aqueuse, 1, sous_type_aucun);
         }},
        {"reaction",
         [](document& d) {
             remplace_reaction(d, table_minerale, 1, {{2, "H[+]", table_de_base, 1}});
         }},
        {"log K", [](document& d) { modifie_log_k(d, table_organique, 1, "7"); }},
        {"rename", [](document& d) { renomme_espece(d, table_de_base, 2, "Calcium"); }},
        {"cascade",
         [](document& d) {
             // The last two species have CaOH[+] in their reaction, so they are deleted together
             // with it.
             supprime_especes_document(d, {"CaOH[+]", "Chaux(s)", "CaOH(g)"});
         }},
        {"first and last",
         [](document& d) {
             // These two blocks lie at either end of the base, where a restored range or insertion
             // point is most easily off by one.
             supprime_especes_document(d, {"H[+]", "CaOH(g)"});
         }},
        {"rebuild", [](document& d) { reconstruit_lignes(d, copie_des_tables(d)); }},
    };
    for (const cas& c : table) {
        const document avant = test::document_depuis(base_edition());
        document doc = avant;
        journal_edition journal;
        {
            // The recorder must be gone before the undo below, so that the undo is not itself
            // recorded in the journal being replayed.
            enregistre_dans guard(doc, journal);
            c.edite(doc);
        }
        // Without this, an edit that did nothing would pass the comparisons below trivially.
        ASSERT_FALSE(journal.vide()) << c.nom;
        EXPECT_EQ(verifie_coherence(doc), std::nullopt) << c.nom;
        const document apres = doc;
        // Undoing returns a journal of the reverse steps. Running that one in turn redoes the
        // edit, which is why defait is called a second time below.
        journal_edition refait = journal.defait(doc);
        attend_egaux(doc, avant, std::string(c.nom) + " undone");
        refait.defait(doc);
        attend_egaux(doc, apres, std::string(c.nom) + " redone");
    }
}

} // namespace
} // namespace test_edition
} // namespace kelvarin

namespace kelvarin {
namespace test_edition {
namespace {

// An identifier held by two tables is listed twice; deleting both species removes both
// entries, so that the list still matches the tables and the next save goes through.
TEST(supprime_especes_document, homonymes_de_deux_tables) {
    // The added block is an organic species with the identifier of the solid. rfind puts it before
    // the closing line, so it is the last block, after the gas.
    std::string texte = base_edition();
    texte.insert(texte.rfind("</Base>"),
                 test::lignes({"<Element>", "<Identifiant>", "Chaux(s)", "</Identifiant>",
                               "<Typegenerique>", "organique", "</Typegenerique>",
                               "<Composition>", "1", "H[+]", "</Composition>", "<Thermo>",
                               "<Log K>", "2", "25", "</Log K>", "</Thermo>", "</Element>"}));
    document doc = test::document_depuis(texte);
    // Confirms the starting point: without two entries in the list, the check that both disappear
    // would prove nothing.
    ASSERT_EQ(std::count(doc.liste_identifiants.begin(), doc.liste_identifiants.end(), "Chaux(s)"),
              2);
    // One identifier is passed and two species are deleted, one from each table; the return value
    // counts species and not names.
    EXPECT_EQ(supprime_especes_document(doc, {"Chaux(s)"}), 2u);
    EXPECT_EQ(std::count(doc.liste_identifiants.begin(), doc.liste_identifiants.end(), "Chaux(s)"),
              0);
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
}

} // namespace
} // namespace test_edition
} // namespace kelvarin
