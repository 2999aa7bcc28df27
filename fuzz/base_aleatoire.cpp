/*
 * Writes the text of a base straight into one string, every variable choice being drawn from the
 * byte reader. The base species come first and fill a list of names and charges; each formed
 * species then takes its reaction terms from that list and, unless it is a gas, joins it. A
 * reaction can therefore name only what is already written. Draws follow the order of the
 * statements, so moving, adding or skipping one changes what all later bytes mean.
 */
#include "base_aleatoire.hpp"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin::fuzz {

namespace {

// The views point to string literals, so entries can be copied freely. An empty conductivite or
// rayon makes bloc_base leave out the whole item.
struct espece_de_base {
    std::string_view identifiant, sous_type;
    int charge;
    std::string_view conductivite; ///< "" for a neutral species
    std::string_view atomes;       ///< the lines of the atom list, count then symbol
    std::string_view masse, representant, rayon;
};

// Values of the demo base, so that formulas typed while editing balance against them.
constexpr std::array<espece_de_base, 7> bases = {{
    {"H2O", "molecule", 0, "", "2\nH\n1\nO", "18.015", "O", ""},
    {"H[+]", "cation_simple", 1, "349.6", "1\nH", "1.008", "H", "9"},
    {"O2(aq)", "molecule", 0, "", "2\nO", "31.998", "O", ""},
    {"Na[+]", "cation_simple", 1, "49.95", "1\nNa", "22.98976928", "Na", "4.08"},
    {"Cl[-]", "anion_simple", -1, "76.35", "1\nCl", "35.45", "Cl", "3.63"},
    {"Ca[2+]", "cation_simple", 2, "119", "1\nCa", "40.078", "Ca", "5"},
    {"CO3[2-]", "ion", -2, "143.5", "1\nC\n3\nO", "60.008", "C", "5.4"},
}};

// Names shared by the formed species: the same name in two tables, a base species' name, the
// formula of another species, names that differ only by letter case.
constexpr std::array<std::string_view, 12> noms = {"A",       "B",      "a",        "NaCl",
                                                   "NaCl(s)", "Na[+]",  "Cl[-]",    "CaCO3(s)",
                                                   "X[+]",    "CO2(g)", "NaCO3[-]", "CaCl[+]"};
// Several of these are also identifiers in noms, such as "NaCl" and "Na[+]", so one text can be
// both a name and a formula.
constexpr std::array<std::string_view, 7> formules_brutes = {"NaCl",     "CaCO3",   "CO2",  "A",
                                                             "NaCO3[-]", "CaCl[+]", "Na[+]"};
constexpr std::array<std::string_view, 4> synonymes = {"sel", "Sel de table", "é à", "A"};
// texte goes into the reaction and valeur into the charge sum, so the two must state the same
// number.
struct coefficient {
    std::string_view texte;
    double valeur;
};
// "1" stands twice, so two of the six indexes give it.
constexpr std::array<coefficient, 6> coefficients = {
    {{"1", 1}, {"2", 2}, {"-1", -1}, {"0.5", 0.5}, {"-2", -2}, {"1", 1}}};
constexpr std::array<std::string_view, 6> sous_types = {"complexe",     "acide",    "cation_simple",
                                                        "anion_simple", "molecule", "ion"};
constexpr std::array<std::string_view, 8> genres = {
    "acide", "aminoacide", "amid_amin", "alcool", "alc", "benzene", "complexe", "aldehyd_cetone"};

void ligne(std::string& t, std::string_view l) {
    t += l;
    t += '\n';
}

// valeur may span several lines: "2\nH\n1\nO" puts four lines between the tags.
void item(std::string& t, std::string_view balise, std::string_view valeur) {
    t += '<';
    t += balise;
    t += ">\n";
    ligne(t, valeur);
    t += "</";
    t += balise;
    t += ">\n";
}

template <std::size_t N>
std::string_view parmi(lecteur_octets& l, const std::array<std::string_view, N>& choix) {
    return choix[l.parmi(N)];
}

void bloc_base(std::string& t, const espece_de_base& e) {
    ligne(t, "<Element>");
    item(t, "Identifiant", e.identifiant);
    item(t, "Typegenerique", "de_base");
    item(t, "Soustype", e.sous_type);
    item(t, "Charge", std::to_string(e.charge));
    if (!e.conductivite.empty()) item(t, "Conductivite", e.conductivite);
    item(t, "Atomes constitutifs", e.atomes);
    item(t, "Massemolaire", e.masse);
    item(t, "Representant de l'element", e.representant);
    if (!e.rayon.empty()) item(t, "Rayon", e.rayon);
    ligne(t, "</Element>");
}

// The charge stays unrounded here, so that reactions built on this species add up the exact sum.
struct referencable {
    std::string identifiant;
    double charge;
};

// The order must match mots in bloc_forme, which is indexed by these values, and the count must
// match the draw of 4 there.
enum genre_espece { aqueuse, solide, gazeuse, organique };

void thermo(std::string& t, lecteur_octets& l, bool enthalpie) {
    // The third shape stops at 0 and is the list without 25.
    static constexpr std::array<std::string_view, 5> listes = {"-1.5\n25", "3\n0\n2.5\n25", "3\n0",
                                                               "", "4\n25\n-7\n50"};
    ligne(t, "<Thermo>");
    // The fourth shape has no list at all: the edits must add one where the reader takes it.
    if (const std::string_view liste = parmi(l, listes); !liste.empty()) {
        ligne(t, "<Log K>");
        ligne(t, liste);
        ligne(t, "</Log K>");
    }
    if (enthalpie) item(t, "Enthalpie", "-4.6");
    ligne(t, "</Thermo>");
}

// referencables must not be empty, since a term is picked by index; the three species present in
// every base ensure it.
void bloc_forme(std::string& t, lecteur_octets& l, std::vector<referencable>& referencables) {
    const auto genre = static_cast<genre_espece>(l.parmi(4));
    const std::string_view identifiant = parmi(l, noms);
    const std::size_t nombre_termes = 1 + l.parmi(3);
    std::vector<std::pair<std::string_view, std::string>> termes;
    double charge = 0;
    for (std::size_t k = 0; k < nombre_termes; ++k) {
        const referencable& r = referencables[l.parmi(referencables.size())];
        const coefficient& c = coefficients[l.parmi(coefficients.size())];
        termes.emplace_back(c.texte, r.identifiant);
        // One Ca[2+] and two Cl[-] give 1 * 2 + 2 * -1 = 0. The same species may be drawn for
        // several terms, and each counts.
        charge += c.valeur * r.charge;
    }
    // One byte holds all the switches. Bit 8 means conductivity for a charged aqueous or organic
    // species but density for a solid; bit 32 goes to thermo.
    const unsigned options = l.octet();
    // std::lround rounds halves away from zero: half an H[+] gives 0.5, written as 1.
    const int charge_entiere = genre == solide ? 0 : static_cast<int>(std::lround(charge));

    ligne(t, "<Element>");
    item(t, "Identifiant", identifiant);
    static constexpr std::array<std::string_view, 4> mots = {"aqueux", "mineral", "gazeux",
                                                             "organique"};
    item(t, "Typegenerique", mots[genre]);
    if (options & 1) item(t, "Synonyme", parmi(l, synonymes));
    if (genre == aqueuse || genre == organique) {
        // Only the selected side of ?: is evaluated, so a single draw is made for either kind.
        if (options & 2)
            item(t, genre == aqueuse ? "Soustype" : "Genre",
                 genre == aqueuse ? parmi(l, sous_types) : parmi(l, genres));
        // A nonzero charge is always written; bit 64 also writes an explicit 0, so neutral species
        // occur with and without the item.
        if (charge_entiere != 0 || options & 64) item(t, "Charge", std::to_string(charge_entiere));
        if (charge_entiere != 0 && options & 8) item(t, "Conductivite", "44.5");
        if (options & 4) item(t, "Formulebrute", parmi(l, formules_brutes));
        if (options & 16) item(t, "Rayon", "4");
    } else if (genre == solide) {
        if (options & 4) item(t, "Formulebrute", parmi(l, formules_brutes));
        if (options & 8) item(t, "Massevolumique", "2.71");
    } else if (options & 4) {
        // The gases' own shape: a space in the tag and no closing line.
        ligne(t, "<Formule brute>");
        ligne(t, parmi(l, formules_brutes));
    }
    ligne(t, "<Composition>");
    for (const auto& [c, terme] : termes) {
        ligne(t, c);
        ligne(t, terme);
    }
    ligne(t, "</Composition>");
    thermo(t, l, options & 32);
    ligne(t, "</Element>");
    // Nothing is formed from a gas.
    if (genre != gazeuse) referencables.push_back({std::string(identifiant), charge});
}

} // namespace

std::string base_aleatoire(lecteur_octets& l) {
    std::string t = "<Version>\n1\n</Version>\n<Date>\n15-12-26 10:00:00\n</Date>\n<Base>\n";
    std::vector<referencable> referencables;
    // The low four bits select the optional species: 5, binary 0101, keeps Na[+] and Ca[2+].
    const unsigned presentes = l.octet();
    for (std::size_t k = 0; k < bases.size(); ++k) {
        // H2O, H[+] and O2(aq) are in every base: the reaction builder offers them.
        if (k >= 3 && !(presentes >> (k - 3) & 1)) continue;
        bloc_base(t, bases[k]);
        referencables.push_back({std::string(bases[k].identifiant), double(bases[k].charge)});
    }
    // From 0 to 8, so a base may hold no formed species at all.
    const std::size_t formees = l.parmi(9);
    for (std::size_t k = 0; k < formees; ++k)
        bloc_forme(t, l, referencables);
    ligne(t, "</Base>");
    return t;
}

} // namespace kelvarin::fuzz
