#pragma once
// Work on a large base shared between two threads: a loading machine has at least two cores,
// and loading a base of hundreds of thousands of species is what the user waits for.

#include <cstddef>
#include <future>

namespace kelvarin {

/// Below this many items a job runs in the calling thread alone: starting a thread would cost
/// more than it saves. Tests lower it to run the shared path on small bases.
inline std::size_t seuil_parallele = 20'000;

/// Calls `f(debut, fin)` on [0, n) cut in two: the first half in a second thread, the second
/// in this one; returns once both are done, and rethrows what either threw. `f` must write
/// nothing that the other half reads or writes.
/// `seuil` counts the items of the job; below it the job runs alone.
template <typename F> void en_deux(std::size_t n, F&& f, std::size_t seuil = seuil_parallele) {
    if (n < seuil) {
        f(std::size_t{0}, n);
        return;
    }
    const std::size_t milieu = n / 2;
    auto premiere = std::async(std::launch::async, [&f, milieu] { f(std::size_t{0}, milieu); });
    try {
        f(milieu, n);
    } catch (...) {
        premiere.wait();
        throw;
    }
    premiere.get();
}

} // namespace kelvarin
