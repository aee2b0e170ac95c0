// The sample databases as a client reads them: each stream's phases carry
// their compositions and compressibility factors, and each unit's counts of
// feeds, products and sides are counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "resultsfixture.h"

namespace exptest {
namespace {

constexpr double kR = 8.314462618;  // kPa m3/(kmol K), CODATA 2018

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// The compressibility factors of the Peng-Robinson equation (Peng and
// Robinson, Ind. Eng. Chem. Fundam. 15 (1976) 59) for a mixture without
// interaction parameters at T (K) and P (kPa): the real roots above B of
//   Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3) = 0,
// ascending, from the critical constants and acentric factors.
std::vector<double> peng_robinson_z(double T, double P, const std::vector<float>& x, const std::vector<float>& tc,
                                    const std::vector<float>& pc, const std::vector<float>& w) {
  double a = 0.0, b = 0.0;
  std::vector<double> ai(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double kappa = 0.37464 + 1.54226 * w[i] - 0.26992 * w[i] * w[i];
    const double alpha = std::pow(1.0 + kappa * (1.0 - std::sqrt(T / tc[i])), 2);
    ai[i] = 0.45724 * kR * kR * tc[i] * tc[i] / pc[i] * alpha;
    b += x[i] * 0.07780 * kR * tc[i] / pc[i];
  }
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t j = 0; j < x.size(); ++j) a += x[i] * x[j] * std::sqrt(ai[i] * ai[j]);
  const double A = a * P / (kR * kR * T * T), B = b * P / (kR * T);
  // Z = t - c2/3 turns the cubic into t^3 + p t + q = 0.
  const double c2 = -(1.0 - B), c1 = A - 3.0 * B * B - 2.0 * B, c0 = -(A * B - B * B - B * B * B);
  const double p = c1 - c2 * c2 / 3.0, q = 2.0 * c2 * c2 * c2 / 27.0 - c2 * c1 / 3.0 + c0;
  const double d = q * q / 4.0 + p * p * p / 27.0;
  std::vector<double> roots;
  if (d > 0.0) {
    roots.push_back(std::cbrt(-q / 2.0 + std::sqrt(d)) + std::cbrt(-q / 2.0 - std::sqrt(d)) - c2 / 3.0);
  } else {
    const double r = 2.0 * std::sqrt(-p / 3.0), phi = std::acos(3.0 * q / (2.0 * p) * std::sqrt(-3.0 / p)) / 3.0;
    for (int k = 0; k < 3; ++k) roots.push_back(r * std::cos(phi - 2.0 * std::numbers::pi * k / 3.0) - c2 / 3.0);
  }
  std::erase_if(roots, [B](double z) { return z <= B; });
  std::sort(roots.begin(), roots.end());
  return roots;
}

// A single-phase stream of the second sample: its phase holds the whole
// composition, with the molecular weight of that composition and the
// compressibility factor of the sample's method set (Peng-Robinson), the
// largest root for a vapour, the smallest for a liquid.
TEST_F(ResultsTest, EveryStreamCarriesTheCompositionAndCompressibilityOfItsPhase) {
  openplant();
  const std::vector<float> mw = values(reals("COMPS", "MolWeight", "", 1)), tc = values(reals("COMPS", "CritTemp", "", 1)),
                           pc = values(reals("COMPS", "CritPres", "", 1)), w = values(reals("COMPS", "AcenFactor", "", 1));
  const Texts ids = texts("STREAM", "IDS", "", 12);
  ASSERT_EQ(ids.ierr, 0);
  ASSERT_EQ(ids.ndata, 9);
  struct Phase {
    const char *fraction, *composition, *molweight, *z;
    bool vapour;
  };
  const Phase phases[] = {{"VaporFraction", "VaporComposition", "VapMolecularWeight", "VapZDensity", true},
                          {"LiquidFraction", "LiquidComposition", "LiqMolecularWeight", "LiqZDensity", false}};
  for (const std::string& item : ids.items) {
    const std::string id = trimmed(item);
    SCOPED_TRACE(id);
    const double T = reals("STREAM", "Temperature", id, 1).v[0], P = reals("STREAM", "Pressure", id, 1).v[0];
    const std::vector<float> z = values(reals("STREAM", "TotalComposition", id, 1));
    for (const Phase& ph : phases) {
      SCOPED_TRACE(ph.composition);
      if (reals("STREAM", ph.fraction, id, 1).v[0] < 1.0f) continue;
      const Reals x = reals("STREAM", ph.composition, id, 1);
      ASSERT_EQ(x.ierr, 0);
      ASSERT_EQ(x.ndata, static_cast<int>(z.size()));
      double m = 0.0;
      for (std::size_t i = 0; i < z.size(); ++i) {
        EXPECT_NEAR(x.v[i], z[i], 1e-7);
        m += z[i] * mw[i];
      }
      const Reals phasemw = reals("STREAM", ph.molweight, id, 1);
      EXPECT_EQ(phasemw.ierr, 0);
      EXPECT_NEAR(phasemw.v[0], m, 1e-5 * m);
      const std::vector<double> roots = peng_robinson_z(T, P, z, tc, pc, w);
      ASSERT_FALSE(roots.empty());
      // The sample stores the factor to five decimals.
      EXPECT_NEAR(reals("STREAM", ph.z, id, 1).v[0], ph.vapour ? roots.back() : roots.front(), 1e-5);
    }
  }
}

// A unit's counts of feeds and products are the numbers of streams that
// FeedData and ProdData list, and a unit with one group of feeds and
// products has one side, in both samples.
TEST_F(ResultsTest, EveryUnitCountsItsFeedsProductsAndSides) {
  struct Sides {
    const char* id;
    int count;
  };
  const auto check = [](std::span<const Sides> sides) {
    const Texts ids = texts("UNIT", "IDS", "", 12);
    ASSERT_EQ(ids.ierr, 0);
    for (const std::string& item : ids.items) {
      const std::string id = trimmed(item);
      SCOPED_TRACE(id);
      const std::pair<const char*, const char*> lists[] = {{"NumberFeeds", "FeedData"}, {"NumberProducts", "ProdData"}};
      for (const auto& [count, list] : lists) {
        const Ints n = ints("UNIT", count, id);
        const Texts streams = texts("UNIT", list, id, 12);
        // A heating curve has no stream lists: both requests fail.
        EXPECT_EQ(n.ierr, streams.ierr) << count;
        if (n.ierr == 0) {
          EXPECT_EQ(n.v[0], streams.ndata) << count;
        }
      }
    }
    for (const Sides& s : sides) {
      const Ints n = ints("UNIT", "NumberSides", s.id);
      EXPECT_EQ(n.ierr, 0) << s.id;
      EXPECT_EQ(n.v[0], s.count) << s.id;
    }
  };
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  const Sides gas[] = {{"INLET-SEP", 1}, {"JT-VALVE", 1}, {"SALES-COMP", 1}, {"FUEL-EXP", 1},
                       {"NGL-PUMP", 1},  {"NGL-LINE", 1}, {"GG-EXCH", 2},    {"NGL-COOLER", 2}};
  check(gas);
  PACLOS();
  openplant();
  const Sides isom[] = {{"R-STOICH", 1}, {"R-CSTR", 1}, {"R-PLUG", 1}, {"R-GIBBS", 1}};
  check(isom);
}

// The gas plant's well streams have no bubble point at the problem's
// vapour-pressure temperature: the search does not converge (its last
// iterates lay at 923,949 to 6.39e8 kPa, where vapour and liquid are one
// phase). "TrueVapPres" and "ReidVapPres" answer the missing value with the
// error flag 0; a stream with a bubble point still answers it.
TEST_F(ResultsTest, VapourPressuresWithoutABubblePointAreMissing) {
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  for (const char* id : {"WELL-01", "WELL-02", "WELL-03", "WELL-04", "WELL-05", "WELL-06", "WELL-09", "WELL-10",
                         "SEP-VAP", "GG-HOT-OUT", "JT-OUT"}) {
    for (const char* attr : {"TrueVapPres", "ReidVapPres"}) {
      SCOPED_TRACE(std::string(id) + " " + attr);
      const Reals r = reals("STREAM", attr, id, 1);
      EXPECT_EQ(r.ierr, 0);
      EXPECT_LT(r.v[0], -1e35f);
    }
  }
  const Reals btms = reals("STREAM", "TrueVapPres", "DEETH-BTMS", 1);
  EXPECT_EQ(btms.ierr, 0);
  EXPECT_GT(btms.v[0], 0.0f);
}

// A distillation curve cannot fall. On both samples the D86 and D1160
// curves converted from the components' TBP curves answer, with the error
// flag 0, only points that rise: a point that falls away from the 50 %
// point is missing, and one line says so. The isomerization plant's FEED
// falls from 20 to 40 % (the D86 laws add 21 K at 10 % and 9 K at 30 % at
// its temperatures): its first two points and its 40 and 50 % points
// stand, the 10, 20 and 30 % points, above the 40 % point, are missing.
TEST_F(ResultsTest, DistillationCurvesAnswerOnlyPointsThatRise) {
  const auto check = [](const std::string& plant) {
    // texts() holds 20 items; the gas plant has more streams.
    std::vector<char> ids(12 * 984, ' ');
    int lenitem = 0, nids = 0, ierr = -1;
    padatc({"STREAM", "IDS", ""}, ids.data(), 12, lenitem, nids, ierr);
    ASSERT_EQ(ierr, 0);
    for (int n = 0; n < nids; ++n) {
      const std::string id = trimmed(std::string(ids.data() + 12 * n, 12));
      for (const char* curve : {"TBPCurve", "D86Curve", "D1160Curve"}) {
        SCOPED_TRACE(plant + " " + id + " " + curve);
        observed().clear();
        const Reals r = reals("STREAM", curve, id, 1);
        if (r.ierr != 0) continue;  // a stream without flow
        ASSERT_EQ(r.ndata, 13);
        float high = -1e30f;
        int missing = 0;
        for (int k = 0; k < 13; ++k) {
          if (r.v[k] < -1e35f) {
            ++missing;
            continue;
          }
          EXPECT_GE(r.v[k], high) << "point " << k + 1;
          high = std::max(high, r.v[k]);
        }
        EXPECT_EQ(observed().size(), missing > 0 ? 1u : 0u);
      }
    }
  };
  openplant();
  check("isomplant");
  const Reals feed = reals("STREAM", "D86Curve", "FEED", 1);
  EXPECT_EQ(feed.ierr, 0);
  EXPECT_GT(feed.v[0], 0.0f);
  EXPECT_GT(feed.v[1], feed.v[0]);
  for (int k : {2, 3, 4}) EXPECT_LT(feed.v[k], -1e35f) << "point " << k + 1;
  EXPECT_GT(feed.v[5], feed.v[1]);
  EXPECT_GT(feed.v[6], feed.v[5]);
  EXPECT_EQ(observed().back(), "STREAM FEED D86Curve NOT AVAILABLE: SOME POINTS: THE CONVERTED CURVE FALLS THERE");
  PACLOS();
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  check("gasplant");
}

}  // namespace
}  // namespace exptest
