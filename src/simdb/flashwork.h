// FLASHWORK: the fourteen flash-work size words, which the post-open set-up
// fills from the settings block, and the fourteen flash-work handle words,
// which the open stores when it allocates the areas. Size words 9 and 11 to
// 14 (settings words 131 and 133 to 136) are the sizes in doubles of the
// five double-precision areas.
#pragma once

#include <array>
#include <cstdint>

namespace simdb {

inline constexpr int kFlashWorkWords = 14;

struct FlashWork {
  std::array<int32_t, kFlashWorkWords> size{};
  std::array<int32_t, kFlashWorkWords> handle{};
};
inline FlashWork FLASHWORK{};

}  // namespace simdb
