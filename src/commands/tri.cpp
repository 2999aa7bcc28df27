#include "commands/tri.hpp"

#include "model/blocs.hpp"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace kelvarin {

namespace {

// The program's quicksort, run exactly, on the ranks of the keys (equal keys share a rank).
//
// Its pivot is the first record of the range, so an ordered or reversed table costs it one pass
// per record, each pass a scan of the whole range: hours for a large base. A pass, though, only
// scans past records until the next swap: from the right while the key is above the pivot's,
// from the left while it is below. A tree of the least and greatest rank of every span of
// positions finds the next swap in O(log n) instead. A pass makes at most about twice as many
// swaps as the smaller side it leaves has records, so the whole sort costs O(n log^2 n) whatever
// the order of the table, and leaves every record, equal keys included, where the plain scheme
// would. When no two keys are equal the sorted order is the only possible result and is taken
// directly.
class tri_rapide {
  public:
    explicit tri_rapide(const std::vector<std::string>& cles)
        : n_(static_cast<std::ptrdiff_t>(cles.size())), origine_(cles.size()) {
        std::iota(origine_.begin(), origine_.end(), std::size_t{0});
        std::sort(origine_.begin(), origine_.end(),
                  [&](std::size_t a, std::size_t b) { return cles[a] < cles[b]; });
        rang_.resize(cles.size());
        std::uint32_t rang = 0;
        for (std::size_t k = 0; k < origine_.size(); ++k) {
            if (k > 0 && cles[origine_[k]] != cles[origine_[k - 1]]) ++rang;
            rang_[origine_[k]] = rang;
        }
        distinctes_ = cles.empty() || rang + 1 == cles.size();
    }

    std::vector<std::size_t> ordre() {
        if (distinctes_) return origine_;
        std::iota(origine_.begin(), origine_.end(), std::size_t{0});
        while (taille_ < n_)
            taille_ *= 2;
        mini_.assign(2 * static_cast<std::size_t>(taille_), UINT32_MAX);
        maxi_.assign(2 * static_cast<std::size_t>(taille_), 0);
        for (std::ptrdiff_t k = 0; k < n_; ++k)
            mini_[taille_ + k] = maxi_[taille_ + k] = rang_[k];
        for (std::ptrdiff_t k = taille_ - 1; k >= 1; --k)
            rafraichit(k);
        trie(0, n_ - 1);
        return origine_;
    }

  private:
    void trie(std::ptrdiff_t g, std::ptrdiff_t d) {
        while (g < d) {
            const std::ptrdiff_t p = partage(g, d);
            // The two sides are sorted independently; the smaller first keeps the recursion
            // shallow.
            if (p - g < d - p) {
                trie(g, p - 1);
                g = p + 1;
            } else {
                trie(p + 1, d);
                d = p - 1;
            }
        }
    }

    // One pass over g..d; returns where the pivot record ends. The plain pass, step by step:
    // if key(i) >= key(j), swap i and j and the pivot changes end; then the end that does not
    // hold the pivot moves one place inwards; stop when i = j.
    std::ptrdiff_t partage(std::ptrdiff_t g, std::ptrdiff_t d) {
        const std::uint32_t v = rang_[g];
        std::ptrdiff_t i = g, j = d;
        for (bool pivot_a_gauche = true;;) {
            if (pivot_a_gauche) {
                // j moves left over the keys above the pivot's.
                const std::ptrdiff_t k = dernier_au_plus(i + 1, j, v);
                if (k < 0) return i;
                j = k;
                echange(i, j);
                ++i;
            } else {
                // i moves right over the keys below the pivot's.
                const std::ptrdiff_t k = premier_au_moins(i, j - 1, v);
                if (k < 0) return j;
                i = k;
                echange(i, j);
                --j;
            }
            if (i == j) return i;
            pivot_a_gauche = !pivot_a_gauche;
        }
    }

    void echange(std::ptrdiff_t a, std::ptrdiff_t b) {
        std::swap(rang_[a], rang_[b]);
        std::swap(origine_[a], origine_[b]);
        for (const std::ptrdiff_t position : {a, b}) {
            mini_[taille_ + position] = maxi_[taille_ + position] = rang_[position];
            for (std::ptrdiff_t noeud = (taille_ + position) / 2; noeud >= 1; noeud /= 2)
                rafraichit(noeud);
        }
    }

    void rafraichit(std::ptrdiff_t noeud) {
        mini_[noeud] = std::min(mini_[2 * noeud], mini_[2 * noeud + 1]);
        maxi_[noeud] = std::max(maxi_[2 * noeud], maxi_[2 * noeud + 1]);
    }

    // Last position of lo..hi whose rank is at most v; -1 when none.
    std::ptrdiff_t dernier_au_plus(std::ptrdiff_t lo, std::ptrdiff_t hi, std::uint32_t v) const {
        return dernier_au_plus(1, 0, taille_ - 1, lo, hi, v);
    }
    std::ptrdiff_t dernier_au_plus(std::ptrdiff_t noeud, std::ptrdiff_t debut, std::ptrdiff_t fin,
                                   std::ptrdiff_t lo, std::ptrdiff_t hi, std::uint32_t v) const {
        if (fin < lo || debut > hi || mini_[noeud] > v) return -1;
        if (debut == fin) return debut;
        const std::ptrdiff_t milieu = (debut + fin) / 2;
        const std::ptrdiff_t k = dernier_au_plus(2 * noeud + 1, milieu + 1, fin, lo, hi, v);
        return k >= 0 ? k : dernier_au_plus(2 * noeud, debut, milieu, lo, hi, v);
    }

    // First position of lo..hi whose rank is at least v; -1 when none.
    std::ptrdiff_t premier_au_moins(std::ptrdiff_t lo, std::ptrdiff_t hi, std::uint32_t v) const {
        return premier_au_moins(1, 0, taille_ - 1, lo, hi, v);
    }
    std::ptrdiff_t premier_au_moins(std::ptrdiff_t noeud, std::ptrdiff_t debut, std::ptrdiff_t fin,
                                    std::ptrdiff_t lo, std::ptrdiff_t hi, std::uint32_t v) const {
        if (fin < lo || debut > hi || maxi_[noeud] < v) return -1;
        if (debut == fin) return debut;
        const std::ptrdiff_t milieu = (debut + fin) / 2;
        const std::ptrdiff_t k = premier_au_moins(2 * noeud, debut, milieu, lo, hi, v);
        return k >= 0 ? k : premier_au_moins(2 * noeud + 1, milieu + 1, fin, lo, hi, v);
    }

    std::ptrdiff_t n_;
    std::vector<std::size_t> origine_; // record index at each position
    std::vector<std::uint32_t> rang_;  // rank of the record at each position
    bool distinctes_ = false;
    std::ptrdiff_t taille_ = 1;              // leaves of the tree, a power of two
    std::vector<std::uint32_t> mini_, maxi_; // node k covers its two children 2k and 2k+1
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
            "ou sans sa ligne de fin) : elles ne figurent pas dans la base triée et ne "
            "seront pas sauvegardées. Fermez sans sauvegarder pour garder le fichier tel qu'il "
            "est.",
            "Attention", liste};
}

std::vector<entree_ignoree> trie_base(document& doc, interlocuteur& qui, const horloge& h) {
    std::vector<entree_ignoree> ignorees;
    {
        const curseur_occupe_pendant occupe(qui);
        document triee = copie_des_tables(doc);
        trie_table(triee.table_base, 0, triee.nombre_base() - 1);
        trie_table(triee.table_aqueux, 0, triee.nombre_aqueux() - 1);
        trie_table(triee.table_mineraux, 0, triee.nombre_mineraux() - 1);
        trie_table(triee.table_organiques, 0, triee.nombre_organiques() - 1);
        // One edit for the whole sort: the tables, the lines and the identifier list at once.
        ignorees = reconstruit_lignes(doc, std::move(triee), h);
    }
    if (!ignorees.empty()) qui.affiche(message_entrees_ignorees(ignorees));
    qui.rend_compte({"Base triée", "le tri de la base"});
    return ignorees;
}

} // namespace kelvarin
