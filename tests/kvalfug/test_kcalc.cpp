// The K-value entry on databases written by the builder: the cubic sets
// against the reference flashes, the estimate and rigorous routes, the
// option digits, the free-water step of the sample gas plant, the bounds
// and the bad-input reports.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "kcallcase.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflashctl.h"
#include "isoflash/flwork.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/kfwater.h"
#include "kvalfug/kwork.h"
#include "kvalfug/vllectl.h"
#include "platform/stop.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

using kvtest::Call;

using cubicref::Flash;
using cubicref::flashes;

class KcalcTest : public kvtest::KEntryTest {
 protected:
  // The reference description plus a PR set whose K option digit is 2 (the
  // Wilson estimate on the estimate route): set wilsonset().
  static json description(const eostest::System& s) {
    json d = eostest::description(s);
    json w = eostest::methodset(s, eostest::kPr, 102, "PR-WILSON");
    w["options"] = {{"1", 2}};
    d["method_sets"].push_back(w);
    // K methods that cannot run: Chao-Seader (120) without its data block, and a user-added
    // method (901) whose routine is the placeholder.
    d["method_sets"].push_back(json{{"name", "CS"}, {"codes", {{"1", 120}}}});
    d["method_sets"].push_back(json{{"name", "USER"}, {"codes", {{"1", 901}}}});
    // A K method of the cubic family for which the fugacity routines have no route.
    d["method_sets"].push_back(json{{"name", "NOROUTE"}, {"codes", {{"1", 106}}}});
    // The PR set with option digit 2 and Soave-Redlich-Kwong (code 101 on its own
    // block, record 2) as its second K-value method.
    json lle = eostest::methodset(s, eostest::kPr, 102, "PR-LLE");
    lle["options"] = {{"1", 2}};
    lle["codes"]["2"] = 101;
    json srk = eostest::methodset(s, eostest::kSrk, 101, "SRK")["method_data"][0];
    srk["records"] = {2};
    lle["method_data"].push_back(srk);
    d["method_sets"].push_back(lle);
    return d;
  }
  static int32_t wilsonset() { return eostest::kAssocSet + 1; }
  static int32_t lleset() { return eostest::kAssocSet + 5; }
  static double work(int k, int32_t i) { return kvalfug::kwork(k).get(static_cast<std::size_t>(i)); }
};

TEST_F(KcalcTest, CubicKValuesReproduceTheReferenceFlashes) {
  int checked = 0;
  for (const eostest::System* s : {&eostest::kC2Nc7, &eostest::kCo2C3}) {
    open(description(*s), s->name);
    for (const eostest::Eos* e : {&eostest::kPr, &eostest::kSrk}) {
      select(eostest::setnumber(*e, eostest::quadratic(*e)));
      for (const Flash& f : flashes()) {
        if (f.system != s->name || f.eos != e->name || f.state != "2PH") continue;
        Call c;
        c.run(f.y, f.x, f.t, f.p);
        ASSERT_EQ(c.status, 0) << f.system << " " << f.t << " " << f.p;
        EXPECT_EQ(c.pkgstat, 0);
        for (std::size_t i = 0; i < 2; ++i) {
          EXPECT_NEAR(c.k[i] / (f.y[i] / f.x[i]), 1.0, 1e-9) << f.system << " " << f.eos << " " << f.t << " " << f.p;
          // K is the ratio of the two fugacity coefficients left in the work area.
          EXPECT_NEAR(std::log(c.k[i]), work(kvalfug::kLnPhiL, i) - work(kvalfug::kLnPhiV, i), 1e-12);
        }
        EXPECT_LT(c.zv / c.zl, 1e6);
        EXPECT_GT(c.zv, c.zl);
        ++checked;
      }
    }
    PACLOS();
    opened = false;
  }
  EXPECT_GT(checked, 30);
}

TEST_F(KcalcTest, SourWaterCodeWithoutSourWaterDataKeepsItsFugacityKValues) {
  open(description(eostest::kC2Nc7), "sw");
  select(eostest::setnumber(eostest::kPr, 510));
  Call c;
  c.run({0.95, 0.05}, {0.3, 0.7}, 320.0, 2000.0);
  ASSERT_EQ(c.status, 0);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(std::isfinite(c.k[i]));
    EXPECT_NEAR(std::log(c.k[i]), work(kvalfug::kLnPhiL, i) - work(kvalfug::kLnPhiV, i), 1e-12);
  }
}

TEST_F(KcalcTest, DerivativesAgainstCentralDifferences) {
  open(description(eostest::kC2Nc7), "d");
  select(eostest::setnumber(eostest::kPr, 102));
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 320.0, p = 2000.0;
  Call c;
  c.kderiv = 1;
  c.run(y, x, t, p);
  const Vec k = c.k;
  const Vec dt{work(kvalfug::kDkDtVec, 0), work(kvalfug::kDkDtVec, 1)};
  const Vec dp{work(kvalfug::kDkDpVec, 0), work(kvalfug::kDkDpVec, 1)};
  for (std::size_t i = 0; i < 2; ++i) {
    Call a, b;
    a.run(y, x, t + 0.01, p);
    b.run(y, x, t - 0.01, p);
    EXPECT_NEAR(dt[i], (a.k[i] - b.k[i]) / 0.02, 1e-6 * std::abs(k[i]));
    a.run(y, x, t, p + 0.1);
    b.run(y, x, t, p - 0.1);
    EXPECT_NEAR(dp[i], (a.k[i] - b.k[i]) / 0.2, 1e-7 * std::abs(k[i]));
  }
}

TEST_F(KcalcTest, EstimateAndRigorousRoutes) {
  open(description(eostest::kC2Nc7), "e");
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 320.0, p = 2000.0;
  select(eostest::setnumber(eostest::kPr, 102));
  Call rig;
  rig.run(y, x, t, p);
  // Option digit 2: the estimate route is the Wilson equation of the critical constants.
  select(wilsonset());
  Call est;
  est.koption = 0;
  est.kderiv = 1;
  est.zv = est.zl = 0.5;
  est.run(y, x, t, p);
  const eostest::System& s = eostest::kC2Nc7;
  for (std::size_t i = 0; i < 2; ++i) {
    const double w = s.pc[i] / p * std::exp(5.37 * (1 + s.w[i]) * (1 - s.tc[i] / t));
    EXPECT_NEAR(est.k[i], w, 1e-12 * w);
    EXPECT_NEAR(work(kvalfug::kDkDpVec, i), -w / p, 1e-12 * w / p);
    EXPECT_NEAR(work(kvalfug::kDkDtVec, i), w * 5.37 * (1 + s.w[i]) * s.tc[i] / (t * t), 1e-9 * w);
  }
  // The estimate computes no fugacity coefficients: ZV, ZL and STATUS as they were.
  EXPECT_EQ(est.zv, 0.5);
  EXPECT_EQ(est.zl, 0.5);
  EXPECT_EQ(est.status, -1);
  // The flash driver's KXFLAG takes the rigorous route whatever the units digit.
  flashdrv::cflashctl(kvalfug::kCflKxFlag) = 1;
  Call forced;
  forced.koption = 0;
  forced.run(y, x, t, p);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(forced.k[i], rig.k[i]);
  // The Wilson K of heptane at 40 K lies below exp(-70): clamped to the lower bound.
  flashdrv::cflashctl(kvalfug::kCflKxFlag) = 0;
  est.run(y, x, 40.0, 20000.0);
  EXPECT_EQ(est.k[1], kvalfug::kKMin);
  EXPECT_GT(est.k[0], kvalfug::kKMin);
}

// Without a component's acentric factor the Wilson estimate gives way to the
// ideal K = PS/P, an estimate too: dK/dP = -K/P, not from the ln phi slopes
// that a rigorous call before it left in the work area. Carbon dioxide and
// propane with their published vapour pressures (data/correlations.tsv).
TEST_F(KcalcTest, IdealFallbackOfTheEstimateIsAnEstimate) {
  json d = description(eostest::kCo2C3);
  d["components"][0]["library"] = "CO2";
  d["components"][1]["library"] = "C3";
  d["correlations"] = json::array({json{{"set", 1}, {"types", {1001}}, {"library", true}}});
  open(d, "f");
  select(wilsonset());
  const Vec x{0.3, 0.7}, y{0.8, 0.2};
  const double t = 280.0, p = 2000.0;
  Call rigorous, est;
  rigorous.kderiv = est.kderiv = 1;
  rigorous.run(y, x, t, p);
  ASSERT_EQ(rigorous.status, 0);
  const int64_t omega = int64_t{simdb::COMPDIR.realpos[propmethods::kCompOmega - 1]} + 2;
  const double saved = datamgr::dw(omega);
  datamgr::set_dw(omega, -1.5e35);
  est.koption = 0;
  est.run(y, x, t, p);
  datamgr::set_dw(omega, saved);
  for (std::size_t i = 0; i < 2; ++i) {
    const double ps = propmethods::thvec(propmethods::kThVapPres, static_cast<int32_t>(i) + 1);
    EXPECT_NEAR(est.k[i], ps / p, 1e-14 * ps / p) << i;
    EXPECT_NEAR(work(kvalfug::kDkDpVec, i), -est.k[i] / p, 1e-14 * est.k[i] / p) << i;
  }
}

// A set whose option digit 0 asks for the ideal estimate PS/P, in a database
// that holds no vapour pressures (the reference description has none): the
// estimate is the Wilson equation instead, and the run goes on.
TEST_F(KcalcTest, EstimateWithoutVapourPressuresIsTheWilsonEstimate) {
  open(description(eostest::kC2Nc7), "v");
  select(eostest::setnumber(eostest::kPr, 102));
  platform::set_stop_action(platform::throw_on_stop);
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 320.0, p = 2000.0;
  Call est;
  est.koption = 0;
  ASSERT_NO_THROW(est.run(y, x, t, p));
  const eostest::System& s = eostest::kC2Nc7;
  for (std::size_t i = 0; i < 2; ++i) {
    const double w = s.pc[i] / p * std::exp(5.37 * (1 + s.w[i]) * (1 - s.tc[i] / t));
    EXPECT_NEAR(est.k[i], w, 1e-12 * w) << i;
  }
}

TEST_F(KcalcTest, ACodeWithoutAFugacityRouteFormsNothing) {
  open(description(eostest::kC2Nc7), "n");
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 320.0, p = 2000.0;
  Call good;
  for (int round = 0; round < 2; ++round) {
    select(wilsonset() + 3);
    Call c;
    c.run(y, x, t, p);
    EXPECT_EQ(c.status, 100);
    for (double k : c.k) EXPECT_EQ(k, 1.0);  // the start values, not K from ln phi left by another call
    // The fugacity route's flag is set only by K-values it formed.
    EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllFugacity), round);
    select(eostest::setnumber(eostest::kPr, 102));
    good.run(y, x, t, p);
    ASSERT_EQ(good.status, 0);
    EXPECT_EQ(kvalfug::vllectl(kvalfug::kVllFugacity), 1);
  }
}

TEST_F(KcalcTest, OptionDigits) {
  open(description(eostest::kC2Nc7), "o");
  select(eostest::setnumber(eostest::kPr, 102));
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 320.0, p = 2000.0;
  Call base;
  base.run(y, x, t, p);
  // Amounts in place of fractions: the entry normalises them first.
  Call amounts;
  amounts.run({1.9, 0.1}, {3.0, 7.0}, t, p);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(amounts.k[i], base.k[i], 1e-13 * base.k[i]);
  struct Case {
    int32_t koption;
    const char* what;
  };
  for (const Case& cs : {Case{10000001, "ln K"}, Case{10001, "ln phi only"}, Case{1000001, "all present"},
                         Case{100001, "as given"}, Case{1001, "no two-liquid route"}}) {
    Call c;
    c.koption = cs.koption;
    c.run(y, x, t, p);
    for (std::size_t i = 0; i < 2; ++i) {
      switch (cs.koption) {
        case 10000001:
          EXPECT_NEAR(c.k[i], std::log(base.k[i]), 1e-13) << cs.what;
          break;
        case 10001:
          EXPECT_EQ(c.k[i], 1.0) << cs.what;  // the start value; ln phi are in the work area
          EXPECT_NEAR(work(kvalfug::kLnPhiL, i) - work(kvalfug::kLnPhiV, i), std::log(base.k[i]), 1e-12);
          break;
        case 1000001:
          EXPECT_EQ(kvalfug::presflag(static_cast<int32_t>(i) + 1), 2) << cs.what;
          EXPECT_NEAR(c.k[i], base.k[i], 1e-13 * base.k[i]);
          break;
        default:
          EXPECT_NEAR(c.k[i], base.k[i], 1e-13 * base.k[i]) << cs.what;
      }
    }
  }
  // Copied without normalising: FV = FL = 0, no fugacity coefficients are
  // computed and K follows from the ln phi vectors as they stand.
  Call given;
  given.koption = 100001;
  given.zv = given.zl = 0.25;
  given.run({1.9, 0.1}, {3.0, 7.0}, t, p);
  EXPECT_EQ(given.zv, 0.25);
  EXPECT_NEAR(given.k[0], base.k[0], 1e-13 * base.k[0]);
  EXPECT_EQ(work(kvalfug::kKvCompX, 0), 3.0);
  // The call count wraps at 1,000,000,000 into the overflow counter.
  kvalfug::KCALLAREA.calls = 999999998;
  const int32_t wraps = isoflash::flmsgcnt(11);
  given.run(y, x, t, p);
  EXPECT_EQ(kvalfug::KCALLAREA.calls, 999999999);
  given.run(y, x, t, p);
  EXPECT_EQ(kvalfug::KCALLAREA.calls, 0);
  EXPECT_EQ(isoflash::flmsgcnt(11), wraps + 1);
  // Presence flags: each component counted once per phase in which it is present.
  Call one;
  one.run({1.0, 0.0}, x, t, p);
  EXPECT_EQ(kvalfug::presflag(1), 2);
  EXPECT_EQ(kvalfug::presflag(2), 1);
}

// The entry's option digits and the dispatcher's edges, one call each on the
// ethane/n-heptane sets: the two-liquid route of a set with a second K-value
// method only with units digit 1 and thousands digit 0 (that route writes
// PHASESEL), the liquid by the second method with hundreds digit 1, the
// presence threshold 1e-16, K = 0 beyond NCV, and ln K clipped at -70.
TEST_F(KcalcTest, OptionDigitsAndEdgesOfTheDispatcher) {
  open(description(eostest::kC2Nc7), "t");
  const int32_t pr = eostest::setnumber(eostest::kPr, 102), srk = eostest::setnumber(eostest::kSrk, 101);
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  const double t = 320.0, p = 2000.0;
  // ln phi of a set's fugacity routines called directly.
  auto fugacity = [](int32_t set, bool vapour, const Vec& z, double tt, double pp) {
    select(set);
    Vec l(z.size());
    double zz = 0.0;
    int32_t st = -1, num = 0;
    const std::vector<int32_t> flags(z.size(), 1);
    const auto n = static_cast<int32_t>(z.size());
    if (vapour) {
      kvalfug::FVCALC(n, z, l, tt, pp, zz, 0, flags, 0, st, num);
    } else {
      kvalfug::FLCALC(n, z, l, tt, pp, zz, 0, flags, 0, st, num);
    }
    EXPECT_EQ(st, 0);
    return l;
  };
  const eostest::System& s = eostest::kC2Nc7;
  struct Case {
    const char* what;
    int32_t set, koption, phasesel, ncv;
    Vec y;
    double t, p;
    std::function<void(const Call&)> check;
  };
  const std::vector<Case> cases = {
      {"units digit 0: the Wilson estimate, no two-liquid route", lleset(), 0, 0, 0, y, t, p,
       [&](const Call& c) {
         EXPECT_EQ(c.phasesel, 0);
         for (std::size_t i = 0; i < 2; ++i) {
           const double w = s.pc[i] / p * std::exp(5.37 * (1 + s.w[i]) * (1 - s.tc[i] / t));
           EXPECT_NEAR(c.k[i], w, 1e-12 * w);
         }
       }},
      {"units digit 1: the two-liquid route", lleset(), 1, 0, 0, y, t, p,
       [&](const Call& c) { EXPECT_NE(c.phasesel, 0); }},
      {"thousands digit 1: no two-liquid route", lleset(), 1001, 0, 0, y, t, p,
       [&](const Call& c) { EXPECT_EQ(c.phasesel, 0); }},
      {"hundreds digit 1: the liquid by the second K-value method", lleset(), 1101, 0, 0, y, t, p,
       [&](const Call&) {
         const Vec got{work(kvalfug::kLnPhiL, 0), work(kvalfug::kLnPhiL, 1)};
         const Vec want = fugacity(srk, false, x, t, p);
         for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
       }},
      {"below the presence threshold", pr, 1, 12, 0, {1.0, 5e-17}, t, p,
       [&](const Call&) { EXPECT_EQ(kvalfug::presflag(2), 1); }},
      {"above the presence threshold", pr, 1, 12, 0, {1.0, 5e-16}, t, p,
       [&](const Call&) { EXPECT_EQ(kvalfug::presflag(2), 2); }},
      // (No vapour: the vapour side is skipped and its ln phi stand as they are.)
      {"NCV 1 of 2: heptane, present beyond it, gets K = 0", pr, 1, 12, 1, {0.0, 0.0}, t, p,
       [&](const Call& c) {
         EXPECT_EQ(c.k[1], 0.0);
         const double lv = work(kvalfug::kLnPhiV, 0), ll = work(kvalfug::kLnPhiL, 0);
         EXPECT_NEAR(c.k[0], std::exp(ll - lv), 1e-12 * c.k[0]);
         EXPECT_NEAR(ll, fugacity(pr, false, x, t, p)[0], 1e-12);
       }},
      {"heptane at 50 K and 1 kPa: ln K clipped at -70", pr, 1, 12, 0, y, 50.0, 1.0,
       [&](const Call& c) {
         EXPECT_LT(work(kvalfug::kLnPhiL, 1) - work(kvalfug::kLnPhiV, 1), -80.0);
         EXPECT_EQ(c.k[1], std::exp(-70.0));
       }},
      {"the same as ln K", pr, 10000001, 12, 0, y, 50.0, 1.0, [&](const Call& c) { EXPECT_EQ(c.k[1], -70.0); }},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    select(cs.set);
    Call c;
    c.koption = cs.koption;
    c.phasesel = cs.phasesel;
    c.ncv = cs.ncv;
    c.run(cs.y, x, cs.t, cs.p);
    cs.check(c);
  }
}

TEST_F(KcalcTest, FreeWaterStepOfTheGasPlant) {
  openbuilt(dbbuild::read_description(eostest::source("data/samples/gasplant.json"),
                                      eostest::source("data/components.tsv")),
            "gas");
  select(1);
  const int32_t w = propmethods::THSETHEAD.fwpos;
  ASSERT_GT(w, 0);
  const std::size_t nc = 13;
  Vec x(nc, 0.0), y(nc, 0.0);
  for (std::size_t i = 0; i < nc; ++i) {
    x[i] = 0.01 + 0.02 * static_cast<double>(i);
    y[i] = 0.3 / static_cast<double>(i + 1);
  }
  x[w - 1] = 0.2;
  y[w - 1] = 0.05;
  const double t = 300.0, p = 3000.0;
  Call c;
  c.kderiv = 1;
  c.run(y, x, t, p);
  ASSERT_EQ(c.status, 0);
  const double dkdt = work(kvalfug::kDkDtVec, w - 1), dkdp = work(kvalfug::kDkDpVec, w - 1);
  EXPECT_EQ(work(kvalfug::kKvCompX, w - 1), 0.0);
  EXPECT_EQ(kvalfug::presflag(w), 1);
  // The hydrocarbons: the vapour on its water-free basis at its partial pressure P (1 - y_w), the liquid
  // on its water-free basis at P.
  Vec xn(x), yn(y);
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < nc; ++i) {
    if (static_cast<int32_t>(i) + 1 == w) continue;
    sx += x[i];
    sy += y[i];
  }
  for (std::size_t i = 0; i < nc; ++i) {
    const bool water = static_cast<int32_t>(i) + 1 == w;
    xn[i] = water ? 0.0 : x[i] / sx;
    yn[i] = water ? 0.0 : y[i] / sy;
  }
  std::vector<int32_t> flags(nc, 1);
  flags[w - 1] = 0;
  Vec lv(nc), ll(nc);
  double z = 0.0;
  int32_t st = 0, num = 0;
  kvalfug::FVCALC(13, yn, lv, t, p * sy / (sy + y[w - 1]), z, 0, flags, 0, st, num);
  kvalfug::FLCALC(13, xn, ll, t, p, z, 0, flags, 0, st, num);
  for (std::size_t i = 0; i < nc; ++i) {
    if (static_cast<int32_t>(i) + 1 != w) {
      EXPECT_NEAR(std::log(c.k[i]), ll[i] - lv[i], 1e-12) << i;
    }
  }
  // Water: the free-water K-value of the water-free liquid, K_w = KWPURE / XWSOL.
  double kw = 0.0, dkw = 0.0, dpw = 0.0, dps = 0.0, ps = 0.0;
  kvalfug::KFWATER(13, xn, kw, dkw, dpw, dps, 1, t, p, 0, 0, ps, 0);
  EXPECT_NEAR(c.k[w - 1], kw, 1e-12 * kw);
  EXPECT_NEAR(c.k[w - 1], propmethods::THSETHEAD.kwpure / propmethods::THSETHEAD.xwsol, 1e-12 * kw);
  EXPECT_NEAR(dkdp, dpw, 1e-12 * std::abs(dpw));
  EXPECT_NEAR(dkdt, dkw, 1e-12 * std::abs(dkw));
  // The millions digit flags every component present but free water. With
  // both fugacity sides skipped (PHASESEL 1100) and NCV 3, the present
  // components beyond NCV get K = 0 and water, not present, the liquid ln phi
  // of the ln P term (0 without it) in place of what stood there.
  kvalfug::kwork(kvalfug::kLnPhiL).set(static_cast<std::size_t>(w - 1), 7.0);
  Call all;
  all.koption = 1000001;
  all.phasesel = 1100;
  all.ncv = 3;
  all.run(y, x, t, p);
  EXPECT_EQ(work(kvalfug::kLnPhiL, w - 1), 0.0);
  for (int32_t i = 3; i < 13; ++i) {
    if (i == w - 1) continue;
    EXPECT_EQ(all.k[static_cast<std::size_t>(i)], 0.0) << i;
  }
}

TEST_F(KcalcTest, BadInputIsReported) {
  open(description(eostest::kC2Nc7), "b");
  select(eostest::setnumber(eostest::kPr, 102));
  const Vec x{0.3, 0.7}, y{0.95, 0.05};
  platform::set_stop_action(platform::throw_on_stop);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Vec y, x;
    double t, p;
  };
  for (const Case& cs : {Case{y, x, nan, 2000.0}, Case{y, x, 0.0, 2000.0}, Case{y, x, 320.0, -1.0},
                         Case{y, x, 320.0, nan}, Case{y, {nan, 0.5}, 320.0, 2000.0}}) {
    Call c;
    EXPECT_THROW(c.run(cs.y, cs.x, cs.t, cs.p), platform::RunStopped);
  }
  // A K method without its data: a clear report, the run ends.
  select(wilsonset() + 1);
  Call c1;
  EXPECT_THROW(c1.run(y, x, 320.0, 2000.0), platform::RunStopped);
  platform::set_stop_action(nullptr);
  // A user-added method whose routine is not supplied: a failed evaluation
  // ("not available"), the start values kept, and the run goes on.
  select(wilsonset() + 2);
  Call cu;
  cu.run(y, x, 320.0, 2000.0);
  EXPECT_EQ(cu.status, 11);
  EXPECT_EQ(cu.k, (Vec{1.0, 1.0}));
  select(eostest::setnumber(eostest::kPr, 102));
  // An all-zero vapour is not an error: the vapour side is skipped (ZV untouched).
  Call c;
  c.zv = 0.75;
  c.run({0.0, 0.0}, x, 320.0, 2000.0);
  EXPECT_EQ(c.zv, 0.75);
  EXPECT_EQ(c.status, 0);
  for (double k : c.k) EXPECT_TRUE(std::isfinite(k) && k > 0.0);
}

// The pair-parameter (BWRS) K method on methane, propane and n-butane by their library keys: its fugacity routine
// gives no composition derivatives, so the entry forms them by a forward difference over h = 1 % of the mole
// fraction (both phases). The derivatives are those of the mole numbers (the entry normalises the amounts), so a
// central difference moves one fraction alone. A forward difference errs by h/2 |f''| plus higher terms, f'' the
// second derivative here from a second central difference: the tolerance is 0.75 h |f''| and 1e-6 for the
// rounding of the central difference over 1e-6.
class KcalcBwrsTest : public kvtest::KEntryTest {
 protected:
  void SetUp() override {
    kvtest::KEntryTest::SetUp();
    const json keys = {"C1", "C3", "NC4"};
    json comps = json::array();
    for (const auto& k : keys) comps.push_back({{"id", k}, {"library", k}});
    json set{{"name", "BWRS"},
             {"codes", {{"1", 110}}},
             {"method_data", json::array({{{"records", {1}}, {"method", {{"code", 110}, {"keys", keys}}}}})}};
    open(json{{"name", "BWRS"}, {"components", comps}, {"method_sets", json::array({set})}}, "bwrs");
    select(1);
  }
  static Vec lnk(const Vec& y, const Vec& x, int32_t kderiv = 0) {
    Call c;
    c.kderiv = kderiv;
    c.run(y, x, 300.0, 2000.0);
    EXPECT_EQ(c.status, 0);
    Vec l(c.k.size());
    for (std::size_t i = 0; i < l.size(); ++i) l[i] = std::log(c.k[i]);
    return l;
  }
};

TEST_F(KcalcBwrsTest, CompositionDerivativesAgainstCentralDifferences) {
  ASSERT_EQ(propmethods::METHODCODES.kvalue.code, 110);
  const Vec y{0.7, 0.2, 0.1}, x{0.1, 0.4, 0.5};
  const Vec l = lnk(y, x, 101);
  EXPECT_GT(l[0], 0.0);  // a vapour and a liquid root: methane goes to the vapour, n-butane to the liquid
  EXPECT_LT(l[2], 0.0);
  Vec dx(9), dy(9);
  for (std::size_t e = 0; e < 9; ++e) {
    dx[e] = kvalfug::kwork(kvalfug::kDlnKX).get(e);
    dy[e] = kvalfug::kwork(kvalfug::kDlnKY).get(e);
  }
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(kvalfug::kwork(kvalfug::kDlnKXD).get(j), dx[4 * j]);
    EXPECT_EQ(kvalfug::kwork(kvalfug::kDlnKYD).get(j), dy[4 * j]);
  }
  const double hc = 1e-6, h2 = 1e-3;
  auto moved = [](Vec v, std::size_t j, double by) {
    v[j] += by;
    return v;
  };
  for (std::size_t j = 0; j < 3; ++j) {
    const Vec xp = lnk(y, moved(x, j, hc)), xm = lnk(y, moved(x, j, -hc));
    const Vec xpp = lnk(y, moved(x, j, h2)), xmm = lnk(y, moved(x, j, -h2));
    const Vec yp = lnk(moved(y, j, hc), x), ym = lnk(moved(y, j, -hc), x);
    const Vec ypp = lnk(moved(y, j, h2), x), ymm = lnk(moved(y, j, -h2), x);
    for (std::size_t i = 0; i < 3; ++i) {
      const double fx = (xpp[i] - 2 * l[i] + xmm[i]) / (h2 * h2), fy = (ypp[i] - 2 * l[i] + ymm[i]) / (h2 * h2);
      const double cx = (xp[i] - xm[i]) / (2 * hc), cy = (yp[i] - ym[i]) / (2 * hc);
      EXPECT_GT(std::abs(cx) + std::abs(cy), 1e-3) << i << j;  // there is something to check
      EXPECT_NEAR(dx[3 * j + i], cx, 0.75 * 0.01 * x[j] * std::abs(fx) + 1e-6) << i << j;
      EXPECT_NEAR(dy[3 * j + i], cy, 0.75 * 0.01 * y[j] * std::abs(fy) + 1e-6) << i << j;
    }
  }
}

}  // namespace
