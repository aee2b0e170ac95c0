/*
 * Restores the petroleum options: all words are cleared first, because the seven defaults copied
 * over them leave words 8 to 11 untouched.
 */
#include "streamprops/petroptions.h"

#include <algorithm>
#include <iterator>

namespace streamprops {

void PETROPTIONSINIT() {
  PETROPTIONS.real1 = 98.0;
  PETROPTIONS.real2 = 1.0;
  constexpr int32_t defaults[7] = {1, 3, 1, 0, 2, 2, 990000000};
  std::fill(std::begin(PETROPTIONS.option), std::end(PETROPTIONS.option), 0);
  std::copy(std::begin(defaults), std::end(defaults), PETROPTIONS.option);
}

}  // namespace streamprops
