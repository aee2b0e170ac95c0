// NKNRTL: the NRTL method: temperature cache of the interaction matrices, the
// co-volume weighting of the excess-energy equation-of-state codes, and the
// call of the activity kernel.
#include <cstddef>

#include "datamgr/messages.h"
#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmnrtl.h"
#include "propmethods/methodcodes.h"

namespace kvalfug {

void NKNRTL(ActModel& m, std::span<const double> covol) {
  const std::size_t n = static_cast<std::size_t>(m.nc), n2 = n * n;
  auto blk = [&](std::size_t b) { return m.cache.subspan(b * n2, n2); };
  const auto tau = blk(0), g = blk(1), dgdt = blk(2), dtaudt = blk(3);
  if (ACTCACHE(m.idata, m.cache[4 * n2], m.t)) {
    TMNRTLTAU(m.rdata, m.idata[1], m.idata.subspan(6), m.nc, m.t, dgdt, dtaudt, g, tau);
    const int32_t kcode = propmethods::METHODCODES.kvalue.code;
    if (kcode == 109 || kcode == 112) {
      if (covol.size() < n) KVFATAL("NKNRTL", "CO-VOLUMES OF THE EQUATION OF STATE NOT SUPPLIED");
      for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i) {
          g[j * n + i] *= covol[i];
          dgdt[j * n + i] *= covol[i];
        }
    }
  }
  if (ktderv_d(m.ktderv) != 0) datamgr::MSGABORT(1990020004, "NKNRTL");
  const int32_t level = ktderv_x(m.ktderv) != 0 ? 3 : 2;
  auto w = [&](std::size_t k) { return m.work.subspan(k * n, n); };
  TMNRTLGAM(level, m.nc, m.nc, m.x, m.lng, m.dlngt, m.dlngx, m.gex, m.hex, w(0), w(1), w(2), w(3), dgdt, dtaudt, g,
            tau);
}

}  // namespace kvalfug
