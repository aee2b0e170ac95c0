// STMTBP on small component tables: the build's groups, averages and
// points, the chains of curve kinds, and the statuses of curves that
// cannot be formed. Independent values: the boiling points themselves,
// the published cracking correction of D86 temperatures and measured
// boiling points at 10 mmHg.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "addons/pkgcalls.h"
#include "platform/units.h"
#include "streamprops/stmtbp.h"

namespace {

using namespace streamprops;

// Components in boiling order: mw, nbp (K), sg, amount.
struct Comp {
  double mw, nbp, sg, z;
};

struct TbpRun {
  std::vector<double> mw, nbp, sg, z, endvol, midvol;
  std::vector<int32_t> order;
  std::array<double, 21> curve{}, saved{};
  StmTbp a;
  explicit TbpRun(const std::vector<Comp>& cs, int32_t jflag, double b = 0.01, double end = 0.98, int32_t method = 2) {
    for (const Comp& c : cs) {
      mw.push_back(c.mw);
      nbp.push_back(c.nbp);
      sg.push_back(c.sg);
      z.push_back(c.z);
    }
    const std::size_t n = cs.size();
    endvol.assign(n, 0.0);
    midvol.assign(n, 0.0);
    order.resize(n);
    std::iota(order.begin(), order.end(), 1);
    a = StmTbp{.iflag = 0, .jflag = jflag, .method = method, .nc = static_cast<int32_t>(n), .order = order,
               .b = b, .a = end, .mw = mw, .nbp = nbp, .sg = sg, .z = z, .endvol = endvol, .midvol = midvol,
               .curve = curve, .saved = saved};
  }
  int32_t go() {
    STMTBP(a);
    return a.status;
  }
};

// Equal volumes of components (mw = sg x 100) at the given boiling points.
std::vector<Comp> equal(const std::vector<double>& nbp) {
  std::vector<Comp> cs;
  for (double t : nbp) cs.push_back({80.0, t, 0.8, 1.0});
  return cs;
}

// One component: one group (end 1, mid 0.5, -1 after it); both averages
// and every TBP point are its boiling point, on the volume and on the
// mass basis (kind 8 leaves the saved curve alone and clears the flag).
TEST(StmTbp, SingleComponent) {
  for (int32_t kind : {1, 8}) {
    TbpRun r({{100.0, 400.0, 0.7, 2.0}, {100.0, 400.0, 0.7, 0.0}}, kind);
    r.saved.fill(-3.0);
    ASSERT_EQ(r.go(), 0);
    EXPECT_EQ(r.a.iflag, kind);
    EXPECT_EQ(r.endvol[0], 1.0);
    EXPECT_EQ(r.midvol[0], 0.5);
    EXPECT_EQ(r.endvol[1], -1.0);
    EXPECT_NEAR(r.a.avgini, 400.0, 1e-9);
    EXPECT_NEAR(r.a.avgend, 400.0, 1e-9);
    for (double t : r.curve) EXPECT_NEAR(t, 400.0, 1e-9);
    EXPECT_EQ(r.saved[5], kind == 1 ? r.curve[5] : -3.0);
    EXPECT_EQ(r.a.massflag, 0);
  }
}

// Neighbours 1.0 K apart share a group, 1.01 K apart they do not.
TEST(StmTbp, GroupingAtOneKelvin) {
  const struct {
    double gap;
    int groups;
  } cases[] = {{1.0, 1}, {1.01, 2}};
  for (const auto& c : cases) {
    TbpRun r(equal({400.0, 400.0 + c.gap}), 1);
    ASSERT_EQ(r.go(), 0);
    const int groups = r.endvol[1] == -1.0 ? 1 : 2;
    EXPECT_EQ(groups, c.groups) << c.gap;
    EXPECT_EQ(r.endvol[groups - 1], 1.0);
  }
}

// Two equal volumes at 400 and 500 K: the first 1 % (and the first 2 %)
// boil at 400 K, the last 2 % at 500 K. Mass basis: the heavier second
// component holds 3/4 of the mass, so its group ends at 1 and starts at
// 0.25. The curve between the knots (0.25, 400) and (0.75, 500) is the
// straight line through them.
TEST(StmTbp, AveragesBasisAndInterpolation) {
  const struct {
    double b;
    int32_t kind;
    double mid1, mid2;
  } cases[] = {{0.01, 1, 0.25, 0.75}, {0.02, 1, 0.25, 0.75}, {0.01, 8, 0.125, 0.625}};
  for (const auto& c : cases) {
    TbpRun r({{80.0, 400.0, 0.8, 1.0}, {240.0, 500.0, 2.4, 1.0}}, c.kind, c.b);
    ASSERT_EQ(r.go(), 0);
    EXPECT_NEAR(r.midvol[0], c.mid1, 1e-12);
    EXPECT_NEAR(r.midvol[1], c.mid2, 1e-12);
    EXPECT_NEAR(r.a.avgini, 400.0, 1e-9);
    EXPECT_NEAR(r.curve[0], 400.0, 1e-9);
    EXPECT_NEAR(r.a.avgend, 500.0, 1e-9);
    for (int j = 1; j <= 19; ++j) {
      const double x = j / 20.0;
      double want = x <= c.mid1 ? 400.0 : x >= c.mid2 ? 500.0 : 400.0 + 100.0 * (x - c.mid1) / (c.mid2 - c.mid1);
      if (x < c.mid1) want = 400.0;  // between the 1 % anchor (0.005, 400) and the first knot
      EXPECT_NEAR(r.curve[j], want, 1e-9) << c.b << " " << j;
    }
  }
  // B = 0.02 over a first component of 1.5 % of the volume: 1.5 % at 400 K
  // and 0.5 % at 500 K; B = 0.01 stays inside the first component.
  for (double b : {0.01, 0.02}) {
    TbpRun r({{80.0, 400.0, 0.8, 0.015}, {80.0, 500.0, 0.8, 0.985}}, 1, b);
    ASSERT_EQ(r.go(), 0);
    EXPECT_NEAR(r.a.avgini, b == 0.01 ? 400.0 : (0.015 * 400.0 + 0.005 * 500.0) / 0.02, 1e-9);
  }
}

// The free-water entry adds no volume and is back after the call.
TEST(StmTbp, FreeWaterRestored) {
  TbpRun r({{18.015, 373.15, 1.0, 5.0}, {80.0, 400.0, 0.8, 1.0}}, 2);
  r.a.fwpos = 1;
  ASSERT_EQ(r.go(), 0);
  EXPECT_EQ(r.z[0], 5.0);
  EXPECT_EQ(r.endvol[0], 0.0);
  EXPECT_EQ(r.endvol[1], 1.0);
}

// A flat TBP curve gives a flat D86 curve under methods 1 and 3.
TEST(StmTbp, FlatCurveStaysFlat) {
  for (int32_t m : {1, 3}) {
    TbpRun r({{100.0, 450.0, 0.7, 1.0}}, 2, 0.01, 0.98, m);
    ASSERT_EQ(r.go(), 0);
    for (double t : r.curve) EXPECT_NEAR(t, r.curve[10], 1e-9) << m;
  }
}

// Observed D86 (kind 3 from a held D86 curve): the published cracking
// correction (API Technical Data Book, Procedure 3A1.1: corrected = observed
// + 10^(-1.587 + 0.00473 observed), F, above 475 F) applied to the result
// gives the held point back; points at or below 475 F stay.
TEST(StmTbp, ObservedD86UndoesTheCrackingCorrection) {
  TbpRun r({{100.0, 450.0, 0.7, 1.0}}, 3);
  const double f[3] = {400.0, 550.0, 650.0};
  for (int i = 0; i < 21; ++i) r.curve[i] = (f[i % 3] + 459.67) / 1.8;
  r.a.iflag = 2;
  ASSERT_EQ(r.go(), 0);
  EXPECT_EQ(r.a.iflag, 3);
  for (int i = 0; i < 21; ++i) {
    const double obs = 1.8 * r.curve[i] - 459.67;
    const double corr = f[i % 3] > 475.0 ? obs + std::pow(10.0, -1.587 + 0.00473 * obs) : obs;
    EXPECT_NEAR(corr, f[i % 3], 0.05) << i;
  }
  EXPECT_NEAR(1.8 * r.curve[1] - 459.67, 540.66, 0.02);  // the analysis's recomputed inverse
  EXPECT_NEAR(1.8 * r.curve[2] - 459.67, 626.27, 0.02);
}

// TBP at 10 mmHg of a pure component against its measured boiling point at
// 10 mmHg (D. R. Stull, Ind. Eng. Chem. 39 (1947) 517: n-decane 57.7 C,
// n-hexadecane 149.8 C; normal boiling points 447.3 and 560.0 K from
// Poling, Prausnitz and O'Connell, 5th ed., Appendix A).
TEST(StmTbp, TenMillimetreCurveOfPureAlkanes) {
  const struct {
    double nbp, at10;
  } cases[] = {{447.3, 57.7 + 273.15}, {560.0, 149.8 + 273.15}};
  for (const auto& c : cases) {
    TbpRun r({{142.3, c.nbp, 0.734, 1.0}}, 4);
    ASSERT_EQ(r.go(), 0);
    for (double t : r.curve) EXPECT_NEAR(t, c.at10, 2.0) << c.nbp;
  }
}

// D1160 at 10 and 760 mmHg of a narrow mixture: rising curves; at 760 mmHg
// the points above 50 % return to the TBP at 760 mmHg (the two conversions
// invert each other).
TEST(StmTbp, D1160Curves) {
  std::vector<Comp> cs;
  for (int i = 0; i < 10; ++i) cs.push_back({150.0, 450.0 + 10.0 * i, 0.78, 1.0});
  TbpRun tbp(cs, 1);
  ASSERT_EQ(tbp.go(), 0);
  TbpRun r(cs, 6);
  ASSERT_EQ(r.go(), 0);
  EXPECT_EQ(r.a.iflag, 6);
  for (int i = 1; i < 21; ++i) EXPECT_GE(r.curve[i], r.curve[i - 1]);
  for (int i : {10, 14, 18}) EXPECT_NEAR(r.curve[i], tbp.curve[i], 1e-6) << i;
}

TEST(StmTbp, LoweringPass) {
  std::array<double, 3> p{5, 4, 6}, q{4, 5, 6};
  tbplower(p);
  tbplower(q);
  EXPECT_EQ(p, (std::array<double, 3>{4, 4, 6}));
  EXPECT_EQ(q, (std::array<double, 3>{4, 5, 6}));
}

// Curves that cannot be formed answer status 1 and leave iflag and the
// curve as they were.
TEST(StmTbp, NoCurveStatuses) {
  const double missing = -1.5e35;
  const struct {
    const char* what;
    std::vector<Comp> cs;
    int32_t kind;
    double b, a;
    int32_t method;
  } cases[] = {
      {"zero composition", {{80, 400, 0.8, 0.0}, {80, 500, 0.8, 0.0}}, 1, 0.01, 0.98, 2},
      {"B = 0", {{80, 400, 0.8, 1.0}}, 1, 0.0, 0.98, 2},
      {"A = 1", {{80, 400, 0.8, 1.0}}, 1, 0.01, 1.0, 2},
      {"B = 0.1 with knots", {{80, 400, 0.8, 1.0}}, 2, 0.1, 0.98, 2},
      {"A = 0.9 with knots", {{80, 400, 0.8, 1.0}}, 7, 0.01, 0.9, 2},
      {"missing boiling point", {{80, missing, 0.8, 1.0}, {80, 500, 0.8, 1.0}}, 1, 0.01, 0.98, 2},
      {"no gravity", {{80, 400, 0.0, 1.0}}, 1, 0.01, 0.98, 2},
      {"missing weight", {{missing, 400, 0.8, 1.0}}, 8, 0.01, 0.98, 2},
      {"curve-fit method", {{80, 400, 0.8, 1.0}}, 2, 0.01, 0.98, 4},
      {"package method", {{80, 400, 0.8, 1.0}}, 2, 0.01, 0.98, 5},
      {"method 7", {{80, 400, 0.8, 1.0}}, 3, 0.01, 0.98, 7},
      {"kind 9", {{80, 400, 0.8, 1.0}}, 9, 0.01, 0.98, 2},
  };
  ASSERT_FALSE(addons::PKGPRESENT(addons::PkgEntry::CURVEFITHOOK));
  for (const auto& c : cases) {
    TbpRun r(c.cs, c.kind, c.b, c.a, c.method);
    r.curve.fill(-7.0);
    EXPECT_EQ(r.go(), 1) << c.what;
    EXPECT_EQ(r.a.iflag, 0) << c.what;
    for (double t : r.curve) EXPECT_TRUE(t == -7.0 || t > 0.0) << c.what;
  }
  // A component without amount needs no data.
  TbpRun r({{missing, missing, 0.0, 0.0}, {80, 400, 0.8, 1.0}}, 1);
  EXPECT_EQ(r.go(), 0);
  EXPECT_NEAR(r.curve[10], 400.0, 1e-9);
}

}  // namespace

namespace {

// The report tables under print flag 3: the component table with the
// decanted-water line, the averages with their totals, the interpolation
// rows and the held averages (two equal volumes at 400 and 500 K).
TEST(StmTbp, ReportTables) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "stmtbp_report.txt";
  ASSERT_EQ(platform::open_sequential(63, file.string(), platform::FileStatus::Unknown, platform::FileForm::Formatted,
                                      false),
            0);
  TbpRun r({{18.015, 373.15, 1.0, 1.0}, {80.0, 400.0, 0.8, 1.0}, {80.0, 500.0, 0.8, 1.0}}, 2);
  r.a.fwpos = 1;
  r.a.print = 3;
  r.a.unit = 63;
  ASSERT_EQ(r.go(), 0);
  platform::close_unit(63, true);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  for (const char* want : {"ENTERED STMTBP - IFLAG=0 JFLAG=2", "***  WATER IS DECANTED       -NOT INCLUDED IN ASSAYS  ***",
                           "    3     3      0.750000     1.000000    500.00000      0.80000     80.00000",
                           "TOTAL      4.00000", "AVERAGE  400.00000", "AVERAGE  500.00000",
                           "TBP000=   400.000 K  =   260.330 F", "TBP100=   500.000 K  =   440.330 F",
                           "                 0.500000    450.00000", "LEAVING D86IP"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

}  // namespace
