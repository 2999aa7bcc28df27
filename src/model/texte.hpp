#pragma once
// Small text rules shared by the reader, the writer and the commands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

/// A tag is recognised when the line contains it anywhere: "  <Version> v" holds "<Version>".
inline bool contient(std::string_view ligne, std::string_view balise) {
    // Nearly every line tested is the tag itself or a shorter value line: both answered
    // without a search.
    if (ligne.size() <= balise.size()) return ligne == balise;
    return ligne.find(balise) != std::string_view::npos;
}

/// `c` lowered when it is an ASCII capital A..Z; every other byte, accented letters' included,
/// is kept.
/// ASCII classes, as formulas and PHREEQC names use them (no locale, no accented letters).
inline bool majuscule_ascii(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool minuscule_ascii_lettre(char c) {
    return c >= 'a' && c <= 'z';
}
inline bool chiffre_ascii(char c) {
    return c >= '0' && c <= '9';
}

inline char minuscule_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `texte` with only the ASCII capitals A..Z lowered; every other byte is kept, so accented
/// letters keep their case: "ACIDE Éthanoïque" gives "acide Éthanoïque".
inline std::string minuscules_ascii(std::string_view texte) {
    std::string resultat(texte);
    for (char& c : resultat)
        c = minuscule_ascii(c);
    return resultat;
}

/// True when `a` and `b` differ at most in the case of ASCII letters: "LOG_K" and "log_k".
inline bool egaux_ascii_sans_casse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (minuscule_ascii(a[i]) != minuscule_ascii(b[i])) return false;
    return true;
}

/// FNV-1a over the bytes of `texte`, each passed through `octet` first (`minuscule_ascii` to
/// ignore the case of ASCII letters): a few steps a byte, for the short names of the tables,
/// where the library's hash, made for long texts, costs more than the look-up.
template <class Octet = char (*)(char)>
std::size_t hachage_court(
    std::string_view texte, Octet octet = [](char c) { return c; }) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : texte)
        h = (h ^ static_cast<unsigned char>(octet(c))) * 1099511628211ULL;
    return static_cast<std::size_t>(h);
}

/// `texte` between French quotation marks, as messages name a species or a line: "« X »".
inline std::string guillemets(std::string_view texte) {
    return "« " + std::string(texte) + " »";
}

/// `texte` without the spaces and tabs around it: what a number field means when a paste brought
/// blanks along (" 8.45 " is 8.45).
inline std::string_view sans_blancs(std::string_view texte) {
    const std::size_t debut = texte.find_first_not_of(" \t");
    if (debut == std::string_view::npos) return {};
    return texte.substr(debut, texte.find_last_not_of(" \t") - debut + 1);
}

/// True when `octets` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool est_utf8_valide(std::string_view octets);

/// True when every byte of `texte` is ASCII.
inline bool est_ascii(std::string_view texte) {
    for (char c : texte)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

/// `texte` folded to one letter case by Unicode rules ("Éthanol" and "éTHANOL" fold alike).
std::string repli_casse(std::string_view texte);

/// True when `a` and `b` differ at most in letter case, accented letters included.
bool egaux_sans_casse(std::string_view a, std::string_view b);

/// The first character of the UTF-8 `texte` that a reader cannot see or that acts on the text
/// around it: a control character (the tab included), a line or paragraph separator (U+2028,
/// U+2029) or an invisible format character (U+200B–U+200F, U+202A–U+202E, U+2060–U+2064,
/// U+2066–U+2069, U+FEFF). nullopt for "Ca[2+]", "Éthanol" or "a b"; U+0009 for "a\tb".
std::optional<char32_t> caractere_invisible(std::string_view texte);

/// The code point as the Unicode charts name it: "U+200B", "U+0009".
std::string nom_caractere(char32_t c);

/// The key under which two identifiers look alike to a reader: letter case folded, invisible
/// characters (`caractere_invisible`) removed, blanks (space, no-break space) around dropped and
/// runs of them inside made one space. "Fluorite(s) ", "fluorite(s)" and "Fluo\u200Brite(s)"
/// share the key of "Fluorite(s)"; "Fluorite" does not.
std::string cle_ressemblance(std::string_view identifiant);

} // namespace kelvarin
