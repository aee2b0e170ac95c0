// The distillation-curve and vapour-pressure attributes of the class
// "STREAM" through PADATR, on a database of petroleum pseudo-components:
// the 13 TBP points of one cut are its boiling point, those of a mixture
// rise; the true vapour pressure is converted as a pressure, the Reid
// vapour pressure (psi) is not converted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "mevlon511.h"
#include "streamfix.h"
#include "streamprops/rvpsim.h"
#include "streamprops/spetvp.h"

namespace {

using eostest::json;
using streamtest::padatr;

// Three cuts (boiling point K, molecular weight, gravity; critical
// constants and acentric factors of comparable n-alkanes).
json cut(const char* id, double tb, double mw, double sg, double tc, double pc, double w) {
  return json{{"id", id}, {"tb", tb}, {"mw", mw}, {"sg", sg}, {"tc", tc}, {"pc", pc}, {"omega", w}};
}

class PetroKeywords : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    EosRouteTest::SetUp();
    auto stream = [](const char* id, json comp) {
      return json{{"id", id}, {"temperature", 300.0}, {"pressure", 200.0}, {"flow", 1.0}, {"composition", comp}};
    };
    const json desc{
        {"name", "PETRO"},
        {"components", json::array({cut("CUT1", 340.0, 90.0, 0.68, 520.0, 3100.0, 0.28),
                                    cut("CUT2", 400.0, 115.0, 0.72, 575.0, 2550.0, 0.38),
                                    cut("CUT3", 460.0, 145.0, 0.76, 625.0, 2150.0, 0.48)})},
        {"method_sets", json::array({{{"name", "PR"},
                                      {"codes", {{"1", 102}}},
                                      {"method_data", json::array({{{"records", {1}}, {"eos", "PR"}}})}}})},
        {"problem", {{"records", {{"GCL", {{"ints", {{"18", 2}}}, {"reals", {{"2", 310.928}}}}}}}}},
        {"cases", json::array({{{"streams", json::array({stream("ONE", {{"CUT2", 1.0}}),
                                                         stream("MIX", {{"CUT1", 0.4}, {"CUT2", 0.3}, {"CUT3", 0.3}})})}}})}};
    open(desc, "petro");
    int nc = 0, ns = 0, nu = 0, st = 0;
    PAMISC(&nc, &ns, &nu, &st);
  }
};

TEST_F(PetroKeywords, DistillationCurves) {
  for (const char* attr : {"TBPCurve", "D86Curve", "D1160Curve"}) {
    const auto one = padatr("STREAM", attr, "ONE");
    const auto mix = padatr("STREAM", attr, "MIX");
    EXPECT_EQ(one.ierr, 0) << attr;
    EXPECT_EQ(mix.ndata, 13) << attr;
    EXPECT_EQ(mix.idim, 1) << attr;
    // The points given lie above 200 K (D1160 at 10 mmHg lies low) and
    // rise; the D86 laws make the mixture's D86 curve fall over the flat
    // first 40 % of its TBP curve (at 340 K they add 26 K at 0 %, 20 K at
    // 10 % and 8 K at 30 %): points there that fall away from the 50 %
    // point are missing, the 50 % point stands.
    float high = 0.0f;
    for (int i = 0; i < 13; ++i) {
      if (mix.v[i] < -1e35f) continue;
      EXPECT_GT(mix.v[i], 200.0) << attr << " " << i;
      EXPECT_GE(mix.v[i], high) << attr << " " << i;
      high = mix.v[i];
    }
    if (std::string(attr) == "D86Curve") {
      EXPECT_TRUE(std::any_of(mix.v.begin(), mix.v.begin() + 6, [](float v) { return v < -1e35f; }));
      EXPECT_GT(mix.v[6], 200.0f);
    }
    if (std::string(attr) == "TBPCurve") {
      for (int i = 1; i < 13; ++i) EXPECT_GE(mix.v[i], mix.v[i - 1]) << i;
      for (int i = 0; i < 13; ++i) EXPECT_NEAR(one.v[i], 400.0, 1e-3) << i;
    }
  }
  // In unit set 2 the TBP points are in F.
  const auto f = padatr("STREAM", "TBPCurve", "ONE", 2);
  EXPECT_NEAR(f.v[6], 400.0 * 1.8 - 459.67, 1e-2);
}

TEST_F(PetroKeywords, VapourPressures) {
  const std::vector<double> z{0.4, 0.3, 0.3};
  std::vector<double> y(3), k(3);
  int32_t ier = 0;
  double tvp = 0.0;
  streamprops::SPETVP(0, 1, 3, streamprops::kRvpT100, z, y, k, ier, tvp);
  ASSERT_EQ(ier, 0);
  const auto t1 = padatr("STREAM", "TrueVapPres", "MIX", 1);
  const auto t2 = padatr("STREAM", "TrueVapPres", "MIX", 2);
  EXPECT_EQ(t1.ierr, 0);
  EXPECT_NEAR(t1.v[0], tvp, 1e-5 * tvp);
  EXPECT_NEAR(t2.v[0], tvp / 6.894757, 1e-5 * tvp);  // psia
  // Method 2: the polynomial of the true vapour pressure p (psia) at 100 F.
  const double p = tvp * 0.1450373;
  const double want = -0.2451536 + p * (1.1158916 + p * (-0.0393095 + p * (0.00116851 - 1.486799e-5 * p)));
  for (int set : {1, 2}) {
    const auto r = padatr("STREAM", "ReidVapPres", "MIX", set);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.v[0], want, 1e-4) << set;
  }
}

}  // namespace
