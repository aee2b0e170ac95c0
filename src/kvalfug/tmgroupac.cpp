// TMGROUPAC: the group-contribution method on the model argument list: Psi
// at T, then the activity coefficients; and the molar volumes of its
// free-volume form from the component data (GROUPMOLVOL).
#include <cstddef>
#include <vector>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmgroup.h"
#include "propmethods/transcomp.h"

namespace kvalfug {

void GROUPMOLVOL(std::span<double> v) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i + 1);
    const double mw = propmethods::compconst(propmethods::kCompMw, n), sg = propmethods::compconst(propmethods::kCompSg, n);
    v[i] = mw > 0.0 && sg > 0.0 ? mw / sg : -1.5e35;
  }
}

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
  if (m.work.size() < 7 * ns || m.iwork.size() < 2 * ns + nc * ns)
    KVFATAL("TMGROUPAC", "WORK AREAS TOO SHORT FOR THE SUBGROUPS");
  std::size_t entries = 0;
  for (std::size_t i = 0; i < nc; ++i) entries += static_cast<std::size_t>(m.idata[20 + ns + i]);
  // The free-volume form without volumes from the caller takes those of the component data.
  std::vector<double> own;
  if (word(18) == 4 && molvol.size() < nc) {
    own.resize(nc);
    GROUPMOLVOL(own);
    molvol = own;
  }
  const GroupData gd{.ns = word(12), .nm = word(13), .q = m.rdata.subspan(0, nc), .y = m.rdata.subspan(nc, nc),
                     .r = m.rdata.subspan(2 * nc, nc), .qk = m.rdata.subspan(3 * nc, ns),
                     .main = m.idata.subspan(20, ns), .count = m.idata.subspan(20 + ns, nc),
                     .codes = m.idata.subspan(20 + ns + nc, entries), .molvol = molvol};
  const int32_t dim = m.ktderv < 10 ? 1 : m.nc;
  TMGROUPGAM(m.status, dim, m.nc, m.x, m.lng, m.dlngt, m.dlngx, gd, psi, dpsi, m.iwork, m.work, word(18));
  if (ktderv_d(m.ktderv) == 1)
    for (std::size_t i = 0; i < nc; ++i) m.diag[i] = m.dlngx[i * nc + i];
  // G^E/RT and H^E/RT^2 = -d(G^E/RT)/dT: the kernel always gives d ln gamma/dT.
  // H^E is formed, not left 0, for the liquid enthalpy of the method takes it.
  for (std::size_t i = 0; i < nc; ++i) {
    m.gex += m.x[i] * m.lng[i];
    m.hex -= m.x[i] * m.dlngt[i];
  }
}

}  // namespace kvalfug
