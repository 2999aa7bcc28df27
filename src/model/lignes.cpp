#include "model/lignes.hpp"

#include "model/memoire.hpp"
#include "model/parallele.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvarin {

liste_lignes::liste_lignes(std::initializer_list<std::string_view> lignes) {
    entrees_.reserve(lignes.size());
    for (std::string_view l : lignes)
        push_back(l);
}

liste_lignes::liste_lignes(const std::vector<std::string>& lignes) {
    std::size_t taille = 0;
    for (const auto& l : lignes)
        taille += l.size();
    texte_.reserve(taille);
    entrees_.reserve(lignes.size());
    for (const auto& l : lignes)
        push_back(l);
}

namespace {

bool fin_de_ligne(char c) {
    return c == '\n' || c == '\r';
}

// Calls `f(position)` for every CR and LF byte of [debut, fin), in order. Sixteen bytes at a
// time where SSE2 is there (every x86-64): a base's lines are a dozen bytes long, so a search
// per line end would spend more on calls than on bytes.
template <typename F> void pour_chaque_fin_de_ligne(const char* debut, const char* fin, F&& f) {
    const char* p = debut;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; fin - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto masque = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        for (; masque != 0; masque &= masque - 1)
            f(static_cast<std::size_t>(p - debut) +
              static_cast<std::size_t>(__builtin_ctz(masque)));
    }
#endif
    for (; p < fin; ++p)
        if (fin_de_ligne(*p)) f(static_cast<std::size_t>(p - debut));
}

// The number of lines of [debut, fin), where no CR LF is cut in two: one per LF, one per CR not
// followed by LF, and one for a last line without its end. Sixteen bytes at a time, counted in
// sixteen one-byte counters summed before any of them can overflow.
std::size_t compte_lignes(const char* debut, const char* fin) {
    if (debut == fin) return 0;
    std::size_t n = 0;
    const char* p = debut;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    // 17 bytes are read at a time: the sixteen and the one after, to see a CR's LF.
    while (fin - p > 16) {
        __m128i compteurs = zero;
        for (int tour = 0; tour < 255 && fin - p > 16; ++tour, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i suivants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            const __m128i cr_seul =
                _mm_andnot_si128(_mm_cmpeq_epi8(suivants, lf), _mm_cmpeq_epi8(v, cr));
            // A match is all ones, -1: subtracting it counts one.
            compteurs = _mm_sub_epi8(compteurs, _mm_or_si128(_mm_cmpeq_epi8(v, lf), cr_seul));
        }
        const __m128i sommes = _mm_sad_epu8(compteurs, zero);
        n += static_cast<std::size_t>(_mm_cvtsi128_si32(sommes)) +
             static_cast<std::size_t>(_mm_extract_epi16(sommes, 4));
    }
#endif
    for (; p < fin; ++p)
        n += *p == '\n' || (*p == '\r' && (p + 1 == fin || p[1] != '\n')) ? 1 : 0;
    return n + (fin_de_ligne(fin[-1]) ? 0 : 1);
}

} // namespace

liste_lignes liste_lignes::decoupe(std::string texte) {
    liste_lignes r;
    if (texte.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("texte trop long");
    r.texte_ = std::move(texte);
    const char* const debut = r.texte_.data();
    const std::size_t taille = r.texte_.size();
    // A large text is indexed in parts at once, each cut just after a line feed so that no line
    // and no CR LF lies across a cut. Counted first so that the index is allocated once, at its
    // size, and each part then writes its own lines in it.
    auto coupure = [&](std::size_t p) -> std::size_t {
        if (p == 0 || p >= taille) return std::min(p, taille);
        const void* lf = std::memchr(debut + p, '\n', taille - p);
        return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - debut) + 1 : taille;
    };
    constexpr std::size_t octets_par_tache = 64;
    const std::size_t parts = nombre_de_parts(taille, seuil_parallele * octets_par_tache);
    std::vector<std::size_t> premieres(parts + 1, 0); // each part's first line, then the total
    en_parts(taille, parts, [&](std::size_t part, std::size_t a, std::size_t b) {
        premieres[part + 1] = compte_lignes(debut + coupure(a), debut + coupure(b));
    });
    for (std::size_t k = 0; k < parts; ++k)
        premieres[k + 1] += premieres[k];
    r.entrees_.reserve(premieres[parts]);
    pages_larges(r.entrees_.data(), r.entrees_.capacity() * sizeof(entree));
    r.entrees_.resize(premieres[parts]);
    en_parts(taille, parts, [&](std::size_t part, std::size_t a, std::size_t b) {
        entree* sortie = r.entrees_.data() + premieres[part];
        entree* const limite = r.entrees_.data() + premieres[part + 1];
        // The count and the lines must agree; if they ever did not, a part would write into
        // another's entries or past the index.
        const auto ecrit = [&](std::size_t ligne, std::size_t longueur) {
            if (sortie == limite) throw std::logic_error("lignes mal comptées");
            *sortie++ = {static_cast<std::uint32_t>(ligne), static_cast<std::uint32_t>(longueur)};
        };
        const std::size_t depart = coupure(a), fin = coupure(b);
        std::size_t ligne = depart; // where the current line starts
        pour_chaque_fin_de_ligne(debut + depart, debut + fin, [&](std::size_t k) {
            k += depart;
            if (k < ligne) return; // the LF of a CR LF, ended with its CR
            ecrit(ligne, k - ligne);
            ligne = k + 1;
            if (debut[k] == '\r' && k + 1 < taille && debut[k + 1] == '\n') ++ligne;
        });
        if (ligne < fin) ecrit(ligne, fin - ligne);
        if (sortie != limite) throw std::logic_error("lignes mal comptées");
    });
    return r;
}

std::string_view liste_lignes::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("liste_lignes::at");
    return (*this)[i];
}

void liste_lignes::clear() {
    texte_.clear();
    entrees_.clear();
    perdus_ = 0;
}

liste_lignes::entree liste_lignes::range(std::string_view ligne) {
    if (texte_.size() + ligne.size() >= std::numeric_limits<std::uint32_t>::max()) {
        compacte_si_utile();
        if (texte_.size() + ligne.size() >= std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("base trop grande");
    }
    const entree e{static_cast<std::uint32_t>(texte_.size()),
                   static_cast<std::uint32_t>(ligne.size())};
    texte_.append(ligne);
    return e;
}

void liste_lignes::push_back(std::string_view ligne) {
    entrees_.push_back(range(ligne));
}

void liste_lignes::remplace(std::size_t i, std::string_view ligne) {
    const entree ancienne = entrees_.at(i);
    if (ligne.size() <= ancienne.longueur &&
        !(ligne.data() >= texte_.data() && ligne.data() < texte_.data() + texte_.size())) {
        // Shorter or equal: written in place, the tail is lost until the next compaction.
        std::memcpy(texte_.data() + ancienne.debut, ligne.data(), ligne.size());
        perdus_ += ancienne.longueur - ligne.size();
        entrees_[i].longueur = static_cast<std::uint32_t>(ligne.size());
        return;
    }
    const std::string copie(ligne); // `ligne` may point into the buffer that grows
    perdus_ += ancienne.longueur;
    entrees_[i] = range(copie);
    compacte_si_utile();
}

void liste_lignes::insere(std::size_t i, const std::vector<std::string>& lignes) {
    std::vector<entree> nouvelles;
    nouvelles.reserve(lignes.size());
    for (const auto& l : lignes)
        nouvelles.push_back(range(l));
    entrees_.insert(entrees_.begin() + static_cast<std::ptrdiff_t>(i), nouvelles.begin(),
                    nouvelles.end());
}

void liste_lignes::efface(std::size_t i, std::size_t n) {
    for (std::size_t k = i; k < i + n; ++k)
        perdus_ += entrees_[k].longueur;
    entrees_.erase(entrees_.begin() + static_cast<std::ptrdiff_t>(i),
                   entrees_.begin() + static_cast<std::ptrdiff_t>(i + n));
    compacte_si_utile();
}

void liste_lignes::efface_plages(const std::vector<std::pair<std::size_t, std::size_t>>& plages) {
    if (plages.empty()) return;
    std::size_t ecrit = plages.front().first;
    std::size_t lu = ecrit;
    for (std::size_t p = 0; p < plages.size(); ++p) {
        const auto [debut, n] = plages[p];
        while (lu < debut)
            entrees_[ecrit++] = entrees_[lu++];
        for (std::size_t k = debut; k < debut + n; ++k)
            perdus_ += entrees_[k].longueur;
        lu = debut + n;
    }
    while (lu < entrees_.size())
        entrees_[ecrit++] = entrees_[lu++];
    entrees_.resize(ecrit);
    compacte_si_utile();
}

void liste_lignes::insere_plages(
    const std::vector<std::pair<std::size_t, std::vector<std::string>>>& plages) {
    if (plages.empty()) return;
    std::size_t total = entrees_.size();
    for (const auto& [position, lignes] : plages)
        total += lignes.size();
    decltype(entrees_) neuves;
    neuves.reserve(total);
    std::size_t lu = 0;
    for (const auto& [position, lignes] : plages) {
        while (lu < position && lu < entrees_.size())
            neuves.push_back(entrees_[lu++]);
        for (const auto& l : lignes)
            neuves.push_back(range(l));
    }
    while (lu < entrees_.size())
        neuves.push_back(entrees_[lu++]);
    entrees_ = std::move(neuves);
}

std::vector<std::string> liste_lignes::copie(std::size_t i, std::size_t n) const {
    std::vector<std::string> r;
    r.reserve(n);
    for (std::size_t k = i; k < i + n; ++k)
        r.emplace_back((*this)[k]);
    return r;
}

std::size_t liste_lignes::octets() const {
    return texte_.capacity() + entrees_.capacity() * sizeof(entree);
}

void liste_lignes::compacte_si_utile() {
    // Edits append to the buffer; once more than half of it is dead text, one copy of the live
    // lines gets it back, so the cost per edit stays constant on average.
    if (perdus_ < 4096 || perdus_ * 2 < texte_.size()) return;
    std::string neuf;
    neuf.reserve(texte_.size() - perdus_);
    for (entree& e : entrees_) {
        const std::uint32_t debut = static_cast<std::uint32_t>(neuf.size());
        neuf.append(texte_, e.debut, e.longueur);
        e.debut = debut;
    }
    texte_ = std::move(neuf);
    perdus_ = 0;
}

bool operator==(const liste_lignes& a, const liste_lignes& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) return false;
    return true;
}

bool operator==(const liste_lignes& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) return false;
    return true;
}

} // namespace kelvarin
