// The special-property services of the keywords: the generic and user
// special properties of the composition by the loaded method set.
#include "streamprops/kwspecial.h"

#include "streamprops/spblend.h"

namespace streamprops {

void KWSPROPGEN(int32_t k, std::span<const double> x, int32_t count, double p, double& value, int32_t& status) {
  SPROPGEN(k, x, count, value, p);
  status = 0;
}

void KWSPROPUSER(int32_t k, std::span<const double> x, int32_t count, double& value, int32_t& status) {
  SPROPUSER(k, x, count, value);
  status = 0;
}

}  // namespace streamprops
