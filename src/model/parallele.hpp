#pragma once
// Work on a large base shared between threads: loading a base of hundreds of thousands of
// species is what the user waits for, and the machine running it has cores to spare.

#include <cstddef>
#include <exception>
#include <future>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvarin {

/// Below this many items a job runs in the calling thread alone: starting a thread would cost
/// more than it saves. Tests lower it to run the shared path on small bases.
inline std::size_t seuil_parallele = 20'000;

/// False to act as a system that gives no thread: the tests run the fallbacks with it.
inline bool fils_permis = true;

/// When not 0, the number of parts a shared job is cut into, whatever the cores: the tests
/// set it to run the shared paths alike on any machine.
inline std::size_t parts_imposees = 0;

/// The cores this process may run on (its affinity mask, which `taskset` narrows), at most
/// eight: past that, the shared steps wait on memory rather than on the processor.
std::size_t coeurs_disponibles();

/// How many parts `en_parts` cuts a job of `n` items into: one below `seuil`, else one per
/// available core (or `parts_imposees`), never more than `n`.
std::size_t nombre_de_parts(std::size_t n, std::size_t seuil = seuil_parallele);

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

/// Calls `f(part, debut, fin)` on [0, n) cut into `parts` runs of about the same size, part 0
/// from 0, each but part 0 in a thread of its own; returns once all are done, and rethrows what
/// the first part in order threw. `f` must write nothing that another part reads or writes.
/// Parts the system gives no thread for run here, after part 0.
template <typename F> void en_parts(std::size_t n, std::size_t parts, F&& f) {
    if (parts <= 1) {
        f(std::size_t{0}, std::size_t{0}, n);
        return;
    }
    const auto borne = [n, parts](std::size_t k) { return n / parts * k + n % parts * k / parts; };
    std::vector<std::exception_ptr> fautes(parts);
    const auto protege = [&](std::size_t k) {
        try {
            f(k, borne(k), borne(k + 1));
        } catch (...) {
            fautes[k] = std::current_exception();
        }
    };
    std::vector<std::future<void>> fils;
    std::vector<std::size_t> sans_fil;
    fils.reserve(parts - 1);
    for (std::size_t k = 1; k < parts; ++k) {
        auto fil = dans_un_autre_fil([&protege, k] { protege(k); });
        if (fil)
            fils.push_back(std::move(*fil));
        else
            sans_fil.push_back(k);
    }
    protege(0);
    for (const std::size_t k : sans_fil)
        protege(k);
    for (auto& fil : fils)
        fil.wait();
    for (const std::exception_ptr& faute : fautes)
        if (faute) std::rethrow_exception(faute);
}

/// `en_parts` cut as `nombre_de_parts(n, seuil)` says.
template <typename F> void en_parts(std::size_t n, F&& f, std::size_t seuil = seuil_parallele) {
    en_parts(n, nombre_de_parts(n, seuil), std::forward<F>(f));
}

} // namespace kelvarin
