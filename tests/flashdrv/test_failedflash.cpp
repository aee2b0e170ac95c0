// A failed flash answers the same whatever ran before it. The stream-vector
// flash reports the feed as vapour at the feed's own temperature and
// pressure (no enthalpy, compressibility factor missing, K-values 0), never
// the last trial state of a failed search nor the K-values of an earlier
// flash; the re-flash export leaves every output 0. Each failing request
// runs after a successful flash of another state, and again as the first
// request after the database is opened anew.
#include <gtest/gtest.h>

#include <string>

#include "flashdrv/specentropy.h"
#include "vflfixture.h"

namespace {

using namespace ufltest;
using vfltest::GasStream;
using vfltest::gasstream;
using vfltest::VflashTest;

// The products the header promises for a failed flash of feed f: the feed
// as vapour (its words 1 to 3 and amounts, enthalpy 0, word 7 missing), an
// empty liquid at the feed's T and P (word 7 missing), an empty free-water
// phase at the feed's T and P when the set has free water (else zeros),
// and K-values 0.
Products failedas(const Vector& f, std::size_t nc, bool freewater) {
  constexpr float kMissing = -1.5e35f;
  Products r;
  r.status = 1;
  r.vap = {f[0], f[1], f[2], 0.0f, 0.0f, 0.0f, kMissing};
  for (std::size_t i = 0; i < nc; ++i) r.vap[10 + i] = f[10 + i];
  r.liq = {0.0f, f[1], f[2], 0.0f, 1.0f, 0.0f, kMissing};
  if (freewater) r.wat = {0.0f, f[1], f[2], 0.0f, 1.0f, 1.0f, 0.0f};
  return r;
}

void expectsame(const Products& o, const Products& want) {
  EXPECT_EQ(o.status, want.status);
  EXPECT_EQ(o.vap, want.vap);
  EXPECT_EQ(o.liq, want.liq);
  EXPECT_EQ(o.wat, want.wat);
  EXPECT_EQ(o.k, want.k);
}

TEST_F(VflashTest, FailedStreamVectorFlashReportsTheFeedWhateverRanBefore) {
  const std::string binary = eostest::kC2Nc7.name, gas = "GASPLANT-NOENTROPY";
  const GasStream well1 = gasstream("WELL-01"), well8 = gasstream("WELL-08"), sales = gasstream("SALES-GAS"),
                  sepliq = gasstream("SEP-LIQ");
  struct Case {
    const char* what;
    std::string db;
    int32_t set, type;
    Vector feed;
    bool freewater;
  } cases[] = {
      // The add-on package is absent: its set fails every flash (types 2
      // and 3 before the package is asked, for want of enthalpies).
      {"package, T and P", binary, 3, 1, feed(2.0, 250.0, 1000.0, {0.6, 0.4}), false},
      {"package, enthalpy solving P", binary, 3, 2, feed(2.0, 250.0, 1000.0, {0.6, 0.4}), false},
      {"package, enthalpy solving T", binary, 3, 3, feed(2.0, 250.0, 1000.0, {0.6, 0.4}), false},
      // No free water: no water dew point.
      {"water dew pressure, no free water", binary, 1, 10, feed(2.0, 250.0, 1000.0, {0.6, 0.4}), false},
      {"water dew temperature, no free water", binary, 1, 11, feed(2.0, 250.0, 1000.0, {0.6, 0.4}), false},
      // The gas plant without entropies: free water, no entropy data; searches
      // that end without a saturation point.
      {"dew pressure of the sales gas", gas, 1, 4, feed(sales.flow, sales.t, sales.p, sales.z), true},
      {"dew temperature of a dense feed", gas, 1, 5, feed(1.0, 560.0, 40000.0, well1.z), true},
      {"bubble pressure of a well stream", gas, 1, 6, feed(well1.flow, well1.t, well1.p, well1.z), true},
      {"bubble temperature of a well stream above its saturation pressure", gas, 1, 7,
       feed(well1.flow, well1.t, 20000.0, well1.z), true},
      {"entropy solving P, no entropy data", gas, 1, 8, feed(well1.flow, well1.t, well1.p, well1.z), true},
      {"entropy solving T, no entropy data", gas, 1, 9, feed(well1.flow, well1.t, well1.p, well1.z), true},
      {"water dew pressure of the sales gas", gas, 1, 10, feed(sales.flow, sales.t, sales.p, sales.z), true},
      {"water dew temperature of the separator liquid", gas, 1, 11, feed(sepliq.flow, sepliq.t, sepliq.p, sepliq.z), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t nc = c.db == binary ? 2 : well1.z.size();
    const auto failing = [&] {
      flashdrv::SPECENTROPY = -40.0f;  // read by types 8 and 9 only
      return flash(c.feed, c.type, c.set);
    };
    open(c.db);
    // A two-phase flash first, at another state, leaves its K-values and
    // its state behind.
    const Products before = c.db == binary ? flash(feed(3.0, 260.0, 900.0, {0.6, 0.4}), 1, 1)
                                           : flash(feed(2.0, well8.t, well8.p, well8.z), 1, 1);
    ASSERT_EQ(before.status, 0);
    ASSERT_GT(before.vap[0], 0.0f);
    ASSERT_GT(before.liq[0], 0.0f);
    const Products after = failing();
    open(c.db);
    const Products first = failing();
    expectsame(after, failedas(c.feed, nc, c.freewater));
    expectsame(first, after);
  }
}

TEST_F(VflashTest, FailedReflashLeavesEveryOutputZeroWhateverRanBefore) {
  const GasStream well1 = gasstream("WELL-01"), well2 = gasstream("WELL-02"), well8 = gasstream("WELL-08"),
                  sales = gasstream("SALES-GAS");
  GasStream dense = well1;
  dense.p = 20000.0;
  const auto request = [](const std::string& id, int type, const GasStream& s) {
    vfltest::VfIn in;
    in.id = id;
    in.type = type;
    in.t = s.t;
    in.p = s.p;
    in.z = s.z;
    in.vfrac = 0.5;
    in.iesti = 0;
    in.s = -40000.0;
    return in;
  };
  // Enthalpy limits on the vapour side of the sales gas only (its own
  // state and 10 MJ/kmol above): no vapour fraction of 0.5 between them.
  open("GASPLANT-NOENTROPY");
  vfltest::VfIn vapourside = request("SALES-GAS", 12, sales);
  vapourside.iesti = 1;
  vapourside.hmin = vfltest::vflash(request("SALES-GAS", 1, sales)).h[0];
  vapourside.hmax = vapourside.hmin + 1e7;
  struct Case {
    const char* what;
    vfltest::VfIn in;
    int ierr;
  } cases[] = {
      {"dew pressure", request("SALES-GAS", 4, sales), -101},
      {"bubble pressure", request("WELL-02", 6, well2), -101},
      {"entropy without entropy data", request("WELL-01", 8, well1), -101},
      // WELL-01 is one phase above about 15500 kPa.
      {"vapour fraction, no bubble point of a dense well stream", request("WELL-01", 12, dense), -151},
      // The sales gas at 7500 kPa has no bubble point either.
      {"vapour fraction, no bubble point", request("SALES-GAS", 12, sales), -151},
      {"vapour fraction, no bracket", vapourside, -1010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open("GASPLANT-NOENTROPY");
    // An isothermal re-flash that fills the outputs (-203: entropies aside).
    const vfltest::Vf before = vfltest::vflash(request("WELL-08", 1, well8));
    ASSERT_EQ(before.ierr, -203);
    ASSERT_GT(before.f[0], 0.0);
    ASSERT_GT(before.f[1], 0.0);
    const vfltest::Vf after = vfltest::vflash(c.in);
    open("GASPLANT-NOENTROPY");
    const vfltest::Vf first = vfltest::vflash(c.in);
    for (const vfltest::Vf* o : {&after, &first}) {
      EXPECT_EQ(o->ierr, c.ierr);
      for (double v : {o->t, o->p, o->h[0], o->h[1], o->h[2], o->s[0], o->s[1], o->s[2], o->f[0], o->f[1], o->f[2]})
        EXPECT_EQ(v, 0.0);
      for (const Vec& comp : o->c)
        for (double v : comp) EXPECT_EQ(v, 0.0);
    }
  }
}

}  // namespace
