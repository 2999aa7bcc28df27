/*
 * Fills the sheet of a species from its record, checks what the user changed in it, and builds the
 * reaction that forms the species. remplit_fiche turns a record into texts with enabled states.
 * The checks fill a second sheet from the document and compare the two, so a value left alone is
 * told from one that was typed. A reaction goes through constructeur_reaction, which leaves its
 * balanced result in etat_commandes, where composition_a_former must be set first. Apart from
 * remplace_paires_log_k, which writes the log K pairs, the functions here take the document as
 * const and change just the sheet or the command state.
 */
#include "commands/modification.hpp"

#include <utility>

#include "commands/suppression.hpp"
#include "model/blocs.hpp"
#include "model/edition.hpp"
#include "model/nombres.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <type_traits>
#include <unordered_set>

namespace kelvarin {

namespace {

// Applies `f` to the record at `place`, whatever its table; gases are not modifiable here.
template <typename F> void sur_enregistrement(const document& doc, place_espece place, F&& f) {
    // place.position counts from 1, as in the rows of the reaction list, hence the - 1 when
    // indexing: position 1 is table[0].
    avec_table(doc, place.table, [&](const auto& table, entier) {
        using R = typename std::decay_t<decltype(table)>::value_type;
        // The test is made at compile time, so `f` is not instantiated for a gas record and may
        // use fields that gases lack. At run time a gas place simply does nothing.
        if constexpr (!std::is_same_v<R, element_gazeux>)
            f(table[static_cast<std::size_t>(place.position - 1)]);
    });
}

champ_fiche champ_nombre(reel x, bool actif) {
    return {decimal(x), actif};
}

// Charged species show their diameter and conductivity; neutral ones have neither.
template <typename Record> void remplit_ion(fiche_espece& fiche, const Record& r) {
    if (r.charge != 0) {
        fiche.rayon = champ_nombre(r.rayon, true);
        fiche.conductivite = champ_nombre(r.conductivite, true);
    } else {
        // An inactive field is passed over by refus_fiche and refused by change_champ, so a
        // neutral species can neither fail on an empty radius nor be given one.
        fiche.rayon = {"", false};
        fiche.conductivite = {"", false};
    }
}

// The pairs as the file writes them («8.450» stays so); the row the reader takes log K at 25
// from shows the Log K field's text, the one value stored for 25 °C.
template <typename Record>
void remplit_temperature(const document& doc, fiche_espece& fiche, const Record& r) {
    // In the block a value line comes just before its temperature line: v holds the log K and v +
    // 1 the temperature. The 25 °C row copies fiche.log_k.texte, so the caller must have filled
    // that field before calling this.
    const auto ligne_25 = ligne_log_k_25(doc.lignes_base, r.bloc);
    for (const std::size_t v : lignes_valeurs_log_k(doc.lignes_base, r.bloc))
        fiche.paires_log_k.push_back(
            {std::string(doc.lignes_base[v + 1]),
             ligne_25 == v ? fiche.log_k.texte : std::string(doc.lignes_base[v])});
    // A block without an enthalpy gives an empty text in a field that is still active, so the user
    // can add one.
    const auto enthalpie = valeur_ecrite(doc.lignes_base, r.bloc, item_valeur::enthalpie);
    fiche.enthalpie = {enthalpie ? std::string(*enthalpie) : std::string(), true};
}

} // namespace

// Unlike the rows of remplit_temperature, the 25 °C row here keeps the text of the file instead of
// that of the Log K field.
std::vector<ligne_log_k> lignes_log_k(const document& doc, const bloc_lignes& bloc) {
    std::vector<ligne_log_k> lignes;
    for (const std::size_t v : lignes_valeurs_log_k(doc.lignes_base, bloc))
        lignes.push_back({std::string(doc.lignes_base[v + 1]), std::string(doc.lignes_base[v])});
    return lignes;
}

// The table's rows against those shown: pairs gone are removed, new ones added, changed values
// written. The 25 °C value is the Log K field's, stored before; a 25 °C row is added here only
// when the species had none and the field did not write one. True when log K at 25 changed.
bool remplace_paires_log_k(document& doc, place_espece place,
                           const std::vector<ligne_log_k>& montrees,
                           const std::vector<ligne_log_k>& lignes, bool log_k_ecrit,
                           liste_messages& refus) {
    // A message from one pair is kept and the loop goes on, so a refused row does not stop the
    // rows after it from being written.
    auto garde = [&](std::optional<message_utilisateur> m) {
        if (m) refus.push_back(std::move(*m));
    };
    // lit_reel gives an empty optional for unreadable text, and that compares unequal to 25, so
    // such a row is treated as an ordinary temperature.
    auto a_25 = [](const ligne_log_k& l) { return lit_reel(l.temperature) == reel{25}; };
    // Rows are matched by the key of their temperature, not by its text. A row shown as "60" and
    // read back as "60.0" is the same pair, neither removed nor added again.
    auto trouve = [](const std::vector<ligne_log_k>& dans, const ligne_log_k& l) {
        const std::string cle = cle_temperature(l.temperature);
        return std::find_if(dans.begin(), dans.end(), [&](const ligne_log_k& x) {
            return cle_temperature(x.temperature) == cle;
        });
    };
    bool log_k_25 = false;
    // A row whose temperature was edited is a removal and an addition: with 60 shown and 70 read
    // back, this loop removes the pair at 60 and the next one adds the pair at 70. The 25 °C pair
    // is left in place even when it is absent from `lignes`; refus_paires is what refuses that
    // absence.
    for (const ligne_log_k& m : montrees)
        if (!a_25(m) && trouve(lignes, m) == lignes.end())
            garde(retire_paire_log_k(doc, place.table, place.position, m.temperature));
    for (const ligne_log_k& l : lignes) {
        const auto avant = trouve(montrees, l);
        if (avant == montrees.end()) {
            // When the Log K field has already been written, its value is the one stored for 25
            // °C, and adding the row here would be a second write of the same pair.
            if (a_25(l) && log_k_ecrit) continue;
            garde(ajoute_paire_log_k(doc, place.table, place.position, l.temperature, l.log_k));
            log_k_25 = log_k_25 || a_25(l);
        } else if (!a_25(l) && valeur_ecrite(avant->log_k, sorte_valeur::log_k) !=
                                   valeur_ecrite(l.log_k, sorte_valeur::log_k)) {
            // Reached for a pair present on both sides whose written form differs, so untouched
            // rows keep their lines in the file as they are. The 25 °C row does not come here,
            // since its value belongs to the Log K field.
            garde(modifie_paire_log_k(doc, place.table, place.position, l.temperature, l.log_k));
        }
    }
    return log_k_25;
}

// Gives one key per temperature value: "60" and "60.0" both read as 60 and share a key. Text that
// is no number is keyed by itself behind a "?", so that it cannot be mistaken for the key of a
// number, and two identical unreadable texts still match.
std::string cle_temperature(std::string_view texte) {
    const auto t = lit_reel(texte);
    return t ? decimal(*t) : "?" + std::string(sans_blancs(texte));
}

// The result is a 0-based list index, so 0 is a valid answer and -1 means that no entry has the
// code. Callers must not test it as a boolean.
int index_article(std::span<const article_liste> articles, entier code) {
    for (std::size_t i = 0; i < articles.size(); ++i)
        if (articles[i].code == code) return static_cast<int>(i);
    return -1;
}

// Entry 0 is reached through the word "aucun" alone, whatever its own `mot` holds, which is why
// the search starts at 1. An unknown word gives -1, which change_liste turns into a refusal.
int index_mot(std::span<const article_liste> articles, std::string_view mot) {
    if (mot == "aucun") return 0;
    for (std::size_t i = 1; i < articles.size(); ++i)
        if (articles[i].mot == mot) return static_cast<int>(i);
    return -1;
}

// The tables are searched in the order base, aqueous, mineral, organic, and the first match wins
// when two of them hold the same identifier. indice_exact gives 0 when nothing matches, which
// makes the position usable as the condition. Gases are not searched, and an unknown name gives a
// default place.
place_espece place_identifiant(const document& doc, std::string_view identifiant) {
    for (entier code : {table_de_base, table_aqueuse, table_minerale, table_organique})
        if (const entier p = avec_table(
                doc, code, [&](const auto& t, entier) { return indice_exact(t, identifiant); }))
            return {code, p};
    return {};
}

fiche_espece remplit_fiche(const document& doc, place_espece place) {
    fiche_espece fiche;
    sur_enregistrement(doc, place, [&](const auto& r) {
        using R = std::decay_t<decltype(r)>;
        fiche.identifiant = {r.identifiant, true};
        // Assigning `texte` alone keeps the default enabled state of the field; the braces used
        // for the other fields set both.
        fiche.synonyme.texte = r.synonyme;
        fiche.masse_molaire = champ_nombre(r.masse_molaire, false);
        fiche.composition = {texte_composition(doc, r.composition_atomique), false};
        fiche.charge_active = false;
        // A base species is not formed by a reaction, so its reaction, log K, pairs and enthalpy
        // are all disabled, and its formula is its own identifier.
        if constexpr (std::is_same_v<R, element_base>) {
            fiche.type = {type_de_base, false};
            fiche.sous_type_organique = {0, false};
            fiche.sous_type_non_organique = {index_article(articles_sous_type, r.sous_type), true};
            fiche.formule = {r.identifiant, false};
            fiche.charge = r.charge;
            remplit_ion(fiche, r);
            fiche.reaction = {texte_reaction_base, false};
            fiche.log_k = {"Idem", false};
            fiche.paires_actives = false;
            fiche.enthalpie = {"", false};
        } else {
            fiche.formule.texte = r.formule_brute;
            fiche.reaction = {texte_reaction(r.identifiant, r.composeurs), true};
            // This must come before remplit_temperature, which copies the text of this field into
            // the 25 °C row.
            fiche.log_k = champ_nombre(r.log_k, true);
            remplit_temperature(doc, fiche, r);
            if constexpr (std::is_same_v<R, element_aqueux>) {
                fiche.type = {type_aqueux, false};
                fiche.sous_type_organique = {0, false};
                fiche.sous_type_non_organique = {index_article(articles_sous_type, r.sous_type),
                                                 true};
                fiche.charge = r.charge;
                remplit_ion(fiche, r);
            } else if constexpr (std::is_same_v<R, element_mineral>) {
                fiche.type = {type_solide, false};
                fiche.sous_type_organique = {0, false};
                fiche.sous_type_non_organique = {0, false};
                fiche.charge = 0;
                fiche.rayon = {"", false};
                fiche.conductivite = {"", false};
            } else {
                fiche.type = {type_organique, false};
                // A genre code outside the list shows "(Aucun)".
                fiche.sous_type_organique = {std::max(0, index_article(articles_genre, r.genre)),
                                             true};
                fiche.sous_type_non_organique = {0, false};
                fiche.charge = r.charge;
                remplit_ion(fiche, r);
            }
        }
    });
    return fiche;
}

namespace {

using champ_refuse = champ_fiche fiche_espece::*;

bool a_25(std::string_view temperature) {
    return lit_reel(temperature) == reel{25};
}

// The table's rows: each changed row must be a pair the file can hold, no two rows at one
// temperature, and the 25 °C pair, the value the base computes with, must stay.
liste_messages refus_paires(const document& doc, const fiche_espece& fiche,
                            const etat_commandes& etat) {
    liste_messages refus;
    // The sheet as the document gives it now is the reference that tells a changed row from one
    // the user left alone.
    const fiche_espece montree =
        remplit_fiche(doc, place_identifiant(doc, etat.identifiant_a_modifier));
    std::unordered_set<std::string> cles;
    bool garde_25 = false;
    for (std::size_t k = 0; k < fiche.paires_log_k.size(); ++k) {
        const ligne_log_k& l = fiche.paires_log_k[k];
        garde_25 = garde_25 || a_25(l.temperature);
        // Both texts of the row must be identical to count as unchanged, so retyping "60" as
        // "60.0" gets the row checked again even though it stays the same pair.
        const bool inchangee = std::find(montree.paires_log_k.begin(), montree.paires_log_k.end(),
                                         l) != montree.paires_log_k.end();
        const std::string ligne = " (ligne " + std::to_string(k + 1) + " du tableau des log K)";
        // The 25 °C row's value is the Log K field's, checked with it.
        if (!inchangee && !a_25(l.temperature)) {
            if (auto m = refus_temperature(l.temperature)) {
                m->texte += ligne;
                refus.push_back(std::move(*m));
                // A row with a refused temperature goes no further: its value is not checked and
                // its temperature does not enter `cles`, so one mistake gives one message.
                continue;
            }
            // The tests run from the general to the particular: can the text be written at all,
            // does it read as a number, is that number within the limits of a log K. The first
            // that fails gives the row's one message about its value.
            if (auto m = refus_valeur(l.log_k, "Le log K", true)) {
                m->texte += ligne;
                refus.push_back(std::move(*m));
            } else if (!lit_reel(l.log_k)) {
                refus.push_back({"Le log K " + guillemets(l.log_k) + " à " +
                                     std::string(sans_blancs(l.temperature)) +
                                     " °C n'est pas un nombre" + ligne + ".",
                                 titre_attention,
                                 {}});
            } else if (auto g = refus_valeur(l.log_k, "Le log K", true, sorte_valeur::log_k)) {
                g->texte += ligne;
                refus.push_back(std::move(*g));
            }
        }
        // insert gives false when the key is already there, so rows at "60" and "60.0" are
        // reported as duplicates. Unchanged rows enter the set too, otherwise a new row at the
        // temperature of an existing one would go unnoticed.
        if (!cles.insert(cle_temperature(l.temperature)).second)
            refus.push_back({"Deux lignes du tableau des log K sont à la même température (" +
                                 std::string(sans_blancs(l.temperature)) + " °C).",
                             titre_attention,
                             {}});
    }
    // The 25 °C row is required only if the species had one; a block that came without it can be
    // saved without it.
    const bool avait_25 = std::any_of(montree.paires_log_k.begin(), montree.paires_log_k.end(),
                                      [](const ligne_log_k& l) { return a_25(l.temperature); });
    if (avait_25 && !garde_25)
        refus.push_back({"La paire à 25 °C ne peut pas être retirée : c'est le log K que les "
                         "calculs de la base utilisent.",
                         titre_attention,
                         {}});
    return refus;
}

// Each refusal of `valide_fiche` with the field it is about.
std::vector<std::pair<message_utilisateur, champ_refuse>>
refus_fiche(const document& doc, const fiche_espece& fiche, const etat_commandes& etat) {
    std::vector<std::pair<message_utilisateur, champ_refuse>> refus;
    // A base species under modification shows "Idem": it has no log K of its own.
    const bool sans_log_k = !etat.mode_ajout && doc.indice_base(etat.identifiant_a_modifier) != 0;
    // A number that does not read gets the field's own message; one that reads, the
    // check's refusal of its magnitude.
    // A value the file already held, shown and left alone, is not the user's to correct: only
    // a changed one meets the limits.
    const std::optional<fiche_espece> montree =
        etat.mode_ajout ? std::nullopt
                        : std::optional<fiche_espece>(remplit_fiche(
                              doc, place_identifiant(doc, etat.identifiant_a_modifier)));
    // `membre` serves twice: it reads the same field in the sheet shown before, and it is stored
    // with the refusal so that the field to correct can be found.
    auto nombre = [&](const champ_fiche& champ, const char* invalide, std::string_view nom,
                      sorte_valeur sorte, champ_refuse membre) {
        // The exemption covers the limits alone. A text that is not a number is refused even if it
        // was left alone.
        const bool laisse = montree && valeur_ecrite(champ.texte, sorte) ==
                                           valeur_ecrite(((*montree).*membre).texte, sorte);
        if (!lit_reel(champ.texte))
            refus.push_back({{invalide, titre_attention, {}}, membre});
        else if (auto m = refus_valeur(champ.texte, nom, true, sorte); m && !laisse)
            refus.push_back({*m, membre});
    };
    if (!sans_log_k)
        nombre(fiche.log_k, message_log_k_invalide, "Le log K", sorte_valeur::log_k,
               &fiche_espece::log_k);
    if (fiche.conductivite.actif)
        nombre(fiche.conductivite, message_conductivite_invalide, "La conductivité",
               sorte_valeur::nombre, &fiche_espece::conductivite);
    if (fiche.rayon.actif)
        nombre(fiche.rayon, message_rayon_invalide, "Le rayon", sorte_valeur::nombre,
               &fiche_espece::rayon);
    // An emptied enthalpy is accepted without a check, since a species may have none. Otherwise
    // the general check of the text comes first, and the number is examined if it passes.
    if (fiche.enthalpie.actif && !sans_blancs(fiche.enthalpie.texte).empty()) {
        if (auto m = refus_valeur(fiche.enthalpie.texte, "L'enthalpie", true))
            refus.push_back({*m, &fiche_espece::enthalpie});
        else
            nombre(fiche.enthalpie, message_enthalpie_invalide, "L'enthalpie", sorte_valeur::nombre,
                   &fiche_espece::enthalpie);
    }
    // The rows of the table are not a champ_fiche of the sheet, so their refusals carry nullptr as
    // field.
    if (fiche.paires_actives && !etat.mode_ajout)
        for (message_utilisateur& m : refus_paires(doc, fiche, etat))
            refus.push_back({std::move(m), nullptr});
    // The texts go on lines of their own in the file: a pasted line break or a tag would make
    // a base that no longer loads. Checked here so that nothing is stored.
    const std::string_view identifiant =
        valeur_ecrite(fiche.identifiant.texte, sorte_valeur::identifiant);
    // The name is checked when it really changes. Comparing its written form as well as its raw
    // text keeps a difference that writing would drop from being taken for a renaming.
    if (!etat.mode_ajout && fiche.identifiant.texte != etat.identifiant_a_modifier &&
        identifiant != etat.identifiant_a_modifier) {
        const place_espece place = place_identifiant(doc, etat.identifiant_a_modifier);
        if (auto m = refus_valeur(identifiant, "L'identifiant", true, sorte_valeur::identifiant))
            refus.push_back({*m, &fiche_espece::identifiant});
        else if (usage_du_nom(doc, identifiant, place.table, place.position).quoi !=
                 usage_nom::sorte::libre)
            refus.push_back(
                {{message_identifiant_utilise, titre_helas, {}}, &fiche_espece::identifiant});
    }
    // An empty synonym passes, as does an empty formula below: both are optional.
    if (fiche.synonyme.actif && !fiche.synonyme.texte.empty())
        if (auto m = refus_valeur(fiche.synonyme.texte, "Le synonyme", true))
            refus.push_back({*m, &fiche_espece::synonyme});
    if (fiche.formule.actif && !fiche.formule.texte.empty())
        if (auto m =
                refus_valeur(fiche.formule.texte, "La formule", true, sorte_valeur::identifiant))
            refus.push_back({*m, &fiche_espece::formule});
    return refus;
}

} // namespace

// Keeps the messages in the order in which refus_fiche found them and drops the fields;
// champ_a_corriger runs the same checks to get the field.
liste_messages valide_fiche(const document& doc, const fiche_espece& fiche,
                            const etat_commandes& etat) {
    liste_messages messages;
    for (auto& [message, champ] : refus_fiche(doc, fiche, etat))
        messages.push_back(std::move(message));
    return messages;
}

// Returns the first refused field in the order of the list below, which is not the order of the
// messages. If the log K and the identifier are both refused, the log K message comes first but
// the identifier is returned. The result is nullptr when the refusals concern none of the listed
// fields, for example only rows of the log K table.
champ_fiche fiche_espece::*champ_a_corriger(const document& doc, const fiche_espece& fiche,
                                            const etat_commandes& etat) {
    const auto refus = refus_fiche(doc, fiche, etat);
    for (champ_refuse champ :
         {&fiche_espece::identifiant, &fiche_espece::synonyme, &fiche_espece::formule,
          &fiche_espece::conductivite, &fiche_espece::rayon, &fiche_espece::log_k})
        for (const auto& r : refus)
            if (r.second == champ) return champ;
    return nullptr;
}

// especes_ starts with the species to form at index 0, a place that the other methods preserve,
// followed by H2O. When modifying, the terms of the current reaction are added, without repeating
// those present. In add mode identifiant_modifie_ stays empty, which turns off the circularity
// check of equilibre.
constructeur_reaction::constructeur_reaction(const document& doc, std::string espece_a_former,
                                             int type, const etat_commandes& etat)
    : doc_(doc), identifiant_modifie_(etat.mode_ajout ? "" : etat.identifiant_a_modifier),
      type_(type), especes_{std::move(espece_a_former), "H2O"} {
    if (etat.mode_ajout) return;
    const place_espece place = place_identifiant(doc, etat.identifiant_a_modifier);
    sur_enregistrement(doc, place, [&](const auto& r) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, element_base>)
            for (const composeur& terme : r.composeurs)
                if (!presente(terme.identifiant)) especes_.push_back(terme.identifiant.str());
    });
}

// The comparison ignores the case of ASCII letters, so "h2o" is found when "H2O" is in the list.
bool constructeur_reaction::presente(std::string_view texte) const {
    const std::string cle = minuscules_ascii(texte);
    return std::any_of(especes_.begin(), especes_.end(),
                       [&](const std::string& e) { return minuscules_ascii(e) == cle; });
}

// A solid may not be formed from another mineral; for the other types minerals are accepted.
bool constructeur_reaction::refuse_solide(const std::string& texte) const {
    return type_ == type_solide && doc_.indice_mineral(texte) != 0;
}

// A species already listed is ignored without a message. ajoute_recherche does not make that test
// and appends the text even if it is present.
std::optional<message_utilisateur> constructeur_reaction::ajoute(const std::string& texte) {
    if (presente(texte)) return std::nullopt;
    return ajoute_recherche(texte);
}

std::optional<message_utilisateur>
constructeur_reaction::ajoute_recherche(const std::string& texte) {
    if (texte.empty()) return std::nullopt;
    if (refuse_solide(texte)) return message_utilisateur{message_solide_interdit, titre_helas, {}};
    especes_.push_back(texte);
    return std::nullopt;
}

void constructeur_reaction::ajoute_elements_de_base(const array_composeurs_atomiques& composition) {
    especes_.push_back("H[+]");
    especes_.push_back("O2(aq)");
    for (const composeur_atomique& terme : composition) {
        // Atomic numbers index the periodic table from 1, so a term outside 1 to
        // taille_table_periodique is skipped before the table is read.
        if (terme.numero_atome < 1 || terme.numero_atome > taille_table_periodique) continue;
        const std::string& symbole =
            doc_.table_periodique[static_cast<std::size_t>(terme.numero_atome - 1)].symbole;
        std::string representant;
        // The first base species in table order whose `representant` is the element's symbol
        // stands for it. H2O is passed over even if it matches.
        for (const element_base& b : doc_.table_base)
            if (b.identifiant != "H2O" && b.representant == symbole) {
                representant = b.identifiant;
                break;
            }
        if (!presente(representant)) especes_.push_back(representant);
    }
}

// Index 0 is the species to form and cannot be removed; indexes that are negative or past the end
// are ignored. Testing the lower bound first keeps a negative index from being cast to a huge
// size.
void constructeur_reaction::enleve(int index) {
    if (index >= 1 && static_cast<std::size_t>(index) < especes_.size())
        especes_.erase(especes_.begin() + index);
}

// Leaves the species to form alone in the list, so H2O goes too and must be added again if the
// reaction needs it.
void constructeur_reaction::enleve_tout() {
    if (especes_.size() >= 2) especes_.resize(1);
}

namespace {

// What the user can type or choose, without the enabled states, which only the program sets.
fiche_espece saisie(fiche_espece f) {
    for (champ_fiche fiche_espece::*c :
         {&fiche_espece::identifiant, &fiche_espece::synonyme, &fiche_espece::composition,
          &fiche_espece::formule, &fiche_espece::masse_molaire, &fiche_espece::conductivite,
          &fiche_espece::rayon, &fiche_espece::reaction, &fiche_espece::log_k,
          &fiche_espece::enthalpie})
        (f.*c).actif = true;
    for (liste_fiche fiche_espece::*l : {&fiche_espece::type, &fiche_espece::sous_type_non_organique,
                                         &fiche_espece::sous_type_organique})
        (f.*l).actif = true;
    f.charge_active = f.paires_actives = true;
    return f;
}

} // namespace

issue_abandon abandon_fiche(const fiche_espece& montree, const fiche_espece& lue,
                            const std::function<reponse_saisie(const message_utilisateur&)>& demande) {
    return abandon_saisie(saisie(lue) != saisie(montree), demande);
}

message_utilisateur message_reaction_circulaire(const std::string& identifiant) {
    return {"Réaction refusée : elle utilise « " + identifiant +
                " » ou une espèce formée à partir de « " + identifiant + " ».",
            titre_attention,
            "Une espèce ne peut pas être formée à partir d'elle-même : les masses molaires et "
            "les compositions de la base ne pourraient plus être calculées."};
}

// Balances the list and stores the result in `etat` if it is accepted, or returns the message that
// explains the refusal. etat.composition_a_former must already hold the composition of the species
// to form.
std::optional<message_utilisateur> constructeur_reaction::equilibre(etat_commandes& etat) {
    const resultat_equilibrage r = equilibre_reaction(doc_, especes_, etat.composition_a_former);
    // Checked before anything is stored: if A is formed from B and B is being modified, a reaction
    // of B that uses A would make each depend on the other. A is then among the dependants of B,
    // and the reaction is refused with `etat` unchanged.
    if (const auto* reaction = std::get_if<reaction_equilibree>(&r);
        reaction && !identifiant_modifie_.empty()) {
        // The species that depend on the one modified are those its deletion would take along.
        const std::vector<std::string> dependants = liste_suppression(doc_, identifiant_modifie_);
        const std::unordered_set<std::string> interdits(dependants.begin(), dependants.end());
        for (const composeur& terme : reaction->composeurs)
            if (interdits.contains(terme.identifiant.str()))
                return message_reaction_circulaire(identifiant_modifie_);
    }
    if (retient_reaction(r, resultat_, etat.composeurs_reaction, etat.masse_molaire_reaction))
        return std::nullopt;
    // This relies on `r` holding a message whenever retient_reaction returns false; std::get would
    // throw otherwise.
    return std::get<message_utilisateur>(r);
}

void clic_reaction(const document& doc, etat_commandes& etat, fiche_espece& fiche,
                   interlocuteur& ui) {
    // A base species has no reaction to build, and in add mode there is no record to take the
    // composition from.
    if (etat.mode_ajout || doc.indice_base(etat.identifiant_a_modifier) != 0) return;
    // The composition is copied before the builder opens, because equilibre reads it from `etat`.
    sur_enregistrement(doc, place_identifiant(doc, etat.identifiant_a_modifier),
                       [&](const auto& r) { etat.composition_a_former = r.composition_atomique; });
    const std::optional<std::string> texte =
        ui.construit_reaction(fiche.identifiant.texte, fiche.type.index, etat);
    // If the builder returns no text, the flag is false and the reaction shown on the sheet stays
    // as it was.
    etat.reaction_modifiee = texte.has_value();
    if (texte) fiche.reaction.texte = *texte;
}

namespace {

message_utilisateur refus_option(const char* option) {
    return {std::string("L'option ") + option + " ne s'applique pas à cette espèce.",
            titre_attention,
            {}};
}

// An absent option leaves the field alone, while an option given for a disabled field is refused
// and leaves its text unchanged.
void change_champ(champ_fiche& champ, const std::optional<std::string>& valeur, const char* option,
                  liste_messages& refus) {
    if (!valeur) return;
    if (!champ.actif)
        refus.push_back(refus_option(option));
    else
        champ.texte = *valeur;
}

void change_liste(liste_fiche& liste, std::span<const article_liste> articles,
                  const std::optional<std::string>& mot, const char* option,
                  liste_messages& refus) {
    if (!mot) return;
    if (!liste.actif) {
        refus.push_back(refus_option(option));
        return;
    }
    const int index = index_mot(articles, *mot);
    if (index < 0) {
        std::string mots = "aucun";
        // Starts at 1 because "aucun", already in the text, stands for entry 0, just as in
        // index_mot.
        for (std::size_t i = 1; i < articles.size(); ++i)
            mots += ", " + std::string(articles[i].mot);
        refus.push_back({"Mot inconnu pour " + std::string(option) + " : « " + *mot + " ».",
                         titre_attention, "Mots acceptés : " + mots + "."});
        return;
    }
    liste.index = index;
}

// `T=V` sets the row at T (by value: "60" is "60.0") or adds one; `T=` removes it. The 25 °C
// row and the Log K field are one value.
void change_paire(fiche_espece& fiche, const std::string& temperature, const std::string& valeur,
                  liste_messages& refus) {
    auto& lignes = fiche.paires_log_k;
    const std::string cle = cle_temperature(sans_blancs(temperature));
    auto ligne = std::find_if(lignes.begin(), lignes.end(), [&](const ligne_log_k& l) {
        return cle_temperature(sans_blancs(l.temperature)) == cle;
    });
    // An empty value asks for a removal. Removing the 25 °C row is accepted at this point and
    // leaves the Log K field as it is; refus_paires refuses it when the sheet is validated.
    if (sans_blancs(valeur).empty()) {
        if (ligne == lignes.end())
            refus.push_back({"L'espèce n'a pas de log K à " + temperature + " °C à retirer.",
                             titre_attention,
                             {}});
        else
            lignes.erase(ligne);
        return;
    }
    // An existing row keeps its temperature as written and takes the new value: 60=8.1 on a row at
    // "60.0" changes just the log K.
    if (ligne == lignes.end())
        lignes.push_back({temperature, valeur});
    else
        ligne->log_k = valeur;
    if (a_25(temperature)) fiche.log_k.texte = valeur;
}

} // namespace

// Applies the options to the sheet in place and gathers the refusals instead of stopping at the
// first. The sheet may therefore be partly changed when the list returned is not empty, and the
// caller must look at that list before storing anything.
liste_messages applique_changements(const document& doc, etat_commandes& etat, fiche_espece& fiche,
                                    const changements_fiche& changements) {
    liste_messages refus;
    change_champ(fiche.identifiant, changements.identifiant, "--identifiant", refus);
    change_champ(fiche.synonyme, changements.synonyme, "--synonyme", refus);
    change_champ(fiche.formule, changements.formule, "--formule", refus);
    change_champ(fiche.conductivite, changements.conductivite, "--conductivite", refus);
    change_champ(fiche.rayon, changements.rayon, "--rayon", refus);
    change_champ(fiche.log_k, changements.log_k, "--logk", refus);
    change_champ(fiche.enthalpie, changements.enthalpie, "--enthalpie", refus);
    // The pairs come after --logk, so if both give a value for 25 °C, the one from --logk-t ends
    // up in the Log K field.
    if (!changements.paires_log_k.empty() && !fiche.paires_actives)
        refus.push_back(refus_option("--logk-t"));
    else
        for (const auto& [temperature, valeur] : changements.paires_log_k)
            change_paire(fiche, temperature, valeur, refus);
    change_liste(fiche.sous_type_non_organique, articles_sous_type, changements.sous_type,
                 "--soustype", refus);
    change_liste(fiche.sous_type_organique, articles_genre, changements.genre, "--genre", refus);
    if (changements.reaction) {
        if (!fiche.reaction.actif) {
            refus.push_back(refus_option("--reaction"));
        } else {
            // Does what clic_reaction does before opening the builder: equilibre balances against
            // this composition.
            sur_enregistrement(
                doc, place_identifiant(doc, etat.identifiant_a_modifier),
                [&](const auto& r) { etat.composition_a_former = r.composition_atomique; });
            // The list is exactly the one given: the builder's "<- Tout enlever" first.
            constructeur_reaction constructeur(doc, fiche.identifiant.texte, fiche.type.index,
                                               etat);
            constructeur.enleve_tout();
            std::optional<message_utilisateur> message;
            // After the first refused species the rest are skipped, and the reaction is balanced
            // only if all of them were accepted.
            for (const std::string& espece : *changements.reaction)
                if (!message) message = constructeur.ajoute_recherche(espece);
            if (!message) message = constructeur.equilibre(etat);
            if (message) {
                refus.push_back(*message);
            } else {
                // Set only after equilibre has succeeded, so the flag goes with the reaction it
                // has just stored in `etat`. After a refusal the sheet keeps its former reaction
                // text.
                etat.reaction_modifiee = true;
                fiche.reaction.texte = constructeur.resultat();
            }
        }
    }
    // The whole sheet is validated after the changes, even if some options were refused, so the
    // user gets the refused options and the invalid values in one list.
    const liste_messages invalides = valide_fiche(doc, fiche, etat);
    refus.insert(refus.end(), invalides.begin(), invalides.end());
    return refus;
}

} // namespace kelvarin
