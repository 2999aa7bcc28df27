#include "cli/commandes.hpp"
#include "cli/commun.hpp"
#include "cli/francais.hpp"
#include "version.hpp"

#include <nlohmann/json.hpp>

#include <clocale>
#include <csignal>

#include <malloc.h>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Past a file-size limit (ulimit -f) the system would kill the command in the middle of a
    // save; ignored, the write fails with EFBIG and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    // A load's threads each grow a heap of their own, and every step of growth changes the
    // process's memory map under a lock the other threads wait on: steps of 64 MiB instead of
    // 128 KiB make them rare (a comparison of two bases of 300,000 species on 15 cores: a
    // quarter faster), for about 3 % more resident memory.
    mallopt(M_TOP_PAD, 64 << 20);
    CLI::App application{"kelvarin-cli : la base d'espèces de Tavrelon, sans fenêtre"};
    kelvarin::cli::prepare_en_francais(application, kelvarin::texte_version("kelvarin-cli"));
    application.require_subcommand(1);
    kelvarin::cli::ajoute_commande_dump(application);
    kelvarin::cli::ajoute_commandes_chimie(application);
    kelvarin::cli::ajoute_commandes_base(application);
    kelvarin::cli::ajoute_commande_verifie(application);
    kelvarin::cli::ajoute_commandes_comparaison(application);
    kelvarin::cli::ajoute_commande_phreeqc(application);
    kelvarin::cli::ajoute_commande_exporte_phreeqc(application);
    kelvarin::cli::ajoute_commande_thermo(application);
    kelvarin::cli::ajoute_commande_extrait(application);
    kelvarin::cli::range_sous_commandes(application);
    try {
        application.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return kelvarin::cli::code_sortie_ecrite(application.exit(e));
    } catch (const nlohmann::json::exception&) {
        // Every command checks its texts before writing anything; this is the last guard, so
        // that no text the JSON cannot hold ever aborts the program.
        kelvarin::cli::signale(kelvarin::cli::message_json_impossible());
        return kelvarin::cli::code_echec;
    }
    return kelvarin::cli::code_sortie_ecrite(0);
}
