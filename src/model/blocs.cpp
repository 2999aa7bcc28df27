/*
 * Walks the lines of one species' block in a base file to locate its items, then answers where a
 * value stands or where a missing line should be inserted. The lookups and insertion points rest
 * on `items_du_bloc`, which picks an item table from the block's kind word and steps through the
 * lines with a cursor. Results are line indices, so an insertion or deletion in the list makes
 * them stale and they must be asked for again. Separately, the `refus_` functions decide whether a
 * text may become a value line, returning a message for the user or nullopt.
 */
#include "model/blocs.hpp"

#include "model/lignes.hpp"
#include "model/natures.hpp"
#include "model/nombres.hpp"
#include "model/resolution.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace kelvarin {

namespace {

// Items of each kind in the order the reader takes them. A tag is recognised as the reader
// recognises it, anywhere in its line, and only where the reader would test for it: a value
// line that happens to hold a tag's text is never taken for an item.
using forme = forme_item;

// The order of rows is a contract with the file: the walker tries each row once, against the line
// it stands on. Base species have neither composition nor thermodynamic item, since the other
// species are formed from them.
constexpr std::array items_base = {sorte_item{balises::synonyme},
                                   sorte_item{balises::soustype},
                                   sorte_item{balises::charge},
                                   sorte_item{balises::conductivite},
                                   sorte_item{balises::atomes, forme::liste_atomes},
                                   sorte_item{balises::masse_molaire},
                                   sorte_item{balises::representant},
                                   sorte_item{balises::rayon}};
// The formula comes before the diameter, and the composition and "<Thermo>" close the list, the
// same order in which `pose_nouveau_bloc` lays out a new block.
constexpr std::array items_aqueux = {sorte_item{balises::synonyme},
                                     sorte_item{balises::soustype},
                                     sorte_item{balises::charge},
                                     sorte_item{balises::conductivite},
                                     sorte_item{balises::formule},
                                     sorte_item{balises::rayon},
                                     sorte_item{balises::composition, forme::composition},
                                     sorte_item{balises::thermo, forme::thermo}};
// No charge, conductivity or diameter here: `pose_tete_nouveau_bloc` leaves them out for minerals
// too. A row added on one side only would make written blocks unreadable to the walk.
constexpr std::array items_mineral = {sorte_item{balises::synonyme}, sorte_item{balises::formule},
                                      sorte_item{balises::masse_volumique},
                                      sorte_item{balises::composition, forme::composition},
                                      sorte_item{balises::thermo, forme::thermo}};
constexpr std::array items_organique = {sorte_item{balises::synonyme},
                                        sorte_item{balises::genre},
                                        sorte_item{balises::charge},
                                        sorte_item{balises::conductivite},
                                        sorte_item{balises::formule},
                                        sorte_item{balises::rayon},
                                        sorte_item{balises::composition, forme::composition},
                                        sorte_item{balises::thermo, forme::thermo}};
// There is no thermo row because the line opening a gas's thermodynamic item is passed without
// being tested; `gaz_thermo` walks that part after these rows.
constexpr std::array items_gaz = {sorte_item{balises::synonyme},
                                  sorte_item{balises::formule_gaz, forme::formule_gaz},
                                  sorte_item{balises::composition, forme::composition}};

} // namespace

// The spans point at constant arrays of static duration, so they may be kept. An unknown code
// gives an empty span, which makes the walk find nothing and `ligne_nouvel_item` return nullopt.
std::span<const sorte_item> items_du_type(entier table) {
    switch (table) {
    case table_de_base:
        return items_base;
    case table_aqueuse:
        return items_aqueux;
    case table_minerale:
        return items_mineral;
    case table_organique:
        return items_organique;
    case table_gazeuse:
        return items_gaz;
    default:
        return {};
    }
}

namespace {

// Every tag of the file: a value line holding one would be taken for it by the reader, the
// walker or the deletion, which all find tags anywhere in a line.
constexpr std::array toutes_les_balises = {balises::element,
                                           balises::fin_element,
                                           balises::identifiant,
                                           balises::fin_identifiant,
                                           balises::type,
                                           balises::fin_type,
                                           balises::synonyme,
                                           balises::fin_synonyme,
                                           balises::soustype,
                                           balises::fin_soustype,
                                           balises::genre,
                                           balises::fin_genre,
                                           balises::charge,
                                           balises::fin_charge,
                                           balises::conductivite,
                                           balises::fin_conductivite,
                                           balises::formule,
                                           balises::fin_formule,
                                           balises::formule_gaz,
                                           balises::atomes,
                                           balises::fin_atomes,
                                           balises::masse_molaire,
                                           balises::representant,
                                           balises::fin_representant,
                                           balises::rayon,
                                           balises::fin_rayon,
                                           balises::masse_volumique,
                                           balises::composition,
                                           balises::fin_composition,
                                           balises::thermo,
                                           balises::fin_thermo,
                                           balises::log_k,
                                           balises::fin_log_k,
                                           balises::enthalpie,
                                           balises::version,
                                           balises::fin_version,
                                           balises::date,
                                           balises::fin_date,
                                           balises::base,
                                           balises::fin_base};

// A cursor over one block. `i_` only moves forward, and each recorded item runs from its tag to
// the line before the cursor. It must be driven in file order: `items`, then `gaz_thermo` for a
// gas, then `resultat` once, since that moves the items out.
class parcours {
  public:
    parcours(const liste_lignes& l, const bloc_lignes& b)
        : l_(l), b_(b), i_(b.debut + place_bloc::items) {}

    // Each row is tested at the cursor alone, with no search ahead. A missing item costs nothing,
    // as the next row tests the same line; but a line that opens none of the remaining rows holds
    // the cursor there, and the items after it are not found.
    void items(std::span<const sorte_item> sortes) {
        for (const sorte_item& s : sortes) {
            if (s.forme == forme::liste_atomes) {
                // The atom list may open with either of two tags. Both are recorded under the
                // canonical `balises::atomes`, which is why `cherche_item` looks at the tag line
                // again when asked for the formula.
                if (!present(balises::atomes) && !present(balises::formule)) continue;
                const std::size_t debut = i_++;
                // Entries take two lines, so only the first line of each is tested for a closing
                // tag. Either closing tag ends the list, whichever tag opened it.
                while (dedans() && !contient(l_[i_], balises::fin_atomes) &&
                       !contient(l_[i_], balises::fin_formule))
                    i_ += 2;
                ++i_;
                ajoute(s.balise, debut);
                continue;
            }
            if (!present(s.balise)) continue;
            const std::size_t debut = i_;
            switch (s.forme) {
            case forme::simple:
                // Tag, value and closing line are stepped over without looking at the last two: a
                // synonym whose tag is at 107 spans 107 to 109 and the cursor goes to 110.
                i_ += 3;
                ajoute(s.balise, debut);
                break;
            case forme::formule_gaz:
                // The gas formula has a tag and a value but no closing line; a step of three would
                // swallow the "<Composition>" tag after it.
                i_ += 2;
                ajoute(s.balise, debut);
                break;
            case forme::composition:
                ++i_;
                // Terms are a coefficient line then an identifier line, and the closing tag is
                // looked for on coefficient lines only. An odd number of lines in between would
                // carry the cursor past the closing tag to the end of the block.
                while (dedans() && !contient(l_[i_], balises::fin_composition))
                    i_ += 2;
                ++i_;
                ajoute(s.balise, debut);
                break;
            case forme::thermo:
                ++i_;
                // Records the inner items before the "<Thermo>" item itself, so the result holds
                // nested entries whose line ranges overlap the last one.
                log_k_et_enthalpie();
                ++i_; // "</Thermo>"
                ajoute(s.balise, debut);
                break;
            // Handled before the switch, because its two possible opening tags do not fit the
            // single test on `s.balise`.
            case forme::liste_atomes:
                break;
            }
        }
    }

    // Must follow `items`, which leaves the cursor just after the composition. The opening line is
    // skipped whatever it holds, and no "<Thermo>" item is recorded for a gas; `ligne_thermo`
    // works that line out instead.
    void gaz_thermo() {
        ++i_; // "<Thermo>"
        log_k_et_enthalpie();
    }

    std::vector<item_bloc> resultat() { return std::move(items_); }

  private:
    // `b_.fin` is a valid index but lies outside the items, so the block's last line is never
    // taken for one.
    bool dedans() const { return i_ < b_.fin && i_ < l_.size(); }
    bool present(std::string_view balise) const { return dedans() && contient(l_[i_], balise); }
    void ajoute(std::string_view balise, std::size_t debut) {
        // A list with no closing line pushes the cursor past the block, and the last line is then
        // held to the one before `fin`. With `fin` at 130 and the cursor at 132, the item ends at
        // 129. As items are added only when their tag was inside the block, the last line is never
        // before the first.
        items_.push_back({balise, debut, std::min(i_, b_.fin) - 1});
    }

    void log_k_et_enthalpie() {
        if (present(balises::log_k)) {
            const std::size_t debut = i_++;
            // An empty line where a value is expected ends the list as the closing tag does, and
            // the step after the loop passes over whichever of the two it was.
            while (dedans() && !l_[i_].empty() && !contient(l_[i_], balises::fin_log_k))
                i_ += 2;
            ++i_;
            ajoute(balises::log_k, debut);
        }
        if (present(balises::enthalpie)) {
            const std::size_t debut = i_;
            i_ += 3;
            ajoute(balises::enthalpie, debut);
        }
    }

    const liste_lignes& l_;
    const bloc_lignes& b_;
    std::size_t i_;
    std::vector<item_bloc> items_;
};

} // namespace

std::string_view mot_type(entier table) {
    return nature_de_table(table).mot;
}

// The comparison is exact, so "Aqueux" or " aqueux" gives `table_aucune`, and a block with such a
// kind word is treated as having no items.
entier code_de_mot_type(std::string_view mot) {
    for (const nature_espece& n : natures)
        if (mot == n.mot) return n.table;
    return table_aucune;
}

std::optional<message_utilisateur> refus_valeur(std::string_view texte, std::string_view champ,
                                                bool obligatoire) {
    auto refus = [&](std::string_view quoi) {
        return message_utilisateur{std::string(champ) + std::string(quoi), "Attention !", {}};
    };
    // Nearly every value is printable ASCII without "<": no line break, no NUL, valid UTF-8, no
    // tag. One pass over it settles all four.
    const bool ascii_sans_balise = std::all_of(
        texte.begin(), texte.end(), [](char c) { return c >= ' ' && c <= '~' && c != '<'; });
    // Accented letters, tabs and a lone "<" land here without being refused for that: "a<b" goes
    // through the checks and passes, since it holds no whole tag. The order of the tests decides
    // which message is shown when several apply.
    if (!ascii_sans_balise) {
        if (texte.find_first_of("\r\n") != std::string_view::npos)
            return refus(" ne peut pas tenir sur plusieurs lignes !");
        if (texte.find('\0') != std::string_view::npos)
            return refus(" ne peut pas contenir de caractère nul !");
        if (!est_utf8_valide(texte))
            return refus(" contient des octets qui ne sont pas du texte UTF-8 !");
        // Every tag opens with "<": a value without one holds none.
        static_assert(std::all_of(toutes_les_balises.begin(), toutes_les_balises.end(),
                                  [](std::string_view b) { return b.starts_with('<'); }));
        if (texte.find('<') != std::string_view::npos)
            for (std::string_view balise : toutes_les_balises)
                if (contient(texte, balise))
                    return refus(" ne peut pas contenir une balise du fichier de la base (comme "
                                 "« <Element> ») !");
    }
    // Blank means empty or made of spaces and tabs. This stays outside the branch above because a
    // blank text of spaces is plain ASCII and skips it.
    if (obligatoire && texte.find_first_not_of(" \t") == std::string_view::npos)
        return refus(" ne peut pas être vide !");
    return std::nullopt;
}

std::string_view valeur_ecrite(std::string_view texte, sorte_valeur sorte) {
    return sorte == sorte_valeur::texte ? texte : sans_blancs(texte);
}

namespace {

// What a number is refused for, beyond reading as none.
std::optional<message_utilisateur> refus_grandeur(reel valeur, std::string_view texte,
                                                  std::string_view champ, sorte_valeur sorte) {
    const auto refus = [&](std::string_view quoi) {
        return message_utilisateur{
            std::string(champ) + " " + guillemets(texte) + std::string(quoi), "Attention !", {}};
    };
    const std::string limite = " (±" + decimal(nombre_maximal) + ") !";
    // Written as a negated "<=" so that a NaN, for which every comparison is false, is refused
    // along with values out of range.
    if (!(std::fabs(valeur) <= nombre_maximal))
        return refus(" dépasse les limites des nombres que le programme calcule" + limite);
    // The product can pass the limit when the log K itself does not: 1e308 is accepted by the test
    // above, but multiplied by about 5.7 it exceeds 1.797e308.
    if (sorte == sorte_valeur::log_k &&
        !(std::fabs(valeur * facteur_enthalpie_libre) <= nombre_maximal))
        return refus(" donnerait une enthalpie libre hors des limites des nombres que le "
                     "programme calcule" +
                     limite);
    return std::nullopt;
}

} // namespace

std::optional<message_utilisateur> refus_valeur(std::string_view texte, std::string_view champ,
                                                bool obligatoire, sorte_valeur sorte) {
    // From here on the trimmed text is checked and quoted, so a caller must write `valeur_ecrite`
    // of its input, not the raw input, for this verdict to hold.
    texte = valeur_ecrite(texte, sorte);
    if (auto refus = refus_valeur(texte, champ, obligatoire)) return refus;
    // An optional field left blank stops here; otherwise the number branch would report an empty
    // text as not being a number.
    if (texte.empty()) return std::nullopt;
    if (sorte == sorte_valeur::identifiant) {
        if (const auto c = caractere_invisible(texte))
            return message_utilisateur{
                std::string(champ) + (*c == '\t'
                                          ? std::string(" ne peut pas contenir de tabulation !")
                                          : " ne peut pas contenir le caractère invisible " +
                                                nom_caractere(*c) + " !"),
                "Attention !",
                {}};
    } else if (sorte != sorte_valeur::texte) {
        const auto valeur = lit_reel(texte);
        if (!valeur)
            return message_utilisateur{std::string(champ) + " " + guillemets(texte) +
                                           " n'est pas un nombre !",
                                       "Attention !",
                                       {}};
        return refus_grandeur(*valeur, texte, champ, sorte);
    }
    return std::nullopt;
}

std::optional<message_utilisateur> refus_ligne_valeur(std::string_view ligne,
                                                      std::string_view champ, bool obligatoire,
                                                      sorte_valeur sorte) {
    if (sorte == sorte_valeur::identifiant) {
        // Checked on the raw line first, so that a required identifier made of spaces is reported
        // as empty rather than as having blanks around it. An optional line of spaces passes this
        // and is refused by the comparison below.
        if (auto refus = refus_valeur(ligne, champ, obligatoire)) return refus;
        if (valeur_ecrite(ligne, sorte) != ligne)
            return message_utilisateur{std::string(champ) + " " + guillemets(ligne) +
                                           " ne peut pas commencer ni finir par un blanc !",
                                       "Attention !",
                                       {}};
        return refus_valeur(ligne, champ, obligatoire, sorte);
    }
    if (auto refus = refus_valeur(ligne, champ, obligatoire)) return refus;
    if (sorte != sorte_valeur::texte)
        if (const auto valeur = lit_reel(ligne))
            return refus_grandeur(*valeur, sans_blancs(ligne), champ, sorte);
    return std::nullopt;
}

std::vector<item_bloc> items_du_bloc(const liste_lignes& lignes, const bloc_lignes& bloc) {
    // The kind word is read at `debut + 5`, so the common part must lie before `fin` and `fin`
    // within the list. A block that fails this gives no items. The tags in the result view
    // constants and do not depend on `lignes`.
    if (bloc.fin >= lignes.size() || bloc.debut + place_bloc::items > bloc.fin) return {};
    parcours p(lignes, bloc);
    const entier table = code_de_mot_type(lignes[bloc.debut + place_bloc::type]);
    p.items(items_du_type(table));
    if (table == table_gazeuse) p.gaz_thermo();
    return p.resultat();
}

std::optional<std::size_t> ligne_nouvel_item(const liste_lignes& lignes, const bloc_lignes& bloc,
                                             std::string_view balise) {
    if (bloc.fin >= lignes.size() || bloc.debut + place_bloc::items > bloc.fin) return {};
    const std::span<const sorte_item> sortes =
        items_du_type(code_de_mot_type(lignes[bloc.debut + place_bloc::type]));
    // A tag foreign to the kind ranks after all the rows. This refuses such a target, and also
    // keeps the nested "<Log K>" and "<Enthalpie>" entries from moving the insertion line.
    auto rang = [&](std::string_view b) {
        for (std::size_t k = 0; k < sortes.size(); ++k)
            if (sortes[k].balise == b) return k;
        return sortes.size();
    };
    const std::size_t cible = rang(balise);
    if (cible == sortes.size()) return std::nullopt;
    std::size_t ligne = bloc.debut + place_bloc::items;
    for (const item_bloc& item : items_du_bloc(lignes, bloc))
        if (rang(item.balise) < cible) ligne = item.derniere + 1;
    return ligne;
}

std::optional<item_bloc> cherche_item(const liste_lignes& lignes, const bloc_lignes& bloc,
                                      std::string_view balise) {
    for (const item_bloc& item : items_du_bloc(lignes, bloc))
        if (item.balise == balise ||
            (balise == balises::formule && item.balise == balises::atomes &&
             contient(lignes[item.ligne], balises::formule)))
            return item;
    return std::nullopt;
}

std::vector<std::size_t> lignes_valeurs_log_k(const liste_lignes& lignes, const bloc_lignes& bloc) {
    std::vector<std::size_t> valeurs;
    // The bound keeps both lines of a pair inside the item. With the tag at 120, two pairs and the
    // closing line at 125, this gives 121 and 123; 125 is rejected because 126 is past the end.
    // Callers can therefore read `v + 1` without a check.
    if (const auto liste = cherche_item(lignes, bloc, balises::log_k))
        for (std::size_t v = liste->ligne + 1; v + 1 <= liste->derniere; v += 2)
            valeurs.push_back(v);
    return valeurs;
}

std::optional<std::size_t> ligne_log_k_25(const liste_lignes& lignes, const bloc_lignes& bloc) {
    // The reader keeps the last pair for 25 °C, so that is the one to write.
    std::optional<std::size_t> trouvee;
    // The temperature is compared as text, so "25.0" or " 25" does not count as the reference
    // pair, though both are numbers equal to 25.
    for (const std::size_t v : lignes_valeurs_log_k(lignes, bloc))
        if (lignes[v + 1] == "25") trouvee = v;
    return trouvee;
}

reel temperature_lue(std::string_view ligne) {
    const auto t = lit_reel(ligne);
    return t ? *t : std::numeric_limits<reel>::quiet_NaN();
}

thermo_du_bloc lit_thermo_du_bloc(const liste_lignes& lignes, const bloc_lignes& bloc) {
    thermo_du_bloc t;
    // Uses the nested items and ignores "<Thermo>", so gases and other formed species go through
    // the same code. Each "25" pair overwrites `log_k`, leaving the last one.
    for (const item_bloc& item : items_du_bloc(lignes, bloc)) {
        if (item.balise == balises::log_k) {
            for (std::size_t v = item.ligne + 1; v + 1 <= item.derniere; v += 2) {
                const reel valeur = lit_reel(lignes[v]).value_or(0);
                t.paires.push_back({temperature_lue(lignes[v + 1]), valeur});
                if (lignes[v + 1] == "25") t.log_k = valeur;
            }
        } else if (item.balise == balises::enthalpie && item.ligne + 1 <= item.derniere) {
            t.enthalpie = lit_reel(lignes[item.ligne + 1]).value_or(0);
            // Set even when the value reads as no number, so that an enthalpy of 0 in the block
            // stays distinct from a block with none.
            t.enthalpie_connue = true;
        }
    }
    return t;
}

std::optional<std::size_t> ligne_thermo(const liste_lignes& lignes, const bloc_lignes& bloc) {
    const std::vector<item_bloc> items = items_du_bloc(lignes, bloc);
    // `items_du_bloc` makes the same test but reports it only as an empty list; it is repeated
    // because the kind word is read directly below.
    if (bloc.fin >= lignes.size() || bloc.debut + place_bloc::items > bloc.fin) return {};
    if (code_de_mot_type(lignes[bloc.debut + place_bloc::type]) == table_gazeuse) {
        for (const item_bloc& item : items)
            if (item.balise == balises::composition && item.derniere + 1 < bloc.fin)
                return item.derniere + 1;
        return std::nullopt;
    }
    for (const item_bloc& item : items)
        if (item.balise == balises::thermo) return item.ligne;
    return std::nullopt;
}

std::optional<std::size_t> ligne_nouvelle_paire(const liste_lignes& lignes, const bloc_lignes& bloc,
                                                reel temperature) {
    const auto liste = cherche_item(lignes, bloc, balises::log_k);
    if (!liste) return std::nullopt;
    // Assumes the list is already ascending. With pairs at 0, 25 and 60, a new one at 40 goes
    // before the 60 pair and one at 80 before the closing line. An equal temperature goes after
    // the existing pair, and an unreadable one, being NaN, never counts as above.
    for (std::size_t v = liste->ligne + 1; v + 1 <= liste->derniere; v += 2)
        if (temperature_lue(lignes[v + 1]) > temperature) return v;
    return liste->derniere;
}

std::optional<std::size_t> ligne_nouvelle_enthalpie(const liste_lignes& lignes,
                                                    const bloc_lignes& bloc) {
    // The walk tests for "<Enthalpie>" only once it has passed the "<Log K>" list, so an enthalpy
    // placed before the list would hide the list from it.
    if (const auto liste = cherche_item(lignes, bloc, balises::log_k)) return liste->derniere + 1;
    if (const auto thermo = ligne_thermo(lignes, bloc)) return *thermo + 1;
    return std::nullopt;
}

std::optional<std::string_view> valeur_ecrite(const liste_lignes& lignes, const bloc_lignes& bloc,
                                              item_valeur item) {
    std::string_view balise;
    switch (item) {
    case item_valeur::masse_molaire:
        balise = balises::masse_molaire;
        break;
    case item_valeur::conductivite:
        balise = balises::conductivite;
        break;
    case item_valeur::rayon:
        balise = balises::rayon;
        break;
    case item_valeur::enthalpie:
        balise = balises::enthalpie;
        break;
    }
    const auto trouve = cherche_item(lignes, bloc, balise);
    if (!trouve || trouve->ligne + 1 >= lignes.size()) return std::nullopt;
    // Returns a view of the line, not a copy: take a copy before editing the list.
    return std::string_view(lignes[trouve->ligne + 1]);
}

std::vector<std::string> lignes_nouveau_bloc(const nouveau_bloc& b) {
    std::vector<std::string> l;
    // Each line is copied into a string during the call, because some views, such as the charge
    // made by `std::to_string`, refer to temporaries that end with it.
    pose_nouveau_bloc(b, [&l](std::string_view ligne) { l.emplace_back(ligne); });
    return l;
}

} // namespace kelvarin
