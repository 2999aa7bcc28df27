#include "model/memoire.hpp"

#include <cstdint>

#include <sys/mman.h>

namespace kelvarin {

void pages_larges(void* debut, std::size_t octets) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t grande_page = std::uintptr_t{2} << 20;
    if (!pages_larges_permises || octets < 4 * grande_page) return;
    const auto a = reinterpret_cast<std::uintptr_t>(debut);
    const std::uintptr_t premier = (a + grande_page - 1) & ~(grande_page - 1);
    const std::uintptr_t fin = (a + octets) & ~(grande_page - 1);
    if (fin <= premier) return;
    // Only advice: a refusal leaves the pages as they were, which is no fault.
    (void)::madvise(reinterpret_cast<void*>(premier), fin - premier, MADV_HUGEPAGE);
#else
    (void)debut;
    (void)octets;
#endif
}

} // namespace kelvarin
