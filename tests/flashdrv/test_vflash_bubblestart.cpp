// Bubble temperatures close to a critical point, asked of VFLASH from a
// missing start and from given ones: the search could end on the trivial
// solution of the dense liquid (the gas plant's chilled gas GG-HOT-OUT at
// 6,950 kPa failed from a missing start and from 300 K, and was found
// from 280 or 220 K). Every answer is checked on the published equation,
// not on an earlier answer of ours: its liquid has an incipient vapour of
// equal fugacities, is stable 0.05 K below and unstable 0.05 K above.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "tangentpoint.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;
using vfltest::Vf;
using vfltest::VfIn;
using tangentpoint::Stationary;

constexpr double kMissing = -1.5e35;

// The 11-component natural gas of data/components.tsv under
// Soave-Redlich-Kwong (no published SRK k_ij in data/cubic_kij.tsv: all 0),
// ideal-gas heat capacities of the component library, and a stream of it.
const char* const kGasKeys[] = {"N2", "CO2", "C1", "C2", "C3", "IC4", "NC4", "IC5", "NC5", "NC6", "NC8"};
const Vec kGasZ{0.01, 0.02, 0.84, 0.06, 0.03, 0.008, 0.012, 0.005, 0.005, 0.006, 0.004};
eostest::json naturalgas() {
  eostest::json comps = eostest::json::array(), z = eostest::json::object();
  for (std::size_t i = 0; i < kGasZ.size(); ++i) {
    comps.push_back({{"id", kGasKeys[i]}, {"library", kGasKeys[i]}});
    z[kGasKeys[i]] = kGasZ[i];
  }
  eostest::json data{{"records", {1, 6, 7, 9, 10, 11}}, {"eos", "SRK"}, {"kij", "library"}};
  eostest::json set{{"name", "SRK"},
                    {"codes", {{"1", 101}, {"6", 101}, {"7", 101}, {"9", 101}, {"10", 101}, {"11", 101}}},
                    {"options", {{"1", 2}, {"10", 3}, {"11", 3}}},
                    {"method_data", eostest::json::array({data})}};
  eostest::json stream{{"id", "GAS"}, {"method_set", 1}, {"temperature", 300.0}, {"pressure", 7200.0},
                       {"flow", 1.0}, {"composition", z}};
  return {{"name", "GAS"},
          {"components", comps},
          {"method_sets", eostest::json::array({set})},
          {"correlations", eostest::json::array({eostest::json{{"set", 1}, {"types", {110}}, {"library", true}}})},
          {"cases", eostest::json::array({eostest::json{{"streams", eostest::json::array({stream})}}})}};
}

class BubbleStartTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs["GAS"] = builtdb::write(naturalgas().dump(), (dir / "gas").string());
  }
};

// The liquid of a bubble point answered at t, p by the published equation:
// an incipient vapour of equal fugacities (|ln sum W| within 1e-4, not the
// trivial solution), stable 0.05 K below and unstable 0.05 K above; and
// by VFLASH's own T-P flash one phase below and two above. Free water
// (a component of index w, -1 none) is left out of the liquid.
void onboundary(const cubicpoint::Cubic& eos, const VfIn& request, const Vf& o, int w) {
  Vec x = o.c[1];
  if (w >= 0) x[static_cast<std::size_t>(w)] = 0.0;
  double s = 0.0;
  for (const double v : x) s += v;
  for (double& v : x) v /= s;
  const Stationary at = tangentpoint::stationary(eos, x, o.t, o.p, false);
  EXPECT_LE(std::fabs(std::log(at.sum)), 1e-4) << "T " << o.t;
  EXPECT_GT(at.spread, 0.1) << "T " << o.t;
  EXPECT_LT(tangentpoint::stationary(eos, x, o.t - 0.05, o.p, false).sum - 1.0, 1e-10) << "unstable below " << o.t;
  EXPECT_GT(tangentpoint::stationary(eos, x, o.t + 0.05, o.p, false).sum - 1.0, 1e-7) << "stable above " << o.t;
  for (const double dt : {-0.05, 0.05}) {
    VfIn tp = request;
    tp.type = 1;
    tp.t = o.t + dt;
    const Vf f = vfltest::vflash(tp);
    ASSERT_EQ(f.ierr, 0);
    if (dt < 0.0) {
      EXPECT_EQ(f.f[0], 0.0) << "vapour below " << o.t;
    } else {
      EXPECT_GT(f.f[0], 0.0) << "no vapour above " << o.t;
    }
  }
}

// The gas plant's gas after the gas/gas exchanger (GG-HOT-OUT, at its
// 6,950 kPa, and the same gas leaving the separator, SEP-VAP, at its
// 7,000 kPa): one bubble point from a missing start and from starts on
// both sides, within 1e-4 of each other (close to the critical point the
// fugacities stay within their tolerance over tenths of a kelvin).
TEST_F(BubbleStartTest, GasPlantBubbleTemperatureFromAnyStart) {
  open("GASPLANT");
  const cubicpoint::Cubic eos = gasplantpr::cubic();
  constexpr int kWater = 3;
  struct Row {
    const char* id;
    double p;
    std::vector<double> starts;
  };
  const Row rows[] = {{"GG-HOT-OUT", 6950.0, {kMissing, 300.0, 280.0, 220.0}},
                      {"SEP-VAP", 7000.0, {kMissing, 303.15, 263.15}}};
  for (const Row& row : rows) {
    std::vector<double> found;
    for (const double start : row.starts) {
      SCOPED_TRACE(std::string(row.id) + " from " + std::to_string(start));
      VfIn in;
      in.id = row.id;
      in.type = 7;
      in.t = start;
      in.p = row.p;
      in.z = vfltest::gasstream(row.id).z;
      const Vf o = vfltest::vflash(in);
      ASSERT_EQ(o.ierr, 0);
      EXPECT_LE(o.f[0], 1e-4);
      onboundary(eos, in, o, kWater);
      found.push_back(o.t);
    }
    for (const double t : found) EXPECT_NEAR(t, found.front(), 1e-4 * t) << row.id;
  }
}

// VFLASH type 12 whose lower limit, estimated from a missing start, is the
// natural gas's bubble point at 7,200 kPa (214.85 K with these constants
// and all k_ij 0): the limit itself lies on the boundary, and the answers
// at vapour fractions of 0.02 and 0.5 are phases of equal fugacities
// (within 1e-4 in ln f) at the target fraction, between the bubble and
// dew temperatures. (The tolerance is 1e-3: the feed's enthalpy travels in
// single precision, which close to the bubble point moves the vapour
// fraction by steps of 4e-4.)
TEST_F(BubbleStartTest, VapourFractionSearchFromABubblePointLimit) {
  open("GAS");
  // The natural gas's components, at their positions among the gas plant's, under Soave-Redlich-Kwong.
  const cubicpoint::Cubic eos = gasplantpr::cubic({0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false);
  VfIn bubble;
  bubble.id = "GAS";
  bubble.type = 7;
  bubble.t = kMissing;
  bubble.p = 7200.0;
  bubble.z = kGasZ;
  const Vf b = vfltest::vflash(bubble);
  ASSERT_EQ(b.ierr, 0);
  onboundary(eos, bubble, b, -1);
  VfIn dew = bubble;
  dew.type = 5;
  const Vf d = vfltest::vflash(dew);
  ASSERT_EQ(d.ierr, 0);
  for (const double target : {0.02, 0.5}) {
    SCOPED_TRACE("V " + std::to_string(target));
    VfIn in = bubble;
    in.type = 12;
    in.iesti = 0;
    in.vfrac = target;
    in.tol = 1e-3;
    in.maxit = 100;
    const Vf o = vfltest::vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.f[0], target, in.tol);
    EXPECT_GT(o.t, b.t);
    EXPECT_LT(o.t, d.t);
    EXPECT_LE(eos.lnfgap(o.c[1], o.c[0], o.t, o.p), 1e-4);
  }
}

}  // namespace
