// One libFuzzer target per property of proprietes.hpp, chosen at build time by KELVARIN_CIBLE
// (lecture, formule, solveur, nombres). A broken property aborts, so that libFuzzer keeps the
// input.

#include "proprietes.hpp"

#include "model/decodage.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& atomes() {
    static const std::string texte = kelvarin::lit_fichier(KELVARIN_ATOMES).value_or("");
    return texte;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    using namespace kelvarin::fuzz;
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    [[maybe_unused]] const std::string_view a = atomes();
    const constat c = KELVARIN_CIBLE;
    if (c) {
        std::fprintf(stderr, "propriété non tenue : %s\n", c->c_str());
        std::abort();
    }
    return 0;
}
