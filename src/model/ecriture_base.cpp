#include "model/ecriture_base.hpp"

#include "model/texte.hpp"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kelvarin {

namespace {

constexpr std::string_view balise_identifiant = "<Identifiant>";
constexpr std::string_view fin_element = "</Element>";
constexpr std::string_view fin_base = "</Base>";

void ajoute_deux_chiffres(std::string& texte, int n) {
    texte += static_cast<char>('0' + n / 10 % 10);
    texte += static_cast<char>('0' + n % 10);
}

// The reader takes the version as a 32-bit integer: a version past the largest one would make
// the saved file unreadable, so it stays at the largest.
entier version_suivante(entier version) {
    return version < std::numeric_limits<entier>::max() ? version + 1 : version;
}

bool egal_sans_casse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (minuscule_ascii(a[k]) != minuscule_ascii(b[k])) return false;
    }
    return true;
}

// The line that holds the header tag `balise`: the first line equal to it, letter case
// ignored. The reader also accepts a tag line with extra characters ("  <Version>"): it takes
// the first line from `depuis` that contains the tag. That same line is used when no line is
// exactly the tag, so that the file reads back with the new version and date; the first line
// of the list, which the save would otherwise overwrite, is never touched.
std::optional<std::size_t> ligne_de_balise(const std::vector<std::string>& lignes,
                                           std::string_view balise, std::size_t depuis) {
    for (std::size_t k = 0; k < lignes.size(); ++k)
        if (egal_sans_casse(lignes[k], balise)) return k;
    for (std::size_t k = depuis; k < lignes.size(); ++k)
        if (contient(lignes[k], balise)) return k;
    return std::nullopt;
}

void remplace_ligne_suivante(std::vector<std::string>& lignes, std::optional<std::size_t> balise,
                             std::string texte) {
    if (balise && *balise + 1 < lignes.size()) lignes[*balise + 1] = std::move(texte);
}

// Every block of the old lines, found in one pass: a block begins two lines before a line that
// follows "<Identifiant>" and ends at the first "</Element>" after it. A block whose closing
// line does not come before the next block or the line "</Base>" has no end: taking it whole
// would swallow the next block, or carry "</Base>" into the middle of the base.
class index_blocs {
  public:
    explicit index_blocs(const std::vector<std::string>& lignes) : lignes_(lignes) {
        std::vector<std::size_t> fermetures, fins_de_base;
        for (std::size_t k = 0; k < lignes.size(); ++k) {
            if (lignes[k] == fin_element)
                fermetures.push_back(k);
            else if (lignes[k] == fin_base)
                fins_de_base.push_back(k);
            else if (k >= 2 && lignes[k - 1] == balise_identifiant)
                blocs_.push_back({k - 2, sans_fin, aucun, false});
        }
        std::size_t f = 0, b_fin = 0;
        for (std::size_t b = 0; b < blocs_.size(); ++b) {
            const std::size_t ligne_identifiant = blocs_[b].debut + 2;
            while (f < fermetures.size() && fermetures[f] < ligne_identifiant)
                ++f;
            while (b_fin < fins_de_base.size() && fins_de_base[b_fin] < ligne_identifiant)
                ++b_fin;
            std::size_t barriere = b + 1 < blocs_.size() ? blocs_[b + 1].debut : lignes.size();
            if (b_fin < fins_de_base.size()) barriere = std::min(barriere, fins_de_base[b_fin]);
            if (f < fermetures.size() && fermetures[f] < barriere) blocs_[b].fin = fermetures[f];
        }
        // Walking backwards chains the blocks of one identifier in file order.
        premier_.reserve(blocs_.size());
        for (std::size_t b = blocs_.size(); b-- > 0;) {
            const auto [place, nouveau] =
                premier_.try_emplace(lignes_[blocs_[b].debut + 2], static_cast<std::uint32_t>(b));
            if (!nouveau) {
                blocs_[b].suivant = place->second;
                place->second = static_cast<std::uint32_t>(b);
            }
        }
    }

    struct etendue {
        std::size_t debut, fin; // inclusive
    };

    /// The first block not yet taken that carries `identifiant`, one of kind `mot` if any: two
    /// species of one name (an aqueous species and a gas, say) each keep their own block.
    /// nullopt when none is left or when the block taken has no end.
    std::optional<etendue> prend(const std::string& identifiant, std::string_view mot) {
        const auto place = premier_.find(identifiant);
        if (place == premier_.end()) return std::nullopt;
        std::uint32_t choix = aucun;
        for (std::uint32_t b = place->second; b != aucun; b = blocs_[b].suivant) {
            if (blocs_[b].pris) continue;
            if (choix == aucun) choix = b;
            const std::size_t ligne_type = blocs_[b].debut + 5;
            if (ligne_type < lignes_.size() && lignes_[ligne_type] == mot) {
                choix = b;
                break;
            }
        }
        if (choix == aucun) return std::nullopt;
        blocs_[choix].pris = true;
        if (blocs_[choix].fin == sans_fin) return std::nullopt;
        return etendue{blocs_[choix].debut, blocs_[choix].fin};
    }

  private:
    static constexpr std::uint32_t aucun = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t sans_fin = std::numeric_limits<std::size_t>::max();
    struct bloc {
        std::size_t debut;
        std::size_t fin;
        std::uint32_t suivant; // next block of the same identifier
        bool pris;
    };
    const std::vector<std::string>& lignes_;
    std::vector<bloc> blocs_;
    std::unordered_map<std::string_view, std::uint32_t> premier_;
};

template <typename Table>
void recopie_blocs(const Table& table, entier code, index_blocs& index,
                   const std::vector<std::string>& anciennes, std::vector<std::string>& nouvelles,
                   std::vector<entree_ignoree>& ignorees) {
    for (const auto& e : table) {
        const auto bloc = index.prend(e.identifiant, mot_type(code));
        if (!bloc) {
            ignorees.push_back({code, e.identifiant});
            continue;
        }
        nouvelles.insert(nouvelles.end(),
                         anciennes.begin() + static_cast<std::ptrdiff_t>(bloc->debut),
                         anciennes.begin() + static_cast<std::ptrdiff_t>(bloc->fin + 1));
    }
}

} // namespace

instant maintenant() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string texte_date_heure(const instant& t) {
    std::string texte = std::to_string(t.jour);
    texte += '-';
    texte += std::to_string(t.mois);
    texte += '-';
    ajoute_deux_chiffres(texte, (t.annee % 100 + 100) % 100);
    if (t.heure == 0 && t.minute == 0 && t.seconde == 0) return texte;
    texte += ' ';
    ajoute_deux_chiffres(texte, t.heure);
    texte += ':';
    ajoute_deux_chiffres(texte, t.minute);
    texte += ':';
    ajoute_deux_chiffres(texte, t.seconde);
    return texte;
}

std::string_view mot_type(entier table) {
    switch (table) {
    case table_de_base:
        return "de_base";
    case table_aqueuse:
        return "aqueux";
    case table_gazeuse:
        return "gazeux";
    case table_minerale:
        return "mineral";
    case table_organique:
        return "organique";
    default:
        return "";
    }
}

std::vector<entree_ignoree> reconstruit_lignes(document& doc, const horloge& h) {
    // Built aside and swapped in at the end: whatever happens on the way, `lignes_base` is
    // either the old list or the complete new one.
    const std::vector<std::string>& anciennes = doc.lignes_base;
    std::vector<std::string> nouvelles;
    nouvelles.reserve(anciennes.size());
    const entier version = version_suivante(doc.version_base);
    for (std::string ligne : {std::string("<Version>"), std::to_string(version),
                              std::string("</Version>"), std::string("<Date>"),
                              texte_date_heure(h()), std::string("</Date>"), std::string("<Base>")})
        nouvelles.push_back(std::move(ligne));

    std::vector<entree_ignoree> ignorees;
    index_blocs index(anciennes);
    recopie_blocs(doc.table_base, table_de_base, index, anciennes, nouvelles, ignorees);
    recopie_blocs(doc.table_aqueux, table_aqueuse, index, anciennes, nouvelles, ignorees);
    recopie_blocs(doc.table_mineraux, table_minerale, index, anciennes, nouvelles, ignorees);
    recopie_blocs(doc.table_organiques, table_organique, index, anciennes, nouvelles, ignorees);
    // The gases are not sorted; their blocks follow the organic ones, in table order.
    recopie_blocs(doc.table_gazeux, table_gazeuse, index, anciennes, nouvelles, ignorees);
    nouvelles.emplace_back(fin_base);
    doc.lignes_base = std::move(nouvelles);
    doc.version_base = version;
    return ignorees;
}

void estampille_version_date(document& doc, const horloge& h) {
    doc.version_base = version_suivante(doc.version_base);
    doc.date_base = texte_date_heure(h());
    auto& lignes = doc.lignes_base;
    const auto version = ligne_de_balise(lignes, "<Version>", 0);
    remplace_ligne_suivante(lignes, version, std::to_string(doc.version_base));
    // The reader looks for the date tag after the version's value line.
    const auto date = ligne_de_balise(lignes, "<Date>", version ? *version + 2 : 0);
    remplace_ligne_suivante(lignes, date, doc.date_base);
}

std::string octets_lignes(const std::vector<std::string>& lignes) {
    std::size_t taille = 0;
    for (const auto& l : lignes)
        taille += l.size() + 1;
    std::string octets;
    octets.reserve(taille);
    for (const auto& l : lignes) {
        octets += l;
        octets += '\n';
    }
    return octets;
}

resultat_ecriture ecrit_lignes(const std::vector<std::string>& lignes, const std::string& chemin) {
    return ecrit_fichier(chemin, octets_lignes(lignes));
}

} // namespace kelvarin
