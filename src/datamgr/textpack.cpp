// Packing and unpacking of short texts in integer words.
#include "datamgr/textpack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace datamgr {

// A raw word's value depends on byte order; the stored layout is little-endian.
static_assert(std::endian::native == std::endian::little, "raw text words assume little-endian storage");

static constexpr int32_t kCodedLimit = 100000000;

bool TEXTCOPY(std::string_view src, std::span<char> dst, char fill) {
  const auto plain = [](unsigned char u) { return u > 32 && u < 128; };
  const std::size_t n = std::min(src.size(), dst.size());
  std::size_t end = 0;  // one past the last non-blank stored
  std::size_t i = 0;
  for (; i < n; ++i) {
    const unsigned char u = static_cast<unsigned char>(src[i]);
    if (u == 0) break;
    dst[i] = plain(u) ? static_cast<char>(u) : ' ';
    if (plain(u)) end = i + 1;
  }
  // What does not fit is lost when a non-blank character comes before a NUL.
  bool lost = false;
  for (std::size_t j = n; i == n && j < src.size() && src[j] != 0 && !lost; ++j) {
    lost = plain(static_cast<unsigned char>(src[j]));
  }
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(end), dst.end(), fill);
  return lost;
}

static std::span<char> bytes_of(std::span<int32_t> words) {
  return {reinterpret_cast<char*>(words.data()), words.size() * 4};
}

bool PACKCH(std::string_view text, std::span<int32_t> words) {
  return TEXTCOPY(text, bytes_of(words), ' ');
}

// First position of each character in the alphabet; 0 for characters not in it.
static constexpr std::array<int32_t, 256> kCodeOf = [] {
  std::array<int32_t, 256> t{};
  for (std::size_t p = CODEALPHABET.size(); p-- > 0;) {
    t[static_cast<unsigned char>(CODEALPHABET[p])] = static_cast<int32_t>(p);
  }
  return t;
}();

bool PACKCODE(std::string_view text, std::span<int32_t> words) {
  std::string field(words.size() * 4, ' ');
  const bool lost = TEXTCOPY(text, field, ' ');
  for (std::size_t k = 0; k < words.size(); ++k) {
    int32_t w = 0;
    for (std::size_t c = 0; c < 4; ++c) w = w * 100 + kCodeOf[static_cast<unsigned char>(field[4 * k + c])];
    words[k] = w;
  }
  return lost;
}

bool UNPACKCH(std::span<const int32_t> words, std::span<char> text) {
  // The characters are gathered in a field of their own; short texts (every
  // key and name) need no allocation.
  std::array<char, 256> local;
  std::string large;
  const std::size_t n = words.size() * 4;
  if (n > local.size()) large.resize(n);
  char* field = n > local.size() ? large.data() : local.data();
  const bool coded = !words.empty() && words[0] >= 0 && words[0] < kCodedLimit;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const int32_t w = words[k];
    if (coded && w >= 0 && w < kCodedLimit) {
      field[4 * k + 0] = CODEALPHABET[static_cast<std::size_t>(w / 1000000 % 100)];
      field[4 * k + 1] = CODEALPHABET[static_cast<std::size_t>(w / 10000 % 100)];
      field[4 * k + 2] = CODEALPHABET[static_cast<std::size_t>(w / 100 % 100)];
      field[4 * k + 3] = CODEALPHABET[static_cast<std::size_t>(w % 100)];
    } else {
      std::memcpy(field + 4 * k, &w, 4);
    }
  }
  return TEXTCOPY(std::string_view(field, n), text, ' ');
}

}  // namespace datamgr
