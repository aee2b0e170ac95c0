// KLOCALSW: the three switches of the local K-value model (it runs when they
// are 1, non-zero and 1) and four neighbouring words. Every open sets them
// to 0 and nothing sets them otherwise, so the local model never runs.
#pragma once

#include <cstdint>

namespace kvalfug {

struct KLocalSw {
  int32_t sw[3];
  int32_t word[4];
};
inline KLocalSw KLOCALSW{};

// Sets the three switches and the four words to 0.
void KLOCALCLEAR();

}  // namespace kvalfug
