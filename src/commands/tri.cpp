#include "commands/tri.hpp"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace kelvarin {

namespace {

// The program's quicksort, run on the ranks of the keys (equal keys share a rank) so that each
// comparison is one integer comparison. Three shortcuts leave the result exactly as the plain
// scheme gives it, and keep an already sorted table from costing one scan per record:
// - a range whose keys are all different has only one sorted order;
// - a first record below every other key of its range is never moved by the scheme, nor a last
//   record above every other key;
// - the two sides of a pivot are sorted independently, so the smaller one is sorted first and
//   the recursion stays shallow.
class tri_rapide {
  public:
    explicit tri_rapide(const std::vector<std::string>& cles) : places_(cles.size()) {
        std::vector<std::size_t> par_cle(cles.size());
        std::iota(par_cle.begin(), par_cle.end(), std::size_t{0});
        std::sort(par_cle.begin(), par_cle.end(),
                  [&](std::size_t a, std::size_t b) { return cles[a] < cles[b]; });
        std::uint32_t rang = 0;
        for (std::size_t k = 0; k < par_cle.size(); ++k) {
            if (k > 0 && cles[par_cle[k]] != cles[par_cle[k - 1]]) ++rang;
            places_[par_cle[k]] = {rang, par_cle[k]};
        }
        bornes_.resize(cles.size());
        vu_.assign(cles.size(), 0);
    }

    std::vector<std::size_t> ordre() {
        trie(0, static_cast<std::ptrdiff_t>(places_.size()) - 1);
        std::vector<std::size_t> resultat;
        resultat.reserve(places_.size());
        for (const auto& p : places_)
            resultat.push_back(p.origine);
        return resultat;
    }

  private:
    struct place {
        std::uint32_t rang;
        std::size_t origine;
    };

    void trie(std::ptrdiff_t g, std::ptrdiff_t d) {
        while (g < d) {
            retire_extremes(g, d);
            if (g >= d) return;
            if (rangs_distincts(g, d)) {
                std::sort(places_.begin() + g, places_.begin() + d + 1,
                          [](const place& a, const place& b) { return a.rang < b.rang; });
                return;
            }
            const std::ptrdiff_t p = partage(g, d);
            if (p - g < d - p) {
                trie(g, p - 1);
                g = p + 1;
            } else {
                trie(p + 1, d);
                d = p - 1;
            }
        }
    }

    // One pass of the scheme over g..d; returns where the pivot record ends.
    std::ptrdiff_t partage(std::ptrdiff_t g, std::ptrdiff_t d) {
        std::ptrdiff_t pivot = g, i = g, j = d;
        do {
            // Greater or equal: records with equal keys are swapped too.
            if (places_[i].rang >= places_[j].rang) {
                std::swap(places_[i], places_[j]);
                pivot = i + j - pivot;
            }
            if (i == pivot)
                --j;
            else
                ++i;
        } while (i != j);
        return i;
    }

    // A first record strictly below the rest is compared with every other and never swapped,
    // and the pass leaves it in place; a last record strictly above the rest is passed over at
    // once and never reached again.
    void retire_extremes(std::ptrdiff_t& g, std::ptrdiff_t& d) {
        bornes_[d] = places_[d].rang; // minimum of k..d
        for (std::ptrdiff_t k = d - 1; k >= g; --k)
            bornes_[k] = std::min(places_[k].rang, bornes_[k + 1]);
        while (g < d && places_[g].rang < bornes_[g + 1])
            ++g;
        bornes_[g] = places_[g].rang; // maximum of g..k
        for (std::ptrdiff_t k = g + 1; k <= d; ++k)
            bornes_[k] = std::max(places_[k].rang, bornes_[k - 1]);
        while (d > g && places_[d].rang > bornes_[d - 1])
            --d;
    }

    bool rangs_distincts(std::ptrdiff_t g, std::ptrdiff_t d) {
        if (++passage_ == 0) { // after 2^32 ranges the marks are reset
            std::fill(vu_.begin(), vu_.end(), 0);
            passage_ = 1;
        }
        for (std::ptrdiff_t k = g; k <= d; ++k) {
            std::uint32_t& marque = vu_[places_[k].rang];
            if (marque == passage_) return false;
            marque = passage_;
        }
        return true;
    }

    std::vector<place> places_;
    std::vector<std::uint32_t> bornes_;
    std::vector<std::uint32_t> vu_; // per rank: the last range in which it was seen
    std::uint32_t passage_ = 0;
};

class curseur_occupe_pendant {
  public:
    explicit curseur_occupe_pendant(interlocuteur& qui) : qui_(qui) { qui_.curseur_occupe(true); }
    ~curseur_occupe_pendant() { qui_.curseur_occupe(false); }
    curseur_occupe_pendant(const curseur_occupe_pendant&) = delete;
    curseur_occupe_pendant& operator=(const curseur_occupe_pendant&) = delete;

  private:
    interlocuteur& qui_;
};

} // namespace

std::string cle_de_tri(std::string_view identifiant) {
    if (!identifiant.empty() && identifiant.front() == '(') identifiant.remove_prefix(1);
    const QByteArray majuscules =
        QString::fromUtf8(identifiant.data(), static_cast<qsizetype>(identifiant.size()))
            .toUpper()
            .toUtf8();
    return std::string(majuscules.constData(), static_cast<std::size_t>(majuscules.size()));
}

std::vector<std::size_t> ordre_tri_rapide(const std::vector<std::string>& cles) {
    return tri_rapide(cles).ordre();
}

message_utilisateur message_entrees_ignorees(const std::vector<entree_ignoree>& ignorees) {
    std::string liste = "Espèces laissées de côté :";
    for (const auto& e : ignorees)
        liste += "\n" + e.identifiant + " (" + std::string(mot_type(e.table)) + ")";
    return {"Ces espèces n'ont pas été trouvées entières dans les lignes de la base (bloc absent "
            "ou sans ligne « </Element> ») : elles ne figurent pas dans la base triée et ne "
            "seront pas sauvegardées. Fermez sans sauvegarder pour garder le fichier tel qu'il "
            "est.",
            "Attention", liste};
}

std::vector<entree_ignoree> trie_base(document& doc, interlocuteur& qui, const horloge& h) {
    std::vector<entree_ignoree> ignorees;
    {
        const curseur_occupe_pendant occupe(qui);
        trie_table(doc.table_base, 0, doc.nombre_base() - 1);
        trie_table(doc.table_aqueux, 0, doc.nombre_aqueux() - 1);
        trie_table(doc.table_mineraux, 0, doc.nombre_mineraux() - 1);
        trie_table(doc.table_organiques, 0, doc.nombre_organiques() - 1);
        ignorees = reconstruit_lignes(doc, h);
        doc.construit_liste_identifiants();
    }
    if (!ignorees.empty()) qui.affiche(message_entrees_ignorees(ignorees));
    return ignorees;
}

} // namespace kelvarin
