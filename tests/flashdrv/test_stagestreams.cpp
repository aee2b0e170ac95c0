// The streams that a staged unit's results describe: a three-stage column
// and a two-stage extractor added to the gas plant, read loaded (fetched)
// and stored; kind-3 specification terms on them; the unit integer reads
// and the unit locator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "access/undata.h"
#include "addons/pkgcalls.h"
#include "datamgr/msgstate.h"
#include "dbbuild/stageunit.h"
#include "platform/stop.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "specfixture.h"
#include "streamprops/setupwrite.h"
#include "streamprops/speceval.h"
#include "streamprops/stageres.h"
#include "streamprops/unitdata.h"

namespace {

using namespace spectest;
using streamprops::surv;
using streamprops::sucv;

constexpr int32_t kFeedA = 37, kFeedB = 38, kDrawPure = 39, kDrawMixed = 40, kSpec = 41;  // after the fixture's 36
constexpr int32_t kColumn = 12, kExtractor = 13, kSide = 14, kAddOn = 15;  // after the plant's 11 units
constexpr int32_t kNc = 13;
constexpr double kMissing = -1.5e35, kSentinel = 777.0;

// The column's stage profiles (stage i = 1..3).
const std::vector<double> kT{300.0, 320.0, 340.0}, kP{1000.0, 1010.0, 1020.0};
const std::vector<double> kV1{0.0, 5.0, 6.0}, kV2{0.0, 5.5, 6.5}, kL1{4.0, 3.0, 0.0}, kL2{4.4, 3.3, 0.0};
const std::vector<double> kHV{-1e4, -2e4, -3e4}, kHL{-4e4, -5e4, -6e4, 0, 0, 0, 0, 0, 0};
const std::vector<double> kAV{0.9, 0.8, 0.7}, kAL{0.1, 0.2, 0.3}, kCV{40.0, 41.0, 42.0}, kCL{90.0, 91.0, 92.0};
const std::vector<double> kS1{0.0, 0.5, 0.0}, kHS1{0.0, -2000.0, 0.0};
const std::vector<int32_t> kCodes{1, 2001, 1};
// Raw (unnormalised) stage compositions of component j = 1..13.
double yraw(int32_t i, int32_t j) { return 1.0 + j + i; }
double xraw(int32_t i, int32_t j) { return 2.0 * j + i; }
double ynorm(int32_t i, int32_t j) {
  double s = 0.0;
  for (int32_t k = 1; k <= kNc; ++k) s += yraw(i, k);
  return yraw(i, j) / s;
}
double xnorm(int32_t i, int32_t j) {
  double s = 0.0;
  for (int32_t k = 1; k <= kNc; ++k) s += xraw(i, k);
  return xraw(i, j) / s;
}
std::vector<double> rows(double (*f)(int32_t, int32_t), int32_t n) {
  std::vector<double> v;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= kNc; ++j) v.push_back(f(i, j));
  return v;
}

// The extractor: F1 and F2 as two blocks (the rate of result modes other
// than 1, then of result mode 1); stage 2 has neither liquid in the second
// block. Its Q1 and Q2 pools hold the stage rows in reverse order.
const std::vector<double> kF1{2.0, 1.0, 1.5, 0.0}, kF2{3.0, 1.0, 2.5, 0.0};
const std::vector<double> kXHL{-1e4, -1.1e4, -2e4, -2.1e4, -3e4, -3.1e4};
double q1(int32_t i, int32_t j) { return 0.01 * j + 0.1 * i; }
double q2(int32_t i, int32_t j) { return 0.02 * j + 0.2 * i; }

dbbuild::Stream feed(const std::string& id, double rate, double vf, std::vector<double> z) {
  dbbuild::Stream s;
  s.id = id;
  s.reals = {{1, 300.0}, {2, 500.0}, {11, rate}, {19, vf}, {25, 1.0 - vf}, {14, 0.0}, {31, 0.0}};
  s.total = z;
  s.vapour = z;
  s.liquid = z;
  return s;
}

void stageunits(dbbuild::DbDesc& d) {
  auto& c = d.cases[0];
  std::vector<double> pure(kNc, 0.0), mixed(kNc, 0.0), any(kNc, 1.0 / kNc);
  pure[4] = 0.95;
  pure[5] = 0.05;
  mixed[4] = mixed[5] = 0.5;
  c.streams.push_back(feed("FEED-A", 10.0, 0.3, any));
  c.streams.push_back(feed("FEED-B", 20.0, 0.5, any));
  c.streams.push_back(feed("DRAW-PURE", 2.0, 0.0, pure));
  c.streams.push_back(feed("DRAW-MIXED", 1.5, 0.0, mixed));
  c.streams.push_back(feed("SPEC-STREAM", 1.0, 1.0, any));

  dbbuild::StageUnit col;
  col.id = "STG-COL";
  col.stages = 3;
  col.t = col.tliquid = kT;
  col.p = kP;
  col.v1 = kV1;
  col.v2 = kV2;
  col.l1 = kL1;
  col.l2 = kL2;
  col.hv = kHV;
  col.hl = kHL;
  col.av = kAV;
  col.al = kAL;
  col.cv = kCV;
  col.cl = kCL;
  col.s1 = kS1;
  col.hs1 = kHS1;
  col.us = {0.0, 0.5, 0.0};  // one solid with molecular weight per stage
  col.yc = rows(yraw, 3);
  col.xc = rows(xraw, 3);
  col.codes = kCodes;
  // Feed A on stage 2 with its vapour to stage 1 (0); feed B on stage 1
  // with its vapour to stage 3.
  col.feeds = {20000 + kFeedA, 10000 + kFeedB};
  col.feedsecond = {0, 30000};
  // Pure-component draws (kind 6) on stages 2 and 1, and a kind-2 product
  // on stage 2 that is no draw.
  col.products = {600020000 + kDrawPure, 600010000 + kDrawMixed, 200020000 + kFeedA};
  col.productsecond = {0, 0, 0};
  col.placements = {20000};
  col.subunits = {kSide};
  c.units.push_back(dbbuild::stage_unit(col));

  dbbuild::StageUnit ex;
  ex.id = "STG-LLEX";
  ex.stages = 2;
  ex.algorithm = 4;
  ex.t = ex.tliquid = {290.0, 295.0};
  ex.p = {200.0, 210.0};
  ex.v1 = ex.v2 = {0.0, 0.0};
  ex.l1 = ex.l2 = {5.0, 2.0};
  ex.hl = kXHL;
  ex.al = {0.5, 0.5};
  ex.cl = {80.0, 80.0};
  ex.xc = rows(xraw, 2);
  ex.yc = rows(yraw, 2);
  ex.f1 = kF1;
  ex.f2 = kF2;
  ex.offsets = {kNc, 0};
  for (int32_t i : {2, 1})
    for (int32_t j = 1; j <= kNc; ++j) {
      ex.q1.push_back(q1(i, j));
      ex.q2.push_back(q2(i, j));
    }
  ex.codes = {1, 1};
  c.units.push_back(dbbuild::stage_unit(ex));

  dbbuild::StageUnit side;  // a side stripper whose stages lie in the column from stage 2
  side.id = "STG-SIDE";
  side.stages = 1;
  side.parent = kColumn;
  c.units.push_back(dbbuild::stage_unit(side));

  dbbuild::StageUnit addon;  // results kept by an add-on algorithm
  addon.id = "STG-ADDON";
  addon.stages = 1;
  addon.algorithm = 8;
  addon.v1 = {1.0};
  addon.codes = {107};
  c.units.push_back(dbbuild::stage_unit(addon));

  auto& old = d.records["OLD"];
  if (old.ints.size() < 250) old.ints.resize(250, 0);
  old.ints[130] = kSpec;
}

// Kind-3 terms: code on the stream leaving stage i of the column in
// result code rc (the item number above it), with word 11 w11.
Term staged(int32_t unit, int32_t stage, int32_t rc, int32_t code, int32_t w11 = 0) {
  Term t = kind(3);
  t.code = code;
  t.w10 = rc;
  t.w11 = w11;
  t.more[5] = unit;
  t.more[20] = stage;
  return t;
}

class StageStreams : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    const auto add = [&](Term t) {
      Item it;
      it.type = 2;
      it.t1 = t;
      items.push_back(it);
    };
    add(staged(kColumn, 2, 2, 201));                         // 1: temperature of the liquid leaving stage 2
    Term c1 = staged(kColumn, 3, 1, 211, 10100);             // 2: methane rate of the vapour leaving stage 3
    c1.more[9] = 5 * 10000 + 5;
    add(c1);
    add(staged(0, 2, 2, 201));                               // 3: no unit
    add(staged(kColumn, 1, 1, 201));                         // 4: temperature of the vapour of stage 1 (none)
    add(staged(kColumn, 1, 1, 211, 10100));                  // 5: its rate
    add(staged(kColumn, 4, 2, 201));                         // 6: temperature of the liquid of a stage past the column
    build(items, stageunits);
  }
  static void fetch(int32_t u) {
    int32_t flags = 0;
    accessif::UNDATAFETCH(u, 3, flags);
  }
  // The specification stream as the set-up stream, every value a sentinel.
  static void clearspec() {
    simdb::SRSETT(kSpec);
    for (int k = 1; k <= 40; ++k) streamprops::setsurv(k, kSentinel);
    for (int s = 2; s <= 5; ++s)
      for (int32_t j = 1; j <= kNc; ++j) streamprops::setsucv(s, j, kSentinel);
  }
  static void request(int32_t unit, int32_t stage, int32_t code, int32_t item, int32_t mode) {
    clearspec();
    streamprops::UNITRESSTRM(unit, stage, code, item, mode);
    EXPECT_EQ(simdb::srcurrent(1).number, kSpec);
  }
  static double spcalc(int32_t item) {
    double spvalu = 0, calc = 0, error = 0, sptol = 0;
    int32_t notmet = 0;
    streamprops::SPECEVAL(item, 0, spvalu, calc, error, sptol, notmet);
    return calc;
  }
};

TEST_F(StageStreams, EmptyStageLeavesTheStreamUntouched) {
  struct Case {
    const char* name;
    int32_t unit, stage, code, item;
  };
  const Case cases[] = {
      {"vapour of a stage without vapour", kColumn, 1, 1, 0},
      {"liquid of a stage without liquid", kColumn, 3, 2, 0},
      // Neither liquid in the second block: the mixture has no rate to
      // divide by.
      {"both liquids of an extractor stage without either", kExtractor, 2, 2, 8},
  };
  for (const Case& c : cases) {
    fetch(c.unit);
    for (int32_t mode = 1; mode <= (c.item == 8 ? 2 : 4); ++mode) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      request(c.unit, c.stage, c.code, c.item, mode);
      for (int k = 1; k <= 40; ++k) EXPECT_EQ(surv(k), kSentinel) << "real " << k;
      for (int s = 2; s <= 5; ++s)
        for (int32_t j = 1; j <= kNc; ++j) EXPECT_EQ(sucv(s, j), kSentinel);
    }
  }
}

TEST_F(StageStreams, VapourAndLiquidLeavingAStage) {
  fetch(kColumn);
  const int32_t i = 2;
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    request(kColumn, i, 1, 0, mode);
    EXPECT_EQ(surv(1), kT[1]);
    EXPECT_EQ(surv(2), kP[1]);
    EXPECT_EQ(surv(11), mode == 2 ? kV2[1] : kV1[1]);
    EXPECT_EQ(surv(12), kHV[1]);
    EXPECT_EQ(surv(20), kHV[1]);
    EXPECT_EQ(surv(22), kCV[1]);
    EXPECT_EQ(surv(3), kAV[1]);
    EXPECT_EQ(surv(19), 1.0);
    EXPECT_EQ(surv(25), 0.0);
    EXPECT_EQ(streamprops::suiw(20), 1);  // 2001: method set 1
    for (int32_t j = 1; j <= kNc; ++j) {
      EXPECT_NEAR(sucv(3, j), ynorm(i, j), 1e-15);
      EXPECT_NEAR(sucv(2, j), ynorm(i, j), 1e-15);
      EXPECT_EQ(sucv(4, j), 0.0);
    }
    request(kColumn, i, 2, 0, mode);
    EXPECT_EQ(surv(1), kT[1]);
    EXPECT_EQ(surv(11), mode == 2 ? kL2[1] : kL1[1]);
    EXPECT_EQ(surv(12), kHL[1]);
    EXPECT_EQ(surv(26), kHL[1]);
    EXPECT_EQ(surv(28), kCL[1]);
    EXPECT_EQ(surv(4), kAL[1]);
    EXPECT_EQ(surv(19), 0.0);
    EXPECT_EQ(surv(25), 1.0);
    for (int32_t j = 1; j <= kNc; ++j) {
      EXPECT_NEAR(sucv(4, j), xnorm(i, j), 1e-15);
      EXPECT_NEAR(sucv(2, j), xnorm(i, j), 1e-15);
      // The liquid carries the stage's normalised vapour composition.
      EXPECT_NEAR(sucv(3, j), ynorm(i, j), 1e-15);
    }
  }
}

TEST_F(StageStreams, FeedsEnteringAStage) {
  fetch(kColumn);
  // Loaded: each feed's liquid at its stage, its vapour at its vapour
  // stage, stage 1 for a vapour stage of 0.
  struct Case {
    int32_t stage, code;
    double rate;
  };
  const Case loaded[] = {
      {1, 2, 10.0 * 0.3 + 20.0 * 0.5},  // A's vapour and B's liquid
      {2, 2, 10.0 * 0.7},                // A's liquid
      {3, 1, 20.0 * 0.5},                // B's vapour
  };
  for (const Case& c : loaded) {
    request(kColumn, c.stage, c.code, 0, 3);
    EXPECT_NEAR(surv(11), c.rate, 1e-12) << "stage " << c.stage;
    EXPECT_EQ(surv(1), kSentinel);
  }
  // Stored: the whole rate of the feeds listed on the stage.
  fetch(kExtractor);
  request(kColumn, 1, 2, 0, 3);
  EXPECT_EQ(surv(11), 20.0);
  request(kColumn, 2, 2, 0, 3);
  EXPECT_EQ(surv(11), 10.0);
}

TEST_F(StageStreams, PureComponentDraws) {
  for (int32_t current : {kColumn, kExtractor}) {
    SCOPED_TRACE(current == kColumn ? "loaded" : "stored");
    fetch(current);
    // Stage 2: the draw of 95 % methane (position 5); stage 1: a draw
    // without a component above 0.9.
    for (int32_t stage : {2, 1}) {
      request(kColumn, stage, 2, 0, 4);
      EXPECT_EQ(surv(11), stage == 2 ? 2.0 : 1.5);
      EXPECT_EQ(surv(1), kT[static_cast<std::size_t>(stage - 1)]);
      EXPECT_EQ(surv(2), kP[static_cast<std::size_t>(stage - 1)]);
      EXPECT_EQ(surv(25), 1.0);
      EXPECT_EQ(surv(19), 0.0);
      EXPECT_EQ(surv(14), 0.0);
      for (int32_t j = 1; j <= kNc; ++j) {
        const double want = stage == 2 && j == 5 ? 1.0 : 0.0;
        EXPECT_EQ(sucv(2, j), want);
        EXPECT_EQ(sucv(4, j), want);
        EXPECT_EQ(sucv(3, j), 0.0);
      }
    }
  }
}

TEST_F(StageStreams, ExtractorLiquids) {
  fetch(kExtractor);
  const double missing = kMissing;
  struct Case {
    const char* name;
    int32_t stage, item, mode;
    double rate, h;
    std::function<double(int32_t)> x;
  };
  const double wa = 1.5 / 4.0, wb = 2.5 / 4.0;
  const Case cases[] = {
      {"first liquid, mode 1", 1, 6, 1, 1.5, kXHL[2], [](int32_t j) { return q1(1, j); }},
      {"first liquid, mode 2", 1, 6, 2, 2.0, kXHL[2], [](int32_t j) { return q1(1, j); }},
      {"second liquid, mode 2", 1, 7, 2, 3.0, kXHL[4], [](int32_t j) { return q2(1, j); }},
      {"both liquids", 1, 8, 1, 4.0, wa * kXHL[2] + wb * kXHL[4],
       [=](int32_t j) { return wa * q1(1, j) + wb * q2(1, j); }},
      // A plain liquid request on a stage with both liquids is taken as
      // both; on a stage without the first liquid in the second block, as
      // the second.
      {"liquid taken as both", 1, 0, 1, 4.0, wa * kXHL[2] + wb * kXHL[4],
       [=](int32_t j) { return wa * q1(1, j) + wb * q2(1, j); }},
      {"liquid taken as the second", 2, 0, 1, 0.0, kXHL[5], [](int32_t j) { return q2(2, j); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    request(kExtractor, c.stage, 2, c.item, c.mode);
    EXPECT_EQ(surv(11), c.rate);
    EXPECT_NEAR(surv(12), c.h, 1e-9);
    EXPECT_NEAR(surv(26), c.h, 1e-9);
    EXPECT_EQ(surv(28), missing);  // heat capacity
    EXPECT_EQ(surv(4), missing);   // liquid-side auxiliary value
    for (int32_t j = 1; j <= kNc; ++j) {
      EXPECT_NEAR(sucv(4, j), c.x(j), 1e-15);  // as stored, not normalised
      EXPECT_NEAR(sucv(2, j), c.x(j), 1e-15);
    }
  }
}

TEST_F(StageStreams, SolidsScaleWithTheLiquidRateForm) {
  // C7+ (position 13) as the one solid with molecular weight. The close
  // saves the problem words with the database: they are put back after.
  const simdb::ProbDims saved = simdb::PROBDIMS;
  simdb::probdim(simdb::kPdSolidsSwitch1) = 1;
  simdb::probdim(37) = 13;
  fetch(kColumn);
  const int32_t i = 2;
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    request(kColumn, i, 2, 0, mode);
    const double lr = mode == 1 ? kL1[1] : kL2[1];
    const double s = mode == 1 ? kS1[1] * kL1[1] / kL2[1] : kS1[1];
    const double t = lr + s;
    EXPECT_NEAR(surv(11), t, 1e-14);
    EXPECT_NEAR(surv(25), lr / t, 1e-15);
    EXPECT_NEAR(surv(31), s / t, 1e-15);
    EXPECT_EQ(surv(32), kHS1[1]);
    EXPECT_EQ(surv(34), kMissing);
    EXPECT_NEAR(surv(12), (lr * kHL[1] + s * kHS1[1]) / t, 1e-9);
    for (int32_t j = 1; j <= 12; ++j) EXPECT_NEAR(sucv(2, j), lr * xnorm(i, j) / t, 1e-15);
    EXPECT_EQ(sucv(5, 13), 1.0);  // the stage's solid is all C7+
    EXPECT_NEAR(sucv(2, 13), (lr * xnorm(i, 13) + s) / t, 1e-15);
  }
  simdb::PROBDIMS = saved;
}

TEST_F(StageStreams, LoadedAndStoredAgree) {
  struct Read {
    double t, p, rate;
    std::vector<double> z;
  };
  const auto read = [](int32_t code, int32_t mode) {
    request(kColumn, 2, code, 0, mode);
    Read r{surv(1), surv(2), surv(11), {}};
    for (int32_t j = 1; j <= kNc; ++j) r.z.push_back(sucv(code == 1 ? 3 : 4, j));
    return r;
  };
  for (int32_t code : {1, 2})
    for (int32_t mode : {1, 2}) {
      SCOPED_TRACE(std::to_string(code) + "/" + std::to_string(mode));
      fetch(kColumn);
      ASSERT_TRUE(streamprops::unitloaded(kColumn));
      const Read a = read(code, mode);
      fetch(kExtractor);
      ASSERT_FALSE(streamprops::unitloaded(kColumn));
      const Read b = read(code, mode);
      EXPECT_EQ(a.t, b.t);
      EXPECT_EQ(a.p, b.p);
      EXPECT_EQ(a.rate, b.rate);
      EXPECT_EQ(a.rate, code == 1 ? (mode == 2 ? kV2[1] : kV1[1]) : (mode == 2 ? kL2[1] : kL1[1]));
      for (int32_t j = 1; j <= kNc; ++j) EXPECT_NEAR(a.z[j - 1], b.z[j - 1], 1e-15);
    }
}

TEST_F(StageStreams, KindThreeTerms) {
  // Code 201 on the liquid leaving stage 2; code 211 (methane rate) on the
  // vapour leaving stage 3; a term without a unit has no value.
  const double c1 = kV1[2] * ynorm(3, 5);
  for (int32_t current : {kColumn, kExtractor}) {
    SCOPED_TRACE(current == kColumn ? "loaded" : "stored");
    fetch(current);
    EXPECT_EQ(spcalc(1), kT[1]);
    EXPECT_NEAR(spcalc(2), c1, 1e-12 * c1);
    EXPECT_EQ(spcalc(3), kMissing);
  }
}

// A stage without the stream asked for (no vapour leaves stage 1; the
// column has no stage 4) gives no flow, and no temperature where the unit
// writes none (loaded; stored, the reduced form keeps the stage's own
// temperature), whatever the previous request left in the specification
// stream.
TEST_F(StageStreams, EmptyStageGivesNoValueOfAnEarlierRequest) {
  for (int32_t current : {kColumn, kExtractor}) {
    SCOPED_TRACE(current == kColumn ? "loaded" : "stored");
    fetch(current);
    for (int32_t before : {1, 2}) {
      spcalc(before);
      EXPECT_EQ(spcalc(4), current == kColumn ? kMissing : kT[0]);
      EXPECT_EQ(spcalc(5), 0.0);
      spcalc(before);
      EXPECT_EQ(spcalc(6), kMissing);
    }
  }
}

// The request of a unit whose results an add-on algorithm keeps goes to
// the package hook; the stream gets only the stage's method set.
int32_t hookcalls = 0, hookunit = 0, hookstage = 0;
void hook(addons::PkgEntry, addons::PkgWords w) {
  ++hookcalls;
  hookunit = *static_cast<int32_t*>(w[5]);
  hookstage = *static_cast<int32_t*>(w[6]);
}

TEST_F(StageStreams, AddOnAlgorithmGoesToThePackageHook) {
  fetch(kAddOn);
  const addons::PkgRoutine before = addons::PKGREPLACE(addons::PkgEntry::UNITCALCHOOK, hook);
  hookcalls = 0;
  request(kAddOn, 1, 1, 0, 1);
  addons::PKGREPLACE(addons::PkgEntry::UNITCALCHOOK, before);
  EXPECT_EQ(hookcalls, 1);
  EXPECT_EQ(hookunit, kAddOn);
  EXPECT_EQ(hookstage, 1);
  EXPECT_EQ(streamprops::suiw(20), 7);
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(surv(k), kSentinel) << "real " << k;
}

TEST_F(StageStreams, SubUnitStagesLieInTheParent) {
  fetch(kExtractor);
  int32_t u = 0, k = 0;
  streamprops::UNITLOCATE(kSide, 1, u, k);
  EXPECT_EQ(u, kColumn);
  EXPECT_EQ(k, 2);  // placement code 20000: from stage 2
  streamprops::UNITLOCATE(kColumn, 3, u, k);
  EXPECT_EQ(u, kColumn);
  EXPECT_EQ(k, 3);
}

TEST_F(StageStreams, IntegerEntriesLoadedAndStored) {
  struct Case {
    int32_t section, entry, want;
  };
  const Case cases[] = {{1, 4, 3}, {16, 2, 2001}, {3, 1, kSide}, {18, 2, 30000}};
  for (int32_t current : {kColumn, kExtractor}) {
    fetch(current);
    for (const Case& c : cases) {
      int32_t v = 0, st = 9;
      streamprops::IIUGET(kColumn, c.section, c.entry, v, st);
      EXPECT_EQ(v, c.want) << c.section << "/" << c.entry;
      EXPECT_EQ(st, 0);
    }
  }
}

TEST_F(StageStreams, EntryOutsideItsSectionEndsTheRun) {
  platform::set_stop_action(platform::throw_on_stop);
  const std::pair<int32_t, int32_t> bad[] = {{16, 4}, {16, 0}, {0, 1}, {251, 1}, {200, 1}};
  for (int32_t current : {kColumn, kExtractor}) {
    fetch(current);
    for (const auto& [d, e] : bad) {
      SCOPED_TRACE(std::to_string(d) + "/" + std::to_string(e) + (current == kColumn ? " loaded" : " stored"));
      try {
        int32_t v = 0, st = 0;
        streamprops::IIUGET(kColumn, d, e, v, st);
        ADD_FAILURE() << "the run went on";
      } catch (const platform::RunStopped& s) {
        EXPECT_EQ(s.code, 15);
        EXPECT_EQ(datamgr::MSGSTATE.msgkey.sv().substr(0, 10), "1990050002");
      }
    }
  }
  platform::set_stop_action(nullptr);
}

TEST(StreamOptionWord, DefaultsFilled) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 10110}, {123456, 23456}, {20001, 20111}, {10200, 10210}};
  for (const auto& [word, want] : cases) {
    int32_t w = word;
    EXPECT_EQ(streamprops::STRMOPTNORM(w), want) << word;
    EXPECT_EQ(w, want);
  }
}

}  // namespace
