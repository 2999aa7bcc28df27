// Comparing two synthetic bases that differ in 1 % of their species, against loading both.
//
// Target on 300,000 species: the comparison takes at most the time of loading the two bases.
// The counter "rapport" is the comparison's time over that load, both on the wall clock (the
// load measured beside it, the best of three loads of each base): at most 1 meets the target.
//
// Run: bench/construit.sh bench_comparaison, then
// build-bench/bin/bench_comparaison --benchmark_counters_tabular=true (a Release build, as
// bench/lance.sh makes).

#include "generateur.hpp"

#include "commands/comparaison.hpp"
#include "formats/chargement.hpp"
#include "model/nombres.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace kelvarin;

struct paire_chargee {
    std::string octets_a, octets_b;
    document a, b;
    std::size_t changees = 0;
    double secondes_chargement = 0; ///< loading both, the best of three
};

// The base with the 25 °C log K of one species in a hundred written otherwise ("3.2" becomes
// "3.21"): its own value changes, and the species formed from it differ through it.
std::string modifie_un_pour_cent(const std::string& octets, std::size_t& changees) {
    std::string texte;
    texte.reserve(octets.size() + octets.size() / 1000);
    std::size_t debut = 0, listes = 0;
    bool changer = false;
    while (debut < octets.size()) {
        std::size_t fin = octets.find('\n', debut);
        if (fin == std::string::npos) fin = octets.size();
        const std::string_view ligne(octets.data() + debut, fin - debut);
        texte += ligne;
        // An empty list ends at once: its next line is no value.
        if (changer && lit_reel(ligne)) {
            texte += '1';
            ++changees;
        }
        changer = false;
        texte += '\n';
        if (ligne == "<Log K>" && ++listes % 100 == 0) changer = true;
        debut = fin + 1;
    }
    return texte;
}

double secondes_pour(const std::string& octets) {
    double meilleur = 1e300;
    for (int essai = 0; essai < 3; ++essai) {
        auto doc = std::make_unique<document>();
        const auto t0 = std::chrono::steady_clock::now();
        charge_document_texte(*doc, texte_atomes_du_programme(), octets);
        const auto t1 = std::chrono::steady_clock::now();
        meilleur = std::min(meilleur, std::chrono::duration<double>(t1 - t0).count());
    }
    return meilleur;
}

const paire_chargee& paire(std::size_t nombre_especes) {
    static std::map<std::size_t, std::unique_ptr<paire_chargee>> paires;
    auto& p = paires[nombre_especes];
    if (!p) {
        p = std::make_unique<paire_chargee>();
        p->octets_a = genere_base(nombre_especes, 1);
        p->octets_b = modifie_un_pour_cent(p->octets_a, p->changees);
        if (charge_document_texte(p->a, texte_atomes_du_programme(), p->octets_a).fatal() ||
            charge_document_texte(p->b, texte_atomes_du_programme(), p->octets_b).fatal())
            p->secondes_chargement = -1;
        else
            p->secondes_chargement = secondes_pour(p->octets_a) + secondes_pour(p->octets_b);
    }
    return *p;
}

void comparaison(benchmark::State& state) {
    const paire_chargee& p = paire(static_cast<std::size_t>(state.range(0)));
    if (p.secondes_chargement < 0) {
        state.SkipWithError("une des deux bases ne se charge pas");
        return;
    }
    std::size_t differences = 0;
    double secondes = 0; // wall clock, as the load's
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const comparaison_bases r = compare_bases(p.a, p.b);
        secondes += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        differences = r.differences.size();
        benchmark::DoNotOptimize(differences);
    }
    state.counters["especes"] = static_cast<double>(state.range(0));
    state.counters["changees"] = static_cast<double>(p.changees);
    state.counters["differences"] = static_cast<double>(differences);
    state.counters["chargement_s"] = p.secondes_chargement;
    state.counters["rapport"] =
        secondes / static_cast<double>(state.iterations()) / p.secondes_chargement;
}

BENCHMARK(comparaison)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
