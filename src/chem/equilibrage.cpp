#include "chem/equilibrage.hpp"

#include "chem/formule_brute.hpp"
#include "model/composition.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"

#include <algorithm>
#include <cmath>

namespace kelvarin {

namespace {

std::string symbole_de(const document& doc, entier numero_atome) {
    const bool connu = numero_atome >= 1 && numero_atome <= taille_table_periodique;
    const std::string& symbole =
        connu ? doc.table_periodique[static_cast<std::size_t>(numero_atome - 1)].symbole
              : std::string();
    return symbole.empty() ? "?" : symbole;
}

// The record that a name of the builder's list stands for. The same first-found order as the
// base reader's resolution of terms, so that a stored term names, after saving and reading
// the base again, the very record whose composition and molar mass were used here.
struct espece_trouvee {
    entier categorie = table_aucune;
    entier indice = 0;
    const array_composeurs_atomiques* composition = nullptr;
    reel masse_molaire = 0;
};

template <typename Table> espece_trouvee dans(const Table& table, entier categorie, entier i) {
    const auto& e = table[static_cast<std::size_t>(i - 1)];
    return {categorie, i, &e.composition_atomique, e.masse_molaire};
}

espece_trouvee trouve(const document& doc, const std::string& nom) {
    entier i = 0;
    const entier code = resout_terme(doc, nom, i);
    return avec_table(doc, code, [&](const auto& table, entier c) { return dans(table, c, i); });
}

// A composition summed from formation-reaction terms keeps the residues of that arithmetic: the
// charge of 0.165 Ca[2+] + 2.33 Al(OH)4[-] + 2 H[+] comes out as 1e-19, which would render as a
// charge group that no integer reads, and the whole species would drop out of the balancing.
// Counts within the solver's tolerance of an integer are that integer, as the solver's own
// rounding pass would have made them.
std::string formule_pour_equilibrage(const document& doc, array_composeurs_atomiques c) {
    for (auto& terme : c)
        if (presque_entier(terme.nombre, epsilon_pivot)) terme.nombre = std::rint(terme.nombre);
    return texte_formule_brute(doc, c);
}

} // namespace

std::string texte_formule_brute(const document& doc,
                                const array_composeurs_atomiques& composition) {
    std::string atomes, charge;
    for (const auto& terme : composition) {
        const reel n = terme.nombre;
        if (terme.numero_atome == numero_charge) {
            charge = groupe_charge_texte(n);
            continue;
        }
        atomes += symbole_de(doc, terme.numero_atome);
        if (n != 1) atomes += decimal(n);
    }
    return atomes + charge;
}

std::string texte_composition(const document& doc, const array_composeurs_atomiques& composition) {
    std::string atomes, charge;
    for (std::size_t i = 0; i < composition.size(); ++i) {
        const composeur_atomique& terme = composition[i];
        if (terme.numero_atome == numero_charge) {
            charge = " et " + decimal(std::fabs(terme.nombre)) + (terme.nombre > 0 ? "[+]" : "[-]");
            continue;
        }
        atomes += symbole_de(doc, terme.numero_atome);
        if (terme.nombre != 1) atomes += decimal(terme.nombre);
        if (i + 1 < composition.size()) atomes += " , ";
    }
    return atomes + charge;
}

std::string texte_reaction(const std::string& identifiant, const array_composeurs& composeurs) {
    std::string gauche, droite = identifiant;
    for (const composeur& t : composeurs) {
        if (t.coefficient < 0) {
            droite += " + ";
            droite += t.coefficient == -1 ? t.identifiant : decimal(-t.coefficient) + t.identifiant;
        } else if (t.coefficient > 0) {
            if (!gauche.empty()) gauche += " + ";
            gauche += t.coefficient == 1 ? t.identifiant : decimal(t.coefficient) + t.identifiant;
        }
    }
    return gauche + " = " + droite;
}

reel nombre_dans_composition(const array_composeurs_atomiques& composition, entier numero_atome) {
    for (const auto& terme : composition)
        if (terme.numero_atome == numero_atome) return terme.nombre;
    return 0;
}

namespace {

// The composition of each formula, a column each, and the atom numbers (then the charge) that
// are the matrix's rows.
struct compositions_et_lignes {
    std::vector<array_composeurs_atomiques> compositions;
    std::vector<entier> lignes;
};

compositions_et_lignes analyse_formules(const document& doc, const tableaustring& formules) {
    compositions_et_lignes r;
    r.compositions.resize(formules.size());
    for (std::size_t j = 0; j < formules.size(); ++j) {
        // The verdict does not matter: a rejected formula leaves an empty composition.
        analyse_formule_brute(doc, formules[j], r.compositions[j]);
        ordonne_composition(r.compositions[j]);
    }
    const auto present = [&](entier numero) {
        for (const auto& c : r.compositions)
            if (nombre_dans_composition(c, numero) != 0) return true;
        return false;
    };
    for (entier numero = 1; numero <= taille_table_periodique; ++numero)
        if (present(numero)) r.lignes.push_back(numero);
    if (present(numero_charge)) r.lignes.push_back(numero_charge);
    return r;
}

matricereelle matrice_de(const compositions_et_lignes& a) {
    const auto& [compositions, lignes] = a;
    matricereelle matrice(lignes.size(), tableaureel(compositions.size(), 0));
    for (std::size_t r = 0; r < lignes.size(); ++r)
        for (std::size_t j = 0; j < compositions.size(); ++j)
            matrice[r][j] = nombre_dans_composition(compositions[j], lignes[r]);
    return matrice;
}

// The solver finds one reaction per non-zero column beyond its rank, and the rank is at most
// the number of rows: past one column more than rows, two reactions at least are certain. Said
// before the matrix is solved, whose reactions take memory in the square of the species count.
bool trop_de_colonnes(const compositions_et_lignes& a) {
    std::size_t non_nulles = 0;
    for (const auto& c : a.compositions)
        if (std::any_of(a.lignes.begin(), a.lignes.end(),
                        [&](entier numero) { return nombre_dans_composition(c, numero) != 0; }))
            ++non_nulles;
    return non_nulles >= a.lignes.size() + 2;
}

} // namespace

matricereelle construit_matrice_atomes(const document& doc, const tableaustring& formules,
                                       int& nombre_lignes) {
    const compositions_et_lignes a = analyse_formules(doc, formules);
    nombre_lignes = static_cast<int>(a.lignes.size());
    return matrice_de(a);
}

resultat_equilibrage equilibre_reaction(const document& doc,
                                        const std::vector<std::string>& especes,
                                        const array_composeurs_atomiques& composition_a_former) {
    const int n = static_cast<int>(especes.size());
    std::vector<espece_trouvee> trouvees(especes.size());
    tableaustring formules(especes.size());
    for (std::size_t j = 0; j < especes.size(); ++j) {
        if (j == 0) {
            formules[j] = formule_pour_equilibrage(doc, composition_a_former);
            continue;
        }
        trouvees[j] = trouve(doc, especes[j]);
        if (trouvees[j].composition)
            formules[j] = formule_pour_equilibrage(doc, *trouvees[j].composition);
    }
    const compositions_et_lignes analyse = analyse_formules(doc, formules);
    if (trop_de_colonnes(analyse))
        return message_utilisateur{message_trop_d_especes, titre_refus_equilibrage, {}};
    const int m = static_cast<int>(analyse.lignes.size());
    const matricereelle matrice = matrice_de(analyse);

    // 298 K: only the log K outputs, unused here, depend on it.
    const solution_pivot solution = pivot_gauss(matrice, tableaureel(especes.size(), 0), n, m,
                                                especes, tableaureel(especes.size(), 0), 298, 1);
    const int nombre_reactions = solution.nombre_reactions;
    const tableaustring& textes_reactions = solution.textes_reactions;
    const matricereelle& matrice_reactions = solution.matrice_reactions;

    if (nombre_reactions >= 2)
        return message_utilisateur{message_trop_d_especes, titre_refus_equilibrage, {}};
    if (nombre_reactions == 0 || matrice_reactions[0][0] == 0)
        return message_utilisateur{message_impossible_equilibrer, titre_refus_equilibrage, {}};

    reaction_equilibree reaction;
    reaction.texte = textes_reactions[0];
    for (std::size_t j = 1; j < especes.size(); ++j) {
        const reel w = matrice_reactions[0][j];
        if (w == 0) continue;
        const espece_trouvee& e = trouvees[j];
        reaction.composeurs.push_back({-w, especes[j], e.categorie, e.indice});
        if (e.composition) reaction.masse_molaire += -w * e.masse_molaire;
    }
    return reaction;
}

bool retient_reaction(const resultat_equilibrage& resultat, std::string& texte_resultat,
                      array_composeurs& composeurs_reaction, reel& masse_molaire_reaction) {
    const auto* reaction = std::get_if<reaction_equilibree>(&resultat);
    if (!reaction) return false;
    texte_resultat = reaction->texte;
    composeurs_reaction = reaction->composeurs;
    masse_molaire_reaction = reaction->masse_molaire;
    return true;
}

} // namespace kelvarin
