// The items that column units form from the streams leaving their stages
// (kind-4 terms, items 1, 2 and 26 to 30), on columns added to the gas
// plant, read loaded and stored. Expected values are worked out here from
// the stage rates written into the columns, by the items' definitions.
#include <gtest/gtest.h>

#include <array>

#include "access/undata.h"
#include "dbbuild/stageunit.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"
#include "specfixture.h"
#include "streamprops/unitdata.h"
#include "streamprops/unitpar.h"

namespace {

using namespace spectest;
using streamprops::SpecTerm;

constexpr int32_t kNc = 13;
constexpr int32_t kDraw = 37, kSpec = 38;                         // after the fixture's 36 streams
constexpr int32_t kColA = 12, kColB = 13, kColC = 14, kColD = 15;  // after the plant's 11 units
constexpr double kCap = 1e10;

// Column A: four stages and a pure-component draw of 0.75 at stage 1.
const std::vector<double> kV1{2.0, 6.0, 7.0, 8.0}, kL1{3.0, 4.0, 5.0, 1.5};
const std::vector<double> kV2{2.2, 6.6, 7.7, 8.8}, kL2{3.3, 4.4, 5.5, 1.65};
constexpr double kDrawRate = 0.75;
// Column B: two stages whose stage 1 holds two liquids (entry 61 of its
// header 2): F1 and F2 in blocks of N, the rate of result mode 1 in the
// second block.
const std::vector<double> kF1{1.0, 1.0, 1.2, 1.0}, kF2{0.5, 0.5, 0.8, 0.5};
// Column C: stage 1's liquid in result mode 2 a hair above result mode 1,
// and nothing in result mode 2 leaving stage 2; column D: stage 1's vapour
// plus liquid of mode 2 is its liquid of mode 1.
constexpr double kHair = 3e-10;

dbbuild::StageUnit column(const std::string& id, std::vector<double> v1, std::vector<double> l1,
                          std::vector<double> v2, std::vector<double> l2) {
  dbbuild::StageUnit s;
  s.id = id;
  s.type = 120001;
  s.stages = static_cast<int32_t>(v1.size());
  const auto n = static_cast<std::size_t>(s.stages);
  s.t.assign(n, 300.0);
  s.tliquid = s.t;
  s.p.assign(n, 1000.0);
  s.v1 = v1;
  s.l1 = l1;
  s.v2 = v2;
  s.l2 = l2;
  s.hv.assign(n, -1e4);
  s.hl.assign(3 * n, -2e4);
  s.codes.assign(n, 1);
  for (std::size_t i = 0; i < n; ++i)
    for (int32_t j = 1; j <= kNc; ++j) {
      s.yc.push_back(1.0 + j);
      s.xc.push_back(2.0 + j);
    }
  return s;
}

void columns(dbbuild::DbDesc& d) {
  auto& c = d.cases[0];
  std::vector<double> pure(kNc, 0.0), any(kNc, 1.0 / kNc);
  pure[4] = 1.0;
  for (const auto& [id, rate, z] : {std::tuple{"DRAW", kDrawRate, pure}, {"SPEC-STREAM", 1.0, any}}) {
    dbbuild::Stream s;
    s.id = id;
    s.reals = {{1, 300.0}, {2, 500.0}, {11, rate}, {19, 0.0}, {25, 1.0}, {14, 0.0}, {31, 0.0}};
    s.total = s.liquid = z;
    s.vapour.assign(kNc, 0.0);
    c.streams.push_back(s);
  }
  dbbuild::StageUnit a = column("COL-A", kV1, kL1, kV2, kL2);
  a.products = {600010000 + kDraw};
  a.productsecond = {0};
  c.units.push_back(dbbuild::stage_unit(a));

  dbbuild::StageUnit b = column("COL-B", {2.0, 6.0}, {3.0, 4.0}, {2.2, 6.6}, {3.3, 4.4});
  b.f1 = kF1;
  b.f2 = kF2;
  b.offsets = {0, kNc};
  for (int32_t i = 1; i <= 2; ++i)
    for (int32_t j = 1; j <= kNc; ++j) {
      b.q1.push_back(0.5 + j);
      b.q2.push_back(1.5 + j);
    }
  dbbuild::UnitDesc ub = dbbuild::stage_unit(b);
  ub.data.integer.values[1][61] = 2;
  c.units.push_back(ub);

  c.units.push_back(dbbuild::stage_unit(column("COL-C", {1.0, 6.0}, {4.0, 4.0}, {1.1, 0.0}, {4.0 + kHair, 0.0})));
  c.units.push_back(dbbuild::stage_unit(column("COL-D", {1.0, 6.0}, {4.0, 4.0}, {1.1, 6.6}, {3.0, 4.4})));

  auto& old = d.records["OLD"];
  if (old.ints.size() < 250) old.ints.resize(250, 0);
  old.ints[130] = kSpec;
}

class ColumnItems : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    Item scratch;
    scratch.type = 2;
    build({scratch}, columns);
    ASSERT_EQ(methane, 34);
  }
  // Item m of the column with word 10 = w10, through SPEUNITPAR; the term's
  // words are the same afterwards.
  static double item(int32_t unit, int32_t m, int32_t w10 = 0) {
    simdb::VSSET(1, 0);
    const SpecTerm t{simdb::VSCURRENT.intpos[1]};
    for (int k = 1; k <= 43; ++k) t.w(k) = 0;
    t.w(1) = 4;
    t.w(5) = unit;
    t.w(18) = m;
    t.w(10) = w10;
    std::array<int32_t, 43> before{};
    for (int k = 1; k <= 43; ++k) before[static_cast<std::size_t>(k - 1)] = t.w(k);
    int32_t work = 0;
    double v = 0.0;
    streamprops::SPEUNITPAR(0, 1, t, work, v, 0.0);
    for (int k = 1; k <= 43; ++k) EXPECT_EQ(t.w(k), before[static_cast<std::size_t>(k - 1)]) << "word " << k;
    return v;
  }
  static void fetch(int32_t unit) {
    int32_t flags = 0;
    accessif::UNDATAFETCH(unit, 3, flags);
  }
};

struct Case {
  const char* name;
  int32_t unit, m, w10;
  double expected;
  bool stored;  // also read from the stored block
};

const std::vector<Case>& cases() {
  // The stage rates, by stage number.
  const auto at = [](const std::vector<double>& v, int32_t i) { return v[static_cast<std::size_t>(i - 1)]; };
  const double vshare = at(kV2, 4) / (at(kV2, 4) + at(kL2, 4));
  // Column B's stage 1 liquids in result mode 1, against stage 2's vapour
  // in result mode 2.
  const double b1 = kF1[2], b2 = kF2[2], bd = 6.6 - b1 - b2;
  static const std::vector<Case> c = {
      {"1: liquid leaving stage 1", kColA, 1, 0, at(kL1, 1), true},
      {"2, n = 0: L1 / (V1 - L1 + L2 + draw)", kColA, 2, 0,
       at(kL1, 1) / (at(kV1, 1) - at(kL1, 1) + at(kL2, 1) + kDrawRate), true},
      {"2, n = 1: L1 / (L2 - L1)", kColA, 2, 102, at(kL1, 1) / (at(kL2, 1) - at(kL1, 1)), true},
      {"2, n = 2, two liquids: both", kColB, 2, 202, (b1 + b2) / bd, false},
      {"2, n = 6, two liquids: the first", kColB, 2, 602, b1 / bd, false},
      {"2, n = 7, two liquids: the second", kColB, 2, 702, b2 / bd, false},
      {"2, n = 1: a quotient above 1e10 is capped", kColC, 2, 102, kCap, true},
      {"2, n = 0: a denominator of 0", kColD, 2, 0, kCap, true},
      {"2, n = 1: a negative difference", kColD, 2, 102, kCap, true},
      {"26: liquid leaving stage N - 1", kColA, 26, 0, at(kL1, 3), true},
      {"27: vapour share of stage N", kColA, 27, 0, vshare, true},
      {"28: one less the vapour share", kColA, 28, 0, 1.0 - vshare, true},
      {"27 without amount: the vapour amount itself", kColC, 27, 0, 0.0, true},
      {"28 without amount: one less it", kColC, 28, 0, 1.0, true},
      {"29: vapour rate of stage N less N - 1", kColA, 29, 0, at(kV1, 4) - at(kV1, 3), true},
      {"30: vapour rate of stage N", kColA, 30, 0, at(kV1, 4), true},
  };
  return c;
}

TEST_F(ColumnItems, StageItemsLoadedAndStored) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    fetch(c.unit);
    EXPECT_NEAR(item(c.unit, c.m, c.w10), c.expected, 1e-12 * c.expected) << "loaded";
    if (!c.stored) continue;
    fetch(c.unit == kColA ? kColB : kColA);
    EXPECT_NEAR(item(c.unit, c.m, c.w10), c.expected, 1e-12 * c.expected) << "stored";
  }
}

}  // namespace
