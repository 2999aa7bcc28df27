#pragma once
// "Exporter en base PHREEQC…": the base written as a PHREEQC database, whole or not at all.

#include "formats/phreeqc_ecriture.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>
#include <variant>

namespace kelvarin {

/// Writes `doc` as a .dat to `chemin` through the save's atomic write, and returns the report.
/// Refused, with nothing written: a base with unresolved species, an existing file unless
/// `ecrase`, a destination that cannot be written; a failed write leaves any previous file as
/// it was.
std::variant<rapport_ecriture_phreeqc, message_utilisateur>
exporte_phreeqc(const document& doc, const std::string& chemin, bool ecrase);

} // namespace kelvarin
