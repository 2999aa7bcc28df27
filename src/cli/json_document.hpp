#pragma once
// The document as JSON, for scripts: field names are the records' own.

#include "model/chargement.hpp"
#include "model/edition.hpp"
#include "model/modif_1.hpp"

#include <nlohmann/json.hpp>

namespace kelvarin {

nlohmann::ordered_json json_composition(const array_composeurs_atomiques& composition);
nlohmann::ordered_json json_composeurs(const array_composeurs& composeurs);
/// One record of any table, with the fields the document's dump gives it.
nlohmann::ordered_json json_enregistrement(const enregistrement& record);
/// The whole document: header, the five tables, `liste_identifiants` and the line count.
nlohmann::ordered_json json_document(const document& doc);

} // namespace kelvarin
