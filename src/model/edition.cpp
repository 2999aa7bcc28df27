/*
 * Edits the in-memory chemical base so that its text lines, its table records and its identifier
 * list stay in step, and makes those edits undoable. The public edits check the typed text first,
 * then go through a few primitives that change lines, records or list entries; each primitive
 * hands note the operation that reverses it. Line insertions and erasures also shift the block
 * positions held by the records, so a block must be looked up again once lines have moved. Undoing
 * runs the recorded operations backwards through the same primitives, which thereby record the
 * redo.
 */
#include "model/edition.hpp"

#include "model/edition_lignes.hpp"

#include "model/lignes.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvarin {

// One reversible step of a journal. An operation holds just what its primitive needs to run again,
// and applying it calls that primitive, so the reverse of an undo is recorded by the same path as
// the reverse of a first edit.
struct journal_edition::operation {
    virtual ~operation() = default;
    /// Makes the change; with a journal attached to `doc`, records the change that undoes it.
    virtual void applique(document& doc) = 0;
    // Estimated memory held by the operation, which journal_edition::octets adds up. It counts the
    // object and its main contents, not allocator overhead or spare capacity.
    virtual std::size_t octets() const = 0;
};

// Lets the free functions of this file append to operations_ without being members of the journal.
// The order of appending matters, because defait walks the list from its end.
struct acces_journal {
    static void ajoute(journal_edition& j, std::unique_ptr<journal_edition::operation> op) {
        j.operations_.push_back(std::move(op));
    }
};

namespace {

using operation = journal_edition::operation;

// Closing step of the primitives, called once the change is made. The revision takes the next
// value of derniere_revision, so an undo also gets a fresh number instead of going back to an
// earlier one. Without an attached journal the inverse is simply destroyed and the change cannot
// be undone.
void note(document& doc, std::unique_ptr<operation> inverse) {
    doc.revision = ++doc.derniere_revision;
    if (doc.journal) acces_journal::ajoute(*doc.journal, std::move(inverse));
}

// Strings of up to 15 characters are taken to fit inside the std::string object, so just longer
// ones add their text. A line of 10 characters counts sizeof(std::string), a line of 40 counts
// that plus 40.
std::size_t octets_lignes_copiees(const std::vector<std::string>& lignes) {
    std::size_t n = 0;
    for (const auto& l : lignes)
        n += sizeof(std::string) + (l.size() > 15 ? l.size() : 0);
    return n;
}

// Size of the record object plus its atom list and, for the record types that have one, its list
// of terms. The requires test lets one lambda serve record types with and without composeurs.
std::size_t octets_enregistrement(const enregistrement& e) {
    return std::visit(
        [](const auto& r) {
            std::size_t n = sizeof(r) + r.composition_atomique.size() * sizeof(composeur_atomique);
            if constexpr (requires { r.composeurs; }) n += r.composeurs.size() * sizeof(composeur);
            return n;
        },
        e);
}

// Every record's block position, moved as lines come and go before or inside it.
template <typename F> void pour_chaque_bloc(document& doc, F&& f) {
    // Records whose debut is npos have no block and are skipped; shifting npos would turn it into
    // a position that looks real.
    pour_tables(doc, toutes_les_tables, [&](auto& table, entier) {
        for (auto& e : table)
            if (e.bloc.debut != document::npos) f(e.bloc);
    });
}

// Follows n lines inserted before line i. With a block at 10 to 20 and 3 new lines, inserting at
// 12 gives 10 to 23, inserting at 10 moves the whole block to 13 to 23, and inserting at 21, just
// after it, leaves it alone.
void decale_insertion(document& doc, std::size_t i, std::size_t n) {
    pour_chaque_bloc(doc, [&](bloc_lignes& b) {
        if (b.debut >= i) b.debut += n;
        if (b.fin >= i) b.fin += n;
    });
}

// Follows the erasure of lines i to i + n - 1. With a block at 10 to 20, erasing 2 lines at 12
// gives 10 to 18. A position inside the erased range is not moved, so a record whose whole block
// goes must leave its table before its lines do.
void decale_effacement(document& doc, std::size_t i, std::size_t n) {
    pour_chaque_bloc(doc, [&](bloc_lignes& b) {
        if (b.debut >= i + n) b.debut -= n;
        if (b.fin >= i + n) b.fin -= n;
    });
}

// ---- the recorded operations ----

struct op_remplace_ligne final : operation {
    // Line to restore, numbered as the lines stand when the operation is applied. Undoing in
    // strict reverse order is what makes that number right again.
    std::size_t i;
    std::string texte;
    op_remplace_ligne(std::size_t i_, std::string t) : i(i_), texte(std::move(t)) {}
    void applique(document& doc) override { remplace_ligne(doc, i, texte); }
    std::size_t octets() const override { return sizeof(*this) + texte.size(); }
};

// Reverse of efface_lignes: holds copies of the erased lines and the place they came from. The
// copies are kept after applying, since insere_lignes takes them by const reference.
struct op_insere_lignes final : operation {
    std::size_t i;
    std::vector<std::string> lignes;
    op_insere_lignes(std::size_t i_, std::vector<std::string> l) : i(i_), lignes(std::move(l)) {}
    void applique(document& doc) override { insere_lignes(doc, i, lignes); }
    std::size_t octets() const override { return sizeof(*this) + octets_lignes_copiees(lignes); }
};

// Reverse of insere_lignes. A position and a count are enough, because efface_lignes copies the
// lines itself at the moment it removes them, to build the next inverse.
struct op_efface_lignes final : operation {
    std::size_t i, n;
    op_efface_lignes(std::size_t i_, std::size_t n_) : i(i_), n(n_) {}
    void applique(document& doc) override { efface_lignes(doc, i, n); }
    std::size_t octets() const override { return sizeof(*this); }
};

using groupes_lignes = std::vector<std::pair<std::size_t, std::vector<std::string>>>;
using plages = std::vector<std::pair<std::size_t, std::size_t>>;

// Declared ahead because the operations call these functions and the functions create the
// operations, each kind being the inverse of the other.
void efface_plages_lignes(document& doc, const plages& p);
void insere_plages_lignes(document& doc, const groupes_lignes& g);

// Reverse of erasing several ranges at once. Each group pairs a position with its lines, the
// position being counted in the text as it is before any of the groups is put back.
struct op_insere_plages final : operation {
    groupes_lignes groupes;
    explicit op_insere_plages(groupes_lignes g) : groupes(std::move(g)) {}
    void applique(document& doc) override { insere_plages_lignes(doc, groupes); }
    std::size_t octets() const override {
        std::size_t n = sizeof(*this);
        for (const auto& [i, l] : groupes)
            n += sizeof(i) + octets_lignes_copiees(l);
        return n;
    }
};

// Reverse of inserting several groups. Each range is a first line and a count, numbered in the
// text as it is before any of the ranges is removed.
struct op_efface_plages final : operation {
    plages p;
    explicit op_efface_plages(plages p_) : p(std::move(p_)) {}
    void applique(document& doc) override { efface_plages_lignes(doc, p); }
    std::size_t octets() const override { return sizeof(*this) + p.size() * sizeof(p[0]); }
};

// Removes many ranges in one go and moves each block position once, instead of walking all records
// again for each range. The ranges must be ascending and must not overlap: both the reinsertion
// places and the binary search rely on it. An empty list changes nothing, not even the revision.
void efface_plages_lignes(document& doc, const plages& p) {
    if (p.empty()) return;
    groupes_lignes anciennes;
    anciennes.reserve(p.size());
    std::size_t retires = 0;
    // The copies must be taken before the erasure. Their positions are given in the shortened
    // text: erasing (10, 3) and (20, 2) stores groups at 10 and 17, since three lines above the
    // second range are gone by then.
    for (const auto& [i, n] : p) {
        anciennes.emplace_back(i - retires, doc.lignes_base.copie(i, n));
        retires += n;
    }
    doc.lignes_base.efface_plages(p);
    // Lines removed before a position, found by binary search over the ranges' starts.
    std::vector<std::size_t> cumul(p.size() + 1, 0);
    // cumul[k] is the number of lines removed by the ranges before range k. For (10, 3) and (20,
    // 2) it holds 0, 3, 5.
    for (std::size_t k = 0; k < p.size(); ++k)
        cumul[k + 1] = cumul[k] + p[k].second;
    auto avant = [&](std::size_t ligne) {
        const auto it = std::upper_bound(p.begin(), p.end(), ligne,
                                         [](std::size_t l, const auto& r) { return l < r.first; });
        const std::size_t k = static_cast<std::size_t>(it - p.begin());
        // No range starts at or before the line, so it does not move; this also keeps p[k - 1]
        // below from reading before the first range.
        if (k == 0) return std::size_t{0};
        const auto& [debut, n] = p[k - 1];
        // A position inside an erased range only belongs to a record being deleted.
        return cumul[k - 1] + std::min(n, ligne - debut + 1);
    };
    pour_chaque_bloc(doc, [&](bloc_lignes& b) {
        b.debut -= avant(b.debut);
        b.fin -= avant(b.fin);
    });
    note(doc, std::make_unique<op_insere_plages>(std::move(anciennes)));
}

// Mirror of efface_plages_lignes. Group positions must be ascending and refer to the text before
// the insertion. Several groups may share a position, as happens when adjacent ranges were erased:
// (10, 3) and (13, 2) both come back at 10.
void insere_plages_lignes(document& doc, const groupes_lignes& g) {
    if (g.empty()) return;
    doc.lignes_base.insere_plages(g);
    std::vector<std::size_t> cumul(g.size() + 1, 0);
    for (std::size_t k = 0; k < g.size(); ++k)
        cumul[k + 1] = cumul[k] + g[k].second.size();
    // Counts the new lines placed at or above an old line. upper_bound includes a group that
    // starts exactly at the line, so a block beginning there is pushed down whole, as
    // decale_insertion does for a single insertion.
    auto avant = [&](std::size_t ligne) {
        const auto it = std::upper_bound(g.begin(), g.end(), ligne,
                                         [](std::size_t l, const auto& r) { return l < r.first; });
        return cumul[static_cast<std::size_t>(it - g.begin())];
    };
    pour_chaque_bloc(doc, [&](bloc_lignes& b) {
        b.debut += avant(b.debut);
        b.fin += avant(b.fin);
    });
    plages inverses;
    inverses.reserve(g.size());
    // The inverse ranges are numbered in the lengthened text, hence the added cumul. Groups of 3
    // lines at 10 and 2 lines at 17 give (10, 3) and (20, 2), the very ranges that erasing had
    // started from.
    for (std::size_t k = 0; k < g.size(); ++k)
        inverses.emplace_back(g[k].first + cumul[k], g[k].second.size());
    note(doc, std::make_unique<op_efface_plages>(std::move(inverses)));
}

// Records, addressed by table code and 0-based index.
template <typename Table> enregistrement en_variant(const Table& table, std::size_t k) {
    // Copies the record into the variant, so the caller holds the old value independently of what
    // happens to the table afterwards.
    return enregistrement(table[k]);
}

template <typename Table, typename Record>
void range_dans(Table& table, std::size_t k, Record&& r) {
    using T = typename Table::value_type;
    // A variant holding another table's record type leaves the entry unchanged. The test is made
    // at run time because the caller's lambda is compiled for each table type, whatever the record
    // really holds.
    if (auto* p = std::get_if<T>(&r)) table[k] = std::move(*p);
}

// Ahead of the operations below for the same reason as the line primitives: operations and
// functions refer to each other.
void pose_enregistrement(document& doc, entier code, std::size_t k, enregistrement r);
void insere_enregistrements(document& doc, entier code,
                            std::vector<std::pair<std::size_t, enregistrement>> r);
void efface_enregistrements(document& doc, entier code, std::vector<std::size_t> indices);

struct op_pose_enregistrement final : operation {
    entier code;
    std::size_t k;
    enregistrement r;
    op_pose_enregistrement(entier c, std::size_t k_, enregistrement r_)
        : code(c), k(k_), r(std::move(r_)) {}
    // The record is moved out, so this operation can be applied just once. defait respects that by
    // clearing the journal after running it.
    void applique(document& doc) override { pose_enregistrement(doc, code, k, std::move(r)); }
    std::size_t octets() const override { return sizeof(*this) + octets_enregistrement(r); }
};

struct op_insere_enregistrements final : operation {
    entier code;
    std::vector<std::pair<std::size_t, enregistrement>> r;
    op_insere_enregistrements(entier c, std::vector<std::pair<std::size_t, enregistrement>> r_)
        : code(c), r(std::move(r_)) {}
    // Moves its records into the table, leaving the operation spent after one use.
    void applique(document& doc) override { insere_enregistrements(doc, code, std::move(r)); }
    std::size_t octets() const override {
        std::size_t n = sizeof(*this);
        for (const auto& [k, e] : r)
            n += sizeof(k) + octets_enregistrement(e);
        return n;
    }
};

struct op_efface_enregistrements final : operation {
    entier code;
    std::vector<std::size_t> indices;
    op_efface_enregistrements(entier c, std::vector<std::size_t> i)
        : code(c), indices(std::move(i)) {}
    void applique(document& doc) override { efface_enregistrements(doc, code, indices); }
    std::size_t octets() const override {
        return sizeof(*this) + indices.size() * sizeof(std::size_t);
    }
};

// Replaces one record, index k counted from 0. The index is not checked here, so the caller must
// know that it lies within the table. The old record is copied before the new one is moved in, and
// becomes the inverse.
void pose_enregistrement(document& doc, entier code, std::size_t k, enregistrement r) {
    enregistrement ancien =
        avec_table(doc, code, [&](auto& t, entier) { return en_variant(t, k); });
    avec_table(doc, code, [&](auto& t, entier) { range_dans(t, k, std::move(r)); });
    note(doc, std::make_unique<op_pose_enregistrement>(code, k, std::move(ancien)));
}

void insere_enregistrements(document& doc, entier code,
                            std::vector<std::pair<std::size_t, enregistrement>> r) {
    // Ascending final positions: each goes where it will stand once all are in.
    std::vector<std::size_t> places;
    // The ascending order is what makes one insertion at a time work. If records 2 and 5 were
    // erased from a table of 6, putting back 2 and then 5 succeeds, while 5 first would lie past
    // the end of the remaining 4. std::get throws if a record is not of the table's type.
    avec_table(doc, code, [&](auto& table, entier) {
        using T = typename std::decay_t<decltype(table)>::value_type;
        for (auto& [k, e] : r) {
            table.insert(table.begin() + static_cast<std::ptrdiff_t>(k), std::move(std::get<T>(e)));
            places.push_back(k);
        }
    });
    note(doc, std::make_unique<op_efface_enregistrements>(code, std::move(places)));
}

// Indices may come unsorted or repeated; sorting and removing repeats gives the ascending list
// that the compaction and the later reinsertion need. An index past the end of the table is not
// caught.
void efface_enregistrements(document& doc, entier code, std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<std::pair<std::size_t, enregistrement>> anciens;
    avec_table(doc, code, [&](auto& table, entier) {
        // The doomed records are moved out first, with their original indices, because the
        // compaction below overwrites their places.
        for (std::size_t k : indices)
            anciens.emplace_back(k, enregistrement(std::move(table[k])));
        // Closes the gaps in a single pass: lu reads every entry, ecrit marks the next kept place,
        // p the next index to drop. Dropping 1 from entries 0, 1, 2 keeps 0 in place, moves 2 to
        // place 1 and leaves ecrit at 2. Erasing entries one by one would shift the tail each
        // time.
        std::size_t ecrit = 0, p = 0;
        for (std::size_t lu = 0; lu < table.size(); ++lu) {
            if (p < indices.size() && indices[p] == lu) {
                ++p;
                continue;
            }
            // Until the first gap both indices are equal, and the test avoids moving a record onto
            // itself.
            if (ecrit != lu) table[ecrit] = std::move(table[lu]);
            ++ecrit;
        }
        table.resize(ecrit);
    });
    note(doc, std::make_unique<op_insere_enregistrements>(code, std::move(anciens)));
}

// The identifier list.
void pose_identifiant(document& doc, std::size_t i, std::string texte);
void insere_identifiant(document& doc, std::size_t i, std::string texte);
void efface_identifiants(document& doc, std::vector<std::size_t> indices);

// Reverse of pose_identifiant: puts the former text back at the same place in the list.
struct op_pose_identifiant final : operation {
    std::size_t i;
    std::string texte;
    op_pose_identifiant(std::size_t i_, std::string t) : i(i_), texte(std::move(t)) {}
    void applique(document& doc) override { pose_identifiant(doc, i, texte); }
    std::size_t octets() const override { return sizeof(*this) + texte.size(); }
};

// Reverse of efface_identifiants. The entries are in ascending order of their final places, so
// inserting them one after another restores the list. Each insertion records its own inverse, so
// redoing the deletion takes as many operations as there are entries.
struct op_insere_identifiants final : operation {
    std::vector<std::pair<std::size_t, std::string>> entrees;
    explicit op_insere_identifiants(std::vector<std::pair<std::size_t, std::string>> e)
        : entrees(std::move(e)) {}
    void applique(document& doc) override {
        for (auto& [i, t] : entrees)
            insere_identifiant(doc, i, t);
    }
    std::size_t octets() const override {
        std::size_t n = sizeof(*this);
        for (const auto& [i, t] : entrees)
            n += sizeof(i) + sizeof(t) + t.size();
        return n;
    }
};

struct op_efface_identifiants final : operation {
    std::vector<std::size_t> indices;
    explicit op_efface_identifiants(std::vector<std::size_t> i) : indices(std::move(i)) {}
    void applique(document& doc) override { efface_identifiants(doc, indices); }
    std::size_t octets() const override {
        return sizeof(*this) + indices.size() * sizeof(std::size_t);
    }
};

// After the swap, texte holds the former entry, which is moved into the inverse. An index outside
// the list throws before anything changes.
void pose_identifiant(document& doc, std::size_t i, std::string texte) {
    std::swap(doc.liste_identifiants.at(i), texte);
    note(doc, std::make_unique<op_pose_identifiant>(i, std::move(texte)));
}

// Inserts before entry i; i equal to the size of the list appends, which is how ajoute_espece uses
// it.
void insere_identifiant(document& doc, std::size_t i, std::string texte) {
    doc.liste_identifiants.insert(doc.liste_identifiants.begin() + static_cast<std::ptrdiff_t>(i),
                                  std::move(texte));
    note(doc, std::make_unique<op_efface_identifiants>(std::vector<std::size_t>{i}));
}

// Same scheme as efface_enregistrements, but an entry is saved as the single pass reaches it. An
// index past the end of the list matches nothing and is ignored.
void efface_identifiants(document& doc, std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<std::pair<std::size_t, std::string>> anciens;
    auto& liste = doc.liste_identifiants;
    std::size_t ecrit = 0, p = 0;
    for (std::size_t lu = 0; lu < liste.size(); ++lu) {
        if (p < indices.size() && indices[p] == lu) {
            anciens.emplace_back(lu, std::move(liste[lu]));
            ++p;
            continue;
        }
        if (ecrit != lu) liste[ecrit] = std::move(liste[lu]);
        ++ecrit;
    }
    liste.resize(ecrit);
    note(doc, std::make_unique<op_insere_identifiants>(std::move(anciens)));
}

// The whole base, for the sort.
struct etat_base {
    array_base table_base;
    array_aqueux table_aqueux;
    array_mineraux table_mineraux;
    array_gazeux table_gazeux;
    array_organiques table_organiques;
    liste_lignes lignes_base;
    std::vector<std::string> liste_identifiants;
    std::size_t ligne_version = document::npos, ligne_date = document::npos;
};

// Swaps the whole state in and returns the state that was there, without copying tables or lines.
// The header line positions travel with the lines, since they number lines of that very text.
etat_base echange(document& doc, etat_base e) {
    std::swap(doc.table_base, e.table_base);
    std::swap(doc.table_aqueux, e.table_aqueux);
    std::swap(doc.table_mineraux, e.table_mineraux);
    std::swap(doc.table_gazeux, e.table_gazeux);
    std::swap(doc.table_organiques, e.table_organiques);
    std::swap(doc.lignes_base, e.lignes_base);
    std::swap(doc.liste_identifiants, e.liste_identifiants);
    std::swap(doc.ligne_version, e.ligne_version);
    std::swap(doc.ligne_date, e.ligne_date);
    return e;
}

// Inverse of a replacement of the whole base, and its own inverse too: applying it exchanges the
// held state with the document's and records another operation holding what was taken out.
struct op_base_entiere final : operation {
    etat_base e;
    explicit op_base_entiere(etat_base e_) : e(std::move(e_)) {}
    // The version only ever goes up: a save may have happened in between, and the next save
    // must not write a number the file already had.
    void applique(document& doc) override {
        note(doc, std::make_unique<op_base_entiere>(echange(doc, std::move(e))));
    }
    // Weighs the complete state held, so it is far larger than a single edit. Identifiers count as
    // string objects without the length of their text, and each record is copied into a variant
    // just to be measured.
    std::size_t octets() const override {
        std::size_t n = sizeof(*this) + e.lignes_base.octets();
        auto compte = [&n](const auto& t) {
            for (const auto& r : t)
                n += octets_enregistrement(enregistrement(r));
        };
        compte(e.table_base);
        compte(e.table_aqueux);
        compte(e.table_mineraux);
        compte(e.table_gazeux);
        compte(e.table_organiques);
        return n + e.liste_identifiants.size() * sizeof(std::string);
    }
};

// The block of the record at (table, 1-based position), when it has one within the lines.
std::optional<bloc_lignes> bloc_de(const document& doc, entier table, entier position) {
    // Guards the edits below. The test for a position under 1 matters for 0, which would otherwise
    // pass the size test and then index entry -1. A block that runs past the last line, or that
    // ends before the place where its items start, is treated as missing.
    return avec_table(doc, table, [&](const auto& t, entier) -> std::optional<bloc_lignes> {
        if (position < 1 || static_cast<std::size_t>(position) > t.size()) return std::nullopt;
        const bloc_lignes b = t[static_cast<std::size_t>(position - 1)].bloc;
        if (b.fin >= doc.lignes_base.size() || b.debut + place_bloc::items > b.fin)
            return std::nullopt;
        return b;
    });
}

// Turns "<Thermo>" into "</Thermo>". A text that does not start with "<", or of a single
// character, comes back unchanged.
std::string fermeture_de(std::string_view balise) {
    std::string f(balise);
    if (f.size() > 1 && f[0] == '<') f.insert(1, 1, '/');
    return f;
}

// Returns a copy, so the name can still be quoted in a message after the lines have been edited.
// The block must come from bloc_de, which has checked that it lies within the lines.
std::string identifiant_du_bloc(const document& doc, const bloc_lignes& b) {
    return std::string(doc.lignes_base[b.debut + place_bloc::identifiant]);
}

message_utilisateur message_introuvable() {
    return {"Espèce introuvable dans la base.", "Attention !", {}};
}

// A text item missing from a block is never "already" any non-blank text.
struct jamais_deja {
    bool operator()(const auto&) const { return false; }
};

// One tagged item of a species: the text is checked, the line and the record change together,
// and a block that already holds the text is left alone. `deja` says whether the record already
// has the value, for a block without the item (then nothing is added either): a number item
// missing from the block reads as 0 in the record.
template <typename Pose, typename Deja = jamais_deja>
std::optional<message_utilisateur> modifie_item(document& doc, entier table, entier position,
                                                std::string_view balise, std::string_view champ,
                                                std::string_view texte, sorte_valeur sorte,
                                                Pose&& pose, Deja&& deja = {}) {
    // The text is brought to its written form before the checks, so that what is checked, compared
    // and stored on the line is the same text. The caller's own view is not changed by this.
    texte = valeur_ecrite(texte, sorte);
    if (auto refus = refus_valeur(texte, champ, true, sorte)) return refus;
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return message_introuvable();
    // An empty result means success here as in the other edits. Returning it early for an
    // identical text avoids a new revision and an entry in the journal for an edit that changes
    // nothing.
    if (const auto item = cherche_item(doc.lignes_base, *bloc, balise)) {
        if (item->ligne + 1 <= item->derniere && doc.lignes_base[item->ligne + 1] == texte)
            return std::nullopt;
    } else {
        const auto r = copie_enregistrement(doc, table, position);
        if (r && std::visit([&](const auto& e) { return deja(e); }, *r)) return std::nullopt;
    }
    // The line is written before the record, and a failure here has touched neither, so the
    // refusal leaves the document as it was.
    if (!ecrit_valeur_balisee(doc, table, position, balise, texte))
        return message_utilisateur{std::string(champ) + " de " +
                                       guillemets(identifiant_du_bloc(doc, *bloc)) +
                                       " ne peut pas être écrit : son bloc n'a pas cet article.",
                                   "Attention !",
                                   {}};
    // pose is compiled for every record type, so a lambda passed in must cope with types that lack
    // its field, usually with a requires test.
    modifie_enregistrement(doc, table, position,
                           [&](enregistrement& e) { std::visit([&](auto& r) { pose(r); }, e); });
    return std::nullopt;
}

// A number item: the text as typed on the line, the value in the record.
template <typename Champ>
std::optional<message_utilisateur> modifie_nombre(document& doc, entier table, entier position,
                                                  std::string_view balise, std::string_view champ,
                                                  std::string_view texte, Champ membre) {
    texte = valeur_ecrite(texte, sorte_valeur::nombre);
    const auto valeur = lit_reel(texte);
    // A text that is not a number but is also refused for another reason is not reported here:
    // modifie_item makes that check itself and returns the more precise refusal before it runs
    // pose or deja, the two places that read *valeur.
    if (!valeur && !refus_valeur(texte, champ, true))
        return message_utilisateur{guillemets(texte) + " n'est pas un nombre (" +
                                       std::string(champ) + ").",
                                   "Attention !",
                                   {}};
    return modifie_item(
        doc, table, position, balise, champ, texte, sorte_valeur::nombre,
        [&](auto& r) {
            if constexpr (requires { membre(r); }) membre(r) = *valeur;
        },
        [&](const auto& r) {
            if constexpr (requires { membre(r); })
                return membre(r) == *valeur;
            else
                return false;
        });
}

// A word chosen from a list; the code meaning "none" removes the item.
template <typename Champ>
std::optional<message_utilisateur>
modifie_mot(document& doc, entier table, entier position, std::string_view balise,
            std::span<const std::string_view> mots, entier aucun, entier code, Champ membre) {
    // A code is an index into mots, except aucun, which is accepted whatever its value. With four
    // words, 0 to 3 and aucun pass, while 4 is refused. The sign is tested before the cast, which
    // would make a negative code huge.
    if (code != aucun && (code < 0 || static_cast<std::size_t>(code) >= mots.size()))
        return message_utilisateur{
            "Code de sous-type inconnu : " + std::to_string(code) + ".", "Attention !", {}};
    auto pose = [&](auto& r) {
        if constexpr (requires { membre(r); }) membre(r) = code;
    };
    if (code != aucun)
        return modifie_item(doc, table, position, balise, "Le sous-type",
                            mots[static_cast<std::size_t>(code)], sorte_valeur::identifiant, pose);
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return message_introuvable();
    // A block without the item already says "none", so nothing is written and no revision is used.
    if (!cherche_item(doc.lignes_base, *bloc, balise)) return std::nullopt;
    retire_item(doc, table, position, balise);
    modifie_enregistrement(doc, table, position,
                           [&](enregistrement& e) { std::visit([&](auto& r) { pose(r); }, e); });
    return std::nullopt;
}

} // namespace

// ---- journal ----

journal_edition::journal_edition() = default;
// The destructor and the moves are defaulted here, after operation is defined, because destroying
// a unique_ptr needs the complete type.
journal_edition::~journal_edition() = default;
journal_edition::journal_edition(journal_edition&&) noexcept = default;
journal_edition& journal_edition::operator=(journal_edition&&) noexcept = default;

bool journal_edition::vide() const {
    return operations_.empty();
}

// Adds the journal object itself to the estimates of its operations, so an empty journal does not
// count as zero.
std::size_t journal_edition::octets() const {
    std::size_t n = sizeof(*this);
    for (const auto& op : operations_)
        n += op->octets();
    return n;
}

// Undoes the whole journal and returns another one that redoes it. The operations run last to
// first, because each one's line numbers and indices are valid just in the state its edit left
// behind. While they run, the document records into refait, so their inverses land there in the
// order that a later defait needs.
journal_edition journal_edition::defait(document& doc) {
    journal_edition refait;
    journal_edition* avant = doc.journal;
    doc.journal = &refait;
    for (auto it = operations_.rbegin(); it != operations_.rend(); ++it)
        (*it)->applique(doc);
    // The journal that was attached before comes back untouched: the undo itself is not recorded
    // in it. The spent operations are then cleared, some having had their contents moved out.
    doc.journal = avant;
    operations_.clear();
    return refait;
}

// Attaches the journal for the lifetime of this object. Nesting is refused, since the destructor
// detaches instead of restoring a previous journal. If the constructor throws, no destructor runs
// and the journal already attached stays in place.
enregistre_dans::enregistre_dans(document& doc, journal_edition& journal) : doc_(doc) {
    if (doc.journal) throw std::logic_error("journal déjà attaché");
    doc.journal = &journal;
}

enregistre_dans::~enregistre_dans() {
    doc_.journal = nullptr;
}

// ---- line edits ----

void remplace_ligne(document& doc, std::size_t i, std::string_view texte) {
    // The old line is copied before the replacement, as it becomes the inverse. The number of
    // lines does not change, so no block position needs to move.
    std::string ancienne(doc.lignes_base.at(i));
    doc.lignes_base.remplace(i, texte);
    note(doc, std::make_unique<op_remplace_ligne>(i, std::move(ancienne)));
}

// Inserts before line i, then moves the block positions, then records the erasure. Calling it with
// no lines is a plain no-op, without a new revision.
void insere_lignes(document& doc, std::size_t i, const std::vector<std::string>& nouvelles) {
    if (nouvelles.empty()) return;
    doc.lignes_base.insere(i, nouvelles);
    decale_insertion(doc, i, nouvelles.size());
    note(doc, std::make_unique<op_efface_lignes>(i, nouvelles.size()));
}

// Erases n lines from line i, keeping copies for the undo. The copy has to come first, and the
// positions are moved after the lines so that both describe the shortened text.
void efface_lignes(document& doc, std::size_t i, std::size_t n) {
    if (n == 0) return;
    std::vector<std::string> anciennes = doc.lignes_base.copie(i, n);
    doc.lignes_base.efface(i, n);
    decale_effacement(doc, i, n);
    note(doc, std::make_unique<op_insere_lignes>(i, std::move(anciennes)));
}

// ---- records ----

void modifie_enregistrement(document& doc, entier table, entier position,
                            const std::function<void(enregistrement&)>& f) {
    // For a position below 1 this index is meaningless, but it is not used: the copy below then
    // comes back empty and the function returns.
    const std::size_t k = static_cast<std::size_t>(position - 1);
    std::optional<enregistrement> r = copie_enregistrement(doc, table, position);
    if (!r) return;
    // f works on a copy, and whatever it does to the block position is discarded. That position is
    // moved by the line edits alone, so a caller that assigns a whole new record cannot lose the
    // link between the record and its lines.
    const bloc_lignes bloc = std::visit([](const auto& e) { return e.bloc; }, *r);
    f(*r);
    std::visit([&](auto& e) { e.bloc = bloc; }, *r);
    pose_enregistrement(doc, table, k, std::move(*r));
}

std::optional<enregistrement> copie_enregistrement(const document& doc, entier table,
                                                   entier position) {
    // Positions count from 1, table indices from 0: in a table of 3 records, positions 1 to 3 give
    // a copy, 0 and 4 give nothing.
    return avec_table(doc, table, [&](const auto& t, entier) -> std::optional<enregistrement> {
        if (position < 1 || static_cast<std::size_t>(position) > t.size()) return std::nullopt;
        return enregistrement(t[static_cast<std::size_t>(position - 1)]);
    });
}

// ---- block edits ----

bool ecrit_valeur_balisee(document& doc, entier table, entier position, std::string_view balise,
                          std::string_view valeur) {
    // Writes the lines and leaves the record to the caller. An existing item has the line after
    // its tag replaced; otherwise three lines are added, for a tag "<A>" these being "<A>", the
    // value and "</A>". False means that no line was changed, for want of a block or of a place
    // for the item.
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return false;
    if (const auto item = cherche_item(doc.lignes_base, *bloc, balise)) {
        remplace_ligne(doc, item->ligne + 1, valeur);
        return true;
    }
    const auto ligne = ligne_nouvel_item(doc.lignes_base, *bloc, balise);
    if (!ligne) return false;
    insere_lignes(doc, *ligne, {std::string(balise), std::string(valeur), fermeture_de(balise)});
    return true;
}

bool retire_item(document& doc, entier table, entier position, std::string_view balise) {
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return false;
    for (const item_bloc& item : items_du_bloc(doc.lignes_base, *bloc))
        if (item.balise == balise) {
            efface_lignes(doc, item.ligne, item.derniere - item.ligne + 1);
            return true;
        }
    return false;
}

// ---- field edits ----

std::optional<message_utilisateur> modifie_synonyme(document& doc, entier table, entier position,
                                                    std::string_view texte) {
    return modifie_item(doc, table, position, balises::synonyme, "Le synonyme", texte,
                        sorte_valeur::texte, [&](auto& r) { r.synonyme = texte; });
}

std::optional<message_utilisateur> modifie_formule(document& doc, entier table, entier position,
                                                   std::string_view texte) {
    if (table == table_de_base || table == table_gazeuse)
        return message_utilisateur{
            "La formule brute d'une espèce de base ou d'un gaz ne se modifie pas ici.",
            "Attention !",
            {}};
    // modifie_item brings its own copy of the text to written form, but the lambda below stores
    // this one. Doing it here as well gives the record the same text as the line.
    texte = valeur_ecrite(texte, sorte_valeur::identifiant);
    return modifie_item(doc, table, position, balises::formule, "La formule", texte,
                        sorte_valeur::identifiant, [&](auto& r) {
                            if constexpr (requires { r.formule_brute; }) r.formule_brute = texte;
                        });
}

std::optional<message_utilisateur> modifie_conductivite(document& doc, entier table,
                                                        entier position, std::string_view texte) {
    // The trailing return type is what lets a requires test ask whether a record has the field;
    // without it, a record type lacking the field would fail to compile inside the lambda body.
    // The double parentheses make the result a reference, so the value can be assigned through it.
    return modifie_nombre(doc, table, position, balises::conductivite, "La conductivité", texte,
                          [](auto& r) -> decltype((r.conductivite)) { return r.conductivite; });
}

std::optional<message_utilisateur> modifie_rayon(document& doc, entier table, entier position,
                                                 std::string_view texte) {
    return modifie_nombre(doc, table, position, balises::rayon, "Le rayon", texte,
                          [](auto& r) -> decltype((r.rayon)) { return r.rayon; });
}

std::optional<message_utilisateur> modifie_sous_type(document& doc, entier table, entier position,
                                                     entier code) {
    // Checked before anything is looked up, as the records of the other tables are not meant to
    // take this item.
    if (table != table_de_base && table != table_aqueuse)
        return message_utilisateur{
            "Seules les espèces de base et aqueuses ont un sous-type non organique.",
            "Attention !",
            {}};
    return modifie_mot(doc, table, position, balises::soustype, mots_sous_type, sous_type_aucun,
                       code, [](auto& r) -> decltype((r.sous_type)) { return r.sous_type; });
}

std::optional<message_utilisateur> modifie_genre(document& doc, entier table, entier position,
                                                 entier code) {
    if (table != table_organique)
        return message_utilisateur{
            "Seules les espèces organiques ont un sous-type organique.", "Attention !", {}};
    return modifie_mot(doc, table, position, balises::genre, mots_genre, genre_aucun, code,
                       [](auto& r) -> decltype((r.genre)) { return r.genre; });
}

std::optional<message_utilisateur> remplace_reaction(document& doc, entier table, entier position,
                                                     const array_composeurs& composeurs) {
    const auto bloc = bloc_de(doc, table, position);
    const auto item =
        bloc ? cherche_item(doc.lignes_base, *bloc, balises::composition) : std::nullopt;
    // The name in the message comes from the record, because the block may be the very thing that
    // is missing. It is empty when the position is outside the table.
    if (!item) {
        const auto r = copie_enregistrement(doc, table, position);
        const std::string id =
            r ? std::visit([](const auto& e) { return e.identifiant; }, *r) : std::string();
        return message_utilisateur{"La réaction de formation de " + guillemets(id) +
                                       " n'a pas été enregistrée : son bloc n'a pas de ligne "
                                       "« <Composition> ».",
                                   "Attention !",
                                   {}};
    }
    std::vector<std::string> paires;
    array_composeurs relus = composeurs;
    // All terms are checked and turned into lines before the first edit, so one refused term
    // leaves the old reaction whole. Each term gives two lines, the coefficient and then the
    // identifier.
    for (composeur& c : relus) {
        if (auto refus = refus_valeur(c.identifiant, "L'identifiant d'un terme", true,
                                      sorte_valeur::identifiant))
            return refus;
        if (auto refus =
                refus_valeur(decimal(c.coefficient), "Un coefficient", true, sorte_valeur::nombre))
            return refus;
        paires.push_back(decimal(c.coefficient));
        paires.push_back(c.identifiant.str());
        // The record holds what the file will give back, not more digits than it stores.
        c.coefficient = arrondi_15_chiffres(c.coefficient);
    }
    const bool memes_lignes =
        item->derniere - item->ligne - 1 == paires.size() &&
        std::equal(paires.begin(), paires.end(),
                   doc.lignes_base.copie(item->ligne + 1, paires.size()).begin());
    const auto ancien = copie_enregistrement(doc, table, position);
    // The record is compared as well as the lines, since the two can differ, for example in digits
    // beyond those the file keeps. The edit is skipped just when both already match.
    const bool memes_termes = ancien && std::visit(
                                            [&](const auto& r) {
                                                if constexpr (requires { r.composeurs; })
                                                    return r.composeurs == relus;
                                                else
                                                    return false;
                                            },
                                            *ancien);
    if (memes_lignes && memes_termes) return std::nullopt;
    // The tag lines stay and what lies between them is replaced, so item->ligne remains valid for
    // the insertion. Erasing before inserting keeps the range computed above correct. With an
    // empty list of terms the insertion does nothing and the item is left empty.
    efface_lignes(doc, item->ligne + 1, item->derniere - item->ligne - 1);
    insere_lignes(doc, item->ligne + 1, paires);
    modifie_enregistrement(doc, table, position, [&](enregistrement& e) {
        std::visit(
            [&](auto& r) {
                if constexpr (requires { r.composeurs; }) r.composeurs = relus;
            },
            e);
    });
    return std::nullopt;
}

namespace {

// The record's log K, pairs and enthalpy, as the reader takes them from its block now.
void relit_thermo(document& doc, entier table, entier position) {
    // Run after the lines have been edited, so the block is looked up anew with its shifted end.
    // Taking the values from the lines, not from the typed text, means that the record agrees with
    // what a reading of the file would give, duplicate pairs included.
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return;
    const thermo_du_bloc t = lit_thermo_du_bloc(doc.lignes_base, *bloc);
    modifie_enregistrement(doc, table, position, [&](enregistrement& e) {
        std::visit(
            [&](auto& r) {
                if constexpr (requires { r.paires_log_k; }) {
                    r.log_k = t.log_k;
                    r.paires_log_k = t.paires;
                    r.enthalpie = t.enthalpie;
                    r.enthalpie_connue = t.enthalpie_connue;
                }
            },
            e);
    });
}

// "Not a log K" is the answer just when the general check has nothing to say about the text;
// otherwise the refusal of the last line, which names the actual problem, is returned.
std::optional<message_utilisateur> refus_log_k(std::string_view texte) {
    if (!lit_reel(texte) && !refus_valeur(texte, "Le log K", true))
        return message_utilisateur{
            guillemets(texte) + " n'est pas une valeur de log K.", "Attention !", {}};
    return refus_valeur(texte, "Le log K", true, sorte_valeur::log_k);
}

// Gives the temperature as a number, or the message that refuses it. The number is read first
// because the last test needs it.
std::variant<reel, message_utilisateur> temperature_saisie(std::string_view texte) {
    const auto t = lit_reel(texte);
    if (!t)
        return message_utilisateur{
            guillemets(texte) + " n'est pas une température (en °C).", "Attention !", {}};
    if (auto refus = refus_valeur(texte, "La température", true, sorte_valeur::nombre))
        return *refus;
    // The bound itself is refused: with absolute zero at −273.15, that value fails and −273
    // passes.
    if (*t <= zero_absolu_celsius)
        return message_utilisateur{"La température " + guillemets(texte) +
                                       " n'est pas au-dessus du zéro absolu (−273,15 °C).",
                                   "Attention !",
                                   {}};
    return *t;
}

// The value lines of the block's pairs at `temperature`, in file order.
std::vector<std::size_t> paires_a(const document& doc, const bloc_lignes& bloc, reel temperature) {
    // In a pair the value line comes first and its temperature is on the next line, hence l + 1.
    // Temperatures are compared as numbers, exactly, so different spellings of one number match.
    // The result can hold several lines when the block repeats a temperature.
    std::vector<std::size_t> v;
    for (const std::size_t l : lignes_valeurs_log_k(doc.lignes_base, bloc))
        if (temperature_lue(doc.lignes_base[l + 1]) == temperature) v.push_back(l);
    return v;
}

message_utilisateur message_sans_paire(const document& doc, const bloc_lignes& bloc,
                                       std::string_view temperature) {
    return {guillemets(identifiant_du_bloc(doc, bloc)) + " n'a pas de log K à " +
                std::string(temperature) + " °C.",
            "Attention !",
            {}};
}

message_utilisateur message_sans_thermo(const document& doc, const bloc_lignes& bloc) {
    return {"Les données de température de " + guillemets(identifiant_du_bloc(doc, bloc)) +
                " ne peuvent pas être écrites : son bloc n'a pas de ligne « <Thermo> ».",
            "Attention !",
            {}};
}

// Writes a pair where a list in temperature order has it, opening the list at the start of the
// thermodynamic item when there is none; false when the block has no such item.
bool insere_paire(document& doc, const bloc_lignes& bloc, reel temperature, std::string_view valeur,
                  std::string_view ligne_temperature) {
    // Normal case: the list exists and the pair takes two lines, the value above its temperature.
    if (const auto ligne = ligne_nouvelle_paire(doc.lignes_base, bloc, temperature)) {
        insere_lignes(doc, *ligne, {std::string(valeur), std::string(ligne_temperature)});
        return true;
    }
    const auto thermo = ligne_thermo(doc.lignes_base, bloc);
    if (!thermo) return false;
    // Without a list, four lines go in right after the opening line of the thermodynamic item: the
    // opening tag, the value, the temperature and the closing tag.
    insere_lignes(doc, *thermo + 1,
                  {std::string(balises::log_k), std::string(valeur), std::string(ligne_temperature),
                   std::string(balises::fin_log_k)});
    return true;
}

// The species' block, when it is that of a formed species.
std::variant<bloc_lignes, message_utilisateur> bloc_forme(const document& doc, entier table,
                                                          entier position) {
    // Base species are refused before the block is looked at, so they get this explanation even
    // when their block is missing.
    if (table == table_de_base)
        return message_utilisateur{
            "Une espèce de base n'a ni log K ni enthalpie de formation.", "Attention !", {}};
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return message_introuvable();
    return *bloc;
}

} // namespace

std::optional<message_utilisateur> refus_temperature(std::string_view texte) {
    // Runs the same checks as the edits and drops the number, so a text accepted here is not
    // refused later for its temperature.
    const auto t = temperature_saisie(sans_blancs(texte));
    if (const auto* m = std::get_if<message_utilisateur>(&t)) return *m;
    return std::nullopt;
}

std::optional<message_utilisateur> modifie_paire_log_k(document& doc, entier table, entier position,
                                                       std::string_view temperature,
                                                       std::string_view valeur) {
    temperature = sans_blancs(temperature);
    valeur = sans_blancs(valeur);
    const auto t = temperature_saisie(temperature);
    if (const auto* m = std::get_if<message_utilisateur>(&t)) return *m;
    // The comparison is on the number, so 25 in another spelling takes this path too.
    // modifie_log_k differs from the rest of this function in adding the pair when the block has
    // none, instead of refusing.
    if (std::get<reel>(t) == 25) return modifie_log_k(doc, table, position, valeur);
    if (auto refus = refus_log_k(valeur)) return refus;
    const auto bloc = bloc_forme(doc, table, position);
    if (const auto* m = std::get_if<message_utilisateur>(&bloc)) return *m;
    const std::vector<std::size_t> lignes =
        paires_a(doc, std::get<bloc_lignes>(bloc), std::get<reel>(t));
    if (lignes.empty()) return message_sans_paire(doc, std::get<bloc_lignes>(bloc), temperature);
    // When the temperature appears several times, the last pair is the one compared and changed;
    // the others keep their values.
    if (doc.lignes_base[lignes.back()] == valeur) return std::nullopt;
    remplace_ligne(doc, lignes.back(), valeur);
    relit_thermo(doc, table, position);
    return std::nullopt;
}

std::optional<message_utilisateur> ajoute_paire_log_k(document& doc, entier table, entier position,
                                                      std::string_view temperature,
                                                      std::string_view valeur) {
    temperature = sans_blancs(temperature);
    valeur = sans_blancs(valeur);
    const auto t = temperature_saisie(temperature);
    if (const auto* m = std::get_if<message_utilisateur>(&t)) return *m;
    if (auto refus = refus_log_k(valeur)) return refus;
    const auto trouve = bloc_forme(doc, table, position);
    if (const auto* m = std::get_if<message_utilisateur>(&trouve)) return *m;
    const bloc_lignes bloc = std::get<bloc_lignes>(trouve);
    const reel tc = std::get<reel>(t);
    // A second pair at the same temperature is refused on the number, not the spelling: 100.0 is
    // rejected when the block already has 100.
    if (!paires_a(doc, bloc, tc).empty())
        return message_utilisateur{guillemets(identifiant_du_bloc(doc, bloc)) +
                                       " a déjà un log K à " + std::string(temperature) + " °C.",
                                   "Attention !",
                                   {}};
    // The reader takes log K at 25 from the line "25" only.
    if (!insere_paire(doc, bloc, tc, valeur, tc == 25 ? "25" : temperature))
        return message_sans_thermo(doc, bloc);
    relit_thermo(doc, table, position);
    return std::nullopt;
}

std::optional<message_utilisateur> retire_paire_log_k(document& doc, entier table, entier position,
                                                      std::string_view temperature) {
    temperature = sans_blancs(temperature);
    const auto t = temperature_saisie(temperature);
    if (const auto* m = std::get_if<message_utilisateur>(&t)) return *m;
    if (std::get<reel>(t) == 25)
        return message_utilisateur{"Le log K à 25 °C ne peut pas être retiré : c'est la valeur "
                                   "que les calculs de la base utilisent.",
                                   "Attention !",
                                   {}};
    const auto trouve = bloc_forme(doc, table, position);
    if (const auto* m = std::get_if<message_utilisateur>(&trouve)) return *m;
    const bloc_lignes bloc = std::get<bloc_lignes>(trouve);
    const std::vector<std::size_t> lignes = paires_a(doc, bloc, std::get<reel>(t));
    if (lignes.empty()) return message_sans_paire(doc, bloc, temperature);
    // Removes the value line and the temperature line below it. If the temperature is repeated,
    // the first pair goes and the others remain, which the re-reading then takes into account.
    efface_lignes(doc, lignes.front(), 2);
    relit_thermo(doc, table, position);
    return std::nullopt;
}

std::optional<message_utilisateur> modifie_enthalpie(document& doc, entier table, entier position,
                                                     std::string_view texte) {
    texte = sans_blancs(texte);
    const auto trouve = bloc_forme(doc, table, position);
    if (const auto* m = std::get_if<message_utilisateur>(&trouve)) return *m;
    const bloc_lignes bloc = std::get<bloc_lignes>(trouve);
    const auto item = cherche_item(doc.lignes_base, bloc, balises::enthalpie);
    // An empty text asks for removal, so it must be handled before the checks below, which are
    // made for a value that has to be there. Removing an enthalpy that is not there is a success
    // without any change.
    if (texte.empty()) {
        if (!item) return std::nullopt;
        efface_lignes(doc, item->ligne, item->derniere - item->ligne + 1);
        relit_thermo(doc, table, position);
        return std::nullopt;
    }
    // Three checks in order of precision: the general one for the text, then the message naming an
    // enthalpy and its unit, then the rules for number items. None of them has touched the
    // document yet.
    if (auto refus = refus_valeur(texte, "L'enthalpie", true)) return refus;
    if (!lit_reel(texte))
        return message_utilisateur{
            guillemets(texte) + " n'est pas une enthalpie (en kJ/mol).", "Attention !", {}};
    if (auto refus = refus_valeur(texte, "L'enthalpie", true, sorte_valeur::nombre)) return refus;
    // Three cases: an existing item has its value line replaced, a block with room for the item
    // gets three new lines, and a block without a thermodynamic item is refused with nothing
    // changed.
    if (item) {
        if (item->ligne + 1 <= item->derniere && doc.lignes_base[item->ligne + 1] == texte)
            return std::nullopt;
        remplace_ligne(doc, item->ligne + 1, texte);
    } else if (const auto ligne = ligne_nouvelle_enthalpie(doc.lignes_base, bloc)) {
        insere_lignes(doc, *ligne,
                      {std::string(balises::enthalpie), std::string(texte),
                       fermeture_de(balises::enthalpie)});
    } else {
        return message_sans_thermo(doc, bloc);
    }
    relit_thermo(doc, table, position);
    return std::nullopt;
}

std::optional<message_utilisateur> modifie_log_k(document& doc, entier table, entier position,
                                                 std::string_view texte) {
    texte = sans_blancs(texte);
    const auto valeur = lit_reel(texte);
    if (!valeur)
        return message_utilisateur{
            guillemets(texte) + " n'est pas une valeur de log K.", "Attention !", {}};
    if (auto refus = refus_valeur(texte, "Le log K", true, sorte_valeur::log_k)) return refus;
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return message_introuvable();
    // Stays empty for a plain replacement. When it is set, the edit has been made and the message
    // merely informs, so a caller cannot read every returned message of this function as a
    // refusal.
    std::optional<message_utilisateur> avis;
    if (const auto ligne = ligne_log_k_25(doc.lignes_base, *bloc)) {
        if (doc.lignes_base[*ligne] == texte) return std::nullopt;
        remplace_ligne(doc, *ligne, texte);
    } else {
        // The name is copied before the insertion, because both messages below may need it.
        const std::string id = identifiant_du_bloc(doc, *bloc);
        // No value for 25 °C: one is added where the reader will take it, inside the species'
        // own thermodynamic item, and the user is told.
        if (!insere_paire(doc, *bloc, 25, texte, "25")) {
            return message_utilisateur{"Le log K de " + guillemets(id) +
                                           " n'a pas été enregistré : son bloc n'a pas de ligne "
                                           "« <Thermo> ».",
                                       "Attention !",
                                       {}};
        }
        avis = message_utilisateur{"Le bloc de " + guillemets(id) +
                                       " n'avait pas de log K à 25 °C : la valeur y a été ajoutée.",
                                   titre_information,
                                   {}};
    }
    relit_thermo(doc, table, position);
    return avis;
}

std::optional<message_utilisateur> renomme_espece(document& doc, entier table, entier position,
                                                  const std::string& tape) {
    const std::string nouveau(valeur_ecrite(tape, sorte_valeur::identifiant));
    const auto bloc = bloc_de(doc, table, position);
    if (!bloc) return message_utilisateur{"Espèce introuvable dans la base.", "Hélas !", {}};
    // The old name is read from the block's line, not from the record, and it is what the terms
    // and the list are matched against below.
    const std::string ancien = identifiant_du_bloc(doc, *bloc);
    if (nouveau == ancien) return std::nullopt;
    if (auto refus = refus_valeur(nouveau, "L'identifiant", true, sorte_valeur::identifiant)) {
        // The refusal is completed with the name that stays, since the user sees that nothing was
        // renamed.
        refus->detail = "L'espèce garde son identifiant " + guillemets(ancien) + ".";
        return refus;
    }
    // Taken: any identifier but the species' own in any letter case (a case variant of another
    // name only confuses readers and scripts), or any brute formula, which terms also resolve to.
    const bool pris = usage_du_nom(doc, nouveau, table, position).quoi != usage_nom::sorte::libre;
    if (pris)
        return message_utilisateur{
            "Ce nouvel identifiant est déjà utilisé dans la base...", "Hélas !", {}};

    // Replacing lines does not change their number, so the block positions taken here and in the
    // loop below stay valid throughout the renaming.
    remplace_ligne(doc, bloc->debut + place_bloc::identifiant, nouveau);
    modifie_enregistrement(doc, table, position, [&](enregistrement& e) {
        std::visit([&](auto& r) { r.identifiant = nouveau; }, e);
    });
    // Every term naming the old identifier, in the records and in their blocks' compositions.
    pour_tables(
        doc, {table_aqueuse, table_organique, table_minerale, table_gazeuse},
        [&](auto& t, entier code) {
            // Tables whose records have no terms are skipped at compile time. t[0] is not
            // evaluated by the test, so an empty table is fine.
            if constexpr (requires { t[0].composeurs; })
                for (std::size_t k = 0; k < t.size(); ++k) {
                    bool utilise = false;
                    for (const composeur& c : t[k].composeurs)
                        utilise = utilise || c.identifiant == ancien;
                    // Records that do not use the name are left alone, which keeps them out of the
                    // journal: a recorded change holds a full copy of the record.
                    if (!utilise) continue;
                    const bloc_lignes b = t[k].bloc;
                    if (const auto compo = cherche_item(doc.lignes_base, b, balises::composition))
                        for (std::size_t l = compo->ligne + 2; l < compo->derniere; l += 2)
                            if (doc.lignes_base[l] == ancien) remplace_ligne(doc, l, nouveau);
                    modifie_enregistrement(doc, code, static_cast<entier>(k + 1),
                                           [&](enregistrement& e) {
                                               std::visit(
                                                   [&](auto& r) {
                                                       if constexpr (requires { r.composeurs; })
                                                           for (composeur& c : r.composeurs)
                                                               if (c.identifiant == ancien)
                                                                   c.identifiant = nouveau;
                                                   },
                                                   e);
                                           });
                }
        });
    // Just the first entry equal to the old name is changed, as one record is renamed. The same
    // identifier may be listed again for a record of another table, and that entry keeps it.
    const auto entree =
        std::find(doc.liste_identifiants.begin(), doc.liste_identifiants.end(), ancien);
    if (entree != doc.liste_identifiants.end())
        pose_identifiant(doc, static_cast<std::size_t>(entree - doc.liste_identifiants.begin()),
                         nouveau);
    return std::nullopt;
}

std::optional<message_utilisateur> ajoute_espece(document& doc, const nouveau_bloc& tape,
                                                 enregistrement record) {
    // Works on a copy of what was typed, so the caller's form keeps its text if the addition is
    // refused. All checks come before the first insertion, and a refusal therefore leaves the
    // document unchanged.
    nouveau_bloc bloc = tape;
    const auto ecrite = [](std::string& texte, sorte_valeur sorte) {
        texte = std::string(valeur_ecrite(texte, sorte));
    };
    ecrite(bloc.identifiant, sorte_valeur::identifiant);
    if (auto refus =
            refus_valeur(bloc.identifiant, "L'identifiant", true, sorte_valeur::identifiant))
        return refus;
    // Pairs the label used in a refusal with the text to normalise and its kind. The pointers
    // refer to the local copy, so the loop below rewrites bloc itself.
    const std::tuple<std::string_view, std::string*, sorte_valeur> textes[] = {
        {"Le synonyme", &bloc.synonyme, sorte_valeur::texte},
        {"La formule", &bloc.formule, sorte_valeur::identifiant},
        {"La conductivité", &bloc.conductivite, sorte_valeur::nombre},
        {"Le rayon", &bloc.rayon, sorte_valeur::nombre},
        {"Le log K", &bloc.log_k, sorte_valeur::log_k},
        {"Le sous-type", &bloc.mot_sous_type, sorte_valeur::identifiant},
        {"Le sous-type", &bloc.mot_genre, sorte_valeur::identifiant}};
    // Optional items are simply left out when empty.
    for (const auto& [champ, texte, sorte] : textes) {
        ecrite(*texte, sorte);
        if (auto refus = refus_valeur(*texte, champ, false, sorte)) return refus;
    }
    for (auto& [coefficient, identifiant] : bloc.termes) {
        ecrite(coefficient, sorte_valeur::nombre);
        ecrite(identifiant, sorte_valeur::identifiant);
        if (auto refus = refus_valeur(coefficient, "Un coefficient", true, sorte_valeur::nombre))
            return refus;
        if (auto refus = refus_valeur(identifiant, "L'identifiant d'un terme", true,
                                      sorte_valeur::identifiant))
            return refus;
    }
    const auto ligne_fin = ligne_fin_de_base(doc);
    if (!ligne_fin) return message_sans_fin_de_base();
    // The line of "</Base>" itself: inserting there puts the block before it and pushes it down.
    const std::size_t fin = *ligne_fin;
    const std::vector<std::string> lignes = lignes_nouveau_bloc(bloc);
    // The lines go in before the record joins its table. The record can then be given its final
    // position without being shifted by this very insertion, and an undo takes the record out
    // before erasing its lines.
    insere_lignes(doc, fin, lignes);
    std::visit(
        [&](auto& r) {
            // The record names what the block holds, blanks around a typed name dropped.
            r.identifiant = bloc.identifiant;
            if constexpr (requires { r.formule_brute; }) r.formule_brute = bloc.formule;
            // Both ends are included: 12 lines inserted at 500 give a block at 500 to 511, with
            // "</Base>" now on 512.
            r.bloc = {fin, fin + lignes.size() - 1};
            if constexpr (requires { r.composeurs; })
                for (std::size_t k = 0; k < r.composeurs.size() && k < bloc.termes.size(); ++k) {
                    // The coefficient is the number that the written text reads as, so the record
                    // matches the file; the one passed in stays if the text is not a number. The
                    // loop stops at the shorter of the two lists.
                    r.composeurs[k].coefficient =
                        lit_reel(bloc.termes[k].first).value_or(r.composeurs[k].coefficient);
                    r.composeurs[k].identifiant = bloc.termes[k].second;
                }
            // The new block's one pair, as the reader will take it.
            if constexpr (requires { r.paires_log_k; })
                r.paires_log_k = {{25, lit_reel(bloc.log_k).value_or(r.log_k)}};
        },
        record);
    // The size of the table is the index just past its end, so the record is appended, as its
    // block is the last one in the file.
    const std::size_t taille =
        avec_table(doc, bloc.table, [](const auto& t, entier) { return t.size(); });
    std::vector<std::pair<std::size_t, enregistrement>> nouveau;
    nouveau.emplace_back(taille, std::move(record));
    insere_enregistrements(doc, bloc.table, std::move(nouveau));
    insere_identifiant(doc, doc.liste_identifiants.size(), bloc.identifiant);
    return std::nullopt;
}

std::size_t supprime_especes_document(document& doc, const std::vector<std::string>& liste) {
    const std::unordered_set<std::string> a_supprimer(liste.begin(), liste.end());
    // Names are matched exactly, letter case included.
    auto liste_contient = [&](const std::string& id) { return a_supprimer.contains(id); };
    plages lignes;
    std::size_t nombre = 0;
    // How many entries of the identifier list must go for each name: one per deleted record, gases
    // not counted. A name deleted from the aqueous and mineral tables counts 2.
    std::unordered_map<std::string, std::size_t> a_retirer;
    pour_tables(doc, toutes_les_tables, [&](auto& t, entier code) {
        std::vector<std::size_t> indices;
        std::unordered_set<std::string> vus;
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (!liste_contient(t[k].identifiant)) continue;
            // Within one table, just the first record with a given name is deleted; later ones
            // with the same name stay. The set is new for each table, so the same name can still
            // be deleted from several tables.
            if (!vus.insert(t[k].identifiant).second) continue;
            indices.push_back(k);
            if (code != table_gazeuse) ++a_retirer[t[k].identifiant];
            const bloc_lignes b = t[k].bloc;
            // A record without a block in the lines is deleted all the same, but contributes no
            // range. All positions are gathered before any line is erased, so they share one
            // numbering.
            if (b.fin < doc.lignes_base.size() && b.debut <= b.fin)
                lignes.emplace_back(b.debut, b.fin - b.debut + 1);
        }
        nombre += indices.size();
        // Called once the scan of the table is over, because it closes the gaps in that same
        // table. The records go before their lines, so an undo first puts the lines back and then
        // the records, whose stored positions are right again.
        if (!indices.empty()) efface_enregistrements(doc, code, std::move(indices));
    });
    // Blocks are gathered table by table, not in file order, while efface_plages_lignes needs
    // ascending ranges.
    std::sort(lignes.begin(), lignes.end());
    efface_plages_lignes(doc, lignes);
    // One entry of the list per record deleted: an identifier held by two tables is listed twice.
    std::vector<std::size_t> entrees;
    // Scans from the start, so the earliest entries for a name are the ones removed, up to its
    // count. Indices are gathered first and removed together, which keeps them valid during the
    // scan.
    for (std::size_t i = 0; i < doc.liste_identifiants.size(); ++i) {
        const auto reste = a_retirer.find(doc.liste_identifiants[i]);
        if (reste != a_retirer.end() && reste->second > 0) {
            --reste->second;
            entrees.push_back(i);
        }
    }
    if (!entrees.empty()) efface_identifiants(doc, std::move(entrees));
    return nombre;
}

// Puts the tables, lines and list of nouveau in place as one operation, whose inverse holds the
// complete former state. Its date text is not taken over.
void remplace_base(document& doc, document nouveau) {
    etat_base e{std::move(nouveau.table_base),
                std::move(nouveau.table_aqueux),
                std::move(nouveau.table_mineraux),
                std::move(nouveau.table_gazeux),
                std::move(nouveau.table_organiques),
                std::move(nouveau.lignes_base),
                std::move(nouveau.liste_identifiants),
                nouveau.ligne_version,
                nouveau.ligne_date};
    note(doc, std::make_unique<op_base_entiere>(echange(doc, std::move(e))));
    // The higher version wins: with the document at 12, a new base at 11 leaves 12 and one at 13
    // gives 13. This is not part of the recorded operation, so an undo does not lower it.
    doc.version_base = std::max(doc.version_base, nouveau.version_base);
}

// ---- raw edits for the model's other edits ----

std::optional<std::size_t> ligne_fin_de_base(document& doc) {
    // The reader stops at the "</Base>" line right after the last block; a block written past
    // it would never be read again.
    std::size_t fin = 0;
    bool blocs = false;
    pour_chaque_bloc(doc, [&](bloc_lignes& b) {
        fin = std::max(fin, b.fin + 1);
        blocs = true;
    });
    // A base with no block yet is searched from the header instead, starting after the date line,
    // for the line holding the opening tag; the candidate is the line after it. If no such line
    // exists, fin ends up past the last line and the test below refuses.
    if (!blocs && doc.ligne_date != document::npos) {
        for (fin = doc.ligne_date + 1;
             fin < doc.lignes_base.size() && !contient(doc.lignes_base[fin], balises::base);
             ++fin) {
        }
        ++fin;
    }
    // The size test must come first, as it protects the access to the line. An empty result means
    // there is no place for a new block, and ajoute_espece then changes nothing.
    if (fin >= doc.lignes_base.size() || !contient(doc.lignes_base[fin], balises::fin_base))
        return std::nullopt;
    return fin;
}

message_utilisateur message_sans_fin_de_base() {
    return {"L'espèce n'a pas été ajoutée : la base n'a pas de ligne « </Base> » juste après son "
            "dernier bloc.",
            "Attention !",
            {}};
}

// Single-record form of insere_enregistrements, with k counted from 0 and at most the size of the
// table. The vector is filled by hand because an initialiser list would copy the record instead of
// moving it.
void insere_enregistrement(document& doc, entier table, std::size_t k, enregistrement record) {
    std::vector<std::pair<std::size_t, enregistrement>> un;
    un.emplace_back(k, std::move(record));
    insere_enregistrements(doc, table, std::move(un));
}

// Gives other parts of the model an insertion into the list that is recorded for undo like the
// edits above; changing liste_identifiants directly would leave the journal out of step.
void insere_dans_liste(document& doc, std::size_t i, std::string identifiant) {
    insere_identifiant(doc, i, std::move(identifiant));
}

} // namespace kelvarin
