#include "cli/commandes.hpp"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CLI::App application{"kelvarin-cli : la base d'espèces de Tavrelon, sans fenêtre"};
    application.require_subcommand(1);
    kelvarin::cli::ajoute_commande_dump(application);
    kelvarin::cli::ajoute_commandes_chimie(application);
    kelvarin::cli::ajoute_commandes_base(application);
    kelvarin::cli::ajoute_commande_verifie(application);
    CLI11_PARSE(application, argc, argv);
    return 0;
}
