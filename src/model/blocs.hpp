#pragma once
// The element blocks of the base file: the tag texts, where each species' block lies in
// `lignes_base`, and the line edits that the commands make inside one block. Every caller finds
// a block and its items here, with one rule, the reader's.

#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin::balises {
inline constexpr std::string_view element = "<Element>";
inline constexpr std::string_view fin_element = "</Element>";
inline constexpr std::string_view identifiant = "<Identifiant>";
inline constexpr std::string_view fin_identifiant = "</Identifiant>";
inline constexpr std::string_view type = "<Typegenerique>";
inline constexpr std::string_view fin_type = "</Typegenerique>";
inline constexpr std::string_view synonyme = "<Synonyme>";
inline constexpr std::string_view fin_synonyme = "</Synonyme>";
inline constexpr std::string_view soustype = "<Soustype>";
inline constexpr std::string_view fin_soustype = "</Soustype>";
inline constexpr std::string_view genre = "<Genre>";
inline constexpr std::string_view fin_genre = "</Genre>";
inline constexpr std::string_view charge = "<Charge>";
inline constexpr std::string_view fin_charge = "</Charge>";
inline constexpr std::string_view conductivite = "<Conductivite>";
inline constexpr std::string_view fin_conductivite = "</Conductivite>";
inline constexpr std::string_view formule = "<Formulebrute>";
inline constexpr std::string_view fin_formule = "</Formulebrute>";
inline constexpr std::string_view formule_gaz = "<Formule brute>";
inline constexpr std::string_view atomes = "<Atomes constitutifs>";
inline constexpr std::string_view fin_atomes = "</Atomes constitutifs>";
inline constexpr std::string_view masse_molaire = "<Massemolaire>";
inline constexpr std::string_view representant = "<Representant de l'element>";
inline constexpr std::string_view fin_representant = "</Representant de l'element>";
inline constexpr std::string_view rayon = "<Rayon>";
inline constexpr std::string_view fin_rayon = "</Rayon>";
inline constexpr std::string_view masse_volumique = "<Massevolumique>";
inline constexpr std::string_view composition = "<Composition>";
inline constexpr std::string_view fin_composition = "</Composition>";
inline constexpr std::string_view thermo = "<Thermo>";
inline constexpr std::string_view fin_thermo = "</Thermo>";
inline constexpr std::string_view log_k = "<Log K>";
inline constexpr std::string_view fin_log_k = "</Log K>";
inline constexpr std::string_view enthalpie = "<Enthalpie>";
inline constexpr std::string_view fin_enthalpie = "</Enthalpie>";
inline constexpr std::string_view version = "<Version>";
inline constexpr std::string_view fin_version = "</Version>";
inline constexpr std::string_view date = "<Date>";
inline constexpr std::string_view fin_date = "</Date>";
inline constexpr std::string_view base = "<Base>";
inline constexpr std::string_view fin_base = "</Base>";
} // namespace kelvarin::balises

namespace kelvarin {

class liste_lignes;

/// Lines of every block, counted from its "<Element>" line: the common part is the identifier
/// and the kind word, each between its tag and closing lines, and the items follow it.
namespace place_bloc {
inline constexpr std::size_t identifiant = 2; ///< the identifier's value line
inline constexpr std::size_t type = 5;        ///< the kind word's value line
inline constexpr std::size_t items = 7;       ///< the first line after the common part
} // namespace place_bloc

/// How an item of a block is laid out: `simple` is tag, value, closing line; the others are
/// lists (the base species' atoms, the reaction's terms, the log K pairs and enthalpy inside
/// "<Thermo>") or the gas's two-line formula.
enum class forme_item { simple, liste_atomes, composition, thermo, formule_gaz };

/// One item a kind's block may hold.
struct sorte_item {
    std::string_view balise;
    forme_item forme = forme_item::simple;
};

/// The items of a kind's block, in the one order the reader, the walker and the writer of new
/// items all follow; empty for a code that names no kind. A new item of the format is one more
/// row here (and its field in the reader).
std::span<const sorte_item> items_du_type(entier table);

/// Why `texte` cannot be written as the value line of `champ` ("Le synonyme", "L'identifiant"):
/// it holds a line break, a NUL or bytes that are not UTF-8, or the text of a tag of the file
/// (the reader finds tags anywhere in a line), or, when `obligatoire`, it is blank. nullopt: it
/// may be written. "Calcite", "CO3[2-]", "Ca(OH)2" pass; "a\nb", "</Base>", "x<Thermo>", " "
/// (required) are refused.
std::optional<message_utilisateur> refus_valeur(std::string_view texte, std::string_view champ,
                                                bool obligatoire);

/// What a typed value is, for the rules it meets beyond standing on its line.
enum class sorte_valeur {
    texte,       ///< a free text (a synonym), written as typed
    identifiant, ///< a name that terms, formulas and scripts match: an identifier, a formula
    nombre,      ///< a real the program computes with
    log_k,       ///< a log K: a number whose free enthalpy is also computed
};

/// The largest magnitude a typed number may have: that of a double, which every computation,
/// the comparison and the JSON output hold values in.
inline constexpr long double nombre_maximal = 1.7976931348623157e308L;

/// The text of a value as the file will hold it: identifiers and numbers without the spaces and
/// tabs around them (" 8.45 " is "8.45", "Fluorite(s) " is "Fluorite(s)"); a free text as typed.
std::string_view valeur_ecrite(std::string_view texte, sorte_valeur sorte);

/// The one check of a typed value, on `valeur_ecrite(texte, sorte)`: what `refus_valeur` refuses,
/// and, for an identifier, a tab, another control character or an invisible format character
/// (`caractere_invisible`); for a number, a text that is no number or a magnitude past
/// `nombre_maximal` ("1e400"); for a log K, also one whose free enthalpy (log K × −5.7 kJ/mol)
/// would pass it ("1e308"). A blank text that is not `obligatoire` passes.
std::optional<message_utilisateur> refus_valeur(std::string_view texte, std::string_view champ,
                                                bool obligatoire, sorte_valeur sorte);

/// The same check for a value line of a block taken whole (an import), where nothing is
/// trimmed: an identifier with blanks around it is refused, and a number is refused only when
/// it reads as one past the limits (a line that reads as no number is the reader's affair).
std::optional<message_utilisateur> refus_ligne_valeur(std::string_view ligne,
                                                      std::string_view champ, bool obligatoire,
                                                      sorte_valeur sorte);

/// The kind word of a table code in the base file ("de_base", "aqueux", ...); "" for none.
std::string_view mot_type(entier table);
/// The table code of a kind word, compared exactly ("aqueux" gives 2); 0 for any other text.
entier code_de_mot_type(std::string_view mot);

/// One item of a block, found as the reader walks the block: its canonical opening tag (the
/// base species' atom list is `balises::atomes` whichever of its two tags it has), the line of
/// its tag and its last line (0-based). The "<Log K>" list and the "<Enthalpie>" item come
/// before the "<Thermo>" item that holds them.
struct item_bloc {
    std::string_view balise;
    std::size_t ligne = 0;
    std::size_t derniere = 0;
};

/// The items of the block, in file order, walked exactly as the reader reads them.
std::vector<item_bloc> items_du_bloc(const liste_lignes& lignes, const bloc_lignes& bloc);

/// The item of the block opened by `balise`; nullopt when the block has none.
std::optional<item_bloc> cherche_item(const liste_lignes& lignes, const bloc_lignes& bloc,
                                      std::string_view balise);

/// The line before which the block's missing item `balise` goes: right after the last item
/// present that comes before it in its kind's order, else right after the common part. nullopt
/// when the block's kind has no such item.
std::optional<std::size_t> ligne_nouvel_item(const liste_lignes& lignes, const bloc_lignes& bloc,
                                             std::string_view balise);

/// The value lines of the block's "<Log K>" list, in file order; each value's temperature is on
/// the line after it. Empty when the block has no list.
std::vector<std::size_t> lignes_valeurs_log_k(const liste_lignes& lignes, const bloc_lignes& bloc);

/// The value line paired with the temperature "25" in the block's "<Log K>" list (the last such
/// pair, the one the reader keeps); nullopt when there is none.
std::optional<std::size_t> ligne_log_k_25(const liste_lignes& lignes, const bloc_lignes& bloc);

/// The temperature of a "<Log K>" pair, from its line: the number it reads as, NaN when it
/// reads as none ("25" and " 60.5 " read, "abc" and "" do not).
reel temperature_lue(std::string_view ligne);

/// What the reader takes from a formed species' thermodynamic item: log K at 25 (the value of
/// the last pair whose temperature line is exactly "25", else 0), every pair in file order, and
/// the enthalpy when the block has one.
struct thermo_du_bloc {
    reel log_k = 0;
    array_paires_log_k paires;
    reel enthalpie = 0;
    bool enthalpie_connue = false;
    bool operator==(const thermo_du_bloc&) const = default;
};
/// The thermodynamic item of the block as the reader takes it; a value line that is no number
/// (the reader refuses such a file) counts as 0.
thermo_du_bloc lit_thermo_du_bloc(const liste_lignes& lignes, const bloc_lignes& bloc);

/// The line that opens the block's thermodynamic item ("<Thermo>"; a gas's is the line after its
/// composition, which the reader skips unseen); nullopt when the block has none.
std::optional<std::size_t> ligne_thermo(const liste_lignes& lignes, const bloc_lignes& bloc);

/// Where a new pair at `temperature` goes in the block's "<Log K>" list so that the list stays
/// in temperature order: before the first pair above it, else before the list's end line.
/// nullopt when the block has no list.
std::optional<std::size_t> ligne_nouvelle_paire(const liste_lignes& lignes, const bloc_lignes& bloc,
                                                reel temperature);

/// Where a missing "<Enthalpie>" item goes: right after the "<Log K>" list, else right after
/// the line that opens the thermodynamic item; nullopt when the block has neither.
std::optional<std::size_t> ligne_nouvelle_enthalpie(const liste_lignes& lignes,
                                                    const bloc_lignes& bloc);

/// The one-value items whose text the records turn into a number; a command that must keep the
/// text as the file writes it ("8.450", not 8.45) reads it with `valeur_ecrite`.
enum class item_valeur { masse_molaire, conductivite, rayon, enthalpie };

/// The value line of the block's item, as written; nullopt when the block has no such item.
/// The enthalpy is found inside the thermodynamic item, where the reader takes it.
std::optional<std::string_view> valeur_ecrite(const liste_lignes& lignes, const bloc_lignes& bloc,
                                              item_valeur item);

/// The element block of a new aqueous, mineral or organic species, as the program writes it:
/// common part, optional synonym, sub-type or family, charge and conductivity, formula, diameter,
/// composition, then "<Thermo>" with log K at 25. The texts are written as given.
struct nouveau_bloc {
    entier table = table_aqueuse; ///< table_aqueuse, table_minerale or table_organique
    std::string identifiant, synonyme, formule;
    std::string mot_sous_type; ///< "" for none (aqueous species only)
    std::string mot_genre;     ///< "" for none (organic species only)
    entier charge = 0;
    std::string conductivite; ///< written only when the charge is not 0
    std::string rayon;        ///< written only when neither empty nor "0"
    std::vector<std::pair<std::string, std::string>> termes; ///< coefficient text, identifier
    std::string log_k;
};
std::vector<std::string> lignes_nouveau_bloc(const nouveau_bloc& b);

/// An item of one value as a block writes it, each line passed to `ligne`: its opening line,
/// the value, its closing line.
template <class F>
void pose_groupe(F&& ligne, std::string_view ouvre, std::string_view valeur,
                 std::string_view ferme) {
    ligne(ouvre);
    ligne(valeur);
    ligne(ferme);
}

/// A block's log K pairs as written: the value's text, then its temperature's (°C).
using paires_log_k = std::vector<std::pair<std::string, std::string>>;

/// The end of a formed species' block (aqueous, mineral, organic or gaseous), each line passed
/// to `ligne`: its composition, a coefficient and an identifier per term, then "<Thermo>" with
/// every (value, temperature) pair of `paires` in the "<Log K>" list, in their order (ascending
/// temperature, the reader's "25" among them), the "<Enthalpie>" item (kJ/mol) unless
/// `enthalpie` is empty, and the block's closing lines.
template <class Paires, class F>
void pose_composition_et_paires(const std::vector<std::pair<std::string, std::string>>& termes,
                                const Paires& paires, std::string_view enthalpie, F&& ligne) {
    ligne(balises::composition);
    for (const auto& [coefficient, identifiant] : termes) {
        ligne(coefficient);
        ligne(identifiant);
    }
    ligne(balises::fin_composition);
    ligne(balises::thermo);
    ligne(balises::log_k);
    for (const auto& [valeur, temperature] : paires) {
        ligne(valeur);
        ligne(temperature);
    }
    ligne(balises::fin_log_k);
    if (!enthalpie.empty())
        pose_groupe(ligne, balises::enthalpie, enthalpie, balises::fin_enthalpie);
    ligne(balises::fin_thermo);
    ligne(balises::fin_element);
}

/// The end of a formed species' block with its log K at 25 alone and no enthalpy.
template <class F>
void pose_composition_et_thermo(const std::vector<std::pair<std::string, std::string>>& termes,
                                std::string_view log_k, F&& ligne) {
    const std::pair<std::string_view, std::string_view> a_25[] = {{log_k, "25"}};
    pose_composition_et_paires(termes, a_25, {}, ligne);
}

/// The lines of a new aqueous, mineral or organic block before its composition, as
/// `pose_nouveau_bloc` lays them out.
template <class F> void pose_tete_nouveau_bloc(const nouveau_bloc& b, F&& ligne) {
    ligne(balises::element);
    pose_groupe(ligne, balises::identifiant, b.identifiant, balises::fin_identifiant);
    pose_groupe(ligne, balises::type, mot_type(b.table), balises::fin_type);
    if (!b.synonyme.empty())
        pose_groupe(ligne, balises::synonyme, b.synonyme, balises::fin_synonyme);
    if (b.table == table_aqueuse && !b.mot_sous_type.empty())
        pose_groupe(ligne, balises::soustype, b.mot_sous_type, balises::fin_soustype);
    if (b.table == table_organique && !b.mot_genre.empty())
        pose_groupe(ligne, balises::genre, b.mot_genre, balises::fin_genre);
    if (b.table != table_minerale && b.charge != 0) {
        pose_groupe(ligne, balises::charge, std::to_string(b.charge), balises::fin_charge);
        pose_groupe(ligne, balises::conductivite, b.conductivite, balises::fin_conductivite);
    }
    if (!b.formule.empty()) pose_groupe(ligne, balises::formule, b.formule, balises::fin_formule);
    if (b.table != table_minerale && !b.rayon.empty() && b.rayon != "0")
        pose_groupe(ligne, balises::rayon, b.rayon, balises::fin_rayon);
}

/// The lines of `lignes_nouveau_bloc`, in order, each passed to `ligne` as it is laid out: for a
/// writer of a whole file, which needs no vector of lines per block.
template <class F> void pose_nouveau_bloc(const nouveau_bloc& b, F&& ligne) {
    pose_tete_nouveau_bloc(b, ligne);
    pose_composition_et_thermo(b.termes, b.log_k, ligne);
}

} // namespace kelvarin
