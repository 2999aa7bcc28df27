/*
 * Looks the identifier up in the tables of formed species, copies its pairs and enthalpy into a
 * result, then answers the temperatures one by one in the order given. A refused temperature
 * leaves its reason in its own entry and does not stop the others, while an unknown identifier
 * makes the whole call return a message.
 */
#include "commands/thermo.hpp"

#include "model/blocs.hpp"
#include "model/edition.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

namespace kelvarin {

bool thermo_espece::complet() const {
    // With no temperature asked for, the loop finds nothing to reject and the answer is true.
    for (const log_k_demande& d : demandes)
        if (!std::holds_alternative<log_k_calcule>(d.resultat)) return false;
    return true;
}

const char* nom_methode(methode_log_k m) {
    switch (m) {
    case methode_log_k::paire:
        return "paire";
    case methode_log_k::interpolation:
        return "interpolation 1/T";
    case methode_log_k::van_t_hoff:
        return "van 't Hoff";
    case methode_log_k::extrapolation:
        return "extrapolation 1/T";
    }
    return "";
}

std::variant<thermo_espece, message_utilisateur>
calcule_thermo(const document& doc, const std::string& identifiant,
               const std::vector<std::string>& temperatures, bool extrapole) {
    std::optional<thermo_espece> t;
    pour_tables(doc, {table_aqueuse, table_minerale, table_organique, table_gazeuse},
                [&](const auto& table, entier) {
                    // The lambda is compiled once per table type, so this test drops the body for
                    // record types without log K pairs, where it would not compile.
                    if constexpr (requires { table[0].paires_log_k; }) {
                        // The first table holding the identifier wins; later ones are passed over.
                        if (t) return;
                        // Positions count from 1 and 0 means absent, hence the p - 1 below.
                        const entier p = indice_exact(table, identifiant);
                        if (p == 0) return;
                        const auto& e = table[static_cast<std::size_t>(p - 1)];
                        t.emplace();
                        t->identifiant = e.identifiant;
                        const std::vector<std::size_t> lignes =
                            lignes_valeurs_log_k(doc.lignes_base, e.bloc);
                        // Each index points at the log K line, with its temperature on the next
                        // line; stopping at the shorter list keeps texts and values paired.
                        for (std::size_t k = 0; k < lignes.size() && k < e.paires_log_k.size(); ++k)
                            t->paires.push_back({std::string(doc.lignes_base[lignes[k] + 1]),
                                                 std::string(doc.lignes_base[lignes[k]]),
                                                 e.paires_log_k[k]});
                        if (e.enthalpie_connue) t->enthalpie = e.enthalpie;
                    }
                });
    if (!t) {
        const bool de_base = doc.indice_base(identifiant) != 0;
        return message_utilisateur{
            de_base ? guillemets(identifiant) +
                          " est une espèce de base : elle n'a ni log K ni enthalpie de formation."
                    : "Aucune espèce formée de la base n'a l'identifiant " +
                          guillemets(identifiant) + ".",
            "Attention !",
            {}};
    }
    std::vector<point_log_k> points;
    for (const paire_ecrite& p : t->paires)
        points.push_back({p.valeur.temperature, p.valeur.log_k});
    for (const std::string& texte : temperatures) {
        log_k_demande d{texte, std::string()};
        // This check must come first, since the other branch dereferences the parsed number
        // without testing it.
        if (auto refus = refus_temperature(texte))
            d.resultat = refus->texte;
        else
            d.resultat =
                log_k_a_temperature(points, t->enthalpie, *lit_reel(sans_blancs(texte)), extrapole);
        t->demandes.push_back(std::move(d));
    }
    return *std::move(t);
}

} // namespace kelvarin
