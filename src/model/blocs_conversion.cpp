#include "model/blocs_conversion.hpp"

#include <algorithm>

namespace kelvarin {

namespace {

// Closing lines that the reader passes over without testing them, written as the program
// writes them.
constexpr std::string_view fin_enthalpie = "</Enthalpie>";
constexpr std::string_view fin_masse_molaire = "</Massemolaire>";

void groupe(std::vector<std::string>& l, std::string_view ouvre, std::string_view valeur,
            std::string_view ferme) {
    l.emplace_back(ouvre);
    l.emplace_back(valeur);
    l.emplace_back(ferme);
}

void composition(std::vector<std::string>& l,
                 const std::vector<std::pair<std::string, std::string>>& termes) {
    l.emplace_back(balises::composition);
    for (const auto& [coefficient, identifiant] : termes) {
        l.push_back(coefficient);
        l.push_back(identifiant);
    }
    l.emplace_back(balises::fin_composition);
}

} // namespace

std::vector<std::string> lignes_bloc_de_base(const nouvelle_espece_de_base& b) {
    std::vector<std::string> l;
    l.emplace_back(balises::element);
    groupe(l, balises::identifiant, b.identifiant, balises::fin_identifiant);
    groupe(l, balises::type, mot_type(table_de_base), balises::fin_type);
    if (!b.mot_sous_type.empty())
        groupe(l, balises::soustype, b.mot_sous_type, balises::fin_soustype);
    groupe(l, balises::charge, std::to_string(b.charge), balises::fin_charge);
    if (b.charge != 0)
        groupe(l, balises::conductivite, b.conductivite.empty() ? "0" : b.conductivite,
               balises::fin_conductivite);
    l.emplace_back(balises::atomes);
    for (const auto& [nombre, symbole] : b.atomes) {
        l.push_back(nombre);
        l.push_back(symbole);
    }
    l.emplace_back(balises::fin_atomes);
    groupe(l, balises::masse_molaire, b.masse_molaire, fin_masse_molaire);
    groupe(l, balises::representant, b.representant, balises::fin_representant);
    if (b.charge != 0 && !b.rayon.empty() && b.rayon != "0")
        groupe(l, balises::rayon, b.rayon, balises::fin_rayon);
    l.emplace_back(balises::fin_element);
    return l;
}

std::vector<std::string>
lignes_bloc_gazeux(std::string_view identifiant, std::string_view formule,
                   const std::vector<std::pair<std::string, std::string>>& termes,
                   std::string_view log_k) {
    std::vector<std::string> l;
    l.emplace_back(balises::element);
    groupe(l, balises::identifiant, identifiant, balises::fin_identifiant);
    groupe(l, balises::type, mot_type(table_gazeuse), balises::fin_type);
    // The gas's formula item has no closing line.
    l.emplace_back(balises::formule_gaz);
    l.emplace_back(formule);
    composition(l, termes);
    l.emplace_back(balises::thermo);
    l.emplace_back(balises::log_k);
    l.emplace_back(log_k);
    l.emplace_back("25");
    l.emplace_back(balises::fin_log_k);
    l.emplace_back(balises::fin_thermo);
    l.emplace_back(balises::fin_element);
    return l;
}

void ajoute_enthalpie(std::vector<std::string>& bloc, std::string_view enthalpie) {
    const auto fin_log_k = std::find(bloc.begin(), bloc.end(), balises::fin_log_k);
    if (fin_log_k == bloc.end()) return;
    bloc.insert(fin_log_k + 1, {std::string(balises::enthalpie), std::string(enthalpie),
                                std::string(fin_enthalpie)});
}

std::vector<std::string> lignes_entete_base(entier version, std::string_view date) {
    return {
        std::string(balises::version), std::to_string(version), std::string(balises::fin_version),
        std::string(balises::date),    std::string(date),       std::string(balises::fin_date),
        std::string(balises::base)};
}

std::string_view ligne_fin_base() {
    return balises::fin_base;
}

} // namespace kelvarin
