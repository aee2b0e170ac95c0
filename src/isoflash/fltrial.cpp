// TRIALSUBST: successive substitution of a trial phase; TRIALPURE: its
// nearly pure starts.
#include "isoflash/fltrial.h"

#include <algorithm>
#include <cmath>

namespace isoflash {

namespace {

constexpr int32_t kTrialPasses = 60;  // successive substitutions of one trial
constexpr double kPure = 0.98;        // share of the key in a nearly pure trial

}  // namespace

double TRIALSUBST(std::vector<double>& big, std::vector<double>& w, double settled, const TrialGap& gap,
                  const std::function<bool(std::span<const double>)>& done) {
  const std::size_t n = big.size();
  w.assign(n, 0.0);
  std::vector<double> g(n, 0.0);
  double tm = 1e30;
  int32_t stalls = 0;
  for (int32_t pass = 0; pass < kTrialPasses; ++pass) {
    double sum = 0.0;
    for (double v : big) sum += v;
    if (!(sum > 0.0) || !std::isfinite(sum)) return 1e30;
    for (std::size_t i = 0; i < n; ++i) w[i] = big[i] / sum;
    if (!gap(w, g)) return 1e30;
    const double before = tm;
    tm = 1.0;
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(big[i] > 0.0)) continue;
      tm += big[i] * (std::log(big[i]) + g[i] - 1.0);
      change = std::max(change, std::fabs(g[i] + std::log(big[i])));
      big[i] = std::exp(std::min(-g[i], 500.0));
    }
    if (done(w)) break;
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
    if (z[i] > 0.0) w[i] = i == key ? kPure : (1.0 - kPure) / static_cast<double>(present - 1);
  return true;
}

}  // namespace isoflash
