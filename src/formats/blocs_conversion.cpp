#include "formats/blocs_conversion.hpp"

#include <cstring>

namespace kelvarin {

namespace {

// A closing line that the reader passes over without testing it, written as the program
// writes it.
constexpr std::string_view fin_masse_molaire = "</Massemolaire>";

// Appends the lines that `pose` lays out, each ended by LF. The lines are laid out twice: once
// to sum their lengths, so that the text grows once, then to copy each in place. A whole base
// is some 30 short lines per species, and growing the text line by line, with its test of room
// at each line, was the larger part of writing one.
template <class Pose> void ecrit_lignes(std::string& t, Pose&& pose) {
    std::size_t n = 0;
    pose([&n](std::string_view l) { n += l.size() + 1; });
    const std::size_t debut = t.size();
    t.resize(debut + n);
    char* p = t.data() + debut;
    pose([&p](std::string_view l) {
        if (!l.empty()) std::memcpy(p, l.data(), l.size());
        p += l.size();
        *p++ = '\n';
    });
}

} // namespace

void ecrit_bloc_de_base(std::string& t, const nouvelle_espece_de_base& b) {
    const std::string charge = std::to_string(b.charge);
    ecrit_lignes(t, [&](auto&& ligne) {
        ligne(balises::element);
        pose_groupe(ligne, balises::identifiant, b.identifiant, balises::fin_identifiant);
        pose_groupe(ligne, balises::type, mot_type(table_de_base), balises::fin_type);
        if (!b.mot_sous_type.empty())
            pose_groupe(ligne, balises::soustype, b.mot_sous_type, balises::fin_soustype);
        pose_groupe(ligne, balises::charge, charge, balises::fin_charge);
        if (b.charge != 0 && !b.conductivite.empty())
            pose_groupe(ligne, balises::conductivite, b.conductivite, balises::fin_conductivite);
        ligne(balises::atomes);
        for (const auto& [nombre, symbole] : b.atomes) {
            ligne(nombre);
            ligne(symbole);
        }
        ligne(balises::fin_atomes);
        pose_groupe(ligne, balises::masse_molaire, b.masse_molaire, fin_masse_molaire);
        pose_groupe(ligne, balises::representant, b.representant, balises::fin_representant);
        if (b.charge != 0 && !b.rayon.empty() && b.rayon != "0")
            pose_groupe(ligne, balises::rayon, b.rayon, balises::fin_rayon);
        ligne(balises::fin_element);
    });
}

void ecrit_bloc_gazeux(std::string& t, std::string_view identifiant, std::string_view formule,
                       const std::vector<std::pair<std::string, std::string>>& termes,
                       const paires_log_k& paires, std::string_view enthalpie) {
    ecrit_lignes(t, [&](auto&& ligne) {
        ligne(balises::element);
        pose_groupe(ligne, balises::identifiant, identifiant, balises::fin_identifiant);
        pose_groupe(ligne, balises::type, mot_type(table_gazeuse), balises::fin_type);
        // The gas's formula item has no closing line.
        ligne(balises::formule_gaz);
        ligne(formule);
        pose_composition_et_paires(termes, paires, enthalpie, ligne);
    });
}

void ecrit_nouveau_bloc(std::string& t, const nouveau_bloc& bloc, const paires_log_k& paires,
                        std::string_view enthalpie) {
    ecrit_lignes(t, [&](auto&& ligne) {
        // A conductivity the source does not give is no item at all, rather than a 0 that
        // would read as a value: the three lines of its group are passed over.
        int a_taire = 0;
        const auto garde = [&](std::string_view l) {
            if (a_taire > 0) {
                --a_taire;
                return;
            }
            if (bloc.conductivite.empty() && l == balises::conductivite) {
                a_taire = 2;
                return;
            }
            ligne(l);
        };
        pose_tete_nouveau_bloc(bloc, garde);
        pose_composition_et_paires(bloc.termes, paires, enthalpie, ligne);
    });
}

void ecrit_entete_base(std::string& t, entier version, std::string_view date) {
    const std::string numero = std::to_string(version);
    ecrit_lignes(t, [&](auto&& ligne) {
        pose_groupe(ligne, balises::version, numero, balises::fin_version);
        pose_groupe(ligne, balises::date, date, balises::fin_date);
        ligne(balises::base);
    });
}

void ecrit_fin_base(std::string& t) {
    ecrit_lignes(t, [](auto&& ligne) { ligne(balises::fin_base); });
}

} // namespace kelvarin
