#include "chem/formule_brute.hpp"

#include "model/composition.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvarin {

namespace {

// Reads the formula left to right. Positions are 0-based here; `car` answers '\0' past the
// end, which belongs to no class, so no test can read out of bounds.
class analyseur {
  public:
    analyseur(const document& doc, std::string_view texte, array_composeurs_atomiques& c)
        : doc_(doc), texte_(texte), composition_(c) {}

    bool analyse() {
        const std::size_t n = texte_.size();
        if (n == 0) return false;
        std::size_t p = 0;
        for (;;) {
            const char c = car(p), c1 = car(p + 1), c2 = car(p + 2);
            if (c == '[') return groupe_charge(p);
            if (!majuscule_ascii(c)) return false;
            if (p + 1 == n) return prend_symbole(p, 1);
            if (p + 2 == n && minuscule_ascii_lettre(c1)) return prend_symbole(p, 2);
            if (majuscule_ascii(c1) || c1 == '[') {
                if (!prend_symbole(p, 1)) return false;
                p += 1;
                continue;
            }
            if (minuscule_ascii_lettre(c1) && (majuscule_ascii(c2) || c2 == '[')) {
                if (!prend_symbole(p, 2)) return false;
                p += 2;
                continue;
            }
            if (minuscule_ascii_lettre(c1) && !chiffre_ascii(c2)) return false;  // Hex, Cu(NH3)4
            if (!minuscule_ascii_lettre(c1) && !chiffre_ascii(c1)) return false; // "H 2O", "H(", "H-"
            const std::size_t longueur = minuscule_ascii_lettre(c1) ? 2 : 1;
            if (!prend_symbole_et_nombre(p, longueur)) return false;
            if (p >= n) return true;
        }
    }

  private:
    char car(std::size_t i) const { return i < texte_.size() ? texte_[i] : '\0'; }

    bool prend_symbole(std::size_t p, std::size_t longueur) {
        const entier numero = doc_.cherche_atome(texte_.substr(p, longueur));
        if (numero == 0) return false;
        ajoute_atome(composition_, {1, numero}, 1);
        return true;
    }

    // The symbol is looked up before its count is read: "H0O" is accepted, "Xx0" is not.
    bool prend_symbole_et_nombre(std::size_t& p, std::size_t longueur) {
        const entier numero = doc_.cherche_atome(texte_.substr(p, longueur));
        if (numero == 0) return false;
        std::size_t fin = p + longueur;
        while (fin < texte_.size() && !majuscule_ascii(texte_[fin]) && texte_[fin] != '[')
            ++fin;
        const std::string_view texte_nombre = texte_.substr(p + longueur, fin - p - longueur);
        // The conversion would skip blanks: "H2 O" is no more a formula than "H 2O".
        if (texte_nombre.find_first_of(" \t") != std::string_view::npos) return false;
        const std::optional<reel> nombre = lit_reel(texte_nombre);
        if (!nombre) return false;
        if (*nombre > 0) ajoute_atome(composition_, {*nombre, numero}, 1);
        p = fin;
        return true;
    }

    // The group runs to the end of the text; a group whose last-but-one character is no sign
    // ("[]", "[2]") is ignored and the formula still accepted.
    bool groupe_charge(std::size_t p) {
        const std::size_t n = texte_.size();
        if (texte_.back() != ']') return false;
        if (n - p < 3) return true; // "[]", or "]" closing right after "["
        const char signe = texte_[n - 2];
        if (signe != '-' && signe != '+') return true;
        reel charge = 1;
        if (p + 3 != n) {
            const std::string_view magnitude = texte_.substr(p + 1, n - 3 - p);
            // A sign inside the magnitude would turn "[-2-]" into +2, and the conversion would
            // skip blanks: both refused.
            if (magnitude.find_first_of("+- \t") != std::string_view::npos) return false;
            const std::optional<entier> valeur = lit_entier(magnitude);
            if (!valeur) return false;
            charge = *valeur;
        }
        ajoute_atome(composition_, {signe == '-' ? -charge : charge, numero_charge}, 1);
        return true;
    }

    const document& doc_;
    std::string_view texte_;
    array_composeurs_atomiques& composition_;
};

} // namespace

bool analyse_formule_brute(const document& doc, std::string_view texte,
                           array_composeurs_atomiques& composition) {
    composition.clear();
    // Counts near the largest real add up to infinity ("B1e4932B1e4932"), which no later
    // computation or rendering can use.
    const auto fini = [](const composeur_atomique& a) { return std::isfinite(a.nombre); };
    if (!analyseur(doc, texte, composition).analyse() ||
        !std::all_of(composition.begin(), composition.end(), fini)) {
        composition.clear();
        return false;
    }
    ordonne_composition(composition);
    return true;
}

std::string groupe_charge_texte(reel charge) {
    std::string t;
    ajoute_groupe_charge(t, charge);
    return t;
}

void ajoute_groupe_charge(std::string& texte, reel charge) {
    if (charge == 0) return;
    const reel grandeur = std::fabs(charge);
    texte += '[';
    if (grandeur != 1) texte += decimal(grandeur);
    texte += charge > 0 ? "+]" : "-]";
}

} // namespace kelvarin
