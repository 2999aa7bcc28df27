#include "commun/base_comparaison.hpp"
#include "commun/fixtures.hpp"
#include "formats/coherence.hpp"
#include "formats/ecriture_base.hpp"
#include "formats/lecture_base.hpp"
#include "model/blocs.hpp"
#include "model/edition_blocs.hpp"
#include "model/tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvarin {
namespace test_edition_blocs {
namespace {

using test::base_comparee;
using test::bloc_de;
using test::remplace;

std::vector<std::string> en_lignes(const std::string& texte) {
    return liste_lignes::decoupe(texte).vers_vecteur();
}

// The lines read as the import reads them, then written by the edit.
std::optional<message_utilisateur> ajoute_bloc(document& doc, const std::vector<std::string>& l) {
    auto lu = lit_bloc_seul(doc, l);
    if (auto* refus = std::get_if<message_utilisateur>(&lu)) return *refus;
    return kelvarin::ajoute_bloc(doc, l, std::get<enregistrement>(std::move(lu)));
}
std::optional<message_utilisateur> remplace_bloc(document& doc, entier table, entier position,
                                                 const std::vector<std::string>& l) {
    auto lu = lit_bloc_seul(doc, l);
    if (auto* refus = std::get_if<message_utilisateur>(&lu)) return *refus;
    return kelvarin::remplace_bloc(doc, table, position, l,
                                   std::get<enregistrement>(std::move(lu)));
}

// Every record, derived values included, is what the base reads back as once written.
void attend_comme_relue(const document& doc) {
    const document relue = test::document_depuis(octets_lignes(doc.lignes_base));
    EXPECT_TRUE(doc.table_base == relue.table_base);
    EXPECT_TRUE(doc.table_aqueux == relue.table_aqueux);
    EXPECT_TRUE(doc.table_mineraux == relue.table_mineraux);
    EXPECT_TRUE(doc.table_organiques == relue.table_organiques);
    EXPECT_TRUE(doc.table_gazeux == relue.table_gazeux);
}

TEST(ajoute_bloc, lignes_refusees_sans_rien_changer) {
    const std::string base = base_comparee();
    const std::string hco3 = bloc_de(base, "HCO3[-]");
    const std::string sans = remplace(base, hco3, "");
    const struct {
        std::string lignes;
        const char* attendu;
    } cas[] = {
        {hco3 + bloc_de(base, "CaHCO3[+]"), "ne forment pas exactement un bloc"},
        {remplace(hco3, "</Element>\n", ""), "ne se lisent pas"},
        {remplace(hco3, "<Charge>\n-1\n", "<Charge>\nmoins un\n"), "ne se lisent pas"},
        {remplace(hco3, "1\nCO3[2-]\n", "1\nCO3\xff\n"), "UTF-8"},
        {remplace(hco3, "1\nCO3[2-]\n", "1\nCO3[2-]<Thermo>\n"), "balise"},
        {remplace(hco3, "<Identifiant>\nHCO3[-]\n", "<Identifiant>\n \n"), "vide"},
        {remplace(hco3, "HCO3[-]", "co3[2-]"), "déjà celui de « CO3[2-] »"},
        // The door's own rules, on lines that come whole from another base.
        {remplace(hco3, "<Identifiant>\nHCO3[-]\n", "<Identifiant>\nHCO3[-] \n"), "blanc"},
        {remplace(hco3, "1\nCO3[2-]\n", "1\nCO3[2-]\t\n"), "blanc"},
        {remplace(hco3, "1\nCO3[2-]\n", "1\nCO3\u200B[2-]\n"), "U+200B"},
        {remplace(hco3, "1\nCO3[2-]\n", "1e400\nCO3[2-]\n"), "dépasse les limites"},
        {remplace(hco3, "10.329\n25\n", "1e308\n25\n"), "enthalpie libre"},
        {remplace(hco3, "<Enthalpie>\n-14.6\n", "<Enthalpie>\n-1e4000\n"), "dépasse les limites"},
        {"<Element>\n", "n'a pas les lignes"},
    };
    for (const auto& c : cas) {
        document doc = test::document_depuis(sans);
        const auto refus = ajoute_bloc(doc, en_lignes(c.lignes));
        ASSERT_TRUE(refus) << c.attendu;
        EXPECT_NE(refus->texte.find(c.attendu), std::string::npos) << refus->texte;
        EXPECT_EQ(octets_lignes(doc.lignes_base),
                  octets_lignes(test::document_depuis(sans).lignes_base));
        EXPECT_FALSE(doc.modifie());
    }
}

// The one check of a typed value, on both sides of its shortcut for printable ASCII: blanks,
// line breaks, NUL, "<" that opens a tag or not, accented and invalid bytes, DEL; and by what the
// value is: tabs, controls and invisible format characters in a name, numbers past a double's
// range, a log K whose free enthalpy would be.
TEST(refus_valeur, valeurs_refusees_et_acceptees) {
    using enum sorte_valeur;
    const struct {
        std::string saisi;
        bool obligatoire;
        const char* attendu; // part of the message; nullptr: accepted
        sorte_valeur sorte = sorte_valeur::texte;
    } cas[] = {
        {"", true, "vide"},
        {"   ", true, "vide"},
        {" \t ", true, "vide"},
        {"", false, nullptr},
        {" \t", false, nullptr},
        {"Ca[2+]", true, nullptr},
        {"a < b", true, nullptr},
        {"~ ! }", true, nullptr},
        {"<Base>", true, "balise"},
        {"x</Element>y", true, "balise"},
        {"CO3\t<Identifiant>", true, "balise"},
        {"Éthanoïque", true, nullptr},
        {"A\tB", true, nullptr},
        {"\x7f", true, nullptr},
        {"A\nB", true, "plusieurs lignes"},
        {"A\rB", false, "plusieurs lignes"},
        {std::string("A\0B", 3), true, "caractère nul"},
        {"CO3\xff", true, "UTF-8"},
        {"\xc3", true, "UTF-8"},
        {" Fluorite(s) ", true, nullptr, identifiant},
        {"\t\t", true, "vide", identifiant},
        {"Éthanol a\u00a0b", true, nullptr, identifiant},
        {"Ca\tCl", true, "tabulation", identifiant},
        {"Ca\x01", true, "invisible U+0001", identifiant},
        {"Ca\x7f", true, "invisible U+007F", identifiant},
        {"Ca\u0085", true, "invisible U+0085", identifiant},
        {"Ca\u200B", true, "invisible U+200B", identifiant},
        {"\u200FCa", true, "invisible U+200F", identifiant},
        {"Ca\u202Ex", true, "invisible U+202E", identifiant},
        {"Ca\u2066", true, "invisible U+2066", identifiant},
        {"Ca\u2069", true, "invisible U+2069", identifiant},
        {"Ca\u2028", true, "invisible U+2028", identifiant},
        {"\uFEFFCa", true, "invisible U+FEFF", identifiant},
        {"Ca\nCl", true, "plusieurs lignes", identifiant},
        {"x</Element>", true, "balise", identifiant},
        {"Ca\u200B", true, nullptr}, // a synonym is free text
        {" 8.45 ", true, nullptr, nombre},
        {"", false, nullptr, nombre},
        {"-1.7976931348623157e308", true, nullptr, nombre},
        {"abc", true, "n'est pas un nombre", nombre},
        {"inf", true, "n'est pas un nombre", nombre},
        {"8,45", true, "n'est pas un nombre", nombre},
        {"1e400", true, "dépasse les limites", nombre},
        {"-1e4000", true, "dépasse les limites", nombre},
        {" 1e999", true, "« 1e999 » dépasse les limites", nombre},
        {"8.45\n", true, "plusieurs lignes", nombre},
        {"-668.35", true, nullptr, log_k},
        {"3e304", true, nullptr, log_k},
        {"4e304", true, "enthalpie libre", log_k},
        {"1e308", true, "enthalpie libre", log_k},
        {"1e999", true, "dépasse les limites", log_k},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.saisi);
        const auto refus = refus_valeur(c.saisi, "La valeur", c.obligatoire, c.sorte);
        if (!c.attendu) {
            EXPECT_FALSE(refus) << refus->texte;
            continue;
        }
        ASSERT_TRUE(refus);
        EXPECT_TRUE(refus->texte.starts_with("La valeur ")) << refus->texte;
        EXPECT_NE(refus->texte.find(c.attendu), std::string::npos) << refus->texte;
        EXPECT_EQ(refus->titre, "Attention !");
    }
}

// A gas goes last of the gases and stays out of the identifier list; a species that a term of
// the base named before it existed makes the species formed from it, at any depth, computed,
// as a new reading would.
TEST(ajoute_bloc, comme_une_nouvelle_lecture) {
    const std::string base = base_comparee();
    for (const char* id : {"CO2(g)", "CO3[2-]"}) {
        SCOPED_TRACE(id);
        const std::string bloc = bloc_de(base, id);
        document doc = test::document_depuis(remplace(base, bloc, ""));
        ASSERT_EQ(ajoute_bloc(doc, en_lignes(bloc)), std::nullopt);
        EXPECT_EQ(verifie_coherence(doc), std::nullopt);
        attend_comme_relue(doc);
    }
}

// Species added together, in any order, are what a new reading gives, each formed from the others
// of the batch; a name that an earlier block of the batch takes is refused and nothing changes.
TEST(ajoute_blocs, ensemble_comme_une_nouvelle_lecture) {
    const std::string base = base_comparee();
    const std::vector<std::string> ids = {"CO3[2-]", "HCO3[-]", "CaHCO3[+]", "CO2(g)"};
    std::string sans = base;
    for (const std::string& id : ids)
        sans = remplace(sans, bloc_de(base, id), "");
    const auto lot = [&](const document& doc, const std::vector<std::string>& blocs) {
        std::vector<bloc_lu> l;
        for (const std::string& b : blocs) {
            auto lu = lit_bloc_seul(doc, en_lignes(b));
            EXPECT_TRUE(std::holds_alternative<enregistrement>(lu)) << b;
            if (auto* r = std::get_if<enregistrement>(&lu)) l.push_back({en_lignes(b), *r});
        }
        return l;
    };
    for (const bool a_rebours : {false, true}) {
        SCOPED_TRACE(a_rebours);
        document doc = test::document_depuis(sans);
        std::vector<std::string> blocs;
        for (const std::string& id : ids)
            blocs.push_back(bloc_de(base, id));
        if (a_rebours) std::reverse(blocs.begin(), blocs.end());
        ASSERT_EQ(ajoute_blocs(doc, lot(doc, blocs)), std::nullopt);
        EXPECT_EQ(verifie_coherence(doc), std::nullopt);
        attend_comme_relue(doc);
        EXPECT_TRUE(doc.table_aqueux[static_cast<std::size_t>(
                                         indice_exact(doc.table_aqueux, "CaHCO3[+]") - 1)]
                        .calcule);
    }
    document doc = test::document_depuis(sans);
    const std::string hco3 = bloc_de(base, "HCO3[-]");
    const auto refus = ajoute_blocs(
        doc, lot(doc, {hco3, bloc_de(base, "CO3[2-]"), remplace(hco3, "HCO3[-]", "hco3[-]")}));
    ASSERT_TRUE(refus);
    EXPECT_NE(refus->texte.find("déjà celui de « HCO3[-] »"), std::string::npos) << refus->texte;
    EXPECT_EQ(octets_lignes(doc.lignes_base),
              octets_lignes(test::document_depuis(sans).lignes_base));
    EXPECT_FALSE(doc.modifie());
}

// The block of a base species replaced: the species formed from it hold what a new reading
// gives, and undoing gives the lines back.
TEST(remplace_bloc, especes_formees_derivees_a_nouveau) {
    document doc = test::document_depuis(base_comparee());
    const document avant = doc;
    const auto lignes = en_lignes(remplace(bloc_de(base_comparee(), "CO3[2-]"), "60.009", "61"));
    journal_edition journal;
    {
        enregistre_dans garde(doc, journal);
        ASSERT_EQ(remplace_bloc(doc, table_de_base, 4, lignes), std::nullopt);
    }
    EXPECT_EQ(verifie_coherence(doc), std::nullopt);
    attend_comme_relue(doc);
    EXPECT_NE(doc.table_mineraux[0].masse_molaire, avant.table_mineraux[0].masse_molaire);
    journal.defait(doc);
    EXPECT_EQ(octets_lignes(doc.lignes_base), octets_lignes(avant.lignes_base));
    EXPECT_TRUE(doc.table_mineraux == avant.table_mineraux);

    const auto autre = en_lignes(bloc_de(base_comparee(), "H2O"));
    EXPECT_TRUE(remplace_bloc(doc, table_de_base, 4, autre)) << "another species' block";
}

} // namespace
} // namespace test_edition_blocs
} // namespace kelvarin
