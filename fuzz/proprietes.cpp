/*
 * Checks fuzz inputs against properties of the base reader and writer, the formula parser, the
 * pivot solver, the number text and the PHREEQC conversion. Except for the solver, the checks rest
 * on round trips: what was read is written, read again and compared. A result of nullopt means the
 * property held or the input gave nothing to test; otherwise the text describes the first breach
 * met. The properties keep no state between calls: the documents they need are built locally, with
 * the atoms loaded again from texte_atomes.
 */
#include "proprietes.hpp"

#include "commun.hpp"

#include "chem/equilibrage.hpp"
#include "chem/formule_brute.hpp"
#include "chem/pivotgauss.hpp"
#include "commands/interlocuteur.hpp"
#include "commands/suppression.hpp"
#include "commands/tri.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/coherence.hpp"
#include "formats/ecriture_base.hpp"
#include "formats/phreeqc.hpp"
#include "formats/phreeqc_ecriture.hpp"
#include "model/nombres.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvarin::fuzz {

namespace {

// The separator depends on the text so far, not on the position: {"a", "b"} gives "a, b", but {"",
// "a"} gives "a". It serves messages only; compare_table compares the vectors themselves.
std::string liste_texte(const std::vector<std::string>& l) {
    std::string t;
    for (const auto& s : l)
        t += (t.empty() ? "" : ", ") + s;
    return t;
}

// With both ends given, std::equal also compares the lengths, so a lost term is a difference and
// not a read past the end. Order counts too: the same terms permuted are unequal.
bool memes_termes(const array_composeurs& a, const array_composeurs& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.coefficient == y.coefficient && x.identifiant == y.identifiant;
    });
}

bool memes_composeurs(const array_composeurs_atomiques& a, const array_composeurs_atomiques& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.nombre == y.nombre && x.numero_atome == y.numero_atome;
    });
}

// The fields the reader takes from the file; derived ones are recomputed at each load.
bool memes_valeurs(const element_base& a, const element_base& b) {
    // Reals are compared with ==, without tolerance: a value has to survive the writing exactly,
    // and a NaN would count as changed since it differs from itself.
    return a.identifiant == b.identifiant && a.synonyme == b.synonyme &&
           a.representant == b.representant && a.masse_molaire == b.masse_molaire &&
           a.rayon == b.rayon && a.charge == b.charge && a.conductivite == b.conductivite &&
           a.sous_type == b.sous_type &&
           memes_composeurs(a.composition_atomique, b.composition_atomique);
}
bool memes_valeurs(const element_gazeux& a, const element_gazeux& b) {
    // enthalpie_connue is compared beside enthalpie, so that a known enthalpy of 0 and an unknown
    // one stored as 0 do not pass for the same.
    return a.identifiant == b.identifiant && a.synonyme == b.synonyme && a.log_k == b.log_k &&
           a.enthalpie == b.enthalpie && a.enthalpie_connue == b.enthalpie_connue &&
           a.formule_brute == b.formule_brute && memes_termes(a.composeurs, b.composeurs);
}
bool memes_valeurs(const element_mineral& a, const element_mineral& b) {
    return a.identifiant == b.identifiant && a.synonyme == b.synonyme &&
           a.masse_volumique == b.masse_volumique && a.log_k == b.log_k &&
           a.enthalpie == b.enthalpie && a.enthalpie_connue == b.enthalpie_connue &&
           a.formule_brute == b.formule_brute && memes_termes(a.composeurs, b.composeurs);
}
bool memes_valeurs(const element_aqueux& a, const element_aqueux& b) {
    return a.identifiant == b.identifiant && a.synonyme == b.synonyme && a.rayon == b.rayon &&
           a.log_k == b.log_k && a.enthalpie == b.enthalpie &&
           a.enthalpie_connue == b.enthalpie_connue && a.formule_brute == b.formule_brute &&
           a.conductivite == b.conductivite && a.charge == b.charge && a.sous_type == b.sous_type &&
           memes_termes(a.composeurs, b.composeurs);
}
bool memes_valeurs(const element_organique& a, const element_organique& b) {
    return a.identifiant == b.identifiant && a.synonyme == b.synonyme && a.genre == b.genre &&
           a.rayon == b.rayon && a.log_k == b.log_k && a.enthalpie == b.enthalpie &&
           a.enthalpie_connue == b.enthalpie_connue && a.formule_brute == b.formule_brute &&
           a.conductivite == b.conductivite && a.charge == b.charge &&
           memes_termes(a.composeurs, b.composeurs);
}

// Compares the identifiers in order, then the values row by row; overload resolution picks the
// memes_valeurs that suits the row type. A new table type therefore needs its own overload.
template <typename Table>
constat compare_table(const char* nom, const Table& memoire, const Table& relue) {
    const auto ids = [](const Table& t) {
        std::vector<std::string> l;
        for (const auto& e : t)
            l.push_back(e.identifiant);
        return l;
    };
    // This return also guards the loop below: equal lists mean equal sizes, so relue[k] exists for
    // each k of memoire.
    if (ids(memoire) != ids(relue))
        return std::string(nom) + " : en mémoire [" + liste_texte(ids(memoire)) + "], relue [" +
               liste_texte(ids(relue)) + "]";
    for (std::size_t k = 0; k < memoire.size(); ++k)
        if (!memes_valeurs(memoire[k], relue[k]))
            return std::string(nom) + " : valeurs de « " + memoire[k].identifiant +
                   " » changées par l'écriture";
    return std::nullopt;
}

} // namespace

constat compare_tables_relues(const document& memoire, const document& relue) {
    // The five comparisons all run while the braced list is built; the loop then returns the first
    // breach in that order, so a difference in table_base hides one in table_gazeux.
    for (constat c :
         {compare_table("table_base", memoire.table_base, relue.table_base),
          compare_table("table_aqueux", memoire.table_aqueux, relue.table_aqueux),
          compare_table("table_mineraux", memoire.table_mineraux, relue.table_mineraux),
          compare_table("table_gazeux", memoire.table_gazeux, relue.table_gazeux),
          compare_table("table_organiques", memoire.table_organiques, relue.table_organiques)})
        if (c) return c;
    return std::nullopt;
}

// Loads a base, sorts it, deletes from it, then requires that the lines it would save load again
// with the same tables. The edits come before the writing so that their effect on the lines is
// tested too.
constat propriete_lecture(std::string_view texte_atomes, std::string_view octets) {
    document doc;
    // Arbitrary bytes may well be refused: a fatal first load is no breach, while the same result
    // on the text written below is one.
    if (charge_document_texte(doc, texte_atomes, octets).fatal()) return std::nullopt;
    interlocuteur_muet muet;
    const std::vector<entree_ignoree> ignorees = trie_base(doc, muet, instant_fixe);
    // The emptiness test protects front(), which is undefined on an empty list.
    if (!doc.liste_identifiants.empty()) {
        // The list is complete in its own vector before supprime_especes starts changing doc.
        const std::vector<std::string> liste =
            liste_suppression(doc, doc.liste_identifiants.front());
        supprime_especes(doc, liste);
    }
    // What a save checks before writing: the lines read back as the tables in memory.
    if (const auto ecart = verifie_coherence(doc)) return ecart->texte + " " + ecart->detail;
    const std::string ecrits = octets_lignes(doc.lignes_base);
    document relu;
    const resultat_chargement r = charge_document_texte(relu, texte_atomes, ecrits);
    if (r.fatal()) {
        std::string pourquoi;
        // The place and the reason are added only when the result carries an error; otherwise the
        // message ends at its colon.
        if (r.erreur)
            pourquoi = " ligne " + std::to_string(r.erreur->ligne) + " : " + r.erreur->message;
        return "la base écrite ne se relit pas :" + pourquoi;
    }
    if (!ignorees.empty())
        return "le tri a laissé " + std::to_string(ignorees.size()) +
               " espèce(s) hors des lignes écrites";
    if (relu.version_base != doc.version_base) return "version relue différente";
    return compare_tables_relues(doc, relu);
}

// Looks for a fixed point: the input may be spelled in ways the writer does not use, so the first
// written text, not the input, is what must come back unchanged.
constat propriete_formule(std::string_view texte_atomes, std::string_view octets) {
    document doc;
    lit_atomes_texte(doc, texte_atomes);
    array_composeurs_atomiques c;
    // A refusal is fine provided it leaves the composition empty. The explicit constat gives both
    // branches of the conditional a common type, which nullopt and a literal lack.
    if (!analyse_formule_brute(doc, octets, c))
        return c.empty() ? std::nullopt : constat("formule refusée mais composition non vide");
    for (const auto& a : c)
        if (!std::isfinite(a.nombre)) return "nombre d'atomes infini ou indéfini";
    const std::string texte = texte_formule_brute(doc, c);
    // "[]" or "H0[0-]" hold nothing, which renders as "", a text no formula is.
    if (texte.empty()) return std::nullopt;
    array_composeurs_atomiques c2;
    if (!analyse_formule_brute(doc, texte, c2))
        return "la formule écrite « " + texte + " » est refusée à la relecture";
    // Texts are compared and not compositions, so c and c2 may differ as long as they are written
    // alike.
    const std::string texte2 = texte_formule_brute(doc, c2);
    if (texte2 != texte) return "« " + texte + " » relue s'écrit « " + texte2 + " »";
    return std::nullopt;
}

// The first three bytes choose the shape and the rest fill the matrix row by row. Bytes 7, 8, 3
// give 3 rows, 3 columns and normee = 3 % 5 = 3.
constat propriete_solveur(std::string_view octets) {
    if (octets.size() < 3) return std::nullopt;
    // Plain char may be signed: without the cast, a byte above 127 could make the remainders
    // negative, and with them the dimensions.
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(octets[k]); };
    const int lignes = 1 + octet(0) % 5;
    const int colonnes = 1 + octet(1) % 6;
    const int normee = octet(2) % (colonnes + 2); // 0 and N+1 are outside 1..N
    // Small integers, as atom counts and charges are; a byte past the end counts as 0.
    matricereelle matrice(static_cast<std::size_t>(lignes),
                          tableaureel(static_cast<std::size_t>(colonnes), 0));
    // Filling starts after the three shape bytes. A byte b becomes b % 9 - 4, within -4..4: 17
    // gives 4 and 13 gives 0.
    std::size_t k = 3;
    for (auto& ligne : matrice)
        for (reel& x : ligne)
            x = k < octets.size() ? static_cast<reel>(static_cast<int>(octet(k++) % 9) - 4) : 0;
    tableaureel quantites(static_cast<std::size_t>(colonnes), 1), enthalpies(quantites);
    tableaustring noms;
    for (int j = 0; j < colonnes; ++j)
        noms.push_back("E" + std::to_string(j));
    // The column count goes before the row count; both are int, so a swap would compile silently.
    const solution_pivot s =
        pivot_gauss(matrice, quantites, colonnes, lignes, noms, enthalpies, 298.15L, normee);
    const int rang = s.rang, nombre_reactions = s.nombre_reactions;
    const matricereelle& matrice_reactions = s.matrice_reactions;
    // A rank cannot exceed the smaller dimension: 3 rows by 2 columns allow at most 2.
    if (rang < 0 || rang > std::min(lignes, colonnes)) return "rang hors bornes";
    if (nombre_reactions < 0 ||
        static_cast<std::size_t>(nombre_reactions) != matrice_reactions.size())
        return "nombre de réactions différent des réactions rendues";
    for (const auto& reaction : matrice_reactions) {
        // Checked before the sums below, which index reaction by column.
        if (reaction.size() != static_cast<std::size_t>(colonnes)) return "réaction mal formée";
        for (const auto& ligne : matrice) {
            // echelle starts at 1 so that the tolerance never falls to zero, and grows with the
            // terms that cancel. Row {1, 2} against reaction {2, -1} gives somme = 0 and echelle =
            // 5, hence a tolerance of 5e-9.
            reel somme = 0, echelle = 1;
            for (std::size_t j = 0; j < ligne.size(); ++j) {
                somme += ligne[j] * reaction[j];
                echelle += std::fabs(ligne[j] * reaction[j]);
            }
            // Written as a negated <= so that a NaN sum fails: a comparison with NaN is false, and
            // a plain > would let it through.
            if (!(std::fabs(somme) <= 1e-9L * echelle)) return "une réaction ne conserve pas";
        }
    }
    return std::nullopt;
}

// Uses the same bytes twice, first as the text of a number, then as the raw bits of one, which
// reaches values that text seldom spells.
constat propriete_nombres(std::string_view octets) {
    if (const std::optional<reel> x = lit_reel(octets)) {
        if (!std::isfinite(*x)) return "lit_reel a rendu un réel non fini";
        const std::string t = decimal(*x);
        const std::optional<reel> y = lit_reel(t);
        if (!y) return "decimal a écrit « " + t + " », que lit_reel refuse";
        // Writing may round, so *y need not equal *x; what must hold is that writing the reread
        // value gives the same text.
        if (decimal(*y) != t) return "« " + t + " » relu s'écrit « " + decimal(*y) + " »";
    }
    (void)lit_entier(octets);
    // The bytes as the 80 bits of an extended real: every finite value, subnormals included.
    if (octets.size() >= 10) {
        reel x = 0;
        // Only the ten bytes that carry the value are copied; the rest of the object is padding.
        // In order, seven 00, then 80 FF 3F make 1.0.
        std::memcpy(&x, octets.data(), 10);
        // x87 arithmetic turns the encodings no operation produces (unnormals) into NaN and
        // normalises pseudo-denormals: only the values a computation can hold are checked.
        volatile reel un = 1;
        // The volatile operand keeps the compiler from dropping a multiplication by one, which is
        // there for its effect on the encoding.
        x = x * un;
        if (std::isfinite(x)) {
            const std::string t = decimal(x);
            const std::optional<reel> y = lit_reel(t);
            if (!y) return "decimal a écrit « " + t + " », que lit_reel refuse";
            // Here the expected loss is known, so values are compared exactly, against the rounded
            // x and not x itself.
            if (*y != arrondi_15_chiffres(x)) return "« " + t + " » ne relit pas l'arrondi";
        }
    }
    return std::nullopt;
}

// Converts a .dat and loads the result, checks it against the conversion report, then exports the
// base and converts it back. Later stages rely on the earlier ones: the export starts from the
// loaded doc.
constat propriete_phreeqc(std::string_view texte_atomes, std::string_view octets) {
    document atomes;
    lit_atomes_texte(atomes, texte_atomes);
    const conversion_phreeqc c = convertit_phreeqc(octets, atomes, "1-1-26");
    document doc;
    const resultat_chargement r = charge_document_texte(doc, texte_atomes, c.octets);
    // Unlike in propriete_lecture, a fatal load is a breach whatever the input, since the text
    // loaded is the converter's own output.
    if (r.fatal()) {
        std::string pourquoi;
        if (r.erreur)
            pourquoi = " ligne " + std::to_string(r.erreur->ligne) + " : " + r.erreur->message;
        return "la base convertie ne se lit pas :" + pourquoi;
    }
    const rapport_phreeqc& n = c.rapport;
    // Counting table by table shows a species filed in the wrong table, which a total alone would
    // miss.
    if (doc.table_base.size() != n.base || doc.table_aqueux.size() != n.aqueux ||
        doc.table_mineraux.size() != n.mineraux || doc.table_gazeux.size() != n.gazeux ||
        doc.table_organiques.size() != n.organiques)
        return "les tables lues ne comptent pas les espèces que le rapport annonce";
    if (c.origines.size() != n.converties()) return "une origine par espèce convertie manque";
    // Nothing that does not read becomes a value: every number of the base is finite.
    const auto fini = [](reel x) { return std::isfinite(x); };
    // Generic over the four tables whose species are formed from others. An empty list passes, as
    // all_of is true on it.
    const auto formee_finie = [&](const auto& e) {
        return fini(e.log_k) && fini(e.enthalpie) && fini(e.masse_molaire) &&
               std::all_of(e.paires_log_k.begin(), e.paires_log_k.end(),
                           [&](const paire_log_k& p) { return fini(p.log_k); }) &&
               std::all_of(e.composeurs.begin(), e.composeurs.end(),
                           [&](const composeur& t) { return fini(t.coefficient); });
    };
    // Kept apart because only base, aqueous and organic species are checked for conductivity and
    // radius; minerals and gases go through formee_finie alone.
    const auto ion_fini = [&](const auto& e) { return fini(e.conductivite) && fini(e.rayon); };
    const bool tout_fini =
        std::all_of(doc.table_base.begin(), doc.table_base.end(),
                    [&](const element_base& e) { return ion_fini(e) && fini(e.masse_molaire); }) &&
        std::all_of(doc.table_aqueux.begin(), doc.table_aqueux.end(),
                    [&](const element_aqueux& e) { return formee_finie(e) && ion_fini(e); }) &&
        std::all_of(doc.table_organiques.begin(), doc.table_organiques.end(),
                    [&](const element_organique& e) { return formee_finie(e) && ion_fini(e); }) &&
        std::all_of(doc.table_mineraux.begin(), doc.table_mineraux.end(), formee_finie) &&
        std::all_of(doc.table_gazeux.begin(), doc.table_gazeux.end(), formee_finie);
    if (!tout_fini) return "la base convertie tient un nombre qui n'est pas fini";
    // Every entry left out is named by a line of the .dat.
    const auto lignes = static_cast<std::size_t>(std::count(octets.begin(), octets.end(), '\n')) + 1;
    for (const entree_phreeqc_ignoree& e : n.ignorees)
        if (e.ligne == 0 || e.ligne > lignes)
            return "« " + e.nom + " » est listée à la ligne " + std::to_string(e.ligne) +
                   ", que le .dat n'a pas";
    // Same arguments, so any difference comes from something else, such as state left by the first
    // call or an unstable order.
    const conversion_phreeqc encore = convertit_phreeqc(octets, atomes, "1-1-26");
    if (encore.octets != c.octets ||
        texte_rapport_phreeqc(encore.rapport) != texte_rapport_phreeqc(c.rapport))
        return "deux conversions des mêmes octets diffèrent";
    // Written as a .dat, the base converts back whole: every block read, every species written
    // converted again, and, when nothing was left out, the same species under the same names.
    if (!especes_non_resolues(doc).empty()) return std::nullopt;
    const ecriture_phreeqc e = ecrit_phreeqc(doc, "fuzz.equ");
    options_phreeqc o;
    // The export's own temperatures go back in; otherwise the conversion would run with the
    // defaults of options_phreeqc.
    o.temperatures = e.rapport.temperatures;
    const conversion_phreeqc retour = convertit_phreeqc(e.octets, atomes, "1-1-26", o);
    // The body returns at once: this tests that the list is empty and, if not, names its first
    // entry. The next loop does the same for blocks.
    for (const auto& x : retour.rapport.ignorees)
        return "l'export relu laisse « " + x.nom + " » (ligne " + std::to_string(x.ligne) +
               ") : " + x.raison;
    for (const auto& b : retour.rapport.blocs_ignores)
        return "l'export relu saute le bloc " + b.mot_cle + " (ligne " + std::to_string(b.ligne) +
               ")";
    const rapport_phreeqc& m = retour.rapport;
    // The base table must hold three rows more than the masters exported: 10 masters require 13.
    // Aqueous and organic species are added together because the export counts both under
    // en_solution.
    if (m.base != e.rapport.maitres + 3 || m.aqueux + m.organiques != e.rapport.en_solution ||
        m.mineraux != e.rapport.mineraux || m.gazeux != e.rapport.gaz)
        return "l'export relu ne compte pas les espèces écrites";
    // With species left out of the export, the names cannot all match; the counts above were still
    // checked.
    if (!e.rapport.non_exportees.empty()) return std::nullopt;
    document relu;
    if (charge_document_texte(relu, texte_atomes, retour.octets).fatal())
        return "l'export relu ne se charge pas";
    // Only identifiers and their order are compared on this way back, not values.
    const auto memes_identifiants = [](const auto& a, const auto& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.identifiant == y.identifiant;
        });
    };
    const auto memes_especes = [&](const document& a, const document& b) {
        return memes_identifiants(a.table_base, b.table_base) &&
               memes_identifiants(a.table_aqueux, b.table_aqueux) &&
               memes_identifiants(a.table_mineraux, b.table_mineraux) &&
               memes_identifiants(a.table_gazeux, b.table_gazeux) &&
               memes_identifiants(a.table_organiques, b.table_organiques);
    };
    if (memes_especes(doc, relu)) return std::nullopt;
    // A name a .dat cannot hold ("+" as a phase, ":Ca+2") is renamed once, as the report lists;
    // the renamed base then goes round under the same names.
    const ecriture_phreeqc e2 = ecrit_phreeqc(relu, "fuzz.equ");
    options_phreeqc o2;
    o2.temperatures = e2.rapport.temperatures;
    document relu2;
    // The fatal test comes first, so the species are compared only once relu2 has loaded. The
    // temporary conversion lives until the whole condition is evaluated.
    if (charge_document_texte(relu2, texte_atomes,
                              convertit_phreeqc(e2.octets, atomes, "1-1-26", o2).octets)
            .fatal() ||
        !memes_especes(relu, relu2))
        return "l'export relu n'a pas les mêmes espèces";
    return std::nullopt;
}

} // namespace kelvarin::fuzz
