// One libFuzzer target per property of proprietes.hpp, chosen at build time by KELVARIN_CIBLE
// (lecture, formule, solveur, nombres, editions, phreeqc). A broken property aborts, so that
// libFuzzer keeps the input.

#include "proprietes.hpp"

#include "formats/decodage.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string& atomes() {
    static const std::string texte = kelvarin::lit_fichier(KELVARIN_ATOMES).value_or("");
    return texte;
}

const std::string& texte_demo() {
    static const std::string texte = kelvarin::lit_fichier(KELVARIN_DEMO).value_or("");
    return texte;
}

// Faults already known and not mended yet, as fragments of their messages separated by "|" in
// KELVARIN_FUZZ_CONNUS: a run that meets one stops there unreported, so that a fault met by
// nearly every input does not hide the others.
bool connu(const std::string& constat) {
    static const std::vector<std::string> fragments = [] {
        std::vector<std::string> f;
        const char* liste = std::getenv("KELVARIN_FUZZ_CONNUS");
        for (std::string_view reste = liste ? liste : ""; !reste.empty();) {
            const std::size_t barre = std::min(reste.find('|'), reste.size());
            if (barre > 0) f.emplace_back(reste.substr(0, barre));
            reste.remove_prefix(std::min(barre + 1, reste.size()));
        }
        return f;
    }();
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](const std::string& f) { return constat.find(f) != std::string::npos; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    using namespace kelvarin::fuzz;
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    [[maybe_unused]] const std::string_view a = atomes();
    [[maybe_unused]] const std::string_view demo = texte_demo();
    const constat c = KELVARIN_CIBLE;
    if (c && !connu(*c)) {
        std::fprintf(stderr, "propriété non tenue : %s\n", c->c_str());
        std::abort();
    }
    return 0;
}
