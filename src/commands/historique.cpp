/*
 * Records a command's edits in a journal and swaps that journal for its inverse on each undo or
 * redo, so annule and retablit must alternate, starting with annule.
 */
#include "commands/historique.hpp"

#include <utility>

namespace kelvarin {

etape_edition::etape_edition(std::string libelle, journal_edition journal, std::uint64_t avant,
                             std::uint64_t apres)
    : libelle_(std::move(libelle)), journal_(std::move(journal)), revision_avant_(avant),
      revision_apres_(apres) {}

std::optional<etape_edition> etape_edition::execute(document& doc, std::string libelle,
                                                    const std::function<void()>& commande) {
    const std::uint64_t avant = doc.revision;
    journal_edition journal;
    {
        // The guard lives only in this inner block, so it is gone before the journal is tested and
        // moved.
        enregistre_dans garde(doc, journal);
        commande();
    }
    if (journal.vide()) return std::nullopt;
    return etape_edition(std::move(libelle), std::move(journal), avant, doc.revision);
}

void etape_edition::bascule(document& doc, std::uint64_t revision) {
    // defait hands back the journal that reverses what it has just done, which the next call
    // needs.
    journal_ = journal_.defait(doc);
    // The journal's own edits numbered the state afresh; it is the state of before, though.
    doc.revision = revision;
}

void etape_edition::annule(document& doc) {
    bascule(doc, revision_avant_);
}

void etape_edition::retablit(document& doc) {
    bascule(doc, revision_apres_);
}

} // namespace kelvarin
