#pragma once
// Small helpers that every core test uses to build a document from a literal base.

#include "formats/chargement.hpp"
#include "model/modif_1.hpp"
#include "model/parallele.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <ostream>

namespace kelvarin {
/// Shows a message as the user would read it when a test fails.
inline void PrintTo(const message_utilisateur& m, std::ostream* os) {
    *os << m.titre << " : " << m.texte << " [" << m.detail << "]";
}
} // namespace kelvarin

namespace kelvarin::test {

/// Path of a file of the project's data/ folder (atomes.ato, base.equ).
std::string chemin_donnees(std::string_view nom);
/// Path of a file of tests/data/.
std::string chemin_donnees_tests(std::string_view nom);
/// The folder tests/data/ itself.
std::string dossier_donnees_tests();
/// The programs under test, as built: `kelvarin` and `kelvarin-cli`.
std::string chemin_kelvarin();
std::string chemin_kelvarin_cli();
/// Path of the larger real base used by tests and benchmarks.
std::string chemin_minteq();

/// The project's atoms file, read once.
const std::string& texte_atomes();

/// Header lines that open every literal base: "<Version>", "1", ..., "<Base>".
std::string entete(int version = 1, std::string_view date = "1-1-26 10:00:00");

/// A document loaded from `texte_base` (the header is not added) with the real atoms file.
/// Fails the current test when the load reports a fatal fault.
document document_depuis(std::string_view texte_base, resultat_chargement* resultat = nullptr);

/// Molar mass of the species a resolved term names (base, aqueous, mineral or organic).
reel masse_du_terme(const document& doc, const composeur& t);

/// Lowers the size from which the load shares its work between threads, for one scope: the
/// shared path then runs on the small bases of the tests, cut in three parts whatever the
/// machine's cores, so that a part has neighbours on both sides.
class seuil_parallele_abaisse {
  public:
    explicit seuil_parallele_abaisse(std::size_t seuil = 1)
        : ancien_(seuil_parallele), anciennes_parts_(parts_imposees) {
        seuil_parallele = seuil;
        parts_imposees = 3;
    }
    ~seuil_parallele_abaisse() {
        seuil_parallele = ancien_;
        parts_imposees = anciennes_parts_;
    }
    seuil_parallele_abaisse(const seuil_parallele_abaisse&) = delete;
    seuil_parallele_abaisse& operator=(const seuil_parallele_abaisse&) = delete;

  private:
    std::size_t ancien_;
    std::size_t anciennes_parts_;
};

/// For one scope, no second thread is to be had: the shared steps take their fallbacks.
class sans_second_fil {
  public:
    sans_second_fil() { fils_permis = false; }
    ~sans_second_fil() { fils_permis = true; }
    sans_second_fil(const sans_second_fil&) = delete;
    sans_second_fil& operator=(const sans_second_fil&) = delete;
};

/// Text of a block of the given kind: lines joined with "\n" and ended with one.
std::string lignes(std::initializer_list<std::string_view> l);

/// Terms of a formation reaction: coefficient and identifier, as the file writes them.
using termes = std::vector<std::pair<const char*, const char*>>;

/// The opening lines of a block: "<Element>", its identifier and its generic type.
std::string debut_bloc(std::string_view id, std::string_view genre);

/// A "<Composition>" item holding `t`.
std::string composition(const termes& t);

} // namespace kelvarin::test
