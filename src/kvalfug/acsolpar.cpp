// The solubility-parameter activity front: regular solution (codes 120 and
// 406) and Flory-Huggins (codes 407 and 513).
#include <cstddef>
#include <vector>

#include "kvalfug/actfurther.h"
#include "kvalfug/actoption.h"
#include "kvalfug/chaoseader.h"

namespace kvalfug {

void ACSOLPAR(ActModel& m, int32_t code, int32_t waterpos) {
  m.gex = 0.0;
  m.hex = 0.0;
  if (ACTOPTREFUSE(m, "NKUNIQ")) return;
  const std::size_t n = static_cast<std::size_t>(m.nc), n2 = n * n;
  const int32_t ld = ktderv_x(m.ktderv) == 0 ? 1 : m.nc;
  if (code == 120 || code == 406) {
    const std::size_t vat = code == 120 ? 5 * n : 0;
    std::size_t dat = code == 120 ? 6 * n : n;
    std::vector<double> delta;
    const std::size_t w = static_cast<std::size_t>(waterpos);
    if (code == 120 && waterpos > 0 && m.x[w - 1] > 0.3) dat = 7 * n;
    delta.assign(m.rdata.begin() + static_cast<std::ptrdiff_t>(dat),
                 m.rdata.begin() + static_cast<std::ptrdiff_t>(dat + n));
    // The water parameter of a liquid that is not water-rich follows T above 273.15 K.
    if (code == 120 && waterpos > 0 && dat == 6 * n && 1.8 * m.t > 491.67) delta[w - 1] = 31.6 - 0.0163 * (1.8 * m.t);
    REGSOLACT(m.status, ld, m.nc, m.t, m.x, m.lng, m.dlngt, m.dlngx, delta, m.idata[1], m.rdata.subspan(vat, n));
  } else {
    ACFLORY(m.status, ld, m.nc, m.t, m.x, m.lng, m.dlngt, m.dlngx, m.rdata.subspan(0, n), m.rdata.subspan(n, n),
            m.rdata.subspan(2 * n, n2), m.rdata.subspan(2 * n + n2, n2));
  }
  // H^E/RT^2 = -sum x d ln(gamma)/dT, not left 0: the liquid enthalpy of
  // an activity method takes it, and these models' gammas do depend on T.
  for (std::size_t i = 0; i < n; ++i) {
    m.gex += m.x[i] * m.lng[i];
    m.hex -= m.x[i] * m.dlngt[i];
  }
}

}  // namespace kvalfug
