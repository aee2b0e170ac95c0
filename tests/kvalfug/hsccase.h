// A hard-sphere-chain case for the tests: method data of a mixture, the
// caller's pair arrays and record area, and one kernel call at T, P, y.
// Segment parameters of the SAFT of Huang and Radosz (Ind. Eng. Chem. Res. 29
// (1990) 2284, pure-component table) converted to the kernels' units.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "kvalfug/hsckern.h"
#include "kvalfug/tmhardsph.h"

namespace kvtest {

// One row of the published table: segments m, segment volume v00 (cm3 per mol
// of segments), u0/k (K), e/k (K) of u/k = (u0/k)(1 + e/(kT)).
struct HrSaft {
  double m, v00, u0, e;
};
inline constexpr HrSaft kMethane{1.0, 21.576, 190.29, 1.0};
inline constexpr HrSaft kPropane{2.696, 13.457, 193.03, 10.0};
inline constexpr HrSaft kButane{3.458, 12.599, 195.11, 10.0};
inline constexpr HrSaft kHexane{4.724, 12.475, 202.72, 10.0};

inline constexpr double kTau = 0.74048;            // close packing of the published table
inline constexpr double kAvogadro = 6.02214076e23;  // 1/mol
// Segment diameter in units of 4 A: v00 = (pi NA/(6 tau)) sigma^3.
inline double hrsigma4(double v00) {
  return std::cbrt(6.0 * kTau * v00 * 1e24 / (std::numbers::pi * kAvogadro)) / 4.0;
}

struct HscCase {
  bool saft;
  int nc, np;
  std::vector<double> d1, sigma, m, c, b, tb, ttb, e, te, tte, rec;
  std::vector<double> lnphi, dlnphidt, dlnphidp, dlnphidn, dnzdn, ti, ri;
  kvalfug::HscOut out;

  HscCase(bool is_saft, int n)
      : saft(is_saft), nc(n), np(n * (n + 1) / 2), d1(np), sigma(np), m(n), c(n), b(np), tb(np), ttb(np), e(np),
        te(np), tte(np), rec(4 + 2 * n + 3 * np), lnphi(n), dlnphidt(n), dlnphidp(n), dlnphidn(n * n), dnzdn(n),
        ti(n), ri(n) {}

  // SAFT from the published rows as the builder stores them: e_ii = u0/k and
  // c_i = e/k; cross energies the geometric mean, cross sizes the mean.
  static HscCase hr(const std::vector<HrSaft>& rows) {
    HscCase h(true, static_cast<int>(rows.size()));
    for (int i = 0; i < h.nc; ++i) {
      h.m[i] = rows[i].m;
      h.c[i] = rows[i].e;
      for (int j = 0; j <= i; ++j) {
        const int p = kvalfug::hscpair(i, j);
        h.d1[p] = std::sqrt(rows[i].u0 * rows[j].u0);
        h.sigma[p] = 0.5 * (hrsigma4(rows[i].v00) + hrsigma4(rows[j].v00));
      }
    }
    return h;
  }

  void reset_area() {
    for (double& v : rec) v = 0.0;
  }

  const kvalfug::HscOut& run(double t, double p, const std::vector<double>& y, int phase, int level) {
    out = kvalfug::HscOut{};
    out.lnphi = lnphi;
    out.dlnphidt = dlnphidt;
    out.dlnphidp = dlnphidp;
    out.dlnphidn = dlnphidn;
    out.dnzdn = dnzdn;
    out.ti = ti;
    out.ri = ri;
    const kvalfug::HscCall call{.t = t, .p = p, .nc = nc, .np = np, .phase = phase, .level = level, .y = y};
    const kvalfug::HscData data{d1, sigma, m, c};
    const kvalfug::HscPairs pairs{b, tb, ttb, e, te, tte};
    if (saft) {
      kvalfug::TMHARDSPH(call, data, pairs, out, rec);
    } else {
      kvalfug::TMHARDSPH2(call, data, pairs, out, rec);
    }
    return out;
  }
};

}  // namespace kvtest
