// TBPD86SAT: TBP to D86 by saturating interval curves in F (curve method 3).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamprops/tbpd86.h"

namespace streamprops {

namespace {

double tof(double k) { return 1.8 * k - 459.67; }
double tok(double f) { return (f + 459.67) / 1.8; }

// D86 difference of a TBP difference d: passes through 0 at d = 0 and
// through H at d = U.
struct Saturating {
  double a, b, c, u, h;
  double operator()(double d) const {
    const double x = std::max(0.0, d / u);
    const double e = std::exp(-a * std::pow(x, b));
    const double ea = std::exp(-a);
    return h * (1.0 - e) / (1.0 + c * e) * (1.0 + c * ea) / (1.0 - ea);
  }
};
constexpr Saturating k1000{5.88454, 1.20742, 3.14662, 302.362, 138.614};
constexpr Saturating k3010{4.20575, 0.975162, 11.5521, 205.905, 180};
constexpr Saturating k5030{3.42273, 1.04625, 6.11187, 201.969, 180};
constexpr Saturating k7050{3.21785, 1.03877, 5.02694, 199.454, 180};
constexpr Saturating k9070{3.18565, 1.0088, 4.75996, 196.733, 180};
constexpr Saturating k10090{2.88141, 2.37676, -0.129528, 142, 100};

// TBP minus D86 at the 50 % point as a function of the D86 temperature x
// (F): 0 at 200 F, 120 at 900 F, rising by half the excess above.
double gap(double x) {
  if (x >= 900.0) return 120.0 + (x - 900.0) / 2.0;
  const double u = std::max(0.0, (x - 900.0) / (200.0 - 900.0));
  const double e = std::exp(-1.32939 * std::pow(u, 1.12663));
  const double ea = std::exp(-1.32939);
  return 120.0 - 120.0 * (1.0 - e) / (1.0 - 0.657521 * e) * (1.0 - 0.657521 * ea) / (1.0 - ea);
}

}  // namespace

void TBPD86SAT(TbpCurve tbp, D86Points d86) {
  const double t0 = tof(tbp[0]), t5 = tof(tbp[1]), t10 = tof(tbp[2]), t30 = tof(tbp[6]), t50 = tof(tbp[10]),
               t70 = tof(tbp[14]), t90 = tof(tbp[18]), t95 = tof(tbp[19]), t100 = tof(tbp[20]);
  // The 50 % point: t50 = x + gap(x) by secant steps of width 0.1 from 450 F.
  auto r = [&](double x) { return t50 - x - gap(x); };
  double x = 450.0, d50 = x, end = x;
  for (int it = 1; it <= 51; ++it) {
    d50 = x;
    const double r0 = r(x);
    if (std::fabs(r0) <= 0.001) {
      end = x + 0.2;
      break;
    }
    const double s = (r(x + 0.1) - r0) / 0.1;
    x = std::fabs(s) > 1e-10 ? x - r0 / s : x + 0.2;
    end = x;
  }
  const double d30 = d50 - k5030(t50 - t30), d10 = d30 - k3010(t30 - t10), d0 = d10 - k1000(t10 - t0);
  const double d70 = d50 + k7050(t70 - t50), d90 = d70 + k9070(t90 - t70), d100 = d90 + k10090(t100 - t90);
  const double d5 = d86place(t0, t5, t10, d0, d10), d95 = d86place(t100, t95, t90, d100, d90);
  const double f[9] = {d0, d5, d10, d30, d50, d70, d90, d95, d100};
  for (int i = 0; i < 9; ++i) d86[static_cast<std::size_t>(i)] = tok(f[i]);
  if (end > 900.0 || end < 200.0) {
    const int32_t cur = simdb::srcurrent(1).number;
    const datamgr::FText<12> id = cur > 0 ? simdb::ISRID(cur) : datamgr::FText<12>{};
    std::memcpy(datamgr::MSGARGS.line.sp().data(), id.sv().data(), 12);
    datamgr::ISSUEMSG(1040010013);
  }
}

}  // namespace streamprops
