// The conversion steps of STMTBP: D86, observed D86, TBP at 10 mmHg, D1160
// and simulated distillation.
#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/splinecoef.h"
#include "addons/pkgcalls.h"
#include "streamprops/stmtbpbuild.h"
#include "streamprops/tbpd86.h"

namespace streamprops {

namespace {

// Maxwell-Bonnell factor of 10 mmHg.
constexpr double kX10 = (5.994296 - 0.972546) / (2663.129 - 95.76);

// The curve from the spline through (knots, values) at the 21 grid fractions.
template <std::size_t N>
void spline21(const std::array<double, N>& knots, const std::array<double, N>& values, std::span<double> curve) {
  // Grid fractions 0 and 1 lie outside the end knots, so those two points come from beyond the
  // knots' range.
  std::array<double, N> m{};
  std::array<double, 21> out{};
  numerics::SPLINECOEF(knots, values, m, kTbpGrid, out, {}, {}, 0, 0);
  std::copy(out.begin(), out.end(), curve.begin());
}

// The nine knots of the D86 and D1160 points.
std::array<double, 9> knots9(const StmTbp& a) {
  // The end knots are the middles of the first B and the last 1 - A: B = 0.01 and A = 0.98 give
  // 0.005 and 0.99. The limits usable sets on B and A keep them strictly outside 0.05 and 0.95.
  return {std::min(a.b / 2.0, 0.05), 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, std::max(0.95, (1.0 + a.a) / 2.0)};
}

// The nine points 0, 5, 10, 30, 50, 70, 90, 95, 100 % of a 21-point curve.
constexpr std::array<std::size_t, 9> kNine{0, 1, 2, 6, 10, 14, 18, 19, 20};

// D1160 minus-TBP interval functions at 10 mmHg (F).
double g1160(double d) { return d <= 77.45 ? (0.0018628663 * d + 0.75769771) * d : 1.0714668 * d - 12.857602; }
// Serves the 0 to 10 % interval, g1160 the two intervals from 10 to 50 %. The upper two branches
// meet at about 110 F for d = 128.
double h1160(double d) {
  if (d <= 72.0) return (0.0022249545 * d + 0.42326066) * d;
  if (d < 128.0) return (0.00962315 * d - 0.7063625) * d + 42.7487;
  return 1.818182 * d - 122.7273;
}

}  // namespace

bool tbpd86step(StmTbp& a, int32_t m) {
  // Refused before curve is touched, so the caller's curve survives a failed conversion.
  if (m == 5 || m > 6 || (m == 4 && !addons::PKGPRESENT(addons::PkgEntry::CURVEFITHOOK))) return false;
  std::array<double, 21> tbp{};
  std::copy_n(a.curve.begin(), 21, tbp.begin());
  std::array<double, 9> d86{};
  const TbpCurve curve(a.curve.first<21>());
  switch (m) {
    case 1: TBPD86POLY(curve, d86); break;
    case 2:
      a.curve[0] = TBPHELD.avg1;
      TBPD86PWR(curve, d86);
      D86IP(a.b, a.a, kTbpGrid, curve, TBPHELD.avg1, TBPHELD.lastnbp, a.print, a.unit, d86);
      break;
    case 3: TBPD86SAT(curve, d86); break;
    case 4: TBPD86FIT(curve, d86); break;
    default: TBPD86INT(curve, d86); break;
  }
  spline21(knots9(a), d86, a.curve);
  if (m == 1 || m == 3) {
    // Where neighbouring TBP points agree to one part in a million (0.0004 K at 400 K), the result
    // is made flat as well. Both loops run outward from the 45 % point so that a value carries
    // along a whole plateau.
    auto flat = [&](std::size_t i) { return std::fabs(tbp[i] - tbp[i + 1]) / tbp[i] <= 1e-6; };
    for (std::size_t i = 9; i-- > 0;)
      if (flat(i)) a.curve[i] = a.curve[i + 1];
    for (std::size_t i = 9; i < 20; ++i)
      if (flat(i)) a.curve[i + 1] = a.curve[i];
  }
  return true;
}

void tbpobserved(StmTbp& a) {
  for (std::size_t i = 0; i < 21; ++i) {
    const double t = 1.8 * a.curve[i] - 459.67;
    if (t <= 475.0) continue;
    // Solve s + 10^e(s) = t, e(s) = min(0.00473 s - 1.587, 30).
    double s = (t + 475.0) / 2.0;
    // Capping the exponent at 30 keeps the power finite. An observed reading of 500 F settles at
    // about 494.4 F.
    for (int it = 0; it < 20; ++it) {
      const double p = std::pow(10.0, std::min(0.00473 * s - 1.587, 30.0));
      const double step = (s - t + p) / (1.0 + 0.00473 * p);
      s -= step;
      if (std::fabs(step / s) < 1e-4) break;
    }
    // A solution at or below the 475 F limit is dropped and the point keeps its value.
    if (s <= 475.0) s = t;
    a.curve[i] = (s + 459.67) / 1.8;
  }
}

void tbp10mm(StmTbp& a) {
  for (std::size_t i = 0; i < 21; ++i) {
    // Reading saved rather than curve discards the D86 conversions run earlier on the chain, so a
    // held curve needs saved from its own build. 500 K becomes about 372.1 K.
    const double r = 1.8 * a.saved[i];
    a.curve[i] = r / (kX10 * (748.1 - 0.2145 * r) + 0.0002867 * r) / 1.8;
  }
}

void tbpd1160(StmTbp& a) {
  std::array<double, 9> p{};
  // The curve is already D1160 at 10 mmHg here, so only the pressure conversion remains.
  if (a.iflag == 5 && a.jflag == 6) {
    for (std::size_t i = 0; i < 9; ++i) p[i] = a.curve[kNine[i]];
  } else {
    const auto& t = a.curve;
    p[4] = t[10];
    p[5] = t[14];
    p[6] = t[18];
    p[8] = t[20];
    // Points below 50 % are built downward, each from the one above, so the order matters. A 30 K
    // gap is 54 F, shrinks to about 46.3 F and puts the 30 % point 25.7 K below the 50 % point.
    p[3] = p[4] - g1160(1.8 * (t[10] - t[6])) / 1.8;
    p[2] = p[3] - g1160(1.8 * (t[6] - t[2])) / 1.8;
    p[0] = p[2] - h1160(1.8 * (t[2] - t[0])) / 1.8;
    p[1] = d86place(t[0], t[1], t[2], p[0], p[2]);
    p[7] = d86place(t[20], t[19], t[18], p[8], p[6]);
  }
  if (a.jflag == 6)
    for (double& v : p) {
      const double r = 1.8 * v;
      // This is the exact inverse of the formula in tbp10mm.
      v = 748.1 * kX10 * r / (0.2145 * kX10 * r - 0.0002867 * r + 1.0) / 1.8;
    }
  tbplower(p);
  spline21(knots9(a), p, a.curve);
  // Repeated because the spline can bring points down to or below the first one again.
  tbplower(a.curve.first(21));
}

void tbpsimdist(StmTbp& a) {
  constexpr std::array<std::size_t, 8> kEight{1, 2, 6, 10, 14, 18, 19, 20};
  std::array<double, 8> tbp{}, sd{};
  for (std::size_t i = 0; i < 8; ++i) tbp[i] = a.curve[kEight[i]];
  const double d = 1.8 * (a.curve[2] - a.curve[0]);
  // Without a positive gap the power would be undefined, so c is 0; a 20 K gap gives about 24.8 K.
  // It is computed before spline21 overwrites curve.
  const double c = d > 0.0 ? std::pow(d / 0.15779, 1.0 / 1.4296) / 1.8 : 0.0;
  SDTBPCONV(1, sd, tbp);
  const std::array<double, 8> knots{0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, std::max(0.95, (1.0 + a.a) / 2.0)};
  spline21(knots, sd, a.curve);
  // The initial point is set from the 10 % point, after the spline, which has no knot below 5 %.
  a.curve[0] = sd[1] - c;
  tbplower(a.curve.first(21));
}

}  // namespace streamprops
