/*
 * Turns the records of a loaded document into ordered JSON, whose keys come out in the order they
 * are added here. A single template builds the object of a record of whichever type, and both the
 * whole-document and the one-record entry points go through it, so a species looks the same in
 * either. Texts are stored without checking their encoding: nlohmann throws on invalid UTF-8 only
 * when the value is dumped.
 */
#include "cli/json_document.hpp"

#include "model/tables.hpp"

#include <cmath>

namespace kelvarin {

using json = nlohmann::ordered_json;

// Starting from `json::array()` makes an empty composition print as [], where a default `json`
// would print null.
json json_composition(const array_composeurs_atomiques& composition) {
    json liste = json::array();
    for (const auto& t : composition)
        liste.push_back(
            {{"nombre", static_cast<double>(t.nombre)}, {"numero_atome", t.numero_atome}});
    return liste;
}

json json_composeurs(const array_composeurs& composeurs) {
    json liste = json::array();
    for (const auto& c : composeurs)
        liste.push_back({{"coefficient", static_cast<double>(c.coefficient)},
                         {"identifiant", c.identifiant},
                         {"categorie", c.categorie},
                         {"indice", c.indice}});
    return liste;
}

namespace {

// The tests on fields are settled at compile time for each record type. A field that the type
// lacks is left out of the object altogether, not written as null, so a script must test for the
// key.
template <typename Espece> json champs_communs(const Espece& e) {
    json j = {{"identifiant", e.identifiant},
              {"synonyme", e.synonyme},
              {"masse_molaire", static_cast<double>(e.masse_molaire)},
              {"enthalpie_libre", static_cast<double>(e.enthalpie_libre)},
              {"nombre_atomes", e.nombre_atomes()},
              {"composition_atomique", json_composition(e.composition_atomique)}};
    // Having `composeurs` stands for the whole group below: a record type that gains this field
    // must also have `log_k`, `paires_log_k`, the enthalpy fields and the others, or the template
    // no longer compiles.
    if constexpr (requires { e.composeurs; }) {
        j["log_k"] = static_cast<double>(e.log_k);
        json paires = json::array();
        // JSON has no NaN: a temperature line that reads as no number gives null.
        for (const paire_log_k& p : e.paires_log_k)
            paires.push_back(
                {{"temperature",
                  std::isfinite(p.temperature) ? json(static_cast<double>(p.temperature)) : json()},
                 {"log_k", static_cast<double>(p.log_k)}});
        j["paires_log_k"] = std::move(paires);
        j["enthalpie"] = static_cast<double>(e.enthalpie);
        j["enthalpie_connue"] = e.enthalpie_connue;
        j["calcule"] = e.calcule;
        j["formule_brute"] = e.formule_brute;
        j["nombre_composeurs"] = e.nombre_composeurs();
        j["composeurs"] = json_composeurs(e.composeurs);
    }
    // These fields are tested one by one because record types combine them differently;
    // `sous_type` and `genre`, for instance, are set on different types.
    if constexpr (requires { e.charge; }) j["charge"] = e.charge;
    if constexpr (requires { e.conductivite; })
        j["conductivite"] = static_cast<double>(e.conductivite);
    if constexpr (requires { e.rayon; }) j["rayon"] = static_cast<double>(e.rayon);
    if constexpr (requires { e.sous_type; }) j["sous_type"] = e.sous_type;
    if constexpr (requires { e.genre; }) j["genre"] = e.genre;
    if constexpr (requires { e.representant; }) j["representant"] = e.representant;
    if constexpr (requires { e.masse_volumique; })
        j["masse_volumique"] = static_cast<double>(e.masse_volumique);
    return j;
}

// Keeps the table's order: the element at index 0 is the record that `json_espece` calls position
// 1.
template <typename Table> json json_table(const Table& table) {
    json liste = json::array();
    for (const auto& e : table)
        liste.push_back(champs_communs(e));
    return liste;
}

} // namespace

// `position` must run from 1 to the table's size: 1 reads index 0, while 0 would turn into a huge
// unsigned index, out of range for `at`.
json json_espece(const document& doc, entier table, entier position) {
    const auto i = static_cast<std::size_t>(position - 1);
    // The lambda is instantiated for each table type, and returning `json` from all of them gives
    // `avec_table` a single result type.
    return avec_table(doc, table,
                      [&](const auto& t, entier) { return json(champs_communs(t.at(i))); });
}

json json_document(const document& doc) {
    return {{"version_base", doc.version_base},
            {"date_base", doc.date_base},
            {"table_base", json_table(doc.table_base)},
            {"table_aqueux", json_table(doc.table_aqueux)},
            {"table_mineraux", json_table(doc.table_mineraux)},
            {"table_gazeux", json_table(doc.table_gazeux)},
            {"table_organiques", json_table(doc.table_organiques)},
            {"liste_identifiants", doc.liste_identifiants},
            {"nombre_lignes_base", doc.lignes_base.size()}};
}

} // namespace kelvarin
