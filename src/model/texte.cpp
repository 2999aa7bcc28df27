#include "model/texte.hpp"

#include <QString>

namespace kelvarin {

std::string repli_casse(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()))
        .toCaseFolded()
        .toStdString();
}

bool egaux_sans_casse(std::string_view a, std::string_view b) {
    // Nearly every identifier is ASCII: compared without building a folded copy.
    if (est_ascii(a) && est_ascii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (minuscule_ascii(a[k]) != minuscule_ascii(b[k])) return false;
        return true;
    }
    return repli_casse(a) == repli_casse(b);
}

} // namespace kelvarin
