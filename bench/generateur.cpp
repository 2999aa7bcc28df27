#include "generateur.hpp"

#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "model/modif_1.hpp"
#include "model/nombres.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

namespace {

struct element_chimique {
    std::string_view symbole;
    reel masse;
};

// Symbols that the atoms file knows, so that every atom list resolves.
constexpr element_chimique elements[] = {
    {"H", 1.008L},   {"C", 12.011L},  {"N", 14.007L},  {"O", 15.999L},  {"F", 18.998L},
    {"Na", 22.99L},  {"Mg", 24.305L}, {"Al", 26.982L}, {"Si", 28.085L}, {"P", 30.974L},
    {"S", 32.06L},   {"Cl", 35.45L},  {"K", 39.098L},  {"Ca", 40.078L}, {"Mn", 54.938L},
    {"Fe", 55.845L}, {"Cu", 63.546L}, {"Zn", 65.38L},  {"Br", 79.904L}, {"Sr", 87.62L},
    {"Ba", 137.33L}, {"Pb", 207.2L},  {"U", 238.03L},
};

class hasard {
  public:
    // The engine is seeded once and never reseeded, so a result depends on the seed and on the
    // number of draws made before it.
    explicit hasard(unsigned graine) : moteur_(graine) {}

    // Modulo rather than a standard distribution: those differ between standard libraries,
    // and a seed must name the same base everywhere. The bias is irrelevant here.
    std::size_t sous(std::size_t n) { return static_cast<std::size_t>(moteur_() % n); }
    // Strictly less, so 0 never succeeds and 100 always does; a number is consumed either way.
    bool sur_cent(unsigned pourcent) { return sous(100) < pourcent; }
    template <typename T, std::size_t N> const T& parmi(const T (&choix)[N]) {
        return choix[sous(N)];
    }
    template <typename T, std::size_t N> const T& parmi(const std::array<T, N>& choix) {
        return choix[sous(N)];
    }
    template <typename T> const T& parmi(const std::vector<T>& choix) {
        return choix[sous(choix.size())];
    }
    // Thousandths between -limite and +limite.
    reel valeur(long limite) {
        return static_cast<reel>(static_cast<long>(sous(2000 * limite + 1)) - 1000 * limite) / 1000;
    }

  private:
    std::mt19937_64 moteur_;
};

// Terms refer to species by index rather than by pointer or name, so they stay valid while the
// vector of species grows.
struct terme_genere {
    reel coefficient;
    std::size_t espece; // index in `generateur::especes_`
};

struct espece_generee {
    entier categorie = table_de_base;
    std::string identifiant;
    entier charge = 0;
    std::vector<terme_genere> termes;                 // formed species
    std::vector<std::pair<reel, std::size_t>> atomes; // base species: count, element
    reel masse_molaire = 0;                           // base species
};

// Gives "" for 0, "[+]" for 1, "[-]" for -1, "[2+]" for 2 and "[3-]" for -3: the digit is left out
// when it is 1, and the sign comes last.
std::string suffixe_charge(entier charge) {
    if (charge == 0) return "";
    const std::string signe = charge > 0 ? "+" : "-";
    const entier valeur = charge > 0 ? charge : -charge;
    std::string suffixe = "[";
    if (valeur != 1) suffixe += std::to_string(valeur);
    return suffixe + signe + "]";
}

class generateur {
  public:
    generateur(std::size_t nombre_especes, unsigned graine) : h_(graine) {
        // Three percent of the species are base species, but at least three, unless fewer were
        // asked for. For 1000 species that makes 30, leaving 970: 19 gases, 291 minerals, 145
        // organics and, as the remainder, 515 aqueous. Taking the aqueous share by subtraction
        // absorbs the rounding, so the four quotas add up to exactly `reste`, which `cree_formees`
        // relies on.
        const std::size_t n_base =
            std::min(nombre_especes, std::max<std::size_t>(3, nombre_especes * 3 / 100));
        const std::size_t reste = nombre_especes - n_base;
        restant_[table_gazeuse] = reste * 2 / 100;
        restant_[table_minerale] = reste * 30 / 100;
        restant_[table_organique] = reste * 15 / 100;
        restant_[table_aqueuse] =
            reste - restant_[table_gazeuse] - restant_[table_minerale] - restant_[table_organique];
        especes_.reserve(nombre_especes);
        // Base species come first because the formed ones draw their terms from `bases_`, which
        // must not be empty by then.
        for (std::size_t k = 0; k < n_base; ++k)
            cree_base();
        cree_formees(reste);
    }

    // Optional items are drawn while writing, so a second call on the same object would give a
    // different text.
    std::string texte() {
        std::string t;
        std::size_t taille = 0;
        for (const auto& table : tables_)
            taille += table.size();
        // The size is only an estimate to limit reallocations; the string still grows if the text
        // is longer.
        t.reserve(taille * 400 + 200);
        ecrit(t, "<Version>");
        ecrit(t, "1");
        ecrit(t, "</Version>");
        ecrit(t, "<Date>");
        ecrit(t, "1-1-26 10:00:00");
        ecrit(t, "</Date>");
        ecrit(t, "<Base>");
        // The kinds in the order of real bases; the reader does not depend on it.
        for (std::size_t x : tables_[table_de_base])
            bloc_base(t, especes_[x]);
        for (std::size_t x : tables_[table_aqueuse])
            bloc_en_solution(t, especes_[x]);
        for (std::size_t x : tables_[table_minerale])
            bloc_mineral(t, especes_[x]);
        for (std::size_t x : tables_[table_gazeuse])
            bloc_gazeux(t, especes_[x]);
        for (std::size_t x : tables_[table_organique])
            bloc_en_solution(t, especes_[x]);
        ecrit(t, "</Base>");
        return t;
    }

  private:
    void cree_base() {
        espece_generee e;
        // Repeated values act as weights: a zero charge has 3 chances in 11, a charge of 3 only
        // one. The other constant arrays drawn from here work the same way.
        static constexpr entier charges[] = {0, 0, 0, 1, 1, -1, -1, 2, -2, 3, -3};
        e.charge = h_.parmi(charges);
        static constexpr reel nombres[] = {1, 1, 1, 2, 3, 4, 0.5L};
        const std::size_t n_atomes = 1 + h_.sous(3);
        // Draws that hit an element already present are dropped, and five tries bound the loop, so
        // a species may end with fewer atoms than wanted. The first draw meets an empty list and
        // is kept, which is why `front()` is valid below and in `bloc_base`.
        for (std::size_t k = 0; k < 5 && e.atomes.size() < n_atomes; ++k) {
            const std::size_t el = h_.sous(std::size(elements));
            if (std::none_of(e.atomes.begin(), e.atomes.end(),
                             [&](const auto& a) { return a.second == el; }))
                e.atomes.push_back({h_.parmi(nombres), el});
        }
        // Two H and one O give 2 * 1.008 + 15.999 = 18.015.
        for (const auto& [nombre, el] : e.atomes)
            e.masse_molaire += nombre * elements[el].masse;
        // The running number makes the identifier unique even when two species share a first
        // element and a charge, as in "Na_4[+]".
        e.identifiant = std::string(elements[e.atomes.front().second].symbole) + "_" +
                        std::to_string(tables_[table_de_base].size() + 1) +
                        suffixe_charge(e.charge);
        // The size before the push is the index the new species will get, so both lists must be
        // filled before `especes_` grows.
        tables_[table_de_base].push_back(especes_.size());
        bases_.push_back(especes_.size());
        especes_.push_back(std::move(e));
    }

    // `total` must equal the sum of `restant_` over the four formed kinds. Both drop by the same
    // amount at each turn, which keeps that true to the end.
    void cree_formees(std::size_t total) {
        while (total > 0) {
            // Picks a kind with a chance proportional to what is left of it, so the kinds mix
            // while each quota is met exactly. With 515 aqueous and 19 gases left, a draw of 520
            // passes the aqueous share, becomes 5 and falls on the gases. A kind with nothing left
            // cannot be chosen.
            std::size_t tirage = h_.sous(total);
            entier categorie = table_aqueuse;
            for (entier c : {table_aqueuse, table_gazeuse, table_minerale, table_organique}) {
                if (tirage < restant_[c]) {
                    categorie = c;
                    break;
                }
                tirage -= restant_[c];
            }
            // Nothing names a gas, so a chain is made of another kind. Its members are created
            // in order, each using the one before, and placed in reverse: every link then
            // points further down the table, and the chain resolves only one link at a time.
            std::size_t longueur = 1;
            // One draw in twenty starts a chain of 2 to 8 species, cut to what the quota still
            // holds. The chosen kind has at least one left, so the length is never zero and the
            // loop advances.
            if (categorie != table_gazeuse && h_.sur_cent(5))
                longueur = std::min(restant_[categorie], 2 + h_.sous(7));
            std::vector<std::size_t> chaine;
            for (std::size_t k = 0; k < longueur; ++k)
                chaine.push_back(cree_formee(
                    categorie, k == 0 ? std::nullopt : std::optional<std::size_t>(chaine.back())));
            tables_[categorie].insert(tables_[categorie].end(), chaine.rbegin(), chaine.rend());
            restant_[categorie] -= longueur;
            total -= longueur;
        }
    }

    // A formed species uses base species and at most one species formed before it, plus now
    // and then one formed from base species only: compositions then grow with the depth of
    // the references instead of doubling at each level.
    std::size_t cree_formee(entier categorie, std::optional<std::size_t> precedente) {
        static constexpr reel coefficients_formes[] = {1, 1, 1, 1, -1, 2};
        static constexpr reel coefficients_base[] = {1, 1, 2, 3, -1, -1, -2, 0.5L, -0.5L};
        espece_generee e;
        e.categorie = categorie;
        const std::size_t voulus = 1 + h_.sous(6);
        auto deja = [&](std::size_t s) {
            return std::any_of(e.termes.begin(), e.termes.end(),
                               [&](const terme_genere& t) { return t.espece == s; });
        };
        // A chain link must use its predecessor, whatever the odds; outside a chain, 45% of the
        // species refer to an earlier formed one.
        if (precedente)
            e.termes.push_back({h_.parmi(coefficients_formes), *precedente});
        else if (!referencables_.empty() && h_.sur_cent(45))
            e.termes.push_back({h_.parmi(coefficients_formes), h_.parmi(referencables_)});
        if (e.termes.size() < voulus && !premiere_generation_.empty() && h_.sur_cent(15)) {
            const std::size_t s = h_.parmi(premiere_generation_);
            if (!deja(s)) e.termes.push_back({h_.parmi(coefficients_formes), s});
        }
        // Must be read before base species are added: it tells whether the species can join
        // `premiere_generation_`.
        const bool que_des_bases = e.termes.empty();
        // A small base may not hold enough distinct species: a shorter reaction is still valid.
        for (int essai = 0; e.termes.size() < voulus && essai < 12; ++essai) {
            const std::size_t s = h_.parmi(bases_);
            if (!deja(s)) e.termes.push_back({h_.parmi(coefficients_base), s});
        }
        // A hand-written shuffle, since the result of `std::shuffle` may differ between standard
        // libraries. Without it a formed species would come first in every reaction that has one.
        for (std::size_t k = e.termes.size(); k > 1; --k)
            std::swap(e.termes[k - 1], e.termes[h_.sous(k)]);

        // The charge follows from the reaction: 2 times +1 and 1 times -1 give 1. Half
        // coefficients can leave a half, which `lround` takes away from zero, so 0.5 becomes 1.
        // Minerals are set to 0, as their block has no charge line.
        reel charge = 0;
        for (const auto& t : e.termes)
            charge += t.coefficient * especes_[t.espece].charge;
        e.charge = categorie == table_minerale ? 0 : static_cast<entier>(std::lround(charge));

        // Each kind counts from 1 on its own; the prefix keeps equal numbers of different kinds
        // apart.
        const std::size_t numero = ++numeros_[categorie];
        switch (categorie) {
        case table_aqueuse:
            e.identifiant = "aq_" + std::to_string(numero) + suffixe_charge(e.charge);
            break;
        case table_minerale:
            e.identifiant = "min_" + std::to_string(numero) + "(s)";
            break;
        case table_gazeuse:
            e.identifiant = "gaz_" + std::to_string(numero) + "(g)";
            break;
        default:
            e.identifiant = "org_" + std::to_string(numero) + suffixe_charge(e.charge);
        }

        const std::size_t x = especes_.size();
        // The species becomes available to others only now, after its own terms are chosen, so it
        // can refer neither to itself nor to a later one.
        if (categorie != table_gazeuse) {
            referencables_.push_back(x);
            if (que_des_bases) premiere_generation_.push_back(x);
        }
        especes_.push_back(std::move(e));
        return x;
    }

    static void ecrit(std::string& t, std::string_view ligne) {
        t += ligne;
        t += '\n';
    }

    static void ouvre(std::string& t, std::string_view balise) {
        t += '<';
        t += balise;
        t += ">\n";
    }

    static void ferme(std::string& t, std::string_view balise) {
        t += "</";
        t += balise;
        t += ">\n";
    }

    static void item(std::string& t, std::string_view balise, std::string_view valeur) {
        ouvre(t, balise);
        ecrit(t, valeur);
        ferme(t, balise);
    }

    static void debut_bloc(std::string& t, const espece_generee& e, std::string_view type) {
        ecrit(t, "<Element>");
        item(t, "Identifiant", e.identifiant);
        item(t, "Typegenerique", type);
    }

    // Identifiers all hold a "_" and formulas never do, so no term can resolve to a formula.
    std::string formule() {
        std::string f;
        const std::size_t n = 1 + h_.sous(3);
        for (std::size_t k = 0; k < n; ++k) {
            f += h_.parmi(elements).symbole;
            if (const std::size_t indice = h_.sous(5); indice > 1) f += std::to_string(indice);
        }
        return f;
    }

    // Built from the identifier, so two species never share a synonym.
    void synonyme(std::string& t, const espece_generee& e, unsigned pourcent) {
        if (h_.sur_cent(pourcent)) item(t, "Synonyme", "espèce n°" + e.identifiant);
    }

    void charge_et_conductivite(std::string& t, const espece_generee& e) {
        // A charge other than zero is always written; a zero is written about half the time, so
        // both spellings of a neutral species occur. Conductivity goes to charged species only,
        // from 1 to 350.9.
        if (e.charge != 0 || h_.sur_cent(50)) item(t, "Charge", std::to_string(e.charge));
        if (e.charge != 0 && h_.sur_cent(70))
            item(t, "Conductivite", decimal(static_cast<reel>(10 + h_.sous(3500)) / 10));
    }

    void rayon(std::string& t, unsigned pourcent) {
        if (h_.sur_cent(pourcent))
            item(t, "Rayon", decimal(static_cast<reel>(1 + h_.sous(90)) / 10));
    }

    // Two lines per term, the coefficient and then the identifier.
    void composition(std::string& t, const espece_generee& e) {
        ecrit(t, "<Composition>");
        for (const auto& terme : e.termes) {
            ecrit(t, decimal(terme.coefficient));
            ecrit(t, especes_[terme.espece].identifiant);
        }
        ecrit(t, "</Composition>");
    }

    void log_k_et_enthalpie(std::string& t) {
        if (h_.sur_cent(95)) {
            ecrit(t, "<Log K>");
            for (std::string_view temperature : {"0", "25", "50"}) {
                // The value at 25 is nearly always present, the other two seldom. Each can be
                // skipped independently, so the list may hold no pair at all.
                if (temperature != "25" ? h_.sur_cent(20) : h_.sur_cent(97)) {
                    ecrit(t, decimal(h_.valeur(40)));
                    ecrit(t, temperature);
                }
            }
            // An empty line in the place of a value also ends the list.
            ecrit(t, h_.sur_cent(3) ? "" : "</Log K>");
        }
        if (h_.sur_cent(40)) item(t, "Enthalpie", decimal(h_.valeur(200)));
    }

    void thermo(std::string& t) {
        ecrit(t, "<Thermo>");
        log_k_et_enthalpie(t);
        ecrit(t, "</Thermo>");
    }

    void bloc_base(std::string& t, const espece_generee& e) {
        debut_bloc(t, e, "de_base");
        synonyme(t, e, 30);
        if (h_.sur_cent(80)) item(t, "Soustype", h_.parmi(mots_sous_type));
        charge_et_conductivite(t, e);
        // One draw settles the list: below 60 the first spelling, 60 to 74 the second, from 75 no
        // list. It is kept because the representative element further down depends on it.
        const std::size_t liste = h_.sous(100);
        const std::string_view symbole = elements[e.atomes.front().second].symbole;
        if (liste < 75) {
            // The two spellings of the atom list.
            const std::string_view balise = liste < 60 ? "Atomes constitutifs" : "Formulebrute";
            ouvre(t, balise);
            for (const auto& [nombre, el] : e.atomes) {
                ecrit(t, decimal(nombre));
                ecrit(t, elements[el].symbole);
            }
            ferme(t, balise);
        }
        if (h_.sur_cent(95)) item(t, "Massemolaire", decimal(e.masse_molaire));
        // Without an atom list the representative is the composition.
        if (liste >= 75 || h_.sur_cent(80)) item(t, "Representant de l'element", symbole);
        rayon(t, 50);
        ecrit(t, "</Element>");
    }

    // Composition, thermodynamic item and last line, common to every formed species.
    void fin_bloc_forme(std::string& t, const espece_generee& e) {
        composition(t, e);
        thermo(t);
        ecrit(t, "</Element>");
    }

    // Aqueous and organic blocks differ only by their kind word and a sub-type or a family.
    void bloc_en_solution(std::string& t, const espece_generee& e) {
        const bool organique = e.categorie == table_organique;
        debut_bloc(t, e, organique ? "organique" : "aqueux");
        synonyme(t, e, 20);
        if (h_.sur_cent(70)) {
            if (organique)
                item(t, "Genre", h_.parmi(mots_genre));
            else
                item(t, "Soustype", h_.parmi(mots_sous_type));
        }
        charge_et_conductivite(t, e);
        if (h_.sur_cent(80)) {
            std::string f = organique ? "C" : ""; // an organic formula holds carbon
            f += formule();
            // The formula ends with the species' own charge, so it agrees with the charge line.
            f += suffixe_charge(e.charge);
            item(t, "Formulebrute", f);
        }
        rayon(t, 40);
        fin_bloc_forme(t, e);
    }

    void bloc_mineral(std::string& t, const espece_generee& e) {
        debut_bloc(t, e, "mineral");
        synonyme(t, e, 20);
        if (h_.sur_cent(85)) item(t, "Formulebrute", formule());
        if (h_.sur_cent(50))
            item(t, "Massevolumique", decimal(static_cast<reel>(100 + h_.sous(900)) / 100));
        fin_bloc_forme(t, e);
    }

    // The gas shape of other tools: a formula tag with a space and no closing line.
    void bloc_gazeux(std::string& t, const espece_generee& e) {
        debut_bloc(t, e, "gazeux");
        synonyme(t, e, 20);
        if (h_.sur_cent(80)) {
            ecrit(t, "<Formule brute>");
            ecrit(t, formule());
        }
        fin_bloc_forme(t, e);
    }

    hasard h_;
    // In creation order and only ever appended to, so the indexes held by the lists below stay
    // valid.
    std::vector<espece_generee> especes_;
    std::vector<std::size_t> bases_;
    std::vector<std::size_t> referencables_;         // formed species other than gases
    std::vector<std::size_t> premiere_generation_;   // formed from base species only
    std::array<std::vector<std::size_t>, 6> tables_; // by table code, in table order
    // Species still to create, by table code.
    std::array<std::size_t, 6> restant_{};
    std::array<std::size_t, 6> numeros_{};
};

} // namespace

std::string genere_base(std::size_t nombre_especes, unsigned graine) {
    return generateur(nombre_especes, graine).texte();
}

const std::string& texte_atomes_du_programme() {
    // Initialised on the first call and kept until exit: a file missing at that moment stays an
    // empty text, even if it appears later.
    static const std::string texte =
        lit_fichier(repertoire_programme() + std::string(nom_fichier_atomes)).value_or("");
    return texte;
}

} // namespace kelvarin
