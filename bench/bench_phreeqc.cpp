// Converting llnl.dat, the largest of the PHREEQC databases at hand, against loading the base it
// converts to.
//
// Target: the conversion (reading the .dat and writing the base's text) takes at most twice the
// load of the converted base. The conversion does not load its own text: opening a PHREEQC
// database (`ouvre_base_phreeqc`) does that after it, and that load is what is measured here.
// Each turn converts the file, then loads the text it wrote; the counter "rapport" is the sum of
// the conversions' times over the sum of the loads', both on the wall clock: at most 2 meets
// the target. On a shared machine run it with --benchmark_repetitions=5 and read the median.
//
// Both are measured with glibc's allocator held to one policy: large blocks come from the heap
// and the heap is never given back. Left to itself, the allocator maps and unmaps large blocks
// by a threshold that moves with what was freed last, and either side's figure then depends
// on what the other left behind: the load took 2.3 ms after one conversion and 6.5 ms after
// another that differed only in its large allocations. With the policy fixed, neither side
// pays for fresh pages at each run, and the counter compares the work each does.
//
// Run: bench/construit.sh bench_phreeqc, then
// build-bench/bin/bench_phreeqc --benchmark_counters_tabular=true (a Release build, as
// bench/lance.sh makes). KELVARIN_DAT=FILE converts another database.

#include "generateur.hpp"

#include "formats/phreeqc.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

using namespace kelvarin;

void conversion(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest threshold glibc takes
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const char* choisi = std::getenv("KELVARIN_DAT");
    const auto dat = lit_fichier(choisi ? choisi : KELVARIN_LLNL);
    if (!dat) {
        state.SkipWithError("la base PHREEQC ne se lit pas");
        return;
    }
    document atomes;
    lit_atomes_texte(atomes, texte_atomes_du_programme());
    using horloge = std::chrono::steady_clock;
    double secondes_conversion = 0, secondes_chargement = 0;
    std::size_t especes = 0;
    // Each turn converts, then loads what it converted: both are timed under the same
    // conditions, whatever the machine's other work does to one turn or the next.
    for (auto _ : state) {
        const auto t0 = horloge::now();
        const conversion_phreeqc r = convertit_phreeqc(*dat, atomes, "1-1-26");
        const auto t1 = horloge::now();
        auto doc = std::make_unique<document>();
        const auto t2 = horloge::now();
        if (charge_document_texte(*doc, texte_atomes_du_programme(), r.octets).fatal()) {
            state.SkipWithError("la base convertie ne se charge pas");
            return;
        }
        const auto t3 = horloge::now();
        const double conversion = std::chrono::duration<double>(t1 - t0).count();
        secondes_conversion += conversion;
        secondes_chargement += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(conversion);
        especes = r.rapport.converties();
    }
    state.counters["especes"] = static_cast<double>(especes);
    state.counters["chargement_s"] = secondes_chargement / static_cast<double>(state.iterations());
    state.counters["rapport"] = secondes_conversion / secondes_chargement;
}

BENCHMARK(conversion)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
