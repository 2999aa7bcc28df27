// Memory held by the undo history: twenty deletions on a synthetic base, each kept as an undo
// step, against the size of the base itself. A step must hold what its command changed, never a
// copy of the base.
//
// Run: bench/construit.sh mesure_historique, then
// build-bench/bin/mesure_historique [number of species, 300000 by default]

#include "generateur.hpp"

#include "commands/historique.hpp"
#include "commands/suppression.hpp"
#include "formats/chargement.hpp"
#include "formats/decodage.hpp"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace kelvarin;
    const std::size_t nombre = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300000;
    QTemporaryDir dossier;
    const std::string chemin = dossier.filePath("synthetique.equ").toStdString();
    const std::string texte = genere_base(nombre, 12);
    std::ofstream(chemin, std::ios::binary) << texte;

    document doc;
    const resultat_chargement r = charge_document(doc, std::string(KELVARIN_ATOMES), chemin);
    if (r.fatal()) {
        std::fputs("load failed\n", stderr);
        return 1;
    }
    std::size_t octets_lignes = 0;
    for (const auto& l : doc.lignes_base)
        octets_lignes += l.size() + 1;
    std::printf("base: %zu species listed, %zu lines, %zu bytes of text\n",
                doc.liste_identifiants.size(), doc.lignes_base.size(), octets_lignes);

    // Spread over the list: the deletions touch blocks at the start, middle and end.
    std::vector<etape_edition> etapes;
    std::size_t total = 0, plus_grande = 0;
    for (std::size_t k = 0; k < 20 && !doc.liste_identifiants.empty(); ++k) {
        const std::string id = doc.liste_identifiants[(doc.liste_identifiants.size() - 1) * k / 19];
        const std::vector<std::string> liste = liste_suppression(doc, id);
        auto etape = etape_edition::execute(doc, "Suppression d'une espèce",
                                            [&] { supprime_especes(doc, liste); });
        if (!etape) continue;
        std::printf("step %2zu: %-24s %5zu species deleted, %8zu bytes\n", k + 1, id.c_str(),
                    liste.size(), etape->octets());
        total += etape->octets();
        plus_grande = std::max(plus_grande, etape->octets());
        etapes.push_back(std::move(*etape));
    }
    std::printf("twenty steps: %zu bytes in all, largest %zu, %.4f%% of the base's text\n", total,
                plus_grande,
                100.0 * static_cast<double>(total) / static_cast<double>(octets_lignes));
    return 0;
}
