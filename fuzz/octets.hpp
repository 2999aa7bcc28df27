#pragma once
// A fuzz input read as a stream of choices. Every choice takes bytes from the front; an
// exhausted input answers 0, so that any input, however short, describes a whole run.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvarin::fuzz {

class lecteur_octets {
  public:
    explicit lecteur_octets(std::string_view octets) : octets_(octets) {}

    bool fini() const { return k_ >= octets_.size(); }

    /// The next byte; 0 once the input is exhausted.
    std::uint8_t octet() {
        return k_ < octets_.size() ? static_cast<std::uint8_t>(octets_[k_++]) : 0;
    }

    /// A choice among `n` (0..n-1); 0 when `n` is 0. One byte, two when `n` exceeds 256, so
    /// that a mutated byte moves the choice by one rather than reshuffling it.
    std::size_t parmi(std::size_t n) {
        if (n <= 1) return 0;
        std::size_t x = octet();
        if (n > 256) x = x << 8 | octet();
        return x % n;
    }

    /// True about once in `n` times.
    bool une_fois_sur(std::size_t n) { return parmi(n) == 0; }

    /// Up to `n` bytes as they are: fewer at the end of the input.
    std::string_view brut(std::size_t n) {
        const std::string_view b = octets_.substr(k_, n);
        k_ += b.size();
        return b;
    }

  private:
    std::string_view octets_;
    std::size_t k_ = 0;
};

} // namespace kelvarin::fuzz
