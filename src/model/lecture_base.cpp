/*
 * Turns the text of a species base, with its atoms, into the tables of a `document`, or into
 * messages saying why that failed. Control runs in a fixed order: `charge_document` or
 * `charge_document_texte` empties the document and reads the atoms, then `charge_lignes` calls
 * `lit_blocs`, `resout_composeurs` and `calcule_grandeurs`, each relying on what the one before
 * left in the tables. A cursor class reads the blocks and throws at the first fault, which empties
 * the base. Terms are then linked to species through a hash index, and molar mass, free enthalpy
 * and atoms are summed from the terms in dependency order. Unknown or circular terms give messages
 * but do not refuse the base.
 */
#include "model/lecture_base.hpp"

#include "model/atomes.hpp"
#include "model/composition.hpp"
#include "model/decodage.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <tuple>
#include <utility>

namespace kelvarin {

namespace {

// Thrown at any depth of the block reader and caught in `lit_blocs`, which turns it into an
// `erreur_lecture`.
struct faute_lecture {
    // 1-based, as shown to the user; 0 means that no single line is at fault, and `charge_lignes`
    // then words the message without a line number.
    std::size_t ligne;
    std::string message;
};

std::string guillemets(std::string_view texte) {
    return "« " + std::string(texte) + " »";
}

// The code is the word's position in `mots_sous_type`, so reordering that array changes the
// meaning of the codes. A word not in it gives `sous_type_aucun` and does not stop the reading.
entier code_sous_type(std::string_view mot) {
    for (std::size_t k = 0; k < mots_sous_type.size(); ++k)
        if (mots_sous_type[k] == mot) return static_cast<entier>(k);
    return sous_type_aucun;
}

// An unknown family word means "none" rather than "acide", the code of a zeroed record.
entier code_genre(std::string_view mot) {
    for (std::size_t k = 0; k < mots_genre.size(); ++k)
        if (mots_genre[k] == mot) return static_cast<entier>(k);
    return genre_aucun;
}

// Walks the lines with a cursor. Any fault ends the reading: a base read halfway would leave
// the tables and `lignes_base` describing different species, which later edits would spread.
class lecteur {
  public:
    // Keeps references to both arguments, so the lines must neither change nor go away while the
    // reader works.
    lecteur(document& doc, const std::vector<std::string>& lignes) : doc_(doc), l_(lignes) {}

    // The three header tags are sought forward in this order, whatever lies between them being
    // skipped, and the version and date are the lines right after their tags. Nothing past
    // "</Base>" is read.
    void lit() {
        saute_jusqu_a("<Version>");
        doc_.version_base = entier_suivant();
        saute_jusqu_a("<Date>");
        doc_.date_base = suivante();
        saute_jusqu_a("<Base>");
        for (;;) {
            // The size of the list is also the 1-based number of its last line.
            if (fin())
                throw faute_lecture{l_.size(), "le fichier se termine sans la ligne « </Base> »."};
            if (contient(l_[i_], "</Base>")) return;
            lit_bloc();
        }
    }

  private:
    bool fin() const { return i_ >= l_.size(); }
    // Does not move the cursor, and is false at the end of the lines: a truncated block skips its
    // optional items and reaches a `suivante()` that throws the proper message.
    bool present(std::string_view balise) const { return !fin() && contient(l_[i_], balise); }

    // Returns the current line and steps past it. The reference points into the caller's lines,
    // not into the cursor's state, so it stays good after further calls; `lit_bloc` and
    // `bloc_base` count on this.
    const std::string& suivante() {
        if (fin()) {
            // `lit_bloc` gives `identifiant_` a value as soon as a block starts, so an empty one
            // here means that the header is still being read.
            if (identifiant_.empty())
                throw faute_lecture{l_.size(), "le fichier se termine dans son en-tête."};
            throw faute_lecture{l_.size(), "le fichier se termine à l'intérieur du bloc de " +
                                               guillemets(identifiant_) + " (commencé ligne " +
                                               std::to_string(debut_bloc_ + 1) + ")."};
        }
        return l_[i_++];
    }

    // Leaves the cursor on the line after the tag, where the value or the first block stands.
    void saute_jusqu_a(std::string_view balise) {
        while (!fin() && !contient(l_[i_], balise))
            ++i_;
        if (fin()) throw faute_lecture{0, "la ligne " + guillemets(balise) + " est introuvable."};
        ++i_;
    }

    // `indice` is 0-based and its line has already been read, so indexing it is valid. Since this
    // never returns, the callers may dereference their optional right after the test.
    [[noreturn]] void pas_un_nombre(std::size_t indice, const char* attendu) const {
        std::string message = guillemets(l_[indice]) + " n'est pas " + attendu;
        if (!identifiant_.empty()) message += " (espèce " + guillemets(identifiant_) + ")";
        throw faute_lecture{indice + 1, message + "."};
    }

    reel reel_suivant() {
        // Noted before `suivante()` moves the cursor, so that the message names the line of the
        // number and not the next one.
        const std::size_t indice = i_;
        const auto valeur = lit_reel(suivante());
        if (!valeur) pas_un_nombre(indice, "un nombre");
        return *valeur;
    }

    entier entier_suivant() {
        const std::size_t indice = i_;
        const auto valeur = lit_entier(suivante());
        if (!valeur) pas_un_nombre(indice, "un nombre entier");
        return *valeur;
    }

    // A three-line item: tag, value, closing line. Returns the value line's index when present.
    bool item(std::string_view balise, std::string& valeur) {
        // An absent item leaves both the cursor and `valeur` untouched, so the field keeps its
        // default and the next tag is tried on the same line.
        if (!present(balise)) return false;
        ++i_;
        valeur = suivante();
        suivante();
        return true;
    }
    // `lecture` must consume exactly one line, the value; the line skipped after it is taken as
    // the closing one without being looked at.
    template <typename Lecture> bool item_nombre(std::string_view balise, Lecture lecture) {
        if (!present(balise)) return false;
        ++i_;
        lecture();
        suivante();
        return true;
    }
    void item_reel(std::string_view balise, reel& champ) {
        item_nombre(balise, [&] { champ = reel_suivant(); });
    }
    void item_entier(std::string_view balise, entier& champ) {
        item_nombre(balise, [&] { champ = entier_suivant(); });
    }

    // The caller has checked that the cursor is on the opening tag. Lines then go in pairs,
    // coefficient and identifier: "2", "Cl-", "</Composition>" gives one term with coefficient 2.
    // The closing tag is recognised only where a coefficient could start. The table and position
    // of each term are filled in later by `resout_composeurs`.
    void composition(array_composeurs& composeurs) {
        ++i_;
        for (;;) {
            if (!fin() && contient(l_[i_], "</Composition>")) {
                ++i_;
                return;
            }
            composeur c;
            c.coefficient = reel_suivant();
            c.identifiant = suivante();
            composeurs.push_back(std::move(c));
        }
    }

    // Reads pairs of lines, a log K and its temperature: "-3.5", "25", "-3.2", "60" leaves -3.5 in
    // `log_k`. The temperature is compared as text, so "25.0" would not be kept. Without a pair at
    // 25, `log_k` keeps its default.
    template <typename Espece> void log_k_et_enthalpie(Espece& e) {
        if (present("<Log K>")) {
            ++i_;
            for (;;) {
                // An empty line where a value is expected closes the list just as the closing tag
                // does.
                if (!fin() && (l_[i_].empty() || contient(l_[i_], "</Log K>"))) {
                    ++i_;
                    break;
                }
                const reel valeur = reel_suivant();
                // Other temperatures are kept in the file but play no part here.
                if (suivante() == "25") e.log_k = valeur;
            }
        }
        if (present("<Enthalpie>")) {
            ++i_;
            e.enthalpie = reel_suivant();
            // Tells an enthalpy given as 0 from one that the file does not give.
            e.enthalpie_connue = true;
            suivante();
        }
    }

    // Aqueous, mineral and organic blocks must have this section, even if it holds neither log K
    // nor enthalpy. Gases read theirs without this check.
    template <typename Espece> void thermo(Espece& e) {
        if (!present("<Thermo>"))
            throw faute_lecture{i_ + 1, "la ligne « <Thermo> » manque dans le bloc de " +
                                            guillemets(identifiant_) + "."};
        ++i_;
        log_k_et_enthalpie(e);
        suivante(); // "</Thermo>"
    }

    // Closing lines are not examined elsewhere, so this is where an item out of order or a
    // stray line shows up, before it could shift every later block.
    void fin_de_bloc() {
        // Kept because the message both numbers and quotes the line that `suivante()` is about to
        // pass.
        const std::size_t indice = i_;
        if (!contient(suivante(), "</Element>"))
            throw faute_lecture{indice + 1,
                                "la ligne « </Element> » était attendue à la fin du bloc de " +
                                    guillemets(identifiant_) + " (commencé ligne " +
                                    std::to_string(debut_bloc_ + 1) + "), et non " +
                                    guillemets(l_[indice]) + "."};
    }

    // The first seven lines of a block have fixed places, so they are counted rather than searched
    // for; the type word on the sixth chooses how the rest is read.
    void lit_bloc() {
        debut_bloc_ = i_;
        // A placeholder until the real name is read: a file that ends in between is reported as
        // cut inside a block, neither in the header nor in the previous species.
        identifiant_ = "?";
        ++i_;       // "<Element>"
        suivante(); // "<Identifiant>"
        identifiant_ = suivante();
        suivante(); // "</Identifiant>"
        suivante(); // "<Typegenerique>"
        const std::size_t ligne_type = i_;
        const std::string& type = suivante();
        suivante(); // "</Typegenerique>"
        if (type == "de_base") return bloc_base();
        if (type == "aqueux") return bloc_aqueux();
        if (type == "mineral") return bloc_mineral();
        if (type == "organique") return bloc_organique();
        if (type == "gazeux") return bloc_gazeux();
        throw faute_lecture{ligne_type + 1, "le type " + guillemets(type) + " de " +
                                                guillemets(identifiant_) +
                                                " n'est pas un des mots de_base, aqueux, mineral, "
                                                "organique, gazeux."};
    }

    // Optional items are tried once each in a fixed order. One that comes out of order matches no
    // later test, stays under the cursor and makes `fin_de_bloc` throw. The record joins its table
    // only after that check.
    void bloc_base() {
        element_base e;
        e.identifiant = identifiant_;
        std::string valeur;
        item("<Synonyme>", e.synonyme);
        if (item("<Soustype>", valeur)) e.sous_type = code_sous_type(valeur);
        item_entier("<Charge>", e.charge);
        item_reel("<Conductivite>", e.conductivite);
        bool liste_atomes = false;
        // Either tag opens the same list of pairs, number of atoms then symbol, and either closing
        // tag ends it.
        if (present("<Atomes constitutifs>") || present("<Formulebrute>")) {
            liste_atomes = true;
            ++i_;
            for (;;) {
                if (!fin() && (contient(l_[i_], "</Atomes constitutifs>") ||
                               contient(l_[i_], "</Formulebrute>"))) {
                    ++i_;
                    break;
                }
                const reel nombre = reel_suivant();
                const std::string& symbole = suivante();
                // Tested before the atom is added, so the first symbol of the list becomes the
                // representative.
                if (e.composition_atomique.empty()) e.representant = symbole;
                e.composition_atomique.push_back({nombre, doc_.cherche_atome(symbole)});
            }
        }
        item_reel("<Massemolaire>", e.masse_molaire);
        // `item` must come first in this condition: the three lines have to be passed even when an
        // atom list was read, in which case their value is ignored. Without a list, the species
        // counts as one atom of its representative.
        if (item("<Representant de l'element>", valeur) && !liste_atomes) {
            e.representant = valeur;
            e.composition_atomique = {{1, doc_.cherche_atome(valeur)}};
        }
        item_reel("<Rayon>", e.rayon);
        // The charge is carried as one more entry of the composition, so that it is summed with
        // the atoms in the species formed from this one. It comes last because the
        // representative's case above replaces the whole composition. A neutral species gets no
        // entry.
        if (e.charge != 0)
            e.composition_atomique.push_back({static_cast<reel>(e.charge), numero_charge});
        fin_de_bloc();
        doc_.table_base.push_back(std::move(e));
    }

    void bloc_aqueux() {
        element_aqueux e;
        e.identifiant = identifiant_;
        std::string valeur;
        item("<Synonyme>", e.synonyme);
        if (item("<Soustype>", valeur)) e.sous_type = code_sous_type(valeur);
        item_entier("<Charge>", e.charge);
        item_reel("<Conductivite>", e.conductivite);
        item("<Formulebrute>", e.formule_brute);
        item_reel("<Rayon>", e.rayon);
        // A species without this item has no terms; `calcule_grandeurs` then finds it ready at
        // once, with a molar mass of 0 and a free enthalpy that comes from its log K alone.
        if (present("<Composition>")) composition(e.composeurs);
        thermo(e);
        fin_de_bloc();
        doc_.table_aqueux.push_back(std::move(e));
    }

    void bloc_mineral() {
        element_mineral e;
        e.identifiant = identifiant_;
        item("<Synonyme>", e.synonyme);
        item("<Formulebrute>", e.formule_brute);
        item_reel("<Massevolumique>", e.masse_volumique);
        if (present("<Composition>")) composition(e.composeurs);
        thermo(e);
        fin_de_bloc();
        doc_.table_mineraux.push_back(std::move(e));
    }

    void bloc_organique() {
        element_organique e;
        e.identifiant = identifiant_;
        std::string valeur;
        item("<Synonyme>", e.synonyme);
        // An absent item leaves the record's default, while an unknown word sets `genre_aucun`.
        if (item("<Genre>", valeur)) e.genre = code_genre(valeur);
        item_entier("<Charge>", e.charge);
        item_reel("<Conductivite>", e.conductivite);
        item("<Formulebrute>", e.formule_brute);
        item_reel("<Rayon>", e.rayon);
        if (present("<Composition>")) composition(e.composeurs);
        thermo(e);
        fin_de_bloc();
        doc_.table_organiques.push_back(std::move(e));
    }

    // Gas blocks come from other tools: their closing lines are skipped unseen.
    void bloc_gazeux() {
        element_gazeux e;
        e.identifiant = identifiant_;
        item("<Synonyme>", e.synonyme);
        // In a gas block this item takes two lines, tag and value, with no closing line; skipping
        // a third would pass over "<Composition>".
        if (present("<Formule brute>")) {
            ++i_;
            e.formule_brute = suivante();
        }
        if (!present("<Composition>"))
            throw faute_lecture{i_ + 1, "la ligne « <Composition> » manque dans le bloc du gaz " +
                                            guillemets(identifiant_) + "."};
        composition(e.composeurs);
        suivante(); // "<Thermo>"
        log_k_et_enthalpie(e);
        suivante(); // "</Thermo>"
        suivante(); // "</Element>"
        doc_.table_gazeux.push_back(std::move(e));
    }

    document& doc_;
    const std::vector<std::string>& l_;
    // 0-based index of the next line to read; messages add 1.
    std::size_t i_ = 0;
    std::size_t debut_bloc_ = 0;
    std::string identifiant_;
};

// Where each text leads a term: the first of base, aqueous, mineral and organic species that
// answers to it, as the four linear lookups tried in turn would find it. Keeping the first
// insertion, with the tables in lookup order and each record's identifier then formula in
// record order, gives the same answer; one hash look-up per term instead of up to four matters
// once the tables outgrow the processor's caches.
class index_especes {
  public:
    // The slots point at the strings of the records themselves, so the tables must be complete
    // before this runs, and neither they nor those strings may change while the index is in use.
    explicit index_especes(const document& doc) {
        // Sized by the texts actually indexed (most species have no formula): a table twice
        // too large is twice the cache misses on a large base.
        std::size_t n = doc.table_base.size();
        auto compte = [&n](const auto& table) {
            for (const auto& e : table)
                n += e.formule_brute.empty() ? 1 : 2;
        };
        compte(doc.table_aqueux);
        compte(doc.table_mineraux);
        compte(doc.table_organiques);
        // A power of two, so that a mask can replace the modulo, and at least twice the number of
        // texts, so that a probe always meets an empty slot and stops. For 10 texts, 20 slots are
        // needed: the capacity becomes 32 and the mask 31.
        std::size_t capacite = 16;
        while (capacite < 2 * n)
            capacite *= 2;
        cases_.assign(capacite, {});
        masque_ = capacite - 1;
        for (std::size_t k = 0; k < doc.table_base.size(); ++k)
            ajoute(doc.table_base[k].identifiant, table_de_base, k);
        ajoute_table(doc.table_aqueux, table_aqueuse);
        ajoute_table(doc.table_mineraux, table_minerale);
        ajoute_table(doc.table_organiques, table_organique);
    }

    // Table code and 1-based position of the species named `texte`; (0, 0) when none.
    std::pair<entier, entier> trouve(std::string_view texte) const {
        // Empty texts are not indexed either: an empty term must not lead to a species that merely
        // has no formula.
        if (texte.empty()) return {table_aucune, 0};
        const std::size_t h = std::hash<std::string_view>{}(texte);
        for (std::size_t i = h & masque_;; i = (i + 1) & masque_) {
            const case_index& c = cases_[i];
            // Nothing is ever removed from the index, so the first empty slot on the path proves
            // that the text is absent.
            if (c.donnees == nullptr) return {table_aucune, 0};
            // The low 32 bits of the hash and the length are compared first, which spares most
            // reads of the text when another one occupies the slot.
            if (c.empreinte == static_cast<std::uint32_t>(h) && c.longueur == texte.size() &&
                std::string_view(c.donnees, c.longueur) == texte)
                return {c.categorie, c.position};
        }
    }

  private:
    // Open addressing in one flat array: a look-up touches its slot and the text it names,
    // where a node-based map also chases a node; at a few hundred thousand species each of
    // those is a cache miss.
    struct case_index {
        // Null marks an empty slot.
        const char* donnees = nullptr;
        std::uint32_t longueur = 0;
        std::uint32_t empreinte = 0;
        entier categorie = table_aucune;
        entier position = 0;
    };

    void ajoute(std::string_view texte, entier categorie, std::size_t k) {
        if (texte.empty()) return;
        const std::size_t h = std::hash<std::string_view>{}(texte);
        for (std::size_t i = h & masque_;; i = (i + 1) & masque_) {
            case_index& c = cases_[i];
            if (c.donnees == nullptr) {
                c = {texte.data(), static_cast<std::uint32_t>(texte.size()),
                     static_cast<std::uint32_t>(h), categorie, static_cast<entier>(k + 1)};
                return;
            }
            if (c.empreinte == static_cast<std::uint32_t>(h) &&
                std::string_view(c.donnees, c.longueur) == texte)
                return; // the first species that answers to a text keeps it
        }
    }
    // Identifier and formula lead to the same record. Repeated texts are harmless: `ajoute` leaves
    // the first entry in place, so an earlier record's formula wins over a later record's
    // identifier.
    template <typename Table> void ajoute_table(const Table& table, entier categorie) {
        for (std::size_t k = 0; k < table.size(); ++k) {
            ajoute(table[k].identifiant, categorie, k);
            ajoute(table[k].formule_brute, categorie, k);
        }
    }

    std::vector<case_index> cases_;
    std::size_t masque_ = 0;
};

// What a formed species borrows from one of its terms.
struct grandeurs_terme {
    reel masse_molaire = 0;
    reel enthalpie_libre = 0;
    // Borrowed from the term's record, not copied: it must be used before that table or record
    // changes.
    const array_composeurs_atomiques* composition = nullptr;
    bool utilisable = false;
};

// `indice` is 1-based. Anything out of range, such as the 0 of an unresolved term, gives a result
// that is not usable and whose composition is null.
template <typename Table> grandeurs_terme grandeurs_de(const Table& table, entier indice) {
    if (indice < 1 || indice > static_cast<entier>(table.size())) return {};
    const auto& s = table[indice - 1];
    bool pret = true;
    // A record type without a `calcule` member has nothing to wait for and always counts as ready.
    if constexpr (requires { s.calcule; }) pret = s.calcule;
    return {s.masse_molaire, s.enthalpie_libre, &s.composition_atomique, pret};
}

grandeurs_terme grandeurs_du_terme(const document& doc, const composeur& t) {
    switch (t.categorie) {
    case table_de_base:
        return grandeurs_de(doc.table_base, t.indice);
    case table_aqueuse:
        return grandeurs_de(doc.table_aqueux, t.indice);
    case table_gazeuse:
        return grandeurs_de(doc.table_gazeux, t.indice);
    case table_minerale:
        return grandeurs_de(doc.table_mineraux, t.indice);
    case table_organique:
        return grandeurs_de(doc.table_organiques, t.indice);
    default:
        return {};
    }
}

// One pass of the fixed-point iteration for one species: sums what its terms bring; true when
// every term was usable.
template <typename Espece> bool somme_des_termes(const document& doc, Espece& x) {
    bool complet = true;
    // Restarted from zero so that computing a species again does not add to its former sums. With
    // terms 2 × 10 and 1 × 5, the molar mass is 25; the free enthalpy sums likewise, on top of the
    // share of the species' own log K.
    x.masse_molaire = 0;
    x.enthalpie_libre = x.log_k * facteur_enthalpie_libre;
    x.composition_atomique.clear();
    x.composition_atomique.reserve(8); // one allocation instead of one per doubling
    for (const auto& t : x.composeurs) {
        const grandeurs_terme s = grandeurs_du_terme(doc, t);
        // The other terms are still summed, so an incomplete species holds a partial result,
        // marked by `calcule` false. The test also keeps the null composition from being
        // dereferenced.
        if (!s.utilisable) {
            complet = false;
            continue;
        }
        x.masse_molaire += t.coefficient * s.masse_molaire;
        x.enthalpie_libre += t.coefficient * s.enthalpie_libre;
        ajoute_composition(x.composition_atomique, *s.composition, t.coefficient);
    }
    x.calcule = complet;
    return complet;
}

} // namespace

// Gives an empty list on success and otherwise one error, since reading stops at the first. The
// species read before the fault are then still in the tables; `charge_lignes` clears them.
std::vector<erreur_lecture> lit_blocs(document& doc, const std::vector<std::string>& lignes) {
    doc.table_base.clear();
    doc.table_aqueux.clear();
    doc.table_mineraux.clear();
    doc.table_gazeux.clear();
    doc.table_organiques.clear();
    try {
        lecteur(doc, lignes).lit();
    } catch (const faute_lecture& f) {
        return {{f.ligne, f.message}};
    }
    return {};
}

// Gases are resolved but not indexed, so no term is ever linked to a gas. The list has one entry
// per unknown term, hence possibly several for one species.
std::vector<terme_non_trouve> resout_composeurs(document& doc) {
    const index_especes index(doc);
    std::vector<terme_non_trouve> non_trouves;
    auto resout = [&](auto& table) {
        for (auto& espece : table) {
            for (auto& t : espece.composeurs) {
                // An unknown term gets (`table_aucune`, 0), which also wipes any earlier link;
                // `calcule_grandeurs` recognises it as blocked by that.
                std::tie(t.categorie, t.indice) = index.trouve(t.identifiant);
                if (t.categorie == table_aucune)
                    non_trouves.push_back({espece.identifiant, t.identifiant});
            }
        }
    };
    resout(doc.table_gazeux);
    resout(doc.table_aqueux);
    resout(doc.table_mineraux);
    resout(doc.table_organiques);
    return non_trouves;
}

// Needs the links set by `resout_composeurs`, and returns the identifiers of the species whose
// sums are incomplete.
std::vector<std::string> calcule_grandeurs(document& doc) {
    // The result is that of repeating passes over the tables until nothing changes, but each
    // species is computed once, as soon as the last of its terms is: a chain of species that
    // each use a later one costs one step per link instead of one pass over the base per link.
    // Unknown terms and cycles simply never become ready, which is what ends the iteration.
    const std::size_t n_gaz = doc.table_gazeux.size(), n_aq = doc.table_aqueux.size(),
                      n_min = doc.table_mineraux.size(), n_org = doc.table_organiques.size();
    // The four tables of formed species share one numbering from 0: gases, aqueous, minerals, then
    // organics. `composeurs_de` and `calcule` undo what `numero` does, so the three must keep the
    // same order.
    const std::size_t total = n_gaz + n_aq + n_min + n_org;
    // With 3 gases, the second aqueous species gets 3 + 1 = 4. The position must already have been
    // checked against `taille_table`.
    auto numero = [&](entier categorie, entier indice) -> std::size_t {
        const std::size_t k = static_cast<std::size_t>(indice - 1);
        switch (categorie) {
        case table_gazeuse:
            return k;
        case table_aqueuse:
            return n_gaz + k;
        case table_minerale:
            return n_gaz + n_aq + k;
        default:
            return n_gaz + n_aq + n_min + k;
        }
    };
    auto taille_table = [&](entier categorie) -> std::size_t {
        switch (categorie) {
        case table_gazeuse:
            return n_gaz;
        case table_aqueuse:
            return n_aq;
        case table_minerale:
            return n_min;
        case table_organique:
            return n_org;
        default:
            return 0;
        }
    };
    auto composeurs_de = [&](std::size_t x) -> const array_composeurs& {
        if (x < n_gaz) return doc.table_gazeux[x].composeurs;
        x -= n_gaz;
        if (x < n_aq) return doc.table_aqueux[x].composeurs;
        x -= n_aq;
        if (x < n_min) return doc.table_mineraux[x].composeurs;
        return doc.table_organiques[x - n_min].composeurs;
    };
    auto calcule = [&](std::size_t x) {
        if (x < n_gaz) return somme_des_termes(doc, doc.table_gazeux[x]);
        x -= n_gaz;
        if (x < n_aq) return somme_des_termes(doc, doc.table_aqueux[x]);
        x -= n_aq;
        if (x < n_min) return somme_des_termes(doc, doc.table_mineraux[x]);
        return somme_des_termes(doc, doc.table_organiques[x - n_min]);
    };

    // Dependants of each species in compressed rows, and the count of terms still waiting.
    std::vector<std::uint32_t> attente(total, 0);
    // Set for a species with a term that leads nowhere: its count of waiting terms may still reach
    // 0, but it must not be queued.
    std::vector<bool> bloque(total, false);
    // The dependants of y lie in `dependants` from `debut[y]` up to, but not including, `debut[y +
    // 1]`; hence one entry more than there are species.
    std::vector<std::size_t> debut(total + 1, 0);
    for (std::size_t x = 0; x < total; ++x) {
        for (const auto& t : composeurs_de(x)) {
            // Base species have their quantities from the file, so a term that leads to one is
            // never waited for.
            if (t.categorie == table_de_base && t.indice >= 1 &&
                t.indice <= static_cast<entier>(doc.table_base.size()))
                continue;
            if (t.categorie >= table_aqueuse && t.indice >= 1 &&
                static_cast<std::size_t>(t.indice) <= taille_table(t.categorie)) {
                // A species that names the same term twice is counted twice here and listed twice
                // among that term's dependants, so the count still comes down to exactly 0.
                ++attente[x];
                // Counted one place further on, so that the running sum below yields the starts of
                // the rows: counts 2, 0, 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3.
                ++debut[numero(t.categorie, t.indice) + 1];
            } else {
                bloque[x] = true;
            }
        }
    }
    for (std::size_t y = 0; y < total; ++y)
        debut[y + 1] += debut[y];
    std::vector<std::size_t> dependants(debut[total]);
    {
        // A copy of the row starts that advances as the rows fill, `debut` being needed intact
        // later. The condition below must accept the same terms as the counting pass, or the rows
        // would overflow into each other.
        std::vector<std::size_t> place(debut.begin(), debut.end() - 1);
        for (std::size_t x = 0; x < total; ++x)
            for (const auto& t : composeurs_de(x))
                if (t.categorie >= table_aqueuse && t.indice >= 1 &&
                    static_cast<std::size_t>(t.indice) <= taille_table(t.categorie))
                    dependants[place[numero(t.categorie, t.indice)]++] = x;
    }

    std::vector<bool> fait(total, false);
    std::deque<std::size_t> prets;
    for (std::size_t x = 0; x < total; ++x)
        if (attente[x] == 0 && !bloque[x]) prets.push_back(x);
    // A species enters the queue when its last awaited term is done, so each sum finds its terms
    // ready. If A uses B and B uses C, C is computed first, then B, then A.
    while (!prets.empty()) {
        const std::size_t x = prets.front();
        prets.pop_front();
        calcule(x);
        fait[x] = true;
        for (std::size_t k = debut[x]; k < debut[x + 1]; ++k) {
            const std::size_t z = dependants[k];
            // The decrement comes first in the condition so that it takes place for blocked
            // species too.
            if (--attente[z] == 0 && !bloque[z]) prets.push_back(z);
        }
    }

    // The species left over hold what the last pass would leave them: the sum of the terms
    // that were usable, with `calcule` false.
    std::vector<std::string> non_calculees;
    for (std::size_t x = 0; x < total; ++x) {
        if (fait[x]) continue;
        calcule(x);
        // The tests below shift `y` from table to table as they go, so their order matters. With 2
        // gases, 3 aqueous species and 4 minerals, number 10 becomes 8, then 5, then 1: the second
        // organic species.
        std::size_t y = x;
        const std::string* nom = nullptr;
        if (y < n_gaz)
            nom = &doc.table_gazeux[y].identifiant;
        else if ((y -= n_gaz) < n_aq)
            nom = &doc.table_aqueux[y].identifiant;
        else if ((y -= n_aq) < n_min)
            nom = &doc.table_mineraux[y].identifiant;
        else
            nom = &doc.table_organiques[y - n_min].identifiant;
        non_calculees.push_back(*nom);
    }

    // Left until every sum is made, so each composition is put in order once, on its final
    // content; the base species are included.
    auto normalise = [](auto& table) {
        for (auto& e : table)
            ordonne_composition(e.composition_atomique);
    };
    normalise(doc.table_base);
    normalise(doc.table_gazeux);
    normalise(doc.table_aqueux);
    normalise(doc.table_mineraux);
    normalise(doc.table_organiques);
    return non_calculees;
}

namespace {

// Leaves the atoms and `nom_fichier_base` alone: error messages still need the file name
// afterwards.
void vide_base(document& doc) {
    doc.table_base.clear();
    doc.table_aqueux.clear();
    doc.table_mineraux.clear();
    doc.table_gazeux.clear();
    doc.table_organiques.clear();
    doc.lignes_base.clear();
    doc.liste_identifiants.clear();
    doc.version_base = 0;
    doc.date_base.clear();
}

message_utilisateur impossible_de_charger(const std::string& nom, std::string detail = {}) {
    return {"Impossible de charger " + nom, "Hélas...", std::move(detail)};
}

// Takes the lines by value because the document keeps them in the end, without a copy.
void charge_lignes(document& doc, std::vector<std::string> lignes, resultat_chargement& r) {
    r.erreurs = lit_blocs(doc, lignes);
    if (!r.erreurs.empty()) {
        // Removes the species read before the fault, along with the version and date, so that a
        // refused base leaves no partial content.
        vide_base(doc);
        r.issue = resultat_chargement::etat::base_illisible;
        std::string detail;
        for (const auto& e : r.erreurs) {
            if (!detail.empty()) detail += "\n";
            detail += e.ligne == 0 ? "Le fichier n'est pas une base : " + e.message
                                   : "Ligne " + std::to_string(e.ligne) + " : " + e.message;
        }
        r.messages.push_back(impossible_de_charger(doc.nom_fichier_base, detail));
        return;
    }
    // Must come before `calcule_grandeurs`, which follows the links set here. Unknown terms are
    // reported one message each, and loading goes on.
    r.termes_non_trouves = resout_composeurs(doc);
    for (const auto& t : r.termes_non_trouves)
        r.messages.push_back({"element non trouve", "attention",
                              guillemets(t.identifiant) + " dans la réaction de formation de " +
                                  guillemets(t.espece)});
    r.especes_non_calculees = calcule_grandeurs(doc);
    if (!r.especes_non_calculees.empty()) {
        std::string liste;
        for (const auto& id : r.especes_non_calculees)
            liste += "\n" + id;
        r.messages.push_back(
            {"Masse molaire, enthalpie libre et composition n'ont pas pu être calculées pour " +
                 std::to_string(r.especes_non_calculees.size()) +
                 " espèce(s) : un terme de leur réaction de formation est inconnu ou leurs "
                 "réactions forment une boucle.",
             "attention", "Espèces non calculées :" + liste});
    }
    // Moved only now, since `lit_blocs` reads from this list; the records hold their own strings
    // and do not depend on it.
    doc.lignes_base = std::move(lignes);
    doc.construit_liste_identifiants();
}

} // namespace

resultat_chargement charge_document(document& doc, const std::string& chemin_atomes,
                                    const std::string& nom_fichier_base) {
    resultat_chargement r;
    // Done before any check, so that each early return leaves an empty base rather than the
    // previous one.
    vide_base(doc);
    doc.nom_fichier_base = nom_fichier_base;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string raison;
    // With `ec`, `exists` answers false on a system error instead of throwing. When the file is
    // not there, `lit_atomes` is not called and `raison` stays empty.
    if (!fs::exists(chemin_atomes, ec) || !lit_atomes(doc, chemin_atomes, &raison)) {
        r.issue = resultat_chargement::etat::atomes_absents;
        r.messages.push_back(message_atomes_absents(raison));
        return r;
    }
    if (!fs::exists(nom_fichier_base, ec)) {
        r.issue = resultat_chargement::etat::base_absente;
        r.messages.push_back({"Fichier de la base non trouvé...", "Hélas !", {}});
        return r;
    }
    auto lignes = decode_texte(nom_fichier_base, &raison);
    if (!lignes) {
        r.issue = resultat_chargement::etat::base_illisible;
        r.messages.push_back(impossible_de_charger(nom_fichier_base, raison));
        return r;
    }
    charge_lignes(doc, std::move(*lignes), r);
    return r;
}

// Same loading from texts in memory, without touching the file system. `nom_fichier_base` is not
// set here, so a message about an unreadable base quotes whatever name the document already has.
resultat_chargement charge_document_texte(document& doc, std::string_view texte_atomes,
                                          std::string_view octets_base) {
    resultat_chargement r;
    vide_base(doc);
    lit_atomes_texte(doc, texte_atomes);
    charge_lignes(doc, decoupe_lignes(decode_octets(octets_base)), r);
    return r;
}

// Linux exposes the running executable as this link. The result ends with a slash in every case,
// so a file name can be appended directly: "/opt/x/prog" gives "/opt/x/", and "/prog" gives "/"
// without doubling it. If the link cannot be read, the current directory is used.
std::string repertoire_programme() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string rep = exe.parent_path().string();
    if (rep.empty() || rep.back() != '/') rep += '/';
    return rep;
}

} // namespace kelvarin
