// EOSMOLDENS: the molar density of a vapour by the equation of state of the
// vapour-density method when that method is code 124 (the cubic with volume
// shifts), as the transport methods of code 124 need it.
#include <vector>

#include "propmethods/compnorm.h"
#include "propmethods/densadapt.h"
#include "propmethods/mdload.h"
#include "propmethods/methodcodes.h"
#include "propmethods/thsethead.h"
#include "propmethods/transkern.h"

namespace propmethods {

void EOSMOLDENS(int32_t nc, double t, double p, std::span<const double> x, double& rho, int32_t& status) {
  status = 0;
  if (METHODCODES.vapdens.code != 124) return;
  MDVAPD();
  rho = -1.5e35;
  const auto n = static_cast<std::size_t>(nc);
  std::vector<double> y(n);
  std::vector<int32_t> flags(n);
  double dry = 0.0, total = 0.0;
  COMPNORM(nc, x.first(n), y, flags, 1, THSETHEAD.fwpos, 1e-10, dry, total);
  int32_t failed = 0;
  const double z = EOSDENSZ(124, 1, nc, t, p, p, y, failed);
  if (failed > 0 || !(z != 0.0)) {
    status = 1;
    return;
  }
  rho = p / (8.314471 * t * z);
}

}  // namespace propmethods
