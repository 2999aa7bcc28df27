// Load time of synthetic bases of 3,000 to 300,000 species, against the time needed just to
// decode the same bytes and split them into lines, and the time of the whole check of a loaded
// base.
//
// Targets: loading 300,000 species takes at most 12 times as long as loading 30,000, and at
// most 3 times the floor (the file checked as UTF-8 and its lines indexed, written plainly);
// loading 3,000 at most 3 times as long as decoding and splitting the same file; checking
// 300,000 species takes at most as long as loading them. The ratios
// are printed after the usual table, from the medians when --benchmark_repetitions is given.
// The same load as a whole process, start-up and exit included, is measured by
// bench/processus.sh.

#include "generateur.hpp"
#include "plancher.hpp"

#include "check/verification.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <malloc.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kelvarin;

// Each base is generated once, on its first use, outside every timed loop.
const std::string& base_synthetique(std::size_t nombre_especes) {
    static std::map<std::size_t, std::string> bases;
    auto [it, nouvelle] = bases.try_emplace(nombre_especes);
    if (nouvelle) it->second = genere_base(nombre_especes, 1);
    return it->second;
}

void compteurs(benchmark::State& state, const std::string& octets) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(octets.size()));
    state.counters["especes"] = static_cast<double>(state.range(0));
}

// Decoding, lit_blocs, resout_composeurs, calcule_grandeurs, lignes_base, liste_identifiants.
void chargement(benchmark::State& state) {
    if (texte_atomes_du_programme().empty()) {
        state.SkipWithError("atomes.ato est introuvable à côté du programme");
        return;
    }
    const std::string& octets = base_synthetique(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<document>();
        const resultat_chargement r =
            charge_document_texte(*doc, texte_atomes_du_programme(), octets);
        // Freeing ten million lines is not part of loading them.
        state.PauseTiming();
        const bool propre = r.messages.empty();
        doc.reset();
        state.ResumeTiming();
        if (!propre) {
            state.SkipWithError(("la base synthétique se charge avec le message « " +
                                 r.messages.front().texte + " »")
                                    .c_str());
            break;
        }
    }
    compteurs(state, octets);
}

// verifie_base on a base loaded once, outside the timed loop.
void verification(benchmark::State& state) {
    const std::string& octets = base_synthetique(static_cast<std::size_t>(state.range(0)));
    auto doc = std::make_unique<document>();
    if (!charge_document_texte(*doc, texte_atomes_du_programme(), octets).messages.empty()) {
        state.SkipWithError("la base synthétique ne se charge pas sans message");
        return;
    }
    std::size_t constats = 0;
    for (auto _ : state) {
        std::vector<constat> c = verifie_base(*doc);
        constats = c.size();
        benchmark::DoNotOptimize(c.data());
    }
    compteurs(state, octets);
    state.counters["constats"] = static_cast<double>(constats);
}

// The loader's own first steps: the bytes decoded and their lines indexed.
void decodage_et_decoupage(benchmark::State& state) {
    const std::string& octets = base_synthetique(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        liste_lignes lignes = liste_lignes::decoupe(decode_octets(octets));
        benchmark::DoNotOptimize(lignes.size());
        state.PauseTiming();
        lignes = liste_lignes();
        state.ResumeTiming();
    }
    compteurs(state, octets);
}

// The floor of any load: the bytes checked as UTF-8 and their lines indexed as views into one
// buffer, written plainly (bench/plancher.hpp) rather than with the loader's own code.
void plancher(benchmark::State& state) {
    const std::string& octets = base_synthetique(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto lignes = plancher_de_chargement(octets);
        benchmark::DoNotOptimize(lignes->size());
        state.PauseTiming();
        lignes.reset();
        state.ResumeTiming();
    }
    compteurs(state, octets);
}

// Wall-clock milliseconds: several steps share their work between two threads, whose time
// the CPU clock of one thread would leave out.
double temps_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The steps of `charge_document_texte` one by one, each as a counter in milliseconds per
// load, to tell where the time of the full load goes.
void etapes_du_chargement(benchmark::State& state) {
    const std::string& octets = base_synthetique(static_cast<std::size_t>(state.range(0)));
    std::map<std::string, double> cumul;
    for (auto _ : state) {
        auto doc = std::make_unique<document>();
        double t = temps_ms();
        auto etape = [&](const char* nom) {
            const double maintenant = temps_ms();
            cumul[nom] += maintenant - t;
            t = maintenant;
        };
        lit_atomes_texte(*doc, texte_atomes_du_programme());
        etape("1_atomes");
        std::string texte = decode_octets(octets);
        etape("2_decode");
        liste_lignes lignes = liste_lignes::decoupe(std::move(texte));
        etape("3_lignes");
        benchmark::DoNotOptimize(lit_blocs(*doc, lignes));
        etape("4_lit_blocs");
        benchmark::DoNotOptimize(resout_composeurs(*doc));
        etape("5_resout");
        benchmark::DoNotOptimize(calcule_grandeurs(*doc));
        etape("6_calcule");
        doc->lignes_base = std::move(lignes);
        doc->construit_liste_identifiants();
        etape("7_identifiants");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    for (const auto& [nom, ms] : cumul)
        state.counters[nom] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

// The three sizes, in milliseconds. The load shares its work between two threads: CPU time is
// that of the whole process.
void trois_tailles(benchmark::internal::Benchmark* b) {
    b->Arg(3'000)->Arg(30'000)->Arg(300'000)->MeasureProcessCPUTime()->Unit(
        benchmark::kMillisecond);
}

BENCHMARK(chargement)->Apply(trois_tailles);
BENCHMARK(verification)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(decodage_et_decoupage)->Apply(trois_tailles);
BENCHMARK(plancher)->Apply(trois_tailles);
BENCHMARK(etapes_du_chargement)->Apply(trois_tailles);

// The usual table, then the ratios that the targets speak of.
class rapporteur_rapports : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool mediane = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool seule = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!mediane && !seule) continue;
            temps_[{r.run_name.function_name, std::stol(r.run_name.args)}] = {
                r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& sortie = GetOutputStream();
        sortie << "\nRapports (médianes ; temps réel, puis temps CPU) :\n";
        rapport(sortie, "chargement", 300'000, "chargement", 30'000, 12);
        rapport(sortie, "chargement", 30'000, "chargement", 3'000, 0);
        rapport(sortie, "chargement", 3'000, "decodage_et_decoupage", 3'000, 3);
        rapport(sortie, "chargement", 3'000, "plancher", 3'000, 0);
        rapport(sortie, "chargement", 30'000, "decodage_et_decoupage", 30'000, 0);
        rapport(sortie, "chargement", 300'000, "decodage_et_decoupage", 300'000, 0);
        rapport(sortie, "chargement", 300'000, "plancher", 300'000, 3);
        rapport(sortie, "plancher", 300'000, "plancher", 30'000, 0);
        rapport(sortie, "decodage_et_decoupage", 300'000, "decodage_et_decoupage", 30'000, 0);
        rapport(sortie, "verification", 300'000, "chargement", 300'000, 1);
    }

  private:
    struct mesure {
        double reel;
        double cpu;
    };

    void rapport(std::ostream& sortie, const std::string& a, long n_a, const std::string& b,
                 long n_b, double cible) const {
        const auto ia = temps_.find({a, n_a});
        const auto ib = temps_.find({b, n_b});
        if (ia == temps_.end() || ib == temps_.end()) return;
        const double reel = ia->second.reel / ib->second.reel;
        const double cpu = ia->second.cpu / ib->second.cpu;
        sortie << "  " << a << "/" << n_a << " ÷ " << b << "/" << n_b << " : " << std::fixed
               << std::setprecision(2) << reel << " ; " << cpu;
        if (cible > 0)
            sortie << "  (cible ≤ " << std::defaultfloat << cible << " : "
                   << (reel <= cible && cpu <= cible ? "atteinte" : "MANQUÉE") << ")";
        sortie << std::defaultfloat << "\n";
    }

    std::map<std::pair<std::string, long>, mesure> temps_;
};

} // namespace

int main(int argc, char** argv) {
    // glibc gives large blocks back to the system when they are freed and, after the first such
    // free, raises its threshold for them up to 32 MiB: the smaller bases then reuse warm memory
    // from one load to the next while each load of the largest faults in fresh pages for its
    // whole 100 MB text and ten million lines, which on this kind of machine costs more than the
    // load itself. Keeping all memory in the heap measures every size the same way.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    rapporteur_rapports rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
    return 0;
}
