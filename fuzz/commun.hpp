#pragma once
// What the properties share: a fixed clock, and the comparison of the tables in memory with
// those a fresh load of their lines gives.

#include "formats/ecriture_base.hpp"
#include "model/modif_1.hpp"
#include "proprietes.hpp"

namespace kelvarin::fuzz {

/// The clock of every run: a sort or a save stamps the same date whatever the day.
inline instant instant_fixe() {
    return {2026, 12, 15, 10, 0, 0};
}

/// The five tables of `relue`, a fresh load of the lines of `memoire`, hold the same
/// identifiers in the same order with the same values read from the file (derived values
/// aside); otherwise the first difference.
constat compare_tables_relues(const document& memoire, const document& relue);

} // namespace kelvarin::fuzz
