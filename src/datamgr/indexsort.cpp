// Index sort of real keys: a diminishing-increment insertion sort whose gap
// sequence fixes the final order of equal keys.
#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"

namespace datamgr {

void INDEXSORT(int type, std::span<const double> keys, std::span<int32_t> order) {
  if (type != 1 && type != -1 && type != 2 && type != -2) return;
  const std::size_t n = std::min(keys.size(), order.size());
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i + 1);
  if (n < 2) return;

  const bool magnitude = type == 2 || type == -2;
  const bool ascending = type > 0;
  auto key = [&](int32_t k) {
    const double v = keys[static_cast<std::size_t>(k - 1)];
    return magnitude ? std::fabs(v) : v;
  };

  // Gaps from 1, 4, 13, 40, 121, ...: gap 1 alone below 20, otherwise start two
  // elements below the first element that is n or more.
  std::size_t h = 1;
  if (n >= 20) {
    while (h < n) h = 3 * h + 1;
    h = (h - 1) / 3;
    h = (h - 1) / 3;
  }
  for (; h >= 1; h = (h - 1) / 3) {
    for (std::size_t i = h; i < n; ++i) {
      const int32_t item = order[i];
      const double kv = key(item);
      std::size_t j = i;
      // Move left only past strictly greater (ascending) or strictly smaller
      // (descending) keys, so equal keys keep their order within a pass.
      while (j >= h && (ascending ? key(order[j - h]) > kv : key(order[j - h]) < kv)) {
        order[j] = order[j - h];
        j -= h;
      }
      order[j] = item;
    }
  }
}

}  // namespace datamgr
