#pragma once
// Large buffers of a load: a base of 300,000 species fills several hundred megabytes, and
// faulting them in page by page of 4 KiB costs a sizeable share of the whole load.

#include <cstddef>

namespace kelvarin {

/// False to leave every page as the system gives it. Two bases held at once double what is
/// faulted in, and there the system's zeroing of whole large pages costs more than the faults
/// they save (measured on one core: a comparison of two bases of 300,000 species takes a fifth
/// longer with them).
inline bool pages_larges_permises = true;

/// Asks the system to back the pages of [debut, debut + octets) that are not yet touched with
/// large pages where it can (transparent huge pages): one fault per 2 MiB instead of per 4 KiB.
/// Only the whole large pages inside the range are concerned; below a few of them, or where
/// the system has no such pages, nothing changes. The contents are never changed.
void pages_larges(void* debut, std::size_t octets);

} // namespace kelvarin
