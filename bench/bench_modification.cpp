// Renaming a base species used by about a tenth of a synthetic base, against its load.
//
// Target on 300,000 species: the rename at most the load, through the window's command and
// through the storing that `kelvarin-cli modifie` runs. The ratios follow the usual table.
//
// Run: bench/construit.sh bench_modification, then
// build-bench/bin/bench_modification --benchmark_repetitions=3
// --benchmark_report_aggregates_only=true (a Release build, as bench/lance.sh makes).

#include "generateur.hpp"

#include "commands/modification.hpp"
#include "formats/atomes.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"

#include <benchmark/benchmark.h>

#include <iomanip>
#include <map>
#include <memory>
#include <ostream>

namespace {

using namespace kelvarin;

struct base_chargee {
    std::string octets;
    document doc;
    std::string cible;            ///< the base species renamed
    std::size_t utilisateurs = 0; ///< reactions naming it
};

const base_chargee& base(std::size_t nombre_especes) {
    static std::map<std::size_t, std::unique_ptr<base_chargee>> bases;
    auto& b = bases[nombre_especes];
    if (!b) {
        b = std::make_unique<base_chargee>();
        b->octets = genere_base(nombre_especes, 1);
        charge_document_texte(b->doc, texte_atomes_du_programme(), b->octets);
        // The generator spreads its terms thinly: one reaction in ten is made to use one base
        // species, by its first term, so that the rename reaches about a tenth of the base.
        b->cible = b->doc.table_base.back().identifiant;
        std::string texte;
        std::size_t compositions = 0, debut = 0;
        int a_remplacer = -1; // lines before the term identifier to replace
        while (debut < b->octets.size()) {
            std::size_t fin = b->octets.find('\n', debut);
            if (fin == std::string::npos) fin = b->octets.size();
            const std::string_view ligne(b->octets.data() + debut, fin - debut);
            if (a_remplacer == 0) {
                texte += b->cible;
                ++b->utilisateurs;
            } else {
                texte += ligne;
            }
            texte += '\n';
            if (a_remplacer >= 0) --a_remplacer;
            if (ligne == "<Composition>" && ++compositions % 10 == 0) a_remplacer = 1;
            debut = fin + 1;
        }
        b->octets = std::move(texte);
        b->doc = document{};
        charge_document_texte(b->doc, texte_atomes_du_programme(), b->octets);
    }
    return *b;
}

// Picks the species and renames it in the edit dialog.
class utilisateur_renomme : public interlocuteur_muet {
  public:
    explicit utilisateur_renomme(std::string cible) : cible_(std::move(cible)) {}
    std::optional<std::string> choisit_espece(const std::string&) override { return cible_; }
    bool edite_espece(fiche_espece& fiche, etat_commandes&) override {
        fiche.identifiant.texte = cible_ + "_renomme";
        return true;
    }

  private:
    std::string cible_;
};

void compteurs(benchmark::State& state, const base_chargee& b) {
    state.counters["especes"] = static_cast<double>(state.range(0));
    state.counters["utilisateurs"] = static_cast<double>(b.utilisateurs);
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
    compteurs(state, b);
}

void renommage_fenetre(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<document>(b.doc);
        etat_commandes etat;
        utilisateur_renomme personne(b.cible);
        state.ResumeTiming();
        commande_modification(*doc, etat, personne);
        state.PauseTiming();
        if (etat.identifiant_a_modifier != b.cible + "_renomme")
            state.SkipWithError("le renommage a été refusé");
        doc.reset();
        state.ResumeTiming();
    }
    compteurs(state, b);
}

// What `modifie --identifiant` runs once the base is loaded.
void renommage_cli(benchmark::State& state) {
    const base_chargee& b = base(static_cast<std::size_t>(state.range(0)));
    changements_fiche changements;
    changements.identifiant = b.cible + "_renomme";
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<document>(b.doc);
        state.ResumeTiming();
        etat_commandes etat;
        etat.identifiant_a_modifier = b.cible;
        fiche_espece fiche = remplit_fiche(*doc, place_identifiant(*doc, b.cible));
        applique_changements(*doc, etat, fiche, changements);
        stocke_modification(*doc, etat, fiche);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    compteurs(state, b);
}

BENCHMARK(chargement)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(renommage_fenetre)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(renommage_cli)->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

class rapporteur_cibles : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool retenue =
                r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : r.repetitions <= 1;
            if (!r.error_occurred && retenue)
                temps_[r.run_name.function_name][std::stol(r.run_name.args)] =
                    r.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& sortie = GetOutputStream();
        sortie << "\nRapports au chargement (médianes, temps réel) :\n";
        for (long n : {30'000L, 300'000L})
            for (const char* mesure : {"renommage_fenetre", "renommage_cli"}) {
                if (!temps_[mesure].count(n) || !temps_["chargement"].count(n)) continue;
                const double r = temps_[mesure][n] / temps_["chargement"][n];
                sortie << "  " << mesure << "/" << n << " ÷ chargement/" << n << " : " << std::fixed
                       << std::setprecision(2) << r << std::defaultfloat;
                if (n == 300'000)
                    sortie << "  (cible ≤ 1 : " << (r <= 1 ? "atteinte" : "MANQUÉE") << ")";
                sortie << "\n";
            }
    }

  private:
    std::map<std::string, std::map<long, double>> temps_;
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
