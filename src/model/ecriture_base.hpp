#pragma once
// Writing the base: the date-time stamp, the header, `lignes_base` rebuilt in table order, and
// the file written so that a failed write never costs the user the copy already on disk.

#include "model/blocs.hpp"
#include "model/ecriture_fichier.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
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

/// A document holding only the five tables and the version of `doc`.
document copie_des_tables(const document& doc);

/// Makes `tables` (records of `doc` in a new order, as `copie_des_tables` gives them) the
/// document's tables, with its lines rebuilt in table order, as one edit: a fresh seven-line
/// header with the version raised by one and the current date (`date_base` is left as it is),
/// each record's own block for the base, aqueous, mineral and organic species in table order,
/// every gas block, then "</Base>"; block positions and `liste_identifiants` to match. A record
/// without a block is left out of the lines (it stays in the tables) and returned.
std::vector<entree_ignoree> reconstruit_lignes(document& doc, document tables,
                                               const horloge& h = maintenant);

/// Raises `version_base` by one, sets `date_base` to the current date-time text and writes them
/// on the lines the reader took them from. A document whose lines were not read from a file
/// (no such lines) gets no line changed.
void estampille_version_date(document& doc, const horloge& h = maintenant);

/// The bytes of the base file: every line followed by LF, UTF-8 without byte-order mark.
std::string octets_lignes(const liste_lignes& lignes);

/// The size of `octets_lignes(lignes)`, without making them.
std::uint64_t taille_octets_lignes(const liste_lignes& lignes);

/// Stamps the version and date as `estampille_version_date` does and returns the bytes to
/// write, checked by `octets_verifies`; when they would not read back as the base in memory,
/// the stamp is taken back, so that the document is as it was, and the message returned.
std::variant<std::string, message_utilisateur> octets_a_ecrire(document& doc,
                                                               const horloge& h = maintenant);

/// Writes `lignes` to `chemin` as `octets_lignes` does, through a temporary file of the same
/// folder renamed over `chemin` once complete and flushed to disk (`ecrit_fichier`): on failure
/// the previous file is left byte for byte as it was and no temporary file remains.
std::optional<std::string> ecrit_lignes(const liste_lignes& lignes, const std::string& chemin);

} // namespace kelvarin
