// The kernels of the pair-parameter (110), corresponding-states mixture
// (211) and hard-sphere-chain (125, 126) methods called directly on the
// stored method data of a two-component test database.
#pragma once

#include <span>
#include <vector>

#include "kvalfug/tmhardsph.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/densadapt.h"
#include "propmethods/methoddata.h"
#include "propmethods/pairmethod.h"

namespace methodkernel {

// The pair-parameter kernel (110) at a level on the method data loaded
// last (binary constant, parameters, their square and cube roots).
inline void pair(int32_t level, int phase, double t, double p, const std::vector<double>& y,
                 propmethods::PairOut& out) {
  using propmethods::mdreals;
  const std::vector<int32_t> flags = {1, 1};
  propmethods::PAIRMETHOD(y, 2, level, phase, 0, flags, t, p,
                          {mdreals(1, 1), mdreals(2, 22), mdreals(24, 22), mdreals(46, 22)}, out);
}

// The corresponding-states mixture kernel (211) at a level on the method
// data loaded last: Z of the phase; HR/RT in hr.
inline double csmix(int32_t level, int phase, double t, double p, const std::vector<double>& y, double& hr) {
  using propmethods::mdreals;
  double z[2] = {0, 0};
  propmethods::CsMixOut out;
  out.z = z;
  int32_t st = 0;
  propmethods::CSMIXMETHOD(2, 6, 0, 0, level, phase, st, p, t, y,
                           {mdreals(1, 24), mdreals(25, 40), mdreals(65, 50),
                            mdreals(115, propmethods::METHODDATA.rdatalen - 114)},
                           211, out);
  hr = out.hr;
  return z[phase - 1];
}

// The residual properties of a method's kernel for methane and propane on
// the method data loaded last: Z, HR/RT and sum y ln phi (the latter only
// where the kernel gives fugacity coefficients).
struct Residual {
  double z = 0.0, hr = 0.0, glnphi = 0.0;
  bool haslnphi = false;
};
inline Residual residual(int code, int phase, double t, double p, const std::vector<double>& y) {
  using propmethods::mdreals;
  Residual r;
  std::vector<double> lnphi(2), dt(2), dp(2), ti(2), ri(2);
  if (code == 110) {
    propmethods::PairOut out;
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    pair(2, phase, t, p, y, out);
    r.hr = out.hr;
    pair(1, phase, t, p, y, out);
    r.z = out.z;
    r.haslnphi = true;
  } else if (code == 211) {
    r.z = csmix(2, phase, t, p, y, r.hr);
  } else {
    // Hard-sphere chains: eps or e (3 pairs), sigma (3 pairs), m (2), SAFT c (2).
    const std::vector<double> d = mdreals(1, propmethods::METHODDATA.rdatalen);
    const std::span<const double> ds(d);
    const bool saft = code == 125;
    std::vector<double> hs(6 * 3 + 4 + 4 + 9);
    const std::span<double> h(hs);
    const kvalfug::HscData data{ds.subspan(0, 3), ds.subspan(3, 3), ds.subspan(6, 2),
                                saft ? ds.subspan(8, 2) : std::span<const double>{}};
    const kvalfug::HscPairs pairs{h.subspan(0, 3), h.subspan(3, 3), h.subspan(6, 3),
                                  h.subspan(9, 3), h.subspan(12, 3), h.subspan(15, 3)};
    kvalfug::HscOut out;
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    out.dlnphidp = dp;
    out.ti = ti;
    out.ri = ri;
    const kvalfug::HscCall call{.t = t, .p = p, .nc = 2, .np = 3, .phase = phase, .level = 2, .y = y};
    if (saft) {
      kvalfug::TMHARDSPH(call, data, pairs, out, h.subspan(18));
    } else {
      kvalfug::TMHARDSPH2(call, data, pairs, out, h.subspan(18));
    }
    r.z = out.z;
    r.hr = out.hr;
    r.haslnphi = true;
  }
  if (r.haslnphi) r.glnphi = y[0] * lnphi[0] + y[1] * lnphi[1];
  return r;
}

}  // namespace methodkernel
