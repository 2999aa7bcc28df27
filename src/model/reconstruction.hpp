#pragma once
// The base's lines rebuilt in table order (a sort), and the version and date stamped on them
// (a save): edits of the whole document that keep tables, lines and list in step.

#include "model/blocs.hpp"
#include "model/messages.hpp"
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

/// The version, date and their lines as they were before `estampille_version_date`.
struct estampille {
    entier version = 0;
    std::string date, ligne_version, ligne_date;
};

/// Raises `version_base` by one, sets `date_base` to the current date-time text and writes them
/// on the lines the reader took them from, returning what was there. A document whose lines
/// were not read from a file (no such lines) gets no line changed. Not an undoable edit: a save
/// stamps the base it writes.
estampille estampille_version_date(document& doc, const horloge& h = maintenant);

/// Puts back what `estampille_version_date` returned, when the stamped base is not written.
void reprend_estampille(document& doc, estampille avant);

} // namespace kelvarin
