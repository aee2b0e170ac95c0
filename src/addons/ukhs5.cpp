// UKHS5: the ammonia K-value demonstration (compact area): the ammonia
// correlation for the component numbered 16020020, K = 1 for the others.
#include <algorithm>
#include <cmath>

#include "addons/ukhsdemo.h"
#include "addons/useraddcom.h"
#include "simdb/convcomps.h"

namespace addons {

void UKHS5() {
  UserAdd50& c = USERADD50;
  if (!kvaluegate("UKHS5", 5)) return;
  ++c.iuwork[4];
  const int32_t n = std::clamp(c.ncuser, 0, kUserCompact);
  std::fill(c.ruser1, c.ruser1 + n, 1.0f);
  int32_t a = -1;
  for (int32_t i = 0; i < n; ++i)
    if (simdb::CONVCOMPS.library[static_cast<std::size_t>(i)] == 16020020) a = i;
  if (a < 0) {
    if (c.iuwork[4] <= 5) {
      userline(c.iuout, "");
      userline(c.iuout, "**WARNING-SPECIAL NH3 KS REQUESTED FOR SYSTEM WITH NONH3 IN COMP LIST");
      userline(c.iuout, "");
    }
    return;
  }
  const double tk = rankine(c.tuser) / 1.8;
  const double mmhg = psia(c.puser) / 14.6959 * 760.0;
  if (!(tk > 0.0) || !(mmhg > 0.0)) {
    c.iustat = 99;  // no absolute temperature or pressure: nothing to serve
    return;
  }
  const double k = std::exp(346.231 - 19183.6 / tk - 48.3307 * std::log(tk)) / mmhg;
  c.ruser1[a] = static_cast<float>(k);
  if (c.dtuser != 0.0f) c.ruser2[a] = static_cast<float>((19183.6 / (tk * tk) - 48.3307 / tk) * k);
}

}  // namespace addons
