// The sub-base of chosen elements on synthetic bases of 30,000 and 300,000 species, against
// their load: the closure (`calcule_extraction`), then the bytes checked as a save checks them
// and the kept values compared with the source (`octets_extraction`), then the whole command
// with its atomic write. Two choices: the carbonate system (a small sub-base) and every element
// of the generator but uranium (most of the base kept, the heaviest check).
//
// Target on 300,000 species: the whole extraction at most the load. The ratios are printed after
// the usual table, from the medians when --benchmark_repetitions is given.
//
// Run: bench/construit.sh bench_extraction, then
// build-bench/bin/bench_extraction --benchmark_repetitions=3
// --benchmark_report_aggregates_only=true (a Release build, as bench/lance.sh makes).

#include "generateur.hpp"
#include "utilisateur_presse.hpp"

#include "commands/extraction.hpp"
#include "formats/chargement.hpp"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <iomanip>
#include <map>
#include <memory>
#include <ostream>

namespace {

using namespace kelvarin;

struct base_chargee {
    std::string octets;
    document doc;
};

const base_chargee& base(std::size_t nombre_especes) {
    static std::map<std::size_t, std::unique_ptr<base_chargee>> bases;
    auto& b = bases[nombre_especes];
    if (!b) {
        b = std::make_unique<base_chargee>();
        b->octets = genere_base(nombre_especes, 1);
        charge_document_texte(b->doc, texte_atomes_du_programme(), b->octets);
    }
    return *b;
}

const choix_extraction carbonates{{"H", "O", "C", "Ca", "Na", "Cl"}, true, {}};
const choix_extraction sans_uranium{{"H",  "C",  "N",  "O",  "F",  "Na", "Mg", "Al",
                                     "Si", "P",  "S",  "Cl", "K",  "Ca", "Mn", "Fe",
                                     "Cu", "Zn", "Br", "Sr", "Ba", "Pb"},
                                    true,
                                    {}};

const choix_extraction& choix_de(benchmark::State& state) {
    return state.range(1) == 0 ? carbonates : sans_uranium;
}

void compteurs(benchmark::State& state, std::size_t gardees) {
    state.counters["especes"] = static_cast<double>(state.range(0));
    state.counters["gardees"] = static_cast<double>(gardees);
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
    compteurs(state, b.doc.liste_identifiants.size());
}

void fermeture(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    std::size_t gardees = 0;
    for (auto _ : state) {
        const auto x = calcule_extraction(b.doc, choix_de(state));
        gardees = std::get<extraction>(x).nombre_gardees();
    }
    compteurs(state, gardees);
}

void octets(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    const extraction x = std::get<extraction>(calcule_extraction(b.doc, choix_de(state)));
    for (auto _ : state)
        if (!std::holds_alternative<std::string>(octets_extraction(b.doc, x))) {
            state.SkipWithError("la sous-base ne se relirait pas");
            break;
        }
    compteurs(state, x.nombre_gardees());
}

// What `kelvarin-cli extrait` does once the base is loaded: closure, check, atomic write.
void extraction_complete(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    QTemporaryDir dossier;
    utilisateur_presse personne(dossier.filePath("sous.equ").toStdString());
    std::size_t gardees = 0;
    for (auto _ : state) {
        const extraction x = std::get<extraction>(calcule_extraction(b.doc, choix_de(state)));
        if (enregistre_extraction(b.doc, x, personne) != issue_sauvegarde::ecrite) {
            state.SkipWithError("l'écriture a échoué");
            break;
        }
        gardees = x.nombre_gardees();
    }
    compteurs(state, gardees);
}

BENCHMARK(chargement)->Args({30'000, 0})->Args({300'000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(fermeture)->ArgsProduct({{30'000, 300'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(octets)->ArgsProduct({{30'000, 300'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(extraction_complete)
    ->ArgsProduct({{30'000, 300'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The usual table, then each measure divided by the load of the same base.
class rapporteur_cibles : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool retenue =
                r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : r.repetitions <= 1;
            if (!r.error_occurred && retenue)
                temps_[r.run_name.function_name][r.run_name.args] = {r.GetAdjustedRealTime(),
                                                                     r.GetAdjustedCPUTime()};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& sortie = GetOutputStream();
        sortie << "\nRapports au chargement (médianes ; temps réel, puis temps CPU ; choix 0 : "
                  "H,O,C,Ca,Na,Cl, choix 1 : tout sauf U) :\n";
        for (const char* n : {"30000", "300000"})
            for (const char* choix : {"0", "1"}) {
                rapport(sortie, "fermeture", n, choix, 0);
                rapport(sortie, "octets", n, choix, 0);
                rapport(sortie, "extraction_complete", n, choix,
                        std::string(n) == "300000" ? 1 : 0);
            }
    }

  private:
    void rapport(std::ostream& sortie, const std::string& mesure, const std::string& n,
                 const std::string& choix, double cible) {
        const std::string args = n + "/" + choix;
        const std::string args_chargement = n + "/0";
        if (!temps_[mesure].count(args) || !temps_["chargement"].count(args_chargement)) return;
        const auto [reel, cpu] = temps_[mesure][args];
        const auto [reel_chargement, cpu_chargement] = temps_["chargement"][args_chargement];
        const double r = reel / reel_chargement, c = cpu / cpu_chargement;
        sortie << "  " << mesure << "/" << args << " ÷ chargement/" << n << " : " << std::fixed
               << std::setprecision(2) << r << " ; " << c << std::defaultfloat;
        if (cible > 0)
            sortie << "  (cible ≤ " << cible << " : "
                   << (r <= cible && c <= cible ? "atteinte" : "MANQUÉE") << ")";
        sortie << "\n";
    }

    std::map<std::string, std::map<std::string, std::pair<double, double>>> temps_;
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
