#include "formats/coherence.hpp"

#include "formats/decodage.hpp"
#include "formats/ecriture_base.hpp"
#include "formats/lecture_base.hpp"
#include "model/composition.hpp"
#include "model/nombres.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarin {

namespace {

// Compares the values a block stores; derived quantities (molar mass of formed species, free
// enthalpy, composition) are not in the file and are not compared.
class comparaison {
  public:
    std::string ecart;

    template <typename Table>
    void tables(const Table& memoire, const Table& relue, std::string_view nom) {
        if (!ecart.empty()) return;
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
            if (champ.empty() &&
                (a.log_k != b.log_k || a.paires_log_k != b.paires_log_k ||
                 a.enthalpie != b.enthalpie || a.enthalpie_connue != b.enthalpie_connue))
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

// Why a line would not come back from the file as it is in memory: the loader splits at every
// CR and LF, and decodes a whole file holding one byte sequence that is not UTF-8 as
// Windows-1252; the reader refuses a NUL. Empty when nothing in the line itself is at fault.
std::string defaut_de_ligne(std::string_view ligne) {
    if (ligne.find_first_of("\r\n") != std::string_view::npos)
        return "contient un saut de ligne : relue, elle serait coupée en plusieurs lignes";
    if (ligne.find('\0') != std::string_view::npos) return "contient un octet nul";
    if (!est_utf8_valide(ligne))
        return "n'est pas de l'UTF-8 valide : relu, tout le fichier serait pris pour de "
               "du Windows-1252";
    return {};
}

// Said only once the lines read back differ: the first line at fault in itself, else the first
// line that comes back changed.
std::string premiere_ligne_changee(const liste_lignes& memoire, const liste_lignes& relues) {
    for (std::size_t i = 0; i < memoire.size(); ++i)
        if (const std::string defaut = defaut_de_ligne(memoire[i]); !defaut.empty())
            return "la ligne " + std::to_string(i + 1) + " " + defaut + ".";
    std::size_t i = 0;
    while (i < memoire.size() && i < relues.size() && memoire[i] == relues[i])
        ++i;
    return "la ligne " + std::to_string(i + 1) + " ne serait pas relue telle qu'elle est.";
}

// The tables that `lignes` give the reader, compared with those of `doc`.
std::string ecart_des_tables(const document& doc, const liste_lignes& lignes) {
    document relu;
    relu.table_periodique = doc.table_periodique;
    if (const auto erreur = lit_blocs(relu, lignes))
        return "les lignes ne se lisent plus (ligne " + std::to_string(erreur->ligne) + " : " +
               erreur->message + ")";
    comparaison c;
    c.tables(doc.table_base, relu.table_base, "des espèces de base");
    c.tables(doc.table_aqueux, relu.table_aqueux, "des espèces aqueuses");
    c.tables(doc.table_mineraux, relu.table_mineraux, "des solides");
    c.tables(doc.table_gazeux, relu.table_gazeux, "des gaz");
    c.tables(doc.table_organiques, relu.table_organiques, "des espèces organiques");
    if (!c.ecart.empty()) return c.ecart;
    if (relu.ligne_version != doc.ligne_version || relu.ligne_date != doc.ligne_date)
        return "les lignes de la version et de la date ont changé de place.";
    relu.construit_liste_identifiants();
    std::vector<std::string> a = doc.liste_identifiants, b = relu.liste_identifiants;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) return "la liste des identifiants ne correspond plus aux tables.";
    return {};
}

} // namespace

std::variant<std::string, message_utilisateur> octets_verifies(const document& doc) {
    std::string octets, ecart;
    const std::uint64_t taille = taille_octets_lignes(doc.lignes_base);
    // Checked before the bytes are made: a base this size already holds gigabytes in memory.
    if (taille > taille_maximale_fichier) {
        ecart = "le fichier ferait " + std::to_string(taille) +
                " octets, or un chargement refuse tout fichier de plus de " +
                std::to_string(taille_maximale_fichier / (1024 * 1024)) + " Mio.";
    } else {
        octets = octets_lignes(doc.lignes_base);
        // As a load reads the file: decoded whole (a file that is not UTF-8 throughout is taken
        // for Windows-1252, one with a NUL near its start for UTF-16), then split at CR and LF.
        const liste_lignes relues = liste_lignes::decoupe(decode_octets(octets));
        ecart = relues == doc.lignes_base ? ecart_des_tables(doc, relues)
                                          : premiere_ligne_changee(doc.lignes_base, relues);
    }
    if (ecart.empty()) return octets;
    return message_utilisateur{"La base en mémoire ne serait pas relue à l'identique.", "Hélas",
                               "Écart : " + ecart};
}

std::optional<message_utilisateur> verifie_coherence(const document& doc) {
    auto resultat = octets_verifies(doc);
    if (auto* message = std::get_if<message_utilisateur>(&resultat)) return std::move(*message);
    return std::nullopt;
}

} // namespace kelvarin
