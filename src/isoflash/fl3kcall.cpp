// The K-value evaluations, the equilibrium test of three phases and the
// warning message of the three-phase stages.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "isoflash/fl3phase.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"
#include "platform/units.h"

namespace isoflash {

int32_t FL3KCALC1(int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k, double t,
                  double p, int32_t option, std::span<int32_t> flags, int32_t kpass) {
  double zv = 0.0, zl = 0.0;
  int32_t pkgstat = 0, status = 0;
  // The carry-over words start afresh: 0, 1.0 and 1.0; the integer 1 asks
  // for the rigorous route.
  kvalfug::KCALC1(nc, nc, y, x, k, t, p, zv, zl, option, 0, 1, pkgstat, 1.0, 1.0, flags, kpass, status);
  return status;
}

void FL3LNPHIL(int32_t nc, std::span<double> lnphi) {
  const propmethods::RealVec w = kvalfug::kwork(kvalfug::kLnPhiL);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nc); ++i) lnphi[i] = i < w.size() ? w.get(i) : 0.0;
}

double FL3APART(int32_t nc, std::span<const double> feed, std::span<const double> y, std::span<const double> x1,
                std::span<const double> x2, std::span<double> k1, std::span<double> k2, double t, double p,
                std::span<int32_t> flags, int32_t kpass) {
  if (FL3K.kcalc1(nc, y, x1, k1, t, p, 12, flags, kpass) > 0 || FL3K.kcalc1(nc, y, x2, k2, t, p, 1012, flags, kpass) > 0)
    return std::nan("");
  const auto n = static_cast<std::size_t>(nc);
  double sy = 0.0, s1 = 0.0, s2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sy += y[i];
    s1 += x1[i];
    s2 += x2[i];
  }
  // A liquid holding a component at the stages' lower bound of its ratio
  // to the vapour (1e-15) holds less than the bound gives it: that
  // component is not tested in that liquid.
  constexpr double kClamped = 1e-14;
  double d = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(feed[i] > 0.0)) continue;
    for (const auto& [k, x, s] : {std::tuple{k1[i], x1[i], s1}, std::tuple{k2[i], x2[i], s2}}) {
      if (x <= kClamped * y[i]) continue;
      const double f = k * x * sy / (s * y[i]);
      if (!(f > 0.0)) return std::nan("");
      d = std::fmax(d, std::fabs(std::log(f)));
    }
  }
  return d;
}

void FL3WARN(std::string_view text, int32_t print, int32_t unit, std::string_view lead, std::size_t shown) {
  datamgr::MSGARGS.line = text;
  if (print > 0) {
    const auto len = static_cast<std::size_t>(std::max(datamgr::TRIMLEN(datamgr::MSGARGS.line.sv()), 0));
    platform::write_record(unit, std::string(lead) + std::string(datamgr::MSGARGS.line.sv().substr(0, std::min(len, shown))));
  }
  datamgr::ISSUEMSG(1000000213);
}

}  // namespace isoflash
