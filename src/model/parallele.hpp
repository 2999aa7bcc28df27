#pragma once
// Work on a large base shared between two threads: a loading machine has at least two cores,
// and loading a base of hundreds of thousands of species is what the user waits for.

#include <cstddef>
#include <future>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace kelvarin {

/// Below this many items a job runs in the calling thread alone: starting a thread would cost
/// more than it saves. Tests lower it to run the shared path on small bases.
inline std::size_t seuil_parallele = 20'000;

/// False to act as a system that gives no thread: the tests run the fallbacks with it.
inline bool fils_permis = true;

/// `f` started in a second thread; nullopt when the system gives no thread (a limit on
/// processes, say), and the caller then does the work itself.
template <typename F> std::optional<std::future<std::invoke_result_t<F>>> dans_un_autre_fil(F&& f) {
    if (!fils_permis) return std::nullopt;
    try {
        return std::async(std::launch::async, std::forward<F>(f));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

/// Calls `f(moitie, debut, fin)` on [0, n) cut in two: half 0 in a second thread, half 1 in
/// this one; returns once both are done, and rethrows what either threw. `f` must write
/// nothing that the other half reads or writes. Without a second thread, both halves run
/// here, one after the other.
/// `seuil` counts the items of the job; below it the job runs alone, as half 0.
template <typename F> void en_deux(std::size_t n, F&& f, std::size_t seuil = seuil_parallele) {
    if (n < seuil) {
        f(0, std::size_t{0}, n);
        return;
    }
    const std::size_t milieu = n / 2;
    auto premiere = dans_un_autre_fil([&f, milieu] { f(0, std::size_t{0}, milieu); });
    if (!premiere) {
        f(0, std::size_t{0}, milieu);
        f(1, milieu, n);
        return;
    }
    try {
        f(1, milieu, n);
    } catch (...) {
        premiere->wait();
        throw;
    }
    premiere->get();
}

} // namespace kelvarin
