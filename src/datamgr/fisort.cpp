// Compaction of the free-space map.
#include <algorithm>
#include <array>
#include <cstdint>

#include "datamgr/diskblocks.h"

namespace datamgr {

namespace {

struct Extent {
  int64_t len, key;
};

constexpr int kKeptOdd = 45;   // further extents kept by a compaction with an odd flag
constexpr int kKeptEven = 53;  // and with an even flag

int file_digit(const Extent& e) { return static_cast<int>(e.key / kKeyFactor % 10); }

}  // namespace

void FISORT(int32_t flag) {
  std::array<Extent, kMapSlots> e;
  int n = 0;
  for (int i = 1; i <= kMapSlots; ++i) {
    if (maplen(i) > 0 && mapkey(i) > 0) e[n++] = {maplen(i), mapkey(i)};
  }
  std::stable_sort(e.begin(), e.begin() + n, [](const Extent& a, const Extent& b) { return a.key < b.key; });
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (m > 0 && e[m - 1].key + e[m - 1].len == e[i].key) {
      e[m - 1].len += e[i].len;
    } else {
      e[m++] = e[i];
    }
  }

  std::fill(std::begin(FITABLES.freemap), std::end(FITABLES.freemap), 0);
  // The longest extent of each file (the first of equal lengths) to its file's slot.
  std::array<bool, kMapSlots> placed{};
  for (int d = 1; d <= kMapFileSlots; ++d) {
    int best = -1;
    for (int i = 0; i < m; ++i) {
      if (file_digit(e[i]) == d && (best < 0 || e[i].len > e[best].len)) best = i;
    }
    if (best < 0) continue;
    placed[best] = true;
    maplen(d) = static_cast<int32_t>(e[best].len);
    mapkey(d) = static_cast<int32_t>(e[best].key);
  }
  int k = 0;
  for (int i = 0; i < m; ++i) {
    if (!placed[i]) e[k++] = e[i];
  }
  std::stable_sort(e.begin(), e.begin() + k, [](const Extent& a, const Extent& b) { return a.len > b.len; });
  k = std::min(k, flag % 2 != 0 ? kKeptOdd : kKeptEven);
  for (int i = 0; i < k; ++i) {
    maplen(kMapFileSlots + 1 + i) = static_cast<int32_t>(e[i].len);
    mapkey(kMapFileSlots + 1 + i) = static_cast<int32_t>(e[i].key);
  }
  mapcount() = kMapFileSlots + k;
}

}  // namespace datamgr
