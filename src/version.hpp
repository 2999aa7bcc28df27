#pragma once
// The version of the programs and the date they were built, for --version and the About box.

#include <string>

namespace kelvarin {

/// The project's version, "1.05".
extern const char* const version_programme;
/// The day the version was released, "05/08/2023".
extern const char* const date_version;
/// The day of the build, "15/12/2026" (UTC).
extern const char* const date_construction;

/// "NOM 1.05 (construit le 15/12/2026)": the answer to --version.
inline std::string texte_version(const std::string& nom) {
    return nom + " " + version_programme + " (construit le " + date_construction + ")";
}

} // namespace kelvarin
