#include "formats/phreeqc.hpp"

#include "chem/formule_brute.hpp"
#include "chem/temperature.hpp"
#include "formats/atomes.hpp"
#include "model/blocs.hpp"
#include "formats/blocs_conversion.hpp"
#include "formats/chargement.hpp"
#include "model/index_textes.hpp"
#include "model/nombres.hpp"
#include "model/resolution.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvarin {

namespace {

using namespace std::string_view_literals;

// ---------------------------------------------------------------------------------------------
// Pseudo-elements. A PHREEQC database may name a group of atoms as if it were an element. Those
// that stand for a definite group are written with its atoms (the group as it sits in the
// master species: Acetate is CH3COO, so Acetate- is C2H3O2[-]); the organic ones also decide the
// family of the species made from them. The molar masses of these groups agree with the
// element_gfw column of the databases that declare them.
struct groupe_connu {
    std::string_view nom;
    std::string_view atomes;
    std::string_view genre; ///< family of the organic species made of it; "" for inorganic
};
constexpr groupe_connu groupes_connus[] = {
    {"Acetate", "C2H3O2", "acide"},
    {"Benzoate", "C7H5O2", "benzene"},
    {"Butylamine", "C4H11N", "amid_amin"},
    {"Butyrate", "C4H7O2", "acide"},
    {"Citrate", "C6H5O7", "acide"},
    {"Cyanide", "CN", ""},
    {"Diethylamine", "C4H11N", "amid_amin"},
    {"Dimethylamine", "C2H7N", "amid_amin"},
    {"Edta", "C10H12N2O8", "acide"},
    {"Ethylene", "C2H4", "alc"},
    {"Ethylenediamine", "C2H8N2", "amid_amin"},
    {"Formate", "CHO2", "acide"},
    {"Four_picoline", "C6H7N", "benzene"},
    {"Glutamate", "C5H7NO4", "aminoacide"},
    {"Glycine", "C2H4NO2", "aminoacide"},
    {"Hexylamine", "C6H15N", "amid_amin"},
    {"Isobutyrate", "C4H7O2", "acide"},
    {"Isophthalate", "C8H4O4", "benzene"},
    {"Isopropylamine", "C3H9N", "amid_amin"},
    {"Isovalerate", "C5H9O2", "acide"},
    {"Methylamine", "CH5N", "amid_amin"},
    {"Nta", "C6H6NO6", "acide"},
    {"O_phthalate", "C8H4O4", "benzene"},
    {"Phenylacetate", "C8H7O2", "benzene"},
    {"Phthalate", "C8H4O4", "benzene"},
    {"Propionate", "C3H5O2", "acide"},
    {"Propylamine", "C3H9N", "amid_amin"},
    {"Salicylate", "C7H4O3", "benzene"},
    {"Tartarate", "C4H4O6", "acide"},
    {"Thiocyanate", "SCN", ""},
    {"Three_picoline", "C6H7N", "benzene"},
    {"Trimethylamine", "C3H9N", "amid_amin"},
    {"Two_picoline", "C6H7N", "benzene"},
    {"Valerate", "C5H9O2", "acide"},
    // The redox-uncoupled gases of phreeqc.dat: H2, O2, CH4, the S of H2S, N2.
    {"Hdg", "H2", ""},
    {"Oxg", "O2", ""},
    {"Mtg", "CH4", "alc"},
    {"Sg", "S", ""},
    {"Ntg", "N2", ""},
};

const groupe_connu* groupe_de(std::string_view nom) {
    for (const groupe_connu& g : groupes_connus)
        if (g.nom == nom) return &g;
    return nullptr;
}

// Why a pseudo-element that no table entry knows cannot be written with atoms.
std::string raison_pseudo_element(std::string_view nom) {
    const std::string m = minuscules_ascii(nom);
    if (m == "alkalinity")
        return "l'alcalinité (« Alkalinity ») est une grandeur de bilan, pas une espèce faite "
               "d'atomes";
    if (m.starts_with("hum") || m.starts_with("fulv") || m.starts_with("dom"))
        return "la matière organique humique ou fulvique (« " + std::string(nom) +
               " ») n'a pas de formule atomique";
    if (m.find("surf") != std::string::npos || m.find("exch") != std::string::npos || m == "x" ||
        m.starts_with("hfo") || m.starts_with("sfo"))
        return "un site de surface ou d'échange (« " + std::string(nom) +
               " ») n'est pas une espèce en solution";
    return "le pseudo-élément « " + std::string(nom) + " » n'a pas de formule atomique connue";
}

// ---------------------------------------------------------------------------------------------
// Formulas of the .dat file.

// Name, count, in first-seen order. The names are views: into the formula they were read from
// (a key of the converter's formula cache, which never moves), into the table of groups, or
// into literals; a formula read from elsewhere must outlive its atoms.
using atomes_t = std::vector<std::pair<std::string_view, reel>>;

// Keys looked up with a view, without making a string of it; they are short names ("Ca|2",
// "CaCO3").
struct hachage_texte {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return hachage_court(s); }
};
template <typename V>
using table_textes = std::unordered_map<std::string, V, hachage_texte, std::equal_to<>>;

// Equality of short names (an element, a species), byte by byte: a call to the library's
// comparison would cost more than the comparison itself.
bool memes_octets(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) return false;
    return true;
}
struct egal_court {
    bool operator()(std::string_view a, std::string_view b) const { return memes_octets(a, b); }
};

// Adds `n` of `nom` to `a`.
void ajoute_atomes(atomes_t& a, std::string_view nom, reel n) {
    for (auto& [x, m] : a)
        if (memes_octets(x, nom)) {
            m += n;
            return;
        }
    a.emplace_back(nom, n);
}

// A number at `i` ("2", "0.5", ".5"); nullopt and `i` unchanged when none.
std::optional<reel> lit_nombre(std::string_view s, std::size_t& i) {
    std::size_t j = i;
    std::uint64_t entier = 0; // the counts of formulas are nearly all whole numbers
    bool point = false;
    while (j < s.size() && (chiffre_ascii(s[j]) || s[j] == '.')) {
        point = point || s[j] == '.';
        entier = entier * 10 + static_cast<std::uint64_t>(s[j] - '0');
        ++j;
    }
    if (j == i) return std::nullopt;
    if (!point && j - i <= 9) {
        i = j;
        return static_cast<reel>(entier);
    }
    const auto x = lit_reel(s.substr(i, j - i));
    if (!x) return std::nullopt;
    i = j;
    return x;
}

// PHREEQC's formula grammar, without the charge: elements (a capital, then lower-case letters
// or "_"), counts, groups in parentheses with a count, and ":" before water of hydration with
// its own count. "Ca0.5(CO3)0.5", "CaSO4:2H2O", "(UO2)2As2O7", "O_phthalate" are read;
// "ca", "Ca(OH", "Ca)" are not.
bool lit_partie(std::string_view s, std::size_t& i, atomes_t& a, reel facteur) {
    // The groups open at `i`, innermost last, held in a stack of our own rather than one call
    // per parenthesis: a name inside some ten thousand parentheses would run off the thread's.
    std::vector<atomes_t> ouverts;
    const auto ajoute_ici = [&](std::string_view nom, reel n) {
        if (ouverts.empty())
            ajoute_atomes(a, nom, n * facteur);
        else
            ajoute_atomes(ouverts.back(), nom, n);
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '(') {
            ouverts.emplace_back();
            ++i;
            continue;
        }
        if (c == ')' || c == ':') {
            if (ouverts.empty()) break; // the end of this part, which the caller reads on from
            if (c == ':') return false; // water of hydration inside a group
            ++i;
            const reel n = lit_nombre(s, i).value_or(1);
            const atomes_t interieur = std::move(ouverts.back());
            ouverts.pop_back();
            for (const auto& [x, m] : interieur)
                ajoute_ici(x, m * n);
            continue;
        }
        std::string_view nom;
        if (c == '[') { // an isotope, "[13C]", is a name of its own
            const std::size_t fin = s.find(']', i);
            if (fin == std::string_view::npos) return false;
            nom = s.substr(i, fin + 1 - i);
            i = fin + 1;
        } else if (majuscule_ascii(c)) {
            std::size_t j = i + 1;
            while (j < s.size() && (minuscule_ascii_lettre(s[j]) || s[j] == '_'))
                ++j;
            nom = s.substr(i, j - i);
            i = j;
        } else {
            return false;
        }
        ajoute_ici(nom, lit_nombre(s, i).value_or(1));
    }
    return ouverts.empty();
}

std::optional<atomes_t> lit_corps(std::string_view s) {
    atomes_t a;
    a.reserve(8);
    std::size_t i = 0;
    if (!lit_partie(s, i, a, 1)) return std::nullopt;
    while (i < s.size() && s[i] == ':') {
        ++i;
        const reel n = lit_nombre(s, i).value_or(1);
        if (!lit_partie(s, i, a, n)) return std::nullopt;
    }
    if (i != s.size() || a.empty()) return std::nullopt;
    return a;
}

// A species as the .dat writes it: the formula and its charge, "+2", "++", "-", "" for none.
// The formula is a view into the text it was read from, which outlives the conversion.
// It is also the key of the species in the converter's tables.
struct nom_espece {
    std::string_view corps;
    int charge = 0;
    bool operator==(const nom_espece&) const = default;
};

// "Ca+2", "Ca++", "HCO3-", "CO3-2", "H2O", "e-"; nullopt for a charge that is not a whole
// number ("H2O-0.01") or a formula that ends in a sign followed by something else.
std::optional<nom_espece> lit_nom_espece(std::string_view t) {
    if (t.empty()) return std::nullopt;
    std::size_t fin = t.size();
    while (fin > 0 && (chiffre_ascii(t[fin - 1]) || t[fin - 1] == '.'))
        --fin;
    if (fin < t.size() && fin > 0 && (t[fin - 1] == '+' || t[fin - 1] == '-')) {
        const int signe = t[fin - 1] == '+' ? 1 : -1;
        const std::string_view chiffres = t.substr(fin);
        // A charge of a few digits ("2", "03") is read as the whole number it is, without a
        // real's floor and conversion back, which cost more than the rest of the name.
        if (chiffres.size() <= 6 && chiffres.find('.') == std::string_view::npos) {
            int n = 0;
            for (const char c : chiffres)
                n = n * 10 + (c - '0');
            if (n > 100) return std::nullopt;
            return nom_espece{t.substr(0, fin - 1), signe * n};
        }
        const auto n = lit_reel(chiffres);
        if (!n || *n != std::floor(*n) || *n > 100) return std::nullopt;
        return nom_espece{t.substr(0, fin - 1), signe * static_cast<int>(*n)};
    }
    fin = t.size();
    const char dernier = t.back();
    if (dernier == '+' || dernier == '-') {
        while (fin > 0 && t[fin - 1] == dernier)
            --fin;
        if (fin == 0) return std::nullopt;
        const int n = static_cast<int>(t.size() - fin);
        return nom_espece{t.substr(0, fin), dernier == '+' ? n : -n};
    }
    return nom_espece{t, 0};
}

// The species the file names, each numbered when first met, so that the converter's tables
// are arrays indexed by that number, not maps searched by name. H2O, H+ and O2 come first.
class noms_especes {
  public:
    static constexpr std::uint32_t h2o = 0, proton = 1, o2 = 2;

    // `prevus`: how many names the file is expected to hold.
    explicit noms_especes(std::size_t prevus) : par_corps_(prevus) {
        numero({"H2O", 0});
        numero({"H", 1});
        numero({"O2", 0});
    }

    // The number of `n`, given when it is first met. Its formula must stay where it is: the
    // .dat text, a line joined from it, or a literal.
    std::uint32_t numero(const nom_espece& n) {
        const auto nouveau_numero = static_cast<std::uint32_t>(noms_.size());
        const auto [premier, nouveau] = par_corps_.ajoute(n.corps, nouveau_numero);
        if (!nouveau) {
            // The names with this formula, one per charge, chained from the first.
            std::uint32_t k = *premier;
            while (noms_[k].charge != n.charge) {
                if (suivants_[k] == aucun) {
                    suivants_[k] = nouveau_numero;
                    break;
                }
                k = suivants_[k];
            }
            if (noms_[k].charge == n.charge) return k;
        }
        noms_.push_back(n);
        suivants_.push_back(aucun);
        premiers_.push_back(nouveau ? nouveau_numero : *premier);
        return nouveau_numero;
    }

    const nom_espece& nom(std::uint32_t k) const { return noms_[k]; }
    // The first name met with the same formula as name `k`, whatever its charge.
    std::uint32_t premier(std::uint32_t k) const { return premiers_[k]; }
    std::size_t size() const { return noms_.size(); }

  private:
    static constexpr std::uint32_t aucun = static_cast<std::uint32_t>(-1);
    index_textes<std::uint32_t, hachage_texte, egal_court> par_corps_; // first name per formula
    std::vector<nom_espece> noms_;
    std::vector<std::uint32_t> suivants_; // the next name with the same formula
    std::vector<std::uint32_t> premiers_;
};

// `n` as the .dat writes it: its formula, then its charge as "+2", "-", nothing for none.
std::string nom_dat(const nom_espece& n) {
    std::string t;
    t.reserve(n.corps.size() + 4);
    t += n.corps;
    if (n.charge != 0) {
        t += n.charge > 0 ? '+' : '-';
        if (std::abs(n.charge) != 1) t += std::to_string(std::abs(n.charge));
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// The .dat file as logical lines: comments cut, continued lines joined, ";" splitting.

struct ligne_dat {
    std::size_t numero = 0; // of the physical line where it begins
    std::string_view texte; // into the .dat, or into a joined line kept beside
    // After the "#" of its last physical line: databases put there what no option says (the
    // temperature range of llnl.dat, an enthalpy that could not be calculated). A line that
    // is nothing but a comment comes with an empty `texte`.
    std::string_view commentaire;
};

// The bytes that `rogne_blancs` trims and those that separate words, as tables: every byte of
// the file goes through one or the other, most of them the indent of a line.
constexpr auto octets_parmi(std::string_view choisis) {
    std::array<bool, 256> t{};
    for (const char c : choisis)
        t[static_cast<unsigned char>(c)] = true;
    return t;
}
constexpr auto blancs = octets_parmi(" \t\r\f\v");
constexpr auto separateurs = octets_parmi(" \t,");

std::string_view rogne_blancs(std::string_view s) {
    std::size_t debut = 0, fin = s.size();
    while (debut < fin && blancs[static_cast<unsigned char>(s[debut])])
        ++debut;
    while (fin > debut && blancs[static_cast<unsigned char>(s[fin - 1])])
        --fin;
    return s.substr(debut, fin - debut);
}

// The words of `s` into `m` (emptied first), separated by blanks or commas.
bool separe_les_mots(char c) {
    return separateurs[static_cast<unsigned char>(c)];
}

// Calls `f` on each word of `s` in order, until it returns false; false then.
template <typename F> bool pour_chaque_mot(std::string_view s, F&& f) {
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && separe_les_mots(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !separe_les_mots(s[j]))
            ++j;
        if (j > i && !f(s.substr(i, j - i))) return false;
        i = j;
    }
    return true;
}

void mots(std::string_view s, std::vector<std::string_view>& m) {
    m.clear();
    pour_chaque_mot(s, [&m](std::string_view mot) {
        m.push_back(mot);
        return true;
    });
}

// The first of the words of `s`; "" when it has none.
std::string_view premier_mot(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && separe_les_mots(s[i]))
        ++i;
    std::size_t j = i;
    while (j < s.size() && !separe_les_mots(s[j]))
        ++j;
    return s.substr(i, j - i);
}

// Calls `f` on each logical line of `texte`, in order.
template <typename F>
void pour_chaque_ligne(std::string_view texte, std::deque<std::string>& jointes, F&& f) {
    std::size_t numero = 0, debut = 0;
    std::string en_cours;
    std::size_t numero_en_cours = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        std::string_view l = texte.substr(debut, fin - debut);
        ++numero;
        debut = fin + 1;
        std::string_view commentaire;
        if (const auto diese = l.find('#'); diese != std::string_view::npos) {
            commentaire = l.substr(diese + 1);
            l = l.substr(0, diese);
        }
        l = rogne_blancs(l);
        if (en_cours.empty()) numero_en_cours = numero;
        if (!l.empty() && l.back() == '\\') { // the logical line goes on below
            en_cours += std::string(l.substr(0, l.size() - 1)) + " ";
            if (fin == texte.size()) break;
            continue;
        }
        std::string_view reste = l;
        if (!en_cours.empty()) {
            jointes.push_back(en_cours + std::string(l));
            reste = jointes.back();
        } else if (reste.find(';') == std::string_view::npos) { // nearly every line
            if (!reste.empty() || !commentaire.empty())
                f(ligne_dat{numero_en_cours, reste, commentaire});
            if (fin == texte.size()) break;
            continue;
        }
        while (true) {
            const auto pv = reste.find(';');
            const std::string_view morceau = rogne_blancs(reste.substr(0, pv));
            if (!morceau.empty()) f(ligne_dat{numero_en_cours, morceau, commentaire});
            if (pv == std::string_view::npos) break;
            reste = reste.substr(pv + 1);
        }
        en_cours.clear();
        if (fin == texte.size()) break;
    }
}

// The keywords of PHREEQC input; a line whose first word is one of them opens a block.
constexpr std::string_view mots_cles[] = {"SOLUTION_MASTER_SPECIES",
                                          "SOLUTION_SPECIES",
                                          "PHASES",
                                          "NAMED_EXPRESSIONS",
                                          "EXCHANGE_MASTER_SPECIES",
                                          "EXCHANGE_SPECIES",
                                          "SURFACE_MASTER_SPECIES",
                                          "SURFACE_SPECIES",
                                          "RATES",
                                          "PITZER",
                                          "SIT",
                                          "LLNL_AQUEOUS_MODEL_PARAMETERS",
                                          "GAS_BINARY_PARAMETERS",
                                          "MEAN_GAMMAS",
                                          "ISOTOPES",
                                          "ISOTOPE_RATIOS",
                                          "ISOTOPE_ALPHAS",
                                          "CALCULATE_VALUES",
                                          "END",
                                          "SOLUTION",
                                          "SOLUTION_SPREAD",
                                          "EXCHANGE",
                                          "SURFACE",
                                          "EQUILIBRIUM_PHASES",
                                          "GAS_PHASE",
                                          "KINETICS",
                                          "REACTION",
                                          "REACTION_TEMPERATURE",
                                          "REACTION_PRESSURE",
                                          "SOLID_SOLUTIONS",
                                          "SELECTED_OUTPUT",
                                          "USER_PUNCH",
                                          "USER_PRINT",
                                          "USER_GRAPH",
                                          "PRINT",
                                          "KNOBS",
                                          "TITLE",
                                          "TRANSPORT",
                                          "ADVECTION",
                                          "MIX",
                                          "INCREMENTAL_REACTIONS",
                                          "INVERSE_MODELING",
                                          "SAVE",
                                          "USE",
                                          "COPY",
                                          "DELETE",
                                          "DATABASE",
                                          "RUN_CELLS",
                                          "DUMP",
                                          "INCLUDE$",
                                          "SOLUTION_S",
                                          "EXCHANGE_S",
                                          "SURFACE_S",
                                          "DELTA_H_PHASE",
                                          "DELTA_H_SPECIES",
                                          "LOGK",
                                          "PHASES_DATA"};

// The keyword that `premier` names, in capitals as the table writes it; nullopt for none.
std::optional<std::string_view> mot_cle(std::string_view premier) {
    // Most lines start with an option, a number or a formula: only letters and "_" make a
    // keyword.
    if (premier.size() < 3 || !std::all_of(premier.begin(), premier.end(), [](char c) {
            return majuscule_ascii(c) || minuscule_ascii_lettre(c) || c == '_';
        }))
        return std::nullopt;
    for (std::string_view suffixe : {"_MODIFY", "_RAW"})
        if (premier.size() > suffixe.size() &&
            egaux_ascii_sans_casse(premier.substr(premier.size() - suffixe.size()), suffixe))
            premier.remove_suffix(suffixe.size());
    for (std::string_view k : mots_cles)
        if (egaux_ascii_sans_casse(premier, k)) return k;
    return std::nullopt;
}

// The options of an entry that the conversion reads; every other option is `autre`.
enum class option {
    aucune,
    autre,
    log_k,
    delta_h,
    analytique,
    gamma,
    dw,
    no_check,
    add_logk,
    add_constant
};

struct nom_d_option {
    std::string_view nom;
    option code;
    bool sans_tiret; ///< also read without its dash, as older databases write it
};

// With a dash, any name not here is an option left alone (`autre`).
constexpr nom_d_option noms_d_options[] = {
    {"log_k", option::log_k, true},
    {"logk", option::log_k, true},
    {"delta_h", option::delta_h, true},
    {"deltah", option::delta_h, true},
    {"analytic", option::analytique, true},
    {"analytical_expression", option::analytique, true},
    {"a_e", option::analytique, true},
    {"ae", option::analytique, true},
    {"analytical", option::analytique, false},
    {"gamma", option::gamma, true},
    {"llnl_gamma", option::gamma, true},
    {"dw", option::dw, true},
    {"no_check", option::no_check, true},
    {"add_logk", option::add_logk, true},
    {"add_log_k", option::add_logk, true},
    {"add_constant", option::add_constant, true},
    {"mass_balance", option::autre, true},
    {"mb", option::autre, true},
    {"vm", option::autre, true},
    {"t_c", option::autre, true},
    {"p_c", option::autre, true},
    {"omega", option::autre, true},
    {"check", option::autre, true},
    {"viscosity", option::autre, true},
};

// The option a line starts with, whatever its case and with or without its dash ("-log_K",
// "logk" or "log_k"); `aucune` when the line is not an option.
option option_de(std::string_view premier) {
    if (premier.empty() ||
        !(premier[0] == '-' || minuscule_ascii_lettre(premier[0]) || majuscule_ascii(premier[0])))
        return option::aucune;
    const bool tiret = premier.size() >= 2 && premier[0] == '-' &&
                       (minuscule_ascii_lettre(minuscule_ascii(premier[1])) || premier[1] == '_');
    const std::string_view nom = tiret ? premier.substr(1) : premier;
    const char initiale = minuscule_ascii(nom[0]); // the names of the table are in lower case
    // Most lines that get here name a species or a phase: their initial is no option's.
    constexpr std::uint32_t initiales = [] {
        std::uint32_t m = 0;
        for (const nom_d_option& o : noms_d_options)
            m |= std::uint32_t{1} << (o.nom[0] - 'a');
        return m;
    }();
    if (initiale < 'a' || initiale > 'z' || !((initiales >> (initiale - 'a')) & 1))
        return tiret ? option::autre : option::aucune;
    for (const nom_d_option& o : noms_d_options)
        if (o.nom[0] == initiale && (tiret || o.sans_tiret) && egaux_ascii_sans_casse(nom, o.nom))
            return o.code;
    return tiret ? option::autre : option::aucune;
}

// ---------------------------------------------------------------------------------------------
// Entries.

struct terme {
    reel coefficient = 0;
    nom_espece espece;
    std::uint32_t numero = 0; // in the file's `noms_especes`
};

// Both sides, seen in the file's store of terms, which never moves them.
struct reaction {
    std::span<const terme> gauche, droite;
};

// Short runs of items (the terms of a reaction), kept in blocks that are never moved nor grown
// past what they hold: the items of one run sit together, and one allocation serves hundreds
// of runs.
template <typename T> class reserve_en_blocs {
  public:
    std::span<T> garde(std::span<const T> t) {
        if (blocs_.empty() || blocs_.back().capacity() - blocs_.back().size() < t.size())
            blocs_.emplace_back().reserve(std::max<std::size_t>(t.size(), 1024));
        std::vector<T>& b = blocs_.back();
        const std::size_t debut = b.size();
        b.insert(b.end(), t.begin(), t.end());
        return {b.data() + debut, t.size()};
    }

  private:
    std::vector<std::vector<T>> blocs_;
};
using reserve_termes = reserve_en_blocs<terme>;

// `termes` holds the terms as they are read: its storage serves every reaction.
std::optional<reaction> lit_reaction(std::string_view texte, std::vector<terme>& termes,
                                     reserve_termes& reserve, noms_especes& noms) {
    const auto egal = texte.find('=');
    if (egal == std::string_view::npos) return std::nullopt;
    termes.clear();
    auto cote = [&termes, &noms](std::string_view s) {
        const std::size_t debut = termes.size();
        reel coefficient = 1;
        bool en_attente = false;
        const bool lu = pour_chaque_mot(s, [&](std::string_view m) {
            if (m == "+") return true;
            std::size_t i = 0;
            if (const auto n = lit_nombre(m, i); n && i == m.size()) {
                coefficient = *n;
                en_attente = true;
                return true;
            }
            i = 0;
            if (!en_attente && (chiffre_ascii(m[0]) || m[0] == '.'))
                if (const auto n = lit_nombre(m, i)) {
                    coefficient = *n;
                    m = m.substr(i);
                }
            auto e = lit_nom_espece(m);
            if (!e) return false;
            termes.push_back({coefficient, *e, noms.numero(*e)});
            coefficient = 1;
            en_attente = false;
            return true;
        });
        return lu && termes.size() > debut && !en_attente;
    };
    if (!cote(texte.substr(0, egal))) return std::nullopt;
    const std::size_t a_gauche = termes.size();
    if (!cote(texte.substr(egal + 1))) return std::nullopt;
    const std::span<const terme> tous = reserve.garde(termes);
    return reaction{tous.first(a_gauche), tous.subspan(a_gauche)};
}

// A word of an option that should be a number and is not, named for the report: "« nan »
// de -log_k n'est pas un nombre", "-dw n'a pas de valeur".
std::string nombre_illisible(std::string_view option, std::optional<std::string_view> mot) {
    if (!mot) return std::string(option) + " n'a pas de valeur";
    return guillemets(*mot) + " de " + std::string(option) + " n'est pas un nombre";
}

// The coefficients of an -analytic line, A1 + A2 T + A3/T + A4 log10 T + A5/T² + A6 T² (those
// it does not give are 0); why not when a word is not a number or it gives none.
std::variant<expression_analytique, std::string> expression_de(std::string_view ligne) {
    expression_analytique a{};
    std::size_t lus = 0;
    bool nom_de_l_option = true;
    std::optional<std::string> refus;
    pour_chaque_mot(ligne, [&](std::string_view mot) {
        if (std::exchange(nom_de_l_option, false)) return true;
        const auto x = lit_reel(mot);
        if (!x) {
            refus = "le terme " + std::to_string(lus + 1) + " " +
                    nombre_illisible("-analytic", mot);
            return false;
        }
        if (lus < a.size()) a[lus] = *x;
        ++lus;
        return true;
    });
    if (refus) return *refus;
    if (lus == 0) return nombre_illisible("-analytic", std::nullopt);
    // A term beyond A6 has no place in the expression: dropping it would change the law.
    if (lus > a.size())
        return "-analytic donne " + std::to_string(lus) + " termes, l'expression n'en a que " +
               std::to_string(a.size());
    return a;
}

struct donnees_thermo {
    std::optional<reel> log_k;
    std::optional<expression_analytique> expression;  // of the last -analytic line
    std::optional<reel> enthalpie;                    // kJ/mol
    std::vector<std::pair<std::string, reel>> ajouts; // -add_logk name, coefficient
    reel constante = 0;                               // the sum of its -add_constant
    // The temperatures (°C) over which the entry's comment says its data hold.
    std::optional<std::pair<reel, reel>> domaine;
};

struct entree {
    std::size_t ligne = 0;
    std::string_view nom;            // phase or expression name, into the .dat or `dat_lu::jointes`
    std::string_view texte_reaction; // into the .dat, or into `dat_lu::jointes`
    std::optional<reaction> rx;
    donnees_thermo thermo;
    std::optional<reel> gamma_a, dw;
    bool no_check = false;
    bool mal_lue = false;
    // The first of its lines that the entry cannot be converted with (a value that does not
    // read, a unit that is none, a second reaction), and why: the entry is then left out.
    std::size_t ligne_refus = 0;
    std::string refus;
    void refuse(std::size_t numero, std::string raison) {
        if (refus.empty()) std::tie(ligne_refus, refus) = std::pair(numero, std::move(raison));
    }
};

// True when `texte` holds `motif` (in lower case), whatever the case of its ASCII letters.
bool contient_sans_casse(std::string_view texte, std::string_view motif) {
    if (motif.size() > texte.size()) return false;
    for (std::size_t k = 0; k + motif.size() <= texte.size(); ++k)
        if (egaux_ascii_sans_casse(texte.substr(k, motif.size()), motif)) return true;
    return false;
}

// The range of a comment such as "Range:  0-300" or "-Range: 25-150" (llnl.dat writes one in
// most entries), in °C; nullopt for any other comment.
std::optional<std::pair<reel, reel>> lit_domaine(std::string_view commentaire) {
    // Found from its colon, which few comments hold, rather than from its letters.
    const auto deux_points = commentaire.find(':');
    if (deux_points == std::string_view::npos) return std::nullopt;
    const std::string_view avant = rogne_blancs(commentaire.substr(0, deux_points));
    if (avant.size() < 5 || !egaux_ascii_sans_casse(avant.substr(avant.size() - 5), "range"))
        return std::nullopt;
    std::string_view reste = rogne_blancs(commentaire.substr(deux_points + 1));
    const auto tiret = reste.find('-', 1);
    if (tiret == std::string_view::npos) return std::nullopt;
    const auto bas = lit_reel(rogne_blancs(reste.substr(0, tiret)));
    const auto haut = lit_reel(premier_mot(rogne_blancs(reste.substr(tiret + 1))));
    if (!bas || !haut || *bas > *haut) return std::nullopt;
    return std::pair{*bas, *haut};
}

// Reads one option line, the `ligne`th of the .dat, into `e`; unknown options (-Vm,
// -viscosity...) leave it alone. A value that does not read refuses the entry: PHREEQC would
// stop there, and taking it for 0, or for the terms before it, would write a plausible wrong
// value.
void applique_option(entree& e, option o, const std::vector<std::string_view>& m,
                     std::size_t ligne, std::string_view commentaire) {
    const std::string_view nom_option = m.empty() ? std::string_view() : m[0];
    // The `k`th word as a number; nullopt, the entry refused, when it is none or missing.
    auto nombre = [&](std::size_t k) -> std::optional<reel> {
        const std::optional<std::string_view> mot =
            k < m.size() ? std::optional(m[k]) : std::nullopt;
        const auto x = mot ? lit_reel(*mot) : std::nullopt;
        if (!x) e.refuse(ligne, nombre_illisible(nom_option, mot));
        return x;
    };
    // Every word from the `k`th on must be a number, when there are any.
    auto nombres_depuis = [&](std::size_t k) {
        for (; k < m.size(); ++k)
            if (!nombre(k)) return;
    };
    auto commence_par = [](std::string_view mot, std::string_view debut) {
        return mot.size() >= debut.size() &&
               egaux_ascii_sans_casse(mot.substr(0, debut.size()), debut);
    };
    switch (o) {
    case option::log_k:
        e.thermo.log_k = nombre(1);
        break;
    case option::delta_h:
        if (const auto h = nombre(1)) {
            // llnl.dat writes "-delta_H 0 # Not possible to calculate enthalpy of reaction"
            // where the enthalpy is unknown: that 0 is no value.
            if (*h == 0 && contient_sans_casse(commentaire, "not possible")) {
                e.thermo.enthalpie.reset();
                break;
            }
            reel facteur = 1; // kJ/mol unless told otherwise
            if (m.size() > 2) {
                // PHREEQC's own units: joules, kilojoules, calories, kilocalories (per mole),
                // spelt out or not.
                const std::string_view u = m[2];
                if (commence_par(u, "kcal"))
                    facteur = 4.184L;
                else if (commence_par(u, "cal"))
                    facteur = 0.004184L;
                else if (commence_par(u, "kj"))
                    facteur = 1;
                else if (commence_par(u, "j"))
                    facteur = 0.001L;
                else {
                    e.refuse(ligne, "l'unité " + guillemets(u) + " de " +
                                        std::string(nom_option) +
                                        " n'est ni J, ni kJ, ni cal, ni kcal");
                    break;
                }
            }
            e.thermo.enthalpie = *h * facteur;
        }
        break;
    case option::analytique: // kept whole by the reader
        break;
    case option::gamma:
        e.gamma_a = nombre(1);
        nombres_depuis(2);
        break;
    case option::dw:
        e.dw = nombre(1);
        nombres_depuis(2);
        break;
    case option::no_check:
        e.no_check = true;
        break;
    case option::add_logk:
        if (m.size() < 2) {
            e.refuse(ligne, std::string(nom_option) + " ne nomme aucune expression");
            break;
        }
        // Without a coefficient the expression is added once, as PHREEQC does.
        if (const auto c = m.size() > 2 ? nombre(2) : std::optional<reel>(1))
            e.thermo.ajouts.emplace_back(std::string(m[1]), *c);
        break;
    case option::add_constant:
        if (const auto c = nombre(1)) e.thermo.constante += *c;
        break;
    case option::aucune:
    case option::autre:
        break;
    }
}

struct dat_lu {
    struct maitre {
        std::size_t ligne = 0;
        std::string_view element, espece; // into the .dat, or into `jointes`
        std::optional<nom_espece> nom;    // the species, when its name reads
        std::uint32_t numero = 0;         // of `nom`
    };
    std::vector<maitre> maitres;
    std::vector<entree> especes, phases, expressions;
    std::vector<bloc_phreeqc_ignore> blocs_ignores;
    std::vector<reel> temperatures;  // the -temperatures of LLNL_AQUEOUS_MODEL_PARAMETERS
    std::vector<std::string> notes;  // what the reader left aside outside any entry
    std::deque<std::string> jointes; // the continued lines, joined; a deque keeps them in place
    reserve_termes termes;           // of the reactions
    noms_especes noms;

    // Sized for a file of `octets` bytes: a species or a phase takes some hundreds of them.
    explicit dat_lu(std::size_t octets) : noms(octets / 256) {
        especes.reserve(octets / 256);
        phases.reserve(octets / 512);
    }
};

dat_lu lit_dat(std::string_view texte) {
    dat_lu d(texte.size());
    if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3); // a byte-order mark
    // LLNL_AQUEOUS_MODEL_PARAMETERS is skipped but for its grid of temperatures.
    enum class bloc {
        aucun,
        maitres,
        especes,
        phases,
        expressions,
        parametres_llnl,
        ignore
    } courant = bloc::aucun;
    // The entry the option lines apply to: the last of its list, until a keyword.
    entree* e = nullptr;
    std::vector<std::string_view> m; // the words of a line, when it is split
    std::vector<terme> termes_lus;
    bool dans_temperatures = false; // the -temperatures values may go on over several lines
    const auto ligne_lue = [&](const ligne_dat& l) {
        // Most lines are read from their first word; the others are split when needed.
        const std::string_view premier = premier_mot(l.texte);
        if (premier.empty()) return;
        // "logk" is an option of an entry as well as the old name of NAMED_EXPRESSIONS: inside
        // the blocks that have entries, a word in lower case is taken for the option.
        const bool option_possible =
            courant == bloc::especes || courant == bloc::phases || courant == bloc::expressions;
        const bool en_minuscules =
            std::any_of(premier.begin(), premier.end(), minuscule_ascii_lettre);
        const option o = option_de(premier);
        if (const auto k = option_possible && en_minuscules && o != option::aucune
                               ? std::nullopt
                               : mot_cle(premier)) {
            e = nullptr;
            if (*k == "SOLUTION_MASTER_SPECIES")
                courant = bloc::maitres;
            else if (*k == "SOLUTION_SPECIES")
                courant = bloc::especes;
            else if (*k == "PHASES")
                courant = bloc::phases;
            else if (*k == "NAMED_EXPRESSIONS" || *k == "LOGK")
                courant = bloc::expressions;
            else {
                courant =
                    *k == "LLNL_AQUEOUS_MODEL_PARAMETERS" ? bloc::parametres_llnl : bloc::ignore;
                if (*k != "END") d.blocs_ignores.push_back({l.numero, std::string(*k)});
            }
            return;
        }
        // What the reader passes over outside any entry is told, with its line.
        const auto note = [&](std::string quoi) {
            d.notes.push_back("Ligne " + std::to_string(l.numero) + " : " + std::move(quoi));
        };
        // An option line belongs to the entry it follows; before any entry it is left aside.
        const auto option_de_l_entree = [&] {
            if (!e) {
                note("l'option " + guillemets(premier) + " ne suit aucune entrée ; laissée de côté.");
                return;
            }
            if (o == option::analytique) {
                auto a = expression_de(l.texte);
                if (auto* lue = std::get_if<expression_analytique>(&a))
                    e->thermo.expression = *lue;
                else
                    e->refuse(l.numero, std::get<std::string>(std::move(a)));
            } else if (o != option::autre) {
                mots(l.texte, m);
                applique_option(*e, o, m, l.numero, l.commentaire);
            }
        };
        switch (courant) {
        case bloc::aucun:
        case bloc::ignore:
            break;
        case bloc::parametres_llnl: {
            std::string_view nombres = l.texte;
            if (premier[0] == '-' && premier.size() > 1 && !chiffre_ascii(premier[1])) {
                dans_temperatures = contient_sans_casse(premier, "-temp");
                if (!dans_temperatures) break;
                d.temperatures.clear();
                nombres.remove_prefix(static_cast<std::size_t>(premier.end() - l.texte.begin()));
            }
            if (dans_temperatures)
                pour_chaque_mot(nombres, [&](std::string_view mot) {
                    if (const auto t = lit_reel(mot))
                        d.temperatures.push_back(*t);
                    else
                        note(guillemets(mot) +
                             " n'est pas une température de -temperatures ; la grille s'en "
                             "passe.");
                    return true;
                });
            break;
        }
        case bloc::maitres:
            mots(l.texte, m);
            if (m.size() >= 2) {
                dat_lu::maitre& x = d.maitres.emplace_back();
                x.ligne = l.numero;
                x.element = m[0];
                x.espece = m[1];
                x.nom = lit_nom_espece(x.espece);
                if (x.nom) x.numero = d.noms.numero(*x.nom);
            } else {
                note(guillemets(l.texte) + " ne nomme pas d'espèce principale ; laissée de côté.");
            }
            break;
        case bloc::especes:
            if (o != option::aucune) {
                option_de_l_entree();
            } else if (l.texte.find('=') != std::string::npos) {
                d.especes.emplace_back();
                e = &d.especes.back();
                e->ligne = l.numero;
                e->texte_reaction = l.texte;
                e->rx = lit_reaction(l.texte, termes_lus, d.termes, d.noms);
                e->mal_lue = !e->rx;
            } else {
                // Neither a reaction nor an option: the options after it are no entry's.
                note(guillemets(l.texte) +
                     " n'est ni une réaction ni une option ; laissée de côté.");
                e = nullptr;
            }
            break;
        case bloc::phases:
        case bloc::expressions: {
            auto& liste = courant == bloc::phases ? d.phases : d.expressions;
            if (o != option::aucune) {
                option_de_l_entree();
            } else if (l.texte.find('=') != std::string::npos) {
                if (e && courant == bloc::phases) {
                    if (!e->texte_reaction.empty()) {
                        // PHREEQC would read it as the name of another phase, with no
                        // reaction of its own: neither is the phase's.
                        e->refuse(l.numero, "la phase a une seconde ligne de réaction, " +
                                                guillemets(l.texte));
                    } else {
                        e->texte_reaction = l.texte;
                        e->rx = lit_reaction(l.texte, termes_lus, d.termes, d.noms);
                        e->mal_lue = !e->rx;
                    }
                }
            } else {
                liste.emplace_back();
                e = &liste.back();
                e->ligne = l.numero;
                e->nom = premier;
            }
            break;
        }
        }
    };
    pour_chaque_ligne(texte, d.jointes, [&](const ligne_dat& l) {
        ligne_lue(l);
        // The range stands in a comment of its own line, among the entry's options.
        if (e && l.texte.empty())
            if (const auto domaine = lit_domaine(l.commentaire)) e->thermo.domaine = domaine;
    });
    return d;
}

// log K away from 25 °C as one analytic expression, and the range (°C) where it holds: an
// entry's own expression, the van 't Hoff line of a stated log K and enthalpy, or the sum of
// those of the parts a reaction is made of (its own, the electron's O2 couple, -add_logk).
struct loi_log_k {
    expression_analytique a{};
    reel t_min = -std::numeric_limits<reel>::infinity();
    reel t_max = std::numeric_limits<reel>::infinity();
};

// `c` times `p` added to `l`, which then holds only where both do.
void ajoute_loi(loi_log_k& l, const loi_log_k& p, reel c) {
    for (std::size_t k = 0; k < l.a.size(); ++k)
        l.a[k] += c * p.a[k];
    l.t_min = std::max(l.t_min, p.t_min);
    l.t_max = std::min(l.t_max, p.t_max);
}

loi_log_k loi_de(const expression_analytique& a, const donnees_thermo& t) {
    loi_log_k l{a};
    if (t.domaine) std::tie(l.t_min, l.t_max) = *t.domaine;
    return l;
}

// log K(T) = log K₀ − ΔH/(R ln 10)·(1/T − 1/T₀) is the expression of A1 = log K₀ − A3/T₀ and
// A3 = −ΔH/(R ln 10), with no range of its own.
loi_log_k loi_van_t_hoff(reel log_k, reel enthalpie) {
    loi_log_k l;
    l.a[2] = -enthalpie * 1000 / (constante_gaz_parfaits * std::numbers::ln10_v<reel>);
    l.a[0] = log_k - l.a[2] / kelvin_25;
    return l;
}

// The log K law of an entry that a reaction adds to its own (a named expression, the O2
// couple): its expression, else van 't Hoff from its log K and enthalpy; nullopt when it is
// known at 25 °C only.
std::optional<loi_log_k> loi_d_une_partie(const donnees_thermo& t) {
    if (t.expression) return loi_de(*t.expression, t);
    if (t.log_k && t.enthalpie) return loi_van_t_hoff(*t.log_k, *t.enthalpie);
    return std::nullopt;
}

// Every number the base holds must also be a double, as the JSON output and the programs that
// read the base take it; a log K must keep its free enthalpy, log K times 5707.69, one too.
bool representable(reel x) {
    return std::isfinite(x) && std::fabs(x) <= std::numeric_limits<double>::max();
}
bool log_k_representable(reel x) {
    return representable(x * facteur_enthalpie_libre);
}
std::string hors_etendue(std::string quoi) {
    return quoi + " sort de l'étendue des nombres représentables";
}

// The reason an entry was refused by the reader, with the line of the option at fault when it is
// not the entry's first.
std::string raison_du_refus(const entree& e) {
    if (e.ligne_refus == e.ligne) return e.refus;
    return e.refus + " (ligne " + std::to_string(e.ligne_refus) + ")";
}

// The enthalpy (kJ/mol) of an entry on its own: the stated one, else its expression's slope at
// 25 °C; nullopt when neither is known.
std::optional<reel> enthalpie_de(const donnees_thermo& t) {
    if (t.enthalpie) return t.enthalpie;
    if (!t.expression) return std::nullopt;
    const reel h = enthalpie_analytique(*t.expression, kelvin_25);
    if (!std::isfinite(h)) return std::nullopt;
    return h;
}

// ---------------------------------------------------------------------------------------------
// The conversion.

constexpr reel faraday = 96485.33212L;       // C/mol
constexpr reel constante_gaz = 8.314462618L; // J/(mol·K)
// log K of 2 H2O = O2 + 4 H+ + 4 e- at 25 °C when the database does not define O2 (the value
// of phreeqc.dat).
constexpr reel log_k_o2_defaut = -86.08L;

constexpr std::size_t absente = static_cast<std::size_t>(-1);

// Nernst-Einstein: λ = z²F²D/(RT) in S·m²/mol, in 0.1 mS·m²/mol; nullopt for a neutral species
// and when the .dat gives no diffusion coefficient (0 is PHREEQC's own "none").
std::optional<reel> conductivite_de(int charge, std::optional<reel> dw) {
    if (!dw || *dw <= 0 || charge == 0) return std::nullopt;
    const reel z = charge;
    return z * z * faraday * faraday * *dw / (constante_gaz * 298.15L) / 1e-4L;
}

// The ion size a (Å, that is 0.1 nm) as the diameter; nullopt for a neutral species and when the
// .dat gives none.
std::optional<reel> diametre_de(int charge, std::optional<reel> gamma_a) {
    if (!gamma_a || *gamma_a <= 0 || charge == 0) return std::nullopt;
    return gamma_a;
}

// Why the transport values of an ion cannot be written; nullopt when they can.
std::optional<std::string> transport_hors_etendue(int charge, std::optional<reel> gamma_a,
                                                  std::optional<reel> dw) {
    if (const auto l = conductivite_de(charge, dw); l && !representable(*l))
        return hors_etendue("la conductivité que donne son -dw");
    if (const auto a = diametre_de(charge, gamma_a); a && !representable(*a))
        return hors_etendue("le diamètre que donne son -gamma");
    return std::nullopt;
}

struct terme_forme {
    reel coefficient = 0;
    std::uint32_t numero = 0; // of the term's species, in the file's `noms_especes`
    // Where the term's species is in the converter's list, `absente` when the base does not
    // hold it: the keys are looked up once, when every species is known.
    std::size_t source = absente;
};

struct espece_convertie {
    std::size_t ligne = 0;
    std::string nom_dat; // as the .dat names it, for the report
    entier table = table_aucune;
    nom_espece nom;
    std::uint32_t numero = 0; // of `nom`, for a species of the solution
    std::string identifiant;
    std::string representant; // of a base species
    // Real atoms, charge apart: an entry of the converter's formula cache, or of its base atoms.
    const atomes_t* atomes = nullptr;
    std::string genre_ligand; // family brought by an organic group; "" for none
    // Formation: terms with the electron already replaced, in the converter's store.
    std::span<terme_forme> termes;
    reel log_k = 0;
    std::optional<reel> enthalpie;
    bool enthalpie_declaree = false; // by the entry itself, not derived from its expression
    // log K away from 25 °C, when the entry has an expression; `loi_partielle` when a part of
    // its reaction is known at 25 °C only, and its pairs are then left out.
    std::optional<loi_log_k> loi;
    bool loi_partielle = false;
    std::optional<reel> gamma_a, dw;
    bool ignoree = false;
};

// log K and enthalpy of an entry, the parts it adds included: at 25 °C, and as a law.
struct thermo_entree {
    reel log_k = 0;
    std::optional<reel> enthalpie;
    bool enthalpie_declaree = false;
    std::optional<loi_log_k> loi;
    bool loi_partielle = false;
};

// A temperature of the grid, with the terms of the analytic expression there.
struct temperature_grille {
    reel celsius = 0;
    std::string texte;
    std::array<reel, 6> termes{};
};

class convertisseur {
  public:
    convertisseur(const document& atomes, rapport_phreeqc& r) : atomes_(atomes), r_(r) {
        for (const atome& a : atomes.table_periodique) {
            if (!a.symbole.empty()) symboles_.ajoute(a.symbole, true);
            const auto tiret = a.libelle.rfind(" - ");
            if (!a.symbole.empty() && tiret != std::string::npos)
                if (const auto m = lit_reel(a.libelle.substr(tiret + 3))) masses_[a.symbole] = *m;
        }
    }

    // The atoms of a formula as read once: its real atoms or why it has none, and the family an
    // organic group of it brings ("" for none).
    struct lecture_atomes {
        std::variant<atomes_t, std::string> atomes;
        std::string genre;
    };

    // A named expression as reactions add it: its log K at 25 °C, its enthalpy and its law
    // (nullopt: known at 25 °C only), all with what it adds itself; why it cannot be added.
    struct expression_nommee {
        std::size_t rang = 0; // of its definition
        std::size_t ligne = 0;
        reel log_k = 0;
        std::optional<reel> enthalpie;
        std::optional<loi_log_k> loi;
        std::string refus;
    };

    std::vector<origine_phreeqc> origines() const {
        std::vector<origine_phreeqc> o;
        for (const espece_convertie& s : especes_)
            if (!s.ignoree) o.push_back({s.identifiant, nom_dat(s.nom), s.ligne});
        return o;
    }

    reel masse_de(std::string_view corps) const {
        std::string genre;
        const auto a = lit_atomes_reels(corps, genre);
        return std::holds_alternative<atomes_t>(a) ? masse(std::get<atomes_t>(a)) : -1;
    }

    std::string convertit(const dat_lu& d, std::string_view date, const options_phreeqc& options) {
        r_.notes = d.notes;
        grille(options.temperatures.empty() ? d.temperatures : options.temperatures);
        desaccords(d);
        noms_ = &d.noms;
        index_.assign(d.noms.size(), absente);
        exclues_.assign(d.noms.size(), std::nullopt);
        atomes_par_numero_.assign(d.noms.size(), nullptr);
        expressions(d);
        especes_de_base(d);
        especes_en_solution(d);
        phases(d);
        trouve_sources();
        ignore_les_dependantes();
        nomme();
        classe();
        return ecrit(date);
    }

  private:
    // The temperatures of the pairs, ascending, each once, with the terms of the expressions
    // there computed once for all species.
    void grille(std::span<const reel> temperatures) {
        std::vector<reel> t;
        for (const reel x : temperatures)
            if (std::isfinite(x) && x > zero_absolu_celsius) t.push_back(x);
        if (temperatures.empty()) t = {0, 25, 50, 75, 100};
        std::sort(t.begin(), t.end());
        t.erase(std::unique(t.begin(), t.end()), t.end());
        r_.temperatures = t;
        for (const reel x : t) {
            temperature_grille& g = grille_.emplace_back();
            g.celsius = x;
            g.texte = decimal(x);
            const reel k = x - zero_absolu_celsius;
            g.termes = {1, k, 1 / k, std::log10(k), 1 / (k * k), k * k};
        }
    }

    // The ends of a range are the temperatures a database writes ("0-300" for a grid that
    // starts at 0.01): a hair beyond is still inside.
    static bool dans_le_domaine(const loi_log_k& l, reel celsius) {
        constexpr reel marge = 1e-9L;
        return celsius >= l.t_min - marge && celsius <= l.t_max + marge;
    }

    static reel valeur_loi(const loi_log_k& l, const temperature_grille& g) {
        reel v = 0;
        for (std::size_t k = 0; k < g.termes.size(); ++k)
            v += l.a[k] * g.termes[k];
        return v;
    }

    // The log K pairs of `s` into `paires_`, ascending: `log_k_25` at 25 °C, and its law at
    // each temperature of the grid within the law's range.
    void paires(const espece_convertie& s, std::string log_k_25) {
        paires_.clear();
        bool vingt_cinq = false;
        for (const temperature_grille& g : grille_) {
            if (g.celsius == 25) continue;
            if (g.celsius > 25 && !vingt_cinq) {
                paires_.emplace_back(std::move(log_k_25), "25");
                vingt_cinq = true;
            }
            if (!s.loi || !dans_le_domaine(*s.loi, g.celsius)) continue;
            if (s.loi_partielle) {
                ++r_.paires_laissees;
                continue;
            }
            // `hors_plage` refused the species whose law leaves the doubles anywhere here.
            paires_.emplace_back(decimal_arrondi(valeur_loi(*s.loi, g), 6), g.texte);
            ++r_.paires;
        }
        if (!vingt_cinq) paires_.emplace_back(std::move(log_k_25), "25");
    }

    // The entries whose stated log K or enthalpy at 25 °C is not what their own expression
    // gives, in file order.
    void desaccords(const dat_lu& d) {
        // The entries in file order: the report lists them so, and sorting the records made
        // would move their texts.
        std::vector<const entree*> dans_l_ordre;
        dans_l_ordre.reserve(d.especes.size() + d.phases.size() + d.expressions.size());
        for (const auto* liste : {&d.especes, &d.phases, &d.expressions})
            for (const entree& e : *liste)
                if (e.thermo.expression) dans_l_ordre.push_back(&e);
        std::sort(dans_l_ordre.begin(), dans_l_ordre.end(),
                  [](const entree* a, const entree* b) { return a->ligne < b->ligne; });
        auto examine = [this](const entree& e, auto&& nom) {
            const auto& a = e.thermo.expression;
            if (!a) return;
            auto compare = [&](std::optional<reel> declaree, reel expression, reel tolerance,
                               bool enthalpie) {
                if (declaree && std::isfinite(expression) &&
                    std::fabs(*declaree - expression) > tolerance)
                    r_.desaccords.push_back(
                        {e.ligne, std::string(nom()), enthalpie, *declaree, expression});
            };
            compare(e.thermo.log_k, log_k_analytique(*a, kelvin_25), tolerance_log_k_phreeqc,
                    false);
            compare(e.thermo.enthalpie, enthalpie_analytique(*a, kelvin_25),
                    tolerance_enthalpie_phreeqc, true);
        };
        for (const entree* e : dans_l_ordre)
            examine(*e, [e]() -> std::string {
                // An entry of the solution is named by its species, a phase or an expression
                // by its own name.
                if (e->nom.empty() && e->rx) return nom_dat(e->rx->droite[0].espece);
                return std::string(e->nom.empty() ? e->texte_reaction : e->nom);
            });
    }

    void ignore(std::size_t ligne, std::string nom, std::string raison) {
        r_.ignorees.push_back({ligne, std::move(nom), std::move(raison)});
    }

    // The atoms of the species numbered `numero`; `genre` gets the family of its organic group.
    // The same formulas come back in reaction after reaction: each is read once, for the first
    // name that has it (Fe+2 and Fe+3 share the atoms of "Fe").
    const std::variant<atomes_t, std::string>& atomes_reels(std::uint32_t numero,
                                                            std::string* genre = nullptr) const {
        const std::uint32_t premier = noms_->premier(numero);
        const lecture_atomes*& l = atomes_par_numero_[premier];
        if (!l) {
            lecture_atomes& nouvelle = lectures_.emplace_back();
            nouvelle.atomes = lit_atomes_reels(noms_->nom(premier).corps, nouvelle.genre);
            l = &nouvelle;
        }
        if (genre && !l->genre.empty()) *genre = l->genre;
        return l->atomes;
    }

    // The real atoms of a formula, pseudo-elements of the table expanded; the reason otherwise.
    // Their names are views into `corps`, or into the table of groups.
    std::variant<atomes_t, std::string> lit_atomes_reels(std::string_view corps,
                                                         std::string& genre) const {
        std::optional<atomes_t> lus = lit_corps(corps);
        if (!lus) return "la formule « " + std::string(corps) + " » ne se lit pas";
        const auto symbole = [this](std::string_view nom) {
            return symboles_.trouve(nom) != nullptr;
        };
        // Nearly every formula is made of elements alone, and is then its atoms as read.
        if (std::all_of(lus->begin(), lus->end(), [&](const auto& x) { return symbole(x.first); }))
            return std::move(*lus);
        atomes_t a;
        a.reserve(lus->size());
        for (const auto& [nom, n] : *lus) {
            if (symbole(nom)) {
                ajoute_atomes(a, nom, n);
                continue;
            }
            const groupe_connu* g = groupe_de(nom);
            if (!g) return raison_pseudo_element(nom);
            if (!g->genre.empty()) genre = std::string(g->genre);
            const std::optional<atomes_t> groupe = lit_corps(g->atomes);
            for (const auto& [x, m] : *groupe)
                ajoute_atomes(a, x, m * n);
        }
        return a;
    }

    // The named expressions as the reactions add them, each with the expressions it adds
    // itself: walked depth first with a stack of our own, so that a chain of any length is
    // resolved in one pass over it, and a circle is found rather than followed.
    void expressions(const dat_lu& d) {
        especes_.reserve(d.maitres.size() + d.especes.size() + d.phases.size() + 3);
        // A name defined twice is the last definition, whole.
        std::vector<const entree*> definitions;
        for (const entree& e : d.expressions) {
            const auto [place, nouveau] = nommees_.try_emplace(std::string(e.nom));
            if (nouveau) {
                place->second.rang = definitions.size();
                definitions.push_back(&e);
            } else {
                definitions[place->second.rang] = &e;
            }
        }
        enum class etat : unsigned char { a_voir, en_cours, faite };
        std::vector<etat> etats(definitions.size(), etat::a_voir);
        std::vector<std::size_t> position(definitions.size()); // in the stack, while on it
        std::vector<expression_nommee*> par_rang(definitions.size());
        for (auto& [nom, x] : nommees_)
            par_rang[x.rang] = &x;
        struct en_attente {
            std::size_t rang, prochain_ajout;
        };
        std::vector<en_attente> pile;
        for (std::size_t depart = 0; depart < definitions.size(); ++depart) {
            if (etats[depart] != etat::a_voir) continue;
            pile.push_back({depart, 0});
            etats[depart] = etat::en_cours;
            position[depart] = 0;
            while (!pile.empty()) {
                en_attente& haut = pile.back();
                const auto& ajouts = definitions[haut.rang]->thermo.ajouts;
                if (haut.prochain_ajout < ajouts.size()) {
                    const std::string& nom = ajouts[haut.prochain_ajout++].first;
                    const auto it = nommees_.find(nom);
                    if (it == nommees_.end()) continue; // refused when the expression is made
                    const std::size_t q = it->second.rang;
                    if (etats[q] == etat::en_cours) {
                        // Every expression of the circle, from `q` to the top of the stack.
                        std::string cercle;
                        for (std::size_t k = position[q]; k < pile.size(); ++k)
                            cercle += guillemets(definitions[pile[k].rang]->nom) + " → ";
                        cercle += guillemets(definitions[q]->nom);
                        for (std::size_t k = position[q]; k < pile.size(); ++k)
                            if (par_rang[pile[k].rang]->refus.empty())
                                par_rang[pile[k].rang]->refus =
                                    "les expressions nommées s'ajoutent en cercle : " + cercle;
                    } else if (etats[q] == etat::a_voir) {
                        etats[q] = etat::en_cours;
                        position[q] = pile.size();
                        pile.push_back({q, 0});
                    }
                    continue;
                }
                fais_l_expression(*definitions[haut.rang], *par_rang[haut.rang]);
                etats[haut.rang] = etat::faite;
                pile.pop_back();
            }
        }
        for (std::size_t k = 0; k < definitions.size(); ++k)
            if (!par_rang[k]->refus.empty())
                ignore(definitions[k]->ligne, std::string(definitions[k]->nom),
                       par_rang[k]->refus);
    }

    // `x` from its definition `e`, every expression it adds already made.
    void fais_l_expression(const entree& e, expression_nommee& x) {
        x.ligne = e.ligne;
        if (!x.refus.empty()) return;
        if (!e.refus.empty()) {
            x.refus = raison_du_refus(e);
            return;
        }
        const auto& a = e.thermo.expression;
        x.log_k = e.thermo.log_k ? *e.thermo.log_k
                  : a            ? log_k_analytique(*a, kelvin_25)
                                 : 0;
        x.enthalpie = enthalpie_de(e.thermo);
        x.loi = loi_d_une_partie(e.thermo);
        if (auto raison = ajoute_les_parties(e.thermo, x.log_k, x.enthalpie, x.loi)) {
            x.refus = std::move(*raison);
            return;
        }
        if (!log_k_representable(x.log_k)) x.refus = hors_etendue("son log K à 25 °C");
        if (x.enthalpie && !representable(*x.enthalpie)) x.refus = hors_etendue("son enthalpie");
    }

    // Adds to a log K at 25 °C, an enthalpy and a law what an entry adds to its own reaction:
    // its -add_constant and the named expressions of its -add_logk. A law that an added
    // expression knows at 25 °C only is lost (nullopt); so is an enthalpy it does not know.
    // Why not, when an added expression is unknown or refused.
    std::optional<std::string> ajoute_les_parties(const donnees_thermo& t, reel& log_k,
                                                  std::optional<reel>& enthalpie,
                                                  std::optional<loi_log_k>& loi,
                                                  bool* loi_perdue = nullptr) const {
        // A constant is one at every temperature: it moves A1 of the law alone.
        log_k += t.constante;
        if (loi) loi->a[0] += t.constante;
        for (const auto& [nom, c] : t.ajouts) {
            const auto it = nommees_.find(nom);
            if (it == nommees_.end())
                return "l'expression nommée « " + nom + " » ajoutée par -add_logk n'existe pas";
            const expression_nommee& x = it->second;
            if (!x.refus.empty())
                return "l'expression nommée « " + nom + " » ajoutée par -add_logk (ligne " +
                       std::to_string(x.ligne) + ") n'est pas convertie";
            log_k += c * x.log_k;
            if (enthalpie && x.enthalpie)
                *enthalpie += c * *x.enthalpie;
            else
                enthalpie.reset();
            if (loi && x.loi) {
                ajoute_loi(*loi, *x.loi, c);
            } else if (loi) {
                if (loi_perdue)
                    *loi_perdue = true;
                else
                    loi.reset();
            }
        }
        return std::nullopt;
    }

    void ajoute_base(std::size_t ligne, std::string_view nom_dat, const nom_espece& n,
                     std::uint32_t numero, atomes_t a, std::string_view representant) {
        espece_convertie s;
        s.ligne = ligne;
        s.nom_dat = nom_dat;
        s.table = table_de_base;
        s.nom = n;
        s.numero = numero;
        s.atomes = &atomes_de_base_.emplace_back(std::move(a));
        s.representant = representant;
        index_[numero] = especes_.size();
        especes_.push_back(std::move(s));
    }

    // Marks the species numbered `numero` as left out, under the .dat name `nom`, unless it
    // already is.
    void exclut(std::uint32_t numero, std::string_view nom) {
        if (!exclues_[numero]) exclues_[numero] = std::string(nom);
    }

    void especes_de_base(const dat_lu& d) {
        ajoute_base(0, "H2O", {"H2O", 0}, noms_especes::h2o, {{"H", 2}, {"O", 1}}, "O");
        ajoute_base(0, "H+", {"H", 1}, noms_especes::proton, {{"H", 1}}, "H");
        ajoute_base(0, "O2", {"O2", 0}, noms_especes::o2, {{"O", 2}}, "O");
        for (const auto& m : d.maitres) {
            if (m.element.find('(') != std::string::npos) continue; // a valence state
            if (m.element == "E" || m.element == "H" || m.element == "O") continue;
            if (!m.nom) {
                ignore(m.ligne, std::string(m.espece),
                       "le nom de l'espèce principale ne se lit pas");
                continue;
            }
            if (atomes_.cherche_atome(m.element) == 0 && !groupe_de(m.element)) {
                ignore(m.ligne, std::string(m.element), raison_pseudo_element(m.element));
                exclut(m.numero, m.espece);
                continue;
            }
            if (index_[m.numero] != absente) continue; // already the base species of an element
            std::string genre;
            const auto& a = atomes_reels(m.numero, &genre);
            if (auto* raison = std::get_if<std::string>(&a)) {
                ignore(m.ligne, std::string(m.espece), *raison);
                exclues_[m.numero] = std::string(m.espece);
                continue;
            }
            if (auto raison = atomes_hors_etendue(std::get<atomes_t>(a))) {
                ignore(m.ligne, std::string(m.espece), *raison);
                exclues_[m.numero] = std::string(m.espece);
                continue;
            }
            // A group's species is represented by the group's first atom (C for the organic
            // ligands), an element's by the element itself.
            std::string_view representant = m.element;
            if (const groupe_connu* g = groupe_de(m.element))
                representant = lit_corps(g->atomes)->front().first;
            ajoute_base(m.ligne, m.espece, *m.nom, m.numero, std::get<atomes_t>(a), representant);
            especes_.back().genre_ligand = genre;
        }
    }

    static bool identite(const reaction& rx) {
        return rx.gauche.size() == 1 && rx.droite.size() == 1 &&
               rx.gauche[0].espece.corps == rx.droite[0].espece.corps &&
               rx.gauche[0].espece.charge == rx.droite[0].espece.charge;
    }

    // log K and enthalpy of an entry at 25 °C and its law, the named expressions it adds
    // included. The law starts from the entry's own expression, or, for a part that other
    // reactions add (`partie`: the O2 couple), from van 't Hoff when it has none.
    std::optional<std::string> thermo(const entree& e, thermo_entree& t, bool partie = false) {
        if (!e.refus.empty()) return raison_du_refus(e);
        const auto& a = e.thermo.expression;
        if (e.thermo.log_k) {
            t.log_k = *e.thermo.log_k;
        } else if (a) {
            t.log_k = log_k_analytique(*a, kelvin_25);
            ++depuis_analytique_;
        } else {
            t.log_k = 0;
        }
        t.enthalpie = enthalpie_de(e.thermo);
        t.enthalpie_declaree = e.thermo.enthalpie.has_value();
        t.loi = partie ? loi_d_une_partie(e.thermo)
                : a    ? std::optional<loi_log_k>(loi_de(*a, e.thermo))
                       : std::nullopt;
        t.loi_partielle = false;
        return ajoute_les_parties(e.thermo, t.log_k, t.enthalpie, t.loi, &t.loi_partielle);
    }

    // Fills the formation of `s` from a reaction in which the species has coefficient
    // `c_espece` on the side `cote_espece`; `signe` is +1 for an association (species on the
    // right), -1 for a dissolution (phase on the left), whose log K is reversed.
    std::optional<std::string> formation(espece_convertie& s, const reaction& rx, bool phase,
                                         const thermo_entree& thermo) {
        const auto& cote_espece = phase ? rx.gauche : rx.droite;
        const auto& autre_cote = phase ? rx.droite : rx.gauche;
        const reel c = cote_espece[0].coefficient;
        if (c <= 0) return "le coefficient de l'espèce définie n'est pas positif";
        // Balance of the reaction as written: elements and charge. `bilan` and `termes` are the
        // converter's, their storage kept from one reaction to the next.
        atomes_t& bilan = bilan_;
        bilan.assign(1, {"(charge)", 0});
        bool electron = false;
        auto compte = [&](const terme& t, reel signe) -> std::optional<std::string> {
            bilan[0].second += signe * t.coefficient * t.espece.charge;
            if (t.espece.corps == "e"sv) return refus_o2_;
            const auto& a = atomes_reels(t.numero);
            if (const auto* raison = std::get_if<std::string>(&a)) return *raison;
            for (const auto& [x, n] : std::get<atomes_t>(a))
                ajoute_atomes(bilan, x, signe * t.coefficient * n);
            return std::nullopt;
        };
        for (const terme& t : rx.gauche)
            if (auto raison = compte(t, 1)) return raison;
        for (const terme& t : rx.droite)
            if (auto raison = compte(t, -1)) return raison;
        for (const auto& [x, n] : bilan)
            if (std::fabs(n) > 1e-6L)
                return std::string("la réaction n'est pas équilibrée") +
                       (x == "(charge)" ? " en charge" : " en " + std::string(x)) +
                       (no_check_ ? " (entrée marquée -no_check)" : "");
        // Terms: the other species of the species' side count negatively, those of the other
        // side positively, all divided by the species' coefficient.
        std::vector<std::pair<std::uint32_t, reel>>& termes = termes_; // in the order met
        termes.clear();
        auto ajoute = [&](std::uint32_t n, reel x) {
            for (auto& [y, m] : termes)
                if (y == n) {
                    m += x;
                    return;
                }
            termes.emplace_back(n, x);
        };
        const reel sens = (phase ? -1 : 1) / c;
        reel log_k_total = sens * thermo.log_k;
        std::optional<reel> h_total;
        if (thermo.enthalpie) h_total = sens * *thermo.enthalpie;
        std::optional<loi_log_k> loi;
        if (thermo.loi) ajoute_loi(loi.emplace(), *thermo.loi, sens);
        bool loi_partielle = thermo.loi_partielle;
        auto place = [&](const terme& t, reel x) {
            if (t.espece.corps == "e"sv) {
                // e- = ½ H2O − H+ − ¼ O2, formed with log K L/4.
                electron = true;
                ajoute(noms_especes::h2o, x / 2);
                ajoute(noms_especes::proton, -x);
                ajoute(noms_especes::o2, -x / 4);
                log_k_total += x * log_k_o2_ / 4;
                if (h_total) {
                    if (enthalpie_o2_)
                        *h_total += x * *enthalpie_o2_ / 4;
                    else
                        h_total.reset();
                }
                if (loi && loi_o2_)
                    ajoute_loi(*loi, *loi_o2_, x / 4);
                else
                    loi_partielle = true;
                return;
            }
            ajoute(t.numero, x);
        };
        for (const terme& t : autre_cote)
            place(t, t.coefficient / c);
        for (std::size_t k = 1; k < cote_espece.size(); ++k)
            place(cote_espece[k], -cote_espece[k].coefficient / c);
        termes_formes_.clear();
        for (const auto& [n, x] : termes)
            if (std::fabs(x) > 1e-12L) termes_formes_.push_back({x, n, absente});
        if (termes_formes_.empty()) return "la réaction ne forme l'espèce de rien";
        s.termes = reserve_formees_.garde(termes_formes_);
        s.log_k = log_k_total;
        s.enthalpie = h_total;
        s.enthalpie_declaree = thermo.enthalpie_declaree;
        s.loi = loi;
        s.loi_partielle = loi && loi_partielle;
        if (electron) ++electrons_;
        if (thermo.enthalpie && !h_total) ++enthalpies_perdues_;
        return std::nullopt;
    }

    // The O2 couple, which every electron needs: the first reaction that defines O2. Another
    // is listed and not taken; a couple that cannot be taken leaves out every reaction with an
    // electron, rather than let a guessed log K shift every redox species.
    void couple_o2(const dat_lu& d) {
        const entree* couple = nullptr;
        for (const entree& e : d.especes) {
            if (!e.rx || identite(*e.rx) || e.rx->droite[0].espece.corps != "O2"sv ||
                e.rx->droite[0].espece.charge != 0)
                continue;
            if (couple) {
                ignore(e.ligne, std::string(e.texte_reaction),
                       "le couple O2 est déjà défini ligne " + std::to_string(couple->ligne) +
                           " : cette autre définition n'est pas prise");
                continue;
            }
            couple = &e;
            thermo_entree t;
            std::optional<std::string> raison = thermo(e, t, true);
            reel electrons = 0;
            for (const terme& x : e.rx->droite)
                if (x.espece.corps == "e"sv) electrons += x.coefficient;
            if (!raison && electrons <= 0)
                raison = "la réaction de O2 ne libère pas d'électron : elle ne peut pas le "
                         "remplacer";
            const reel par_quatre = 4 / electrons;
            if (!raison && !log_k_representable(t.log_k * par_quatre))
                raison = hors_etendue("son log K à 25 °C");
            if (!raison && t.enthalpie && !representable(*t.enthalpie * par_quatre))
                raison = hors_etendue("son enthalpie");
            if (raison) {
                ignore(e.ligne, std::string(e.texte_reaction), *raison);
                refus_o2_ = "elle a un électron, que le couple O2 de la ligne " +
                            std::to_string(e.ligne) + ", non converti, devait remplacer";
                continue;
            }
            log_k_o2_ = t.log_k * par_quatre;
            if (t.enthalpie) enthalpie_o2_ = *t.enthalpie * par_quatre;
            if (t.loi && !t.loi_partielle) ajoute_loi(loi_o2_.emplace(), *t.loi, par_quatre);
        }
        if (!couple)
            r_.notes.push_back(
                "La base ne définit pas O2 par 2 H2O = O2 + 4 H+ + 4 e- : le log K " +
                decimal(log_k_o2_defaut) + " a été pris pour remplacer l'électron.");
    }

    void especes_en_solution(const dat_lu& d) {
        couple_o2(d);
        for (const entree& e : d.especes) {
            if (e.mal_lue) {
                ignore(e.ligne, std::string(e.texte_reaction), "la réaction ne se lit pas");
                continue;
            }
            const reaction& rx = *e.rx;
            const nom_espece& defini = rx.droite[0].espece;
            const std::uint32_t cle = rx.droite[0].numero;
            if (defini.corps == "e"sv) {
                if (!identite(rx))
                    ignore(e.ligne, std::string(e.texte_reaction),
                           "l'électron n'est pas une espèce de la base : il y est remplacé par "
                           "½ H2O − H+ − ¼ O2, et sa réaction n'est pas prise");
                continue;
            }
            if (const std::size_t k = index_[cle];
                k != absente && especes_[k].table == table_de_base) {
                espece_convertie& b = especes_[k];
                if (identite(rx)) {
                    // The entry gives only transport values: refused, it leaves the base
                    // species without them.
                    std::optional<std::string> raison;
                    if (!e.refus.empty()) raison = raison_du_refus(e);
                    if (!raison) raison = transport_hors_etendue(b.nom.charge, e.gamma_a, e.dw);
                    if (raison) {
                        ignore(e.ligne, std::string(e.texte_reaction), *raison);
                        continue;
                    }
                    if (e.gamma_a) b.gamma_a = e.gamma_a;
                    if (e.dw) b.dw = e.dw;
                } else if (cle != noms_especes::o2) {
                    ignore(e.ligne, std::string(e.texte_reaction),
                           "elle définit à nouveau l'espèce de base « " + b.nom_dat + " »");
                }
                continue;
            }
            if (identite(rx)) {
                if (!exclues_[cle])
                    ignore(e.ligne, std::string(e.texte_reaction),
                           "réaction identité d'une espèce qui n'est l'espèce principale d'aucun "
                           "élément");
                continue;
            }
            espece_convertie& s = especes_.emplace_back();
            s.ligne = e.ligne;
            s.nom_dat = nom_dat(defini);
            s.table = table_aqueuse;
            s.nom = defini;
            s.numero = cle;
            s.gamma_a = e.gamma_a;
            s.dw = e.dw;
            forme_la_derniere(e, rx, false);
        }
    }

    // Forms the last species of `especes_` from the entry `e`, or takes it out again and says
    // why.
    void forme_la_derniere(const entree& e, const reaction& rx, bool phase) {
        espece_convertie& s = especes_.back();
        const auto laisse = [&](std::string raison) {
            ignore(e.ligne, s.nom_dat, std::move(raison));
            if (!phase && index_[s.numero] == absente) exclut(s.numero, s.nom_dat);
            especes_.pop_back();
        };
        if (!e.refus.empty()) return laisse(raison_du_refus(e));
        const auto& a = atomes_reels(phase ? rx.gauche[0].numero : s.numero, &s.genre_ligand);
        if (const auto* raison = std::get_if<std::string>(&a)) return laisse(*raison);
        s.atomes = &std::get<atomes_t>(a);
        if (phase && rx.gauche[0].espece.charge != 0) return laisse("la phase porte une charge");
        thermo_entree t;
        no_check_ = e.no_check;
        std::optional<std::string> raison = thermo(e, t);
        if (!raison) raison = formation(s, rx, phase, t);
        if (!raison) raison = hors_plage(s);
        // No reaction names a phase: only the species of the solution are indexed, and a phase
        // named like one ("phase-2" and a phase "-2") cannot stand for it.
        if (raison) return laisse(std::move(*raison));
        if (!phase && index_[s.numero] == absente) index_[s.numero] = especes_.size() - 1;
    }

    // Why a number the base would hold for the formed species `s` cannot be written; nullopt
    // when each can.
    std::optional<std::string> hors_plage(const espece_convertie& s) const {
        if (!log_k_representable(s.log_k)) return hors_etendue("son log K à 25 °C");
        if (s.enthalpie && !representable(*s.enthalpie)) return hors_etendue("son enthalpie");
        for (const terme_forme& t : s.termes)
            if (!representable(t.coefficient))
                return hors_etendue("un coefficient de sa réaction");
        if (auto raison = atomes_hors_etendue(*s.atomes)) return raison;
        if (s.loi && !s.loi_partielle)
            for (const temperature_grille& g : grille_) {
                if (!dans_le_domaine(*s.loi, g.celsius)) continue;
                if (!representable(valeur_loi(*s.loi, g)))
                    return hors_etendue("son log K à " + g.texte + " °C");
            }
        return transport_hors_etendue(s.nom.charge, s.gamma_a, s.dw);
    }

    std::optional<std::string> atomes_hors_etendue(const atomes_t& atomes) const {
        for (const auto& [x, n] : atomes)
            if (!representable(n))
                return hors_etendue("le nombre de " + std::string(x) + " de sa formule");
        if (!representable(masse(atomes))) return hors_etendue("sa masse molaire");
        return std::nullopt;
    }

    void phases(const dat_lu& d) {
        for (const entree& e : d.phases) {
            if (!e.rx) {
                ignore(e.ligne, std::string(e.nom),
                       e.mal_lue ? "la réaction ne se lit pas" : "la phase n'a pas de réaction");
                continue;
            }
            espece_convertie& s = especes_.emplace_back();
            s.ligne = e.ligne;
            s.nom_dat = e.nom;
            const bool gaz = e.nom.size() > 3 && minuscules_ascii(e.nom).ends_with("(g)");
            s.table = gaz ? table_gazeuse : table_minerale;
            s.nom = e.rx->gauche[0].espece;
            forme_la_derniere(e, *e.rx, true);
        }
    }

    void trouve_sources() {
        for (espece_convertie& s : especes_) {
            for (terme_forme& t : s.termes)
                t.source = index_[t.numero];
        }
    }

    // The species formed from each species, in file order: the edges that what is left out, or
    // found organic, is carried along, each walked once.
    struct dependantes {
        std::vector<std::size_t> debut, liste; // those of `k`: liste[debut[k]..debut[k + 1])
    };
    dependantes dependantes_des_especes() const {
        dependantes d;
        d.debut.assign(especes_.size() + 1, 0);
        for (const espece_convertie& s : especes_)
            for (const terme_forme& t : s.termes)
                if (t.source != absente) ++d.debut[t.source + 1];
        for (std::size_t k = 0; k < especes_.size(); ++k)
            d.debut[k + 1] += d.debut[k];
        d.liste.resize(d.debut.back());
        std::vector<std::size_t> place(d.debut.begin(), d.debut.end() - 1);
        for (std::size_t k = 0; k < especes_.size(); ++k)
            for (const terme_forme& t : especes_[k].termes)
                if (t.source != absente) d.liste[place[t.source]++] = k;
        return d;
    }

    // Why `s` cannot be kept for its terms: the first that is left out, or that the base does
    // not hold; nullopt when every one is kept.
    std::optional<std::string> terme_manquant(const espece_convertie& s) const {
        for (const terme_forme& t : s.termes) {
            const std::size_t source = t.source;
            if (source == absente) {
                const std::optional<std::string>& exclue = exclues_[t.numero];
                if (exclue) return "formée de « " + *exclue + " », qui n'est pas convertie";
                return "sa réaction nomme « " + std::string(noms_->nom(t.numero).corps) +
                       " », qu'aucune espèce de la base ne définit";
            }
            if (especes_[source].ignoree)
                return "formée de « " + especes_[source].nom_dat + " », qui n'est pas convertie";
        }
        return std::nullopt;
    }

    // A species formed from a species that was left out, or from one that the base does not
    // hold, is left out too, and so on down every chain: a worklist rather than passes until
    // nothing changes, which a chain written from its far end would make one per link.
    void ignore_les_dependantes() {
        std::vector<std::size_t> a_suivre;
        const auto examine = [&](std::size_t k) {
            espece_convertie& s = especes_[k];
            if (s.ignoree || s.table == table_de_base) return;
            if (auto raison = terme_manquant(s)) {
                s.ignoree = true;
                ignore(s.ligne, s.nom_dat, std::move(*raison));
                a_suivre.push_back(k);
            }
        };
        for (std::size_t k = 0; k < especes_.size(); ++k)
            examine(k);
        if (a_suivre.empty()) return;
        const dependantes d = dependantes_des_especes();
        while (!a_suivre.empty()) {
            const std::size_t k = a_suivre.back();
            a_suivre.pop_back();
            for (std::size_t j = d.debut[k]; j < d.debut[k + 1]; ++j)
                examine(d.liste[j]);
        }
    }

    std::string identifiant_voulu(const espece_convertie& s) const {
        if (s.table == table_gazeuse) return s.nom_dat;
        if (s.table == table_minerale) return s.nom_dat + "(s)";
        std::string id;
        id.reserve(s.nom.corps.size() + 6);
        id += s.nom.corps;
        if (s.nom.charge != 0)
            ajoute_groupe_charge(id, s.nom.charge);
        else if (id != "H2O" && !id.ends_with("(aq)"))
            id += "(aq)";
        return id;
    }

    void nomme() {
        // Every species of the base, the gases included, differs from the others by more than
        // letter case: the check holds two identifiers that differ only in case for one. The
        // keys are views into the identifiers, which stay where they are from here on.
        cles_sans_casse cles;
        index_textes<char, hachage_sans_casse, egal_sans_casse> pris(especes_.size());
        // An identifier enters the index only when it is free.
        const auto prend = [&](const std::string& id) {
            return pris.ajoute(cles.cle(id), 0).second;
        };
        std::unordered_map<std::string, int, hachage_sans_casse, egal_sans_casse> suffixes;
        for (espece_convertie& s : especes_) {
            if (s.ignoree) continue;
            s.identifiant = identifiant_voulu(s);
            if (const auto refus = refus_valeur(s.identifiant, "L'identifiant", true,
                                                    sorte_valeur::identifiant)) {
                s.ignoree = true;
                ignore(s.ligne, s.nom_dat,
                       "l'identifiant « " + s.identifiant + " » ne peut pas être écrit");
                s.identifiant.clear();
                continue;
            }
            if (prend(s.identifiant)) continue;
            const std::string voulu = std::move(s.identifiant);
            // Each name taken again goes on from the last suffix it was given: thousands of
            // definitions of one name are numbered in one pass, not each from _2 again.
            int& k = suffixes[std::string(cles.cle(voulu))];
            for (k = std::max(k, 1) + 1;; ++k) {
                s.identifiant = voulu + "_" + std::to_string(k);
                if (prend(s.identifiant)) break;
            }
            r_.notes.push_back("Ligne " + std::to_string(s.ligne) + " : l'identifiant « " + voulu +
                               " » était déjà pris, « " + s.identifiant + " » l'a remplacé.");
        }
        // A species left out here takes along those formed from it.
        ignore_les_dependantes();
    }

    // Organic: a species of an organic group of the table, one whose atoms hold carbon bonded
    // to hydrogen (C and H, and fewer than three O per C, which leaves out carbonates and
    // bicarbonates), or one formed from an organic species.
    void classe() {
        for (espece_convertie& s : especes_) {
            if (s.ignoree || s.table != table_aqueuse) continue;
            reel c = 0, h = 0, o = 0;
            for (const auto& [x, n] : *s.atomes) {
                if (x == "C"sv) c = n;
                if (x == "H"sv) h = n;
                if (x == "O"sv) o = n;
            }
            if (!s.genre_ligand.empty() || (c > 0 && h > 0 && o < 3 * c)) s.table = table_organique;
        }
        // Then down every chain from the organic species, each species formed from one
        // organic too.
        std::vector<std::size_t> a_suivre;
        for (std::size_t k = 0; k < especes_.size(); ++k)
            if (!especes_[k].ignoree && especes_[k].table == table_organique) a_suivre.push_back(k);
        if (a_suivre.empty()) return;
        const dependantes d = dependantes_des_especes();
        while (!a_suivre.empty()) {
            const std::size_t k = a_suivre.back();
            a_suivre.pop_back();
            for (std::size_t j = d.debut[k]; j < d.debut[k + 1]; ++j) {
                espece_convertie& s = especes_[d.liste[j]];
                if (s.ignoree || s.table != table_aqueuse) continue;
                s.table = table_organique;
                a_suivre.push_back(d.liste[j]);
            }
        }
    }

    // The formula of `s` as the base writes it, into `f`.
    void texte_formule(const espece_convertie& s, std::string& f) const {
        f.clear();
        for (const auto& [x, n] : *s.atomes) {
            if (std::fabs(n) < 1e-12L) continue;
            f += x;
            if (n != 1) f += decimal(n);
        }
        ajoute_groupe_charge(
            f, s.table == table_minerale || s.table == table_gazeuse ? 0 : s.nom.charge);
    }

    reel masse(const atomes_t& a) const {
        reel m = 0;
        for (const auto& [x, n] : a) {
            const auto it = masses_.find(x);
            if (it != masses_.end()) m += n * it->second;
        }
        return m;
    }

    // Sub-type of an aqueous or base species: one element with a charge, cation_simple or
    // anion_simple; formed from two species or more besides H2O, H+ and O2, or by giving up
    // protons (a hydroxo complex), complexe; holding H and formed by taking up protons (or,
    // for a base species, neutral and holding H), acide; else molecule when neutral, ion.
    std::string_view sous_type(const espece_convertie& s) const {
        const int z = s.nom.charge;
        if (s.atomes->size() == 1 && z > 0) return "cation_simple";
        if (s.atomes->size() == 1 && z < 0) return "anion_simple";
        if (s.nom.corps == "H2O"sv) return "molecule";
        const bool hydrogene = std::any_of(s.atomes->begin(), s.atomes->end(),
                                           [](const auto& a) { return a.first == "H"sv; });
        std::size_t autres = 0;
        reel protons = 0;
        for (const terme_forme& t : s.termes) {
            if (t.numero == noms_especes::proton)
                protons = t.coefficient;
            else if (t.numero != noms_especes::h2o && t.numero != noms_especes::o2)
                ++autres;
        }
        if (s.table == table_de_base && z == 0 && hydrogene) return "acide";
        if (autres >= 2 || protons < 0) return "complexe";
        if (protons > 0 && hydrogene) return "acide";
        return z == 0 ? "molecule" : "ion";
    }

    // Family of an organic species: complexe when it holds another element than C, H, O, N, S;
    // else the family of its group; else alc without O or N, amid_amin with N, alcool with one
    // O per C at most, acide beyond.
    std::string_view genre(const espece_convertie& s) const {
        reel c = 0, o = 0, n = 0;
        for (const auto& [x, k] : *s.atomes) {
            if (x != "C" && x != "H" && x != "O" && x != "N" && x != "S") return "complexe";
            if (x == "C"sv) c = k;
            if (x == "O"sv) o = k;
            if (x == "N"sv) n = k;
        }
        if (!s.genre_ligand.empty()) return s.genre_ligand;
        if (n > 0) return "amid_amin";
        if (o == 0) return "alc";
        return o <= c ? "alcool" : "acide";
    }

    static std::string arrondi(reel x, reel pas) { return decimal(std::round(x / pas) * pas); }

    std::string ecrit(std::string_view date) {
        std::string l;
        // Some 320 bytes a species, and some 16 a pair (a value and its temperature): the text
        // grows once, without copying the megabyte it holds.
        const auto avec_loi = static_cast<std::size_t>(std::count_if(
            especes_.begin(), especes_.end(), [](const espece_convertie& s) { return s.loi; }));
        l.reserve(especes_.size() * 320 + avec_loi * grille_.size() * 16);
        ecrit_entete_base(l, 1, date);
        // A charged species without -dw has no conductivity item: the source gives none, and
        // a 0 would read as a value. The report says how many, once.
        auto conductivite = [&](const espece_convertie& s) -> std::string {
            if (s.nom.charge == 0) return "";
            ++r_.ions;
            const auto lambda = conductivite_de(s.nom.charge, s.dw);
            if (!lambda) {
                ++r_.conductivites_absentes;
                return "";
            }
            return arrondi(*lambda, 0.01L);
        };
        auto rayon = [](const espece_convertie& s) -> std::string {
            if (!s.gamma_a || *s.gamma_a <= 0 || s.nom.charge == 0) return "";
            return decimal(*s.gamma_a);
        };
        // The species in the order of the file: base, aqueous, mineral, organic, gaseous; sorted
        // in one pass over the list, which is larger than the processor's caches.
        constexpr entier ordre[] = {table_de_base, table_aqueuse, table_minerale, table_organique,
                                    table_gazeuse};
        std::array<std::vector<const espece_convertie*>, std::size(ordre)> par_table;
        for (const espece_convertie& s : especes_)
            if (!s.ignoree)
                for (std::size_t k = 0; k < std::size(ordre); ++k)
                    if (s.table == ordre[k]) par_table[k].push_back(&s);
        // One block record for all species: its strings and its vector of terms keep their
        // storage from one species to the next.
        nouvelle_espece_de_base de_base;
        for (const espece_convertie* e : par_table[0]) {
            const espece_convertie& s = *e;
            nouvelle_espece_de_base& b = de_base;
            b.identifiant = s.identifiant;
            b.mot_sous_type = sous_type(s);
            b.charge = s.nom.charge;
            b.conductivite = conductivite(s);
            b.rayon = rayon(s);
            const atomes_t& atomes = *s.atomes;
            b.atomes.resize(atomes.size());
            for (std::size_t k = 0; k < atomes.size(); ++k) {
                b.atomes[k].first = decimal(atomes[k].second);
                b.atomes[k].second = atomes[k].first;
            }
            b.masse_molaire = decimal(masse(atomes));
            b.representant = s.representant;
            ecrit_bloc_de_base(l, b);
            ++r_.base;
        }
        nouveau_bloc b;
        std::vector<std::pair<std::string, std::string>>& termes = b.termes;
        std::string enthalpie;
        for (std::size_t rang = 1; rang < std::size(ordre); ++rang)
            for (const espece_convertie* e : par_table[rang]) {
                const espece_convertie& s = *e;
                const entier table = s.table;
                termes.resize(s.termes.size());
                for (std::size_t k = 0; k < s.termes.size(); ++k) {
                    termes[k].first = decimal(s.termes[k].coefficient);
                    termes[k].second = especes_[s.termes[k].source].identifiant;
                }
                paires(s, decimal(s.log_k));
                texte_formule(s, b.formule);
                enthalpie.clear();
                if (s.enthalpie && std::isfinite(*s.enthalpie)) {
                    enthalpie = decimal_arrondi(*s.enthalpie, 6);
                    ++(s.enthalpie_declaree ? r_.enthalpies_declarees : r_.enthalpies_derivees);
                } else {
                    ++r_.enthalpies_absentes;
                }
                if (table == table_gazeuse) {
                    ecrit_bloc_gazeux(l, s.identifiant, b.formule, termes, paires_, enthalpie);
                } else {
                    b.table = s.table;
                    b.identifiant = s.identifiant;
                    b.mot_sous_type = s.table == table_aqueuse ? sous_type(s) : std::string_view();
                    b.mot_genre = s.table == table_organique ? genre(s) : std::string_view();
                    b.charge = 0;
                    b.conductivite.clear();
                    b.rayon.clear();
                    if (s.table != table_minerale) {
                        b.charge = s.nom.charge;
                        b.conductivite = conductivite(s);
                        b.rayon = rayon(s);
                    }
                    ecrit_nouveau_bloc(l, b, paires_, enthalpie);
                }
                ++(table == table_aqueuse     ? r_.aqueux
                   : table == table_minerale  ? r_.mineraux
                   : table == table_organique ? r_.organiques
                                              : r_.gazeux);
            }
        ecrit_fin_base(l);
        if (depuis_analytique_)
            r_.notes.push_back(std::to_string(depuis_analytique_) +
                               " log K pris de l'expression analytique à 298,15 K (pas de "
                               "log_k).");
        if (electrons_)
            r_.notes.push_back(std::to_string(electrons_) +
                               " réactions écrites avec e- : l'électron y est remplacé par ½ H2O "
                               "− H+ − ¼ O2(aq), avec log K(O2) = " +
                               decimal(log_k_o2_) + ".");
        if (enthalpies_perdues_)
            r_.notes.push_back(std::to_string(enthalpies_perdues_) +
                               " enthalpies non écrites : celle d'une expression ajoutée ou du "
                               "couple O2 manque.");
        return l;
    }

    const document& atomes_;
    rapport_phreeqc& r_;
    table_textes<reel> masses_;
    // The symbols of the atoms file, looked up for each element of each formula.
    index_textes<bool, hachage_texte, egal_court> symboles_;
    std::vector<espece_convertie> especes_;
    std::deque<atomes_t> atomes_de_base_; // of the base species, kept in place
    // By number of a species name: where it is in `especes_` (`absente` for none), the .dat
    // name of a species left out (which nothing formed from it can be), and, for the first
    // name of each formula, its atoms once read.
    const noms_especes* noms_ = nullptr;
    std::vector<std::size_t> index_;
    std::vector<std::optional<std::string>> exclues_;
    mutable std::vector<const lecture_atomes*> atomes_par_numero_;
    table_textes<expression_nommee> nommees_;
    mutable std::deque<lecture_atomes> lectures_; // kept in place
    atomes_t bilan_;
    std::vector<std::pair<std::uint32_t, reel>> termes_;
    std::vector<terme_forme> termes_formes_;
    reserve_en_blocs<terme_forme> reserve_formees_; // the terms of the formed species
    reel log_k_o2_ = log_k_o2_defaut;
    std::optional<std::string> refus_o2_; // why no electron can be replaced
    std::optional<reel> enthalpie_o2_;
    std::optional<loi_log_k> loi_o2_; // of the couple, per 4 electrons
    std::vector<temperature_grille> grille_;
    paires_log_k paires_; // of the species being written
    bool no_check_ = false;
    std::size_t depuis_analytique_ = 0, electrons_ = 0, enthalpies_perdues_ = 0;
};

} // namespace

conversion_phreeqc convertit_phreeqc(std::string_view texte_dat, const document& atomes,
                                     std::string_view date, const options_phreeqc& options) {
    conversion_phreeqc c;
    const dat_lu d = lit_dat(texte_dat);
    c.rapport.blocs_ignores = d.blocs_ignores;
    convertisseur conv(atomes, c.rapport);
    c.octets = conv.convertit(d, date, options);
    c.origines = conv.origines();
    std::stable_sort(c.rapport.ignorees.begin(), c.rapport.ignorees.end(),
                     [](const auto& a, const auto& b) { return a.ligne < b.ligne; });
    return c;
}

std::optional<reel> masse_molaire_phreeqc(const document& atomes, std::string_view formule) {
    rapport_phreeqc r;
    const convertisseur conv(atomes, r);
    const auto n = lit_nom_espece(formule);
    if (!n) return std::nullopt;
    const reel m = conv.masse_de(n->corps);
    if (m < 0) return std::nullopt;
    return m;
}

std::string ligne_conductivites_phreeqc(const rapport_phreeqc& r) {
    if (r.conductivites_absentes == 0) return "";
    // A base of no ion but H+ (a file with no species to convert) has a single one.
    if (r.conductivites_absentes == r.ions && r.ions == 1)
        return "Conductivités : la base PHREEQC n'en donne aucune (pas de -dw) ; la seule espèce "
               "chargée n'en a pas dans la base écrite (inconnue, pas nulle).\n";
    if (r.conductivites_absentes == r.ions)
        return "Conductivités : la base PHREEQC n'en donne aucune (pas de -dw) ; les " +
               std::to_string(r.ions) +
               " espèces chargées n'en ont pas dans la base écrite (inconnues, pas nulles).\n";
    const bool une = r.conductivites_absentes == 1;
    return "Conductivités : " + std::to_string(r.conductivites_absentes) + " des " +
           std::to_string(r.ions) + " espèces chargées " + (une ? "n'a" : "n'ont") +
           " pas de -dw dans la base PHREEQC ; " + (une ? "sa" : "leur") +
           " conductivité n'est pas écrite (inconnue, pas nulle).\n";
}

bool mot_reserve_phreeqc(std::string_view mot) {
    return mot_cle(mot).has_value() || option_de(mot) != option::aucune;
}

std::string texte_rapport_phreeqc(const rapport_phreeqc& r) {
    std::string t = "Espèces converties : " + std::to_string(r.converties()) + " (" +
                    std::to_string(r.base) + " de base, " + std::to_string(r.aqueux) +
                    " aqueuses, " + std::to_string(r.organiques) + " organiques, " +
                    std::to_string(r.mineraux) + " solides, " + std::to_string(r.gazeux) +
                    " gaz).\n";
    t += "Entrées non converties : " + std::to_string(r.ignorees.size()) + ".\n";
    std::string grille;
    for (const reel x : r.temperatures)
        grille += (grille.empty() ? "" : " ") + decimal(x);
    t += "Paires log K écrites hors 25 °C : " + std::to_string(r.paires) +
         " (températures : " + grille +
         " °C) ; laissées de côté : " + std::to_string(r.paires_laissees) + ".\n";
    t += "Enthalpies : " + std::to_string(r.enthalpies_declarees) + " données par la base, " +
         std::to_string(r.enthalpies_derivees) + " tirées de l'expression analytique, " +
         std::to_string(r.enthalpies_absentes) + " inconnues (non écrites).\n";
    t += ligne_conductivites_phreeqc(r);
    for (const auto& b : r.blocs_ignores)
        t += "Ligne " + std::to_string(b.ligne) + " : bloc " + b.mot_cle + " ignoré en entier.\n";
    for (const auto& e : r.ignorees)
        t += "Ligne " + std::to_string(e.ligne) + " : « " + e.nom +
             " » non convertie : " + e.raison + ".\n";
    if (!r.desaccords.empty())
        t += std::to_string(r.desaccords.size()) +
             " valeurs à 25 °C diffèrent de l'expression analytique de leur entrée (de plus de " +
             decimal(tolerance_log_k_phreeqc) + " en log K, de " +
             decimal(tolerance_enthalpie_phreeqc) + " kJ/mol en enthalpie) :\n";
    for (const auto& x : r.desaccords)
        t += "Ligne " + std::to_string(x.ligne) + " : « " + x.nom +
             " » : " + (x.enthalpie ? "enthalpie donnée " : "log K donné ") +
             decimal_arrondi(x.declaree, 4) + ", l'expression donne " +
             decimal_arrondi(x.expression, 4) + (x.enthalpie ? " kJ/mol.\n" : ".\n");
    for (const auto& n : r.notes)
        t += "Note : " + n + "\n";
    return t;
}

std::variant<std::vector<reel>, std::string> lit_temperatures_phreeqc(std::string_view liste) {
    std::vector<reel> t;
    std::size_t debut = 0;
    while (true) {
        const std::size_t virgule = std::min(liste.find(',', debut), liste.size());
        const std::string_view mot = sans_blancs(liste.substr(debut, virgule - debut));
        const auto x = lit_reel(mot);
        if (!x)
            return "« " + std::string(mot) +
                   " » n'est pas une température en °C (liste attendue : 0,25,60,100).";
        if (*x <= zero_absolu_celsius)
            return "La température " + std::string(mot) + " °C est sous le zéro absolu.";
        t.push_back(*x);
        if (virgule == liste.size()) return t;
        debut = virgule + 1;
    }
}

std::string nom_propose_phreeqc(std::string_view chemin_dat) {
    std::string_view nom = chemin_dat.substr(chemin_dat.find_last_of('/') + 1);
    if (const auto point = nom.rfind('.'); point != std::string_view::npos && point > 0)
        nom = nom.substr(0, point);
    return std::string(nom.empty() ? "phreeqc" : nom) + ".equ";
}

std::variant<rapport_phreeqc, message_utilisateur>
ouvre_base_phreeqc(document& doc, std::string_view texte_atomes, std::string_view octets_dat,
                   const std::string& nom_propose, const horloge& h,
                   const options_phreeqc& options) {
    document atomes;
    lit_atomes_texte(atomes, texte_atomes);
    conversion_phreeqc c = convertit_phreeqc(octets_dat, atomes, texte_date_heure(h()), options);
    if (c.rapport.converties() <= 3)
        // Every conversion writes H2O, H+ and O2, which the report counts.
        return message_utilisateur{"Aucune espèce de cette base PHREEQC n'a pu être convertie : "
                                   "elle n'aurait que H2O, H+ et O2, que toute conversion écrit.",
                                   "Base PHREEQC", texte_rapport_phreeqc(c.rapport)};
    const resultat_chargement r = charge_document_texte(doc, texte_atomes, c.octets);
    if (r.fatal()) {
        std::string detail =
            r.erreur ? "Ligne " + std::to_string(r.erreur->ligne) + " : " + r.erreur->message
                     : std::string();
        return message_utilisateur{"La base convertie ne se lit pas.", "Base PHREEQC", detail};
    }
    doc.nom_fichier_base = nom_propose;
    // The conversion is the base's first version: its first save writes version 1.
    doc.version_base = 0;
    // Never saved: the window asks where before writing it, and closing asks first.
    doc.revision = ++doc.derniere_revision;
    return std::move(c.rapport);
}

} // namespace kelvarin
