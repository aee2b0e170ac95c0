// TRIALSUBST: successive substitution of a trial phase; TRIALPURE: its
// nearly pure starts.
#include "isoflash/fltrial.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace isoflash {

namespace {

constexpr int32_t kTrialPasses = 60;  // successive substitutions of one trial

// The gaps and ln W of the passes, held from call to call (written before
// they are read in a call).
struct TrialWork {
  std::vector<double> g, lnw;
};
TrialWork TRIALWORK;

}  // namespace

double TRIALSUBST(std::vector<double>& big, std::vector<double>& w, double settled, const TrialGap& gap,
                  const std::function<bool(std::span<const double>)>& done, double floor) {
  const std::size_t n = big.size();
  TrialWork& s = TRIALWORK;
  w.assign(n, 0.0);
  s.g.assign(n, 0.0);
  s.lnw.assign(n, 0.0);
  // ln W, from the second pass on the exponent that formed W.
  for (std::size_t i = 0; i < n; ++i)
    if (big[i] > 0.0) s.lnw[i] = std::log(big[i]);
  double tm = 1e30;
  int32_t stalls = 0;
  for (int32_t pass = 0; pass < kTrialPasses; ++pass) {
    double sum = 0.0;
    for (double v : big) sum += v;
    if (!(sum > 0.0) || !std::isfinite(sum)) return 1e30;
    for (std::size_t i = 0; i < n; ++i) w[i] = big[i] / sum;
    if (!gap(w, s.g)) return 1e30;
    const double before = tm;
    tm = 1.0;
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(big[i] > 0.0)) continue;
      tm += big[i] * (s.lnw[i] + s.g[i] - 1.0);
      change = std::max(change, std::fabs(s.g[i] + s.lnw[i]));
      s.lnw[i] = std::min(-s.g[i], 500.0);
      big[i] = std::exp(s.lnw[i]);
    }
    if (done(w) || tm < floor) break;
    if (!(tm < before - settled)) ++stalls;
    if (change < settled || stalls >= 3) break;
  }
  return tm;
}

bool TRIALPURE(std::span<const double> z, std::size_t key, std::vector<double>& w) {
  std::size_t present = 0;
  for (double v : z) present += v > 0.0 ? 1 : 0;
  if (!(z[key] > 0.0) || present < 2) return false;
  w.assign(z.size(), 0.0);
  for (std::size_t i = 0; i < z.size(); ++i)
    if (z[i] > 0.0) w[i] = i == key ? kTrialPure : (1.0 - kTrialPure) / static_cast<double>(present - 1);
  return true;
}

}  // namespace isoflash
