// Sort and save of synthetic bases of 30,000 and 300,000 species, against their load.
//
// Targets on 300,000 species: the sort with the rebuild of the lines at most 3 times the load,
// the save at most the load. The ratios are printed after the usual table, from the medians
// when --benchmark_repetitions is given. The sort of a base already sorted is measured too: it
// must not cost one pass over the table per species.
//
// Run: bench/construit.sh bench_tri_sauvegarde, then
// build-bench/bin/bench_tri_sauvegarde --benchmark_repetitions=3
// --benchmark_report_aggregates_only=true (a Release build, as bench/lance.sh makes).

#include "generateur.hpp"
#include "utilisateur_presse.hpp"

#include "commands/sauvegarde.hpp"
#include "commands/tri.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>

namespace {

using namespace kelvarin;

// Generated and loaded once per size, outside every timed loop.
struct base_chargee {
    std::string octets;
    document doc;
    document doc_triee;
};

const base_chargee& base(std::size_t nombre_especes) {
    static std::map<std::size_t, std::unique_ptr<base_chargee>> bases;
    auto& b = bases[nombre_especes];
    if (!b) {
        b = std::make_unique<base_chargee>();
        b->octets = genere_base(nombre_especes, 1);
        charge_document_texte(b->doc, texte_atomes_du_programme(), b->octets);
        b->doc_triee = b->doc;
        utilisateur_presse personne("");
        trie_base(b->doc_triee, personne);
    }
    return *b;
}

void compteurs(benchmark::State& state) {
    state.counters["especes"] = static_cast<double>(state.range(0));
}

void chargement(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<document>();
        charge_document_texte(*doc, texte_atomes_du_programme(), b.octets);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    compteurs(state);
}

// The whole command: four tables sorted, lines rebuilt, identifier list refilled.
void tri(benchmark::State& state, bool deja_triee) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    utilisateur_presse personne("");
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<document>(deja_triee ? b.doc_triee : b.doc);
        state.ResumeTiming();
        trie_base(*doc, personne);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    compteurs(state);
}

void tri_base_chargee(benchmark::State& state) {
    tri(state, false);
}
void tri_base_deja_triee(benchmark::State& state) {
    tri(state, true);
}

// Stamp, write through a temporary file, sync to disk, rename over the previous save.
void sauvegarde(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    QTemporaryDir dossier;
    utilisateur_presse personne(dossier.filePath("base.equ").toStdString());
    document doc = b.doc;
    for (auto _ : state)
        if (sauvegarde_base(doc, personne) != issue_sauvegarde::ecrite) {
            state.SkipWithError("la sauvegarde a échoué");
            break;
        }
    compteurs(state);
}

// The quicksort alone on 300,000 keys of which about one in seven equals another one,
// shuffled (0), sorted (1) and reversed (2): the first record of each range is its pivot, so the
// last two are the worst orders for it.
void ordre_de_cles_avec_doublons(benchmark::State& state) {
    std::vector<std::string> cles;
    unsigned alea = 12345;
    for (int k = 0; k < 300'000; ++k) {
        alea = alea * 1103515245u + 12345u;
        std::string identifiant = "E";
        identifiant += std::to_string(alea % 1'000'000);
        cles.push_back(cle_de_tri(identifiant));
    }
    if (state.range(0) > 0) std::sort(cles.begin(), cles.end());
    if (state.range(0) > 1) std::reverse(cles.begin(), cles.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(ordre_tri_rapide(cles));
}

BENCHMARK(chargement)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(tri_base_chargee)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(tri_base_deja_triee)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(sauvegarde)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ordre_de_cles_avec_doublons)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The usual table, then each measure divided by the load of the same base.
class rapporteur_cibles : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool retenue =
                r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : r.repetitions <= 1;
            if (!r.error_occurred && retenue)
                temps_[r.run_name.function_name][std::stol(r.run_name.args)] = {
                    r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& sortie = GetOutputStream();
        sortie << "\nRapports au chargement (médianes ; temps réel, puis temps CPU) :\n";
        for (long n : {30'000L, 300'000L}) {
            rapport(sortie, "tri_base_chargee", n, n == 300'000 ? 3 : 0);
            rapport(sortie, "tri_base_deja_triee", n, 0);
            rapport(sortie, "sauvegarde", n, n == 300'000 ? 1 : 0);
        }
    }

  private:
    void rapport(std::ostream& sortie, const std::string& mesure, long n, double cible) {
        if (!temps_[mesure].count(n) || !temps_["chargement"].count(n)) return;
        const auto [reel, cpu] = temps_[mesure][n];
        const auto [reel_chargement, cpu_chargement] = temps_["chargement"][n];
        const double r = reel / reel_chargement, c = cpu / cpu_chargement;
        sortie << "  " << mesure << "/" << n << " ÷ chargement/" << n << " : " << std::fixed
               << std::setprecision(2) << r << " ; " << c << std::defaultfloat;
        if (cible > 0)
            sortie << "  (cible ≤ " << cible << " : "
                   << (r <= cible && c <= cible ? "atteinte" : "MANQUÉE") << ")";
        sortie << "\n";
    }

    std::map<std::string, std::map<long, std::pair<double, double>>> temps_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    rapporteur_cibles rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
    return 0;
}
