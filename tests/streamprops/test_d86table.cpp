// The TBP-to-D86 conversions of curve methods 1 (piecewise polynomials), 3
// (saturating curves) and 6 (power laws) on three TBP curves chosen so that
// every piece of the polynomials is used: a 50 % point near 500 F with
// narrow intervals (the first pieces), a hot curve with wide intervals
// (the last pieces; its 50 % D86 point lies above 900 F, where method 3's
// TBP-D86 gap rises by half the excess and the range message is issued),
// and a light curve with middle-sized intervals (the middle pieces). Every
// point is checked against the correlations written out here with their
// published constants (API Technical Data Book, Procedure 3A1.1, and the
// constants of the saturating form).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "datamgr/messages.h"
#include "streamprops/tbpd86.h"

namespace {

using Nine = std::array<double, 9>;  // 0, 5, 10, 30, 50, 70, 90, 95, 100 %

double tof(double k) { return 1.8 * k - 459.67; }
double tok(double f) { return (f + 459.67) / 1.8; }

// The 21-point curve (K) with the nine points given in F; the points the
// conversions do not read lie on straight lines between them.
std::array<double, 21> curve(const Nine& f) {
  const int at[9] = {1, 2, 3, 7, 11, 15, 19, 20, 21};
  std::array<double, 21> c{};
  for (int k = 0; k < 9; ++k) c[at[k] - 1] = tok(f[k]);
  for (int k = 0; k + 1 < 9; ++k)
    for (int p = at[k] + 1; p < at[k + 1]; ++p)
      c[p - 1] = c[at[k] - 1] + (c[at[k + 1] - 1] - c[at[k] - 1]) * (p - at[k]) / (at[k + 1] - at[k]);
  return c;
}

// Proportional placement of the 5 and 95 % points on the source curve.
double place(double s0, double s, double s1, double d0, double d1) {
  return s0 == s1 ? d0 : ((s1 - s) * d0 + (s - s0) * d1) / (s1 - s0);
}
void placeboth(const Nine& s, Nine& d) {
  d[1] = place(s[0], s[1], s[2], d[0], d[2]);
  d[7] = place(s[8], s[7], s[6], d[8], d[6]);
}

// The 50 % point outwards: differences f of the intervals 50-30, 30-10,
// 10-0, 70-50, 90-70, 100-90, each of the TBP difference of its interval.
Nine assemble(const Nine& t, double d50, const std::function<double(int, double)>& f) {
  Nine d{};
  d[4] = d50;
  d[3] = d[4] - f(0, t[4] - t[3]);
  d[2] = d[3] - f(1, t[3] - t[2]);
  d[0] = d[2] - f(2, t[2] - t[0]);
  d[5] = d[4] + f(3, t[5] - t[4]);
  d[6] = d[5] + f(4, t[6] - t[5]);
  d[8] = d[6] + f(5, t[8] - t[6]);
  placeboth(t, d);
  return d;
}

// Method 1, in F.
Nine polynomial(const Nine& t) {
  const double t50 = t[4];
  const double d50 = t50 <= 400.0   ? 0.971185 * t50 + 11.526
                     : t50 < 834.7 ? -0.00012272 * t50 * t50 + 1.07148 * t50 - 8.8603
                                   : 0.80564 * t50 + 127.533;
  struct Piece {
    double bound, a, b, c;
  };
  // Per interval: up to (and including) the first bound, below the second,
  // beyond (a bound of 0: no middle piece).
  const Piece p[6][3] = {
      {{108, 0.0033557, 0.49098, -0.0464}, {202, -0.002615626, 1.751691, -67.0055}, {0, 0, 0.695, 39.61}},
      {{94, 0.00414646, 0.351443, 0.1674}, {200, -0.0026917, 1.802044, -76.041}, {0, 0, 0.72536, 31.628}},
      {{68, 0.003272056, 0.371203, -0.2007}, {0, 0, 0, 0}, {0, 0, 0.8148, -15.4064}},
      {{96, 0.00320609, 0.563678, -0.2831}, {200, -0.002258744, 1.613203, -51.227}, {0, 0, 0.7097, 39.12}},
      {{107, 0.0022973, 0.702343, -0.6337}, {200, -0.002304425, 1.605381, -45.526}, {0, 0, 0.6836, 46.65}},
      {{45, 0.003961, 0.751894, 0.0536}, {120, -0.00356732, 1.283552, -8.751}, {0, 0, 0.4274, 42.712}}};
  return assemble(t, d50, [&](int i, double d) {
    const Piece& q = d <= p[i][0].bound ? p[i][0] : d < p[i][1].bound ? p[i][1] : p[i][2];
    return q.a * d * d + q.b * d + q.c;
  });
}

// Method 3, in F: the saturating interval curves, the TBP-D86 gap at the
// 50 % point and its secant iteration from 450 F. Also whether the range
// message is due (the iteration's last variable outside 200..900 F).
Nine saturating(const Nine& t, bool& message) {
  const double k[6][5] = {{3.42273, 1.04625, 6.11187, 201.969, 180},    {4.20575, 0.975162, 11.5521, 205.905, 180},
                          {5.88454, 1.20742, 3.14662, 302.362, 138.614}, {3.21785, 1.03877, 5.02694, 199.454, 180},
                          {3.18565, 1.0088, 4.75996, 196.733, 180},      {2.88141, 2.37676, -0.129528, 142, 100}};
  const auto gap = [](double x) {
    if (x >= 900.0) return 120.0 + (x - 900.0) / 2.0;
    const double u = std::max(0.0, (x - 900.0) / (200.0 - 900.0)), e = std::exp(-1.32939 * std::pow(u, 1.12663));
    return 120.0 - 120.0 * (1.0 - e) / (1.0 - 0.657521 * e) * (1.0 - 0.657521 * std::exp(-1.32939)) /
                       (1.0 - std::exp(-1.32939));
  };
  const auto r = [&](double x) { return t[4] - x - gap(x); };
  double x = 450.0, d50 = x, last = x;
  for (int it = 1; it <= 51; ++it) {
    d50 = x;
    if (std::fabs(r(x)) <= 0.001) {
      last = x + 0.2;
      break;
    }
    const double s = (r(x + 0.1) - r(x)) / 0.1;
    x = std::fabs(s) > 1e-10 ? x - r(x) / s : x + 0.2;
    last = x;
  }
  message = last > 900.0 || last < 200.0;
  return assemble(t, d50, [&](int i, double d) {
    const double* c = k[i];
    const double e = std::exp(-c[0] * std::pow(std::max(0.0, d / c[3]), c[1])), ea = std::exp(-c[0]);
    return c[4] * (1.0 - e) / (1.0 + c[2] * e) * (1.0 + c[2] * ea) / (1.0 - ea);
  });
}

// Method 6, in R: D50 = (t / 0.8718)^(1/1.0258) + 459.67 with t the TBP50
// in F (above 1.1 F), each interval (dT / a)^(1/b).
Nine powerlaw(const Nine& tf) {
  Nine t{};
  for (int k = 0; k < 9; ++k) t[k] = tf[k] + 459.67;
  const double a[6] = {3.0305, 4.9004, 7.4012, 2.5282, 3.0419, 0.11798};
  const double b[6] = {0.80076, 0.71644, 0.60244, 0.82002, 0.75497, 1.6606};
  Nine d = assemble(t, std::pow((t[4] - 459.67) / 0.8718, 1.0 / 1.0258) + 459.67,
                    [&](int i, double dt) { return std::pow(std::max(dt / a[i], 2e-35), 1.0 / b[i]); });
  for (double& v : d) v -= 459.67;
  return d;
}

int32_t messages() {
  const datamgr::MsgState& m = datamgr::MSGSTATE;
  return m.mcount + m.wcount + m.ecount + m.acount;
}

TEST(D86Table, MethodsOneThreeAndSixOnThreeCurves) {
  struct Curve {
    const char* name;
    Nine f;        // TBP, F
    bool message;  // method 3's 50 % point lies outside 200..900 F
  };
  const Curve curves[] = {
      {"near 500 F, narrow intervals", {380, 392, 400, 450, 500, 560, 640, 660, 680}, false},
      {"hot, wide intervals", {530, 570, 630, 850, 1100, 1320, 1550, 1600, 1680}, true},
      {"light, middle intervals", {20, 45, 80, 230, 380, 530, 680, 730, 760}, false},
  };
  for (const Curve& c : curves) {
    const auto tbp = curve(c.f);
    // The curve as the conversions read it, in F.
    Nine t{};
    const int at[9] = {0, 1, 2, 6, 10, 14, 18, 19, 20};
    for (int k = 0; k < 9; ++k) t[k] = tof(tbp[at[k]]);
    bool due = false;
    const struct {
      int method;
      Nine want;
      void (*convert)(streamprops::TbpCurve, streamprops::D86Points);
      bool message;
    } rows[] = {{1, polynomial(t), streamprops::TBPD86POLY, false},
                {3, saturating(t, due), streamprops::TBPD86SAT, due},
                {6, powerlaw(t), streamprops::TBPD86INT, false}};
    EXPECT_EQ(due, c.message) << c.name;
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << c.name << ", method " << row.method);
      Nine d{};
      const int32_t before = messages();
      row.convert(tbp, d);
      EXPECT_EQ(messages() - before, row.message ? 1 : 0);
      for (int k = 0; k < 9; ++k) EXPECT_NEAR(tof(d[k]), row.want[k], 1e-9 * std::fabs(row.want[k]) + 1e-9) << k;
    }
  }
}

}  // namespace
