// The mixed feed of a unit operation as a specification term: a unit with
// methane feeds at 300 K / 500 kPa and 400 K / 400 kPa of equal rate and a
// third feed without rate at 100 kPa, mixed into the problem's
// specification stream; the streams current before the mix are current
// again after it.
#include <gtest/gtest.h>

#include <cmath>

#include "access/undata.h"
#include "propmethods/methsets.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "specfixture.h"
#include "streamprops/speceval.h"
#include "streamprops/specmix.h"

namespace {

using namespace spectest;

constexpr int32_t kFeedA = 37, kFeedB = 38, kFeedNone = 39, kSpecStream = 40;  // after the fixture's 36
constexpr int32_t kMixer = 12, kNoFeeds = 13;                                  // after the plant's 11 units
constexpr double kRate = 10.0;

dbbuild::Stream methane(const std::string& id, double t, double p, double rate, std::size_t nc) {
  dbbuild::Stream s;
  s.id = id;
  s.reals = {{1, t}, {2, p}, {11, rate}, {12, -100.0 * t}, {19, 1.0}, {25, 0.0}, {14, 0.0}, {31, 0.0}};
  s.total.assign(nc, 0.0);
  s.vapour.assign(nc, 0.0);
  s.liquid.assign(nc, 0.0);
  s.total[4] = s.vapour[4] = 1.0;
  return s;
}

dbbuild::UnitDesc unit(const std::string& id, std::map<int, int32_t> feeds) {
  dbbuild::UnitDesc u;
  u.unit.id = id;
  u.unit.type = 10001;
  u.data.system.count = 23;
  u.data.system.values[4][51] = static_cast<int32_t>(feeds.size());
  u.data.system.values[11] = feeds.empty() ? std::map<int, int32_t>{{1, 0}} : feeds;
  return u;
}

void mixer(dbbuild::DbDesc& d) {
  auto& c = d.cases[0];
  const std::size_t nc = d.components.size();
  c.streams.push_back(methane("FEED-A", 300.0, 500.0, kRate, nc));
  c.streams.push_back(methane("FEED-B", 400.0, 400.0, kRate, nc));
  c.streams.push_back(methane("FEED-NONE", 250.0, 100.0, 0.0, nc));
  c.streams.push_back(methane("SPEC-STREAM", 1.0, 1.0, 1.0, nc));
  // The feed entries carry a stage placement above the stream number.
  c.units.push_back(unit("MIXER", {{1, 10000 + kFeedA}, {2, 20000 + kFeedB}, {3, kFeedNone}}));
  c.units.push_back(unit("NO-FEEDS", {}));
  // Set 2: the add-on package's methods, absent from this system, so that
  // a feed of set 1 must be re-flashed under it and cannot be.
  dbbuild::MethodSetSpec pkg;
  pkg.set.name = "PACKAGE";
  for (int p : {1, 6, 7}) pkg.set.codes[static_cast<std::size_t>(p - 1)] = 601;
  d.methodsets.push_back(pkg);
  auto& old = d.records["OLD"];
  if (old.ints.size() < 250) old.ints.resize(250, 0);
  old.ints[130] = kSpecStream;
}

Term feedprop(int32_t code, int32_t phase = 0, int32_t w11 = 0) {
  Term t = prop(0, code, phase, w11);
  t.kind = 2;
  return t;
}

struct MixCase {
  const char* name;
  Term term;
  double mixer, nofeeds;  // the value on the mixer's feeds; without feeds
};
const std::vector<MixCase>& cases() {
  const double hmix = -100.0 * 350.0;  // the rate-weighted enthalpy
  static const std::vector<MixCase> c = {
      {"flow-weighted temperature", feedprop(201), 350.0, 0.0},
      {"lowest pressure of the feeds with rate", feedprop(202), 400.0, 0.0},
      {"total rate", feedprop(211, 0, 10100), 2.0 * kRate, 0.0},
      {"methane fraction of the vapour", feedprop(211, 1, 10200), 1.0, 0.0},
      {"enthalpy flow", feedprop(212, 0), 2.0 * kRate * hmix, 0.0},
  };
  return c;
}

class SpecMix : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const MixCase& c : cases()) {
      Item it;
      it.type = 2;
      it.t1 = c.term;
      items.push_back(it);
    }
    build(items, mixer);
  }
  static void fetch(int32_t u) {
    int32_t flags = 0;
    accessif::UNDATAFETCH(u, 3, flags);
  }
};

TEST_F(SpecMix, MixedFeedOfTheCurrentUnit) {
  for (int32_t u : {kMixer, kNoFeeds}) {
    fetch(u);
    for (std::size_t k = 0; k < cases().size(); ++k) {
      const MixCase& c = cases()[k];
      SCOPED_TRACE(std::string(c.name) + (u == kMixer ? " (mixer)" : " (no feeds)"));
      double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
      int32_t notmet = 0;
      streamprops::SPECEVAL(static_cast<int32_t>(k + 1), 0, spvalu, spcalc, error, sptol, notmet);
      const double want = u == kMixer ? c.mixer : c.nofeeds;
      EXPECT_NEAR(spcalc, want, 1e-9 * std::max(1.0, std::fabs(want)));
    }
  }
}

// Under a loaded set whose methods differ in package status from the
// feeds' own, the feeds are re-flashed; a failed re-flash is not mixed.
TEST_F(SpecMix, FailedReflashGivesNoValue) {
  fetch(kMixer);
  int32_t h = 0, th = 0, tt = 0, four = 0;
  propmethods::THSETSELECT(h, th, tt, four, 2);
  double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
  int32_t notmet = 0;
  streamprops::SPECEVAL(1, 0, spvalu, spcalc, error, sptol, notmet);
  EXPECT_EQ(spcalc, -1.5e35);
  EXPECT_EQ(notmet, -1);
}

// The stream current and the one set up before the mix are so after it.
TEST_F(SpecMix, CurrentStreamsComeBack) {
  fetch(kMixer);
  simdb::SRSET(kFeedA, 0);
  simdb::SRSETT(kFeedB);
  int32_t status = -1;
  EXPECT_EQ(streamprops::SPECMIXSTRM(status), kSpecStream);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(simdb::srcurrent(2).number, kFeedA);
  EXPECT_EQ(simdb::srcurrent(1).number, kFeedB);
}

}  // namespace
