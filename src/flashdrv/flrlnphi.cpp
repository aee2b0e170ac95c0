// FLRLNPHI: one phase's fugacity coefficients on the set's own route.
#include "flashdrv/flrlnphi.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"

namespace flashdrv {

namespace {

// The routes' component flags and a pure component's composition and
// coefficients, kept between calls.
std::vector<int32_t> FLAGS;
std::vector<double> PURE, PURELNPHI;

// The evaluation of w on the components of FLAGS.
bool evaluate(const FlashRArgs& a, bool liquid, std::span<const double> w, std::span<double> lnphi) {
  double z = 0.0;
  int32_t status = 0, numder = 0;
  if (liquid)
    kvalfug::FLCALC(a.ncl, w, lnphi, a.t, a.p, z, 0, FLAGS, 0, status, numder);
  else
    kvalfug::FVCALC(a.ncl, w, lnphi, a.t, a.p, z, 0, FLAGS, 0, status, numder);
  if (status != 0) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(a.ncv); ++i)
    if (FLAGS[i] > 0 && !std::isfinite(lnphi[i])) return false;
  return true;
}

}  // namespace

bool flrlnphi(const FlashRArgs& a, bool liquid, std::span<const double> w, std::span<double> lnphi) {
  const auto n = static_cast<std::size_t>(a.ncl), nv = static_cast<std::size_t>(a.ncv);
  FLAGS.assign(n, 0);
  for (std::size_t i = 0; i < nv; ++i) FLAGS[i] = a.z[i] > 0.0 ? 1 : 0;
  return evaluate(a, liquid, w, lnphi);
}

bool flrpureliquid(const FlashRArgs& a, std::size_t key, double& lnphi) {
  const auto n = static_cast<std::size_t>(a.ncl);
  if (key >= n) return false;
  FLAGS.assign(n, 0);
  PURE.assign(n, 0.0);
  PURELNPHI.assign(n, 0.0);
  FLAGS[key] = 1;
  PURE[key] = 1.0;
  if (!evaluate(a, true, PURE, PURELNPHI)) return false;
  lnphi = PURELNPHI[key];
  return true;
}

}  // namespace flashdrv
