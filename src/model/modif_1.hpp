#pragma once
// The in-memory species database: records, the five tables, the periodic table,
// the base file's lines and the identifier list, all owned by one `document`.

#include "model/lignes.hpp"
#include "model/nom_compact.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

using reel = long double; // 80-bit extended on x86-64
using entier = std::int32_t;

// Table codes, as stored in `composeur::categorie` and returned by `cherche_espece`.
inline constexpr entier table_aucune = 0;
inline constexpr entier table_de_base = 1;
inline constexpr entier table_aqueuse = 2;
inline constexpr entier table_gazeuse = 3;
inline constexpr entier table_minerale = 4;
inline constexpr entier table_organique = 5;

inline constexpr entier sous_type_aucun = 6;
inline constexpr entier genre_aucun = 8;
inline constexpr entier numero_charge = -1;
inline constexpr int taille_table_periodique = 103;
/// No temperature of a "<Log K>" pair may be at or below it.
inline constexpr long double zero_absolu_celsius = -273.15L;

/// Sub-type words, indexed by `sous_type` code 0..5 (6 is "none").
inline constexpr std::array<std::string_view, 6> mots_sous_type = {
    "complexe", "acide", "cation_simple", "anion_simple", "molecule", "ion"};
/// Family words, indexed by `genre` code 0..7 (8 is "none").
inline constexpr std::array<std::string_view, 8> mots_genre = {
    "acide", "aminoacide", "amid_amin", "alcool", "alc", "benzene", "complexe", "aldehyd_cetone"};

struct atome {
    std::string symbole{};
    std::string libelle{};
    entier numero = 0;
    bool operator==(const atome&) const = default;
};

struct composeur {
    reel coefficient = 0;
    nom_compact identifiant{};
    entier categorie = table_aucune;
    entier indice = 0;
    bool operator==(const composeur&) const = default;
};

struct composeur_atomique {
    reel nombre = 0;
    entier numero_atome = 0;
    bool operator==(const composeur_atomique&) const = default;
};

/// Where a species' element block lies in `lignes_base`: its "<Element>" line and its last line
/// (0-based, both included), as the reader found them and as every edit keeps them.
/// A record made elsewhere than by the reader or the edits has none (npos).
struct bloc_lignes {
    std::size_t debut = static_cast<std::size_t>(-1);
    std::size_t fin = static_cast<std::size_t>(-1);
    bool operator==(const bloc_lignes&) const = default;
};

/// One pair of a formed species' "<Log K>" list, as the reader takes it: the temperature in °C
/// (NaN when its line is not a number) and the log K. Two NaN temperatures compare equal, so
/// that a record read twice from the same lines is equal to itself.
struct paire_log_k {
    reel temperature = 0;
    reel log_k = 0;
    bool operator==(const paire_log_k& autre) const {
        const bool memes_temperatures =
            temperature == autre.temperature ||
            (temperature != temperature && autre.temperature != autre.temperature);
        return memes_temperatures && log_k == autre.log_k;
    }
};

using array_composeurs = std::vector<composeur>;
/// The pairs of one species in file order, the one at 25 °C included.
using array_paires_log_k = std::vector<paire_log_k>;
using array_composeurs_atomiques = std::vector<composeur_atomique>;

struct element_base {
    std::string identifiant{};
    nom_compact synonyme{};
    std::string representant{};
    reel masse_molaire = 0;
    reel rayon = 0;
    reel enthalpie_libre = 0;
    entier charge = 0;
    reel conductivite = 0;
    array_composeurs_atomiques composition_atomique{};
    entier sous_type = sous_type_aucun;
    bloc_lignes bloc{};
    bool operator==(const element_base&) const = default;

    entier nombre_atomes() const { return static_cast<entier>(composition_atomique.size()); }
};

struct element_gazeux {
    std::string identifiant{};
    nom_compact synonyme{};
    reel masse_molaire = 0;
    reel log_k = 0;
    array_paires_log_k paires_log_k{};
    reel enthalpie = 0;
    reel enthalpie_libre = 0;
    bool enthalpie_connue = false;
    bool calcule = false;
    nom_compact formule_brute{};
    array_composeurs composeurs{};
    array_composeurs_atomiques composition_atomique{};
    bloc_lignes bloc{};
    bool operator==(const element_gazeux&) const = default;

    entier nombre_composeurs() const { return static_cast<entier>(composeurs.size()); }
    entier nombre_atomes() const { return static_cast<entier>(composition_atomique.size()); }
};

struct element_mineral {
    std::string identifiant{};
    nom_compact synonyme{};
    reel masse_molaire = 0;
    reel masse_volumique = 0;
    reel log_k = 0;
    array_paires_log_k paires_log_k{};
    reel enthalpie = 0;
    reel enthalpie_libre = 0;
    bool enthalpie_connue = false;
    bool calcule = false;
    nom_compact formule_brute{};
    array_composeurs composeurs{};
    array_composeurs_atomiques composition_atomique{};
    bloc_lignes bloc{};
    bool operator==(const element_mineral&) const = default;

    entier nombre_composeurs() const { return static_cast<entier>(composeurs.size()); }
    entier nombre_atomes() const { return static_cast<entier>(composition_atomique.size()); }
};

struct element_aqueux {
    std::string identifiant{};
    nom_compact synonyme{};
    reel masse_molaire = 0;
    reel rayon = 0;
    reel log_k = 0;
    array_paires_log_k paires_log_k{};
    reel enthalpie = 0;
    reel enthalpie_libre = 0;
    bool enthalpie_connue = false;
    bool calcule = false;
    nom_compact formule_brute{};
    reel conductivite = 0;
    entier charge = 0;
    array_composeurs composeurs{};
    array_composeurs_atomiques composition_atomique{};
    entier sous_type = sous_type_aucun;
    bloc_lignes bloc{};
    bool operator==(const element_aqueux&) const = default;

    entier nombre_composeurs() const { return static_cast<entier>(composeurs.size()); }
    entier nombre_atomes() const { return static_cast<entier>(composition_atomique.size()); }
};

struct element_organique {
    std::string identifiant{};
    nom_compact synonyme{};
    entier genre = genre_aucun;
    reel masse_molaire = 0;
    reel rayon = 0;
    reel log_k = 0;
    array_paires_log_k paires_log_k{};
    reel enthalpie = 0;
    reel enthalpie_libre = 0;
    bool enthalpie_connue = false;
    bool calcule = false;
    nom_compact formule_brute{};
    reel conductivite = 0;
    entier charge = 0;
    array_composeurs composeurs{};
    array_composeurs_atomiques composition_atomique{};
    bloc_lignes bloc{};
    bool operator==(const element_organique&) const = default;

    entier nombre_composeurs() const { return static_cast<entier>(composeurs.size()); }
    entier nombre_atomes() const { return static_cast<entier>(composition_atomique.size()); }
};

using array_periodique = std::array<atome, taille_table_periodique>;
using array_base = std::vector<element_base>;
using array_aqueux = std::vector<element_aqueux>;
using array_mineraux = std::vector<element_mineral>;
using array_gazeux = std::vector<element_gazeux>;
using array_organiques = std::vector<element_organique>;

/// One species database in memory. Positions exchanged with callers are 1-based, 0 = not found.
struct document {
    array_base table_base;
    array_aqueux table_aqueux;
    array_mineraux table_mineraux;
    array_gazeux table_gazeux;
    array_organiques table_organiques;
    array_periodique table_periodique{}; // element p-1 holds atomic number p
    liste_lignes lignes_base;
    std::vector<std::string> liste_identifiants;
    entier version_base = 0;
    std::string date_base{};
    std::string nom_fichier_base{};
    /// The lines that hold the version and the date, as the reader took them (0-based); a save
    /// stamps those and no other. npos when the lines were not read from a file.
    std::size_t ligne_version = npos;
    std::size_t ligne_date = npos;
    /// Names the state of the base: every edit gives it a number never used before, undoing a
    /// command gives back the number it had, and a save notes the number it wrote, so the window
    /// knows whether the base differs from the file.
    std::uint64_t revision = 0;
    std::uint64_t revision_enregistree = 0;
    std::uint64_t derniere_revision = 0;
    /// Where the edits are recorded for undoing, while a command runs (see model/edition).
    class journal_edition* journal = nullptr;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    bool modifie() const { return revision != revision_enregistree; }

    entier nombre_base() const { return static_cast<entier>(table_base.size()); }
    entier nombre_aqueux() const { return static_cast<entier>(table_aqueux.size()); }
    entier nombre_mineraux() const { return static_cast<entier>(table_mineraux.size()); }
    entier nombre_gazeux() const { return static_cast<entier>(table_gazeux.size()); }
    entier nombre_organiques() const { return static_cast<entier>(table_organiques.size()); }

    /// First base species whose identifier equals `texte` (case-sensitive); 0 when none or empty.
    entier indice_base(std::string_view texte) const;
    /// First aqueous species whose identifier, or else brute formula, equals `texte`; 0 when none.
    entier indice_aqueux(std::string_view texte) const;
    /// As `indice_aqueux`, over the solids.
    entier indice_mineral(std::string_view texte) const;
    /// As `indice_aqueux`, over the organic species.
    entier indice_organique(std::string_view texte) const;
    /// Table code (1, 2, 4, 5 or 0) of the first of base, aqueous, mineral, organic that knows
    /// `texte`, with its position in `position`; gases are never looked at.
    entier cherche_espece(std::string_view texte, entier& position) const;
    /// First position 1..103 whose symbol equals `symbole` exactly; 0 when none.
    entier cherche_atome(std::string_view symbole) const;

    /// Refills `liste_identifiants`: base, aqueous, mineral, organic, each in table order.
    void construit_liste_identifiants();
};

} // namespace kelvarin
