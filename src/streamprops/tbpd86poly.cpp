// TBPD86POLY: TBP to D86 by piecewise polynomials in F (curve method 1).
#include "streamprops/tbpd86.h"

#include <algorithm>
#include <cmath>

namespace streamprops {

namespace {

// Converts a TBP curve to D86 points in F, where the correlations hold, and returns them in K. The
// 50 % point comes first; the others are reached by adding or subtracting interval differences
// outwards from it, so a change in it shifts the whole curve.
double tof(double k) { return 1.8 * k - 459.67; }
double tok(double f) { return (f + 459.67) / 1.8; }

// One interval: up to two quadratic pieces (bounds b1 inclusive, b2
// exclusive) and a straight line beyond.
struct Piece {
  double b1, q1[3], b2, q2[3], lin[2];
  double operator()(double d) const {
    if (d <= b1) return (q1[0] * d + q1[1]) * d + q1[2];
    if (d < b2) return (q2[0] * d + q2[1]) * d + q2[2];
    return lin[0] * d + lin[1];
  }
};

// 50-30, 30-10, 10-0 (no middle piece), 70-50, 90-70, 100-90.
constexpr Piece k5030{108, {0.0033557, 0.49098, -0.0464}, 202, {-0.002615626, 1.751691, -67.0055}, {0.695, 39.61}};
constexpr Piece k3010{94, {0.00414646, 0.351443, 0.1674}, 200, {-0.0026917, 1.802044, -76.041}, {0.72536, 31.628}};
// Both bounds are 68, so no difference reaches the middle piece and its zeros are never evaluated.
constexpr Piece k1000{68, {0.003272056, 0.371203, -0.2007}, 68, {0, 0, 0}, {0.8148, -15.4064}};
constexpr Piece k7050{96, {0.00320609, 0.563678, -0.2831}, 200, {-0.002258744, 1.613203, -51.227}, {0.7097, 39.12}};
constexpr Piece k9070{107, {0.0022973, 0.702343, -0.6337}, 200, {-0.002304425, 1.605381, -45.526}, {0.6836, 46.65}};
constexpr Piece k10090{45, {0.003961, 0.751894, 0.0536}, 120, {-0.00356732, 1.283552, -8.751}, {0.4274, 42.712}};

}  // namespace

bool tbpflat(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

double d86place(double s0, double s, double s1, double d0, double d1) {
  // Without this, a flat TBP stretch would divide by zero or by rounding noise.
  if (tbpflat(s0, s1)) return d0;
  return ((s1 - s) * d0 + (s - s0) * d1) / (s1 - s0);
}

void TBPD86POLY(TbpCurve tbp, D86Points d86) {
  const double t0 = tof(tbp[0]), t5 = tof(tbp[1]), t10 = tof(tbp[2]), t30 = tof(tbp[6]), t50 = tof(tbp[10]),
               t70 = tof(tbp[14]), t90 = tof(tbp[18]), t95 = tof(tbp[19]), t100 = tof(tbp[20]);
  double d50 = 0.0;
  // The pieces nearly meet at the bounds: at 400 F the first gives 400.0 and the second 400.1.
  if (t50 <= 400.0)
    d50 = 0.971185 * t50 + 11.526;
  else if (t50 < 834.7)
    d50 = (-0.00012272 * t50 + 1.07148) * t50 - 8.8603;
  else
    d50 = 0.80564 * t50 + 127.533;
  // Each step needs the point before it. A TBP gap of 50 F between 30 and 50 % becomes 8.39 +
  // 24.55 - 0.05 = 32.9 F.
  const double d30 = d50 - k5030(t50 - t30), d10 = d30 - k3010(t30 - t10), d0 = d10 - k1000(t10 - t0);
  const double d70 = d50 + k7050(t70 - t50), d90 = d70 + k9070(t90 - t70), d100 = d90 + k10090(t100 - t90);
  // The 95 % point is placed from the 100 % end, so a flat top takes d100.
  const double d5 = d86place(t0, t5, t10, d0, d10), d95 = d86place(t100, t95, t90, d100, d90);
  const double f[9] = {d0, d5, d10, d30, d50, d70, d90, d95, d100};
  for (int i = 0; i < 9; ++i) d86[static_cast<std::size_t>(i)] = tok(f[i]);
}

}  // namespace streamprops
