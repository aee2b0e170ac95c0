// STRMVECPROP: enthalpy, entropy and compressibility factor of a phase of a
// stream vector.
#include "flashdrv/strmvecprop.h"

#include <array>
#include <cmath>
#include <vector>

#include "access/uomconvert.h"
#include "addons/altwater.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmfind.h"
#include "flashdrv/uflsh.h"
#include "flashdrv/vecstream.h"
#include "isoflash/flset.h"
#include "numerics/flashtol.h"
#include "numerics/fuzzycmp.h"
#include "propmethods/liqdensity.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/nodataline.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapdensity.h"
#include "propmethods/vapenthalpy.h"
#include "simdb/probdims.h"

namespace flashdrv {
namespace {

constexpr double kGas = 8.314471;

double to5(double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 1, 5); }

// Whether the products of a flash carry the enthalpy of the vector: within
// half the tolerance the adiabatic flash holds its enthalpy to (relative),
// so that this flash's state is the one that flash settles on.
bool atenthalpy(const float* vec, const float* v, const float* l, const float* w) {
  const double h = vec[3], flashed = static_cast<double>(v[3]) + l[3] + w[3];
  return std::fabs(flashed - h) <= 0.5 * numerics::flashtol(3) * std::fabs(h);
}

// Whether the set a flash loaded flashes by the library's own route: the add-on
// package's flashes (of its K-value methods, or the electrolyte flash) solve
// an enthalpy their own way.
bool ownroute() {
  return addons::PKGWATERMODE != 1 && propmethods::METHPACKAGE(isoflash::flmethcode(1)) != 1;
}

// The phase composition of the vector after flashing it again at its own
// enthalpy and pressure; the overall composition x when the phase is absent.
// The vectors the exports pass come from a flash at their temperature, where
// the adiabatic flash starts and, meeting the enthalpy there, ends after
// repeating the same isothermal flash as a check: the isothermal flash at
// the vector's temperature is taken when it meets the enthalpy, the
// adiabatic flash otherwise. A vector that is wholly the phase asked (its
// words 5 and 6 name no other phase: a product of a flash) is that phase
// and is not flashed again, nor is one without the phase: a saturated
// phase (a dew or bubble point's) lies on the phase boundary, where its
// re-flash at the vector's single-precision T and P falls on either side
// of a band narrower than their rounding and can fail.
bool reflashed(int32_t phase, const float* vec, std::vector<double>& x) {
  using Vector = std::array<float, kVectorWords>;
  const double n = vec[0];
  const double share = phase == 1 ? (1.0 - vec[4]) * n : vec[4] * n;
  const bool whole = vec[5] == 0.0f && vec[4] == (phase == 1 ? 0.0f : 1.0f);
  if (!(share > 0.0) || whole) return true;
  Vector v{}, l{}, w{};
  std::array<float, kVectorComps> k{};
  int32_t st = 0;
  uflshset(vec, v.data(), l.data(), w.data(), k.data(), 1, st, vecset());
  if (st != kUflOk || !ownroute() || !atenthalpy(vec, v.data(), l.data(), w.data()))
    uflshset(vec, v.data(), l.data(), w.data(), k.data(), 3, st, vecset());
  if (st != kUflOk) return false;
  const Vector& product = phase == 1 ? v : l;
  if (!(product[0] > 0.0f)) return true;
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = product[10 + i] / share;
  return true;
}

// The compressibility factor P / (rho R T) of the composition x as the phase.
int32_t compressibility(int32_t phase, const float* vec, double total, double t, double p, double& z) {
  int32_t stream = 0, st = 0;
  const int32_t previous = vecstreamopen(vec, total, t, p, stream);
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  for (int32_t i = 1; i <= nc; ++i) setcv(phase == 1 ? Comp::Y : Comp::X, i, cv(Comp::Z, i));
  setrv(phase == 1 ? 19 : 25, 1.0);
  double rho = 0.0;
  if (phase == 1) {
    double rhod = 0.0, dryvf = 0.0, vf = 0.0;
    propmethods::VAPDENSITY(stream, rhod, rho, dryvf, vf, st);
  } else {
    double rhohc = 0.0, rhohw = 0.0, fdry = 0.0, ftot = 0.0, fl = 0.0;
    propmethods::LIQDENSITY(stream, rhohc, rho, rhohw, fdry, ftot, fl, st);
  }
  vecstreamclose(stream, previous);
  if (st >= 1 || !(rho > 0.0)) return kSvpDensity;
  z = p / (rho * kGas * t);
  return 0;
}

}  // namespace

void STRMVECPROP(int32_t property, int32_t phase, const float* vec, float& value, float& derivative,
                 int32_t& status) {
  propmethods::NODATANEWREQUEST();
  status = 0;
  value = derivative = 0.0f;
  if (property < 1 || property > 3) {
    status = kSvpBadProperty;
    return;
  }
  if (phase != 1 && phase != 2) {
    status = kSvpBadPhase;
    return;
  }
  double t = 0.0, p = 0.0;
  if (!vecinrange(vec, t, p)) {
    status = kSvpRange;
    return;
  }
  const double n = vec[0];
  if (numerics::FUZZYCMP(n, 0.0) == 0) return;
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  const double total = accessif::UOMCONVERT(n, 31, 5, 1);
  std::vector<double> x(static_cast<std::size_t>(nc));
  for (int32_t i = 0; i < nc; ++i) x[static_cast<std::size_t>(i)] = vec[10 + i] / n;
  if (property == 1) {
    double h = 0.0, dh = 0.0;
    int32_t st = 0;
    if (phase == 1) {
      double tt = t, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
      int32_t partial = 0;
      propmethods::VAPENTHALPY(nc, tt, p, x, h, dh, hw, dhw, z, 1, st, partial, dep);
    } else {
      std::vector<double> hl(static_cast<std::size_t>(nc));
      int32_t pflag = 0;
      propmethods::LiqEnthalpyOut o;
      propmethods::LIQENTHALPY(nc, t, p, x, 1, pflag, hl, o);
      h = o.h, dh = o.dhdt, st = o.status;
    }
    if (st >= 1) {
      status = kSvpMethod;
      return;
    }
    value = static_cast<float>(to5(total * h, 26) * 1000.0);
    derivative = static_cast<float>(to5(dh, 30));
  } else if (property == 2) {
    if (!reflashed(phase, vec, x)) {
      status = kSvpRange;
      return;
    }
    double s = 0.0, ds = 0.0, z = phase == 1 ? 1.0 : 0.0;
    int32_t st = 0;
    if (phase == 1 && propmethods::METHODCODES.vapentr.code > 0) {
      propmethods::VAPENTROPY(nc, t, p, x, s, ds, z, 0, 0, st);
    } else if (phase == 2 && propmethods::METHODCODES.liqentr.code > 0) {
      propmethods::LIQENTROPY(nc, t, p, x, s, ds, z, 0, 0, std::vector<int32_t>(static_cast<std::size_t>(nc), 0), st);
    }
    if (st >= 1 || s < -1e35) {
      status = kSvpMethod;
      return;
    }
    value = static_cast<float>(to5(s, 29) * n);
  } else {
    double z = 0.0;
    status = compressibility(phase, vec, total, t, p, z);
    if (status == 0) value = static_cast<float>(z);
  }
}

}  // namespace flashdrv
