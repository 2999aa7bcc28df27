// Writes a synthetic base to a file, to try the program or the command-line tool on a large base.

#include "generateur.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App application{"genere_base : écrit une base d'espèces synthétique, valide"};
    std::size_t nombre = 0;
    std::string fichier;
    unsigned graine = 1;
    application.add_option("nombre", nombre, "nombre d'espèces")->required();
    application.add_option("fichier", fichier, "fichier .equ à écrire")->required();
    application.add_option("-g,--graine", graine, "graine du hasard (même graine, même base)")
        ->capture_default_str();
    // The macro returns from `main` by itself when the arguments are wrong or help is requested.
    CLI11_PARSE(application, argc, argv);

    const std::string texte = kelvarin::genere_base(nombre, graine);
    // Binary mode keeps the LF line ends on every platform, so the file size matches the count
    // printed below.
    std::ofstream flux(fichier, std::ios::binary | std::ios::trunc);
    flux.write(texte.data(), static_cast<std::streamsize>(texte.size()));
    // Closing flushes the last bytes, so a full disk shows up in the test below; a partial file is
    // then removed rather than left looking complete.
    flux.close();
    if (!flux) {
        std::cerr << "genere_base : impossible d'écrire " << fichier << "\n";
        std::remove(fichier.c_str());
        return 1;
    }
    std::cout << nombre << " espèces, " << texte.size() << " octets écrits dans " << fichier
              << "\n";
    return 0;
}
