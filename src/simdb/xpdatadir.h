// XPDATADIR: the directory of the temperature-dependent method-data blocks.
// Word 1 the number of entries, then five columns of 200 rows (column j, row
// i at word 1 + 200 (j - 1) + i): 1 the key, 2 the block key of the data
// block, 3 its length, 4 and 5 carried. The post-open set-up reads it from
// the database; the reset before every open empties it.
#pragma once

#include <array>
#include <cstdint>

#include "simdb/recdesc.h"

namespace simdb {

inline constexpr int kXpRows = 200;
inline constexpr int kXpColumns = 5;
inline constexpr int kXpWords = 1 + kXpRows * kXpColumns;  // 1001

struct XpDataDir {
  std::array<int32_t, kXpWords> word{};
};
inline XpDataDir XPDATADIR{};

// Word k, from 1; column j, row i.
inline int32_t& xpword(int k) { return XPDATADIR.word[static_cast<std::size_t>(k - 1)]; }
inline int32_t& xpcell(int j, int i) { return xpword(1 + kXpRows * (j - 1) + i); }

// The value a reset gives every row of column j.
constexpr int32_t xpempty(int j) {
  constexpr int32_t v[kXpColumns] = {kIntMissing, kNone, kIntMissing, kUnset, kIntMissing};
  return v[j - 1];
}

// No entries; every row of each column its empty value.
inline void XPDATADIRRESET() {
  xpword(1) = 0;
  for (int j = 1; j <= kXpColumns; ++j) {
    for (int i = 1; i <= kXpRows; ++i) xpcell(j, i) = xpempty(j);
  }
}

}  // namespace simdb
