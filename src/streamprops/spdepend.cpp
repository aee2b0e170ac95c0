// The correlations that build on other special properties of the method
// set: ring and aromatic indices, Ramsbottom carbon residue, luminometer
// number and net heating value.
#include <cmath>
#include <span>

#include "access/uomconvert.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "streamprops/mixgravity.h"
#include "streamprops/spblend.h"
#include "streamprops/spdistcorr.h"
#include "streamprops/spropblocks.h"

namespace streamprops {

namespace {

constexpr double kMissing = -1.5e35;

// The blended value of generic property propno of the loaded set (the smoke
// point by SPSMOKE); false when the set does not define it or its method
// gives no value (the dependent value starts missing, so a method that
// blending does not handle never feeds an undefined value).
bool dependent(int32_t propno, std::span<const double> x, int32_t nc, double& v) {
  int32_t ierr = 0;
  SPROPOPEN(1, ierr);
  if (ierr != 0) return false;
  int32_t basis = 0, notlinear = 0, method = 0, data = 0, data2 = 0;
  double r1 = 0.0, r2 = 0.0;
  SPROPFIND(1, propno, basis, notlinear, method, r1, r2, data, data2, ierr);
  if (ierr != 0) return false;
  v = kMissing;
  if (propno == 7)
    SPSMOKE(method, basis, x, data, nc, r1, r2, v);
  else
    SPBLENDGEN(propno, method, basis, x, data, nc, r1, r2, v);
  return v > -1e35;
}

// Sulfur content (weight per cent), 0 when the set has none.
double sulfur(std::span<const double> x, int32_t nc) {
  double s = 0.0;
  return dependent(5, x, nc, s) ? s : 0.0;
}

// sum x MW and sum x MW / SG over all components; both 0 when a present
// component has no positive weight or gravity.
void massvolume(std::span<const double> x, int32_t nc, double& mass, double& vol) {
  mass = vol = 0.0;
  for (int32_t i = 1; i <= nc; ++i) {
    const double z = x[static_cast<std::size_t>(i - 1)];
    if (z == 0.0) continue;
    const double mw = propmethods::compconst(propmethods::kCompMw, i);
    const double sg = propmethods::compconst(propmethods::kCompSg, i);
    if (!(mw > 0.0 && sg > 0.0)) {
      mass = vol = 0.0;
      return;
    }
    mass += z * mw;
    vol += z * mw / sg;
  }
}

}  // namespace

void SPRINGIDX(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  value = 0.0;
  if (method != 378) return;
  double t50 = 0.0, mass = 0.0, vol = 0.0;
  if (d86t50(x, nc, t50) != 0) return;
  massvolume(x, nc, mass, vol);
  if (!(mass > 0.0 && vol > 0.0)) return;
  SPRINGCORR(t50, mass / vol, sulfur(x, nc), value);
}

void SPAROMIDX(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  value = 0.0;
  if (method != 378) return;
  double ch = 0.0, t50 = 0.0, mass = 0.0, vol = 0.0, ri = 0.0;
  if (!dependent(41, x, nc, ch) || d86t50(x, nc, t50) != 0) return;
  massvolume(x, nc, mass, vol);
  if (!(mass > 0.0 && vol > 0.0)) return;
  SPRINGCORR(t50, mass / vol, sulfur(x, nc), ri);
  SPAROMCORR(ri, mass, ch, value);
}

void SPRAMSCARB(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  value = 0.0;
  double ccr = 0.0;
  if (method == 378 && dependent(39, x, nc, ccr)) value = ramscarb(ccr);
}

void SPLUMIN(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  value = 0.0;
  double sp = 0.0;
  if ((method == 373 || method == 378 || method == 387) && dependent(7, x, nc, sp) && sp > 0.0)
    value = luminometer(method, sp);
}

void SPNETHEAT(int32_t method, std::span<const double> x, int32_t nc, double& value) {
  double api = 0.0, va = 0.0, ax = 0.0, aa = 0.0, mass = 0.0, vol = 0.0;
  const int32_t fw = propmethods::THSETHEAD.fwpos;
  MIXGRAVITY(kMgApi, 1, nc, fw, x, api, va, ax, aa);
  massvolume(x, nc, mass, vol);
  const double w = fw > 0 && mass > 0.0
                       ? 100.0 * x[static_cast<std::size_t>(fw - 1)] * propmethods::compconst(propmethods::kCompMw, fw) / mass
                       : 0.0;
  const double nhv = method == 373 ? netheat(api, w, sulfur(x, nc)) : 0.0;
  value = accessif::UOMCONVERT(nhv, 28, 2, 1);
}

}  // namespace streamprops
