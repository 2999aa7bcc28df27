// The deletion cascade on backward chains: each species is formed from the one placed after
// it, so that the list needs one step per link. Listing a chain of 100,000 species took over two
// minutes when every link cost a pass over the tables; it must now grow with the chain's length.
//
// Run: bench/construit.sh bench_suppression, then build-bench/bin/bench_suppression

#include "commands/suppression.hpp"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

using namespace kelvarin;

// A chain of aqueous species formed from base species "B": backwards, each from the one after
// it (one step of the cascade per link), or forwards, each from the one before it (one pass).
const document& chaine(std::size_t longueur, bool arriere) {
    static std::map<std::pair<std::size_t, bool>, document> documents;
    document& doc = documents[{longueur, arriere}];
    if (doc.table_base.empty()) {
        doc.table_base.push_back({.identifiant = "B"});
        for (std::size_t k = 0; k < longueur; ++k) {
            element_aqueux e;
            e.identifiant = "A" + std::to_string(k);
            const bool bout = arriere ? k + 1 == longueur : k == 0;
            const std::size_t voisin = arriere ? k + 1 : k - 1;
            e.composeurs.push_back({1, bout ? std::string("B") : "A" + std::to_string(voisin)});
            doc.table_aqueux.push_back(std::move(e));
        }
    }
    return doc;
}

void cascade(benchmark::State& state, bool arriere) {
    const document& doc = chaine(static_cast<std::size_t>(state.range(0)), arriere);
    for (auto _ : state)
        benchmark::DoNotOptimize(liste_suppression(doc, "B"));
    state.SetComplexityN(state.range(0));
}

// The forward chain is the reference: the backward one must cost about the same.
BENCHMARK_CAPTURE(cascade, chaine_avant, false)
    ->RangeMultiplier(5)
    ->Range(4'000, 500'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cascade, chaine_arriere, true)
    ->RangeMultiplier(5)
    ->Range(4'000, 500'000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
