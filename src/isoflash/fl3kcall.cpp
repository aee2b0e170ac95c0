// The K-value evaluations and the warning message of the three-phase stages.
#include <algorithm>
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

void FL3WARN(std::string_view text, int32_t print, int32_t unit, std::string_view lead, std::size_t shown) {
  datamgr::MSGARGS.line = text;
  if (print > 0) {
    const auto len = static_cast<std::size_t>(std::max(datamgr::TRIMLEN(datamgr::MSGARGS.line.sv()), 0));
    platform::write_record(unit, std::string(lead) + std::string(datamgr::MSGARGS.line.sv().substr(0, std::min(len, shown))));
  }
  datamgr::ISSUEMSG(1000000213);
}

}  // namespace isoflash
