#pragma once
// Small bases drawn from a fuzz input, for the targets that edit a base rather than read one.

#include "octets.hpp"

#include <string>

namespace kelvarin::fuzz {

/// The text of a small base drawn from `l`: H2O, H[+] and O2(aq), some of Na[+], Cl[-], Ca[2+]
/// and CO3[2-], then up to eight aqueous, solid, gaseous or organic species. Their identifiers
/// come from a short list, so that one name often stands in two tables or is another species'
/// formula; reactions name species written before them; optional items come and go, the "<Log
/// K>" list may lack 25 °C. The same bytes always give the same text.
std::string base_aleatoire(lecteur_octets& l);

} // namespace kelvarin::fuzz
