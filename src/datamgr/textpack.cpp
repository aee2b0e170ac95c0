// Packing and unpacking of short texts in integer words.
#include "datamgr/textpack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace datamgr {

// A raw word's value depends on byte order; the stored layout is little-endian.
static_assert(std::endian::native == std::endian::little, "raw text words assume little-endian storage");

static constexpr int32_t kCodedLimit = 100000000;

namespace {

// Texts are copied eight bytes at a time where they allow it.
constexpr std::size_t kChunk = 8;
constexpr uint64_t kLanes = 0x0101010101010101u;

uint64_t chunk(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, kChunk);
  return x;
}

// All eight bytes are from 32 to 127, so that they are copied as they are
// (a byte below 32 borrows into its lane's top bit, one from 128 has it).
bool printable(const char* p) {
  const uint64_t x = chunk(p);
  return (((x - 0x20 * kLanes) | x) & (0x80 * kLanes)) == 0;
}

bool plain(char c) { return static_cast<unsigned char>(c) - 33u < 95u; }  // 33 to 127

}  // namespace

bool TEXTCOPY(std::string_view src, std::span<char> dst, char fill) {
  // A NUL ends the text.
  const std::size_t text = std::min(src.find('\0'), src.size());
  const std::size_t n = std::min(text, dst.size());
  std::size_t i = 0;
  for (; i + kChunk <= n && printable(src.data() + i); i += kChunk) {
    std::memcpy(dst.data() + i, src.data() + i, kChunk);
  }
  for (; i < n; ++i) dst[i] = plain(src[i]) ? src[i] : ' ';
  // Every byte after the last non-blank stored becomes fill.
  std::size_t end = n;
  while (end >= kChunk && chunk(dst.data() + end - kChunk) == ' ' * kLanes) end -= kChunk;
  while (end > 0 && dst[end - 1] == ' ') --end;
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(end), dst.end(), fill);
  // What does not fit is lost when it holds a non-blank character.
  return std::any_of(src.begin() + static_cast<std::ptrdiff_t>(n), src.begin() + static_cast<std::ptrdiff_t>(text),
                     plain);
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
