// The distillation-curve service of the stream keywords: STMTBP on the
// primary current stream's composition with the problem's settings.
#include "streamprops/kwtbpcurve.h"

#include <vector>

#include "flashdrv/flstream.h"
#include "streamprops/compcurve.h"

namespace streamprops {

void KWTBPCURVE(int32_t type, std::span<const int32_t> order, double, double, std::span<double> curve,
                int32_t& status) {
  const auto n = static_cast<int32_t>(order.size());
  std::vector<double> z(order.size());
  for (int32_t i = 1; i <= n; ++i) z[static_cast<std::size_t>(i - 1)] = flashdrv::cv(flashdrv::Comp::Z, i);
  status = COMPCURVE(type, 0, z, n, curve.first<21>());
}

}  // namespace streamprops
