// FLASVL: a single phase of the Gibbs flash labelled vapour or liquid from
// the mixture's pseudo-critical reduced vapour pressure.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "isoflash/gbtrace.h"
#include "isoflash/gibbsflash.h"
#include "propmethods/thsethead.h"
#include "streamprops/mixgravity.h"

namespace isoflash {

namespace {

// v(1..n) divided by its sum when the sum is neither 0 nor 1.
void normalise(int32_t n, std::span<double> v) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += v[static_cast<std::size_t>(i)];
  if (datamgr::FUZZYCMP2(s, 0.0) == 0 || datamgr::FUZZYCMP2(s, 1.0) == 0) return;
  for (int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] /= s;
}

}  // namespace

double gbreducedvp(double tr, double w) {
  if (tr > 1.0) return std::exp(std::min((-8.16249 - 31.6945 * w) * (1.0 / tr - 1.0), 50.0));
  const double lt = std::log(tr), t6 = std::pow(tr, 6);
  const double lnp = 5.92714 - 6.09648 / tr - 1.28862 * lt + 0.169347 * t6 +
                     w * (15.2518 - 15.6875 / tr - 13.4721 * lt + 0.43577 * t6);
  return lnp > -50.0 ? std::exp(lnp) : 0.0;
}

void FLASVL(int32_t unit, int32_t ncv, int32_t nc, int32_t print, std::span<const double> z, std::span<double> x,
            std::span<double> y, std::span<const double> k, double t, double p, double& ftotlq, double& fliqhc,
            double& fvapor) {
  const int32_t water = propmethods::THSETHEAD.fwpos;
  double tct = 0.0, pct = 0.0, w = 0.0, v = 0.0, a = 0.0, aa = 0.0;
  streamprops::MIXGRAVITY(streamprops::kMgTc, 1, ncv, water, z, tct, v, a, aa);
  streamprops::MIXGRAVITY(streamprops::kMgPc, 1, ncv, water, z, pct, v, a, aa);
  streamprops::MIXGRAVITY(streamprops::kMgOmega, 1, ncv, water, z, w, v, a, aa);
  if (print >= 1) GBLINE(unit, " FLASVL - TCT=%14.6e  PCT=%14.6e", tct, pct);
  const bool liquid = p / pct > gbreducedvp(t / tct, w);
  const auto n = static_cast<std::size_t>(nc);
  for (std::size_t i = 0; i < n; ++i) {
    if (liquid) {
      x[i] = z[i];
      y[i] = z[i] * k[i];
    } else {
      y[i] = z[i];
      x[i] = z[i] / std::max(k[i], 1e-10);
    }
  }
  normalise(nc, liquid ? y : x);
  fvapor = liquid ? 0.0 : 1.0;
  fliqhc = liquid ? 1.0 : 0.0;
  ftotlq = fliqhc;
  if (print >= 1) GBLINE(unit, " FLASVL - FVAPOR=%14.6e", fvapor);
}

}  // namespace isoflash
