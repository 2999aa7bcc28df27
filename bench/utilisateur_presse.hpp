#pragma once
// The user of the timed saves: answers yes to everything and always saves to the same file.

#include "commands/interlocuteur.hpp"

#include <optional>
#include <string>
#include <utility>

namespace kelvarin {

class utilisateur_presse : public interlocuteur_muet {
  public:
    explicit utilisateur_presse(std::string fichier) : fichier_(std::move(fichier)) {}
    bool confirme(const message_utilisateur&, boutons) override { return true; }
    std::optional<std::string> choisit_fichier_sauvegarde() override { return fichier_; }

  private:
    std::string fichier_;
};

} // namespace kelvarin
