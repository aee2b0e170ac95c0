// Bubble and dew points of the stream-vector flash (types 4 to 7) on the
// two cubic reference binaries: the reference points of
// data/cubic_saturation.csv, and what every saturation point satisfies:
// equal fugacities of each component in the feed phase and the incipient
// phase, whose composition sums to 1 and differs from the feed's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "../kvalfug/uniquacref.h"
#include "gasplantpr.h"
#include "simdb/runswitches.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

// A reference point: system, equation, kind, the given T or P, the feed,
// the point and its incipient phase.
struct Sat {
  std::string system, eos, kind;
  double given;
  Vec z;
  double value;
  Vec incipient;
};

// The reference points (the file opens with a line naming their source and a header).
std::vector<Sat> points() {
  std::vector<Sat> out;
  for (const std::vector<std::string>& f : cubicref::csvlines("tests/flashdrv/data/cubic_saturation.csv", 7, 2)) {
    out.push_back({f[0], f[1], f[2], std::stod(f[3]), cubicref::numbers(f[4]), std::stod(f[5]),
                   cubicref::numbers(f[6])});
  }
  return out;
}

// The reference binaries' databases with the equation-of-state word of the
// K-value option on (hundreds digit 1) in both cubic sets, so that the
// fixed-fraction flash knows its K-values come from an equation of state.
class SatTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsat");
    for (const eostest::System* s : systems) {
      eostest::json d = dbdescription(*s);
      for (int m = 0; m < 2; ++m) d["method_sets"][m]["options"]["1"] = 102;
      dbs[s->name] = builtdb::write(d.dump(), (dir / s->name).string());
    }
  }
};

// The flash type of a kind: 4 dew P, 5 dew T, 6 bubble P, 7 bubble T.
int32_t typeof(const std::string& kind) {
  return kind == "dew_P" ? 4 : kind == "dew_T" ? 5 : kind == "bubble_P" ? 6 : 7;
}

TEST_F(SatTest, BubbleAndDewPointsAgreeWithTheReference) {
  for (const eostest::System* s : systems) {
    open(*s);
    for (const Sat& r : points()) {
      if (r.system != s->name) continue;
      const int32_t type = typeof(r.kind);
      const bool bypressure = type == 4 || type == 6, dew = type <= 5;
      SCOPED_TRACE(r.system + " " + r.eos + " " + r.kind + " at " + std::to_string(r.given));
      // Started 5 % (P) or 5 K (T) away from the answer on the two-phase
      // side (below a bubble or above a dew pressure, above a bubble or
      // below a dew temperature), where the first K-values are not trivial.
      const double side = dew ? 1.0 : -1.0;
      const double t = bypressure ? r.given : r.value - 5.0 * side;
      const double p = bypressure ? r.value * (1.0 + 0.05 * side) : r.given;
      const Vector f = feed(1.0, t, p, r.z);
      const Products o = flash(f, type, r.eos == "PR" ? 1 : 2);
      const double tr = fromset5(o.vap[1], 1), pr = fromset5(o.vap[2], 4);
      const double got = bypressure ? pr : tr;
      // Near the critical point the feed has one real root at the start:
      // the fixed-vapour-fraction flashes see trivial K-values there and the
      // general search answers, or fails. Its closing secant steps carry a
      // temperature to 1e-4 K where the residual is flat (0.0017 K off
      // without them); a pressure comes within the residual's noise only.
      // One row fails: the SRK dew temperature of 0.2/0.8 at 4000 kPa, which
      // the set's pseudo roots move off the reference's real-root point
      // (sum z/K = 0.986 there).
      const Vec lnv = lnphi(true, r.z, t, p), lnl = lnphi(false, r.z, t, p);
      if (std::fabs(lnv[0] - lnl[0]) < 1e-9 && std::fabs(lnv[1] - lnl[1]) < 1e-9) {
        if (o.status == 0) {
          EXPECT_NEAR(got, r.value, bypressure ? 1e-4 * r.value : 1e-4) << "near the critical point";
        }
        continue;
      }
      ASSERT_EQ(o.status, 0);
      const double rate = fromset5(f[0], 31);
      EXPECT_NEAR(fromset5((dew ? o.vap : o.liq)[0], 31) / rate, 1.0, 1e-6);
      EXPECT_EQ((dew ? o.liq : o.vap)[0], 0.0f);
      // The feed phase as single precision carried it, the incipient phase
      // from the K-values.
      Vec z(2), inc(2);
      for (std::size_t i = 0; i < 2; ++i) z[i] = static_cast<double>(f[10 + i]) / f[0];
      double sum = 0.0, rr = 0.0;
      for (std::size_t i = 0; i < 2; ++i) {
        inc[i] = dew ? z[i] / o.k[i] : z[i] * o.k[i];
        sum += inc[i];
        rr += z[i] * (o.k[i] - 1.0) / (dew ? o.k[i] : 1.0);  // the split residual at V = 1 or 0
      }
      EXPECT_NEAR(sum, 1.0, 1e-5);
      EXPECT_NEAR(rr, 0.0, 1e-5);
      EXPECT_GT(std::fabs(inc[0] - z[0]), 1e-4);  // not the trivial solution
      const Vec lv = lnphi(true, dew ? z : inc, tr, pr), ll = lnphi(false, dew ? inc : z, tr, pr);
      const Vec& y = dew ? z : inc;
      const Vec& x = dew ? inc : z;
      for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 2e-5) << i;
      // The reference's point (one of the feed's two in the retrograde region).
      const double tol = bypressure ? 1e-6 * r.value : 1e-4;
      const bool same = std::fabs(got - r.value) <= tol;
      if (!same) {
        EXPECT_GT(std::fabs(inc[0] - r.incipient[0]), 1e-3) << "the reference's point, missed by " << got - r.value;
      }
    }
  }
}

// The feed of C2-NC7 (0.2/0.8, SRK) at 4000 kPa splits between 510.49 and
// 525.0016 K (the reference's bubble and dew rows) and is one phase above
// (a tangent-plane scan of the reference equation, done apart, finds no
// other saturation point up to 535 K). Close above 525 K the isothermal
// flash ends on phases that have not settled and drift slowly towards one
// phase, with K-values whose residual at V = 1 is small: from these starts
// the search took such points, 0.5 to 1.9 K above the reference point, as
// converged, and with real roots only (run-control word 69) near-trivial
// ones (K within 0.2 % of 1) 10 K above it. A dew temperature is the
// reference point or a failure, never another temperature.
TEST_F(SatTest, NoFalseDewPointAboveTheLastSaturationPoint) {
  constexpr int kRealRootWord = 69;
  open(eostest::kC2Nc7);
  double ref = 0.0;
  for (const Sat& r : points())
    if (r.system == "C2-NC7" && r.eos == "SRK" && r.kind == "dew_T" && r.given == 4000.0 && r.z[0] == 0.2)
      ref = r.value;
  ASSERT_GT(ref, 0.0);
  for (const int32_t realroots : {0, 1}) {
    for (const double start : {505.0, 510.0, 525.5, 526.0, 530.0, 535.0}) {
      SCOPED_TRACE("started at " + std::to_string(start) + ", real roots only " + std::to_string(realroots));
      simdb::runswitch(kRealRootWord) = realroots;
      const Products o = flash(feed(1.0, start, 4000.0, {0.2, 0.8}), 5, 2);
      simdb::runswitch(kRealRootWord) = 0;
      if (o.status == 0) {
        EXPECT_NEAR(fromset5(o.vap[1], 1), ref, 1e-4);
      }
    }
  }
  // The test that rejects those points keeps the genuine ones: the same
  // feed's bubble temperature at 4000 kPa, and the near-critical bubble
  // pressures at 450 K of both feeds and both equations, from the
  // two-phase side.
  struct Genuine {
    std::string eos, kind;
    double given, z0, start;
  };
  const Genuine genuine[] = {{"SRK", "bubble_T", 4000.0, 0.2, 515.0},    {"SRK", "bubble_T", 4000.0, 0.2, 520.0},
                             {"SRK", "bubble_P", 450.0, 0.6, 0.95},      {"PR", "bubble_P", 450.0, 0.6, 0.95},
                             {"SRK", "bubble_P", 450.0, 0.2, 0.95},      {"PR", "bubble_P", 450.0, 0.2, 0.95}};
  for (const Genuine& g : genuine) {
    SCOPED_TRACE(g.eos + " " + g.kind + " at " + std::to_string(g.given) + ", z1 " + std::to_string(g.z0) +
                 ", start " + std::to_string(g.start));
    double value = 0.0;
    for (const Sat& r : points())
      if (r.system == "C2-NC7" && r.eos == g.eos && r.kind == g.kind && r.given == g.given && r.z[0] == g.z0)
        value = r.value;
    ASSERT_GT(value, 0.0);
    const bool bypressure = g.kind == "bubble_P";
    // A pressure start is a fraction of the reference point, a temperature start is absolute.
    const double t = bypressure ? g.given : g.start, p = bypressure ? g.start * value : g.given;
    const Products o = flash(feed(1.0, t, p, {g.z0, 1.0 - g.z0}), bypressure ? 6 : 7, g.eos == "PR" ? 1 : 2);
    EXPECT_EQ(o.status, 0);
    if (o.status != 0) continue;
    EXPECT_NEAR(bypressure ? fromset5(o.vap[2], 4) : fromset5(o.vap[1], 1), value,
                bypressure ? 1e-4 * value : 1e-4);
  }
}

// The same feed under the sets as the plain fixture writes them (no
// equation-of-state word in the K option, so no search past trivial
// points). Its vapour is one phase from 525.0016 K up, where the set's
// only saturation point is the reference's, found as the feed's upper
// bubble temperature (the ethane-richer incipient phase named vapour).
// From these starts the dew temperature search met K-values within 2 % of
// 1 at 525.9 to 529.4 K, with status 0: the flashes that confirm such a
// point, at up to 1 % from it, reached the two-phase region below 525 K,
// whose phases (ethane K 1.23 to 1.42) are none that grows out of the
// point's incipient phase. A dew temperature is the reference point or a
// failure; the bubble temperature from the same starts is the reference's
// lower one, 510.49 K.
TEST_F(UflshTest, NoNearTrivialDewPointNextToTheTwoPhaseRegion) {
  open(eostest::kC2Nc7);
  double dew = 0.0, bubble = 0.0;
  for (const Sat& r : points()) {
    if (r.system != "C2-NC7" || r.eos != "SRK" || r.given != 4000.0 || r.z[0] != 0.2) continue;
    if (r.kind == "dew_T") dew = r.value;
    if (r.kind == "bubble_T") bubble = r.value;
  }
  ASSERT_GT(dew, 0.0);
  ASSERT_GT(bubble, 0.0);
  for (const double start : {480.0, 505.0, 510.0, 512.5, 515.0, 517.5, 520.0, 522.5, 525.0, 527.5, 530.0, 560.0}) {
    SCOPED_TRACE("started at " + std::to_string(start));
    const Products o = flash(feed(1.0, start, 4000.0, {0.2, 0.8}), 5, 2);
    if (o.status == 0) {
      EXPECT_NEAR(fromset5(o.vap[1], 1), dew, 1e-4);
    }
    if (start == 480.0 || start == 560.0) {
      const Products b = flash(feed(1.0, start, 4000.0, {0.2, 0.8}), 7, 2);
      ASSERT_EQ(b.status, 0);
      EXPECT_NEAR(fromset5(b.liq[1], 1), bubble, 1e-4);
    }
  }
}

// Bubble points whose request leads inside the two-phase region. The
// C2-NC7 0.6/0.4 feed at 450 K splits from its bubble pressure (the
// reference rows, near the critical point) down to well below it. From
// these starts, about 0.69 of the point, the fast solvers met K-values
// within 0.2 % of each other at 7286 to 7376 kPa, inside the two-phase
// region (the isothermal flash gives a vapour fraction near 0.24 on both
// sides of them), and the request answered that pressure. The 0.2/0.8
// feed at 4000 kPa, from 561.2 K (PR) or 574.81 K (SRK), met an incipient
// vapour of equal fugacities close to the feed, K about 1.09/0.98 and
// 1.11/0.97, at 524.32 and 525.00 K, where the feed splits with a vapour
// fraction near 0.1: a bubble temperature 16 and 15 K above the point.
// Such a point is rejected and searched once more from beyond it: the
// answer is the reference point, a liquid whose incipient vapour y = x K
// sums to 1 and matches its fugacities (the set's ln phi on both phases),
// with two phases 1 % inside the region (below a pressure, above a
// temperature) and one liquid 1 % outside it. The points rejected share
// the first two identities; the last two tell them apart. The feed has a
// second bubble temperature at 4000 kPa close to its critical point,
// 524.32 K (PR) and 525.00 K (SRK): the isothermal flash once split it
// there with a vapour fraction near 0.1 (a split whose phases' fugacities
// were not equal); it splits below that temperature (under SRK 0.4 %
// vapour at 524.99 K) and is one phase above it. From these starts the
// request answers that point: the same identities hold, with two phases
// 1 % below it and one phase (a vapour by its pseudo-critical test) 1 %
// above.
TEST_F(SatTest, BubblePointFromAStartThatLeadsInsideTheTwoPhaseRegion) {
  open(eostest::kC2Nc7);
  const struct {
    std::string eos, kind;
    double given, z0;
    double start;  // a fraction of the reference pressure, or a temperature
  } cases[] = {{"SRK", "bubble_P", 450.0, 0.6, 0.687}, {"PR", "bubble_P", 450.0, 0.6, 0.689},
               {"PR", "bubble_P", 450.0, 0.6, 0.7},    {"PR", "bubble_P", 450.0, 0.6, 0.704},
               {"PR", "bubble_T", 4000.0, 0.2, 561.2}, {"SRK", "bubble_T", 4000.0, 0.2, 574.81}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eos + " " + c.kind + " from " + std::to_string(c.start));
    const Vec z0{c.z0, 1.0 - c.z0};
    double ref = 0.0;
    for (const Sat& r : points())
      if (r.system == "C2-NC7" && r.eos == c.eos && r.kind == c.kind && r.given == c.given && r.z == z0)
        ref = r.value;
    ASSERT_GT(ref, 0.0);
    const int32_t set = c.eos == "PR" ? 1 : 2;
    const bool bypressure = c.kind == "bubble_P";
    // The feed at T and P, with the solved variable times f.
    const auto at = [&](double t, double p, double f) {
      return bypressure ? feed(1.0, t, f * p, z0) : feed(1.0, f * t, p, z0);
    };
    const Vector f = bypressure ? at(c.given, ref, c.start) : at(c.start, c.given, 1.0);
    const Products o = flash(f, bypressure ? 6 : 7, set);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    const double t = bypressure ? c.given : fromset5(o.liq[1], 1), p = bypressure ? fromset5(o.liq[2], 4) : c.given;
    // The reference point, or the feed's upper bubble temperature.
    const bool upper = !bypressure && t > ref + 10.0;
    if (!upper) {
      EXPECT_NEAR(bypressure ? p : t, ref, bypressure ? 1e-4 * ref : 1e-4);
    }
    EXPECT_EQ(o.vap[0], 0.0f);
    // The feed as single precision carried it, and its incipient vapour.
    Vec x(2), y(2);
    double sum = 0.0;
    for (std::size_t i = 0; i < 2; ++i) {
      x[i] = static_cast<double>(f[10 + i]) / f[0];
      sum += y[i] = x[i] * o.k[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
    if (!upper) {
      EXPECT_GT(std::fabs(std::log(o.k[0] / o.k[1])), 0.3);  // far from the near-trivial points rejected
    }
    // Within the K-values' own convergence this close to the critical
    // point (1.1e-4 seen for n-heptane by Peng-Robinson).
    const Vec lv = lnphi(true, y, t, p), ll = lnphi(false, x, t, p);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 2e-4) << i;
    const double in = bypressure || upper ? 0.99 : 1.01, out = bypressure || upper ? 1.01 : 0.99;
    const Products inside = flash(at(t, p, in), 1, set), outside = flash(at(t, p, out), 1, set);
    EXPECT_GT(inside.vap[0], 0.0f);
    EXPECT_GT(inside.liq[0], 0.0f);
    EXPECT_TRUE(upper ? outside.vap[0] == 0.0f || outside.liq[0] == 0.0f : outside.vap[0] == 0.0f);
  }
}

}  // namespace

// At 20000 kPa, above the cricondenbar of either feed, there is no bubble
// or dew point: the search finds one phase on both sides of its bracket,
// where every K-value is 1, and must fail rather than answer that point.
// The binaries' sets as the plain fixture writes them (no equation-of-state
// word in the K option) and, with free water, the gas plant's well stream
// (the free water's own K-value left out of the comparison).
TEST_F(UflshTest, NoSaturationPointAboveTheCricondenbar) {
  open(eostest::kC2Nc7);
  for (const int32_t type : {5, 7}) {
    for (const double start : {300.0, 450.0}) {
      const Products o = flash(feed(1.0, start, 20000.0, {0.5, 0.5}), type, 1);
      EXPECT_EQ(o.status, flashdrv::kUflFailed) << "type " << type << " from " << start << " K";
    }
  }
}

class GasPlantSatTest : public UflshTest {
 protected:
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsatgp");
    std::ifstream in(builtdb::source("data/samples/gasplant.json"));
    dbs["GASPLANT"] = builtdb::write(eostest::json::parse(in).dump(), (dir / "gasplant").string());
  }
  void SetUp() override {
    builtdb::open(dbs["GASPLANT"]);
    opened = true;
  }
};

TEST_F(GasPlantSatTest, NoBubblePointAboveTheCricondenbarWithFreeWater) {
  // WELL-01 of the sample (N2 to C7+, water fourth).
  const Vec z{0.01121442, 0.02368514, 0.00991928, 0.0108781,  0.77717615, 0.07839054, 0.03672278,
              0.01028614, 0.01260505, 0.00644022, 0.00522858, 0.00611313, 0.01134046};
  const Products o = flash(feed(1.0, 300.0, 16540.0, z), 7, 1);
  EXPECT_EQ(o.status, flashdrv::kUflFailed);
}

// Ethanol (1) and benzene (2) under the published UNIQUAC set and vapour
// pressures of tests/isoflash/data/water_ethanol_benzene.md, ideal vapour:
// a minimum-boiling azeotrope. There every K-value is 1 and the bubble and
// dew points are one point, which the search must answer, not take for the
// trivial solution of an equation of state.
class AzeotropeSatTest : public UflshTest {
 protected:
  static constexpr double kA[2][2] = {{0.0, -91.532}, {302.57, 0.0}};
  static constexpr double kR[2] = {2.1055, 3.1878}, kQ[2] = {1.972, 2.4};
  static constexpr double kVp[2][5] = {{73.304, -7122.3, -7.1424, 2.8853e-06, 2},
                                       {83.107, -6486.2, -9.2194, 6.9844e-06, 2}};
  static void SetUpTestSuite() {
    dir = builtdb::temp_folder("uflsataz");
    using eostest::json;
    const auto vp = [](const char* id, int i) {
      return json{{"component", id}, {"form", 20}, {"unit", "K"}, {"log", 1}, {"basis", 1}, {"factor", 0.001},
                  {"tmin", 250.0}, {"tmax", 510.0},
                  {"coefficients", {kVp[i][0], kVp[i][1], kVp[i][2], kVp[i][3], kVp[i][4]}}};
    };
    json comps = json::array(
        {json{{"id", "ETOH"}, {"tc", 516.2}, {"pc", 6383.475}, {"zc", 0.2484}, {"omega", 0.635}, {"mw", 46.069}},
         json{{"id", "BENZENE"}, {"tc", 562.1}, {"pc", 4893.997}, {"zc", 0.2712}, {"omega", 0.212}, {"mw", 78.114}}});
    json act{{"model", "UNIQUAC"},
             {"pairs", {{"ETOH/BENZENE", {kA[0][1], kA[1][0]}}}},
             {"r", {{"ETOH", kR[0]}, {"BENZENE", kR[1]}}},
             {"q", {{"ETOH", kQ[0]}, {"BENZENE", kQ[1]}}}};
    json set{{"name", "UNIQUAC"},
             {"codes", {{"1", 403}, {"17", 107}}},
             {"options", {{"1", 4}}},
             {"method_data", json::array({json{{"records", {1}}, {"activity", act}}})}};
    json corr = json::array({json{{"type", 1001}, {"set", 1}, {"entries", {vp("ETOH", 0), vp("BENZENE", 1)}}}});
    json d{{"name", "AZ"}, {"components", comps}, {"method_sets", json::array({set})}, {"correlations", corr}};
    dbs["AZ"] = builtdb::write(d.dump(), (dir / "az").string());
  }
  // ln(gamma_i P_i^sat / P) by the UNIQUAC equations (z = 10) and DIPPR
  // eq. 101 written out.
  static double lnk(int i, double x1, double t, double p) {
    const double lng = uniquacref::lngamma({x1, 1.0 - x1}, kR, kQ, [t](std::size_t a, std::size_t b) {
      return std::exp(-kA[a][b] / t);
    })[static_cast<std::size_t>(i)];
    const double* c = kVp[i];
    return lng + std::log(0.001) + c[0] + c[1] / t + c[2] * std::log(t) + c[3] * std::pow(t, c[4]) - std::log(p);
  }
};

TEST_F(AzeotropeSatTest, BubbleAndDewPointAtTheAzeotrope) {
  if (opened) PACLOS();
  builtdb::open(dbs["AZ"]);
  opened = true;
  // The azeotrope at 10 kPa: ln K1 = ln K2 = 0, by Newton on (x1, T).
  const double p = 10.0;
  double x1 = 0.25, t = 291.0;
  for (int it = 0; it < 50; ++it) {
    const double f1 = lnk(0, x1, t, p), f2 = lnk(1, x1, t, p), h = 1e-6;
    const double a = (lnk(0, x1 + h, t, p) - f1) / h, b = (lnk(0, x1, t + h, p) - f1) / h;
    const double c = (lnk(1, x1 + h, t, p) - f2) / h, d = (lnk(1, x1, t + h, p) - f2) / h;
    const double det = a * d - b * c;
    x1 -= (f1 * d - f2 * b) / det;
    t -= (a * f2 - c * f1) / det;
  }
  ASSERT_NEAR(lnk(0, x1, t, p), 0.0, 1e-12);
  ASSERT_NEAR(lnk(1, x1, t, p), 0.0, 1e-12);
  ASSERT_GT(x1, 0.1);
  ASSERT_LT(x1, 0.4);
  for (const int32_t type : {5, 7}) {
    const Products o = flash(feed(1.0, 300.0, p, {x1, 1.0 - x1}), type, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk) << "type " << type;
    EXPECT_NEAR(fromset5(o.liq[1] > 0.0f ? o.liq[1] : o.vap[1], 1), t, 0.02) << "type " << type;
  }
}

// At one pressure the enthalpy rises with temperature, so a feed whose
// enthalpy lies between its bubble- and dew-point enthalpies is two-phase
// at a temperature between the two points. The chilled gas GG-HOT-OUT of
// the sample at 6,950 kPa, flashed from its own 280.15 K at enthalpies in
// the lower half of that range (1 % liquid or more): the temperature search
// passes one-phase trials, whose K-values must not carry into the trials
// that follow.
TEST_F(GasPlantSatTest, EnthalpyFlashBetweenBubbleAndDewPointSplits) {
  const Vec z{0.01501314, 0.02964097, 0.00789874, 0.00060452, 0.82187037, 0.08307767, 0.03165175,
              0.00383709, 0.00469423, 0.00083528, 0.00058866, 0.00023568, 5.189e-05};
  const Vector f = feed(1.0, 280.15, 6950.0, z);
  const Products bubble = flash(f, 7, 1), dew = flash(f, 5, 1);
  ASSERT_EQ(bubble.status, 0);
  ASSERT_EQ(dew.status, 0);
  const auto enthalpy = [](const Products& o) { return static_cast<double>(o.vap[3]) + o.liq[3] + o.wat[3]; };
  const double hb = enthalpy(bubble), hd = enthalpy(dew);
  ASSERT_LT(hb, hd);
  for (double share : {0.25, 0.43, 0.47, 0.5, 0.53}) {
    SCOPED_TRACE(share);
    Vector g = f;
    g[3] = static_cast<float>(hb + share * (hd - hb));
    const Products o = flash(g, 3, 1);
    ASSERT_EQ(o.status, 0);
    EXPECT_GT(o.vap[0], 0.0f);
    EXPECT_GT(o.liq[0], 0.0f);
    EXPECT_GT(o.vap[1], bubble.vap[1]);
    EXPECT_LT(o.vap[1], dew.vap[1]);
    // The products carry the specified enthalpy.
    EXPECT_NEAR(enthalpy(o), g[3], 1e-4 * std::fabs(g[3]));
  }
}

namespace {

using namespace ufltest;

// WELL-08 of the sample (N2 to C7+, water fourth).
const Vec kWell08{0.01383218, 0.02657967, 0.00857326, 0.0048274, 0.79761462, 0.06426097, 0.03616651,
                  0.00857167, 0.01334178, 0.00599967, 0.00506232, 0.00564422, 0.00952573};

// The sample's WELL-08 at 7543 kPa boils close to its critical point: its
// bubble temperature (about 216.3 K) has K-values within a factor 4 of each
// other and a residual that is flat below the point and steep above it.
// The search used to step far past the point again and again until it ran
// out of trials (rate 1), or to meet an isothermal flash that runs out of
// substitution passes at 216.70 K, 0.4 K inside the two-phase region (rate
// 518.2), and to fail either way; which of the two happened depended on
// the last bits of the single-precision rates. At every rate the point is
// answered: the hydrocarbon liquid's bubble point x K sums to 1, its
// fugacities (the set's ln phi on the liquid and on y = x K) match those
// of the incipient vapour, and the feed splits 1 % above it and is liquid
// (with free water) 1 % below it.
TEST_F(GasPlantSatTest, BubbleTemperatureNearTheCriticalPointAtEveryRate) {
  const Vec& z = kWell08;
  const double p = 7543.0;
  constexpr std::size_t kWater = 3;
  for (const double rate : {1e4, 518.2, 1.0}) {
    SCOPED_TRACE(rate);
    const Products o = flash(feed(rate, 300.41, p, z), 7, 1);
    ASSERT_EQ(o.status, flashdrv::kUflOk);
    const double t = fromset5(o.liq[1], 1);
    EXPECT_EQ(o.vap[0], 0.0f);
    EXPECT_GT(o.liq[0], 0.0f);
    EXPECT_GT(o.wat[0], 0.0f);
    // The hydrocarbon liquid and its incipient vapour, water left out (its
    // K-value comes from the free water's own route).
    Vec x(z.size()), y(z.size());
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i == kWater) continue;
      sx += x[i] = o.liq[10 + i];
    }
    for (std::size_t i = 0; i < z.size(); ++i) {
      x[i] /= sx;
      sy += y[i] = x[i] * o.k[i];
    }
    EXPECT_NEAR(sy, 1.0, 1e-4);
    for (double& v : y) v /= sy;
    const Vec lv = lnphi(true, y, t, p), ll = lnphi(false, x, t, p);
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i == kWater) continue;
      // Within the K-values' own convergence this close to the critical
      // point (up to 2.3e-3 seen, for the heaviest components).
      EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 3e-3) << i;
    }
    // Not the trivial solution: nitrogen's K-value and the heaviest's far apart.
    EXPECT_GT(std::log(o.k[0] / o.k[12]), 0.5);
    const Products above = flash(feed(1.0, 1.01 * t, p, z), 1, 1), below = flash(feed(1.0, 0.99 * t, p, z), 1, 1);
    ASSERT_EQ(above.status, flashdrv::kUflOk);
    ASSERT_EQ(below.status, flashdrv::kUflOk);
    EXPECT_GT(above.vap[0], 0.0f);
    EXPECT_GT(above.liq[0], 0.0f);
    EXPECT_EQ(below.vap[0], 0.0f);
    EXPECT_GT(below.liq[0], 0.0f);
  }
}

// The hydrocarbon split of WELL-08 (water left out) at T and 7543 kPa by
// successive substitution on the set's own fugacity coefficients, from
// Wilson's K-values, to a ln K change of 1e-11: ln K_i = ln phi_i(x) on the
// liquid root - ln phi_i(y) on the vapour root, x_i = z_i / (1 + V (K_i -
// 1)), y_i = K_i x_i, sum z_i (K_i - 1) / (1 + V (K_i - 1)) = 0.
double drysplit(const Vec& zwet, double t, double p) {
  // Critical constants (kPa) and acentric factors of data/components.tsv.
  const Vec tc{126.20, 304.12, 373.40, 647.14, 190.56, 305.32, 369.83, 407.85, 425.12, 460.39, 469.70, 507.60, 568.70};
  const Vec pc{3398, 7374, 8963, 22064, 4599, 4872, 4248, 3640, 3796, 3381, 3370, 3025, 2490};
  const Vec om{0.037, 0.225, 0.090, 0.344, 0.011, 0.099, 0.152, 0.186, 0.200, 0.229, 0.252, 0.300, 0.399};
  const std::size_t n = zwet.size();
  Vec z = zwet, k(n), x(n), y(n);
  z[3] = 0.0;
  double sum = 0.0;
  for (const double v : z) sum += v;
  for (double& v : z) v /= sum;
  for (std::size_t i = 0; i < n; ++i)
    k[i] = std::exp(std::log(pc[i] / p) + 5.373 * (1.0 + om[i]) * (1.0 - tc[i] / t));
  double v = 0.5;
  for (int pass = 0; pass < 200000; ++pass) {
    // The vapour fraction by bisection on the Rachford-Rice sum.
    double lo = 0.0, hi = 1.0;
    for (int b = 0; b < 200; ++b) {
      v = 0.5 * (lo + hi);
      double g = 0.0;
      for (std::size_t i = 0; i < n; ++i) g += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
      (g > 0.0 ? lo : hi) = v;
    }
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = z[i] / (1.0 + v * (k[i] - 1.0));
      y[i] = k[i] * x[i];
    }
    x[3] = y[3] = 1e-12;
    const Vec ll = lnphi(false, x, t, p), lv = lnphi(true, y, t, p);
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i == 3) continue;
      change = std::max(change, std::fabs(ll[i] - lv[i] - std::log(k[i])));
      k[i] = std::exp(ll[i] - lv[i]);
    }
    if (change < 1e-11) return v;
  }
  ADD_FAILURE() << "no split at " << t;
  return -1.0;
}

// Just above WELL-08's bubble temperature at 7543 kPa the K/R scheme of the
// isothermal flash contracts by a factor of 0.98 to 0.999 a pass; its tests
// bound the change of a pass, so it used to stop early with too little
// vapour (0.066 of the feed for 0.198 at 216.60 K). The answer is now the
// split of equal fugacities (checked on the answer's own phases) with the
// vapour fraction of the substitution above, or a failure.
TEST_F(GasPlantSatTest, IsothermalFlashJustAboveTheBubblePointSplitsAtEqualFugacities) {
  const Vec& z = kWell08;
  const double p = 7543.0;
  for (const double t : {216.60, 216.65, 216.70, 216.80, 217.05}) {
    SCOPED_TRACE(t);
    const Products o = flash(feed(1.0, t, p, z), 1, 1);
    // At 216.70 K the scheme runs out of its passes; its last iterate is
    // finished all the same.
    if (t == 216.70) {
      ASSERT_EQ(o.status, flashdrv::kUflOk);
    }
    if (o.status != flashdrv::kUflOk) continue;
    ASSERT_GT(o.vap[0], 0.0f);
    ASSERT_GT(o.liq[0], 0.0f);
    // The phases' compositions from their component rates.
    Vec x(z.size()), y(z.size());
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      sx += x[i] = o.liq[10 + i];
      sy += y[i] = o.vap[10 + i];
    }
    for (std::size_t i = 0; i < z.size(); ++i) {
      x[i] /= sx;
      y[i] /= sy;
    }
    const Vec ll = lnphi(false, x, t, p), lv = lnphi(true, y, t, p);
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i == 3) continue;
      EXPECT_NEAR(std::log(y[i]) + lv[i], std::log(x[i]) + ll[i], 1e-5) << i;
    }
    // The hydrocarbon phases hold water in traces only: their vapour
    // fraction is the dry split's within 1e-4.
    EXPECT_NEAR(o.vap[0] / (o.vap[0] + o.liq[0]), drysplit(z, t, p), 1e-4);
  }
}

}  // namespace

namespace {

using namespace ufltest;

constexpr double kNoStart = -1.5e35;

// Bubble points of the gas plant's streams near their critical region
// beside free water (or a trace of water), from a missing start and from
// starts near and far: the search's point, which used to stand untested
// with its incipient vapour up to 2e-3 apart in ln f, is answered with
// equal fugacities on the published equation (gasplantpr.h), the water
// left out (its share comes from the steam tables, not the equation), or
// fails. The hydrocarbon liquid and its incipient vapour x K, each without
// its water, the vapour at the full pressure (its water, some 1e-6 of it,
// moves ln f by as much).
TEST_F(GasPlantSatTest, BubblePointBesideFreeWaterHasEqualFugacities) {
  constexpr std::size_t kWater = 3;
  const Vec well01{0.01121442, 0.02368514, 0.00991928, 0.0108781,  0.77717615, 0.07839054, 0.03672278,
                   0.01028614, 0.01260505, 0.00644022, 0.00522858, 0.00611313, 0.01134046};
  const Vec rich{0.00999813, 0.02765515, 0.01046027, 0.00889699, 0.76299999, 0.06499089, 0.05135726,
                 0.01166078, 0.01707915, 0.00795071, 0.0060706,  0.00847805, 0.01240203};
  const Vec chilled{0.01501314, 0.02964097, 0.00789874, 0.00060452, 0.82187037, 0.08307767, 0.03165175,
                    0.00383709, 0.00469423, 0.00083528, 0.00058866, 0.00023568, 5.189e-05};
  const Vec ethane{0.00328048, 0.08507219, 0.06769115, 5.82003e-12, 0.46391007, 0.36231301, 0.01767882,
                   3.826825e-05, 1.579427e-05, 1.633321e-07, 4.844907e-08, 5.485152e-10, 1.425788e-13};
  // The feed, the type (6 bubble pressure, 7 bubble temperature), the
  // given T (K) or P (kPa) and the start of the other.
  struct Row {
    const char* what;
    const Vec* z;
    int32_t type;
    double given, start;
  };
  const Row rows[] = {
      {"WELL-01", &well01, 7, 7432.0, 297.387},   {"rich", &rich, 7, 7575.0, kNoStart},
      {"rich", &rich, 7, 7575.0, 220.279},        {"WELL-08", &kWell08, 7, 7543.0, kNoStart},
      {"WELL-08", &kWell08, 7, 7543.0, 217.832},  {"chilled", &chilled, 7, 7000.0, kNoStart},
      {"chilled", &chilled, 7, 6950.0, 300.404},  {"ethane-rich", &ethane, 6, 262.409, 1755.546},
      {"ethane-rich", &ethane, 6, 264.0279, kNoStart},
  };
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + " type " + std::to_string(r.type) + " at " + std::to_string(r.given) +
                 " from " + (r.start == kNoStart ? std::string("no start") : std::to_string(r.start)));
    const Vec& z = *r.z;
    const bool bypressure = r.type == 6;
    Vector f = feed(1.0, bypressure ? r.given : 300.0, bypressure ? 7000.0 : r.given, z);
    if (r.start == kNoStart)
      f[bypressure ? 2 : 1] = static_cast<float>(kNoStart);  // missing in every unit set
    else
      f[bypressure ? 2 : 1] = static_cast<float>(bypressure ? toset5(r.start, 4) : toset5(r.start, 1));
    const Products o = flash(f, r.type, 1);
    if (o.status != flashdrv::kUflOk) {
      EXPECT_EQ(o.status, flashdrv::kUflFailed);
      continue;
    }
    ASSERT_GT(o.liq[0], 0.0f);
    EXPECT_EQ(o.vap[0], 0.0f);
    const double t = fromset5(o.liq[1], 1), p = fromset5(o.liq[2], 4);
    Vec x(z.size(), 0.0), y(z.size(), 0.0);
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
      if (i != kWater) sx += x[i] = o.liq[10 + i];
    for (std::size_t i = 0; i < z.size(); ++i) {
      x[i] /= sx;
      sy += y[i] = x[i] * o.k[i];
    }
    EXPECT_NEAR(sy, 1.0, 1e-4) << "the incipient vapour's sum";
    for (double& v : y) v /= sy;
    const Vec ll = eq.lnphi(x, t, p), lv = eq.lnphi(y, t, p);
    double apart = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i == kWater || !(z[i] > 0.0)) continue;
      apart = std::max(apart, std::fabs(std::log(y[i]) + lv[i] - std::log(x[i]) - ll[i]));
    }
    EXPECT_LE(apart, 1e-4) << "ln f apart at T " << t << " P " << p;
    // Not the feed's trivial solution: the lightest and heaviest K-values far apart.
    EXPECT_GT(std::log(o.k[4] / o.k[8]), 0.3);
  }
}

}  // namespace
