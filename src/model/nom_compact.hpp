#pragma once
// The name a formation term gives: a base of 300,000 species holds about 1.2 million terms, and a
// std::string takes 32 bytes of each where nearly every name fits in 15.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace kelvarin {

/// A text held in 16 bytes: up to 15 bytes inside, a longer one on the heap (its address and
/// length inside). Reads as a std::string_view; compares, orders and copies as its text does.
class nom_compact {
public:
    nom_compact() noexcept { octets_[dernier] = 0; }
    nom_compact(std::string_view texte) { prend(texte); }
    nom_compact(const std::string& texte) { prend(texte); }
    nom_compact(const char* texte) { prend(texte); }
    nom_compact(const nom_compact& autre) { prend(autre.vue()); }
    nom_compact(nom_compact&& autre) noexcept {
        std::memcpy(octets_, autre.octets_, sizeof octets_);
        autre.octets_[dernier] = 0;
    }
    nom_compact& operator=(const nom_compact& autre) {
        if (this != &autre) *this = autre.vue();
        return *this;
    }
    nom_compact& operator=(nom_compact&& autre) noexcept {
        if (this != &autre) {
            libere();
            std::memcpy(octets_, autre.octets_, sizeof octets_);
            autre.octets_[dernier] = 0;
        }
        return *this;
    }
    nom_compact& operator=(std::string_view texte) {
        // The text may lie in this one's own heap block: it is copied before that is freed.
        nom_compact nouveau(texte);
        return *this = std::move(nouveau);
    }
    nom_compact& operator=(const std::string& texte) { return *this = std::string_view(texte); }
    nom_compact& operator=(const char* texte) { return *this = std::string_view(texte); }
    ~nom_compact() { libere(); }

    std::string_view vue() const noexcept {
        if (!au_tas()) return {octets_, static_cast<unsigned char>(octets_[dernier])};
        return {pointeur(), longueur_tas()};
    }
    operator std::string_view() const noexcept { return vue(); }
    explicit operator std::string() const { return std::string(vue()); }
    std::string str() const { return std::string(vue()); }

    const char* data() const noexcept { return vue().data(); }
    std::size_t size() const noexcept { return vue().size(); }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const nom_compact& a, const nom_compact& b) noexcept {
        return a.vue() == b.vue();
    }
    friend bool operator==(const nom_compact& a, std::string_view b) noexcept {
        return a.vue() == b;
    }
    friend bool operator==(const nom_compact& a, const std::string& b) noexcept {
        return a.vue() == b;
    }
    friend bool operator==(const nom_compact& a, const char* b) noexcept { return a.vue() == b; }
    friend std::strong_ordering operator<=>(const nom_compact& a, const nom_compact& b) noexcept {
        return a.vue() <=> b.vue();
    }
    friend std::strong_ordering operator<=>(const nom_compact& a, std::string_view b) noexcept {
        return a.vue() <=> b;
    }
    friend std::ostream& operator<<(std::ostream& flux, const nom_compact& n) {
        return flux << n.vue();
    }
    friend std::string operator+(const std::string& a, const nom_compact& b) {
        return a + std::string(b.vue());
    }
    friend std::string operator+(const nom_compact& a, const std::string& b) {
        return std::string(a.vue()) + b;
    }
    friend std::string operator+(const char* a, const nom_compact& b) {
        return a + std::string(b.vue());
    }
    friend std::string operator+(const nom_compact& a, const char* b) {
        return std::string(a.vue()) + b;
    }

private:
    static constexpr std::size_t dernier = 15;
    // The last byte: the length of a text held inside (0 to 15), or this mark for one on the heap.
    static constexpr unsigned char marque_tas = 0xFF;

    bool au_tas() const noexcept {
        return static_cast<unsigned char>(octets_[dernier]) == marque_tas;
    }
    char* pointeur() const noexcept {
        char* p;
        std::memcpy(&p, octets_, sizeof p);
        return p;
    }
    std::size_t longueur_tas() const noexcept {
        std::uint32_t n;
        std::memcpy(&n, octets_ + sizeof(char*), sizeof n);
        return n;
    }
    void prend(std::string_view texte) {
        if (texte.size() <= dernier) {
            if (!texte.empty()) std::memcpy(octets_, texte.data(), texte.size());
            octets_[dernier] = static_cast<char>(texte.size());
            return;
        }
        // No text of a loaded file reaches 4 GiB (files are refused above 256 MiB).
        char* p = new char[texte.size()];
        std::memcpy(p, texte.data(), texte.size());
        const auto n = static_cast<std::uint32_t>(texte.size());
        std::memcpy(octets_, &p, sizeof p);
        std::memcpy(octets_ + sizeof(char*), &n, sizeof n);
        octets_[dernier] = static_cast<char>(marque_tas);
    }
    void libere() noexcept {
        if (au_tas()) delete[] pointeur();
        octets_[dernier] = 0;
    }

    alignas(8) char octets_[16];
};

static_assert(sizeof(nom_compact) == 16);

} // namespace kelvarin
