// FLENTHALPY and FLENTROPY: the phase properties of the current stream.
#include "flashdrv/flphaseprops.h"

#include <vector>

#include "flashdrv/flstream.h"
#include "numerics/fuzzycmp.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/thsethead.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/wprop.h"
#include "simdb/probdims.h"

namespace flashdrv {
namespace {

// Water property requests of WPROP: 2 enthalpy, 3 entropy; phase 2 liquid.
constexpr int32_t kWaterEnthalpy = 2, kWaterEntropy = 3, kWaterLiquid = 2;

int32_t ncomp() { return simdb::probdim(simdb::kPdComponents); }

std::vector<double> composition(Comp c) {
  std::vector<double> v(static_cast<std::size_t>(ncomp()));
  for (int32_t i = 1; i <= ncomp(); ++i) v[static_cast<std::size_t>(i - 1)] = cv(c, i);
  return v;
}

// Free water is on: the set has a free-water position.
int32_t fwpos() { return propmethods::THSETHEAD.fwpos; }

// The water partial pressure (1 - x_w) P of the free water, x_w the water
// fraction of the hydrocarbon liquid.
double waterpressure(double p) { return (1.0 - cv(Comp::X, fwpos())) * p; }

// The molar value of the stream: sum / R11, or the sum when R11 is 0.
double permole(double sum) {
  const double total = rv(11);
  return numerics::FUZZYCMP(total, 0.0) == 0 ? sum : sum / total;
}

}  // namespace

void FLENTHALPY(int32_t& status) {
  status = 0;
  const double t = rv(1), p = rv(2), vf = rv(19), lf = rv(25), wf = rv(14), total = rv(11);
  for (int k : {15, 26, 28, 20, 22, 32, 34, 36, 38, 17, 18}) setrv(k, 0.0);
  const int32_t nc = ncomp();
  double sum = 0.0;
  if (lf > 0.0) {
    // One liquid: its enthalpy and, with free water, the water's from the same call.
    const std::vector<double> x = composition(Comp::X);
    std::vector<double> hl(static_cast<std::size_t>(nc));
    int32_t pflag = 0;
    propmethods::LiqEnthalpyOut o;
    propmethods::LIQENTHALPY(nc, t, p, x, 1, pflag, hl, o);
    setrv(26, o.h);
    setrv(28, o.dhdt);
    if (fwpos() > 0) {
      setrv(15, o.hw);
      setrv(17, o.dhwdt);
    }
    sum += lf * o.h * total;
  } else if (fwpos() > 0 && wf > 0.0) {
    double h = 0.0, cp = 0.0;
    propmethods::WPROP(kWaterEnthalpy, 0, t, waterpressure(p), h, cp, kWaterLiquid, 0, 0, 0, 0.0);
    setrv(15, h);
    setrv(17, cp);
  }
  if (fwpos() > 0 && wf > 0.0) sum += wf * rv(15) * total;
  if (vf > 0.0) {
    const std::vector<double> y = composition(Comp::Y);
    double tt = t, h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = rv(3), dep = 0.0;
    int32_t st = 0, partial = 0;
    propmethods::VAPENTHALPY(nc, tt, p, y, h, dh, hw, dhw, z, 1, st, partial, dep);
    if (st != 0) status = st;
    setrv(20, h);
    setrv(22, dh);
    sum += vf * h * total;
  }
  setrv(12, permole(sum));
}

void FLENTROPY(int32_t& status) {
  status = 0;
  const double t = rv(1), p = rv(2), vf = rv(19), lf = rv(25), wf = rv(14), total = rv(11);
  const int32_t nc = ncomp();
  double sum = 0.0;
  for (int k : {16, 21, 27}) setrv(k, 0.0);
  if (lf > 0.0) {
    const std::vector<double> x = composition(Comp::X);
    double s = 0.0, ds = 0.0, z = rv(4);
    int32_t st = 0;
    propmethods::LIQENTROPY(nc, t, p, x, s, ds, z, 0, 0, std::vector<int32_t>(static_cast<std::size_t>(nc), 0), st);
    setrv(27, s);
    sum += lf * s * total;
  }
  if (vf > 0.0) {
    const std::vector<double> y = composition(Comp::Y);
    double s = 0.0, ds = 0.0, z = rv(3);
    int32_t st = 0;
    propmethods::VAPENTROPY(nc, t, p, y, s, ds, z, 0, 0, st);
    setrv(21, s);
    sum += vf * s * total;
  }
  if (fwpos() > 0 && wf > 0.0) {
    double s = 0.0, d = 0.0;
    propmethods::WPROP(kWaterEntropy, 0, t, waterpressure(p), s, d, kWaterLiquid, 0, 0, 0, 0.0);
    setrv(16, s);
    sum += wf * s * total;
  }
  // The sum itself when R11 is 0, as the enthalpy does: no division by zero.
  setrv(13, permole(sum));
}

}  // namespace flashdrv
