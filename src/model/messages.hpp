#pragma once
// What the core reports and the interface shows: a French text with its box caption.

#include <string>
#include <vector>

namespace kelvarin {

struct message_utilisateur {
    std::string texte;
    std::string titre;
    /// Optional second paragraph: which line, which species. Empty for most messages.
    std::string detail;

    bool operator==(const message_utilisateur&) const = default;
};

using liste_messages = std::vector<message_utilisateur>;

/// The caption of a notice that tells what an edit did, as against a refusal: a caller tells
/// "the pair was added" from "nothing was stored" by it.
inline constexpr const char* titre_information = "Information";

} // namespace kelvarin
