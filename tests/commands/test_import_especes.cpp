/*
 * Checks that species, whole blocks or single fields can be taken from one base into another
 * without breaking the receiving document. Each case builds two documents from edited text, lets
 * prepare_import turn a request into a plan or a refusal, then has importe apply the plan and
 * return an undo step. The order matters: the plan is computed from both documents before anything
 * is written, and the step is applied back to the same document it came from. Results are judged
 * by verifie_coherence, by compare_bases against the other base, and by comparing the lines byte
 * for byte. commande_import is driven through a scripted user, which records the messages,
 * confirmations and reports it was given.
 */
#include "commands/comparaison.hpp"
#include "commands/import_especes.hpp"
#include "commands/interlocuteur.hpp"
#include "commands/sauvegarde.hpp"
#include "commun/base_comparaison.hpp"
#include "commun/fixtures.hpp"
#include "commun/interlocuteur_script.hpp"
#include "formats/coherence.hpp"
#include "formats/ecriture_base.hpp"
#include "model/tables.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin {
namespace test_import_especes {
namespace {

using test::base_comparee;
using test::bloc_de;
using test::lignes;
using test::remplace;

// A solid formed from the organic species, itself formed from HCO3[-], itself from the base
// species CO3[2-]: three levels of species above a base species.
std::string base_complete() {
    // clang-format off
    return remplace(base_comparee(), "</Base>\n",
        lignes({"<Element>", "<Identifiant>", "CaFormiate(s)", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
                "<Composition>", "1", "Ca[2+]", "2", "Formiate[-]", "</Composition>",
                "<Thermo>", "<Log K>", "2.5", "25", "</Log K>", "</Thermo>", "</Element>"}) + "</Base>\n");
    // clang-format on
}

// The base without CO3[2-] and every species formed from it.
std::string base_reduite() {
    std::string texte = base_complete();
    // The list has to be complete, indirect descendants included: CaFormiate(s) never names
    // CO3[2-], but reaches it through Formiate[-] and HCO3[-]. A species left out of the list
    // would keep a term that the reduced base no longer defines. CaOH[+] stays, since it is formed
    // from Ca[2+], H2O and H[+] only.
    for (const char* id : {"CO3[2-]", "HCO3[-]", "CaHCO3[+]", "Calcite(s)", "Formiate[-]", "CO2(g)",
                           "CaFormiate(s)"})
        texte = remplace(texte, bloc_de(texte, id), "");
    return texte;
}

// Keeps the order of the plan, because the callers compare it with an ordered list and not with a
// set.
std::vector<std::string> especes_du_plan(const plan_import& plan) {
    std::vector<std::string> ids;
    for (const espece_importee& e : plan.especes)
        ids.push_back(e.identifiant);
    return ids;
}

// For requests that must be accepted. A refusal is recorded as a failure with its text, and an
// empty plan is returned so that the test goes on to its own checks instead of throwing from
// std::get.
plan_import prepare(const document& ici, const document& ailleurs, const demande_import& d) {
    auto r = prepare_import(ici, ailleurs, d);
    if (const auto* m = std::get_if<message_utilisateur>(&r)) {
        ADD_FAILURE() << m->texte;
        return {};
    }
    return std::get<plan_import>(r);
}

// For plans that must be written. The variant tells a refusal from a result, and the optional
// inside it tells whether there is a step; both have to be there. The step is moved out, so the
// caller owns the only handle for undoing or redoing the import.
etape_edition fait(document& ici, const document& ailleurs, const plan_import& plan) {
    auto r = importe(ici, ailleurs, plan);
    if (const auto* m = std::get_if<message_utilisateur>(&r)) ADD_FAILURE() << m->texte;
    auto* etape = std::get_if<std::optional<etape_edition>>(&r);
    EXPECT_TRUE(etape && *etape);
    return std::move(**etape);
}

// indice_exact counts from 1 and gives 0 for an unknown name, hence the subtraction: position 1 is
// table[0]. The pointer looks into the table itself, so take it after the import and do not keep
// it across a later edit of that document.
template <typename Table> const auto* record_de(const Table& table, std::string_view id) {
    const entier p = indice_exact(table, id);
    return p ? &table[static_cast<std::size_t>(p - 1)] : nullptr;
}

// Every species imported has, in this base, the values and block it has in the other base:
// nothing left to compare but what other species give it.
void attend_comme_ailleurs(const document& ici, const document& ailleurs,
                           const std::vector<std::string>& ids) {
    // The whole bases are compared, but only the names in `ids` count. Other species may differ:
    // after CaFormiate(s) is imported into the reduced base, CaHCO3[+], Calcite(s) and CO2(g) are
    // still missing there.
    const comparaison_bases c = compare_bases(ici, ailleurs);
    for (const difference& d : c.differences)
        for (const std::string& id : ids)
            EXPECT_NE(d.identifiant, id) << ligne_difference(d);
}

TEST(import_especes, dependances_sur_trois_niveaux_puis_annulation_a_l_octet_pres) {
    document ici = test::document_depuis(base_reduite());
    const document ailleurs = test::document_depuis(base_complete());
    // A full copy taken before the plan is made, so it can serve as reference both for the
    // preparation, which must not write, and for the undo.
    const document avant = ici;
    // Only the solid is requested; the three other species must be found by following terms from
    // block to block.
    const plan_import plan = prepare(ici, ailleurs, {{"CaFormiate(s)"}, {}, {}});
    // Each species comes after the ones its terms name, so that every term can be resolved when
    // its block is added. The requested species is therefore last.
    EXPECT_EQ(especes_du_plan(plan),
              (std::vector<std::string>{"CO3[2-]", "HCO3[-]", "Formiate[-]", "CaFormiate(s)"}));
    // Same order, but without CaFormiate(s): a species the user chose is not counted as a
    // dependency.
    EXPECT_EQ(plan.dependances(), (std::vector<std::string>{"CO3[2-]", "HCO3[-]", "Formiate[-]"}));
    EXPECT_EQ(ici.lignes_base, avant.lignes_base) << "preparing changes nothing";

    etape_edition etape = fait(ici, ailleurs, plan);
    EXPECT_EQ(verifie_coherence(ici), std::nullopt);
    attend_comme_ailleurs(ici, ailleurs, especes_du_plan(plan));
    // Each block as the other base has it, last of the file before "</Base>", in plan order.
    std::vector<std::string> attendu;
    for (const char* id : {"CO3[2-]", "HCO3[-]", "Formiate[-]", "CaFormiate(s)"}) {
        // Rebuilt from the text of the other base, not from the imported document, so the expected
        // lines do not depend on the code under test.
        const auto l = liste_lignes::decoupe(bloc_de(base_complete(), id)).vers_vecteur();
        attendu.insert(attendu.end(), l.begin(), l.end());
    }
    const std::vector<std::string> toutes = ici.lignes_base.vers_vecteur();
    // The last line is "</Base>", so the range stops one short of the end and goes back by the
    // number of expected lines. The cast keeps the iterator arithmetic signed.
    EXPECT_EQ(std::vector<std::string>(toutes.end() - 1 - static_cast<long>(attendu.size()),
                                       toutes.end() - 1),
              attendu);
    // The order of the file and the order of the tables are separate: all four blocks sit together
    // at the end of the file, while CO3[2-] becomes the last record of the base table and
    // CaFormiate(s) the last of the identifier list.
    EXPECT_EQ(ici.table_base.back().identifiant, "CO3[2-]");
    EXPECT_EQ(ici.liste_identifiants.back(), "CaFormiate(s)");
    // The values a load derives, without a load.
    const auto* calcite = record_de(ici.table_mineraux, "CaFormiate(s)");
    const auto* reference = record_de(ailleurs.table_mineraux, "CaFormiate(s)");
    // Stops the test here if either record is missing, since the lines below dereference both
    // pointers.
    ASSERT_TRUE(calcite && reference);
    EXPECT_TRUE(calcite->calcule);
    EXPECT_EQ(calcite->masse_molaire, reference->masse_molaire);
    EXPECT_EQ(calcite->enthalpie_libre, reference->enthalpie_libre);
    EXPECT_EQ(calcite->composition_atomique, reference->composition_atomique);
    // Index 1 is the second term, "2 Formiate[-]". Its category has to be the organic table, where
    // Formiate[-] was itself added by this same import.
    EXPECT_EQ(calcite->composeurs[1].categorie, table_organique);

    // Undo has to restore the lines, the five tables and the identifier list together; a table
    // left behind would no longer match the text.
    etape.annule(ici);
    EXPECT_EQ(octets_lignes(ici.lignes_base), octets_lignes(avant.lignes_base));
    EXPECT_TRUE(ici.table_base == avant.table_base);
    EXPECT_TRUE(ici.table_aqueux == avant.table_aqueux);
    EXPECT_TRUE(ici.table_mineraux == avant.table_mineraux);
    EXPECT_TRUE(ici.table_organiques == avant.table_organiques);
    EXPECT_TRUE(ici.table_gazeux == avant.table_gazeux);
    EXPECT_EQ(ici.liste_identifiants, avant.liste_identifiants);
    // Undoing the only edit also brings the document back to its unmodified state, not just to
    // equal content.
    EXPECT_FALSE(ici.modifie());
    // Redo receives only the receiving document, so the step must hold by itself all that it needs
    // from the other base.
    etape.retablit(ici);
    EXPECT_EQ(verifie_coherence(ici), std::nullopt);
    attend_comme_ailleurs(ici, ailleurs, especes_du_plan(plan));
}

// Nothing changes when a chosen species cannot come; the refusal names what stops it.
TEST(import_especes, refus_avant_tout_changement) {
    // Adds a third term to the solid, "1 Inconnu[+]", that neither base defines.
    const std::string terme_inconnu = remplace(base_complete(), "1\nCa[2+]\n2\nFormiate[-]\n",
                                               "1\nCa[2+]\n2\nFormiate[-]\n1\nInconnu[+]\n");
    // The block of CaFormiate(s) lists species and no atoms, so when that solid is requested the
    // unknown element can only be met in a species that comes with it. The refusal must cover
    // dependencies as well as the chosen species.
    const std::string element_inconnu = remplace(base_complete(), "1\nC\n3\nO\n", "1\nXq\n3\nO\n");
    const std::string representant_inconnu = remplace(
        base_complete(), "<Representant de l'element>\nCa\n", "<Representant de l'element>\nQq\n");
    // The format puts each value on a line of its own, so a synonym reading "</Base>" could not be
    // told from the closing tag once written. The value must be refused rather than copied.
    const std::string valeur_balise =
        remplace(base_complete(), "organique\n</Typegenerique>\n",
                 "organique\n</Typegenerique>\n<Synonyme>\n</Base>\n</Synonyme>\n");
    // Here, a mineral HCO3[-], or an aqueous species of formula HCO3[-]: the aqueous HCO3[-]
    // that Formiate[-] is formed from in the other base is not the species its term names here.
    // clang-format off
    const std::string mineral_homonyme = remplace(base_reduite(), "</Base>\n",
        lignes({"<Element>", "<Identifiant>", "HCO3[-]", "</Identifiant>", "<Typegenerique>", "mineral", "</Typegenerique>",
                "<Composition>", "1", "H[+]", "</Composition>",
                "<Thermo>", "<Log K>", "1", "25", "</Log K>", "</Thermo>", "</Element>"}) + "</Base>\n");
    // Uses another identifier but the formula HCO3[-], which a term can also match. The case
    // requests CaFormiate(s), so the conflict lies below the requested species, in the terms of
    // Formiate[-].
    const std::string formule_homonyme = remplace(base_reduite(), "</Base>\n",
        lignes({"<Element>", "<Identifiant>", "Bicarbonate", "</Identifiant>", "<Typegenerique>", "aqueux", "</Typegenerique>",
                "<Charge>", "-1", "</Charge>", "<Formulebrute>", "HCO3[-]", "</Formulebrute>",
                "<Composition>", "1", "H[+]", "</Composition>",
                "<Thermo>", "<Log K>", "1", "25", "</Log K>", "</Thermo>", "</Element>"}) + "</Base>\n");
    // clang-format on
    const struct {
        // Kept as text so that each case loads its own documents, and so that the untouched state
        // can be loaded again at the end for comparison.
        std::string ici, ailleurs;
        // The three lists are, in order, species to import, species already here whose whole block
        // is taken, and single fields to take. Species of the first list must be absent from this
        // base, those of the second must be present.
        demande_import demande;
        std::string attendu; // found in the refusal
    } cas[] = {
        {mineral_homonyme,
         base_complete(),
         {{"Formiate[-]"}, {}, {}},
         "nomme « HCO3[-] », qui désigne « HCO3[-] » (aqueux) dans l'autre base mais "
         "« HCO3[-] » (mineral) dans cette base"},
        {formule_homonyme,
         base_complete(),
         {{"CaFormiate(s)"}, {}, {}},
         "« HCO3[-] » (aqueux) dans l'autre base mais « Bicarbonate » (aqueux) dans cette base"},
        {base_reduite(),
         terme_inconnu,
         {{"CaFormiate(s)"}, {}, {}},
         "« CaFormiate(s) » nomme « Inconnu[+] », que ni cette base ni l'autre ne connaît"},
        {base_reduite(),
         element_inconnu,
         {{"CaFormiate(s)"}, {}, {}},
         "l'élément « Xq » n'est pas dans le fichier des atomes"},
        {remplace(base_reduite(), bloc_de(base_reduite(), "Ca[2+]"), ""),
         representant_inconnu,
         {{"Ca[2+]"}, {}, {}},
         "l'élément « Qq »"},
        {base_reduite(),
         base_complete(),
         {{"Inexistante"}, {}, {}},
         "« Inexistante » n'est pas dans l'autre base"},
        {base_reduite(),
         base_complete(),
         {{"CaOH[+]"}, {}, {}},
         "« CaOH[+] » est déjà dans cette base"},
        {remplace(base_reduite(), "<Identifiant>\nCaOH[+]\n", "<Identifiant>\nhco3[-]\n"),
         base_complete(),
         {{"HCO3[-]"}, {}, {}},
         "ce nom est déjà celui de « hco3[-] »"},
        {base_reduite(),
         valeur_balise,
         {{"Formiate[-]"}, {}, {}},
         "ne peut pas contenir une balise du fichier"},
        {base_comparee(),
         base_complete(),
         {{}, {}, {{"CaOH[+]", champ_espece::charge}}},
         "ne se prend pas seul"},
        {base_comparee(),
         base_complete(),
         {{}, {}, {{"Calcite(s)", champ_espece::diametre}}},
         "« Calcite(s) » n'a pas de champ « Diamètre »"},
        {base_comparee(),
         remplace(base_complete(), "<Synonyme>\nhydroxyde\n</Synonyme>\n", ""),
         {{}, {}, {{"CaOH[+]", champ_espece::synonyme}}},
         "n'a pas de champ « Synonyme » dans l'autre base"},
        {base_comparee(),
         base_complete(),
         {{}, {"CaFormiate(s)"}, {}},
         "« CaFormiate(s) » n'est pas dans cette base"},
        // Read as log K 0, a block with no 25 °C pair would write a 0 nobody stated.
        {base_comparee(),
         remplace(base_complete(), "1.106\n25\n", "1.3\n50\n"),
         {{}, {}, {{"CaHCO3[+]", champ_espece::log_k}}},
         "« CaHCO3[+] » n'a pas de log K à 25 °C dans"},
    };
    // The rows also fix how names clash: "hco3[-]" in this base blocks the import of "HCO3[-]",
    // although the two differ only in letter case.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        document ici = test::document_depuis(c.ici);
        const document ailleurs = test::document_depuis(c.ailleurs);
        const auto r = prepare_import(ici, ailleurs, c.demande);
        const auto* refus = std::get_if<message_utilisateur>(&r);
        ASSERT_NE(refus, nullptr);
        // The expected words may be in the text or in the detail of the message, so both are
        // searched as one string.
        EXPECT_NE((refus->texte + refus->detail).find(c.attendu), std::string::npos)
            << refus->texte;
        // The command shows it and changes nothing.
        test::interlocuteur_script qui;
        // The same request now goes through the command, which must return no step. `ici` can be
        // reused because the preparation above has not changed it.
        EXPECT_FALSE(commande_import(ici, ailleurs, c.demande, qui));
        // Exactly one message: a refusal must be neither silent nor repeated. The check is an
        // ASSERT because the next line reads the first element.
        ASSERT_EQ(qui.messages_affiches.size(), 1u);
        EXPECT_EQ(qui.messages_affiches[0], *refus);
        // Compared with a fresh load of the same text, so anything loading does to the lines
        // applies to both sides.
        EXPECT_EQ(octets_lignes(ici.lignes_base),
                  octets_lignes(test::document_depuis(c.ici).lignes_base));
    }
}

TEST(commande_import, les_especes_qui_viennent_avec_sont_confirmees) {
    const document ailleurs = test::document_depuis(base_complete());
    // Both answers are run on a fresh document; everything after the question must follow the
    // answer.
    for (const bool accepte : {false, true}) {
        document ici = test::document_depuis(base_reduite());
        test::interlocuteur_script qui;
        qui.reponses_confirmation = {accepte};
        const auto etape = commande_import(ici, ailleurs, {{"HCO3[-]"}, {}, {}}, qui);
        ASSERT_EQ(qui.confirmations_demandees.size(), 1u);
        // Only CO3[2-] is announced. HCO3[-] is in the plan too, but the user asked for it by
        // name.
        EXPECT_EQ(qui.confirmations_demandees[0], message_dependances({"CO3[2-]"}));
        EXPECT_EQ(qui.confirmations_demandees[0].detail, "CO3[2-]");
        // Declining returns no step, adds no record and leaves the document unmodified; accepting
        // does all three the other way round.
        EXPECT_EQ(etape.has_value(), accepte);
        EXPECT_EQ(indice_exact(ici.table_aqueux, "HCO3[-]") != 0, accepte);
        EXPECT_EQ(ici.modifie(), accepte);
    }
    // A species whose terms this base knows asks nothing.
    document ici =
        test::document_depuis(remplace(base_complete(), bloc_de(base_complete(), "CaOH[+]"), ""));
    // No answer is scripted here, since no question is expected: CaOH[+] is the only species
    // removed, so its terms are all still in this base.
    test::interlocuteur_script qui;
    EXPECT_TRUE(commande_import(ici, ailleurs, {{"CaOH[+]"}, {}, {}}, qui));
    EXPECT_TRUE(qui.confirmations_demandees.empty());
    EXPECT_EQ(verifie_coherence(ici), std::nullopt);
}

// The status bar and the undo item say what an import brought, whatever its mix.
TEST(commande_import, compte_rendu_de_ce_qui_est_venu) {
    // The table and the numbers are the same in all rows, even for Calcite(s), so the expected
    // texts can depend only on the identifiers, the counts and the field taken.
    auto espece = [](const char* id) { return espece_importee{table_aqueuse, id, 1, true}; };
    // A champ of nullopt means that the whole block was taken, as opposed to one field.
    auto prise = [](const char* id, std::optional<champ_espece> champ) {
        return prise_importee{table_aqueuse, id, 1, 1, champ, "", ""};
    };
    // One item is named, several are counted. In the last row, one species, two blocks and two
    // fields give three parts in the status text, while the undo text turns general because more
    // than one item came. CaOH[+] and Calcite(s) each count once as a block and once as a field.
    const struct {
        plan_import plan;
        compte_rendu attendu;
    } cas[] = {
        {{{espece("HCO3[-]")}, {}}, {"HCO3[-] importée", "l'import de HCO3[-]"}},
        {{{espece("CO3[2-]"), espece("HCO3[-]")}, {}},
         {"2 espèces importées", "l'import depuis l'autre base"}},
        {{{}, {prise("CaOH[+]", std::nullopt)}},
         {"CaOH[+] : bloc de l'autre base", "l'import de CaOH[+]"}},
        {{{}, {prise("CaOH[+]", champ_espece::log_k)}},
         {"CaOH[+] : log K à 25 °C de l'autre base", "l'import de CaOH[+]"}},
        {{{espece("HCO3[-]")},
          {prise("CaOH[+]", std::nullopt), prise("Calcite(s)", std::nullopt),
           prise("CaOH[+]", champ_espece::synonyme), prise("Calcite(s)", champ_espece::formule)}},
         {"HCO3[-] importée, 2 blocs pris dans l'autre base, 2 champs pris dans l'autre base",
          "l'import depuis l'autre base"}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(compte_rendu_import(c.plan), c.attendu) << c.attendu.statut;

    const document ailleurs = test::document_depuis(base_complete());
    document ici =
        test::document_depuis(remplace(base_complete(), bloc_de(base_complete(), "CaOH[+]"), ""));
    test::interlocuteur_script qui;
    // Runs the whole command once, to show that the report built from a real plan reaches the user
    // and not only the function that words it.
    ASSERT_TRUE(commande_import(ici, ailleurs, {{"CaOH[+]"}, {}, {}}, qui));
    EXPECT_EQ(qui.comptes_rendus,
              (std::vector<compte_rendu>{{"CaOH[+] importée", "l'import de CaOH[+]"}}));
}

// Taking the other base's value of one field, or its whole block, leaves the species without
// a difference; the species formed from it follow.
TEST(import_especes, valeur_d_un_champ_ou_bloc_entier) {
    // Each row edits one place of the other base, `avant` becoming `apres`, then takes that field
    // or block. An empty `apres` removes the item there, and taking it must remove it here too:
    // this holds for the subtype, the enthalpy and the other log K values. A missing synonym,
    // conductivity, diameter or 25 °C log K is refused instead, as other cases show.
    const struct {
        const char* espece;
        const char* avant;
        const char* apres;
        std::optional<champ_espece> champ; // nullopt: the whole block
    } cas[] = {
        {"CaOH[+]", "<Synonyme>\nhydroxyde\n", "<Synonyme>\nhydroxyde de calcium\n",
         champ_espece::synonyme},
        {"Calcite(s)", "mineral\n</Typegenerique>\n",
         "mineral\n</Typegenerique>\n<Synonyme>\ncalcite\n</Synonyme>\n", champ_espece::synonyme},
        {"CaOH[+]", "<Formulebrute>\nCaOH[+]\n", "<Formulebrute>\nCa(OH)[+]\n",
         champ_espece::formule},
        {"CaOH[+]", "<Conductivite>\n40\n", "<Conductivite>\n41.50\n", champ_espece::conductivite},
        {"CaOH[+]", "<Rayon>\n4\n", "<Rayon>\n4.5\n", champ_espece::diametre},
        {"CaOH[+]", "<Soustype>\ncomplexe\n</Soustype>\n", "", champ_espece::sous_type},
        {"Formiate[-]", "<Genre>\nacide\n", "<Genre>\nalcool\n", champ_espece::sous_type},
        {"CaHCO3[+]", "1.106\n", "1.2\n", champ_espece::log_k},
        {"CaHCO3[+]", "1\nCa[2+]\n1\nHCO3[-]\n", "1\nCa[2+]\n1\nHCO3[-]\n1\nH2O\n",
         champ_espece::reaction},
        {"Calcite(s)", "8.3\n50\n", "8.4\n50\n", champ_espece::autres_log_k},
        {"Calcite(s)", "8.3\n50\n", "8.3\n50\n8.6\n80\n", champ_espece::autres_log_k},
        {"Calcite(s)", "8.3\n50\n", "", champ_espece::autres_log_k},
        {"HCO3[-]", "<Enthalpie>\n-14.6\n", "<Enthalpie>\n-15\n", champ_espece::enthalpie},
        {"HCO3[-]", "<Enthalpie>\n-14.6\n</Enthalpie>\n", "", champ_espece::enthalpie},
        {"CaOH[+]", "<Charge>\n1\n</Charge>\n<Conductivite>\n40\n",
         "<Charge>\n2\n</Charge>\n<Conductivite>\n40\n", std::nullopt},
        {"Calcite(s)", "8.3\n50\n", "8.4\n50\n", std::nullopt},
        {"HCO3[-]", "<Enthalpie>\n-14.6\n</Enthalpie>\n", "", std::nullopt},
        {"Ca[2+]", "<Massemolaire>\n40.078\n", "<Massemolaire>\n40.08\n", std::nullopt},
        {"CO2(g)", "<Formule brute>\nCO2\n", "<Formule brute>\nCO2(g)\n", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.espece) + " " + c.apres);
        document ici = test::document_depuis(base_comparee());
        const document ailleurs =
            test::document_depuis(remplace(base_comparee(), c.avant, c.apres));
        demande_import demande;
        // The same edit can be requested as one field or as a whole block; only one of the two
        // lists is filled, so the plan must hold exactly one item.
        if (c.champ)
            demande.champs.push_back({c.espece, *c.champ});
        else
            demande.blocs.push_back(c.espece);
        const plan_import plan = prepare(ici, ailleurs, demande);
        ASSERT_EQ(plan.prises.size(), 1u);
        // Both bases have the same species, so nothing may come along, not even in the row that
        // adds H2O to a reaction: this base already knows it.
        EXPECT_TRUE(plan.especes.empty());
        etape_edition etape = fait(ici, ailleurs, plan);
        EXPECT_EQ(verifie_coherence(ici), std::nullopt);
        // The species formed from it are derived again too: nothing differs any more.
        const comparaison_bases r = compare_bases(ici, ailleurs);
        EXPECT_TRUE(r.memes_especes())
            << (r.differences.empty() ? "" : ligne_difference(r.differences[0]));
        // Each kind of field has its own undo to get right, including the rows where taking the
        // value added or deleted lines.
        etape.annule(ici);
        EXPECT_EQ(octets_lignes(ici.lignes_base),
                  octets_lignes(test::document_depuis(base_comparee()).lignes_base));
    }
}

// A value the other base's block does not give reads as 0 there: taking it would write a 0
// that the other base never said.
TEST(import_especes, valeur_absente_ailleurs_refusee) {
    const struct {
        const char* item;
        champ_espece champ;
        const char* message;
    } cas[] = {
        {"<Conductivite>\n40\n</Conductivite>\n", champ_espece::conductivite,
         "« CaOH[+] » n'a pas de conductivité dans "},
        {"<Rayon>\n4\n</Rayon>\n", champ_espece::diametre, "« CaOH[+] » n'a pas de diamètre dans "},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        document ici = test::document_depuis(base_comparee());
        const document ailleurs = test::document_depuis(remplace(base_comparee(), c.item, ""));
        demande_import demande;
        demande.champs.push_back({"CaOH[+]", c.champ});
        // The request itself is accepted here: the absence is found only when the plan is applied.
        // A missing log K at 25 °C is refused earlier, by prepare_import.
        const plan_import plan = prepare(ici, ailleurs, demande);
        auto r = importe(ici, ailleurs, plan);
        const auto* m = std::get_if<message_utilisateur>(&r);
        ASSERT_NE(m, nullptr);
        // rfind with position 0 tests that the text starts with the expected words. They stop
        // after "dans ", before whatever names the other base.
        EXPECT_EQ(m->texte.rfind(c.message, 0), 0u) << m->texte;
        // The refusal comes from the function that writes, so it must leave neither changed lines
        // nor a modified mark behind.
        EXPECT_FALSE(ici.modifie());
        EXPECT_EQ(octets_lignes(ici.lignes_base),
                  octets_lignes(test::document_depuis(base_comparee()).lignes_base));
    }
}

// A block or a reaction taken from the other base brings the species its terms need.
TEST(import_especes, reaction_prise_avec_ses_dependances) {
    document ici = test::document_depuis(base_reduite());
    // In the other base CaOH[+] is now formed from Ca[2+] and HCO3[-], and the reduced base has no
    // HCO3[-].
    const std::string autre =
        remplace(base_complete(), "1\nCa[2+]\n1\nH2O\n-1\nH[+]\n", "1\nCa[2+]\n1\nHCO3[-]\n");
    const document ailleurs = test::document_depuis(autre);
    const plan_import plan =
        prepare(ici, ailleurs, {{}, {}, {{"CaOH[+]", champ_espece::reaction}}});
    // Following the new reaction gives HCO3[-], which needs CO3[2-] first. CaOH[+] is not in the
    // list, because it already exists here and only its reaction is replaced.
    EXPECT_EQ(plan.dependances(), (std::vector<std::string>{"CO3[2-]", "HCO3[-]"}));
    fait(ici, ailleurs, plan);
    EXPECT_EQ(verifie_coherence(ici), std::nullopt);
    // Looked up after the import, which edits the tables.
    const auto* caoh = record_de(ici.table_aqueux, "CaOH[+]");
    const auto* reference = record_de(ailleurs.table_aqueux, "CaOH[+]");
    // Molar mass and atomic composition are not fields that were requested: they are derived from
    // the terms, so they show that the new reaction was followed through to the record.
    EXPECT_EQ(caoh->masse_molaire, reference->masse_molaire);
    EXPECT_EQ(caoh->composition_atomique, reference->composition_atomique);
}

// Species of the larger real base brought into the demo base, with the base species they
// need, then saved and read again: each has the block and values it had in the larger base.
TEST(import_especes, especes_de_minteq_dans_la_base_de_demonstration) {
    document ici, minteq;
    // Both bases are read with the same atoms file, so a difference found later cannot come from
    // the atomic data.
    ASSERT_FALSE(
        charge_document(ici, test::chemin_donnees("atomes.ato"), test::chemin_donnees("base.equ"))
            .fatal());
    ASSERT_FALSE(
        charge_document(minteq, test::chemin_donnees("atomes.ato"), test::chemin_minteq()).fatal());
    const std::vector<std::string> choisies = {"Ag(NH3)2[+]", "Ag2CO3(s)", "Ag(Acetate)2[-]"};
    const plan_import plan = prepare(ici, minteq, {choisies, {}, {}});
    // Only these two are missing from the demo base; any other term of the three chosen species
    // must resolve to a species it already has.
    EXPECT_EQ(plan.dependances(), (std::vector<std::string>{"Ag[+]", "Acetate[-]"}));
    fait(ici, minteq, plan);
    EXPECT_EQ(verifie_coherence(ici), std::nullopt);

    // The folder is deleted with its contents when this object goes out of scope, so it must live
    // until the saved file has been read again.
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath("importee.equ").toStdString();
    test::interlocuteur_script qui;
    // The scripted answer to the save dialog: without a path here the command would have nowhere
    // to write.
    qui.fichiers_sauvegarde = {chemin};
    ASSERT_EQ(sauvegarde_base(ici, qui), issue_sauvegarde::ecrite);
    document relu;
    ASSERT_FALSE(charge_document(relu, test::chemin_donnees("atomes.ato"), chemin).fatal());
    const comparaison_bases r = compare_bases(relu, minteq);
    for (const std::string& id : especes_du_plan(plan)) {
        // Stays null when the species is identical in both bases, which is the best outcome and
        // needs no further check. Otherwise it points into `r.differences`, which lives longer
        // than the loop.
        const difference* d = nullptr;
        for (const difference& x : r.differences)
            if (x.identifiant == id) d = &x;
        // Only what the demo base's own species give them may differ, never a value of theirs.
        if (d) {
            // A difference is accepted only when it is inherited from the terms: the demo base may
            // give its own species other values, and derived quantities follow them.
            EXPECT_EQ(d->etat, etat_difference::modifiee_par_composants) << ligne_difference(*d);
            // The species blamed for the difference must not be one of those chosen, since these
            // came from the larger base and should match it.
            for (const std::string& composant : d->composants)
                EXPECT_EQ(std::find(choisies.begin(), choisies.end(), composant), choisies.end());
        }
    }
    // Read from the reloaded document, so the values compared have passed through the import, the
    // save and a new load.
    const auto* argent = record_de(relu.table_mineraux, "Ag2CO3(s)");
    const auto* reference = record_de(minteq.table_mineraux, "Ag2CO3(s)");
    ASSERT_TRUE(argent && reference);
    EXPECT_EQ(argent->log_k, reference->log_k);
    EXPECT_EQ(argent->enthalpie, reference->enthalpie);
    EXPECT_TRUE(argent->calcule);
}

} // namespace
} // namespace test_import_especes
} // namespace kelvarin
