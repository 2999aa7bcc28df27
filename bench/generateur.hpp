#pragma once
// Synthetic species bases of any size, for the load benchmarks and for the tests that need a
// large base without storing one.

#include <cstddef>
#include <string>

namespace kelvarin {

/// Text of a base of `nombre_especes` species (header, blocks, "</Base>", LF line ends) that the
/// reader loads without a single message: the five kinds with their optional items, formation
/// reactions of 1 to 6 terms that all name an existing species and form no cycle, and chains of
/// species that use a species placed after them. The same seed always gives the same text.
std::string genere_base(std::size_t nombre_especes, unsigned graine);

/// The atoms file beside the running program, read once; empty when it is missing.
const std::string& texte_atomes_du_programme();

} // namespace kelvarin
