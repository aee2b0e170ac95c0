#include "numerics/vecnormchk.h"

#include "numerics/fuzzycmp.h"
#include "numerics/vecsum.h"

namespace numerics {

void VECNORMCHK(int32_t n, std::span<double> v) {
  if (numerics::FUZZYCMP2(numerics::VECSUM(n, v), 1.0) != 0) numerics::VECNORM(n, v);
}

}  // namespace numerics
