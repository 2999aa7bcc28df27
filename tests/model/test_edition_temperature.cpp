/*
 * Drives the four edits of temperature data (change, add or remove a log K pair, set the enthalpy)
 * against a small base given as text. Each case loads a fresh document, locates its species with
 * ou, edits it while a recorder is in scope, then compares the file lines through thermo and the
 * records directly. A refused edit must leave lines, revision and journal as they were; an
 * accepted one must undo to the loaded state and redo to the edited one. Two shorter tests cover
 * edits that change nothing and what the reader stores from the same base.
 */
#include "commun/fixtures.hpp"
#include "model/blocs.hpp"
#include "formats/coherence.hpp"
#include "model/edition.hpp"
#include "model/tables.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_edition_temperature {
namespace {

using test::lignes;

// Hf[4+] has pairs at 0, 25 and 60 and no enthalpy; the solid has an enthalpy and no "<Log K>"
// list at all; the gas's thermodynamic item is read in the gas's own shape.
std::string base_temperature() {
    // Each tag and each value sits on its own line, and in a "<Log K>" list the value comes before
    // its temperature: "-1.5", "0" is a log K of -1.5 at 0. The expected texts in the cases follow
    // that same order.
    return test::entete() +
           lignes({"<Element>", "<Identifiant>", "H[+]", "</Identifiant>", "<Typegenerique>",
                   "de_base", "</Typegenerique>", "<Charge>", "1", "</Charge>",
                   "<Atomes constitutifs>", "1", "H", "</Atomes constitutifs>", "<Massemolaire>",
                   "1.008", "</Massemolaire>", "</Element>"}) +
           lignes({"<Element>",
                   "<Identifiant>",
                   "Hf[4+]",
                   "</Identifiant>",
                   "<Typegenerique>",
                   "aqueux",
                   "</Typegenerique>",
                   "<Charge>",
                   "4",
                   "</Charge>",
                   "<Composition>",
                   "4",
                   "H[+]",
                   "</Composition>",
                   "<Thermo>",
                   "<Log K>",
                   "-1.5",
                   "0",
                   "-1.25",
                   "25",
                   "-0.75",
                   "60",
                   "</Log K>",
                   "</Thermo>",
                   "</Element>"}) +
           lignes({"<Element>", "<Identifiant>", "Glace(s)", "</Identifiant>", "<Typegenerique>",
                   "mineral", "</Typegenerique>", "<Composition>", "1", "H[+]", "</Composition>",
                   "<Thermo>", "<Enthalpie>", "6.01", "</Enthalpie>", "</Thermo>", "</Element>"}) +
           lignes({"<Element>", "<Identifiant>", "H2(g)", "</Identifiant>", "<Typegenerique>",
                   "gazeux", "</Typegenerique>", "<Composition>", "2", "H[+]", "</Composition>",
                   "<Thermo>", "<Log K>", "-3.1", "25", "</Log K>", "</Thermo>", "</Element>"}) +
           "</Base>\n";
}

// The position counts from 1; position 0 goes with table_aucune and means the species was not
// found.
struct place {
    entier table;
    entier position;
};

// Searches by exact identifier and stops at the first table that has it, so a name present in two
// tables would answer for the earlier one. Gases are included here, unlike in
// document::cherche_espece, and organics are not.
place ou(const document& doc, std::string_view id) {
    for (entier code : {table_aqueuse, table_minerale, table_gazeuse, table_de_base}) {
        // The generic lambda is compiled for each table's record type; a result of 0 means no
        // match and lets the loop go on.
        const entier p =
            avec_table(doc, code, [&](const auto& t, entier) { return indice_exact(t, id); });
        if (p) return {code, p};
    }
    return {table_aucune, 0};
}

// The lines between the opening of the thermodynamic item and the block's last line, joined.
std::string thermo(const document& doc, std::string_view id) {
    // The species must exist and have a thermodynamic item: position 0 would become a huge index
    // after the subtraction, and the optional from ligne_thermo is dereferenced unchecked below.
    const auto [table, position] = ou(doc, id);
    const bloc_lignes b = avec_table(doc, table, [&](const auto& t, entier) {
        return t[static_cast<std::size_t>(position - 1)].bloc;
    });
    std::string texte;
    // Starts just after the opening tag and stops short of the closing "</Thermo>", so neither
    // appears in the result. Every line gets a trailing bar: the gas as loaded gives "<Log
    // K>|-3.1|25|</Log K>|", and an item with nothing left in it gives an empty text.
    for (std::size_t l = *ligne_thermo(doc.lignes_base, b) + 1; l + 1 < b.fin; ++l)
        texte += std::string(doc.lignes_base[l]) + "|";
    return texte;
}

// Selects the edit function a case calls. Removing a pair takes no value and setting the enthalpy
// takes no temperature, so those cases leave the unused column empty.
enum class quoi { modifie, ajoute, retire, enthalpie };

TEST(donnees_de_temperature, chaque_edition_et_chaque_refus) {
    const struct {
        const char* nom;
        const char* espece;
        quoi edition;
        // Temperature and value are passed as typed, blanks included. Temperatures are matched as
        // numbers, so " 60.0 " finds the pair at 60, but a stored value keeps its digits: "6.0" is
        // written as "6.0", and " -1.3 " only loses its blanks.
        const char* temperature;
        const char* valeur;
        const char* refus; // part of the refusal; nullptr: stored
        const char* apres; // the thermodynamic lines after the edit
        // Follows the pair at 25 alone: changing the pair at 60 leaves -1.25, while adding one at
        // 25 to the solid moves it from 0 to 0.5. Refused cases never compare it.
        reel log_k_25;     // the record's log K at 25 afterwards
    } cas[] = {
        {"modifie une paire", "Hf[4+]", quoi::modifie, "60", "-0.7", nullptr,
         "<Log K>|-1.5|0|-1.25|25|-0.7|60|</Log K>|", -1.25L},
        {"la temperature se compare en valeur", "Hf[4+]", quoi::modifie, " 60.0 ", "-0.7", nullptr,
         "<Log K>|-1.5|0|-1.25|25|-0.7|60|</Log K>|", -1.25L},
        {"a 25 c'est le log K de la base", "Hf[4+]", quoi::modifie, "25", " -1.3 ", nullptr,
         "<Log K>|-1.5|0|-1.3|25|-0.75|60|</Log K>|", -1.3L},
        {"ajoute dans l'ordre des temperatures", "Hf[4+]", quoi::ajoute, "40", "-1", nullptr,
         "<Log K>|-1.5|0|-1.25|25|-1|40|-0.75|60|</Log K>|", -1.25L},
        {"ajoute au-dela de la derniere", "Hf[4+]", quoi::ajoute, "100.5", "0.2", nullptr,
         "<Log K>|-1.5|0|-1.25|25|-0.75|60|0.2|100.5|</Log K>|", -1.25L},
        {"ajoute ouvre la liste", "Glace(s)", quoi::ajoute, "25.0", "0.5", nullptr,
         "<Log K>|0.5|25|</Log K>|<Enthalpie>|6.01|</Enthalpie>|", 0.5L},
        {"ajoute a un gaz", "H2(g)", quoi::ajoute, "0", "-3.2", nullptr,
         "<Log K>|-3.2|0|-3.1|25|</Log K>|", -3.1L},
        {"retire une paire", "Hf[4+]", quoi::retire, "0", "", nullptr,
         "<Log K>|-1.25|25|-0.75|60|</Log K>|", -1.25L},
        {"enthalpie ajoutee apres la liste", "Hf[4+]", quoi::enthalpie, "", "-12.5", nullptr,
         "<Log K>|-1.5|0|-1.25|25|-0.75|60|</Log K>|<Enthalpie>|-12.5|</Enthalpie>|", -1.25L},
        {"enthalpie d'un gaz", "H2(g)", quoi::enthalpie, "", "-4.2", nullptr,
         "<Log K>|-3.1|25|</Log K>|<Enthalpie>|-4.2|</Enthalpie>|", -3.1L},
        {"enthalpie remplacee", "Glace(s)", quoi::enthalpie, "", "6.0", nullptr,
         "<Enthalpie>|6.0|</Enthalpie>|", 0},
        {"enthalpie effacee", "Glace(s)", quoi::enthalpie, "", "  ", nullptr, "", 0},
        // Refusals: nothing changes.
        {"pas de temperature", "Hf[4+]", quoi::ajoute, "chaud", "1", "n'est pas une température",
         nullptr, 0},
        {"temperature infinie", "Hf[4+]", quoi::ajoute, "1e5000", "1", "n'est pas une température",
         nullptr, 0},
        {"zero absolu", "Hf[4+]", quoi::ajoute, "-273.15", "1", "zéro absolu", nullptr, 0},
        {"deux paires a une temperature", "Hf[4+]", quoi::ajoute, "60.00", "1", "a déjà un log K",
         nullptr, 0},
        {"log K qui n'est pas un nombre", "Hf[4+]", quoi::ajoute, "80", "1,5",
         "n'est pas une valeur de log K", nullptr, 0},
        {"log K vide", "Hf[4+]", quoi::modifie, "60", "", "ne peut pas être vide", nullptr, 0},
        {"saut de ligne colle", "Hf[4+]", quoi::modifie, "60", "1\n2", "plusieurs lignes", nullptr,
         0},
        {"balise collee", "Hf[4+]", quoi::enthalpie, "", "</Thermo>", "balise", nullptr, 0},
        {"octets qui ne sont pas de l'UTF-8", "Hf[4+]", quoi::enthalpie, "", "\xff", "UTF-8",
         nullptr, 0},
        {"enthalpie qui n'est pas un nombre", "Hf[4+]", quoi::enthalpie, "", "beaucoup",
         "n'est pas une enthalpie", nullptr, 0},
        {"modifier une paire absente", "Hf[4+]", quoi::modifie, "80", "1", "n'a pas de log K à 80",
         nullptr, 0},
        {"retirer une paire absente", "Hf[4+]", quoi::retire, "80", "", "n'a pas de log K à 80",
         nullptr, 0},
        {"retirer la paire a 25", "Hf[4+]", quoi::retire, "25.0", "", "ne peut pas être retiré",
         nullptr, 0},
        {"une espece de base n'en a pas", "H[+]", quoi::enthalpie, "", "1", "espèce de base",
         nullptr, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        document doc = test::document_depuis(base_temperature());
        // A full copy, the reference both for a refusal and for the state after undo.
        const document avant = doc;
        // Looked up once, before the edit, and reused to read the record afterwards: this relies
        // on the edit leaving the record at its place in the table.
        const auto [table, position] = ou(doc, c.espece);
        journal_edition journal;
        std::optional<message_utilisateur> m;
        {
            // The inner scope ends the recorder before the journal is examined, and so before the
            // undo below runs on the same document.
            enregistre_dans enregistrement(doc, journal);
            switch (c.edition) {
            case quoi::modifie:
                m = modifie_paire_log_k(doc, table, position, c.temperature, c.valeur);
                break;
            case quoi::ajoute:
                m = ajoute_paire_log_k(doc, table, position, c.temperature, c.valeur);
                break;
            case quoi::retire:
                m = retire_paire_log_k(doc, table, position, c.temperature);
                break;
            case quoi::enthalpie:
                m = modifie_enthalpie(doc, table, position, c.valeur);
                break;
            }
        }
        if (c.refus) {
            // Fatal, because the message is dereferenced on the next line; a failure here ends the
            // whole test, not just this case.
            ASSERT_TRUE(m);
            // Matches a fragment only, so the wording around it can change without touching the
            // case.
            EXPECT_NE(m->texte.find(c.refus), std::string::npos) << m->texte;
            EXPECT_EQ(doc.lignes_base, avant.lignes_base);
            EXPECT_TRUE(journal.vide());
            EXPECT_EQ(doc.revision, avant.revision);
            continue;
        }
        // The message is streamed only if the check fails, which is when m holds one; an empty m
        // is never dereferenced.
        EXPECT_FALSE(m) << m->texte;
        EXPECT_EQ(thermo(doc, c.espece), c.apres);
        // An empty result means that the coherence check finds nothing to report on the edited
        // document.
        EXPECT_EQ(verifie_coherence(doc), std::nullopt);
        avec_table(doc, table, [&](const auto& t, entier) {
            // The lambda is compiled for every table type, so the member access has to sit behind
            // this test; record types without a log_k skip the comparison.
            if constexpr (requires { t[0].log_k; }) {
                // The equality is exact: the number kept for "-1.3" must be the same long double
                // as the literal -1.3L.
                EXPECT_EQ(t[static_cast<std::size_t>(position - 1)].log_k, c.log_k_25);
            }
        });
        // Undone, the base is the loaded one, byte for byte and record for record.
        journal_edition refait = journal.defait(doc);
        EXPECT_EQ(doc.lignes_base, avant.lignes_base);
        EXPECT_TRUE(doc.table_aqueux == avant.table_aqueux);
        EXPECT_TRUE(doc.table_mineraux == avant.table_mineraux);
        EXPECT_TRUE(doc.table_gazeux == avant.table_gazeux);
        // Undoing returns a journal of the undo itself, so undoing that one applies the edit
        // again.
        refait.defait(doc);
        EXPECT_EQ(thermo(doc, c.espece), c.apres);
    }
}

// Typing back what the file holds records nothing: no line, no undo step, no modified mark.
TEST(donnees_de_temperature, la_meme_valeur_ne_change_rien) {
    // Three ways to retype the current state of "Hf[4+]": the same value at 60, the same value at
    // 25 with a leading blank, and an empty enthalpy where there is none. The blank shows that the
    // raw text is not what gets compared.
    const std::vector<std::function<std::optional<message_utilisateur>(document&, place)>> memes = {
        [](document& d, place p) {
            return modifie_paire_log_k(d, p.table, p.position, "60", "-0.75");
        },
        [](document& d, place p) {
            return modifie_paire_log_k(d, p.table, p.position, "25", " -1.25");
        },
        [](document& d, place p) { return modifie_enthalpie(d, p.table, p.position, ""); },
    };
    for (std::size_t k = 0; k < memes.size(); ++k) {
        SCOPED_TRACE(k);
        document doc = test::document_depuis(base_temperature());
        const auto revision = doc.revision;
        journal_edition journal;
        {
            enregistre_dans e(doc, journal);
            // No message means the edit is accepted, not refused, even though it has nothing to
            // do.
            EXPECT_FALSE(memes[k](doc, ou(doc, "Hf[4+]")));
        }
        EXPECT_TRUE(journal.vide());
        EXPECT_EQ(doc.revision, revision);
        EXPECT_FALSE(doc.modifie());
    }
}

TEST(donnees_de_temperature, le_lecteur_garde_les_paires_et_l_enthalpie) {
    const document doc = test::document_depuis(base_temperature());
    const element_aqueux& hf = doc.table_aqueux[0];
    // In memory a pair is temperature first, then log K, the reverse of the file's order.
    EXPECT_EQ(hf.paires_log_k, (array_paires_log_k{{0, -1.5L}, {25, -1.25L}, {60, -0.75L}}));
    // A separate flag tells a missing enthalpy from one that is really 0.
    EXPECT_FALSE(hf.enthalpie_connue);
    EXPECT_TRUE(doc.table_mineraux[0].paires_log_k.empty());
    EXPECT_TRUE(doc.table_mineraux[0].enthalpie_connue);
    EXPECT_EQ(doc.table_mineraux[0].enthalpie, 6.01L);
    // The pair at 25 stays in the list even though the record also carries that value as its
    // log_k.
    EXPECT_EQ(doc.table_gazeux[0].paires_log_k, (array_paires_log_k{{25, -3.1L}}));
}

} // namespace
} // namespace test_edition_temperature
} // namespace kelvarin
