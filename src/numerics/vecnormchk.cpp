// VECNORMCHK: a vector normalised to a sum of 1 when it is not so already.
#include "numerics/vecnormchk.h"

#include <cmath>

#include "numerics/fuzzycmp.h"
#include "numerics/vecsum.h"

namespace numerics {

bool VECNORMCHK(int32_t n, std::span<double> v) {
  const double sum = numerics::VECSUM(n, v);
  if (numerics::FUZZYCMP2(sum, 1.0) == 0 || !(std::fabs(sum) > 0.0)) return false;
  numerics::VECNORM(n, v);
  return true;
}

}  // namespace numerics
