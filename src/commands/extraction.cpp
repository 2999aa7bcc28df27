/*
 * Works out which species of a base can go into a smaller one built from chosen elements, then
 * checks and writes that smaller base. The calculation turns the user's choice into keep flags per
 * table, counts and reasons. Its steps share two lists of flags, forced and left out, indexed by
 * one running number over all the tables. The flags then go to the step that builds the bytes,
 * derives the values again and compares them, and the saving step wraps that one in the file
 * dialog and its questions. Since the flags are bare positions, a result must be used with the
 * same document, unchanged since the calculation.
 */
#include "commands/extraction.hpp"

#include "commands/suppression.hpp"
#include "formats/coherence.hpp"
#include "formats/ecriture_fichier.hpp"
#include "model/resolution.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace kelvarin {

namespace {

// Every record numbered as one list, tables in the reader's order.
class numerotation {
  public:
    // Stores where each table starts in the single list. With tables of 3 and 5 records visited in
    // that order, the first starts at 0, the second at 3, and the total is 8. The array is indexed
    // by table code, so no visited code may exceed `table_organique`.
    explicit numerotation(const document& doc) {
        std::size_t n = 0;
        pour_tables(doc, toutes_les_tables, [&](const auto& table, entier code) {
            debut_[static_cast<std::size_t>(code)] = n;
            n += table.size();
        });
        total_ = n;
    }
    // `k` counts from 0 and is not checked: with a first table of 3 records, `k` = 3 would give
    // the number of the next table's first record.
    std::size_t operator()(entier code, std::size_t k) const {
        return debut_[static_cast<std::size_t>(code)] + k;
    }
    std::size_t total() const { return total_; }

  private:
    std::array<std::size_t, table_organique + 1> debut_{};
    std::size_t total_ = 0;
};

// The order of the report's tables, as the PHREEQC conversion counts them.
constexpr std::array<entier, 5> ordre_rapport = {table_de_base, table_aqueuse, table_organique,
                                                 table_minerale, table_gazeuse};

const std::string* identifiant_de(const document& doc, entier code, std::size_t k) {
    // The pointer leads into the document's own table, so it holds only while that table is not
    // changed.
    return avec_table(doc, code, [&](const auto& table, entier) { return &table[k].identifiant; });
}

// The record a resolved term leads to; nullopt for a term the base could not resolve.
std::optional<std::pair<entier, std::size_t>> cible(const document& doc, const composeur& t) {
    // A term's `indice` counts from 1, so anything below 1 means no species, just as the absence
    // of a table does.
    if (t.categorie == table_aucune || t.indice < 1) return std::nullopt;
    const std::size_t n =
        avec_table(doc, t.categorie, [](const auto& table, entier) { return table.size(); });
    // An index beyond the end of its table counts as unresolved, so callers may use the returned
    // position without checking it again.
    if (static_cast<std::size_t>(t.indice) > n) return std::nullopt;
    // The position handed back counts from 0: `indice` 1 gives position 0, the form that
    // `numerotation` and the table subscripts expect.
    return std::pair<entier, std::size_t>{t.categorie, static_cast<std::size_t>(t.indice - 1)};
}

// What keeps a species out of the sub-base by itself, whatever the others: a term no species
// answers to (as the reader resolved it), quantities never derived, an atom or the charge not
// chosen. `ecartee` answers for every species without building anything; `faute` says why.
class juge {
  public:
    // Keeps a reference to the document, which must outlive this object. `choisis` needs
    // `taille_table_periodique` + 1 entries, because it is read directly by atomic number.
    juge(const document& doc, std::vector<bool> choisis, bool charge)
        : doc_(doc), choisis_(std::move(choisis)), charge_(charge) {}

    // `forcee` waives the charge test and nothing else. Records without a `composeurs` member skip
    // the tests on terms and on derived quantities. Any test added here needs its reason in
    // `faute`, which relies on this verdict.
    template <typename E> bool ecartee(const E& e, bool forcee) const {
        if constexpr (requires { e.composeurs; }) {
            for (const composeur& t : e.composeurs)
                if (!cible(doc_, t)) return true;
            if (!e.calcule) return true;
        }
        for (const composeur_atomique& a : e.composition_atomique) {
            // The charge sits in the composition like an atom, so it is tested first and not
            // looked up among the elements. A charge entry whose count is 0 does not make the
            // species charged.
            if (a.numero_atome == numero_charge) {
                if (a.nombre != 0 && !charge_ && !forcee) return true;
            } else if (a.numero_atome < 1 || a.numero_atome > taille_table_periodique ||
                       !choisis_[static_cast<std::size_t>(a.numero_atome)]) {
                return true;
            }
        }
        return false;
    }

    // Takes the verdict from `ecartee`, then repeats its tests to find the reason. An unresolved
    // term comes before quantities not derived, and both come before missing elements, so a
    // species with several faults reports the first of these.
    template <typename E>
    std::optional<espece_ecartee> faute(const E& e, entier code, bool forcee) const {
        if (!ecartee(e, forcee)) return std::nullopt;
        espece_ecartee x{code, e.identifiant, raison_ecart::elements, {}, {}};
        if constexpr (requires { e.composeurs; }) {
            for (const composeur& t : e.composeurs)
                if (!cible(doc_, t)) {
                    x.raison = raison_ecart::terme_inconnu;
                    x.dependance = t.identifiant;
                    return x;
                }
            if (!e.calcule) {
                x.raison = raison_ecart::non_calculee;
                return x;
            }
        }
        for (const composeur_atomique& a : e.composition_atomique) {
            // The charge is skipped here so that `elements` lists atoms alone; the test after the
            // loop depends on that.
            if (a.numero_atome == numero_charge) continue;
            if (a.numero_atome < 1 || a.numero_atome > taille_table_periodique) {
                // A symbol the atoms file does not know: no tick can choose it.
                if (std::find(x.elements.begin(), x.elements.end(), "?") == x.elements.end())
                    x.elements.insert(x.elements.begin(), "?");
            } else if (!choisis_[static_cast<std::size_t>(a.numero_atome)]) {
                // The periodic table is stored from 0 while atomic numbers start at 1: calcium,
                // number 20, is read at index 19.
                x.elements.push_back(doc_.table_periodique[a.numero_atome - 1].symbole);
            }
        }
        // The species is known to be at fault, and terms, quantities and atoms have been ruled
        // out, so an empty list leaves the charge as the one remaining reason. A species lacking
        // an element and also charged keeps the reason `elements`.
        if (x.elements.empty()) x.raison = raison_ecart::charge;
        return x;
    }

  private:
    const document& doc_;
    std::vector<bool> choisis_; // by atomic number, 0 unused
    bool charge_;
};

// Quotes at most `au_plus` names and adds an ellipsis when some are dropped. Three names with a
// limit of 2 give two quoted names and the ellipsis; exactly two give no ellipsis.
std::string liste_guillemets(const std::vector<std::string>& noms, std::size_t au_plus) {
    std::string texte;
    for (std::size_t k = 0; k < noms.size() && k < au_plus; ++k)
        texte += (k ? ", " : "") + guillemets(noms[k]);
    if (noms.size() > au_plus) texte += "…";
    return texte;
}

std::string jointe(const std::vector<std::string>& mots) {
    std::string texte;
    for (std::size_t k = 0; k < mots.size(); ++k)
        texte += (k ? ", " : "") + mots[k];
    return texte;
}

// The chosen elements by atomic number, or why the list cannot be read.
std::variant<std::vector<bool>, message_utilisateur>
elements_choisis(const document& doc, const std::vector<std::string>& symboles) {
    const std::string aide =
        "Les symboles sont ceux du fichier des atomes, majuscules comprises (Ca, Cl, Fe), "
        "séparés par des virgules.";
    if (symboles.empty())
        return message_utilisateur{"Aucun élément choisi : la sous-base serait vide.",
                                   "Attention !", aide};
    // One entry more than there are atoms, so that an atomic number is its own index, up to the
    // last one.
    std::vector<bool> choisis(taille_table_periodique + 1, false);
    std::vector<std::string> inconnus, conseils;
    // Unknown symbols are gathered to the end of the list, so that one message names them all,
    // whereas an empty symbol ends the reading at once.
    for (const std::string& s : symboles) {
        // An empty symbol would find the first empty place of the periodic table; it is most
        // often a doubled comma, which « » would not show.
        if (s.empty())
            return message_utilisateur{"Symbole vide dans la liste des éléments.", "Attention !",
                                       aide};
        // 0 means that no atom has this symbol. A symbol given twice just sets the same flag
        // again.
        const entier p = doc.cherche_atome(s);
        if (p != 0) {
            choisis[static_cast<std::size_t>(p)] = true;
            continue;
        }
        inconnus.push_back(s);
        // An unknown symbol that matches an atom except for upper and lower case brings a
        // suggestion: "ca" is refused, with "Ca" proposed.
        for (const atome& a : doc.table_periodique)
            if (!a.symbole.empty() && egaux_ascii_sans_casse(a.symbole, s))
                conseils.push_back(guillemets(s) + " : voulez-vous dire " + guillemets(a.symbole) +
                                   " ?");
    }
    if (inconnus.empty()) return choisis;
    std::string detail = aide;
    for (const std::string& c : conseils)
        detail += "\n" + c;
    return message_utilisateur{
        (inconnus.size() == 1 ? "Élément inconnu : " : "Éléments inconnus : ") +
            liste_guillemets(inconnus, inconnus.size()) + ".",
        "Attention !", detail};
}

} // namespace

// With no default case, a compiler that checks switches can point out a new reason left without
// its code. A value outside the enumeration gives an empty text.
std::string_view code_raison(raison_ecart r) {
    switch (r) {
    case raison_ecart::elements:
        return "elements";
    case raison_ecart::charge:
        return "charge";
    case raison_ecart::terme_inconnu:
        return "terme_inconnu";
    case raison_ecart::non_calculee:
        return "non_calculee";
    case raison_ecart::dependance:
        return "dependance";
    }
    return {};
}

// Adds up the counts in `comptes`, not the flags of `selection`, so the two must be filled
// together, as `calcule_extraction` does.
std::size_t extraction::nombre_gardees() const {
    std::size_t n = 0;
    for (const compte_table& c : comptes)
        n += c.gardees;
    return n;
}

// The dependent reasons read `dependance` and `elements`, which must have been filled to match
// `raison`. The singular is used for exactly one element.
std::string texte_raison(const espece_ecartee& e) {
    switch (e.raison) {
    case raison_ecart::elements:
        return (e.elements.size() == 1 ? "élément non choisi : " : "éléments non choisis : ") +
               jointe(e.elements);
    case raison_ecart::charge:
        return "chargée (la charge n'est pas choisie)";
    case raison_ecart::terme_inconnu:
        return "terme inconnu " + guillemets(e.dependance);
    case raison_ecart::non_calculee:
        return "non calculée (réactions en boucle)";
    case raison_ecart::dependance:
        return "formée à partir de " + guillemets(e.dependance) + ", écartée";
    }
    return {};
}

// Goes from the choice to the result in a fixed order: read the symbols, mark what the kept
// identifiers need, find the species at fault by themselves, spread that to their users, then
// count and explain. The forced marks must be complete before faults are looked for, since they
// decide whether a charge matters.
std::variant<extraction, message_utilisateur> calcule_extraction(const document& doc,
                                                                 const choix_extraction& choix) {
    auto lus = elements_choisis(doc, choix.elements);
    if (auto* refus = std::get_if<message_utilisateur>(&lus)) return std::move(*refus);
    const juge j(doc, std::move(std::get<std::vector<bool>>(lus)), choix.charge);
    const numerotation numero(doc);

    // The kept species and everything below them, each refused with the first thing that keeps
    // it out; an explicit stack, since reactions may chain a hundred thousand deep.
    std::vector<bool> forcee(numero.total(), false);
    for (const std::string& gardee : choix.gardees) {
        std::vector<std::pair<entier, std::size_t>> pile;
        // Several records may hold the same identifier, in one table or in several; all of them
        // are starting points, and all are kept.
        pour_tables(doc, toutes_les_tables, [&](const auto& table, entier code) {
            for (std::size_t k = 0; k < table.size(); ++k)
                if (table[k].identifiant == gardee) pile.emplace_back(code, k);
        });
        if (pile.empty()) return message_aucune_espece(gardee);
        std::vector<std::string> manquants, porteurs;
        while (!pile.empty()) {
            // Named, not bound: a structured binding cannot be captured by the lambda below with
            // every compiler the project builds with.
            const entier code = pile.back().first;
            const std::size_t k = pile.back().second;
            pile.pop_back();
            // A species already marked was met in this walk, through a loop or a shared term, or
            // for an earlier identifier. In the first case its fault is already noted; in the
            // second that walk ended without refusal, so it has none.
            if (forcee[numero(code, k)]) continue;
            // Marked before its terms are stacked, so a loop of reactions comes back to a marked
            // species and the walk ends.
            forcee[numero(code, k)] = true;
            // The lambda cannot return from the enclosing function, so it leaves its refusal here,
            // to be tested right after the call.
            std::optional<message_utilisateur> refus;
            avec_table(doc, code, [&](const auto& table, entier) {
                const auto& e = table[k];
                // Passing true rules out the charge as a reason, which is why the last branch
                // below can treat what remains as missing elements.
                if (const auto f = j.faute(e, code, true)) {
                    if (f->raison == raison_ecart::terme_inconnu)
                        refus = message_utilisateur{
                            guillemets(gardee) + " ne peut pas être gardée : la réaction de " +
                                guillemets(e.identifiant) + " nomme " + guillemets(f->dependance) +
                                ", qu'aucune espèce ne porte.",
                            "Attention !",
                            {}};
                    else if (f->raison == raison_ecart::non_calculee)
                        refus = message_utilisateur{
                            guillemets(gardee) +
                                " ne peut pas être gardée : " + guillemets(e.identifiant) +
                                " n'a pas pu être calculée (réactions en boucle).",
                            "Attention !",
                            {}};
                    else {
                        for (const std::string& s : f->elements)
                            if (std::find(manquants.begin(), manquants.end(), s) == manquants.end())
                                manquants.push_back(s);
                        porteurs.push_back(e.identifiant);
                    }
                }
                // Terms are followed even when this species lacks an element, so the message can
                // gather what is missing along the whole chain and not just at its top.
                if constexpr (requires { e.composeurs; })
                    for (const composeur& t : e.composeurs)
                        if (const auto c = cible(doc, t)) pile.push_back(*c);
            });
            if (refus) return std::move(*refus);
        }
        if (!manquants.empty()) {
            // Ordered by atomic number, as the symbols were found in walk order. A symbol the
            // atoms file does not hold gets 0 and comes first.
            std::sort(manquants.begin(), manquants.end(), [&](const auto& a, const auto& b) {
                return doc.cherche_atome(a) < doc.cherche_atome(b);
            });
            return message_utilisateur{
                "Pour garder " + guillemets(gardee) +
                    (manquants.size() == 1 ? ", il faut aussi l'élément "
                                           : ", il faut aussi les éléments ") +
                    jointe(manquants) +
                    (manquants.size() == 1 ? ", qui n'est pas choisi."
                                           : ", qui ne sont pas choisis."),
                "Attention !",
                "Espèces qui les portent : " + liste_guillemets(porteurs, 10) +
                    ". Choisissez ces éléments, ou ne gardez pas " + guillemets(gardee) + "."};
        }
    }

    // The species left out for themselves, then, as the delete's cascade walks, everything
    // formed from them, to any depth: through the index of who uses whom, from an explicit
    // list, each species once. Terms count by the species the reader resolved them to, so that
    // a homonym left out takes nothing with it and a term naming a formula follows its species.
    const std::size_t n = numero.total();
    std::vector<bool> ecartee(n, false);
    std::vector<std::uint32_t> a_suivre;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> usages; // (species used, user)
    pour_tables(doc, toutes_les_tables, [&](const auto& table, entier code) {
        for (std::size_t k = 0; k < table.size(); ++k) {
            // Species are numbered on 32 bits here to keep the list of usages compact, so the base
            // must hold fewer than 2^32 records.
            const auto r = static_cast<std::uint32_t>(numero(code, k));
            // Species at fault by themselves are both marked and queued: they are where the spread
            // to their users starts.
            if (j.ecartee(table[k], forcee[r])) {
                ecartee[r] = true;
                a_suivre.push_back(r);
            }
            // Usages are recorded for species left out as well as for kept ones. An unresolved
            // term adds none, but its species has just been left out for that very term.
            if constexpr (requires { table[k].composeurs; })
                for (const composeur& t : table[k].composeurs)
                    if (const auto c = cible(doc, t))
                        usages.emplace_back(static_cast<std::uint32_t>(numero(c->first, c->second)),
                                            r);
        }
    });
    const index_inverse utilisateurs = inverse_usages(n, usages);
    while (!a_suivre.empty()) {
        const std::uint32_t r = a_suivre.back();
        a_suivre.pop_back();
        // The users of `r` occupy the range from `debut[r]` up to, but not including, `debut[r +
        // 1]`. If B is formed from A and C from B, taking out A marks and queues B, then taking
        // out B marks and queues C.
        for (std::uint32_t u = utilisateurs.debut[r]; u < utilisateurs.debut[r + 1]; ++u) {
            const std::uint32_t user = utilisateurs.utilisateurs[u];
            // Being marked also means having been queued, so each species is followed once at
            // most. That ends the loop on circular reactions and disregards a user listed twice
            // for the same species.
            if (ecartee[user]) continue;
            ecartee[user] = true;
            a_suivre.push_back(user);
        }
    }

    extraction x;
    pour_tables(doc, toutes_les_tables, [&](const auto& table, entier code) {
        std::vector<bool>& gardee = x.selection.gardee[static_cast<std::size_t>(code)];
        // Sized to the whole table, one flag per record in table order, with false for a species
        // left out.
        gardee.resize(table.size());
        for (std::size_t k = 0; k < table.size(); ++k)
            gardee[k] = !ecartee[numero(code, k)];
    });
    // Why each was left out: its own fault, else the first term of its reaction left out.
    const auto pourquoi = [&](entier code, std::size_t k) {
        // To be called for a species left out, and only once the spread above is finished, since
        // it reads the final marks.
        return avec_table(doc, code, [&](const auto& table, entier) {
            const auto& e = table[k];
            std::optional<espece_ecartee> f = j.faute(e, code, forcee[numero(code, k)]);
            if constexpr (requires { e.composeurs; })
                if (!f)
                    for (const composeur& t : e.composeurs)
                        if (const auto c = cible(doc, t);
                            c && ecartee[numero(c->first, c->second)]) {
                            // Names the direct term, not the origin of the chain: with C formed
                            // from B and B from A, A being at fault, C is reported as formed from
                            // B.
                            f = espece_ecartee{code,
                                               e.identifiant,
                                               raison_ecart::dependance,
                                               {},
                                               *identifiant_de(doc, c->first, c->second)};
                            break;
                        }
            // A marked species has either a fault of its own or a term that is marked, so a reason
            // has been found. For a kept species this would read an empty optional.
            return *f;
        });
    };
    // The report's order differs from the numbering order, so positions go through `numero` again
    // and are not counted on from one table to the next.
    for (const entier code : ordre_rapport) {
        compte_table c{code, 0, 0};
        const std::size_t taille =
            avec_table(doc, code, [](const auto& table, entier) { return table.size(); });
        for (std::size_t k = 0; k < taille; ++k) {
            if (!ecartee[numero(code, k)]) {
                ++c.gardees;
                continue;
            }
            espece_ecartee f = pourquoi(code, k);
            if (forcee[numero(code, k)])
                return message_utilisateur{guillemets(f.identifiant) +
                                               " ne peut pas être gardée : elle est " +
                                               texte_raison(f) + ".",
                                           "Attention !",
                                           {}};
            ++c.ecartees;
            x.ecartees.push_back(std::move(f));
        }
        x.comptes.push_back(c);
    }
    return x;
}

namespace {

// The first kept species whose molar mass, atoms or log K the sub-base would derive otherwise.
template <typename Table>
const std::string* premier_ecart(const Table& source, const Table& sous,
                                 const std::vector<bool>& gardee) {
    // `j` moves forward on kept records alone, pairing the nth kept record with the nth of the
    // sub-base. With A and C kept out of A, B, C, A is compared with `sous[0]` and C with
    // `sous[1]`. This needs the sub-base to preserve table order.
    std::size_t j = 0;
    for (std::size_t k = 0; k < source.size(); ++k) {
        if (k >= gardee.size() || !gardee[k]) continue;
        // The sub-base ran out of records before the kept ones did, so the first without a
        // counterpart is reported.
        if (j >= sous.size()) return &source[k].identifiant;
        const auto& a = source[k];
        const auto& b = sous[j++];
        // Compared exactly, without tolerance: any change in a derived value, however small,
        // counts as a difference.
        bool meme =
            a.masse_molaire == b.masse_molaire && a.composition_atomique == b.composition_atomique;
        // Tables whose records have no `calcule` member are compared on molar mass and atoms
        // alone.
        if constexpr (requires { a.calcule; })
            meme = meme && a.calcule == b.calcule && a.log_k == b.log_k &&
                   a.paires_log_k == b.paires_log_k;
        if (!meme) return &a.identifiant;
    }
    return nullptr;
}

} // namespace

std::variant<std::string, message_utilisateur> octets_extraction(const document& doc,
                                                                 const extraction& e) {
    document sous = sous_base(doc, e.selection);
    // The bytes are produced here, before the terms are resolved and the quantities derived again;
    // the steps after this serve to judge them.
    auto octets = octets_verifies(sous);
    if (auto* refus = std::get_if<message_utilisateur>(&octets)) {
        // Only the main text is replaced, so the title and detail from the check still reach the
        // user.
        refus->texte = "La sous-base ne serait pas relue à l'identique.";
        return std::move(*refus);
    }
    // Terms are resolved first because the quantities of a species formed from others are derived
    // through the species its terms lead to.
    const auto inconnus = resout_composeurs(sous);
    calcule_grandeurs(sous);
    const auto& g = e.selection.gardee;
    // The tables are compared one after another until a difference turns up. The pointer leads
    // into `doc`, or into `inconnus` for an unresolved term, and both last until the message has
    // been built.
    const std::string* ecart = premier_ecart(doc.table_base, sous.table_base, g[table_de_base]);
    if (!ecart) ecart = premier_ecart(doc.table_aqueux, sous.table_aqueux, g[table_aqueuse]);
    if (!ecart) ecart = premier_ecart(doc.table_gazeux, sous.table_gazeux, g[table_gazeuse]);
    if (!ecart) ecart = premier_ecart(doc.table_mineraux, sous.table_mineraux, g[table_minerale]);
    if (!ecart)
        ecart = premier_ecart(doc.table_organiques, sous.table_organiques, g[table_organique]);
    if (!ecart && !inconnus.empty()) ecart = &inconnus.front().espece;
    if (ecart)
        return message_utilisateur{
            "La sous-base ne garderait pas les valeurs de " + guillemets(*ecart) + ".", "Hélas",
            "Relue, sa masse molaire, sa composition ou son log K n'y seraient plus ceux de la "
            "base : rien n'a été écrit."};
    return std::move(std::get<std::string>(octets));
}

issue_sauvegarde enregistre_extraction(const document& doc, const extraction& e,
                                       interlocuteur& qui) {
    const std::optional<std::string> chemin = qui.choisit_fichier_sauvegarde();
    // No path and an empty path both count as the user giving up: nothing is shown and nothing is
    // written.
    if (!chemin || chemin->empty()) return issue_sauvegarde::abandonnee;
    namespace fs = std::filesystem;
    // With an error code these file system calls report failure as false and do not throw.
    // Comparing with a chosen file that does not exist yet therefore lets the save go on.
    std::error_code ec;
    // The base stays as it is, its file included: a sub-base over it would leave the window
    // holding a base its file no longer is.
    if (!doc.nom_fichier_base.empty() && fs::equivalent(*chemin, doc.nom_fichier_base, ec)) {
        qui.affiche({"La sous-base ne peut pas remplacer le fichier de la base.", "Attention !",
                     "Choisissez un autre nom que " + *chemin + "."});
        return issue_sauvegarde::echouee;
    }
    // Asked before the question about replacing, so the user does not agree to replace a file that
    // cannot be written anyway.
    if (const auto refus = refus_ecriture(*chemin)) {
        qui.affiche(message_echec_sauvegarde(*chemin, *refus));
        return issue_sauvegarde::echouee;
    }
    // Declining to replace is a choice of the user, so it returns `abandonnee` without a message,
    // unlike the refusals around it.
    if (fs::exists(*chemin, ec) && !qui.confirme(question_ecrasement(), boutons::ok_annuler))
        return issue_sauvegarde::abandonnee;
    qui.curseur_occupe(true);
    auto octets = octets_extraction(doc, e);
    std::optional<std::string> raison;
    // The write is attempted only when there are bytes. Afterwards a refusal in `octets` means
    // nothing was written, and a value in `raison` means the write failed.
    if (const auto* texte = std::get_if<std::string>(&octets))
        raison = ecrit_fichier(*chemin, *texte);
    // The busy cursor is put back before either failure message is shown, so the user does not
    // face a dialog with it.
    qui.curseur_occupe(false);
    if (const auto* refus = std::get_if<message_utilisateur>(&octets)) {
        qui.affiche(*refus);
        return issue_sauvegarde::echouee;
    }
    if (raison) {
        qui.affiche(message_echec_sauvegarde(*chemin, *raison));
        return issue_sauvegarde::echouee;
    }
    qui.rend_compte({"Sous-base écrite dans " + *chemin + " : " +
                         std::to_string(e.nombre_gardees()) + " espèces",
                     ""});
    return issue_sauvegarde::ecrite;
}

// Sets one flag per atomic number, then reads the flags in ascending order, which both sorts and
// removes duplicates: species with atoms 17, 20 and 17 give 17, 20. Numbers outside the periodic
// table are ignored, and an empty base gives an empty list.
std::vector<entier> elements_de_la_base(const document& doc) {
    std::vector<bool> vus(taille_table_periodique + 1, false);
    pour_tables(doc, toutes_les_tables, [&](const auto& table, entier) {
        for (const auto& e : table)
            for (const composeur_atomique& a : e.composition_atomique)
                if (a.numero_atome >= 1 && a.numero_atome <= taille_table_periodique)
                    vus[static_cast<std::size_t>(a.numero_atome)] = true;
    });
    std::vector<entier> numeros;
    for (entier n = 1; n <= taille_table_periodique; ++n)
        if (vus[static_cast<std::size_t>(n)]) numeros.push_back(n);
    return numeros;
}

} // namespace kelvarin
