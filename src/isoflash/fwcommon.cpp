// What the stages of the free-water flash share: their work state, their
// warning message and their K-value call.
#include <algorithm>
#include <cmath>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "isoflash/flalgos.h"
#include "isoflash/flfreew.h"
#include "platform/units.h"

namespace isoflash {

namespace {
constexpr int32_t kWarnMessage = 1000000213;
constexpr std::size_t kLineWidth = 115;
}  // namespace

FwState::FwState(std::size_t n) {
  for (auto* v : {&zc, &x, &y, &zw, &kxy, &kzy, &kxyold, &kzyold, &xkd, &xd, &yd, &zd}) v->assign(n, 0.0);
}

void fwissue(const TpFlashArgs& a, const std::string& text) {
  datamgr::MSGARGS.line = text;
  if (a.print > 0) platform::write_record(a.unit, " ** WARNING ** " + text.substr(0, kLineWidth));
  datamgr::ISSUEMSG(kWarnMessage);
}

void fwwarn(const TpFlashArgs& a, int32_t threshold, const std::string& text) {
  if (a.print >= threshold) fwissue(a, text);
}

bool fwkcalc(TpFlashArgs& a, std::span<double> y, std::span<double> x, int32_t koption, int32_t& kxfail) {
  int32_t kphase = 12, status = 0;
  kxfail = 0;
  FLALGOS.kcalc(a.ncomp, a.nflash, y, x, a.k, a.t, a.p, a.vaprec[0], a.liqrec[0], kphase, a.kvopt, koption, kxfail,
                a.kpass, status);
  const auto n = static_cast<std::size_t>(a.nflash);
  return status <= 0 && std::all_of(a.k.begin(), a.k.begin() + static_cast<std::ptrdiff_t>(n),
                                     [](double k) { return std::isfinite(k); });
}

}  // namespace isoflash
