// The vapour-fraction flash (VFLASH type 12, limits estimated) of the gas
// plant's set where its search on enthalpy could not finish, each answer
// checked on the set's published equation (gasplantpr.h):
// - near the gas's critical region an adiabatic flash inside the search
//   failed (GG-HOT-OUT at 6,950 kPa: the enthalpy there scatters by some
//   1.5 kJ/kmol from one thousandth of a kelvin to the next, and the
//   adiabatic flash's check of its own answer misses its tolerance of
//   0.16), and so did the nearly pure n-pentane's (a band of 0.16 K) from a
//   missing start: status -1001;
// - to a tolerance of 1e-7 the vapour fraction of the adiabatic flashes
//   scattered beyond it, and the search reached its limit (-1020);
// - a rich gas at 0.99 of its cricondenbar, whose bubble point the
//   adiabatic flash answers as one phase named vapour: both limits then
//   gave a fraction of 1, every fraction below 1 failed (-1010), and a
//   fraction of 1 answered that bubble point.
// Each answer meets its fraction within the tolerance; a split has equal
// fugacities (1e-4 in ln f, water left out: free water leaves by the
// steam tables) and no hydrocarbon trial phase below its plane; one phase
// (fraction 0 or 1) is the band's end the fraction names: stable, with the
// feed split 0.1 K inside the band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "tangentpoint.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;

constexpr double kMissing = -1.5e35;
constexpr int kWater = 3;  // H2O among the gas plant's components

// RICH8 (C1 0.60, C2 0.15, C3 0.10, iC4 0.03, nC4 0.05, iC5 0.02, nC5 0.02,
// nC6 0.03) and n-pentane with n-butane and n-hexane, in the gas plant's
// component order.
const Vec kRich8{0, 0, 0, 0, 0.60, 0.15, 0.10, 0.03, 0.05, 0.02, 0.02, 0.03, 0};
const Vec kPentane{0, 0, 0, 0, 0, 0, 0, 0, 0.00542, 0, 0.98514, 0.00944, 0};

struct Row {
  const char* what;
  Vec z;  // empty: the stream's own composition
  const char* stream;
  double p, v, tol, start;
};

void check(const cubicpoint::Cubic& eq, const Row& r, const Vec& z, const Vf& o) {
  ASSERT_EQ(o.ierr, 0);
  EXPECT_NEAR(o.f[0], r.v, r.tol);
  for (std::size_t i = 0; i < z.size(); ++i) {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) sum += o.f[k] * o.c[k][i];
    EXPECT_NEAR(sum, z[i], 1e-6) << "balance of component " << i;
  }
  if (o.f[0] > 0.0 && o.f[1] > 0.0) {
    const Vec lv = eq.lnphi(o.c[0], o.t, o.p), ll = eq.lnphi(o.c[1], o.t, o.p);
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (!(z[i] > 0.0) || static_cast<int>(i) == kWater) continue;
      EXPECT_NEAR(std::log(o.c[0][i]) + lv[i], std::log(o.c[1][i]) + ll[i], 1e-4) << "ln f of component " << i;
    }
    EXPECT_GT(tangentpoint::leastdistance(eq, o.c[0], o.t, o.p, kWater), -1e-5) << "a trial below the plane";
    return;
  }
  // One phase: the feed itself, stable, at the end of the band the
  // fraction names (the dew point for 1, the bubble point for 0).
  const int k = o.f[0] > 0.0 ? 0 : 1;
  ASSERT_TRUE(r.v == 0.0 || r.v == 1.0) << "one phase for a fraction of " << r.v;
  EXPECT_EQ(k, r.v == 1.0 ? 0 : 1);
  EXPECT_GT(tangentpoint::leastdistance(eq, o.c[k], o.t, o.p, kWater), -1e-5) << "unstable";
  const double inside = o.t + (r.v == 1.0 ? -0.1 : 0.1);
  EXPECT_LT(tangentpoint::leastdistance(eq, z, inside, o.p, kWater), -1e-7) << "one phase 0.1 K inside at " << inside;
}

// The vapour-fraction flash of a row: limits estimated, at most 50 flashes.
VfIn request(const Row& r) {
  VfIn in;
  in.id = r.stream;
  in.z = r.z.empty() ? vfltest::gasstream(r.stream).z : r.z;
  in.type = 12;
  in.iesti = 0;
  in.t = r.start;
  in.p = r.p;
  in.vfrac = r.v;
  in.tol = r.tol;
  in.maxit = 50;
  return in;
}

class FractionSearchTest : public vfltest::VflashTest {};

// Near their critical region beside free water the gas plant's streams
// answer T-P splits some 5e-4 to 2.3e-3 apart in ln f; a search finished
// on temperature must not answer one as solved. The well streams answer,
// right: WELL-05 at 7,424.61 kPa failed at a fraction of 0.1 (-1020), its
// T-P flashes answering splits within the test but up to 7e-5 apart next
// to settled ones, their vapour fractions 4.5e-4 higher, at 222.166 K.
// The deethaniser's overhead to 1e-6 fails or answers right.
TEST_F(FractionSearchTest, FinishOnTemperatureAnswersOnlyAnEqualFugacitySplit) {
  open("GASPLANT");
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  const Row answers[] = {
      {"WELL-05", {}, "WELL-05", 7424.61, 0.01, 1e-4, kMissing}, {"WELL-05", {}, "WELL-05", 7424.61, 0.01, 1e-6, kMissing},
      {"WELL-05", {}, "WELL-05", 7424.61, 0.01, 1e-4, 300.0},    {"WELL-05", {}, "WELL-05", 7424.61, 0.01, 1e-6, 300.0},
      {"WELL-05", {}, "WELL-05", 7424.61, 0.1, 1e-4, kMissing},  {"WELL-05", {}, "WELL-05", 7424.61, 0.1, 1e-6, kMissing},
      {"WELL-05", {}, "WELL-05", 7424.61, 0.1, 1e-4, 300.0},     {"WELL-05", {}, "WELL-05", 7424.61, 0.1, 1e-6, 300.0},
      {"WELL-05", {}, "WELL-05", 7424.61, 0.1, 1e-4, 150.0},     {"WELL-05", {}, "WELL-05", 7424.61, 0.1, 1e-6, 150.0},
      {"WELL-06", {}, "WELL-06", 8000.0, 0.01, 1e-6, 300.0},
  };
  const Row mayfail[] = {{"DEETH-OVHD", {}, "DEETH-OVHD", 6950.0, 0.9, 1e-6, kMissing}};
  const auto run = [&](const Row& r, bool must) {
    SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(r.p) + " kPa, fraction " + std::to_string(r.v) +
                 ", tolerance " + std::to_string(r.tol) +
                 ", start " + (r.start == kMissing ? std::string("missing") : std::to_string(r.start)));
    const VfIn in = request(r);
    const Vf o = vfltest::vflash(in);
    if (must || o.ierr == 0) check(eq, r, in.z, o);
  };
  for (const Row& r : answers) run(r, true);
  for (const Row& r : mayfail) run(r, false);
}

// A fraction of 0 from estimated limits: the bubble point the limits come
// from, whose adiabatic flash at its enthalpy the settled split beside free
// water places a trace inside the band (a vapour fraction of 3e-4), so that
// no bracket held the target (-1010). The point itself answers: the liquid,
// stable, at the band's end.
TEST_F(FractionSearchTest, FractionZeroIsTheEstimatedBubblePoint) {
  open("GASPLANT");
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  const Row rows[] = {
      {"GG-HOT-OUT", {}, "GG-HOT-OUT", 6500.0, 0.0, 1e-4, 150.0},
      {"GG-HOT-OUT", {}, "GG-HOT-OUT", 6500.0, 0.0, 1e-6, 150.0},
      {"WELL-05", {}, "WELL-05", 6500.0, 0.0, 1e-4, kMissing},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(r.p) + " kPa, tolerance " + std::to_string(r.tol));
    const VfIn in = request(r);
    check(eq, r, in.z, vfltest::vflash(in));
  }
}

TEST_F(FractionSearchTest, VapourFractionWhereTheEnthalpySearchCannotFinish) {
  open("GASPLANT");
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  const Row rows[] = {
      {"GG-HOT-OUT near its critical region", {}, "GG-HOT-OUT", 6950.0, 0.5, 1e-4, 300.0},
      {"nearly pure n-pentane from a missing start", kPentane, "GG-HOT-OUT", 2960.264, 0.3831, 1e-4, kMissing},
      {"nearly pure n-pentane from a missing start", kPentane, "GG-HOT-OUT", 2960.264, 0.3831, 1e-6, kMissing},
      {"WELL-06 to 1e-7", {}, "WELL-06", 9692.57, 0.1, 1e-7, 300.0},
      {"RICH8 below its cricondenbar", kRich8, "GG-HOT-OUT", 12204.9, 0.0, 1e-5, 300.0},
      {"RICH8 below its cricondenbar", kRich8, "GG-HOT-OUT", 12204.9, 0.1, 1e-5, 300.0},
      {"RICH8 below its cricondenbar", kRich8, "GG-HOT-OUT", 12204.9, 0.5, 1e-5, 300.0},
      {"RICH8 below its cricondenbar", kRich8, "GG-HOT-OUT", 12204.9, 0.9, 1e-5, 300.0},
      {"RICH8 below its cricondenbar", kRich8, "GG-HOT-OUT", 12204.9, 1.0, 1e-5, 300.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(r.p) + " kPa, fraction " + std::to_string(r.v));
    const VfIn in = request(r);
    const Vf o = vfltest::vflash(in);
    check(eq, r, in.z, o);
  }
}

// The nearly pure n-pentane inside its band (0.16 K wide at 2,960.264 kPa):
// adiabatic flashes at enthalpies 0.05 kJ/kmol apart over 2 kJ/kmol about
// the state of a vapour fraction 0.3831. The isothermal flashes there meet
// the enthalpy only to within one float step of the temperature, so the
// flash finishes on the vapour fraction at a fixed temperature; the split
// it holds there must have settled the traces' K-values for the check
// flash at the same temperature to confirm it (one in six refused before,
// which failed the fraction's search to 1e-6 above). Each answers, meets
// its enthalpy within the flash's tolerance (3.5e-5 of it) and is an
// equilibrium on the published equation.
TEST_F(FractionSearchTest, NearlyPurePentaneEnthalpiesAcrossItsBand) {
  open("GASPLANT");
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  const VfIn at = request({"nearly pure n-pentane", kPentane, "GG-HOT-OUT", 2960.264, 0.3831, 1e-4, kMissing});
  const Vf mid = vfltest::vflash(at);
  ASSERT_EQ(mid.ierr, 0);
  const double h0 = mid.f[0] * mid.h[0] + mid.f[1] * mid.h[1] + mid.f[2] * mid.h[2];
  for (int k = -20; k <= 20; ++k) {
    VfIn in = at;
    in.type = 3;
    in.h = h0 + 50.0 * k;  // J/kmol
    SCOPED_TRACE("enthalpy " + std::to_string(in.h) + " J/kmol");
    const Vf o = vfltest::vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.f[0] * o.h[0] + o.f[1] * o.h[1] + o.f[2] * o.h[2], in.h, 500.0);
    ASSERT_GT(o.f[0], 0.0);
    ASSERT_GT(o.f[1], 0.0);
    const Vec lv = eq.lnphi(o.c[0], o.t, o.p), ll = eq.lnphi(o.c[1], o.t, o.p);
    for (std::size_t i = 0; i < kPentane.size(); ++i) {
      if (!(kPentane[i] > 0.0)) continue;
      EXPECT_NEAR(std::log(o.c[0][i]) + lv[i], std::log(o.c[1][i]) + ll[i], 1e-4) << "ln f of component " << i;
    }
  }
}

// Nearly pure n-pentane and propane (97 to 99.5 %, the rest n-butane and
// n-hexane, or ethane and n-butane) to a vapour fraction within 1e-6: the
// adiabatic flashes of the search met the enthalpy only to their
// tolerance (some 0.4 kJ/kmol), which inside a band of a few tenths of a
// kelvin moves the fraction by some 5e-5 from one enthalpy to the next,
// so that the search reached its limit (-1020) or one of its flashes
// failed (-1001). Each answers, meets its fraction and is an equilibrium
// on the published equation.
TEST_F(FractionSearchTest, NearlyPureFeedsToAFractionOfOneMillionth) {
  open("GASPLANT");
  const cubicpoint::Cubic eq = gasplantpr::cubic();
  // Gas-plant order: ethane 5, propane 6, n-butane 8, n-pentane 10, n-hexane 11.
  const auto pentane = [](double c4, double c5, double c6) { return Vec{0, 0, 0, 0, 0, 0, 0, 0, c4, 0, c5, c6, 0}; };
  const auto propane = [](double c2, double c3, double c4) { return Vec{0, 0, 0, 0, 0, c2, c3, 0, c4, 0, 0, 0, 0}; };
  const Row rows[] = {
      {"n-pentane 0.97", pentane(0.01095, 0.97, 0.01905), "GG-HOT-OUT", 3200.0, 0.95, 1e-6, kMissing},
      {"n-pentane 0.98514", pentane(0.0054239, 0.98514, 0.0094361), "GG-HOT-OUT", 500.0, 0.05, 1e-6, kMissing},
      {"n-pentane 0.98514", pentane(0.0054239, 0.98514, 0.0094361), "GG-HOT-OUT", 1500.0, 0.05, 1e-6, kMissing},
      {"n-pentane 0.98514", pentane(0.0054239, 0.98514, 0.0094361), "GG-HOT-OUT", 2960.264, 0.05, 1e-6, kMissing},
      {"n-pentane 0.98514", pentane(0.0054239, 0.98514, 0.0094361), "GG-HOT-OUT", 2960.264, 0.95, 1e-6, kMissing},
      {"n-pentane 0.9875", pentane(0.0045625, 0.9875, 0.0079375), "GG-HOT-OUT", 2960.264, 0.3831, 1e-6, kMissing},
      {"n-pentane 0.995", pentane(0.001825, 0.995, 0.003175), "GG-HOT-OUT", 2960.264, 0.05, 1e-6, kMissing},
      {"propane 0.98514", propane(0.005944, 0.98514, 0.008916), "GG-HOT-OUT", 4000.0, 0.95, 1e-6, kMissing},
      {"propane 0.9875", propane(0.005, 0.9875, 0.0075), "GG-HOT-OUT", 4000.0, 0.3831, 1e-6, kMissing},
      {"propane 0.99", propane(0.004, 0.99, 0.006), "GG-HOT-OUT", 4000.0, 0.05, 1e-6, kMissing},
      {"propane 0.995", propane(0.002, 0.995, 0.003), "GG-HOT-OUT", 4000.0, 0.5, 1e-6, kMissing},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(r.p) + " kPa, fraction " + std::to_string(r.v));
    const VfIn in = request(r);
    check(eq, r, in.z, vfltest::vflash(in));
  }
}

}  // namespace
