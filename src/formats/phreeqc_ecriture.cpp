#include "formats/phreeqc_ecriture.hpp"

#include "chem/formule_brute.hpp"
#include "chem/temperature.hpp"
#include "formats/phreeqc.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>

namespace kelvarin {

namespace {

constexpr reel faraday = 96485.33212L; // C/mol

// A double as the fewest digits that read back as it: the analytic coefficients need all of
// theirs, as they cancel each other over several orders of magnitude.
std::string double_exact(reel x) {
    std::array<char, 32> t{};
    const auto fin = std::to_chars(t.data(), t.data() + t.size(), static_cast<double>(x)).ptr;
    return std::string(t.data(), fin);
}

using atomes_texte = std::vector<std::pair<std::string, reel>>;

// The real atoms of a composition (its charge left apart); nullopt when one of them is no
// element of the table or a count is not positive.
std::optional<atomes_texte> atomes_de(const document& doc, const array_composeurs_atomiques& c) {
    atomes_texte a;
    for (const composeur_atomique& x : c) {
        // A count that the terms cancel ("Ca[+]" less "Ca[2+]") is no atom.
        if (x.numero_atome == numero_charge || x.nombre == 0) continue;
        if (x.numero_atome < 1 || x.numero_atome > taille_table_periodique || !(x.nombre > 0))
            return std::nullopt;
        const std::string& symbole = doc.table_periodique[x.numero_atome - 1].symbole;
        if (symbole.empty()) return std::nullopt;
        a.emplace_back(symbole, x.nombre);
    }
    if (a.empty()) return std::nullopt;
    return a;
}

reel charge_de(const array_composeurs_atomiques& c) {
    for (const composeur_atomique& x : c)
        if (x.numero_atome == numero_charge) return x.nombre;
    return 0;
}

std::string formule_de(const atomes_texte& a) {
    std::string f;
    for (const auto& [x, n] : a) {
        f += x;
        if (n != 1) f += decimal(n);
    }
    return f;
}

// A formula as a .dat may name a species: elements and groups, counts, parentheses and the ":"
// of hydration water, starting with an element or a group; no charge, blank or sign.
bool corps_lisible(std::string_view c) {
    if (c.empty() || !(majuscule_ascii(c[0]) || c[0] == '(')) return false;
    return std::all_of(c.begin(), c.end(), [](char x) {
        return majuscule_ascii(x) || minuscule_ascii_lettre(x) || chiffre_ascii(x) || x == '_' ||
               x == '(' || x == ')' || x == '.' || x == ':';
    });
}

// The names of a formula that look like elements: a capital, then lower-case letters or "_".
std::vector<std::string> elements_nommes(std::string_view c) {
    std::vector<std::string> e;
    for (std::size_t i = 0; i < c.size();) {
        if (!majuscule_ascii(c[i])) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < c.size() && (minuscule_ascii_lettre(c[j]) || c[j] == '_'))
            ++j;
        std::string x(c.substr(i, j - i));
        if (std::find(e.begin(), e.end(), x) == e.end()) e.push_back(std::move(x));
        i = j;
    }
    return e;
}

std::string_view sans_suffixe(std::string_view t, std::string_view suffixe) {
    if (t.size() > suffixe.size() && t.ends_with(suffixe)) t.remove_suffix(suffixe.size());
    return t;
}

// `id` without the "_2" that a conversion adds to an identifier already taken ("Hf(g)_2" for
// the second of HF(g) and Hf(g)): written again under its first name, the .dat converts back to
// the same identifier.
std::string_view sans_renumerotation(std::string_view id) {
    const auto souligne = id.rfind('_');
    if (souligne == std::string_view::npos || souligne + 1 == id.size()) return id;
    const std::string_view n = id.substr(souligne + 1), avant = id.substr(0, souligne);
    if (!std::all_of(n.begin(), n.end(), chiffre_ascii) || n[0] == '0') return id;
    for (const std::string_view fin : {"(g)", "(s)", "(aq)", "]"})
        if (avant.ends_with(fin)) return avant;
    return id;
}

// `n` as a species of the .dat writes its charge: "+2", "-", nothing for none.
std::string avec_charge(std::string corps, entier charge) {
    if (charge != 0) {
        corps += charge > 0 ? '+' : '-';
        if (std::abs(charge) != 1) corps += std::to_string(std::abs(charge));
    }
    return corps;
}

// What every formed species shares, whatever its table.
struct formee {
    entier table = table_aucune;
    std::size_t position = 0; // 0-based, in its table
    const std::string* identifiant = nullptr;
    const nom_compact* formule_brute = nullptr;
    const array_composeurs* composeurs = nullptr;
    const array_composeurs_atomiques* composition = nullptr;
    const array_paires_log_k* paires = nullptr;
    reel log_k = 0, enthalpie = 0, rayon = 0, conductivite = 0;
    bool enthalpie_connue = false;
    entier charge = 0;
};

class redacteur {
  public:
    redacteur(const document& doc, rapport_ecriture_phreeqc& r) : doc_(doc), r_(r) {
        for (std::size_t k = 0; k < masses_.size(); ++k) {
            const std::string& l = doc.table_periodique[k].libelle;
            if (const auto tiret = l.rfind(" - "); tiret != std::string::npos)
                masses_[k] = lit_reel(l.substr(tiret + 3));
        }
        noms_[table_de_base].resize(doc.table_base.size());
        for (const element_aqueux& s : doc.table_aqueux)
            ajoute(table_aqueuse, s, s.charge, s.rayon, s.conductivite);
        for (const element_organique& s : doc.table_organiques)
            ajoute(table_organique, s, s.charge, s.rayon, s.conductivite);
        for (const element_mineral& s : doc.table_mineraux)
            ajoute(table_minerale, s, 0, 0, 0);
        for (const element_gazeux& s : doc.table_gazeux)
            ajoute(table_gazeuse, s, 0, 0, 0);
        for (const entier t : {table_aqueuse, table_organique, table_minerale, table_gazeuse})
            noms_[t].resize(comptes_[t]);
    }

    std::string ecrit(std::string_view nom_base) {
        nomme_les_especes_de_base();
        for (formee& f : formees_)
            nomme(f);
        laisse_les_dependantes();
        std::string t;
        t.reserve(doc_.table_base.size() * 80 + formees_.size() * 200);
        t += "# Base PHREEQC écrite par Kelvarin depuis « ";
        for (const char c : nom_base)
            t += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        t += " » (version " + std::to_string(doc_.version_base) + ").\n";
        ecrit_maitres(t);
        ecrit_solution(t);
        ecrit_phases(t);
        t += "END\n";
        std::sort(r_.temperatures.begin(), r_.temperatures.end());
        r_.temperatures.erase(std::unique(r_.temperatures.begin(), r_.temperatures.end()),
                              r_.temperatures.end());
        if (!r_.temperatures.empty()) {
            std::string liste;
            for (const reel x : r_.temperatures)
                liste += (liste.empty() ? "" : ",") + decimal(x);
            t.insert(t.find('\n') + 1, "# Températures des paires : " + liste + " (°C).\n");
        }
        return t;
    }

  private:
    template <typename E>
    void ajoute(entier table, const E& s, entier charge, reel rayon, reel conductivite) {
        formee f;
        f.table = table;
        f.position = comptes_[table];
        f.identifiant = &s.identifiant;
        f.formule_brute = &s.formule_brute;
        f.composeurs = &s.composeurs;
        f.composition = &s.composition_atomique;
        f.paires = &s.paires_log_k;
        f.log_k = s.log_k;
        f.enthalpie = s.enthalpie;
        f.enthalpie_connue = s.enthalpie_connue;
        f.charge = charge;
        f.rayon = rayon;
        f.conductivite = conductivite;
        formees_.push_back(f);
        ++comptes_[table];
    }

    void laisse(entier table, std::size_t position, const std::string& identifiant,
                std::string raison) {
        noms_[table][position].clear();
        r_.non_exportees.push_back({identifiant, std::move(raison)});
    }

    // The .dat name of a species of the solution, from the first of `candidats` that reads as
    // its formula and is free; else the formula within parentheses, as often as needed.
    // A species that a conversion renamed "MnO4[-]_2" was defined twice by its .dat, and is
    // written twice again under its one name (`double`), as PHREEQC knows it.
    std::optional<std::string> nom_en_solution(std::initializer_list<std::string_view> candidats,
                                               const array_composeurs_atomiques& composition,
                                               const atomes_texte& atomes, entier charge,
                                               const std::string* double_de = nullptr) {
        const std::string formule = formule_de(atomes);
        std::string premier;
        for (const std::string_view c : candidats) {
            if (!est_formule_de(c, composition)) continue;
            if (premier.empty()) premier = c;
            if (double_de) {
                r_.notes.push_back("« " + *double_de + " » garde le nom " +
                                   avec_charge(std::string(c), charge) +
                                   " d'une espèce définie avant elle : PHREEQC ne retient que "
                                   "la dernière définition.");
                return avec_charge(std::string(c), charge);
            }
            if (pris_.insert(avec_charge(std::string(c), charge)).second)
                return avec_charge(std::string(c), charge);
        }
        if (!masse_de(composition)) return std::nullopt;
        // Two species of one formula and charge (isomers, or a name that is no formula): the
        // parentheses keep the atoms and make the name another.
        std::string c = premier.empty() ? formule : premier;
        while (!pris_.insert(avec_charge(c, charge)).second)
            c = "(" + c + ")";
        return avec_charge(c, charge);
    }

    // True when `c` is a formula of the atoms of `composition`, read as a .dat reads it. Most
    // are plain elements and counts, which the brute formula's own reader compares atom for
    // atom; the others (parentheses, hydration water, groups such as Benzoate) by their molar
    // mass, which the .dat's reader gives.
    bool est_formule_de(std::string_view c, const array_composeurs_atomiques& composition) const {
        if (!corps_lisible(c)) return false;
        bool simple = true;
        for (std::size_t i = 1; i < c.size(); ++i)
            if (c[i] == '(' || c[i] == ')' || c[i] == ':' || c[i] == '_' ||
                (minuscule_ascii_lettre(c[i]) && (chiffre_ascii(c[i - 1]) || c[i - 1] == '.')))
                simple = false;
        array_composeurs_atomiques lue;
        if (simple && analyse_formule_brute(doc_, c, lue))
            return atomes_seuls(lue) == atomes_seuls(composition);
        const auto masse = masse_de(composition);
        const auto m = masse ? masse_molaire_phreeqc(doc_, c) : std::nullopt;
        return m && std::fabs(*m - *masse) <= 1e-9L * std::max<reel>(1, *masse);
    }

    static std::vector<std::pair<entier, reel>> atomes_seuls(const array_composeurs_atomiques& c) {
        std::vector<std::pair<entier, reel>> a;
        for (const composeur_atomique& x : c)
            if (x.numero_atome != numero_charge && x.nombre != 0)
                a.emplace_back(x.numero_atome, x.nombre);
        std::sort(a.begin(), a.end());
        return a;
    }

    // The molar mass of a composition, with the masses the atoms file's labels carry
    // ("Calcium - 40.078"), as the .dat's reader takes them.
    std::optional<reel> masse_de(const array_composeurs_atomiques& c) const {
        reel m = 0;
        for (const composeur_atomique& x : c) {
            if (x.numero_atome == numero_charge || x.nombre == 0) continue;
            if (x.numero_atome < 1 || x.numero_atome > taille_table_periodique) return std::nullopt;
            // An element whose label gives no mass weighs nothing, as for the .dat's reader.
            m += x.nombre * masses_[x.numero_atome - 1].value_or(0);
        }
        return m;
    }

    void note_nom(const std::string& identifiant, const std::string& nom) {
        if (nom != identifiant) r_.noms.push_back({identifiant, nom});
    }

    void nomme_les_especes_de_base() {
        pris_ = {"H2O", "H+", "O2", "e-"};
        std::unordered_set<std::string> elements = {"H", "O", "E"};
        // H2O, H+ and O2 are the .dat's own, whatever their identifiers.
        struct propre {
            const char* nom;
            entier charge;
            atomes_texte atomes;
        };
        const propre propres[] = {
            {"H2O", 0, {{"H", 2}, {"O", 1}}}, {"H+", 1, {{"H", 1}}}, {"O2", 0, {{"O", 2}}}};
        for (std::size_t k = 0; k < doc_.table_base.size(); ++k) {
            const element_base& b = doc_.table_base[k];
            auto atomes = atomes_de(doc_, b.composition_atomique);
            if (!atomes) continue;
            std::sort(atomes->begin(), atomes->end());
            for (const propre& p : propres)
                if (!propres_.contains(p.nom) && b.charge == p.charge && *atomes == p.atomes) {
                    propres_[p.nom] = k;
                    noms_[table_de_base][k] = p.nom;
                    note_nom(b.identifiant, p.nom);
                }
        }
        for (std::size_t k = 0; k < doc_.table_base.size(); ++k) {
            const element_base& b = doc_.table_base[k];
            if (!noms_[table_de_base][k].empty()) continue;
            const auto atomes = atomes_de(doc_, b.composition_atomique);
            if (!atomes) {
                laisse(table_de_base, k, b.identifiant,
                       "sa composition n'est pas faite d'éléments de la table");
                continue;
            }
            const std::string_view id = sans_renumerotation(b.identifiant);
            const std::string_view corps = b.charge != 0
                                               ? sans_suffixe(id, groupe_charge_texte(b.charge))
                                               : sans_suffixe(id, "(aq)");
            const auto nom = nom_en_solution({corps}, b.composition_atomique, *atomes, b.charge);
            if (!nom) {
                laisse(table_de_base, k, b.identifiant, "sa formule ne s'écrit pas en PHREEQC");
                continue;
            }
            // Its element: a group the formula names (Benzoate, Sg), else an element of it
            // other than H and O, which the first three hold; one base species each.
            std::string element;
            const std::vector<std::string> noms =
                elements_nommes(sans_suffixe(*nom, avec_charge("", b.charge)));
            for (const bool groupe : {true, false})
                for (const std::string& x : noms)
                    if (element.empty() && (doc_.cherche_atome(x) == 0) == groupe &&
                        !elements.contains(x))
                        element = x;
            if (element.empty()) {
                pris_.erase(*nom);
                laisse(table_de_base, k, b.identifiant,
                       "chacun de ses éléments a déjà son espèce principale ; PHREEQC n'en "
                       "admet qu'une par élément");
                continue;
            }
            elements.insert(element);
            noms_[table_de_base][k] = *nom;
            note_nom(b.identifiant, *nom);
            maitres_.push_back({element, k});
        }
    }

    void nomme(formee& f) {
        std::string& nom = noms_[f.table][f.position];
        // The terms of positive coefficient make the side the species is formed from.
        if (std::none_of(f.composeurs->begin(), f.composeurs->end(),
                         [](const composeur& c) { return c.coefficient > 0; })) {
            laisse(f.table, f.position, *f.identifiant,
                   f.composeurs->empty() ? "elle n'a pas de réaction de formation"
                                         : "sa réaction ne la forme d'aucun terme de coefficient "
                                           "positif");
            return;
        }
        const auto atomes = atomes_de(doc_, *f.composition);
        if (!atomes) {
            laisse(f.table, f.position, *f.identifiant,
                   "sa composition n'est pas faite d'éléments de la table");
            return;
        }
        const std::string_view id = sans_renumerotation(*f.identifiant);
        if (f.table == table_aqueuse || f.table == table_organique) {
            if (charge_de(*f.composition) != f.charge) {
                laisse(f.table, f.position, *f.identifiant,
                       "sa réaction n'est pas équilibrée en charge (" +
                           decimal(charge_de(*f.composition)) + " pour une charge de " +
                           std::to_string(f.charge) + ")");
                return;
            }
            const std::string_view corps = f.charge != 0
                                               ? sans_suffixe(id, groupe_charge_texte(f.charge))
                                               : sans_suffixe(id, "(aq)");
            const std::string_view brute =
                sans_suffixe(*f.formule_brute, groupe_charge_texte(f.charge));
            const bool double_ =
                id != *f.identifiant && pris_.contains(avec_charge(std::string(corps), f.charge));
            const auto n = nom_en_solution({corps, brute}, *f.composition, *atomes, f.charge,
                                           double_ ? f.identifiant : nullptr);
            if (!n) {
                laisse(f.table, f.position, *f.identifiant, "sa formule ne s'écrit pas en PHREEQC");
                return;
            }
            nom = *n;
        } else {
            if (charge_de(*f.composition) != 0) {
                laisse(f.table, f.position, *f.identifiant,
                       "la phase porte une charge, que PHREEQC n'admet pas");
                return;
            }
            nom = nom_de_phase(id, *f.identifiant, f.table == table_gazeuse);
            formules_[&f] = est_formule_de(*f.formule_brute, *f.composition) ? f.formule_brute->str()
                                                                             : formule_de(*atomes);
        }
        note_nom(*f.identifiant, nom);
    }

    // A phase's name: its identifier without the conversion's "_2" (the very name of the
    // phase before it, when that one holds it: the .dat defined it twice), a solid's without
    // "(s)", its bytes that a .dat cannot hold (blanks, separators, comment marks, what is not
    // ASCII) as "_", set apart from keywords and options, a gas's ending in "(g)" and no
    // solid's, unique.
    std::string nom_de_phase(std::string_view premier, const std::string& id, bool gaz) {
        std::string nom = nom_de_phase(premier, gaz, 0);
        if (premier != id && phases_prises_.contains(nom)) {
            // "Calcite(s)_2": a phase its .dat defined twice, written twice again.
            r_.notes.push_back("« " + id + " » garde le nom " + nom +
                               " d'une phase définie avant elle : PHREEQC ne retient que la "
                               "dernière définition.");
            return nom;
        }
        for (int k = 2; phases_prises_.contains(nom); ++k)
            nom = nom_de_phase(premier, gaz, k);
        phases_prises_.insert(nom);
        return nom;
    }

    static std::string nom_de_phase(std::string_view id, bool gaz, int numero) {
        const std::string_view fin = gaz ? "(g)" : "(s)";
        // A gas keeps its own ending's case ("CO2(G)"): the name converts back to its identifier.
        std::string fin_gaz(fin);
        if (id.size() > 3 && minuscules_ascii(id.substr(id.size() - 3)) == fin) {
            fin_gaz = id.substr(id.size() - 3);
            id.remove_suffix(3);
        }
        std::string base;
        for (std::size_t i = 0; i < id.size(); ++i) {
            const auto c = static_cast<unsigned char>(id[i]);
            if (c >= 0x80) {
                // One "_" for a whole UTF-8 character.
                while (i + 1 < id.size() && (static_cast<unsigned char>(id[i + 1]) & 0xC0) == 0x80)
                    ++i;
                base += '_';
            } else if (c <= ' ' || c == 0x7F ||
                       std::string_view(",;#=\"'\\").find(static_cast<char>(c)) !=
                           std::string_view::npos) {
                base += '_';
            } else {
                base += static_cast<char>(c);
            }
        }
        if (base.empty() || base[0] == '-' || base[0] == '+') base = "P" + base;
        if (!gaz && base.size() >= 3 && minuscules_ascii(base.substr(base.size() - 3)) == "(g)")
            base += "_s";
        if (mot_reserve_phreeqc(base)) base += "_";
        if (numero) base += "_" + std::to_string(numero);
        return gaz ? base + fin_gaz : base;
    }

    const std::string& nom_de(const composeur& c) const {
        static const std::string aucun;
        if (c.categorie < table_de_base || c.categorie > table_organique || c.indice < 1 ||
            static_cast<std::size_t>(c.indice) > noms_[c.categorie].size())
            return aucun;
        return noms_[c.categorie][c.indice - 1];
    }

    // A species formed from one left out, or from a solid, is left out too, until nothing
    // changes.
    void laisse_les_dependantes() {
        for (bool change = true; change;) {
            change = false;
            for (formee& f : formees_) {
                if (noms_[f.table][f.position].empty()) continue;
                for (const composeur& c : *f.composeurs) {
                    std::string raison;
                    if (c.categorie == table_minerale)
                        raison = "formée du solide « " + c.identifiant +
                                 " » : une réaction de PHREEQC ne nomme que des espèces en "
                                 "solution";
                    else if (nom_de(c).empty())
                        raison = "formée de « " + c.identifiant + " », qui n'est pas exportée";
                    else
                        continue;
                    laisse(f.table, f.position, *f.identifiant, std::move(raison));
                    change = true;
                    break;
                }
            }
        }
    }

    void ecrit_maitres(std::string& t) {
        t += "SOLUTION_MASTER_SPECIES\n";
        const auto masse = [this](std::string_view f) {
            return decimal(masse_molaire_phreeqc(doc_, f).value_or(0));
        };
        const auto masse_espece = [this, &masse](const char* nom, std::string_view f) {
            const auto it = propres_.find(nom);
            return it != propres_.end() ? decimal(doc_.table_base[it->second].masse_molaire)
                                        : masse(f);
        };
        t += "H\tH+\t-1\t" + masse_espece("H+", "H") + "\t" + masse("H") + "\n";
        t += "H(1)\tH+\t-1\t" + masse_espece("H+", "H") + "\n";
        t += "E\te-\t0\t0\t0\n";
        t += "O\tH2O\t0\t" + masse_espece("H2O", "H2O") + "\t" + masse("O") + "\n";
        t += "O(0)\tO2\t0\t" + masse("O2") + "\n";
        t += "O(-2)\tH2O\t0\t" + masse_espece("H2O", "H2O") + "\n";
        // The alkalinity PHREEQC's own databases give these master species.
        constexpr std::pair<std::string_view, int> alcalinites[] = {
            {"CO3-2", 2}, {"HCO3-", 1}, {"PO4-3", 2}};
        for (const auto& [element, k] : maitres_) {
            const element_base& b = doc_.table_base[k];
            const std::string& nom = noms_[table_de_base][k];
            int alcalinite = 0;
            for (const auto& [n, a] : alcalinites)
                if (n == nom) alcalinite = a;
            t += element + "\t" + nom + "\t" + std::to_string(alcalinite) + "\t" +
                 decimal(b.masse_molaire) + "\t" + masse(element) + "\n";
            ++r_.maitres;
        }
    }

    static void ecrit_activite(std::string& t, reel rayon, reel conductivite, entier charge) {
        if (rayon > 0) t += "\t-gamma\t" + decimal(rayon) + "\t0\n";
        if (conductivite > 0 && charge != 0) {
            // The Nernst-Einstein relation that gave the conductivity from the diffusion
            // coefficient: λ = z²F²D/(RT), λ in 0.1 mS·m²/mol.
            const reel z = charge;
            const reel dw = conductivite * 1e-4L * constante_gaz_parfaits * kelvin_25 /
                            (z * z * faraday * faraday);
            t += "\t-dw\t" + double_exact(dw) + "\n";
        }
    }

    void ecrit_solution(std::string& t) {
        t += "\nSOLUTION_SPECIES\n";
        const auto identite = [&](std::string_view nom, const element_base* b) {
            t += std::string(nom) + " = " + std::string(nom) + "\n";
            if (b) ecrit_activite(t, b->rayon, b->conductivite, b->charge);
        };
        const auto base = [this](const char* nom) -> const element_base* {
            const auto it = propres_.find(nom);
            return it == propres_.end() ? nullptr : &doc_.table_base[it->second];
        };
        identite("H+", base("H+"));
        identite("e-", nullptr);
        identite("H2O", base("H2O"));
        for (const auto& m : maitres_)
            identite(noms_[table_de_base][m.second], &doc_.table_base[m.second]);
        // The O2 couple of phreeqc.dat: the base's reactions name O2 itself, and no electron.
        t += "2 H2O = O2 + 4 H+ + 4 e-\n\tlog_k\t-86.08\n";
        for (const formee& f : formees_)
            if ((f.table == table_aqueuse || f.table == table_organique) &&
                !noms_[f.table][f.position].empty()) {
                ecrit_formee(t, f, false);
                ++r_.en_solution;
            }
    }

    void ecrit_phases(std::string& t) {
        t += "\nPHASES\n";
        for (const entier table : {table_minerale, table_gazeuse})
            for (const formee& f : formees_)
                if (f.table == table && !noms_[f.table][f.position].empty()) {
                    t += noms_[f.table][f.position] + "\n\t";
                    ecrit_formee(t, f, true);
                    ++(table == table_minerale ? r_.mineraux : r_.gaz);
                }
    }

    // The reaction and the values of `f`: an association written with the species first on
    // the right, a phase by its dissolution, whose log K and enthalpy change sign.
    void ecrit_formee(std::string& t, const formee& f, bool phase) {
        const std::string& nom = noms_[f.table][f.position];
        std::string gauche = phase ? formules_.at(&f) : std::string(), droite = phase ? "" : nom;
        const auto ajoute_terme = [](std::string& cote, reel c, const std::string& n) {
            if (!cote.empty()) cote += " + ";
            if (c != 1) cote += decimal(c) + " ";
            cote += n;
        };
        for (const composeur& c : *f.composeurs)
            if (c.coefficient > 0) ajoute_terme(phase ? droite : gauche, c.coefficient, nom_de(c));
        for (const composeur& c : *f.composeurs)
            if (c.coefficient < 0) ajoute_terme(phase ? gauche : droite, -c.coefficient, nom_de(c));
        // A line whose first word is a keyword ("USe", "Mix") would open a block: a
        // coefficient before it keeps the line a reaction.
        std::string_view premier = gauche;
        premier = premier.substr(0, premier.find(' '));
        t += (mot_reserve_phreeqc(premier) ? "1 " : "") + gauche + " = " + droite + "\n";
        const reel signe = phase ? -1 : 1;
        t += "\tlog_k\t" + decimal(signe * f.log_k) + "\n";
        if (f.enthalpie_connue && std::isfinite(f.enthalpie))
            t += "\t-delta_h\t" + decimal(signe * f.enthalpie) + "\tkJ/mol\n";
        ecrit_expression(t, f, signe);
        if (!phase) ecrit_activite(t, f.rayon, f.conductivite, f.charge);
    }

    void ecrit_expression(std::string& t_dat, const formee& f, reel signe) {
        std::vector<point_log_k> loin;
        std::size_t illisibles = 0;
        for (const paire_log_k& p : *f.paires) {
            if (!std::isfinite(p.temperature) || !std::isfinite(p.log_k) ||
                p.temperature <= zero_absolu_celsius) {
                ++illisibles;
                continue;
            }
            if (p.temperature != 25) loin.push_back({p.temperature, p.log_k});
        }
        if (illisibles)
            r_.notes.push_back("« " + *f.identifiant + " » : " + std::to_string(illisibles) +
                               " paire(s) à une température ou un log K illisible, non écrite(s).");
        if (loin.empty()) return;
        std::vector<point_log_k> toutes = loin;
        toutes.push_back({25, f.log_k});
        std::vector<reel> t;
        for (const point_log_k& p : toutes)
            t.push_back(p.temperature);
        std::sort(t.begin(), t.end());
        const auto n = static_cast<std::size_t>(std::unique(t.begin(), t.end()) - t.begin());
        // Few pairs: an expression with as many terms goes through each, 25 °C included. More:
        // the 25 °C value is log_k's, and the expression is fitted to the others, which gives
        // back the expression they came from (llnl.dat's, whose log_k may stand off it).
        const std::vector<point_log_k>& ajustees = termes_pour_paires(n) >= n ? toutes : loin;
        const auto a = ajuste_analytique(ajustees);
        if (!a) {
            ++r_.delta_h_seul;
            r_.notes.push_back("« " + *f.identifiant +
                               " » : ses paires ne déterminent pas d'expression analytique ; "
                               "seuls log_k et delta_h sont écrits.");
            return;
        }
        t_dat += "\t-analytic";
        for (std::size_t k = 0; k < (a->a[5] != 0 ? 6u : 5u); ++k)
            t_dat += "\t" + double_exact(a->a[k] == 0 ? 0 : signe * a->a[k]);
        t_dat += "\n";
        r_.temperatures.insert(r_.temperatures.end(), t.begin(), t.begin() + n);
        // The range the pairs cover, in the comment llnl.dat writes it in: the conversion
        // computes pairs only within it.
        t_dat += "\t# Range: " + decimal(t.front()) + "-" + decimal(t[n - 1]) + "\n";
        r_.ajustements.push_back({*f.identifiant, ajustees.size(), a->termes, a->residu_max,
                                  log_k_analytique(a->a, kelvin_25) - f.log_k});
    }

    const document& doc_;
    rapport_ecriture_phreeqc& r_;
    std::array<std::optional<reel>, taille_table_periodique> masses_{};
    std::vector<formee> formees_;
    std::array<std::size_t, 6> comptes_{}; // formed species per table code
    // The .dat name of each species, by table code and position; empty for one left out.
    std::array<std::vector<std::string>, 6> noms_;
    std::unordered_set<std::string> pris_; // names of the solution's species
    std::unordered_set<std::string> phases_prises_;
    std::map<std::string, std::size_t, std::less<>> propres_;  // H2O, H+, O2: their base species
    std::vector<std::pair<std::string, std::size_t>> maitres_; // element, base species
    std::map<const formee*, std::string> formules_;            // of the phases
};

} // namespace

std::vector<ajustement_phreeqc> rapport_ecriture_phreeqc::approximees() const {
    std::vector<ajustement_phreeqc> a;
    for (const ajustement_phreeqc& x : ajustements)
        if (x.residu_max > tolerance_ajustement_phreeqc) a.push_back(x);
    return a;
}

std::vector<std::string> especes_non_resolues(const document& doc) {
    std::vector<std::string> n;
    const auto examine = [&n](const auto& table) {
        for (const auto& s : table) {
            const bool termes_connus =
                std::all_of(s.composeurs.begin(), s.composeurs.end(), [](const composeur& c) {
                    return c.categorie != table_aucune && c.indice > 0;
                });
            if (!termes_connus || !s.calcule) n.push_back(s.identifiant);
        }
    };
    examine(doc.table_aqueux);
    examine(doc.table_mineraux);
    examine(doc.table_organiques);
    examine(doc.table_gazeux);
    return n;
}

ecriture_phreeqc ecrit_phreeqc(const document& doc, std::string_view nom_base) {
    ecriture_phreeqc e;
    redacteur r(doc, e.rapport);
    e.octets = r.ecrit(nom_base);
    return e;
}

std::string texte_rapport_ecriture_phreeqc(const rapport_ecriture_phreeqc& r) {
    std::string t = "Base PHREEQC écrite : " + std::to_string(r.maitres) +
                    " espèces principales (outre H+, e- et H2O), " + std::to_string(r.en_solution) +
                    " espèces en solution, " + std::to_string(r.mineraux) + " solides, " +
                    std::to_string(r.gaz) + " gaz.\n";
    t += "Espèces non exportées : " + std::to_string(r.non_exportees.size()) + ".\n";
    for (const espece_non_exportee& x : r.non_exportees)
        t += "« " + x.identifiant + " » non exportée : " + x.raison + ".\n";
    if (!r.ajustements.empty()) {
        const auto pire = std::max_element(
            r.ajustements.begin(), r.ajustements.end(),
            [](const auto& a, const auto& b) { return a.residu_max < b.residu_max; });
        const auto loin_25 = std::max_element(
            r.ajustements.begin(), r.ajustements.end(), [](const auto& a, const auto& b) {
                return std::fabs(a.ecart_25) < std::fabs(b.ecart_25);
            });
        std::string liste, virgules;
        for (const reel x : r.temperatures) {
            liste += (liste.empty() ? "" : " ") + decimal(x);
            virgules += (virgules.empty() ? "" : ",") + decimal(x);
        }
        t += "Expressions analytiques : " + std::to_string(r.ajustements.size()) +
             " espèces (par toutes leurs paires quand elles sont 5 au plus, sinon ajustées par "
             "moindres carrés aux paires hors 25 °C) ; pire résidu " +
             decimal_arrondi(pire->residu_max, 6) + " (« " + pire->identifiant + " »).\n";
        t += "PHREEQC prend l'expression plutôt que log_k : à 25 °C elle s'écarte de la paire de "
             "25 °C de " +
             decimal_arrondi(std::fabs(loin_25->ecart_25), 6) + " au plus (« " +
             loin_25->identifiant + " »).\n";
        t += "Températures des paires : " + liste +
             " °C ; les relire avec la conversion : --temperatures " + virgules + ".\n";
    }
    if (r.delta_h_seul)
        t += std::to_string(r.delta_h_seul) +
             " espèces ont des paires hors 25 °C sans expression possible : log_k et delta_h "
             "seuls.\n";
    const auto approchees = r.approximees();
    t += "Approchées (résidu au-delà de " + decimal(tolerance_ajustement_phreeqc) +
         " en log K) : " + std::to_string(approchees.size()) + ".\n";
    for (const ajustement_phreeqc& a : approchees)
        t += "« " + a.identifiant + " » approchée : résidu " + decimal_arrondi(a.residu_max, 4) +
             ".\n";
    for (const std::string& n : r.notes)
        t += "Note : " + n + "\n";
    if (!r.noms.empty())
        t += "Noms dans la base PHREEQC (" + std::to_string(r.noms.size()) + ") :\n";
    for (const nom_phreeqc& n : r.noms)
        t += "« " + n.identifiant + " » → " + n.nom + "\n";
    if (!r.ajustements.empty())
        t += "Résidus des expressions (paires ajustées, termes, pire résidu, écart à 25 °C) :\n";
    for (const ajustement_phreeqc& a : r.ajustements)
        t += "« " + a.identifiant + " » : " + std::to_string(a.paires) + " paires, " +
             std::to_string(a.termes) + " termes, " + decimal_arrondi(a.residu_max, 6) + ", " +
             decimal_arrondi(a.ecart_25, 6) + "\n";
    return t;
}

} // namespace kelvarin
