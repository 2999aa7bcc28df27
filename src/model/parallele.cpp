/*
 * Sizes shared jobs from their item count and a core count measured once per process.
 */
#include "model/parallele.hpp"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace kelvarin {

std::size_t coeurs_disponibles() {
    // Measured on the first call only: a later change of affinity goes unseen.
    static const std::size_t coeurs = [] {
        std::size_t n = 0;
        cpu_set_t masque;
        CPU_ZERO(&masque);
        if (sched_getaffinity(0, sizeof masque, &masque) == 0)
            n = static_cast<std::size_t>(CPU_COUNT(&masque));
        // May itself give 0, which the clamp lifts to 1.
        if (n == 0) n = std::thread::hardware_concurrency();
        return std::clamp<std::size_t>(n, 1, 8);
    }();
    return coeurs;
}

std::size_t nombre_de_parts(std::size_t n, std::size_t seuil) {
    // Even with `seuil` 0, an empty job gets one part, not zero.
    if (n < seuil || n < 2) return 1;
    const std::size_t parts = parts_imposees != 0 ? parts_imposees : coeurs_disponibles();
    return std::min(parts, n);
}

} // namespace kelvarin
