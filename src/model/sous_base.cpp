#include "model/sous_base.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kelvarin {

namespace {

using plage = std::pair<std::size_t, std::size_t>; // first line, count

bool garde(const selection_especes& s, entier code, std::size_t k) {
    const std::vector<bool>& v = s.gardee[static_cast<std::size_t>(code)];
    return k < v.size() && v[k];
}

bool a_un_bloc(const bloc_lignes& b, const liste_lignes& lignes) {
    return b.debut <= b.fin && b.fin < lignes.size();
}

template <typename Table>
void plages_retirees(const Table& table, entier code, const selection_especes& s,
                     const liste_lignes& lignes, std::vector<plage>& plages) {
    for (std::size_t k = 0; k < table.size(); ++k)
        if (!garde(s, code, k) && a_un_bloc(table[k].bloc, lignes))
            plages.emplace_back(table[k].bloc.debut, table[k].bloc.fin - table[k].bloc.debut + 1);
}

// Where line `i` of the old lines stands once the sorted, disjoint `plages` are gone; a line
// inside one of them has no place, which no kept line is.
class decalage {
  public:
    explicit decalage(const std::vector<plage>& plages) : plages_(plages), avant_(plages.size()) {
        std::size_t n = 0;
        for (std::size_t p = 0; p < plages.size(); ++p) {
            avant_[p] = n;
            n += plages[p].second;
        }
    }
    std::size_t operator()(std::size_t i) const {
        if (i == document::npos) return i;
        // The first range starting after `i`: every range before it lies wholly before `i`.
        const auto suivante = std::upper_bound(plages_.begin(), plages_.end(), i,
                                               [](std::size_t x, const plage& p) {
                                                   return x < p.first;
                                               });
        if (suivante == plages_.begin()) return i;
        const std::size_t p = static_cast<std::size_t>(suivante - plages_.begin()) - 1;
        return i - avant_[p] - plages_[p].second;
    }

  private:
    const std::vector<plage>& plages_;
    std::vector<std::size_t> avant_;
};

template <typename Table>
void copie_gardees(const Table& source, entier code, const selection_especes& s,
                   const decalage& place, Table& cible) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < source.size(); ++k)
        n += garde(s, code, k) ? 1 : 0;
    cible.reserve(n);
    for (std::size_t k = 0; k < source.size(); ++k)
        if (garde(s, code, k)) {
            cible.push_back(source[k]);
            bloc_lignes& b = cible.back().bloc;
            if (b.debut != document::npos) b = {place(b.debut), place(b.fin)};
        }
}

} // namespace

document sous_base(const document& doc, const selection_especes& selection) {
    std::vector<plage> plages;
    plages_retirees(doc.table_base, table_de_base, selection, doc.lignes_base, plages);
    plages_retirees(doc.table_aqueux, table_aqueuse, selection, doc.lignes_base, plages);
    plages_retirees(doc.table_gazeux, table_gazeuse, selection, doc.lignes_base, plages);
    plages_retirees(doc.table_mineraux, table_minerale, selection, doc.lignes_base, plages);
    plages_retirees(doc.table_organiques, table_organique, selection, doc.lignes_base, plages);
    std::sort(plages.begin(), plages.end());
    // Two records sharing one block (never written so, but a base is whatever a file holds)
    // take its lines away once.
    std::vector<plage> disjointes;
    for (const plage& p : plages) {
        if (!disjointes.empty() && p.first < disjointes.back().first + disjointes.back().second) {
            plage& d = disjointes.back();
            d.second = std::max(d.first + d.second, p.first + p.second) - d.first;
        } else {
            disjointes.push_back(p);
        }
    }
    const decalage place(disjointes);

    document sous;
    sous.table_periodique = doc.table_periodique;
    // The index of the lines is copied and cut; their text is not walked line by line.
    sous.lignes_base = doc.lignes_base;
    sous.lignes_base.efface_plages(disjointes);
    copie_gardees(doc.table_base, table_de_base, selection, place, sous.table_base);
    copie_gardees(doc.table_aqueux, table_aqueuse, selection, place, sous.table_aqueux);
    copie_gardees(doc.table_gazeux, table_gazeuse, selection, place, sous.table_gazeux);
    copie_gardees(doc.table_mineraux, table_minerale, selection, place, sous.table_mineraux);
    copie_gardees(doc.table_organiques, table_organique, selection, place, sous.table_organiques);
    sous.construit_liste_identifiants();
    sous.version_base = doc.version_base;
    sous.date_base = doc.date_base;
    sous.ligne_version = place(doc.ligne_version);
    sous.ligne_date = place(doc.ligne_date);
    return sous;
}

} // namespace kelvarin
