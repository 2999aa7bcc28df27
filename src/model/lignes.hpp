#pragma once
// The base file's lines, stored compactly: one text buffer and, per line, where its text lies.
// A base of 300,000 species has about nine million lines; one std::string each would cost more
// memory than the file and one allocation per line.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvarin {

class liste_lignes {
  public:
    liste_lignes() = default;
    liste_lignes(std::initializer_list<std::string_view> lignes);
    /// Takes over the lines of a list of strings.
    liste_lignes(const std::vector<std::string>& lignes); // NOLINT: a list of lines is one
    /// Indexes `texte` at CR LF, LF or CR without copying it line by line; a final line end
    /// does not start an empty line.
    static liste_lignes decoupe(std::string texte);

    std::size_t size() const { return entrees_.size(); }
    bool empty() const { return entrees_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const entree& e = entrees_[i];
        return {texte_.data() + e.debut, e.longueur};
    }
    std::string_view at(std::size_t i) const;
    std::string_view back() const { return (*this)[size() - 1]; }

    void clear();
    void reserve(std::size_t n) { entrees_.reserve(n); }
    void push_back(std::string_view ligne);
    /// Replaces line `i`.
    void remplace(std::size_t i, std::string_view ligne);
    /// Inserts `lignes` before line `i`.
    void insere(std::size_t i, const std::vector<std::string>& lignes);
    /// Erases `n` lines from line `i`.
    void efface(std::size_t i, std::size_t n);
    /// Inserts several groups of lines at once, each before the given line of the list as it
    /// is now; positions ascending.
    void insere_plages(const std::vector<std::pair<std::size_t, std::vector<std::string>>>& plages);
    /// Erases several ranges at once, given as (first line, count), sorted and disjoint.
    void efface_plages(const std::vector<std::pair<std::size_t, std::size_t>>& plages);
    /// Lines `i` to `i + n - 1` as strings.
    std::vector<std::string> copie(std::size_t i, std::size_t n) const;
    std::vector<std::string> vers_vecteur() const { return copie(0, size()); }
    /// False when no line can hold `c`: one search of the buffer, dead text included, where a
    /// search per line would cost a call per line.
    bool peut_contenir(char c) const {
        return std::memchr(texte_.data(), c, texte_.size()) != nullptr;
    }
    /// Bytes held, buffer and index, for the benchmarks.
    std::size_t octets() const;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const liste_lignes* l, std::size_t i) : l_(l), i_(i) {}
        std::string_view operator*() const { return (*l_)[i_]; }
        std::string_view operator[](difference_type d) const {
            return (*l_)[static_cast<std::size_t>(static_cast<difference_type>(i_) + d)];
        }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            auto c = *this;
            ++i_;
            return c;
        }
        const_iterator& operator--() {
            --i_;
            return *this;
        }
        const_iterator operator--(int) {
            auto c = *this;
            --i_;
            return c;
        }
        const_iterator& operator+=(difference_type d) {
            i_ = static_cast<std::size_t>(static_cast<difference_type>(i_) + d);
            return *this;
        }
        const_iterator& operator-=(difference_type d) { return *this += -d; }
        friend const_iterator operator+(const_iterator a, difference_type d) { return a += d; }
        friend const_iterator operator+(difference_type d, const_iterator a) { return a += d; }
        friend const_iterator operator-(const_iterator a, difference_type d) { return a -= d; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.i_ == b.i_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.i_ <=> b.i_;
        }

      private:
        const liste_lignes* l_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const liste_lignes& a, const liste_lignes& b);
    friend bool operator==(const liste_lignes& a, const std::vector<std::string>& b);

  private:
    // 32-bit offsets: the reader refuses files far smaller than 4 GiB, and the buffer is
    // compacted before edits could push it past that.
    struct entree {
        std::uint32_t debut;
        std::uint32_t longueur;
    };
    // Leaves the entries of a resize unwritten: the index of a large file is then written once,
    // by the threads that fill it, instead of zeroed first by one of them.
    template <typename T> struct sans_initialisation : std::allocator<T> {
        template <typename U> struct rebind { using other = sans_initialisation<U>; };
        sans_initialisation() = default;
        template <typename U> sans_initialisation(const sans_initialisation<U>&) noexcept {}
        template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <typename U, typename... A> void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };
    entree range(std::string_view ligne);
    void compacte_si_utile();

    std::string texte_;
    std::vector<entree, sans_initialisation<entree>> entrees_;
    std::size_t perdus_ = 0; // bytes of the buffer no line uses any more
};

} // namespace kelvarin
