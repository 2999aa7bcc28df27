/*
 * Reads the lines of a document into a second, fresh document and compares the two, to tell
 * whether a later load would give back what is in memory. The comparison walks the five tables
 * record by record and keeps its result in one string: while that is empty no difference has been
 * seen, and once it is filled the remaining checks are passed over. The header positions and the
 * identifier list are checked after the tables, and the document under test is not modified.
 */
#include "model/coherence.hpp"

#include "model/composition.hpp"
#include "model/lecture_base.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <string>

namespace kelvarin {

namespace {

// Compares the values a block stores; derived quantities (molar mass of formed species, free
// enthalpy, composition) are not in the file and are not compared.
class comparaison {
  public:
    // Stays empty until the first difference, which later comparisons do not overwrite.
    std::string ecart;

    template <typename Table>
    void tables(const Table& memoire, const Table& relue, std::string_view nom) {
        if (!ecart.empty()) return;
        // Must come before the loop, which uses one index for both tables. Records are paired by
        // position, so the same species in another order count as a difference.
        if (memoire.size() != relue.size()) {
            ecart = "la table " + std::string(nom) + " compte " + std::to_string(memoire.size()) +
                    " espèce(s) en mémoire et " + std::to_string(relue.size()) +
                    " dans les lignes.";
            return;
        }
        for (std::size_t k = 0; k < memoire.size() && ecart.empty(); ++k)
            enregistrements(memoire[k], relue[k], nom, k);
    }

  private:
    // The tests under "if constexpr" are compiled only for record types that have the field. They
    // set the field name only while it is still empty, so the message names the first difference
    // in the order written here.
    template <typename E>
    void enregistrements(const E& a, const E& b, std::string_view nom, std::size_t k) {
        std::string champ;
        if (a.identifiant != b.identifiant)
            champ = "identifiant";
        else if (a.synonyme != b.synonyme)
            champ = "synonyme";
        else if (!(a.bloc == b.bloc))
            champ = "position du bloc";
        if constexpr (requires { a.formule_brute; })
            if (champ.empty() && a.formule_brute != b.formule_brute) champ = "formule";
        if constexpr (requires { a.log_k; })
            if (champ.empty() && (a.log_k != b.log_k || a.enthalpie != b.enthalpie ||
                                  a.enthalpie_connue != b.enthalpie_connue))
                champ = "log K ou enthalpie";
        if constexpr (requires { a.charge; })
            if (champ.empty() &&
                (a.charge != b.charge || a.conductivite != b.conductivite || a.rayon != b.rayon))
                champ = "charge, conductivité ou diamètre";
        if constexpr (requires { a.sous_type; })
            if (champ.empty() && a.sous_type != b.sous_type) champ = "sous-type";
        if constexpr (requires { a.genre; })
            if (champ.empty() && a.genre != b.genre) champ = "genre";
        if constexpr (requires { a.masse_volumique; })
            if (champ.empty() && a.masse_volumique != b.masse_volumique) champ = "masse volumique";
        if constexpr (requires { a.representant; }) {
            // Only the composition read from the lines is sorted and rounded, in a copy; the one
            // in memory must already be in that form. Lines giving 1 of atom 8 then 2 of atom 1
            // become atom 1 first, and a memory list with atom 8 first is reported.
            array_composeurs_atomiques relue = b.composition_atomique;
            ordonne_composition(relue);
            if (champ.empty() &&
                (a.representant != b.representant || a.masse_molaire != b.masse_molaire ||
                 relue.size() != a.composition_atomique.size() ||
                 !std::equal(relue.begin(), relue.end(), a.composition_atomique.begin(),
                             [](const auto& x, const auto& y) {
                                 return x.nombre == y.nombre && x.numero_atome == y.numero_atome;
                             })))
                champ = "atomes ou masse molaire";
        }
        // Sizes are compared first because this form of std::equal does not check the end of the
        // second list. Terms are not sorted, so their order counts.
        if constexpr (requires { a.composeurs; })
            if (champ.empty() &&
                (a.composeurs.size() != b.composeurs.size() ||
                 !std::equal(a.composeurs.begin(), a.composeurs.end(), b.composeurs.begin(),
                             [](const composeur& x, const composeur& y) {
                                 return x.coefficient == y.coefficient &&
                                        x.identifiant == y.identifiant;
                             })))
                champ = "réaction de formation";
        if (!champ.empty())
            ecart = "espèce " + std::to_string(k + 1) + " de la table " + std::string(nom) + " (" +
                    guillemets(a.identifiant) + ") : " + champ + " différent(e) dans les lignes.";
    }
};

} // namespace

std::optional<message_utilisateur> verifie_coherence(const document& doc) {
    document relu;
    // The periodic table is copied before the reading so that atom symbols give the same atomic
    // numbers on both sides.
    relu.table_periodique = doc.table_periodique;
    const auto erreurs = lit_blocs(relu, doc.lignes_base);
    std::string ecart;
    if (!erreurs.empty()) {
        ecart = "les lignes ne se lisent plus (ligne " + std::to_string(erreurs.front().ligne) +
                " : " + erreurs.front().message + ")";
    } else {
        comparaison c;
        c.tables(doc.table_base, relu.table_base, "des espèces de base");
        c.tables(doc.table_aqueux, relu.table_aqueux, "des espèces aqueuses");
        c.tables(doc.table_mineraux, relu.table_mineraux, "des solides");
        c.tables(doc.table_gazeux, relu.table_gazeux, "des gaz");
        c.tables(doc.table_organiques, relu.table_organiques, "des espèces organiques");
        ecart = c.ecart;
        if (ecart.empty() &&
            (relu.ligne_version != doc.ligne_version || relu.ligne_date != doc.ligne_date))
            ecart = "les lignes de la version et de la date ont changé de place.";
        if (ecart.empty()) {
            relu.construit_liste_identifiants();
            // Sorting the copies makes order irrelevant, but repeats still count: A, A, B differs
            // from A, B.
            std::vector<std::string> a = doc.liste_identifiants, b = relu.liste_identifiants;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b) ecart = "la liste des identifiants ne correspond plus aux tables.";
        }
    }
    if (ecart.empty()) return std::nullopt;
    return message_utilisateur{"La base en mémoire ne serait pas relue à l'identique.", "Hélas",
                               "Écart : " + ecart};
}

} // namespace kelvarin
