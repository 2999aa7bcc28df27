#pragma once
// A base cut down to some of its species: the lines of the kept blocks, as they are, and their
// records.

#include "model/modif_1.hpp"

#include <array>
#include <vector>

namespace kelvarin {

/// Which records a sub-base keeps: `gardee[code][k]` for the k-th record (0-based) of the table
/// of `code` (1 base ... 5 organic); a record beyond its vector's size is not kept.
struct selection_especes {
    std::array<std::vector<bool>, table_organique + 1> gardee{};
};

/// The base `doc`'s lines give without the blocks of the records left out: the lines before the
/// first block, every kept block and every line between blocks, byte for byte and in their order;
/// the kept records in their order, block positions moved to match; `liste_identifiants` rebuilt;
/// the version, the date, their lines and the periodic table as in `doc`. Nothing is stamped.
document sous_base(const document& doc, const selection_especes& selection);

} // namespace kelvarin
