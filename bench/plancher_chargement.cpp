// The floor of any load, as a program: reads a base file, checks that it is UTF-8 and indexes
// its lines as views into the one buffer, then prints the number of lines.

#include "plancher.hpp"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : plancher_chargement FICHIER\n");
        return 2;
    }
    std::ifstream flux(argv[1], std::ios::binary);
    if (!flux) {
        std::fprintf(stderr, "plancher_chargement : %s est illisible\n", argv[1]);
        return 1;
    }
    flux.seekg(0, std::ios::end);
    std::string texte(static_cast<std::size_t>(flux.tellg()), '\0');
    flux.seekg(0);
    flux.read(texte.data(), static_cast<std::streamsize>(texte.size()));
    const auto lignes = kelvarin::plancher_de_chargement(texte);
    if (!lignes) {
        std::fprintf(stderr, "plancher_chargement : %s n'est pas en UTF-8\n", argv[1]);
        return 1;
    }
    std::printf("%zu lignes\n", lignes->size());
    return 0;
}
