// The statuses of the stream-vector flash: refused input leaves every output
// word 0 (or untouched when the vectors cannot hold the problem), a failed
// flash is reported as one (with no K-values of an earlier open), the
// exported entry flashes with the loaded set (none after the close), and the
// stream that was current is current again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flashdrv/specentropy.h"
#include "platform/stop.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "uflfixture.h"

namespace {

using namespace ufltest;

// Words 1 to 10 + NC of the vectors and the NC values zero (NC = 2).
bool allzero(const Products& o) {
  for (const Vector* v : {&o.vap, &o.liq, &o.wat})
    for (std::size_t k = 0; k < 12; ++k)
      if ((*v)[k] != 0.0f) return false;
  return o.k[0] == 0.0f && o.k[1] == 0.0f;
}

// Products preset to a sentinel, to see which words a call writes.
Products sentinel(const Vector& f, int32_t type) {
  Products r;
  for (Vector* v : {&r.vap, &r.liq, &r.wat}) v->fill(7.0f);
  r.k.fill(7.0f);
  flashdrv::uflshset(f.data(), r.vap.data(), r.liq.data(), r.wat.data(), r.k.data(), type, r.status, 1, &r.inner);
  return r;
}

TEST_F(UflshTest, RefusedInputGivesItsStatusAndZeroOutputs) {
  open(eostest::kC2Nc7);
  const Vec z{0.6, 0.4};
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    int32_t type;
    int word;  // the feed word (from 1) changed, 0 none
    float value;
    int32_t status;
  } cases[] = {
      {"type 0", 0, 0, 0.0f, 2},          {"type 12", 12, 0, 0.0f, 2},
      {"rate 0", 1, 1, 0.0f, 3},          {"rate negative", 1, 1, -1.0f, 3},
      {"rate NaN", 1, 1, nan, 3},         {"temperature NaN", 1, 2, nan, 5},
      {"pressure infinite", 3, 3, inf, 5}, {"enthalpy NaN", 3, 4, nan, 5},
      {"amount NaN", 1, 11, nan, 5},      {"amount negative", 1, 12, -0.1f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vector f = feed(2.0, 250.0, 1000.0, z);
    if (c.word > 0) f[static_cast<std::size_t>(c.word - 1)] = c.value;
    const Products o = sentinel(f, c.type);
    EXPECT_EQ(o.status, c.status);
    EXPECT_TRUE(allzero(o));
    EXPECT_EQ(o.inner, 0);
  }
  // A rate with no component amount is no feed either (the driver's own status 3).
  Vector f = feed(2.0, 250.0, 1000.0, z);
  f[10] = f[11] = 0.0f;
  const Products o = sentinel(f, 1);
  EXPECT_EQ(o.status, 3);
  EXPECT_TRUE(allzero(o));
}

TEST_F(UflshTest, MoreComponentsThanAVectorHoldsAreRefusedBeforeAnyWrite) {
  open(eostest::kC2Nc7);
  const int32_t kept = simdb::probdim(simdb::kPdComponents);
  simdb::probdim(simdb::kPdComponents) = 201;
  const Products o = sentinel(feed(2.0, 250.0, 1000.0, {0.6, 0.4}), 1);
  simdb::probdim(simdb::kPdComponents) = kept;
  EXPECT_EQ(o.status, 4);
  for (const Vector* v : {&o.vap, &o.liq, &o.wat})
    for (float w : *v) ASSERT_EQ(w, 7.0f);
}

TEST_F(UflshTest, WaterDewPointsWithoutWaterFailAsFailures) {
  // A set without free water has no water dew point: status 1, the feed
  // reported as vapour without enthalpy, never as flashed.
  open(eostest::kC2Nc7);
  const Vector f = feed(2.0, 250.0, 1000.0, {0.6, 0.4});
  for (int32_t type : {10, 11}) {
    SCOPED_TRACE(type);
    const Products o = flash(f, type, 1);
    EXPECT_EQ(o.status, 1);
    EXPECT_FLOAT_EQ(o.vap[0], f[0]);
    EXPECT_FLOAT_EQ(o.vap[10], f[10]);
    EXPECT_EQ(o.vap[3], 0.0f);
    EXPECT_EQ(o.liq[0], 0.0f);
  }
}

TEST_F(UflshTest, PackageFlashWithoutThePackageIsAFailure) {
  // The package is not present: its flash answers "not available", which
  // is reported as a failed flash, never as a flashed stream.
  open(eostest::kC2Nc7);
  const Vector f = feed(2.0, 250.0, 1000.0, {0.6, 0.4});
  const Products o = flash(f, 1, 3);
  EXPECT_EQ(o.status, 1);
  EXPECT_FLOAT_EQ(o.vap[0], f[0]);
  EXPECT_FLOAT_EQ(o.vap[11], f[11]);
  EXPECT_EQ(o.vap[3], 0.0f);
  EXPECT_EQ(o.liq[0], 0.0f);
  EXPECT_EQ(o.inner, 0);
}

// The per-component values come from the K-value work vector, which only a
// flash fills: a failed flash first in an open answers 0 there, as in the
// first open of the process, never K-values that a flash of an earlier open
// left behind.
TEST_F(UflshTest, FailedFlashShowsNoKValuesOfAnEarlierOpen) {
  const Vector f = feed(2.0, 250.0, 1000.0, {0.6, 0.4});
  open(eostest::kC2Nc7);
  const Products flashed = flash(f, 1, 1);
  ASSERT_EQ(flashed.status, 0);
  ASSERT_GT(flashed.k[0], 0.0f);
  open(eostest::kC2Nc7);  // closes the database and opens it again
  const Products failed = flash(f, 1, 3);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.k[0], 0.0f);
  EXPECT_EQ(failed.k[1], 0.0f);
}

TEST_F(UflshTest, ExportFlashesWithTheLoadedSetAndRestoresTheCurrentStream) {
  open(eostest::kCo2C3);
  const Vector f = feed(2.0, 260.0, 1000.0, {0.5, 0.5});  // two phases by either set
  const int32_t stream = simdb::ISRNO("FEED");
  ASSERT_GT(stream, 0);
  for (int32_t set : {1, 2}) {
    SCOPED_TRACE(set);
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    simdb::SRSET(stream, 0);
    Products o;
    const int type = 1;
    UFLSH(f.data(), o.vap.data(), o.liq.data(), o.wat.data(), o.k.data(), &type, &o.status);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(simdb::srcurrent(2).number, stream);
    const Products own = flash(f, 1, set);
    EXPECT_EQ(o.vap, own.vap);
    EXPECT_EQ(o.liq, own.liq);
  }
  // The two sets differ here, so the comparison above tells them apart.
  EXPECT_NE(flash(f, 1, 1).vap[0], flash(f, 1, 2).vap[0]);
}

// After the close no database holds a set to flash with: the exported entry
// answers a failed flash with every output word 0, whichever set the closed
// database had loaded and whichever unit's data was read last, and the
// process goes on.
TEST_F(UflshTest, AfterTheCloseTheExportFindsNoSetToFlashWith) {
  struct ThrowOnStop {
    ThrowOnStop() { platform::set_stop_action(platform::throw_on_stop); }
    ~ThrowOnStop() { platform::set_stop_action(nullptr); }
  } guard;
  open(eostest::kCo2C3);
  const Vector f = feed(2.0, 260.0, 1000.0, {0.5, 0.5});
  const int type = 1;
  Products o;
  UFLSH(f.data(), o.vap.data(), o.liq.data(), o.wat.data(), o.k.data(), &type, &o.status);
  ASSERT_EQ(o.status, 0);
  float temp = 0.0f;
  int ndata = 0, iuom = 1, idim = 0, ierr = -1;
  PADATR("Flash", 5, "TempCalc", 8, "FL-1", 4, &temp, &ndata, &iuom, &idim, &ierr);  // names set 2
  ASSERT_EQ(ierr, 0);
  PACLOS();
  Products after;
  for (Vector* v : {&after.vap, &after.liq, &after.wat}) v->fill(7.0f);
  after.k.fill(7.0f);
  EXPECT_NO_THROW(UFLSH(f.data(), after.vap.data(), after.liq.data(), after.wat.data(), after.k.data(), &type,
                        &after.status));
  // No database is open: nothing is written, whatever the closed
  // database's component count was.
  EXPECT_EQ(after.status, 1);
  for (const Vector* v : {&after.vap, &after.liq, &after.wat})
    for (float w : *v) ASSERT_EQ(w, 7.0f);
  for (float w : after.k) ASSERT_EQ(w, 7.0f);
}

// A finite feed rate so large that a phase's enthalpy flow overflows single
// precision is refused as a feed that is not finite, its outputs 0.
TEST_F(UflshTest, HugeFeedRateOverflowingAnEnthalpyFlowIsRefused) {
  open(eostest::kC2Nc7);
  Vector f = feed(2.0, 250.0, 1000.0, {0.6, 0.4});
  ASSERT_EQ(sentinel(f, 1).status, 0);
  const float scale = 1e33f / f[0];
  for (std::size_t k : {0, 10, 11}) f[k] *= scale;
  for (int32_t type : {1, 7}) {
    SCOPED_TRACE(type);
    const Products o = sentinel(f, type);
    EXPECT_EQ(o.status, 5);
    EXPECT_TRUE(allzero(o));
  }
  // Where every word stays finite (the dew point's vapour, of a small
  // molar enthalpy here) the same rate is answered.
  const Products dew = sentinel(f, 5);
  EXPECT_EQ(dew.status, 0);
  EXPECT_TRUE(std::isfinite(dew.vap[3]));
}

}  // namespace

namespace {

using namespace ufltest;

// Reading a unit's attribute decodes the unit's data (set 2 in its first
// word): the internal entry keeps the set it is given, the exported entry
// now flashes with the unit's set.
TEST_F(UflshTest, ReadingAUnitAttributeLeavesTheGivenSet) {
  open(eostest::kCo2C3);
  const Vector f = feed(2.0, 260.0, 1000.0, {0.5, 0.5});  // two phases by either set
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 1);
  const Products before = flash(f, 1, 1);
  ASSERT_EQ(before.status, 0);
  float temp = 0.0f;
  int ndata = 0, iuom = 1, idim = 0, ierr = -1;
  PADATR("Flash", 5, "TempCalc", 8, "FL-1", 4, &temp, &ndata, &iuom, &idim, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(temp, 251.5f);
  const Products after = flash(f, 1, 1);
  EXPECT_EQ(after.vap, before.vap);
  EXPECT_EQ(after.liq, before.liq);
  Products o;
  const int type = 1;
  UFLSH(f.data(), o.vap.data(), o.liq.data(), o.wat.data(), o.k.data(), &type, &o.status);
  EXPECT_EQ(o.vap, flash(f, 1, 2).vap);
  EXPECT_NE(o.vap, before.vap);
}

}  // namespace
