// Converting llnl.dat, the largest of the PHREEQC databases at hand, against loading the base it
// converts to; then writing that base back as a .dat (`ecriture`), and the whole round trip:
// written, converted back and loaded (`aller_retour`). The last two have no target: they print
// the time.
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
// The hostile shapes (conversion_hostile/SHAPE/N) convert made-up databases of N entries that
// once took time in the square of N: N definitions of one name, a chain of N species written
// from its far end to a species nothing defines, the same chain through organic species, and
// one name inside N parentheses. Each is run at N = 12,500 to 100,000: the time per entry
// ("par_entree", in seconds) stays flat, and the fitted complexity printed after each shape reads N.
//
// Run: bench/construit.sh bench_phreeqc, then
// build-bench/bin/bench_phreeqc --benchmark_counters_tabular=true (a Release build, as
// bench/lance.sh makes). KELVARIN_DAT=FILE converts another database.

#include "generateur.hpp"

#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"
#include "formats/phreeqc.hpp"
#include "formats/phreeqc_ecriture.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>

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

// The least a database needs: water, the proton, the O2 couple, three elements and acetate.
constexpr std::string_view socle = "SOLUTION_MASTER_SPECIES\n"
                                   "H H+ -1 H 1.008\n"
                                   "E e- 1 0 0\n"
                                   "O H2O 0 O 16\n"
                                   "Na Na+ 0 Na 22.99\n"
                                   "Cl Cl- 0 Cl 35.453\n"
                                   "S SO4-2 0 SO4 32.064\n"
                                   "Acetate Acetate- 0 C2H3O2 59\n"
                                   "SOLUTION_SPECIES\n"
                                   "H+ = H+\n"
                                   "e- = e-\n"
                                   "H2O = H2O\n"
                                   "Na+ = Na+\n"
                                   "Cl- = Cl-\n"
                                   "SO4-2 = SO4-2\n"
                                   "Acetate- = Acetate-\n"
                                   "2 H2O = O2 + 4 H+ + 4 e-\n"
                                   " log_k -86.08\n";

enum class forme { doublons, chaine_vers_inconnue, chaine_organique, parentheses };

std::string dat_hostile(forme f, int n) {
    std::string t(socle);
    const auto ajoute = [&t](std::initializer_list<std::string_view> morceaux) {
        for (const std::string_view m : morceaux)
            t += m;
    };
    switch (f) {
    case forme::doublons:
        for (int k = 0; k < n; ++k)
            t += "Na+ + Cl- = NaCl\n log_k 1\n";
        break;
    case forme::chaine_vers_inconnue: // Na1Cl1 from Na2Cl2, ..., NanCln from Na(n+1)Cl(n+1)
        for (int k = 1; k <= n; ++k) {
            const std::string a = std::to_string(k + 1), b = std::to_string(k);
            ajoute({"Na", a, "Cl", a, " = Na", b, "Cl", b, " + Na+ + Cl-\n log_k 1\n"});
        }
        break;
    case forme::chaine_organique: // each formed from the next, the last from acetic acid
        for (int k = n - 1; k > 0; --k) {
            const std::string a = std::to_string(k), b = std::to_string(k + 1);
            ajoute({"HC2H3O2(Na2SO4)", a, " + 2 Na+ + SO4-2 = HC2H3O2(Na2SO4)", b,
                    "\n log_k 0\n"});
        }
        t += "HAcetate + 2 Na+ + SO4-2 = HC2H3O2(Na2SO4)1\n log_k 0\n"
             "Acetate- + H+ = HAcetate\n log_k 4.7\n";
        break;
    case forme::parentheses:
        ajoute({"Na+ = ", std::string(static_cast<std::size_t>(n), '('), "Na",
                std::string(static_cast<std::size_t>(n), ')'), "+\n log_k 0\n"});
        break;
    }
    return t;
}

void conversion_hostile(benchmark::State& state, forme f) {
    const int n = static_cast<int>(state.range(0));
    const std::string dat = dat_hostile(f, n);
    document atomes;
    lit_atomes_texte(atomes, texte_atomes_du_programme());
    for (auto _ : state) {
        const conversion_phreeqc r = convertit_phreeqc(dat, atomes, "1-1-26");
        benchmark::DoNotOptimize(r.octets.data());
    }
    state.SetComplexityN(n);
    // Seconds per entry.
    state.counters["par_entree"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#define KELVARIN_HOSTILE(forme_)                                                              \
    BENCHMARK_CAPTURE(conversion_hostile, forme_, forme::forme_)                              \
        ->Arg(12'500)                                                                         \
        ->Arg(25'000)                                                                         \
        ->Arg(50'000)                                                                         \
        ->Arg(100'000)                                                                        \
        ->Unit(benchmark::kMillisecond)                                                       \
        ->Complexity()
KELVARIN_HOSTILE(doublons);
KELVARIN_HOSTILE(chaine_vers_inconnue);
KELVARIN_HOSTILE(chaine_organique);
KELVARIN_HOSTILE(parentheses);
#undef KELVARIN_HOSTILE

// The base converted from llnl.dat, loaded once for the export benchmarks.
const document* base_llnl() {
    static const std::unique_ptr<document> doc = [] {
        const char* choisi = std::getenv("KELVARIN_DAT");
        const auto dat = lit_fichier(choisi ? choisi : KELVARIN_LLNL);
        auto d = std::make_unique<document>();
        if (!dat) return std::unique_ptr<document>();
        document atomes;
        lit_atomes_texte(atomes, texte_atomes_du_programme());
        const conversion_phreeqc c = convertit_phreeqc(*dat, atomes, "1-1-26");
        if (charge_document_texte(*d, texte_atomes_du_programme(), c.octets).fatal())
            return std::unique_ptr<document>();
        return d;
    }();
    return doc.get();
}

// The export of llnl's conversion: names, reactions, and an analytic expression fitted to the
// pairs of some 1,600 species. Counters: the species written, the fits, the bytes.
void ecriture(benchmark::State& state) {
    const document* doc = base_llnl();
    if (!doc) {
        state.SkipWithError("la base PHREEQC ne se convertit pas");
        return;
    }
    ecriture_phreeqc e;
    for (auto _ : state) {
        e = ecrit_phreeqc(*doc, "llnl.equ");
        benchmark::DoNotOptimize(e.octets.data());
    }
    const rapport_ecriture_phreeqc& r = e.rapport;
    state.counters["especes"] = static_cast<double>(r.en_solution + r.mineraux + r.gaz);
    state.counters["ajustements"] = static_cast<double>(r.ajustements.size());
    state.counters["octets"] = static_cast<double>(e.octets.size());
}

BENCHMARK(ecriture)->Unit(benchmark::kMillisecond);

// The round trip of llnl's conversion: exported, converted back with the temperatures the
// export names, and loaded as a base.
void aller_retour(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const document* doc = base_llnl();
    if (!doc) {
        state.SkipWithError("la base PHREEQC ne se convertit pas");
        return;
    }
    document atomes;
    lit_atomes_texte(atomes, texte_atomes_du_programme());
    for (auto _ : state) {
        const ecriture_phreeqc e = ecrit_phreeqc(*doc, "llnl.equ");
        options_phreeqc o;
        o.temperatures = e.rapport.temperatures;
        const conversion_phreeqc c = convertit_phreeqc(e.octets, atomes, "1-1-26", o);
        auto relu = std::make_unique<document>();
        if (charge_document_texte(*relu, texte_atomes_du_programme(), c.octets).fatal()) {
            state.SkipWithError("la base relue ne se charge pas");
            return;
        }
        benchmark::DoNotOptimize(relu.get());
    }
}

BENCHMARK(aller_retour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
