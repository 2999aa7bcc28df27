/*
 * Appends the text of a converted base file to a string the caller owns, one line at a time, each
 * ended by a newline. The writers share no state but that growing string, and nothing already in
 * it is read back or checked. A whole file needs the calls in file order: the header, which leaves
 * the base section open, then the blocks, then the closing line.
 */
#include "model/blocs_conversion.hpp"

namespace kelvarin {

namespace {

// Closing lines that the reader passes over without testing them, written as the program
// writes them.
constexpr std::string_view fin_enthalpie = "</Enthalpie>";
constexpr std::string_view fin_masse_molaire = "</Massemolaire>";

void ligne(std::string& t, std::string_view l) {
    t += l;
    t += '\n';
}

void groupe(std::string& t, std::string_view ouvre, std::string_view valeur,
            std::string_view ferme) {
    ligne(t, ouvre);
    ligne(t, valeur);
    ligne(t, ferme);
}

void composition(std::string& t, const std::vector<std::pair<std::string, std::string>>& termes) {
    ligne(t, balises::composition);
    for (const auto& [coefficient, identifiant] : termes) {
        ligne(t, coefficient);
        ligne(t, identifiant);
    }
    ligne(t, balises::fin_composition);
}

} // namespace

void ecrit_bloc_de_base(std::string& t, const nouvelle_espece_de_base& b) {
    ligne(t, balises::element);
    groupe(t, balises::identifiant, b.identifiant, balises::fin_identifiant);
    groupe(t, balises::type, mot_type(table_de_base), balises::fin_type);
    if (!b.mot_sous_type.empty())
        groupe(t, balises::soustype, b.mot_sous_type, balises::fin_soustype);
    groupe(t, balises::charge, std::to_string(b.charge), balises::fin_charge);
    // A charged species gets this item even when its conductivity is empty, which is written as 0;
    // a neutral species has no such item.
    if (b.charge != 0)
        groupe(t, balises::conductivite, b.conductivite.empty() ? "0" : b.conductivite,
               balises::fin_conductivite);
    ligne(t, balises::atomes);
    for (const auto& [nombre, symbole] : b.atomes) {
        ligne(t, nombre);
        ligne(t, symbole);
    }
    ligne(t, balises::fin_atomes);
    groupe(t, balises::masse_molaire, b.masse_molaire, fin_masse_molaire);
    groupe(t, balises::representant, b.representant, balises::fin_representant);
    // The test is on the text, not the number: with charge 1, "0" writes no item but "0.0" does.
    if (b.charge != 0 && !b.rayon.empty() && b.rayon != "0")
        groupe(t, balises::rayon, b.rayon, balises::fin_rayon);
    ligne(t, balises::fin_element);
}

void ecrit_bloc_gazeux(std::string& t, std::string_view identifiant, std::string_view formule,
                       const std::vector<std::pair<std::string, std::string>>& termes,
                       std::string_view log_k) {
    ligne(t, balises::element);
    groupe(t, balises::identifiant, identifiant, balises::fin_identifiant);
    groupe(t, balises::type, mot_type(table_gazeuse), balises::fin_type);
    // The gas's formula item has no closing line.
    ligne(t, balises::formule_gaz);
    ligne(t, formule);
    composition(t, termes);
    ligne(t, balises::thermo);
    // Two value lines stand between these tags, so the three-line helper cannot write this item.
    ligne(t, balises::log_k);
    ligne(t, log_k);
    ligne(t, "25");
    ligne(t, balises::fin_log_k);
    ligne(t, balises::fin_thermo);
    ligne(t, balises::fin_element);
}

void ecrit_nouveau_bloc(std::string& t, const nouveau_bloc& bloc, std::string_view enthalpie) {
    // The enthalpy goes in as the lines of the block pass through, right after the one that closes
    // log K. A block without that line gets no enthalpy, and an empty enthalpy adds nothing.
    pose_nouveau_bloc(bloc, [&t, enthalpie](std::string_view l) {
        ligne(t, l);
        if (!enthalpie.empty() && l == balises::fin_log_k)
            groupe(t, balises::enthalpie, enthalpie, fin_enthalpie);
    });
}

void ecrit_entete_base(std::string& t, entier version, std::string_view date) {
    groupe(t, balises::version, std::to_string(version), balises::fin_version);
    groupe(t, balises::date, date, balises::fin_date);
    ligne(t, balises::base);
}

void ecrit_fin_base(std::string& t) {
    ligne(t, balises::fin_base);
}

} // namespace kelvarin
