// The vapour-fraction flash's finish on temperature: where the search on
// enthalpy cannot settle its bracket, T-P flashes between the temperatures
// of the flashes that bracket the target.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "flashdrv/dbgfile.h"
#include "flashdrv/fracfl.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/uflsh.h"

namespace flashdrv {

bool FRACTFINISH(int32_t debug, double target, double tol, int32_t limit, FracPoint a, FracPoint b,
                 const float* feed, float* vapour, float* liquid, float* water, float* compvals, int32_t& flashes) {
  std::array<float, kVectorWords> tp{};
  std::copy(feed, feed + kVectorWords, tp.begin());
  // False position on temperature, the end kept twice in a row having its
  // error halved (Illinois).
  int kept = 0;
  for (int32_t k = 0; k < limit; ++k) {
    double t = b.t - b.e * (b.t - a.t) / (b.e - a.e);
    if (!((t - a.t) * (t - b.t) < 0.0)) t = 0.5 * (a.t + b.t);
    tp[1] = static_cast<float>(t);
    // The vectors hold single-precision temperatures: a bracket that no
    // such temperature splits is settled as far as they go.
    if (tp[1] == static_cast<float>(a.t) || tp[1] == static_cast<float>(b.t)) return false;
    int32_t st = 0;
    uflshset(tp.data(), vapour, liquid, water, compvals, 1, st, vecset());
    ++flashes;
    if (st != kUflOk) return false;
    const double e = target - vapour[0] / feed[0];
    if (debug > 0) dbgtext("T-P Iter = ", std::to_string(flashes) + " Error = " + dbgnumber(e));
    // A split of unequal fugacities answers nothing: the search goes on
    // to the temperatures beside it.
    if (std::fabs(e) <= tol && FRACSPLITEQUAL(vapour, liquid)) return true;
    const FracPoint at{t, e};
    if ((e > 0.0) == (a.e > 0.0)) {
      a = at;
      if (kept == 1) b.e /= 2.0;
      kept = 1;
    } else {
      b = at;
      if (kept == 2) a.e /= 2.0;
      kept = 2;
    }
  }
  return false;
}

}  // namespace flashdrv
