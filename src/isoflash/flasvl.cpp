// FLASVL: a single phase of the Gibbs flash labelled vapour or liquid from
// the mixture's pseudo-critical reduced vapour pressure.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "isoflash/gbtrace.h"
#include "isoflash/flmixprs.h"
#include "isoflash/gibbsflash.h"
#include "numerics/vecnormchk.h"
#include "propmethods/thsethead.h"
#include "streamprops/mixgravity.h"

namespace isoflash {

// Compares P / PCT with the reduced vapour pressure that FLREDPVAP gives at T / TCT: above it the
// feed is all liquid, otherwise, equality included, all vapour. The phase present takes z
// unchanged, and the K-values give the other, of no amount, its composition. The three fractions
// leave as exactly 0 or 1.
void FLASVL(int32_t unit, int32_t ncv, int32_t nc, int32_t print, std::span<const double> z, std::span<double> x,
            std::span<double> y, std::span<const double> k, double t, double p, double& ftotlq, double& fliqhc,
            double& fvapor) {
  const int32_t water = propmethods::THSETHEAD.fwpos;
  double tct = 0.0, pct = 0.0, w = 0.0, v = 0.0, a = 0.0, aa = 0.0;
  streamprops::MIXGRAVITY(streamprops::kMgTc, 1, ncv, water, z, tct, v, a, aa);
  streamprops::MIXGRAVITY(streamprops::kMgPc, 1, ncv, water, z, pct, v, a, aa);
  streamprops::MIXGRAVITY(streamprops::kMgOmega, 1, ncv, water, z, w, v, a, aa);
  if (print >= 1) GBLINE(unit, " FLASVL - TCT=%14.6e  PCT=%14.6e", tct, pct);
  const bool liquid = p / pct > FLREDPVAP(t / tct, w);
  const auto n = static_cast<std::size_t>(nc);
  for (std::size_t i = 0; i < n; ++i) {
    if (liquid) {
      x[i] = z[i];
      y[i] = z[i] * k[i];
    } else {
      y[i] = z[i];
      // The floor keeps a zero K from dividing: z 0.2 with K 0 gives 2e9.
      x[i] = z[i] / std::max(k[i], 1e-10);
    }
  }
  // Only the derived phase needs this: its z K or z / K need not sum to 1.
  numerics::VECNORMCHK(nc, liquid ? y : x);
  fvapor = liquid ? 0.0 : 1.0;
  fliqhc = liquid ? 1.0 : 0.0;
  ftotlq = fliqhc;
  if (print >= 1) GBLINE(unit, " FLASVL - FVAPOR=%14.6e", fvapor);
}

}  // namespace isoflash
