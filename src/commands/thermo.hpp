#pragma once
// What `kelvarin-cli thermo` and the log K chart compute for one species: its stated pairs and
// enthalpy, and log K at the temperatures asked for.

#include "chem/temperature.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvarin {

/// One pair as the file writes it and as it reads.
struct paire_ecrite {
    std::string temperature, log_k; ///< the lines' texts
    paire_log_k valeur;
};

/// log K asked at one temperature: the value and how it was found, or why it was refused.
struct log_k_demande {
    std::string temperature; ///< as typed
    std::variant<log_k_calcule, std::string> resultat;
};

struct thermo_espece {
    std::string identifiant;
    std::vector<paire_ecrite> paires;
    std::optional<reel> enthalpie; ///< kJ/mol; nullopt when unknown
    std::vector<log_k_demande> demandes;
    /// True when every temperature asked for gave a value.
    bool complet() const;
};

/// The temperature data of the formed species `identifiant` (exact, gases included) and log K
/// at each of `temperatures` (°C, as typed), computed as `log_k_a_temperature` does; beyond the
/// pairs' range only with `extrapole`. A message when no formed species has that identifier.
std::variant<thermo_espece, message_utilisateur>
calcule_thermo(const document& doc, const std::string& identifiant,
               const std::vector<std::string>& temperatures, bool extrapole);

/// How a method is named in the outputs ("paire", "interpolation 1/T", "van 't Hoff",
/// "extrapolation 1/T").
const char* nom_methode(methode_log_k m);

} // namespace kelvarin
