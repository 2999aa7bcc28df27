#include "commands/import_especes.hpp"

#include "commands/interlocuteur.hpp"
#include "commands/modification.hpp"
#include "formats/lecture_base.hpp"
#include "model/blocs.hpp"
#include "model/edition.hpp"
#include "model/edition_blocs.hpp"
#include "model/nombres.hpp"
#include "model/resolution.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <cctype>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

namespace kelvarin {

namespace {

constexpr const char* titre_refus = "Attention !";

// A record's address in one document: table code and 1-based position. It means nothing without
// knowing which of the two bases it belongs to. The ordering is what lets std::set hold it.
struct place {
    entier table = table_aucune;
    entier position = 0;
    auto operator<=>(const place&) const = default;
};

// The first record of exactly that identifier: base, aqueous, mineral, organic, then gas.
std::optional<place> cherche(const document& doc, std::string_view identifiant) {
    for (entier code :
         {table_de_base, table_aqueuse, table_minerale, table_organique, table_gazeuse}) {
        const entier p = avec_table(
            doc, code, [&](const auto& t, entier) { return indice_exact(t, identifiant); });
        // indice_exact gives 0 for an absent identifier, so the first table with a hit wins and
        // later ones are not searched.
        if (p != 0) return place{code, p};
    }
    return std::nullopt;
}

// The position must be at least 1: 0 would become a huge index once converted to size_t.
template <typename F> decltype(auto) avec_record(const document& doc, place p, F&& f) {
    return avec_table(doc, p.table, [&](const auto& t, entier) {
        return f(t[static_cast<std::size_t>(p.position - 1)]);
    });
}

std::vector<std::string> lignes_du_bloc(const document& doc, place p) {
    const bloc_lignes b = avec_record(doc, p, [](const auto& e) { return e.bloc; });
    // fin is the last line of the block, not one past it, so a block from 4 to 6 copies 3 lines. A
    // range that does not fit the file gives an empty list.
    if (b.fin >= doc.lignes_base.size() || b.debut > b.fin) return {};
    return doc.lignes_base.copie(b.debut, b.fin - b.debut + 1);
}

message_utilisateur refus(std::string texte) {
    return {std::move(texte), titre_refus, {}};
}

// The plan grows species by species, each after those it is formed from.
class preparation {
  public:
    preparation(const document& ici, const document& ailleurs)
        : ici_(ici), ailleurs_(ailleurs), termes_ici_(ici), noms_ici_(ici) {}

    plan_import plan;

    /// Plans the other base's species at `p`, after every species it needs.
    std::optional<message_utilisateur> ajoute(place p, bool demandee) {
        return parcourt(p, true, demandee);
    }

    /// Every term of the other base's species at `p` that this base cannot resolve brings the
    /// species the other base resolved it to.
    std::optional<message_utilisateur> termes(place p) { return parcourt(p, false, false); }

  private:
    // One species whose terms are being looked at, and how far.
    struct en_cours {
        place espece;
        bool a_planifier = false; // false: the species whose block or reaction is taken
        bool demandee = false;
        array_composeurs composeurs;
        std::size_t suivant = 0;
    };

    // Depth first, as a recursion over the terms would go, but with the walk's own stack: a
    // chain of 100,000 species each formed from the next is as many nested species, far more
    // than the thread's stack holds calls. Refusals come in the order the walk meets them.
    std::optional<message_utilisateur> parcourt(place depart, bool a_planifier, bool demandee) {
        std::vector<en_cours> pile;
        if (a_planifier) {
            if (auto r = entre(pile, depart, demandee)) return r;
        } else {
            pile.push_back({depart, false, false, composeurs_de(depart), 0});
        }
        while (!pile.empty()) {
            en_cours& haut = pile.back();
            if (haut.suivant == haut.composeurs.size()) {
                if (haut.a_planifier) planifie(haut.espece, haut.demandee);
                pile.pop_back();
                continue;
            }
            const composeur c = haut.composeurs[haut.suivant++];
            const bool connu_ailleurs = c.categorie != table_aucune && c.indice >= 1;
            if (const auto [table, position] = termes_ici_.trouve(c.identifiant);
                table != table_aucune) {
                if (connu_ailleurs)
                    if (auto r = homonyme(haut.espece, c, {table, position})) return r;
                continue;
            }
            if (noms_.contains(c.identifiant.str())) continue;
            if (!connu_ailleurs)
                return refus("La réaction de formation de " + guillemets(identifiant(haut.espece)) +
                             " nomme " + guillemets(c.identifiant) +
                             ", que ni cette base ni l'autre ne connaît.");
            if (auto r = entre(pile, {c.categorie, c.indice}, false)) return r;
        }
        return std::nullopt;
    }

    // A term this base resolves, but to another species than the other base does: a homonym
    // of another kind (an aqueous Zz there, a mineral Zz here), or a name that is one species'
    // identifier there and another's formula here. Taken as it is, the species would be formed
    // from that other species here, with another molar mass, and nothing would tell.
    std::optional<message_utilisateur> homonyme(place espece, const composeur& c, place ici) const {
        const place ailleurs{c.categorie, c.indice};
        const std::string la = identifiant(ailleurs);
        const std::string here =
            avec_record(ici_, ici, [](const auto& e) { return e.identifiant; });
        if (ici.table == ailleurs.table && here == la) return std::nullopt;
        return refus(guillemets(identifiant(espece)) +
                     " ne peut pas être importée : sa réaction de formation nomme " +
                     guillemets(c.identifiant) + ", qui désigne " + guillemets(la) + " (" +
                     std::string(mot_type(ailleurs.table)) + ") dans l'autre base mais " +
                     guillemets(here) + " (" + std::string(mot_type(ici.table)) +
                     ") dans cette base : importée, elle serait formée d'une autre espèce. "
                     "Renommez l'une des deux.");
    }

    // The species at `p` enters the walk, unless it is already planned or being planned (a
    // cycle of reactions, which the reader leaves uncomputed in both bases alike).
    std::optional<message_utilisateur> entre(std::vector<en_cours>& pile, place p, bool demandee) {
        if (!vues_.insert(p).second) {
            if (const auto it = planifiees_.find(p); it != planifiees_.end() && demandee)
                plan.especes[it->second].demandee = true;
            return std::nullopt;
        }
        const std::string nom = identifiant(p);
        const usage_nom usage = noms_ici_.usage(nom);
        if (usage.quoi != usage_nom::sorte::libre) {
            if (usage.espece == nom)
                return refus(guillemets(nom) +
                             " est déjà dans cette base : prenez son bloc ou ses champs.");
            return refus(guillemets(nom) + " ne peut pas être importée : ce nom est déjà " +
                         (usage.quoi == usage_nom::sorte::formule ? "la formule" : "celui") +
                         " de " + guillemets(usage.espece) + " dans cette base.");
        }
        const auto lu = lit_bloc_seul(ici_, lignes_du_bloc(ailleurs_, p));
        if (const auto* r = std::get_if<message_utilisateur>(&lu)) return *r;
        pile.push_back({p, true, demandee, composeurs_de(p), 0});
        return std::nullopt;
    }

    void planifie(place p, bool demandee) {
        planifiees_.emplace(p, plan.especes.size());
        plan.especes.push_back({p.table, identifiant(p), p.position, demandee});
        noms_.insert(identifiant(p));
        avec_record(ailleurs_, p, [&](const auto& e) {
            if constexpr (requires { e.formule_brute; })
                if (!e.formule_brute.empty()) noms_.insert(e.formule_brute.str());
        });
    }

    std::string identifiant(place p) const {
        return avec_record(ailleurs_, p, [](const auto& e) { return e.identifiant; });
    }

    array_composeurs composeurs_de(place p) const {
        return avec_record(ailleurs_, p, [](const auto& e) {
            if constexpr (requires { e.composeurs; })
                return e.composeurs;
            else
                return array_composeurs{};
        });
    }

    const document& ici_;
    const document& ailleurs_;
    const index_termes termes_ici_; // `ici_` does not change while the import is worked out
    const noms_pris noms_ici_;
    std::set<place> vues_;
    std::map<place, std::size_t> planifiees_; // their rank in `plan.especes`
    std::unordered_set<std::string> noms_;    // identifiers and formulas the import brings
};

// The species both bases hold under `identifiant`, of the same kind: here first, then there.
std::variant<std::pair<place, place>, message_utilisateur>
espece_commune(const document& ici, const document& ailleurs, const std::string& identifiant) {
    // This base decides the kind, and only that table is searched in the other one. An identifier
    // that is aqueous here and mineral there is refused, because blocks and fields are exchanged
    // within one kind.
    const auto x = cherche(ici, identifiant);
    if (!x) return refus(guillemets(identifiant) + " n'est pas dans cette base.");
    const entier y = avec_table(
        ailleurs, x->table, [&](const auto& t, entier) { return indice_exact(t, identifiant); });
    if (y == 0)
        return refus(guillemets(identifiant) + " n'est pas dans l'autre base comme espèce " +
                     std::string(mot_type(x->table)) + ".");
    return std::pair{*x, place{x->table, y}};
}

std::string nom_de_la_base(const document& doc) {
    const std::string nom = std::filesystem::path(doc.nom_fichier_base).filename().string();
    return nom.empty() ? std::string("l'autre base") : guillemets(nom);
}

// Makes one field of a species here what it is in the other base, `p.ailleurs` as the
// comparison shows it, a number as the other base writes it.
std::optional<message_utilisateur> prend_champ(document& ici, const document& ailleurs,
                                               const prise_importee& p) {
    const entier table = p.table, position = p.position_ici;
    const place y{p.table, p.position_ailleurs};
    const bloc_lignes bloc = avec_record(ailleurs, y, [](const auto& e) { return e.bloc; });
    // A number as the other base writes it. A block without the item reads as 0 there, but
    // says nothing: no value to bring over, and a 0 written here would be blamed by the check.
    auto nombre = [&](item_valeur item, const char* nom,
                      auto modifie) -> std::optional<message_utilisateur> {
        const auto ecrite = valeur_ecrite(ailleurs.lignes_base, bloc, item);
        if (!ecrite)
            return refus(guillemets(p.identifiant) + " n'a pas de " + nom + " dans " +
                         nom_de_la_base(ailleurs) + " : rien n'est importé.");
        return modifie(ici, table, position, std::string(*ecrite));
    };
    auto code = [&](const auto& mots, entier aucun) {
        const auto it = std::find(mots.begin(), mots.end(), p.ailleurs);
        return it == mots.end() ? aucun : static_cast<entier>(it - mots.begin());
    };
    switch (*p.champ) {
    case champ_espece::synonyme:
        return modifie_synonyme(ici, table, position, p.ailleurs);
    case champ_espece::formule:
        return modifie_formule(ici, table, position, p.ailleurs);
    case champ_espece::conductivite:
        return nombre(item_valeur::conductivite, "conductivité", modifie_conductivite);
    case champ_espece::diametre:
        return nombre(item_valeur::rayon, "diamètre", modifie_rayon);
    case champ_espece::sous_type:
        if (table == table_organique)
            return modifie_genre(ici, table, position, code(mots_genre, genre_aucun));
        return modifie_sous_type(ici, table, position, code(mots_sous_type, sous_type_aucun));
    case champ_espece::log_k: {
        // A block without a 25 °C pair reads as log K 0: that is no value to bring over.
        const auto ligne = ligne_log_k_25(ailleurs.lignes_base, bloc);
        if (!ligne)
            return refus(guillemets(p.identifiant) + " n'a pas de log K à 25 °C dans " +
                         nom_de_la_base(ailleurs) + " : rien n'est importé.");
        const std::string texte(ailleurs.lignes_base[*ligne]);
        // A 25 °C pair added to a block that had none is said, not refused.
        if (auto r = modifie_log_k(ici, table, position, texte); r && r->titre != titre_information)
            return r;
        recalcule_especes(ici, {{table, position}});
        return std::nullopt;
    }
    case champ_espece::autres_log_k: {
        liste_messages refuses;
        remplace_paires_log_k(ici, {table, position},
                              lignes_log_k(ici, avec_record(ici, place{table, position},
                                                            [](const auto& e) { return e.bloc; })),
                              lignes_log_k(ailleurs, bloc), true, refuses);
        if (!refuses.empty()) return refuses.front();
        return std::nullopt;
    }
    case champ_espece::enthalpie: {
        const auto ecrite = valeur_ecrite(ailleurs.lignes_base, bloc, item_valeur::enthalpie);
        return modifie_enthalpie(ici, table, position, ecrite ? *ecrite : std::string_view());
    }
    case champ_espece::reaction: {
        array_composeurs composeurs = avec_record(ailleurs, y, [](const auto& e) {
            if constexpr (requires { e.composeurs; })
                return e.composeurs;
            else
                return array_composeurs{};
        });
        for (composeur& c : composeurs)
            c.categorie = resout_terme(ici, c.identifiant, c.indice);
        if (auto r = remplace_reaction(ici, table, position, composeurs)) return r;
        recalcule_especes(ici, {{table, position}});
        return std::nullopt;
    }
    default:
        return refus("Le champ " + guillemets(libelle_champ(*p.champ)) +
                     " ne se prend pas seul : prenez le bloc entier de l'autre base.");
    }
}

std::optional<message_utilisateur> applique(document& ici, const document& ailleurs,
                                            const plan_import& plan) {
    // Each block read as the file reader reads it, then handed to the edit that writes it.
    const auto avec_bloc_lu = [&](place p,
                                  const auto& ecrit) -> std::optional<message_utilisateur> {
        const std::vector<std::string> lignes = lignes_du_bloc(ailleurs, p);
        auto lu = lit_bloc_seul(ici, lignes);
        if (auto* r = std::get_if<message_utilisateur>(&lu)) return std::move(*r);
        return ecrit(lignes, std::move(std::get<enregistrement>(lu)));
    };
    // The species added go in together: one walk over the base, however many there are.
    std::vector<bloc_lu> nouveaux;
    for (const espece_importee& e : plan.especes)
        if (auto r = avec_bloc_lu({e.table, e.position_ailleurs},
                                  [&](std::vector<std::string> lignes, enregistrement lu) {
                                      nouveaux.push_back({std::move(lignes), std::move(lu)});
                                      return std::optional<message_utilisateur>();
                                  }))
            return r;
    if (auto r = ajoute_blocs(ici, std::move(nouveaux))) return r;
    for (const prise_importee& p : plan.prises) {
        auto r = p.champ ? prend_champ(ici, ailleurs, p)
                         : avec_bloc_lu({p.table, p.position_ailleurs},
                                        [&](const auto& lignes, enregistrement lu) {
                                            return remplace_bloc(ici, p.table, p.position_ici,
                                                                 lignes, std::move(lu));
                                        });
        if (r) return r;
    }
    return std::nullopt;
}

} // namespace

bool champ_importable(champ_espece champ) {
    switch (champ) {
    case champ_espece::synonyme:
    case champ_espece::formule:
    case champ_espece::conductivite:
    case champ_espece::diametre:
    case champ_espece::sous_type:
    case champ_espece::log_k:
    case champ_espece::autres_log_k:
    case champ_espece::enthalpie:
    case champ_espece::reaction:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> plan_import::dependances() const {
    std::vector<std::string> liste;
    for (const espece_importee& e : especes)
        if (!e.demandee) liste.push_back(e.identifiant);
    return liste;
}

std::variant<plan_import, message_utilisateur>
prepare_import(const document& ici, const document& ailleurs, const demande_import& demande) {
    preparation p(ici, ailleurs);
    for (const std::string& identifiant : demande.especes) {
        const auto y = cherche(ailleurs, identifiant);
        if (!y) return refus(guillemets(identifiant) + " n'est pas dans l'autre base.");
        if (auto r = p.ajoute(*y, true)) return *r;
    }
    auto prise = [&](const std::string& identifiant,
                     std::optional<champ_espece> champ) -> std::optional<message_utilisateur> {
        const auto commune = espece_commune(ici, ailleurs, identifiant);
        if (const auto* r = std::get_if<message_utilisateur>(&commune)) return *r;
        const auto [x, y] = std::get<std::pair<place, place>>(commune);
        prise_importee pi{x.table, identifiant, x.position, y.position, champ, {}, {}};
        if (!champ) {
            const auto lu = lit_bloc_seul(ici, lignes_du_bloc(ailleurs, y));
            if (const auto* r = std::get_if<message_utilisateur>(&lu)) return *r;
        } else {
            difference d;
            d.table = x.table;
            d.position_ici = x.position;
            d.position_ailleurs = y.position;
            const auto champs = detail_difference(ici, ailleurs, d);
            const auto c = std::find_if(champs.begin(), champs.end(), [&](const champ_compare& f) {
                return f.champ == *champ && !f.derive;
            });
            if (c == champs.end())
                return refus(guillemets(identifiant) + " n'a pas de champ " +
                             guillemets(libelle_champ(*champ)) + ".");
            const bool formule_fixe = *champ == champ_espece::formule &&
                                      (x.table == table_gazeuse || x.table == table_de_base);
            if (!champ_importable(*champ) || formule_fixe)
                return refus("Le champ " + guillemets(libelle_champ(*champ)) + " de " +
                             guillemets(identifiant) +
                             " ne se prend pas seul : prenez le bloc entier de l'autre base.");
            // A text item the other block lacks cannot be written empty: only its whole block
            // takes the item away.
            if (c->ailleurs.empty() &&
                (*champ == champ_espece::synonyme || *champ == champ_espece::formule))
                return refus(guillemets(identifiant) + " n'a pas de champ " +
                             guillemets(libelle_champ(*champ)) +
                             " dans l'autre base : prenez son bloc entier.");
            // A block without a 25 °C pair reads as log K 0: that is no value to bring over.
            if (*champ == champ_espece::log_k &&
                !ligne_log_k_25(ailleurs.lignes_base,
                                avec_record(ailleurs, y, [](const auto& e) { return e.bloc; })))
                return refus(guillemets(identifiant) + " n'a pas de log K à 25 °C dans " +
                             nom_de_la_base(ailleurs) + " : rien n'est importé.");
            pi.ici = c->ici;
            pi.ailleurs = c->ailleurs;
        }
        if (!champ || *champ == champ_espece::reaction)
            if (auto r = p.termes(y)) return r;
        p.plan.prises.push_back(std::move(pi));
        return std::nullopt;
    };
    for (const std::string& identifiant : demande.blocs)
        if (auto r = prise(identifiant, std::nullopt)) return *r;
    for (const prise_champ& c : demande.champs)
        if (auto r = prise(c.identifiant, c.champ)) return *r;
    return std::move(p.plan);
}

std::variant<std::optional<etape_edition>, message_utilisateur>
importe(document& ici, const document& ailleurs, const plan_import& plan) {
    std::optional<message_utilisateur> refus_import;
    // Everything applique does is recorded in one step, so a single undo takes back the whole
    // import.
    std::optional<etape_edition> etape =
        etape_edition::execute(ici, "Import depuis " + nom_de_la_base(ailleurs),
                               [&] { refus_import = applique(ici, ailleurs, plan); });
    if (refus_import) {
        // The step is empty when the refusal came before any change. Otherwise annule restores
        // both the content and the revision number, and the step is then discarded.
        if (etape) etape->annule(ici);
        return *refus_import;
    }
    return etape;
}

message_utilisateur message_dependances(const std::vector<std::string>& dependances) {
    std::string liste;
    // The separator goes before each name except the first, so two names give "A\nB" with no
    // trailing line break.
    for (const std::string& identifiant : dependances)
        liste += (liste.empty() ? "" : "\n") + identifiant;
    return {"Les espèces choisies sont formées d'espèces que cette base n'a pas ; elles seront "
            "importées aussi :",
            "Importer des espèces", std::move(liste)};
}

compte_rendu compte_rendu_import(const plan_import& plan) {
    std::vector<std::string> parties;
    const std::size_t especes = plan.especes.size();
    if (especes == 1)
        parties.push_back(plan.especes.front().identifiant + " importée");
    else if (especes > 1)
        parties.push_back(std::to_string(especes) + " espèces importées");
    std::size_t blocs = 0, champs = 0;
    for (const prise_importee& p : plan.prises)
        ++(p.champ ? champs : blocs);
    const auto prise = [&](bool champ) {
        return std::find_if(plan.prises.begin(), plan.prises.end(),
                            [&](const prise_importee& p) { return p.champ.has_value() == champ; });
    };
    if (blocs == 1)
        parties.push_back(prise(false)->identifiant + " : bloc de l'autre base");
    else if (blocs > 1)
        parties.push_back(std::to_string(blocs) + " blocs pris dans l'autre base");
    if (champs == 1) {
        const auto p = prise(true);
        std::string champ(libelle_champ(*p->champ));
        if (!champ.empty()) champ[0] = static_cast<char>(std::tolower(champ[0]));
        parties.push_back(p->identifiant + " : " + champ + " de l'autre base");
    } else if (champs > 1) {
        parties.push_back(std::to_string(champs) + " champs pris dans l'autre base");
    }
    std::string statut;
    for (const std::string& p : parties)
        statut += (statut.empty() ? "" : ", ") + p;
    const std::string action =
        especes + blocs + champs == 1
            ? "l'import de " + (especes ? plan.especes.front().identifiant
                                        : plan.prises.front().identifiant)
            : "l'import depuis l'autre base";
    return {statut, action};
}

std::optional<etape_edition> commande_import(document& ici, const document& ailleurs,
                                             const demande_import& demande, interlocuteur& ui) {
    auto preparee = prepare_import(ici, ailleurs, demande);
    if (const auto* r = std::get_if<message_utilisateur>(&preparee)) {
        ui.affiche(*r);
        return std::nullopt;
    }
    const plan_import& plan = std::get<plan_import>(preparee);
    const std::vector<std::string> dependances = plan.dependances();
    if (!dependances.empty() && !ui.confirme(message_dependances(dependances), boutons::ok_annuler))
        return std::nullopt;
    auto faite = importe(ici, ailleurs, plan);
    if (const auto* r = std::get_if<message_utilisateur>(&faite)) {
        ui.affiche(*r);
        return std::nullopt;
    }
    std::optional<etape_edition> etape = std::move(std::get<std::optional<etape_edition>>(faite));
    if (etape) ui.rend_compte(compte_rendu_import(plan));
    return etape;
}

} // namespace kelvarin
