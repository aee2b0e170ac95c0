// CSHCOMP with the petroleum-fraction enthalpy correlations.
#include "propmethods/cshcomp.h"

#include <cmath>
#include <vector>

#include "kvalfug/chaoseader.h"
#include "propmethods/csdep.h"

namespace propmethods {

namespace {

constexpr double kR = 8.314471;

// Cp(t) = A t^2 + B t + C, Btu/(lb F), by Watson factor.
struct CpRow {
  double kw, a, b, c;
};
// Rows must ascend in kw without repeats: CPINTEGRAL stops at the first larger kw and divides by
// the gap between neighbours.
constexpr CpRow kCpRows[] = {
    {10.0, -1.667e-07, 0.00056333, 0.22},  {10.5, -1.431e-07, 0.00057417, 0.244},
    {11.0, -1.583e-07, 0.00063167, 0.258}, {11.5, -1.694e-07, 0.00066667, 0.279},
    {11.8, -1.53e-07, 0.00064886, 0.298},  {12.0, -1.556e-07, 0.000635, 0.322},
    {12.5, -1.583e-07, 0.00062, 0.356},    {13.0, -1.653e-07, 0.00062917, 0.364},
};

}  // namespace

// Takes t in K and gives lambda in kcal/kmol; at t <= 0 or NaN it returns 2 and leaves lambda
// untouched.
int32_t LATENTHEAT(double t, double& lambda) {
  if (!(t > 0.0)) return 2;
  lambda = t * (8.75 + 1.98721 * std::log(t));
  return 0;
}

int32_t CPINTEGRAL(double m, double& dh, double& cp, double t1, double t2, double kw) {
  constexpr int n = sizeof(kCpRows) / sizeof(kCpRows[0]);
  const double f1 = 1.8 * t1 - 459.67, f2 = 1.8 * t2 - 459.67;
  int j = n - 1;
  // Finds the upper row of the bracket: kw = 11.9 takes rows 11.8 and 12.0 with w = 0.5. Below 10
  // or from 13 up, the end pair extrapolates.
  for (int r = 1; r < n; ++r)
    if (kCpRows[r].kw > kw) {
      j = r;
      break;
    }
  const CpRow& lo = kCpRows[j - 1];
  const CpRow& hi = kCpRows[j];
  const double w = (kw - lo.kw) / (hi.kw - lo.kw);
  auto cpat = [](const CpRow& r, double f) { return r.a * f * f + r.b * f + r.c; };
  auto integ = [&](const CpRow& r) {
    return (f2 - f1) * (r.a * (f1 * f1 + f1 * f2 + f2 * f2) / 3.0 + r.b * (f1 + f2) / 2.0 + r.c);
  };
  cp = m * (cpat(lo, f2) + w * (cpat(hi, f2) - cpat(lo, f2)));
  dh = m * (integ(lo) + w * (integ(hi) - integ(lo))) / 1.8;
  return 0;
}

// Integrates the liquid cp from 32 F, up to t for a liquid but only to tb for a vapour, which then
// adds the latent heat and the vapour cp integral from tb to t. CPINTEGRAL replaces the liquid cp
// on that path. Sums stay in kcal until the final factor turns them into kJ.
int32_t PETLIQENTH(double m, double& cp, double& h, int32_t phase, double sg, double tb, double t, double kw) {
  const double a = 0.0004075 - 0.000153 * sg, b = 0.6811 - 0.308 * sg, c = (0.055 * kw + 0.35) * m;
  const double f = 1.8 * (phase == 1 ? tb : t) - 459.67;
  cp = (2.0 * a * f + b) * c;
  h = ((f + 32.0) * a + b) * (f - 32.0) * c / 1.8;
  if (phase == 1) {
    double lambda = 0.0;
    if (LATENTHEAT(tb, lambda) == 0) h += lambda;
    double dh = 0.0;
    CPINTEGRAL(m, dh, cp, tb, t, kw);
    h += dh;
  }
  h *= 4.1868;
  cp *= 4.1868;
  return 0;
}

void CSHCOMP(const CsHcompIn& in, double& d1, double& d2, std::span<double> cp, std::span<double> h,
             std::span<double> work, int32_t& status) {
  const int32_t nc = in.nc;
  const auto n = static_cast<std::size_t>(nc);
  status = 0;
  std::fill(work.begin(), work.end(), 0.0);
  d1 = d2 = 0.0;
  auto sec = [&](int s) { return in.extra.subspan(static_cast<std::size_t>(s) * n, n); };
  for (std::size_t i = 0; i < n; ++i) {
    if (in.libnum[i] < 1) {
      status = PETLIQENTH(in.mw[i], cp[i], h[i], in.phase, sec(3)[i], sec(4)[i], in.t, sec(2)[i]);
    } else {
      h[i] = in.hig[i];
      cp[i] = in.cpig[i];
    }
  }
  // A vapour's departure is one mixture value in d1 and d2, leaving h and cp without it; a liquid
  // keeps both at 0 and corrects each component instead.
  if (in.phase == 1) {
    double wm = 0.0, pr = 0.0, tr = 0.0;
    CSDEPARTURE(1, nc, in.code, in.rdata, in.k, in.x, in.t, in.p, wm, pr, tr, d1, d2, status);
    return;
  }
  if (work.size() < 4 * n) {
    status = 2;
    return;
  }
  const auto w1 = work.subspan(0, n), w2 = work.subspan(n, n), w3 = work.subspan(2 * n, n),
             w4 = work.subspan(3 * n, n);
  std::vector<double> unused(n);
  kvalfug::CSPHI0COEF(status, nc, in.p, in.t, w1, w2, w3, unused, in.rdata.subspan(2 * n, n),
                      in.rdata.subspan(n, n), in.rdata.subspan(0, n), in.types, 0);
  double one = 0.0;
  kvalfug::REGSOLACT(status, 1, nc, in.t, in.x, w1, w4, std::span<double>(&one, 1), sec(0), 6, sec(1));
  const double t = in.t;
  for (std::size_t i = 0; i < n; ++i) {
    // PETLIQENTH already gave these components a liquid enthalpy, so a departure here would count
    // twice.
    if (in.libnum[i] < 1) continue;
    // H - Hig = -R T^2 d(ln)/dT. Differentiating the w2 part gives both cp terms below; w4 adds
    // none, which holds while T^2 w4 does not vary with T.
    h[i] -= (w2[i] + w4[i]) * kR * t * t;
    cp[i] -= (t * w3[i] + 2.0 * w2[i]) * kR * t;
  }
}

}  // namespace propmethods
