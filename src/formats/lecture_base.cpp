#include "formats/lecture_base.hpp"

#include "model/blocs.hpp"
#include "model/edition_blocs.hpp"
#include "model/tables.hpp"
#include "model/memoire.hpp"
#include "model/nombres.hpp"
#include "model/parallele.hpp"
#include "model/tables.hpp"
#include "model/texte.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvarin {

namespace {

struct faute_lecture {
    std::size_t ligne;
    std::string message;
};

entier code_sous_type(std::string_view mot) {
    for (std::size_t k = 0; k < mots_sous_type.size(); ++k)
        if (mots_sous_type[k] == mot) return static_cast<entier>(k);
    return sous_type_aucun;
}

// An unknown family word means "none" rather than "acide", the code of a zeroed record.
entier code_genre(std::string_view mot) {
    for (std::size_t k = 0; k < mots_genre.size(); ++k)
        if (mots_genre[k] == mot) return static_cast<entier>(k);
    return genre_aucun;
}

// Walks the lines with a cursor. Any fault ends the reading: a base read halfway would leave
// the tables and `lignes_base` describing different species, which later edits would spread.
class lecteur {
  public:
    lecteur(document& doc, const liste_lignes& lignes) : lecteur(doc, lignes, doc) {}
    /// Reads into `doc` with the atoms file of `atomes`: a block read alone borrows the base's
    /// instead of copying it.
    lecteur(document& doc, const liste_lignes& lignes, const document& atomes)
        : doc_(doc), atomes_(atomes), l_(lignes) {}

    /// Reads the whole base. With `arret`, stops instead when a block ends just before that
    /// line, and returns true then; false when the base ended first, or when a block went past
    /// `arret` and the reading carried on to the end.
    bool lit(std::size_t arret = npos) {
        refuse_octet_nul();
        saute_jusqu_a(balises::version);
        doc_.ligne_version = i_;
        doc_.version_base = entier_suivant();
        saute_jusqu_a(balises::date);
        doc_.ligne_date = i_;
        doc_.date_base = std::string(suivante());
        saute_jusqu_a(balises::base);
        return lit_les_blocs(arret);
    }

    /// Reads the blocks from line `debut` to "</Base>", as `lit` would once there; with `arret`,
    /// stops as `lit` does.
    bool lit_les_blocs_depuis(std::size_t debut, std::size_t arret = npos) {
        i_ = debut;
        return lit_les_blocs(arret);
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  private:
    bool lit_les_blocs(std::size_t arret) {
        for (;;) {
            if (arret != npos && i_ >= arret) {
                if (i_ == arret) return true;
                arret = npos;
            }
            if (fin())
                throw faute_lecture{l_.size(), "le fichier se termine sans la ligne « </Base> »."};
            if (contient(l_[i_], balises::fin_base)) return false;
            lit_bloc();
        }
    }

    // A base never holds a NUL byte, and one written back could make the next read take the
    // file for UTF-16; refused here, with its line, before anything is taken from the file.
    void refuse_octet_nul() const {
        if (!l_.peut_contenir('\0')) return;
        for (std::size_t k = 0; k < l_.size(); ++k)
            if (std::memchr(l_[k].data(), '\0', l_[k].size()) != nullptr)
                throw faute_lecture{k + 1, "la ligne contient un octet nul."};
    }

    bool fin() const { return i_ >= l_.size(); }
    bool present(std::string_view balise) const { return !fin() && contient(l_[i_], balise); }

    std::string_view suivante() {
        if (fin()) {
            if (identifiant_.empty())
                throw faute_lecture{l_.size(), "le fichier se termine dans son en-tête."};
            throw faute_lecture{l_.size(), "le fichier se termine à l'intérieur du bloc de " +
                                               guillemets(identifiant_) + " (commencé ligne " +
                                               std::to_string(debut_bloc_ + 1) + ")."};
        }
        return l_[i_++];
    }

    void saute_jusqu_a(std::string_view balise) {
        while (!fin() && !contient(l_[i_], balise))
            ++i_;
        if (fin()) throw faute_lecture{0, "la ligne " + guillemets(balise) + " est introuvable."};
        ++i_;
    }

    [[noreturn]] void pas_un_nombre(std::size_t indice, const char* attendu) const {
        std::string message = guillemets(l_[indice]) + " n'est pas " + attendu;
        if (!identifiant_.empty()) message += " (espèce " + guillemets(identifiant_) + ")";
        throw faute_lecture{indice + 1, message + "."};
    }

    reel reel_suivant() {
        const std::size_t indice = i_;
        const auto valeur = lit_reel(suivante());
        if (!valeur) pas_un_nombre(indice, "un nombre");
        return *valeur;
    }

    entier entier_suivant() {
        const std::size_t indice = i_;
        const auto valeur = lit_entier(suivante());
        if (!valeur) pas_un_nombre(indice, "un nombre entier");
        return *valeur;
    }

    // A three-line item: tag, value, closing line. Returns the value line's index when present.
    // Into a std::string, or a record's nom_compact.
    template <typename Texte> bool item(std::string_view balise, Texte& valeur) {
        if (!present(balise)) return false;
        ++i_;
        valeur = Texte(suivante());
        suivante();
        return true;
    }
    template <typename Lecture> bool item_nombre(std::string_view balise, Lecture lecture) {
        if (!present(balise)) return false;
        ++i_;
        lecture();
        suivante();
        return true;
    }
    void item_reel(std::string_view balise, reel& champ) {
        item_nombre(balise, [&] { champ = reel_suivant(); });
    }
    void item_entier(std::string_view balise, entier& champ) {
        item_nombre(balise, [&] { champ = entier_suivant(); });
    }

    void composition(array_composeurs& composeurs) {
        ++i_;
        // Sized before it is filled: growing by doubling leaves a reaction of three terms in
        // room for four, and a base holds hundreds of thousands of reactions.
        std::size_t fin_liste = i_;
        while (fin_liste < l_.size() && !contient(l_[fin_liste], balises::fin_composition))
            ++fin_liste;
        composeurs.reserve((fin_liste - i_) / 2);
        for (;;) {
            if (!fin() && contient(l_[i_], balises::fin_composition)) {
                ++i_;
                return;
            }
            composeur c;
            c.coefficient = reel_suivant();
            c.identifiant = std::string(suivante());
            composeurs.push_back(std::move(c));
        }
    }

    template <typename Espece> void log_k_et_enthalpie(Espece& e) {
        if (present(balises::log_k)) {
            ++i_;
            // Sized before it is filled, as a composition is: grown by doubling, a list of
            // three pairs would be allocated three times and keep room for four.
            std::size_t fin_liste = i_;
            while (fin_liste < l_.size() && !l_[fin_liste].empty() &&
                   !contient(l_[fin_liste], balises::fin_log_k))
                ++fin_liste;
            e.paires_log_k.reserve((fin_liste - i_) / 2);
            for (;;) {
                if (!fin() && (l_[i_].empty() || contient(l_[i_], balises::fin_log_k))) {
                    ++i_;
                    break;
                }
                const reel valeur = reel_suivant();
                const std::string_view temperature = suivante();
                e.paires_log_k.push_back({temperature_lue(temperature), valeur});
                // Only the line written exactly "25" gives the value the tables compute with.
                if (temperature == "25") e.log_k = valeur;
            }
        }
        if (present(balises::enthalpie)) {
            ++i_;
            e.enthalpie = reel_suivant();
            e.enthalpie_connue = true;
            suivante();
        }
    }

    template <typename Espece> void thermo(Espece& e) {
        if (!present(balises::thermo))
            throw faute_lecture{i_ + 1, "la ligne « <Thermo> » manque dans le bloc de " +
                                            guillemets(identifiant_) + "."};
        ++i_;
        log_k_et_enthalpie(e);
        suivante(); // "</Thermo>"
    }

    // Closing lines are not examined elsewhere, so this is where an item out of order or a
    // stray line shows up, before it could shift every later block.
    void fin_de_bloc() {
        const std::size_t indice = i_;
        if (!contient(suivante(), balises::fin_element))
            throw faute_lecture{indice + 1,
                                "la ligne « </Element> » était attendue à la fin du bloc de " +
                                    guillemets(identifiant_) + " (commencé ligne " +
                                    std::to_string(debut_bloc_ + 1) + "), et non " +
                                    guillemets(l_[indice]) + "."};
    }

    void lit_bloc() {
        debut_bloc_ = i_;
        identifiant_ = "?";
        ++i_;       // "<Element>"
        suivante(); // "<Identifiant>"
        identifiant_ = std::string(suivante());
        suivante(); // "</Identifiant>"
        suivante(); // "<Typegenerique>"
        const std::size_t ligne_type = i_;
        const std::string type(suivante());
        suivante(); // "</Typegenerique>"
        switch (code_de_mot_type(type)) {
        case table_de_base:
            return lit_espece<element_base>(table_de_base, doc_.table_base);
        case table_aqueuse:
            return lit_espece<element_aqueux>(table_aqueuse, doc_.table_aqueux);
        case table_minerale:
            return lit_espece<element_mineral>(table_minerale, doc_.table_mineraux);
        case table_organique:
            return lit_espece<element_organique>(table_organique, doc_.table_organiques);
        case table_gazeuse:
            return lit_espece<element_gazeux>(table_gazeuse, doc_.table_gazeux);
        default:
            break;
        }
        throw faute_lecture{ligne_type + 1, "le type " + guillemets(type) + " de " +
                                                guillemets(identifiant_) +
                                                " n'est pas un des mots de_base, aqueux, mineral, "
                                                "organique, gazeux."};
    }

    template <typename Espece, typename Table> void lit_espece(entier table, Table& destination) {
        Espece e;
        e.identifiant = identifiant_;
        bool liste_atomes = false;
        for (const sorte_item& sorte : items_du_type(table)) {
            switch (sorte.forme) {
            case forme_item::simple:
                lit_item(e, sorte.balise, liste_atomes);
                break;
            case forme_item::liste_atomes:
                if constexpr (std::is_same_v<Espece, element_base>) liste_atomes = atomes(e);
                break;
            case forme_item::composition:
                if constexpr (requires { e.composeurs; }) {
                    if (present(balises::composition))
                        composition(e.composeurs);
                    else if (table == table_gazeuse)
                        throw faute_lecture{i_ + 1,
                                            "la ligne « <Composition> » manque dans le bloc du "
                                            "gaz " +
                                                guillemets(identifiant_) + "."};
                }
                break;
            case forme_item::thermo:
                if constexpr (requires { e.log_k; }) thermo(e);
                break;
            case forme_item::formule_gaz:
                if constexpr (requires { e.formule_brute; })
                    if (present(balises::formule_gaz)) {
                        ++i_;
                        e.formule_brute = std::string(suivante());
                    }
                break;
            }
        }
        if constexpr (std::is_same_v<Espece, element_base>)
            if (e.charge != 0)
                e.composition_atomique.push_back({static_cast<reel>(e.charge), numero_charge});
        if constexpr (std::is_same_v<Espece, element_gazeux>) {
            // Gas blocks come from other tools: their closing lines are skipped unseen.
            suivante(); // "<Thermo>"
            log_k_et_enthalpie(e);
            suivante(); // "</Thermo>"
            suivante(); // "</Element>"
        } else {
            fin_de_bloc();
        }
        e.bloc = {debut_bloc_, i_ - 1};
        destination.push_back(std::move(e));
    }

    // A three-line item into the record's field of that tag; a record without that field
    // leaves the item to the walker's order check.
    template <typename Espece>
    void lit_item(Espece& e, std::string_view balise, bool liste_atomes) {
        std::string valeur;
        if (balise == balises::synonyme) {
            item(balise, e.synonyme);
        } else if (balise == balises::soustype) {
            if constexpr (requires { e.sous_type; })
                if (item(balise, valeur)) e.sous_type = code_sous_type(valeur);
        } else if (balise == balises::genre) {
            if constexpr (requires { e.genre; })
                if (item(balise, valeur)) e.genre = code_genre(valeur);
        } else if (balise == balises::charge) {
            if constexpr (requires { e.charge; }) item_entier(balise, e.charge);
        } else if (balise == balises::conductivite) {
            if constexpr (requires { e.conductivite; }) item_reel(balise, e.conductivite);
        } else if (balise == balises::formule) {
            if constexpr (requires { e.formule_brute; }) item(balise, e.formule_brute);
        } else if (balise == balises::rayon) {
            if constexpr (requires { e.rayon; }) item_reel(balise, e.rayon);
        } else if (balise == balises::masse_volumique) {
            if constexpr (requires { e.masse_volumique; }) item_reel(balise, e.masse_volumique);
        } else if (balise == balises::masse_molaire) {
            if constexpr (std::is_same_v<Espece, element_base>) item_reel(balise, e.masse_molaire);
        } else if (balise == balises::representant) {
            if constexpr (std::is_same_v<Espece, element_base>)
                if (item(balise, valeur) && !liste_atomes) {
                    e.representant = valeur;
                    e.composition_atomique = {{1, atomes_.cherche_atome(valeur)}};
                }
        }
    }

    // The base species' atom list, under either of its two tags; true when there is one.
    bool atomes(element_base& e) {
        if (!present(balises::atomes) && !present(balises::formule)) return false;
        ++i_;
        for (;;) {
            if (!fin() &&
                (contient(l_[i_], balises::fin_atomes) || contient(l_[i_], balises::fin_formule))) {
                ++i_;
                return true;
            }
            const reel nombre = reel_suivant();
            const std::string_view symbole = suivante();
            if (e.composition_atomique.empty()) e.representant = std::string(symbole);
            e.composition_atomique.push_back({nombre, atomes_.cherche_atome(symbole)});
        }
    }

    document& doc_;
    const document& atomes_;
    const liste_lignes& l_;
    std::size_t i_ = 0;
    std::size_t debut_bloc_ = 0;
    std::string identifiant_;
};

using nombre_par_table = std::array<std::size_t, table_organique + 1>;

// The records of each kind that lines [debut, fin) announce by their kind words.
nombre_par_table compte_especes(const liste_lignes& lignes, std::size_t debut, std::size_t fin) {
    nombre_par_table nombre{};
    for (std::size_t k = debut; k + 1 < fin; ++k)
        if (lignes[k] == balises::type)
            ++nombre[static_cast<std::size_t>(code_de_mot_type(lignes[++k]))];
    return nombre;
}

// Each table allocated once, at the size the kind words announce: grown by doubling, the
// tables of a large base would hold up to twice their records' room. A count that misses
// (a kind line out of place) only lets a table grow as it would have anyway.
void reserve_tables(document& doc, const nombre_par_table& nombre) {
    pour_tables(doc, toutes_les_tables, [&](auto& table, entier code) {
        table.reserve(nombre[static_cast<std::size_t>(code)]);
        pages_larges(table.data(), table.capacity() * sizeof(table[0]));
    });
}

// Where further readers may start reading blocks: for each part after the first, the first
// line from its share of the lines on that is "<Element>" right after a "</Element>", each past
// the one before. Only guesses; the reader before each tells whether a block really starts
// there. Empty when the base is too small to share or holds no such line.
std::vector<std::size_t> coupures_des_blocs(const liste_lignes& lignes) {
    constexpr std::size_t lignes_par_espece = 32;
    const std::size_t n = lignes.size();
    const std::size_t parts = nombre_de_parts(n, seuil_parallele * lignes_par_espece);
    std::vector<std::size_t> coupures;
    for (std::size_t p = 1; p < parts; ++p) {
        std::size_t k = std::max<std::size_t>(n / parts * p + n % parts * p / parts, 1);
        if (!coupures.empty()) k = std::max(k, coupures.back() + 1);
        while (k < n && !(lignes[k] == balises::element && lignes[k - 1] == balises::fin_element))
            ++k;
        if (k >= n) break;
        coupures.push_back(k);
    }
    return coupures;
}

// Moves the records of `suite` after those of `table`, then frees the room `suite` held at
// once: the records of the next part are moved while that memory can serve again.
template <typename Table> void ajoute_a_la_fin(Table& table, Table& suite) {
    table.insert(table.end(), std::make_move_iterator(suite.begin()),
                 std::make_move_iterator(suite.end()));
    Table().swap(suite);
}

// The header of a base holding one block: version, date, "<Base>".
constexpr std::size_t lignes_entete = 7;

liste_lignes base_d_un_bloc(const std::vector<std::string>& lignes) {
    std::vector<std::string> l = {
        std::string(balises::version), "0", std::string(balises::fin_version),
        std::string(balises::date),    "",  std::string(balises::fin_date),
        std::string(balises::base)};
    l.insert(l.end(), lignes.begin(), lignes.end());
    l.emplace_back(balises::fin_base);
    return liste_lignes(l);
}

} // namespace

std::optional<erreur_lecture> lit_blocs(document& doc, const liste_lignes& lignes) {
    doc.table_base.clear();
    doc.table_aqueux.clear();
    doc.table_mineraux.clear();
    doc.table_gazeux.clear();
    doc.table_organiques.clear();
    doc.ligne_version = doc.ligne_date = document::npos;
    // A large base is read in parts at once: each further thread reads the blocks from a line
    // where one seems to start, into tables of its own, up to where the next part starts. If a
    // block of a part runs past that line, or the base ends before it, the part's reader
    // carries on to the end, as if it had been alone, and the later parts' work is dropped.
    const std::vector<std::size_t> coupures = coupures_des_blocs(lignes);
    try {
        if (coupures.empty()) {
            reserve_tables(doc, compte_especes(lignes, 0, lignes.size()));
            lecteur(doc, lignes).lit();
            return std::nullopt;
        }
        const std::size_t parts = coupures.size() + 1;
        const auto debut_part = [&](std::size_t k) { return k == 0 ? 0 : coupures[k - 1]; };
        const auto fin_part = [&](std::size_t k) {
            return k + 1 < parts ? coupures[k] : lignes.size();
        };
        // The kind words are counted in all parts at once as well.
        std::vector<nombre_par_table> nombres(parts);
        en_parts(parts, parts, [&](std::size_t k, std::size_t, std::size_t) {
            nombres[k] = compte_especes(lignes, debut_part(k), fin_part(k));
        });
        nombre_par_table nombre{};
        for (const nombre_par_table& n : nombres)
            for (std::size_t t = 0; t < nombre.size(); ++t)
                nombre[t] += n[t];
        reserve_tables(doc, nombre);
        std::vector<document> suites(parts - 1);
        struct issue_part {
            bool jusqu_a_la_coupure = false;
            std::optional<faute_lecture> faute;
        };
        std::vector<issue_part> issues(parts);
        en_parts(parts, parts, [&](std::size_t k, std::size_t, std::size_t) {
            try {
                if (k == 0) {
                    issues[0].jusqu_a_la_coupure = lecteur(doc, lignes).lit(fin_part(0));
                    return;
                }
                document& suite = suites[k - 1];
                suite.table_periodique = doc.table_periodique;
                reserve_tables(suite, nombres[k]);
                issues[k].jusqu_a_la_coupure = lecteur(suite, lignes).lit_les_blocs_depuis(
                    debut_part(k), k + 1 < parts ? fin_part(k) : lecteur::npos);
            } catch (const faute_lecture& f) {
                issues[k].faute = f;
            }
        });
        // In order, as one reader meets them: each part's records join the tables before its
        // fault is raised, so that the tables then end where the one reader's would.
        for (std::size_t k = 0; k < parts; ++k) {
            if (k > 0) {
                document& suite = suites[k - 1];
                ajoute_a_la_fin(doc.table_base, suite.table_base);
                ajoute_a_la_fin(doc.table_aqueux, suite.table_aqueux);
                ajoute_a_la_fin(doc.table_mineraux, suite.table_mineraux);
                ajoute_a_la_fin(doc.table_gazeux, suite.table_gazeux);
                ajoute_a_la_fin(doc.table_organiques, suite.table_organiques);
            }
            if (issues[k].faute) throw *issues[k].faute;
            if (!issues[k].jusqu_a_la_coupure) break;
        }
    } catch (const faute_lecture& f) {
        return erreur_lecture{f.ligne, f.message};
    }
    return std::nullopt;
}

std::variant<enregistrement, message_utilisateur>
lit_bloc_seul(const document& doc, const std::vector<std::string>& lignes) {
    const std::string identifiant =
        lignes.size() > place_bloc::identifiant ? lignes[place_bloc::identifiant] : "?";
    if (lignes.size() <= place_bloc::items)
        return refus_bloc(identifiant, "il n'a pas les lignes de l'identifiant et du type.");
    document seul;
    const liste_lignes l = base_d_un_bloc(lignes);
    try {
        lecteur(seul, l, doc).lit();
    } catch (const faute_lecture& f) {
        return refus_bloc(identifiant, "ses lignes ne se lisent pas (" + f.message + ").");
    }
    std::optional<enregistrement> lu;
    std::size_t nombre = 0;
    pour_tables(seul, toutes_les_tables, [&](const auto& t, entier) {
        for (const auto& e : t) {
            ++nombre;
            lu = enregistrement(e);
        }
    });
    const bloc_lignes attendu{lignes_entete, lignes_entete + lignes.size() - 1};
    if (nombre != 1 || std::visit([](const auto& e) { return e.bloc; }, *lu) != attendu)
        return refus_bloc(identifiant, "ses lignes ne forment pas exactement un bloc.");
    if (auto refus = refus_bloc_lu(doc, lignes, code_de(*lu))) return *refus;
    return *lu;
}

} // namespace kelvarin
