#pragma once
// The one index of names: texts owned elsewhere (a document's identifiers and formulas), each
// with a small value. Terms are resolved and the base is checked through it, a few hundred
// thousand look-ups on a large base, so it is built for the processor's caches: open addressing
// in one flat array whose slot holds the value, so that a look-up touches its slot and the text
// it names, where a node-based map also chases a node.

#include "model/texte.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

/// Texts with a value each; the first value added for a text wins. The texts are not copied:
/// they must outlive the index and not move.
template <typename Valeur, typename Hachage = std::hash<std::string_view>,
          typename Egal = std::equal_to<std::string_view>>
class index_textes {
  public:
    /// Sized for `prevus` texts at once, so that filling it never rehashes: a table twice too
    /// large is twice the cache misses on a large base.
    explicit index_textes(std::size_t prevus = 0) { redimensionne(prevus); }

    /// The value of `texte`, added with `valeur` when absent; true when it was absent. The
    /// pointer holds until the next addition.
    std::pair<Valeur*, bool> ajoute(std::string_view texte, const Valeur& valeur) {
        if (2 * (nombre_ + 1) > cases_.size()) redimensionne(2 * nombre_ + 2);
        const std::size_t h = Hachage{}(texte);
        case_texte& c = cases_[place(texte, h)];
        if (c.donnees) return {&c.valeur, false};
        c = {texte.data() ? texte.data() : "", static_cast<std::uint32_t>(texte.size()),
             static_cast<std::uint32_t>(h), valeur};
        ++nombre_;
        return {&c.valeur, true};
    }

    /// The value of `texte`; nullptr when it was never added.
    const Valeur* trouve(std::string_view texte) const {
        const case_texte& c = cases_[place(texte, Hachage{}(texte))];
        return c.donnees ? &c.valeur : nullptr;
    }

  private:
    struct case_texte {
        const char* donnees = nullptr; // null: an empty slot
        std::uint32_t longueur = 0;
        std::uint32_t empreinte = 0;
        Valeur valeur{};
    };

    // The slot holding `texte`, or the empty one where it would go.
    std::size_t place(std::string_view texte, std::size_t h) const {
        const std::size_t masque = cases_.size() - 1;
        for (std::size_t i = h & masque;; i = (i + 1) & masque) {
            const case_texte& c = cases_[i];
            if (!c.donnees || (c.empreinte == static_cast<std::uint32_t>(h) &&
                               c.longueur == texte.size() &&
                               Egal{}(std::string_view(c.donnees, c.longueur), texte)))
                return i;
        }
    }

    void redimensionne(std::size_t prevus) {
        std::size_t capacite = 16;
        while (capacite < 2 * prevus)
            capacite *= 2;
        if (capacite <= cases_.size()) return;
        std::vector<case_texte> anciennes(capacite);
        anciennes.swap(cases_);
        for (const case_texte& c : anciennes)
            if (c.donnees) {
                const std::string_view texte(c.donnees, c.longueur);
                cases_[place(texte, Hachage{}(texte))] = c;
            }
    }

    std::vector<case_texte> cases_;
    std::size_t nombre_ = 0;
};

/// Hashing and equality that ignore the case of ASCII letters, for an index of the keys that
/// `cles_sans_casse` gives: nearly every identifier is compared without a folded copy.
struct hachage_sans_casse {
    std::size_t operator()(std::string_view texte) const {
        return hachage_court(texte, minuscule_ascii);
    }
};
struct egal_sans_casse {
    bool operator()(std::string_view a, std::string_view b) const {
        return egaux_ascii_sans_casse(a, b);
    }
};

/// The keys under which identifiers are compared without case: an ASCII identifier is its own
/// key; another is folded once, through Unicode, and its folding kept here for the index.
class cles_sans_casse {
  public:
    std::string_view cle(const std::string& identifiant) {
        if (est_ascii(identifiant)) return identifiant;
        return replis_.emplace_back(repli_casse(identifiant));
    }

  private:
    std::deque<std::string> replis_;
};

} // namespace kelvarin
