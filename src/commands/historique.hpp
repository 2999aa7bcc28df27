#pragma once
// Undo steps: one editing command, recorded as it runs, that can be taken back and made again.
// The window stacks them (QUndoStack); the document itself says whether it differs from the
// file, so taking a step back past a save marks it modified again.

#include "model/edition.hpp"
#include "model/modif_1.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelvarin {

class etape_edition {
  public:
    /// Runs `commande` on `doc` with every edit recorded; nullopt when it changed nothing (a
    /// cancelled command), so that no step and no modified mark is left behind.
    static std::optional<etape_edition> execute(document& doc, std::string libelle,
                                                const std::function<void()>& commande);

    /// Takes the command's changes back; the document gets back the state number it had, so
    /// it is unmodified again exactly when that state was the one saved.
    void annule(document& doc);
    /// Makes the changes again, after `annule`.
    void retablit(document& doc);

    /// What the step did, in French ("Suppression de l'espèce NaCl").
    const std::string& libelle() const { return libelle_; }
    /// Approximate bytes held: what the command changed, not the size of the base.
    std::size_t octets() const { return journal_.octets() + libelle_.capacity(); }

  private:
    etape_edition(std::string libelle, journal_edition journal, std::uint64_t avant,
                  std::uint64_t apres);
    void bascule(document& doc, std::uint64_t revision);

    std::string libelle_;
    journal_edition journal_; ///< undoes the step while it is done, redoes it once undone
    std::uint64_t revision_avant_;
    std::uint64_t revision_apres_;
};

} // namespace kelvarin
