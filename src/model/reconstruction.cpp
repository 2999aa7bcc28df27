#include "model/reconstruction.hpp"

#include "model/blocs.hpp"
#include "model/edition.hpp"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string_view>

namespace kelvarin {

namespace {

void ajoute_deux_chiffres(std::string& texte, int n) {
    texte += static_cast<char>('0' + n / 10 % 10);
    texte += static_cast<char>('0' + n % 10);
}

// The reader takes the version as a 32-bit integer: a version past the largest one would make
// the saved file unreadable, so it stays at the largest.
entier version_suivante(entier version) {
    return version < std::numeric_limits<entier>::max() ? version + 1 : version;
}

// Each record's own block, where the reader found it and the edits kept it: never searched for
// again by name, so a copy of a block elsewhere in the file, or a tag line the reader accepts
// but a search would not, cannot put another block's lines in its place.
template <typename Table>
void recopie_blocs(const Table& table, entier code, const liste_lignes& anciennes,
                   liste_lignes& nouvelles, std::vector<entree_ignoree>& ignorees) {
    for (const auto& e : table) {
        if (e.bloc.fin >= anciennes.size() || e.bloc.debut > e.bloc.fin) {
            ignorees.push_back({code, e.identifiant});
            continue;
        }
        for (std::size_t k = e.bloc.debut; k <= e.bloc.fin; ++k)
            nouvelles.push_back(anciennes[k]);
    }
}

// The tables of `d` with lines rebuilt from `anciennes` in table order.
document base_reconstruite(document d, const liste_lignes& anciennes,
                           std::vector<entree_ignoree>& ignorees, const horloge& h) {
    liste_lignes& nouvelles = d.lignes_base;
    nouvelles.clear();
    nouvelles.reserve(anciennes.size());
    d.version_base = version_suivante(d.version_base);
    const std::string version = std::to_string(d.version_base), date = texte_date_heure(h());
    for (std::string_view ligne :
         {balises::version, std::string_view(version), balises::fin_version, balises::date,
          std::string_view(date), balises::fin_date, balises::base})
        nouvelles.push_back(ligne);
    d.ligne_version = 1;
    d.ligne_date = 4;
    recopie_blocs(d.table_base, table_de_base, anciennes, nouvelles, ignorees);
    recopie_blocs(d.table_aqueux, table_aqueuse, anciennes, nouvelles, ignorees);
    recopie_blocs(d.table_mineraux, table_minerale, anciennes, nouvelles, ignorees);
    recopie_blocs(d.table_organiques, table_organique, anciennes, nouvelles, ignorees);
    // The gases are not sorted; their blocks follow the organic ones, in table order.
    recopie_blocs(d.table_gazeux, table_gazeuse, anciennes, nouvelles, ignorees);
    nouvelles.push_back(balises::fin_base);
    // New positions: the blocks now follow one another in table order.
    std::size_t k = 7;
    auto place = [&](auto& table) {
        for (auto& e : table) {
            if (e.bloc.fin >= anciennes.size() || e.bloc.debut > e.bloc.fin) continue;
            const std::size_t n = e.bloc.fin - e.bloc.debut;
            e.bloc = {k, k + n};
            k += n + 1;
        }
    };
    place(d.table_base);
    place(d.table_aqueux);
    place(d.table_mineraux);
    place(d.table_organiques);
    place(d.table_gazeux);
    d.construit_liste_identifiants();
    return d;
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

document copie_des_tables(const document& doc) {
    document d;
    d.table_base = doc.table_base;
    d.table_aqueux = doc.table_aqueux;
    d.table_mineraux = doc.table_mineraux;
    d.table_gazeux = doc.table_gazeux;
    d.table_organiques = doc.table_organiques;
    d.version_base = doc.version_base;
    return d;
}

std::vector<entree_ignoree> reconstruit_lignes(document& doc, document tables, const horloge& h) {
    std::vector<entree_ignoree> ignorees;
    remplace_base(doc, base_reconstruite(std::move(tables), doc.lignes_base, ignorees, h));
    return ignorees;
}

estampille estampille_version_date(document& doc, const horloge& h) {
    const auto ligne = [&](std::size_t i) {
        return i < doc.lignes_base.size() ? std::string(doc.lignes_base[i]) : std::string();
    };
    estampille avant{doc.version_base, doc.date_base, ligne(doc.ligne_version),
                     ligne(doc.ligne_date)};
    doc.version_base = version_suivante(doc.version_base);
    doc.date_base = texte_date_heure(h());
    // Only the lines the reader took the version and the date from: any other choice could
    // write the date over the version, or a value where no reader looks.
    auto& lignes = doc.lignes_base;
    if (doc.ligne_version < lignes.size())
        lignes.remplace(doc.ligne_version, std::to_string(doc.version_base));
    if (doc.ligne_date < lignes.size()) lignes.remplace(doc.ligne_date, doc.date_base);
    return avant;
}

void reprend_estampille(document& doc, estampille avant) {
    doc.version_base = avant.version;
    doc.date_base = std::move(avant.date);
    if (doc.ligne_version < doc.lignes_base.size())
        doc.lignes_base.remplace(doc.ligne_version, avant.ligne_version);
    if (doc.ligne_date < doc.lignes_base.size())
        doc.lignes_base.remplace(doc.ligne_date, avant.ligne_date);
}

} // namespace kelvarin
