// The generalized corresponding-states departures: the published rows and
// grids of the departure tables reproduced at their grid points, the
// bilinear rule between and beyond them, the table choice of CSDEPARTURE
// and REDPOLYTAB, the five pseudo-critical mixing rules, and COMPNORM.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/stop.h"
#include "propmethods/compnorm.h"
#include "propmethods/csdep.h"
#include "propmethods/cstables.h"
#include "csvolrule.h"

namespace {

using namespace propmethods;

// Table k of a store: its grids and values.
struct View {
  std::vector<double> g1, g2, v;
  int n1, n2;
};
template <std::size_t N, std::size_t M>
View view(const std::array<double, N>& store, const std::array<CsTable, M>& index, int k) {
  const CsTable t = index[static_cast<std::size_t>(k - 1)];
  const auto at = store.begin() + (t.start - 1);
  return {{at, at + t.n1}, {at + t.n1, at + t.n1 + t.n2}, {at + t.n1 + t.n2, at + t.n1 + t.n2 + t.n1 * t.n2}, t.n1,
          t.n2};
}
double look(const View& t, double tr, double x2, double* dtr = nullptr, double* dx2 = nullptr) {
  double a = 0.0, b = 0.0, v = 0.0;
  int32_t st = -1;
  TABINT2D(a, b, v, st, t.n1, t.n2, t.v, x2, t.g2, tr, t.g1);
  EXPECT_EQ(st, 0);
  if (dtr != nullptr) *dtr = b;
  if (dx2 != nullptr) *dx2 = a;
  return v;
}

// The rows printed with the departure tables (table, Tr, values along the second grid).
struct GivenRow {
  int table;
  double tr;
  std::vector<double> values;
};
const std::vector<GivenRow> kGiven = {
    {1, 4.0, {-200.0, -4.605199, -3.688899, -3.0576, -2.500999, -2.2073, -2.0402, -1.9519, -1.930999, -1.973299,
              -2.0402, -2.253799}},
    {1, 1.4, {-200.0, -2.3126, -1.328, -0.6161999, 0.1823, 0.5822, 0.7792999, 0.8878999, 0.9282, 0.9478, 0.9631999,
              0.9821}},
    {9, 1.0, {0.1025, 0.205, 0.3069999, 0.41, 0.5399999, 0.6699999, 0.97, 1.279999, 2.659999}},
    {5, 4.0, {0, -0.07999999, -0.21, -0.42}},
    {5, 3.0, {0, -0.07999999, -0.21, -0.41}},
    {5, 2.0, {0, -0.03999999, -0.09999999, -0.25}},
    {5, 1.7, {0, -0.009999999, -0.03999999, -0.06}},
    {5, 1.5, {0, 0.009999999, 0.03999999, 0.03999999}},
    {5, 1.25, {0, 0.12, 0.2199999, 0.3}},
};

TEST(CsTables, GridsAreStoredAsPrintedAndEveryGivenRowIsReproduced) {
  // Grid values whose single-precision form the interval search depends on.
  EXPECT_EQ(view(kCsEnthalpyStore, kCsEnthalpyIndex, 1).g1[1], 3.599999);
  EXPECT_EQ(view(kCsEnthalpyStore, kCsEnthalpyIndex, 2).g1[8], 0.8999999);
  EXPECT_EQ(view(kCsEnthalpyStore, kCsEnthalpyIndex, 3).g2[0], -2.302599);
  EXPECT_EQ(view(kCsEnthalpyStore, kCsEnthalpyIndex, 8).g2[0], 0.09999999);
  EXPECT_EQ(view(kCsEntropyStore, kCsEntropyIndex, 2).g2[13], 3.599999);
  EXPECT_EQ(view(kCsEntropyStore, kCsEntropyIndex, 4).g2[3], -1.203969);
  for (const GivenRow& r : kGiven) {
    const View t = view(kCsEnthalpyStore, kCsEnthalpyIndex, r.table);
    ASSERT_EQ(r.values.size(), t.g2.size());
    for (std::size_t j = 0; j < r.values.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "table " << r.table << " Tr " << r.tr << " column " << j + 1);
      EXPECT_NEAR(look(t, r.tr, t.g2[j]), r.values[j], 1e-12);
    }
  }
}

TEST(CsTables, BilinearBetweenGridPointsAndLinearBeyondTheEdges) {
  // A 2 x 3 table: Tr grid 2, 1; second grid 0, 1, 3; V(i, j) = 10 i + j.
  const std::vector<double> g1{2.0, 1.0}, g2{0.0, 1.0, 3.0}, v{11, 21, 12, 22, 13, 23};
  double a = 0.0, b = 0.0, val = 0.0;
  int32_t st = -1;
  TABINT2D(a, b, val, st, 2, 3, v, 2.0, g2, 1.5, g1);  // halfway in both directions of cell (j = 3)
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(val, (12 + 22 + 13 + 23) / 4.0);
  EXPECT_DOUBLE_EQ(b, -10.0);  // per unit of Tr (the grid descends)
  EXPECT_DOUBLE_EQ(a, 0.5);
  TABINT2D(a, b, val, st, 2, 3, v, 5.0, g2, 2.5, g1);  // beyond both last cells
  EXPECT_DOUBLE_EQ(val, 13.0 + (2.5 - 2.0) * -10.0 + 1.0);
  TABINT2D(a, b, val, st, 1, 3, v, 0.5, g2, 1.5, g1);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(val, 0.0);
  EXPECT_EQ(b, 0.0);

  // Inside a stored table: a cell's midpoint is the mean of its corners.
  const View t1 = view(kCsEnthalpyStore, kCsEnthalpyIndex, 1);
  const double mid = look(t1, (4.0 + 3.599999) / 2.0, (-1.60944 - 0.69315) / 2.0);
  EXPECT_NEAR(mid, (t1.v[1 * 6 + 0] + t1.v[1 * 6 + 1] + t1.v[2 * 6 + 0] + t1.v[2 * 6 + 1]) / 4.0, 1e-12);
  // Above Tr = 4.0 and above the last ln Pr: continued from the edge cell.
  const double edge = look(t1, 4.0, 2.302589), slope = (edge - look(t1, 3.599999, 2.302589)) / (4.0 - 3.599999);
  EXPECT_NEAR(look(t1, 4.5, 2.302589), edge + 0.5 * slope, 1e-12);
}

// One pure component of code 215 with Tc = 100 K and Pc = 1000 kPa.
std::vector<double> pure(double w) { return {100.0, 1000.0, w, 0.0, 0.0, 0.0}; }

TEST(CsDeparture, PublishedRowsAndTableChoice) {
  const std::vector<double> y{1.0};
  double wm = 0, pr = 0, tr = 0, dep = 0, ddep = 0;
  int32_t st = -1;
  // Table 1 at its published rows: (H - Hig)/RT = -exp(L0)/Tr.
  for (const GivenRow& r : {kGiven[0], kGiven[1]}) {
    const View t = view(kCsEnthalpyStore, kCsEnthalpyIndex, 1);
    for (std::size_t j = 1; j < t.g2.size(); ++j) {
      CSDEPARTURE(1, 1, 215, pure(0.0), 6, y, 100.0 * r.tr, 1000.0 * std::exp(t.g2[j]), wm, pr, tr, dep, ddep, st);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(dep, -std::exp(r.values[j]) / r.tr, 1e-12 * std::exp(r.values[j])) << r.tr << " " << j;
    }
  }
  // Table 5 (Tr >= 1.25, Pr <= 2): the deviation term alone is the change
  // with the acentric factor.
  for (std::size_t k = 3; k < kGiven.size(); ++k) {
    const GivenRow& r = kGiven[k];
    for (double prr : {0.3999999, 1.0, 2.0}) {
      double d0 = 0, d1 = 0;
      CSDEPARTURE(2, 1, 215, pure(0.0), 6, y, 100.0 * r.tr, 1000.0 * prr, wm, pr, tr, d0, ddep, st);
      CSDEPARTURE(2, 1, 215, pure(1.0), 6, y, 100.0 * r.tr, 1000.0 * prr, wm, pr, tr, d1, ddep, st);
      const std::size_t j = prr == 1.0 ? 2 : prr == 2.0 ? 3 : 1;
      EXPECT_NEAR(d1 - d0, -r.values[j] / r.tr, 1e-12) << r.tr << " " << prr;
    }
  }
  // Subcritical vapour: tables 4 and 9; the same state as liquid: 2 and 6;
  // the derivative term from the Tr derivatives of both.
  const auto expect_tables = [&](int32_t phase, double trr, int simple, int dev) {
    const double w = 0.3;
    CSDEPARTURE(phase, 1, 215, pure(w), 6, y, 100.0 * trr, 500.0, wm, pr, tr, dep, ddep, st);
    double dl = 0, dd = 0;
    const double l0 = look(view(kCsEnthalpyStore, kCsEnthalpyIndex, simple), trr, std::log(0.5), &dl);
    const double d1 = look(view(kCsEnthalpyStore, kCsEnthalpyIndex, dev), trr, 0.5, &dd);
    EXPECT_NEAR(dep, -(std::exp(l0) + w * d1) / trr, 1e-12) << phase << " " << trr;
    EXPECT_NEAR(ddep, -(std::exp(l0) * dl + w * dd), 1e-12);
  };
  expect_tables(1, 0.95, 4, 9);
  expect_tables(2, 0.95, 2, 6);
  expect_tables(1, 1.0, 2, 6);  // Tr = 1 is taken as liquid
  expect_tables(2, 0.8, 3, 8);
  expect_tables(2, 1.3, 2, 5);

  // Pr below 1e-6: no departure, the derivative term is not written.
  ddep = 7.0;
  CSDEPARTURE(1, 1, 215, pure(0.2), 6, y, 300.0, 0.99e-3, wm, pr, tr, dep, ddep, st);
  EXPECT_EQ(dep, 0.0);
  EXPECT_EQ(ddep, 7.0);
  EXPECT_DOUBLE_EQ(wm, 0.2);
  CSDEPARTURE(1, 1, 215, pure(0.2), 6, y, 300.0, 1.01e-3, wm, pr, tr, dep, ddep, st);
  EXPECT_LT(dep, 0.0);
  EXPECT_GT(dep, -1e-6);
}

// The derivative term is the change of (H - Hig)/R = T dep with T: against a
// central difference of T dep (0.01 K, within one cell of the bilinear
// tables), methane/n-butane (csvolrule.h); Kay's rule (215) is the control.
// Under code 216 the exponent of
// the volume rule, v = 2.43 - 0.74 (P Tk)/(T Pk), and with it Tcm and Pcm
// follow T; its derivative term held only the change at fixed Tcm and Pcm
// (here 1 to 7 % off).
TEST(CsDeparture, DerivativeTermIsTheTemperatureDerivative) {
  const std::vector<double> data = pmtest::c1nc4_volume_rule_data();
  const std::vector<double>& y = pmtest::kC1nc4Fractions;
  for (int32_t code : {216, 215})
    for (const pmtest::CsState& c : pmtest::kC1nc4States) {
      double wm = 0, pr = 0, tr = 0, dep = 0, ddep = 0, up = 0, dn = 0, unused = 0;
      int32_t st = -1;
      const double h = 0.01;
      CSDEPARTURE(c.phase, 2, code, data, 12, y, c.t, c.p, wm, pr, tr, dep, ddep, st);
      ASSERT_EQ(st, 0);
      CSDEPARTURE(c.phase, 2, code, data, 12, y, c.t + h, c.p, wm, pr, tr, up, unused, st);
      CSDEPARTURE(c.phase, 2, code, data, 12, y, c.t - h, c.p, wm, pr, tr, dn, unused, st);
      const double fd = ((c.t + h) * up - (c.t - h) * dn) / (2 * h);
      EXPECT_NEAR(ddep, fd, 1e-6 * std::fabs(fd)) << code << " " << c.phase << " " << c.t << " " << c.p;
    }
}

// Every code reads its data as six blocks of NC values: one value fewer ends
// the run instead of reading past the data.
TEST(CsDeparture, DataShorterThanSixBlocksEndsTheRun) {
  const std::vector<double> y{0.5, 0.5}, two{100.0, 200.0, 1000.0, 2000.0, 0.1, 0.2, 1, 1, 1, 1, 1, 1};
  double wm = 0, pr = 0, tr = 0, dep = 0, ddep = 0;
  int32_t st = -1;
  platform::set_stop_action(platform::throw_on_stop);
  for (int32_t code : {201, 215, 216, 217, 218}) {
    for (std::size_t len : {std::size_t{0}, std::size_t{6}, std::size_t{11}}) {
      const std::vector<double> data(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(len));
      EXPECT_THROW(CSDEPARTURE(1, 2, code, data, 0, y, 150.0, 500.0, wm, pr, tr, dep, ddep, st),
                   platform::RunStopped)
          << code << " " << len;
    }
    EXPECT_NO_THROW(CSDEPARTURE(1, 2, code, two, 12, y, 150.0, 500.0, wm, pr, tr, dep, ddep, st)) << code;
  }
  platform::set_stop_action(nullptr);
}

TEST(CsDeparture, EntropyTermsByPhaseAndTheLiquidPolynomial) {
  double s1 = 0, out = 0;
  int32_t st = -1;
  s1 = 5.0;
  REDPOLYTAB(s1, 2.0, out, st, 1, 0.2, 0.0009, 0.9);
  EXPECT_EQ(out, 0.0);
  EXPECT_EQ(s1, 5.0);
  // Vapour below Pr 0.1: table 4 scaled by 10 Pr, deviation from table 6.
  REDPOLYTAB(s1, 0.0, out, st, 1, 0.2, 0.05, 0.9);
  const double s0 = look(view(kCsEntropyStore, kCsEntropyIndex, 4), 0.9, std::log(0.05)) * 10.0 * 0.05;
  const double sd = look(view(kCsEntropyStore, kCsEntropyIndex, 6), 0.9, 0.05);
  EXPECT_NEAR(s1, s0 + 0.2 * sd, 1e-14);
  EXPECT_NEAR(out, -s1, 1e-14);
  // Liquid below Tr 1: the deviation from the two polynomials, in ln 10 units.
  const double tr = 0.7, prr = 0.8;
  const double p8 = -660.08698 + 7766.7774 * tr - 40007.379 * std::pow(tr, 2) + 116582.6 * std::pow(tr, 3) -
                    209756.24 * std::pow(tr, 4) + 238673.14 * std::pow(tr, 5) - 167856.45 * std::pow(tr, 6) +
                    66762.602 * std::pow(tr, 7) - 11504.984 * std::pow(tr, 8);
  const double p4 =
      -0.28997623 + 0.96418856 * tr - 1.3344703 * tr * tr + 0.82575807 * std::pow(tr, 3) - 0.1893941 * std::pow(tr, 4);
  REDPOLYTAB(s1, 1.5, out, st, 2, 0.4, prr, tr);
  EXPECT_NEAR(s1, 0.4 * 2.3025851 * (p8 + (prr - 0.6) * p4) + look(view(kCsEntropyStore, kCsEntropyIndex, 3), tr,
                                                                         std::log(prr)),
              1e-9);
  EXPECT_NEAR(out, 1.5 - s1, 1e-14);
}

TEST(CsMixing, PureComponentsKeepTheirCriticalsAndBinariesFollowTheRules) {
  const double tc = 370.0, pc = 4250.0, vc = 0.2, zc = pc * vc / (8.314471 * tc);
  const std::vector<double> y1{1.0}, t1{tc}, p1{pc}, v1{vc}, z1{zc}, c1{std::cbrt(vc)}, sp{std::sqrt(pc)},
      st{std::sqrt(tc)}, cr{std::cbrt(tc / pc)};
  double tcm = 0, pcm = 0, vm = 0;
  CSMIXDOT(1, p1, pcm, t1, tcm, y1);
  EXPECT_DOUBLE_EQ(tcm, tc);
  EXPECT_DOUBLE_EQ(pcm, pc);
  CSMIXSQRT2(1, p1, pcm, t1, tcm, y1);
  EXPECT_NEAR(tcm, tc, 1e-10);
  EXPECT_NEAR(pcm, pc, 1e-8);
  CSMIXVCTC(1, p1, pcm, sp, t1, tcm, vm, cr, y1);
  EXPECT_NEAR(tcm, tc, 1e-10);
  EXPECT_NEAR(pcm, pc, 1e-8);
  for (double p : {0.0, 3000.0, 9000.0}) {
    CSMIXSQRT(1, p1, pcm, p, t1, tcm, 300.0, v1, c1, vm, y1, z1);
    EXPECT_NEAR(tcm, tc, 1e-9) << p;
    EXPECT_NEAR(pcm, pc, 1e-7) << p;
    EXPECT_DOUBLE_EQ(vm, vc);
  }
  CSMIXZCPC(1, 0.15, pcm, t1, tcm, st, c1, vm, y1);
  EXPECT_NEAR(tcm, tc, 1e-10);
  EXPECT_NEAR(vm, vc, 1e-14);
  EXPECT_NEAR(pcm, (0.2905 - 0.085 * 0.15) * 8.314471 * tc / vc, 1e-8);

  // A binary: Kay's sums; the SBV rule written out.
  const std::vector<double> y{0.3, 0.7}, t{190.6, 425.1}, p{4599.0, 3796.0};
  CSMIXDOT(2, p, pcm, t, tcm, y);
  EXPECT_DOUBLE_EQ(tcm, 0.3 * 190.6 + 0.7 * 425.1);
  EXPECT_DOUBLE_EQ(pcm, 0.3 * 4599.0 + 0.7 * 3796.0);
  CSMIXSQRT2(2, p, pcm, t, tcm, y);
  const double k = 0.3 * 190.6 / std::sqrt(4599.0) + 0.7 * 425.1 / std::sqrt(3796.0);
  const double s = 0.3 * std::sqrt(190.6 / 4599.0) + 0.7 * std::sqrt(425.1 / 3796.0);
  const double j = (0.3 * 190.6 / 4599.0 + 0.7 * 425.1 / 3796.0) / 3.0 + 2.0 * s * s / 3.0;
  EXPECT_NEAR(tcm, k * k / j, 1e-10);
  EXPECT_NEAR(pcm, k * k / j / j, 1e-7);
  // Code 201 and code 218 (the Lee-Kesler rules) written out for the binary.
  const std::vector<double> c3{std::cbrt(0.099), std::cbrt(0.255)},
      rt{std::sqrt(190.6), std::sqrt(425.1)}, sq{std::sqrt(4599.0), std::sqrt(3796.0)},
      cb{std::cbrt(190.6 / 4599.0), std::cbrt(425.1 / 3796.0)};
  CSMIXVCTC(2, p, pcm, sq, t, tcm, vm, cb, y);
  const double v201 = 0.09 * 190.6 / 4599.0 + 0.49 * 425.1 / 3796.0 + 0.21 * std::pow(cb[0] + cb[1], 3) / 4.0;
  const double k201 = 0.3 * 190.6 / sq[0] + 0.7 * 425.1 / sq[1];
  EXPECT_NEAR(vm, v201, 1e-15);
  EXPECT_NEAR(tcm, k201 * k201 / v201, 1e-9);
  EXPECT_NEAR(pcm, k201 * k201 / v201 / v201, 1e-7);
  CSMIXZCPC(2, 0.2, pcm, t, tcm, rt, c3, vm, y);
  const double v12 = std::pow(c3[0] + c3[1], 3) / 8.0;
  const double w218 = 0.09 * 0.099 + 0.49 * 0.255 + 0.42 * v12;
  EXPECT_NEAR(vm, w218, 1e-15);
  EXPECT_NEAR(tcm, (0.09 * 0.099 * 190.6 + 0.49 * 0.255 * 425.1 + 0.42 * v12 * std::sqrt(190.6 * 425.1)) / w218, 1e-9);
  EXPECT_NEAR(pcm, (0.2905 - 0.085 * 0.2) * 8.314471 * tcm / w218, 1e-8);

  // Code 216: the exponent v = 2.43 - 0.74 (P Tk)/(T Pk) is limited to
  // [1, 2.2]: 2.2 at P = 0, 1 from (P Tk)/(T Pk) = 1.9325 on.
  const std::vector<double> vv{0.099, 0.255}, zz{0.286, 0.274}, cc{std::cbrt(0.099), std::cbrt(0.255)};
  const double tk = 0.3 * 190.6 + 0.7 * 425.1, pk = 0.3 * 4599.0 + 0.7 * 3796.0, zm = 0.3 * 0.286 + 0.7 * 0.274;
  const double vmix = (8 * 0.09 * 0.099 + 8 * 0.49 * 0.255 + 2 * 0.21 * std::pow(cc[0] + cc[1], 3)) / 8.0;
  const auto expected = [&](double v) {
    const double q = 0.3 * std::sqrt(8.314471 * 0.286 * std::pow(190.6, v + 1) / 4599.0) +
                     0.7 * std::sqrt(8.314471 * 0.274 * std::pow(425.1, v + 1) / 3796.0);
    return std::pow(q * q / vmix, 1.0 / v);
  };
  const double t216 = 300.0;
  for (const auto& [pres, v] : {std::pair{0.0, 2.2}, std::pair{1.9325 * t216 * pk / tk, 1.0},
                                std::pair{3.0 * t216 * pk / tk, 1.0}, std::pair{1.0 * t216 * pk / tk, 2.43 - 0.74}}) {
    CSMIXSQRT(2, p, pcm, pres, t, tcm, t216, vv, cc, vm, y, zz);
    EXPECT_NEAR(tcm, expected(v), 1e-9 * tcm) << pres;
    EXPECT_NEAR(pcm, 8.314471 * tcm * zm / vmix, 1e-9 * pcm);
    EXPECT_NEAR(vm, vmix, 1e-15);
  }
}

TEST(CompNorm, WaterFreeBasisFlagsAndEmptyCompositions) {
  std::vector<double> xn(3);
  std::vector<int32_t> flags{5, 5, 5};
  double f = 0, s = 0;
  COMPNORM(3, std::vector<double>{1.0, 1.0, 2.0}, xn, flags, 1, 2, 1e-10, f, s);
  EXPECT_DOUBLE_EQ(s, 4.0);
  EXPECT_DOUBLE_EQ(f, 0.75);
  EXPECT_DOUBLE_EQ(xn[0], 1.0 / 3.0);
  EXPECT_EQ(xn[1], 0.0);
  EXPECT_DOUBLE_EQ(xn[2], 2.0 / 3.0);
  EXPECT_EQ(flags, (std::vector<int32_t>{1, 0, 1}));
  // Without water: F = 1; tens digit 1 accumulates the flags.
  COMPNORM(3, std::vector<double>{0.2, 0.0, 0.6}, xn, flags, 11, 0, 1e-10, f, s);
  EXPECT_DOUBLE_EQ(s, 0.8);
  EXPECT_EQ(f, 1.0);
  EXPECT_DOUBLE_EQ(xn[0], 0.25);
  EXPECT_DOUBLE_EQ(xn[2], 0.75);
  EXPECT_EQ(flags, (std::vector<int32_t>{2, 0, 2}));
  // All water: nothing left, F = 0, the water entry zeroed.
  COMPNORM(3, std::vector<double>{0.0, 2.0, 0.0}, xn, flags, 1, 2, 1e-10, f, s);
  EXPECT_EQ(f, 0.0);
  EXPECT_DOUBLE_EQ(s, 2.0);
  EXPECT_EQ(xn, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0}));
  // Empty: xn = x, F = s = 0.
  COMPNORM(3, std::vector<double>{0.0, 0.0, 0.0}, xn, flags, 0, 0, 1e-10, f, s);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(s, 0.0);
}

}  // namespace
