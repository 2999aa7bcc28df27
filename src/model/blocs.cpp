#include "model/blocs.hpp"

#include "model/lignes.hpp"
#include "model/texte.hpp"

#include <array>

namespace kelvarin {

namespace {

// Items of each kind in the order the reader takes them. A tag is recognised as the reader
// recognises it, anywhere in its line, and only where the reader would test for it: a value
// line that happens to hold a tag's text is never taken for an item.
enum class forme { simple, liste_atomes, composition, thermo, formule_gaz };
struct sorte_item {
    std::string_view balise;
    forme f = forme::simple;
};

constexpr std::array items_base = {sorte_item{balises::synonyme},
                                   sorte_item{balises::soustype},
                                   sorte_item{balises::charge},
                                   sorte_item{balises::conductivite},
                                   sorte_item{balises::atomes, forme::liste_atomes},
                                   sorte_item{balises::masse_molaire},
                                   sorte_item{balises::representant},
                                   sorte_item{balises::rayon}};
constexpr std::array items_aqueux = {sorte_item{balises::synonyme},
                                     sorte_item{balises::soustype},
                                     sorte_item{balises::charge},
                                     sorte_item{balises::conductivite},
                                     sorte_item{balises::formule},
                                     sorte_item{balises::rayon},
                                     sorte_item{balises::composition, forme::composition},
                                     sorte_item{balises::thermo, forme::thermo}};
constexpr std::array items_mineral = {sorte_item{balises::synonyme}, sorte_item{balises::formule},
                                      sorte_item{balises::masse_volumique},
                                      sorte_item{balises::composition, forme::composition},
                                      sorte_item{balises::thermo, forme::thermo}};
constexpr std::array items_organique = {sorte_item{balises::synonyme},
                                        sorte_item{balises::genre},
                                        sorte_item{balises::charge},
                                        sorte_item{balises::conductivite},
                                        sorte_item{balises::formule},
                                        sorte_item{balises::rayon},
                                        sorte_item{balises::composition, forme::composition},
                                        sorte_item{balises::thermo, forme::thermo}};
constexpr std::array items_gaz = {sorte_item{balises::synonyme},
                                  sorte_item{balises::formule_gaz, forme::formule_gaz},
                                  sorte_item{balises::composition, forme::composition}};

class parcours {
  public:
    parcours(const liste_lignes& l, const bloc_lignes& b) : l_(l), b_(b), i_(b.debut + 7) {}

    template <std::size_t N> void items(const std::array<sorte_item, N>& sortes) {
        for (const sorte_item& s : sortes) {
            if (s.f == forme::liste_atomes) {
                if (!present(balises::atomes) && !present(balises::formule)) continue;
                const std::size_t debut = i_++;
                while (dedans() && !contient(l_[i_], balises::fin_atomes) &&
                       !contient(l_[i_], balises::fin_formule))
                    i_ += 2;
                ++i_;
                ajoute(s.balise, debut);
                continue;
            }
            if (!present(s.balise)) continue;
            const std::size_t debut = i_;
            switch (s.f) {
            case forme::simple:
                i_ += 3;
                ajoute(s.balise, debut);
                break;
            case forme::formule_gaz:
                i_ += 2;
                ajoute(s.balise, debut);
                break;
            case forme::composition:
                ++i_;
                while (dedans() && !contient(l_[i_], balises::fin_composition))
                    i_ += 2;
                ++i_;
                ajoute(s.balise, debut);
                break;
            case forme::thermo:
                ++i_;
                log_k_et_enthalpie();
                ++i_; // "</Thermo>"
                ajoute(s.balise, debut);
                break;
            case forme::liste_atomes:
                break;
            }
        }
    }

    void gaz_thermo() {
        ++i_; // "<Thermo>"
        log_k_et_enthalpie();
    }

    std::vector<item_bloc> resultat() { return std::move(items_); }

  private:
    bool dedans() const { return i_ < b_.fin && i_ < l_.size(); }
    bool present(std::string_view balise) const { return dedans() && contient(l_[i_], balise); }
    void ajoute(std::string_view balise, std::size_t debut) {
        items_.push_back({balise, debut, std::min(i_, b_.fin) - 1});
    }

    void log_k_et_enthalpie() {
        if (present(balises::log_k)) {
            const std::size_t debut = i_++;
            while (dedans() && !l_[i_].empty() && !contient(l_[i_], balises::fin_log_k))
                i_ += 2;
            ++i_;
            ajoute(balises::log_k, debut);
        }
        if (present(balises::enthalpie)) {
            const std::size_t debut = i_;
            i_ += 3;
            ajoute(balises::enthalpie, debut);
        }
    }

    const liste_lignes& l_;
    const bloc_lignes& b_;
    std::size_t i_;
    std::vector<item_bloc> items_;
};

} // namespace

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

entier code_de_mot_type(std::string_view mot) {
    for (entier code :
         {table_de_base, table_aqueuse, table_gazeuse, table_minerale, table_organique})
        if (mot == mot_type(code)) return code;
    return table_aucune;
}

std::vector<item_bloc> items_du_bloc(const liste_lignes& lignes, const bloc_lignes& bloc) {
    if (bloc.fin >= lignes.size() || bloc.debut + 7 > bloc.fin) return {};
    parcours p(lignes, bloc);
    switch (code_de_mot_type(lignes[bloc.debut + 5])) {
    case table_de_base:
        p.items(items_base);
        break;
    case table_aqueuse:
        p.items(items_aqueux);
        break;
    case table_minerale:
        p.items(items_mineral);
        break;
    case table_organique:
        p.items(items_organique);
        break;
    case table_gazeuse:
        p.items(items_gaz);
        p.gaz_thermo();
        break;
    default:
        break;
    }
    return p.resultat();
}

std::optional<item_bloc> cherche_item(const liste_lignes& lignes, const bloc_lignes& bloc,
                                      std::string_view balise) {
    for (const item_bloc& item : items_du_bloc(lignes, bloc))
        if (item.balise == balise ||
            (balise == balises::formule && item.balise == balises::atomes &&
             contient(lignes[item.ligne], balises::formule)))
            return item;
    return std::nullopt;
}

std::optional<std::size_t> ligne_log_k_25(const liste_lignes& lignes, const bloc_lignes& bloc) {
    const auto liste = cherche_item(lignes, bloc, balises::log_k);
    if (!liste) return std::nullopt;
    // The reader keeps the last pair for 25 °C, so that is the one to write.
    std::optional<std::size_t> trouvee;
    for (std::size_t v = liste->ligne + 1; v + 1 <= liste->derniere; v += 2)
        if (lignes[v + 1] == "25") trouvee = v;
    return trouvee;
}

std::vector<std::string> lignes_nouveau_bloc(const nouveau_bloc& b) {
    std::vector<std::string> l;
    auto groupe = [&l](std::string_view ouvre, std::string_view valeur, std::string_view ferme) {
        l.emplace_back(ouvre);
        l.emplace_back(valeur);
        l.emplace_back(ferme);
    };
    l.emplace_back(balises::element);
    groupe(balises::identifiant, b.identifiant, balises::fin_identifiant);
    groupe(balises::type, mot_type(b.table), balises::fin_type);
    if (!b.synonyme.empty()) groupe(balises::synonyme, b.synonyme, balises::fin_synonyme);
    if (b.table == table_aqueuse && !b.mot_sous_type.empty())
        groupe(balises::soustype, b.mot_sous_type, balises::fin_soustype);
    if (b.table == table_organique && !b.mot_genre.empty())
        groupe(balises::genre, b.mot_genre, balises::fin_genre);
    if (b.table != table_minerale && b.charge != 0) {
        groupe(balises::charge, std::to_string(b.charge), balises::fin_charge);
        groupe(balises::conductivite, b.conductivite, balises::fin_conductivite);
    }
    if (!b.formule.empty()) groupe(balises::formule, b.formule, balises::fin_formule);
    if (b.table != table_minerale && !b.rayon.empty() && b.rayon != "0")
        groupe(balises::rayon, b.rayon, balises::fin_rayon);
    l.emplace_back(balises::composition);
    for (const auto& [coefficient, identifiant] : b.termes) {
        l.push_back(coefficient);
        l.push_back(identifiant);
    }
    l.emplace_back(balises::fin_composition);
    l.emplace_back(balises::thermo);
    l.emplace_back(balises::log_k);
    l.push_back(b.log_k);
    l.emplace_back("25");
    l.emplace_back(balises::fin_log_k);
    l.emplace_back(balises::fin_thermo);
    l.emplace_back(balises::fin_element);
    return l;
}

} // namespace kelvarin
