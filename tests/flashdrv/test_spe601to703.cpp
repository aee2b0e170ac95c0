// Stream property codes 601 (the kinematic viscosity of the stream at the
// term's temperature), 702 (water held by the liquids per unit of solid)
// and 703 (real 14 of the stream's sub-record of kind 26), each against
// the value written out from the stream's stored data.
#include <gtest/gtest.h>

#include <cmath>

#include "../streamprops/refinery.h"
#include "propmethods/xpcomp.h"
#include "specfixture.h"
#include "streamprops/speceval.h"
#include "viscindex.h"

namespace {

using namespace spectest;

constexpr double kMissing = -1.5e35;

double eval(int32_t item) {
  double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
  int32_t notmet = 0;
  streamprops::SPECEVAL(item, 0, spvalu, spcalc, error, sptol, notmet);
  return spcalc;
}

Item defined(Term t, double param = 0.0) {
  Item it;
  it.type = 2;
  it.t1 = t;
  it.param = param;
  return it;
}

// 702 and 703 on the gas plant: a stream of liquid, free water and solid,
// and streams with a sub-record of kind 26 of 14 and of 5 values.
constexpr int32_t kWet = 37, kSub = 38, kShort = 39;  // after the fixture's 36
constexpr int32_t kMethane = 34, kWater = 4, kIc5 = 10, kC7 = 13;
constexpr double kF = 20.0, kLf = 0.6, kWf = 0.1, kSf = 0.3, kXw = 0.05;

void solids(dbbuild::DbDesc& d) {
  auto& c = d.cases[0];
  const std::size_t nc = d.components.size();
  dbbuild::Stream w;
  w.id = "WET-SOLID";
  w.reals = {{1, 300.0}, {2, 200.0}, {11, kF}, {19, 0.0}, {25, kLf}, {14, kWf}, {31, kSf}, {35, 0.0}};
  w.total.assign(nc, 0.0);
  w.vapour.assign(nc, 0.0);
  w.liquid.assign(nc, 0.0);
  w.solid.assign(nc, 0.0);
  w.liquid[kWater - 1] = kXw;
  w.liquid[11] = 1.0 - kXw;  // NC6
  w.solid[kIc5 - 1] = 0.4;
  w.solid[kC7 - 1] = 0.6;
  w.total = w.liquid;
  c.streams.push_back(w);
  const auto sub = [&](const std::string& id, int32_t n) {
    dbbuild::Stream s = w;
    s.id = id;
    dbbuild::SubRecord r;
    r.kind = 26;
    r.dims = {{2, n}};
    for (int32_t k = 1; k <= n; ++k) r.doubles[1].push_back(1.1 * k);
    s.subrecords.push_back(r);
    return s;
  };
  c.streams.push_back(sub("SUB-26", 14));
  c.streams.push_back(sub("SHORT-26", 5));
}

class Spe700 : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    build({defined(prop(kWet, 702)), defined(prop(kWet, 702, 0, 20)), defined(prop(kMethane, 702)),
           defined(prop(kSub, 703)), defined(prop(kShort, 703)), defined(prop(kWet, 703))},
          solids);
  }
};

TEST_F(Spe700, SolidMoistureAndSubRecordValue) {
  const auto mw = [](int32_t i) { return propmethods::compconst(propmethods::kCompMw, i); };
  // Water in the liquids, F (LF x_w + WF), per mole of solid F SF, or per
  // mass: F (LF x_w + WF) MW_w over F SF (0.4 MW_iC5 + 0.6 MW_C7+).
  const double water = kLf * kXw + kWf;
  const double molar = water / kSf;
  const double mass = water * mw(kWater) / (kSf * (0.4 * mw(kIc5) + 0.6 * mw(kC7)));
  const struct {
    const char* name;
    double want;
  } cases[] = {{"702 molar", molar},
               {"702 mass", mass},
               {"702 without solid", 0.0},
               {"703 value 14", 1.1 * 14},
               {"703 of a sub-record of 5 values", kMissing},
               {"703 without the sub-record", kMissing}};
  ASSERT_GT(mw(kC7), mw(kIc5));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    EXPECT_NEAR(eval(static_cast<int32_t>(k + 1)), cases[k].want, 1e-12 * std::fabs(cases[k].want));
  }
}

// 601 on the refinery's liquid "CUT" (set 1 defines property 1 by method
// 373 on the volume basis) and on a copy of it under set 3, which does not.
class Spe601 : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    dbbuild::DbDesc d =
        dbbuild::parse_description(refinery::description().dump(), builtdb::source("data/components.tsv"));
    auto& c = d.cases[0];
    dbbuild::Stream bare = c.streams[0];
    bare.id = "CUT-BARE";
    bare.ints[20] = 3;
    c.streams.push_back(bare);
    const Item items[] = {defined(prop(1, 601), 313.15), defined(prop(1, 601), 0.0), defined(prop(2, 601), 313.15)};
    for (std::size_t k = 0; k < std::size(items); ++k) c.specs.push_back(entity(items[k], static_cast<int>(k + 1)));
    openbuilt(d, "v601");
    int nc = 0, ns = 0, nu = 0, st = 0;
    PAMISC(&nc, &ns, &nu, &st);
  }
};

using testsupport::index373;
using testsupport::inverse373;

TEST_F(Spe601, KinematicViscosityAtTheTermTemperature) {
  // At 40 C the components have their given viscosities; the second has no
  // data and counts in the liquid-volume weights with an index of 0.
  const double x[4] = {0.1, 0.2, 0.3, 0.4};
  double sw = 0.0, si = 0.0;
  for (int i = 0; i < 4; ++i) {
    const double w = x[i] * refinery::kComps[i].mw / refinery::kComps[i].sg;
    sw += w;
    if (refinery::kV40[i] > 0.0) si += w * index373(refinery::kV40[i]);
  }
  const double want = inverse373(si / sw);
  EXPECT_NEAR(eval(1), want, 1e-4 * want);
  EXPECT_EQ(eval(2), kMissing) << "no temperature";
  EXPECT_EQ(eval(3), kMissing) << "the set does not define the property";
}

}  // namespace
