#pragma once
// The document as JSON, for scripts: field names are the records' own.

#include "formats/chargement.hpp"
#include "model/modif_1.hpp"

#include <nlohmann/json.hpp>

namespace kelvarin {

nlohmann::ordered_json json_composition(const array_composeurs_atomiques& composition);
nlohmann::ordered_json json_composeurs(const array_composeurs& composeurs);
/// One record of the base, aqueous, mineral, gaseous or organic table (1-based position).
nlohmann::ordered_json json_espece(const document& doc, entier table, entier position);
/// The whole document: header, the five tables, `liste_identifiants` and the line count.
nlohmann::ordered_json json_document(const document& doc);

} // namespace kelvarin
