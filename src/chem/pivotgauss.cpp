#include "chem/pivotgauss.hpp"

#include "model/nombres.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>

namespace kelvarin {

namespace {

// Nearest integer, ties to even under the default rounding mode. Kept in extended rather than
// going through a 64-bit integer: the two agree wherever the integer exists, and this one has no
// undefined result for huge or non-finite values. rint rather than nearbyint, whose saving of
// the floating-point flags made the rounding pass over a large matrix ten times slower.
reel arrondi(reel x) {
    return std::rint(x);
}

reel arrondi_si_presque_entier(reel x) {
    return presque_entier(x, epsilon_pivot) ? arrondi(x) : x;
}

// A text buffer of limited length. Once a piece has been cut, later pieces are dropped, so the
// text never goes on after a gap.
class tampon_borne {
  public:
    void ajoute(std::string_view morceau) {
        if (plein_) return;
        texte_ += morceau;
        if (texte_.size() > longueur_tampon_texte) {
            texte_ = coupe_utf8(std::move(texte_));
            plein_ = true;
        }
    }
    bool vide() const { return texte_.empty(); }
    const std::string& texte() const { return texte_; }

  private:
    std::string texte_;
    bool plein_ = false;
};

bool tous_presque_entiers(const tableaureel& valeurs, reel multiplicateur) {
    for (reel v : valeurs)
        if (!presque_entier(multiplicateur * v, epsilon_pivot)) return false;
    return true;
}

// Smallest q in 1..limite with q x within epsilon of an integer, 0 when there is none. Such a
// q is a best approximation of x, hence a denominator of one of its continued-fraction
// convergents, which are few: walking them replaces trying every q in turn.
long long plus_petit_denominateur(reel x, long long limite) {
    if (!std::isfinite(x)) return 0;
    reel reste = std::fabs(x);
    long long avant = 0, q = 1;
    for (;;) {
        if (presque_entier(static_cast<reel>(q) * x, epsilon_pivot)) return q;
        const reel fraction = reste - std::floor(reste);
        if (fraction == 0) return 0;
        reste = 1 / fraction;
        const reel suivant = std::floor(reste) * static_cast<reel>(q) + static_cast<reel>(avant);
        if (!(suivant <= static_cast<reel>(limite))) return 0;
        avant = q;
        q = static_cast<long long>(suivant);
    }
}

// The first m of 1, 2, ... up to round(produit_pivots) for which every m x `valeurs` is within
// epsilon of an integer, else 1. With q the smallest such m for one value, any m that suits
// that value is a multiple of q as long as m + q stays far below 1 / epsilon (the cap sees to
// it), so only the multiples of the lcm of the q need trying. The product of the pivots bounds
// the denominators of an integer matrix's reduced form; the cap keeps huge products cheap.
reel cherche_multiplicateur(reel produit_pivots, const tableaureel& valeurs) {
    if (!(produit_pivots > 1)) return 1;
    const long long limite = produit_pivots >= static_cast<reel>(multiplicateur_maximal)
                                 ? multiplicateur_maximal
                                 : static_cast<long long>(arrondi(produit_pivots));
    long long pas = 1;
    for (reel v : valeurs) {
        if (v == arrondi(v)) continue; // an integer stays one whatever the multiplier
        const long long q = plus_petit_denominateur(v, limite);
        if (q == 0) return 1;
        pas = std::lcm(pas, q);
        if (pas > limite) return 1;
    }
    for (long long m = pas; m <= limite; m += pas)
        if (tous_presque_entiers(valeurs, static_cast<reel>(m))) return static_cast<reel>(m);
    return 1;
}

// |(|x|) - 1| <= epsilon: the coefficient is written without its number. The boundary goes to
// the short form so that no term can fall between the two cases and vanish from a text.
bool vaut_un(reel x) {
    return std::fabs(std::fabs(x) - 1) <= epsilon_pivot;
}

std::string texte_reaction(const tableaureel& coefficients, const tableaustring& noms) {
    tampon_borne gauche, droite;
    for (std::size_t j = 0; j < coefficients.size(); ++j) {
        const reel x = coefficients[j];
        if (x == 0) continue;
        tampon_borne& cote = x < 0 ? gauche : droite;
        if (!cote.vide()) cote.ajoute(" + ");
        cote.ajoute(vaut_un(x) ? noms[j] : decimal(std::fabs(x)) + " " + noms[j]);
    }
    return gauche.texte() + " = " + droite.texte();
}

std::string texte_conservation(const tableaureel& ligne, reel total, const tableaustring& noms) {
    tampon_borne tampon;
    for (std::size_t j = 0; j < ligne.size(); ++j) {
        const reel x = ligne[j];
        if (x == 0) continue;
        const std::string quantite = " N( " + noms[j] + " )";
        const bool premier = tampon.vide();
        if (!vaut_un(x) && x > 0)
            tampon.ajoute((premier ? "" : " + ") + decimal(x) + quantite);
        else if (!vaut_un(x))
            tampon.ajoute((premier ? "- " : " - ") + decimal(-x) + quantite);
        else if (x > 0)
            tampon.ajoute((premier ? "" : " + ") + quantite.substr(1));
        else
            tampon.ajoute((premier ? "-" : " - ") + quantite.substr(1));
    }
    return (tampon.vide() ? std::string("0") : tampon.texte()) + " = " + decimal(total) + " mol";
}

std::string texte_espece(const std::string& nom, reel quantite, const matricereelle& reactions,
                         std::size_t colonne) {
    tampon_borne tampon;
    tampon.ajoute("N( " + nom + " ) = ");
    if (quantite != 0) tampon.ajoute(decimal(quantite) + " mol ");
    for (std::size_t c = 0; c < reactions.size(); ++c) {
        const reel x = reactions[c][colonne];
        if (x == 0) continue;
        const std::string avancement = "X" + std::to_string(c + 1);
        if (!vaut_un(x) && x > 0)
            tampon.ajoute("+ " + decimal(x) + " " + avancement);
        else if (!vaut_un(x))
            tampon.ajoute(" " + decimal(x) + " " + avancement);
        else
            tampon.ajoute((x < 0 ? " -" : " +") + avancement);
    }
    const std::string& t = tampon.texte();
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "= ") == 0) tampon.ajoute("0 mol");
    return tampon.texte();
}

} // namespace

bool presque_entier(reel x, reel t) {
    const reel a = std::fabs(x);
    return t > std::fabs(a - arrondi(a));
}

void arrondit_matrice(matricereelle& w) {
    for (auto& ligne : w)
        for (reel& x : ligne)
            x = arrondi_si_presque_entier(x);
}

void multiplie_ligne(matricereelle& w, int r, reel k) {
    for (reel& x : w[r - 1])
        x *= k;
}

void ajoute_multiple_ligne(matricereelle& w, int r, int s, reel k) {
    tableaureel& cible = w[r - 1];
    const tableaureel& source = w[s - 1];
    for (std::size_t c = 0; c < cible.size(); ++c)
        cible[c] += k * source[c];
}

void echange_lignes(matricereelle& w, int r, int s) {
    std::swap(w[r - 1], w[s - 1]);
}

void echange_colonnes(matricereelle& w, int c, int d) {
    for (auto& ligne : w)
        std::swap(ligne[c - 1], ligne[d - 1]);
}

void echange_noms(tableaustring& t, int i, int j) {
    std::swap(t[i - 1], t[j - 1]);
}
void echange_reels(tableaureel& t, int i, int j) {
    std::swap(t[i - 1], t[j - 1]);
}
void echange_entiers(tableauentier& t, int i, int j) {
    std::swap(t[i - 1], t[j - 1]);
}

std::string coupe_utf8(std::string texte, std::size_t longueur) {
    if (texte.size() <= longueur) return texte;
    std::size_t fin = longueur;
    // Byte `fin` is the first one dropped; a continuation byte there means its character
    // started before the cut and would be split.
    while (fin > 0 && (static_cast<unsigned char>(texte[fin]) & 0xC0) == 0x80)
        --fin;
    texte.resize(fin);
    return texte;
}

solution_pivot pivot_gauss(const matricereelle& matrice, const tableaureel& quantites,
                           int nombre_especes, int nombre_equations, const tableaustring& noms,
                           const tableaureel& enthalpies_libres, reel temperature,
                           int espece_normee) {
    solution_pivot s;
    int& rang = s.rang;
    int& nombre_reactions = s.nombre_reactions;
    tableaustring& textes_reactions = s.textes_reactions;
    tableaustring& textes_conservation = s.textes_conservation;
    tableaustring& textes_especes = s.textes_especes;
    matricereelle& matrice_conservation = s.matrice_conservation;
    tableaureel& totaux_conservation = s.totaux_conservation;
    matricereelle& matrice_reactions = s.matrice_reactions;
    tableaureel& enthalpies_reactions = s.enthalpies_reactions;
    tableaureel& log_k_reactions = s.log_k_reactions;
    // 1. Working copies, sized by the counts whatever the sizes of the arrays passed.
    const int n_esp = std::max(nombre_especes, 0);
    const int n_eq = std::max(nombre_equations, 0);
    const auto taille = static_cast<std::size_t>(n_esp);
    const auto entree = [](const auto& tableau, std::size_t i, auto defaut) {
        return i < tableau.size() ? tableau[i] : defaut;
    };
    matricereelle w(static_cast<std::size_t>(n_eq), tableaureel(taille, 0));
    bool matrice_entiere = true;
    for (std::size_t r = 0; r < w.size(); ++r)
        for (std::size_t c = 0; c < taille; ++c) {
            w[r][c] = r < matrice.size() ? entree(matrice[r], c, reel{0}) : 0;
            matrice_entiere = matrice_entiere && presque_entier(w[r][c], epsilon_pivot);
        }
    tableaureel quantite(taille);
    tableaustring nom(taille);
    tableauentier permutation(taille);
    for (std::size_t j = 0; j < taille; ++j) {
        quantite[j] = entree(quantites, j, reel{0});
        nom[j] = entree(noms, j, std::string());
        permutation[j] = static_cast<entier>(j + 1);
    }
    rang = 0;
    reel produit = 1;

    const auto W = [&w](int r, int c) -> reel& { return w[r - 1][c - 1]; };
    const auto echange_especes = [&](int c, int d) {
        echange_colonnes(w, c, d);
        echange_noms(nom, c, d);
        echange_reels(quantite, c, d);
        echange_entiers(permutation, c, d);
    };
    // The first non-zero entry below, then to the right, then in the block below and to the
    // right, brought to (c, c); false when the rest of the matrix is zero.
    const auto amene_pivot = [&](int c) {
        for (int r = c + 1; r <= n_eq; ++r)
            if (W(r, c) != 0) {
                echange_lignes(w, c, r);
                return true;
            }
        for (int k = c + 1; k <= n_esp; ++k)
            if (W(c, k) != 0) {
                echange_especes(c, k);
                return true;
            }
        for (int k = c + 1; k <= n_esp; ++k)
            for (int r = c + 1; r <= n_eq; ++r)
                if (W(r, k) != 0) {
                    echange_lignes(w, c, r);
                    echange_especes(c, k);
                    return true;
                }
        return false;
    };

    // 2. Elimination. No search for the largest pivot; the rounding pass before each step is
    // what turns the residues of earlier steps (1e-19 and the like) back into zeros.
    for (int c = 1; c <= std::min(n_esp, n_eq); ++c) {
        arrondit_matrice(w);
        if (W(c, c) == 0 && !amene_pivot(c)) break;
        const reel p = W(c, c);
        if (p != 1) {
            if (matrice_entiere && std::fabs(p) > 1) produit *= std::fabs(p);
            multiplie_ligne(w, c, 1 / p);
        }
        ++rang;
        for (int r = 1; r <= n_eq; ++r)
            if (r != c && W(r, c) != 0) ajoute_multiple_ligne(w, r, c, -W(r, c));
    }

    // 3. One reaction per free column that any pivot row involves.
    matricereelle x;
    for (int f = rang + 1; f <= n_esp; ++f) {
        bool libre = true;
        for (int u = 1; u <= rang; ++u)
            libre = libre && W(u, f) == 0;
        if (libre) continue; // its species takes part in no reaction
        tableaureel colonne(static_cast<std::size_t>(rang));
        for (int u = 1; u <= rang; ++u)
            colonne[u - 1] = W(u, f);
        const reel m = cherche_multiplicateur(produit, colonne);
        tableaureel reaction(taille, 0);
        for (int u = 1; u <= rang; ++u)
            reaction[u - 1] = arrondi_si_presque_entier(-W(u, f) * m);
        reaction[f - 1] = arrondi_si_presque_entier(m);
        x.push_back(std::move(reaction));
    }
    nombre_reactions = static_cast<int>(x.size());

    // 4. Normalisation on the chosen species.
    if (espece_normee >= 1 && espece_normee <= n_esp) {
        const auto colonne = static_cast<std::size_t>(
            std::find(permutation.begin(), permutation.end(), espece_normee) - permutation.begin());
        for (auto& reaction : x) {
            const reel q = reaction[colonne];
            if (q == 0) continue;
            for (reel& coefficient : reaction)
                coefficient /= q;
        }
    }

    // 5. Reaction texts.
    textes_reactions.clear();
    for (const auto& reaction : x)
        textes_reactions.push_back(texte_reaction(reaction, nom));

    // 6. Conservation laws, brought to integers where a small multiplier does it.
    totaux_conservation.assign(static_cast<std::size_t>(rang), 0);
    textes_conservation.clear();
    for (int u = 1; u <= rang; ++u) {
        tableaureel& ligne = w[u - 1];
        reel& total = totaux_conservation[u - 1];
        for (std::size_t j = 0; j < taille; ++j)
            total += ligne[j] * quantite[j];
        if (produit > 1) {
            // Unlike the reactions, a row that no multiplier makes integer stays untouched.
            const reel m = cherche_multiplicateur(produit, ligne);
            if (tous_presque_entiers(ligne, m)) {
                for (reel& v : ligne)
                    v = arrondi_si_presque_entier(m * v);
                total *= m;
            }
        }
        textes_conservation.push_back(texte_conservation(ligne, total, nom));
    }

    // 7. Each species' amount as a function of the advancements.
    textes_especes.clear();
    for (std::size_t j = 0; j < taille; ++j)
        textes_especes.push_back(texte_espece(nom[j], quantite[j], x, j));

    // 8. Matrices back in the input order of the species.
    matrice_conservation.assign(static_cast<std::size_t>(rang), tableaureel(taille, 0));
    matrice_reactions.assign(x.size(), tableaureel(taille, 0));
    for (std::size_t j = 0; j < taille; ++j) {
        const auto origine = static_cast<std::size_t>(permutation[j] - 1);
        for (std::size_t u = 0; u < matrice_conservation.size(); ++u)
            matrice_conservation[u][origine] = w[u][j];
        for (std::size_t n = 0; n < x.size(); ++n)
            matrice_reactions[n][origine] = x[n][j];
    }

    // 9. Thermodynamics.
    enthalpies_reactions.assign(x.size(), 0);
    log_k_reactions.assign(x.size(), 0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        reel g = 0;
        for (std::size_t i = 0; i < taille; ++i)
            g += entree(enthalpies_libres, i, reel{0}) * matrice_reactions[n][i];
        enthalpies_reactions[n] = g;
        if (temperature != 0) log_k_reactions[n] = -g / temperature / constante_gaz / ln_10;
    }
    s.produit_pivots = produit;
    return s;
}

} // namespace kelvarin
