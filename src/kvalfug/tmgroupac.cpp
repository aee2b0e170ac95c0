// TMGROUPAC: the group-contribution method on the model argument list: Psi
// at T, then the activity coefficients.
#include <cstddef>

#include "kvalfug/tmgroup.h"

namespace kvalfug {

void TMGROUPAC(ActModel& m, std::span<const double> molvol) {
  m.gex = 0.0;
  m.hex = 0.0;
  const auto word = [&](int k) { return m.idata[static_cast<std::size_t>(k - 1)]; };
  const std::size_t nc = static_cast<std::size_t>(m.nc), ns = static_cast<std::size_t>(word(12)),
                    nm = static_cast<std::size_t>(word(13)), nm2 = nm * nm;
  const auto at = [&](int k) { return static_cast<std::size_t>(word(k) - 1); };
  const auto psi = m.rdata.subspan(at(17) + nm2, nm2), dpsi = m.rdata.subspan(at(17) + 2 * nm2, nm2);
  TMGROUPPSI(word(13), m.t, m.rdata.subspan(at(15), nm2), m.rdata.subspan(at(16), nm2), m.rdata.subspan(at(17), nm2),
             word(18), psi, dpsi);
  std::size_t entries = 0;
  for (std::size_t i = 0; i < nc; ++i) entries += static_cast<std::size_t>(m.idata[20 + ns + i]);
  const GroupData gd{.ns = word(12), .nm = word(13), .q = m.rdata.subspan(0, nc), .y = m.rdata.subspan(nc, nc),
                     .r = m.rdata.subspan(2 * nc, nc), .qk = m.rdata.subspan(3 * nc, ns),
                     .main = m.idata.subspan(20, ns), .count = m.idata.subspan(20 + ns, nc),
                     .codes = m.idata.subspan(20 + ns + nc, entries), .molvol = molvol};
  const int32_t dim = m.ktderv < 10 ? 1 : m.nc;
  TMGROUPGAM(m.status, dim, m.nc, m.x, m.lng, m.dlngt, m.dlngx, gd, psi, dpsi, m.iwork, m.work, word(18));
  if (ktderv_d(m.ktderv) == 1)
    for (std::size_t i = 0; i < nc; ++i) m.diag[i] = m.dlngx[i * nc + i];
  for (std::size_t i = 0; i < nc; ++i) m.gex += m.x[i] * m.lng[i];
}

}  // namespace kvalfug
