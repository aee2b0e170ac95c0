// The special-property services of the keywords. The special-property
// evaluation is not part of this build: both answer "not available".
#include "streamprops/kwspecial.h"

namespace streamprops {

void KWSPROPGEN(int32_t, std::span<const double>, int32_t, double, double& value, int32_t& status) {
  value = -1.5e35;
  status = 1;
}

void KWSPROPUSER(int32_t, std::span<const double>, int32_t, double& value, int32_t& status) {
  value = -1.5e35;
  status = 1;
}

}  // namespace streamprops
