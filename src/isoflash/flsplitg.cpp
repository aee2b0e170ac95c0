// FLSPLITG: the Gibbs energy of a T-P flash answer's hydrocarbon phases on
// the Gibbs flash's cubic, by which the answer checks weigh two answers.
#include <cmath>
#include <vector>

#include "isoflash/gbeos.h"
#include "isoflash/gibbsflash.h"
#include "isoflash/tpflash.h"

namespace isoflash {

namespace {

// G/RT a mole of the phase w: sum w_i (ln w_i + ln phi_i(w)) on the root of
// lower Gibbs energy, w normalised; not a number when the cubic cannot
// evaluate it.
double phasegibbs(const TpFlashArgs& a, std::span<const double> w) {
  const auto n = static_cast<std::size_t>(a.nflash);
  std::vector<double> lnphi(n);
  double zf = 0.0, sum = 0.0, g = 0.0;
  int32_t status = 0;
  EOSPHASE(a.nflash, 1, 0, status, a.t, a.p, zf, w, lnphi, {});
  if (status != 0) return std::nan("");
  for (std::size_t i = 0; i < n; ++i) sum += w[i];
  for (std::size_t i = 0; i < n; ++i)
    if (w[i] > 0.0) g += w[i] / sum * (std::log(w[i] / sum) + lnphi[i]);
  return g;
}

}  // namespace

double FLSPLITG(const TpFlashArgs& a) {
  GBKRESET();
  double g = 0.0;
  if (a.fvapor > 0.0) g += a.fvapor * phasegibbs(a, a.y);
  if (a.fliqhc > 0.0) g += a.fliqhc * phasegibbs(a, a.x);
  GBKRESET();
  return g;
}

}  // namespace isoflash
