#pragma once
// Writing the base: the date-time stamp, the header, `lignes_base` rebuilt in table order, and
// the file written so that a failed write never costs the user the copy already on disk.

#include "model/ecriture_fichier.hpp"
#include "model/modif_1.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kelvarin {

/// A local date and time, as a clock reads it.
struct instant {
    int annee = 2000;
    int mois = 1;
    int jour = 1;
    int heure = 0;
    int minute = 0;
    int seconde = 0;
};

/// Where "now" comes from; the program reads the system clock, tests pass a fixed instant.
using horloge = std::function<instant()>;

/// The local date and time now.
instant maintenant();

/// "5-8-23 14:03:07": day and month without leading zero, the year modulo 100 on two digits;
/// at exactly 00:00:00 the time is left out ("5-8-23").
std::string texte_date_heure(const instant& t);

/// A table entry whose element block could not be found whole in `lignes_base`.
struct entree_ignoree {
    entier table = table_aucune;
    std::string identifiant;
};

/// Rebuilds `lignes_base` from the tables: a fresh seven-line header with `version_base` raised
/// by one and the current date (`date_base` is left as it is), the blocks of the base, aqueous,
/// mineral and organic species in table order, every gas block, then "</Base>". An entry whose
/// block is missing or has no "</Element>" line before the next block is left out and returned;
/// the other blocks are all kept.
std::vector<entree_ignoree> reconstruit_lignes(document& doc, const horloge& h = maintenant);

/// Raises `version_base` by one, sets `date_base` to the current date-time text and writes each
/// on the line after the first line equal to "<Version>", "<Date>" (letter case ignored), or,
/// when there is none, after the line the reader takes as that tag (the first one containing
/// it). With no such line at all, no line changes: the first line is never overwritten.
void estampille_version_date(document& doc, const horloge& h = maintenant);

/// The bytes of the base file: every line followed by LF, UTF-8 without byte-order mark.
std::string octets_lignes(const std::vector<std::string>& lignes);

/// Writes `lignes` to `chemin` as `octets_lignes` does, through a temporary file of the same
/// folder renamed over `chemin` once complete and flushed to disk (`ecrit_fichier`): on failure
/// the previous file is left byte for byte as it was and no temporary file remains.
resultat_ecriture ecrit_lignes(const std::vector<std::string>& lignes, const std::string& chemin);

/// The kind word of a table code in the base file ("de_base", "aqueux", ...); "" for none.
std::string_view mot_type(entier table);

} // namespace kelvarin
