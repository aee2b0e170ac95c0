// Fixed-width, blank-padded text as the whole library keeps it: never
// NUL-terminated, compared blank-padded and case-sensitively.
#pragma once

#include <algorithm>
#include <utility>
#include <cstddef>
#include <span>
#include <string_view>

namespace datamgr {

// Copies src into dst, cutting what does not fit and filling the rest with blanks.
inline void txtset(std::span<char> dst, std::string_view src) {
  const std::size_t n = std::min(dst.size(), src.size());
  std::copy_n(src.data(), n, dst.data());
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

// Blank-padded equality: the shorter text is taken as padded with blanks.
inline bool txteq(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  // Most texts compared differ in their first character.
  if (!b.empty() && a[0] != b[0]) return false;
  if (std::string_view(a.data(), b.size()) != b) return false;
  return std::all_of(a.begin() + static_cast<std::ptrdiff_t>(b.size()), a.end(),
                     [](char c) { return c == ' '; });
}

// A text field of N characters, blank after construction.
template <std::size_t N>
struct FText {
  char c[N];

  constexpr FText() : c{} { std::fill(c, c + N, ' '); }
  constexpr FText(std::string_view s) : c{} { set(s); }  // NOLINT: implicit by design

  constexpr void set(std::string_view s) {
    const std::size_t n = std::min(N, s.size());
    std::copy_n(s.data(), n, c);
    std::fill(c + n, c + N, ' ');
  }
  constexpr void blank() { std::fill(c, c + N, ' '); }
  FText& operator=(std::string_view s) {
    set(s);
    return *this;
  }

  constexpr std::string_view sv() const { return {c, N}; }
  std::span<char> sp() { return {c, N}; }
  constexpr operator std::string_view() const { return sv(); }  // NOLINT
  static constexpr std::size_t size() { return N; }

  // Character at position pos, counted from 1.
  char& at(std::size_t pos) { return c[pos - 1]; }
  char at(std::size_t pos) const { return c[pos - 1]; }

  friend bool operator==(const FText& a, std::string_view b) { return txteq(a.sv(), b); }
};

}  // namespace datamgr
