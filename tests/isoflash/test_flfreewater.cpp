// The T-P flash with free water on the sample gas plant's Peng-Robinson
// set: the water balance, the saturation water of each phase, an all-water
// feed and a feed whose water dissolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "flfixture.h"
#include "isoflash/flfreew.h"
#include "isoflash/tpflash.h"
#include "kvalfug/kcalc.h"
#include "kvalfug/kwork.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/runswitches.h"
#include "watersat.h"

namespace {

using Vec = std::vector<double>;

// Well 1 of the sample at its inlet: N2 CO2 H2S H2O C1 C2 C3 IC4 NC4 IC5 NC5 NC6 C7+.
const Vec kWell{0.01121442, 0.02368514, 0.00991928, 0.0108781,  0.77717615, 0.07839054, 0.03672278,
                0.01028614, 0.01260505, 0.00644022, 0.00522858, 0.00611313, 0.01134046};
constexpr std::size_t kW = 3;  // water, component 4

// Well 1 with the water fraction zw, its other components in the inlet's proportions.
Vec wellfeed(double zw) {
  Vec z(kWell.size());
  for (std::size_t i = 0; i < z.size(); ++i) z[i] = i == kW ? zw : kWell[i] * (1.0 - zw) / (1.0 - kWell[kW]);
  return z;
}

// A state of the well with water fraction zw and the phases present there.
struct Point {
  const char* what;
  double zw, t, p;
  bool vapour, liquid, water;
};

// The phases a flash left present are those of the point.
void expectphases(const Point& c, const fltest::Flash& f) {
  EXPECT_EQ(f.a.fvapor > 0.0, c.vapour);
  EXPECT_EQ(f.a.fliqhc > 0.0, c.liquid);
  EXPECT_EQ(f.a.fwater > 0.0, c.water);
}

class FreeWater : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    openbuilt(dbbuild::read_description(builtdb::source("data/samples/gasplant.json"),
                                        builtdb::source("data/components.tsv")),
              "gas");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
    ASSERT_EQ(propmethods::THSETHEAD.fwpos, 4);
  }
  // A test that stopped early leaves no routine of its own in place.
  void TearDown() override {
    isoflash::FLALGOS = isoflash::FlAlgos{};
    eostest::EosRouteTest::TearDown();
  }
  static void flash(fltest::Flash& f) {
    for (std::size_t i = 0; i < f.z.size(); ++i)
      f.tc[i] = propmethods::compconst(propmethods::kCompTc, static_cast<int32_t>(i + 1));
    f.a.ieos = 1;
    f.a.kxopt = 1;
    f.a.gtol = 1e-10;
    f.a.zwater = f.z[kW];
    isoflash::FLASTP(f.a);
  }
  // The flash with the three-phase algorithm option (2), with the
  // algorithms that hooks puts in place for it alone.
  static void threephase(fltest::Flash& f, void (*hooks)() = nullptr) {
    simdb::runswitch(41) = 2;
    if (hooks != nullptr) hooks();
    flash(f);
    isoflash::FLALGOS = isoflash::FlAlgos{};
    simdb::runswitch(41) = 0;
  }
};

// The phase fractions of two flashes of the same point agree within the
// two algorithms' K tolerances.
void expectsamefractions(const fltest::Flash& f, const fltest::Flash& g) {
  EXPECT_NEAR(f.a.fvapor, g.a.fvapor, 2e-4);
  EXPECT_NEAR(f.a.fliqhc, g.a.fliqhc, 2e-4);
  EXPECT_NEAR(f.a.fwater, g.a.fwater, 2e-4);
}

TEST_F(FreeWater, WaterBalanceAndSaturation) {
  const Point cases[] = {
      {"well 1 at the inlet", 0.0108781, 303.57, 7432.0, true, true, true},
      {"well 1, cold", 0.0108781, 280.0, 3000.0, true, true, true},
      {"well 1, hot and low: water in the vapour", 0.0108781, 360.0, 500.0, true, false, false},
      {"much water", 0.2, 320.0, 5000.0, true, true, true},
      {"a trace of water dissolves", 1e-5, 330.0, 2000.0, true, true, false},
      {"all water, liquid", 1.0, 300.0, 1000.0, false, false, true},
      {"all water, vapour", 1.0, 450.0, 100.0, true, false, false},
  };
  for (const Point& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec z = wellfeed(c.zw);
    fltest::Flash f(z, c.t, c.p);
    flash(f);
    EXPECT_EQ(f.a.iffail, 0);
    const double v = f.a.fvapor, l = f.a.fliqhc, w = f.a.fwater;
    expectphases(c, f);
    EXPECT_NEAR(f.a.ftotlq, l + w, 1e-15);
    EXPECT_NEAR(v + f.a.ftotlq, 1.0, 1e-15);
    // Every component's balance; the water's with its free share.
    if (v + l > 0.0) {
      for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(v * f.y[i] + l * f.x[i] + (i == kW ? w : 0.0), z[i], 1e-12) << i;
    }
    if (c.water && c.zw < 1.0) {
      // The phases beside free water hold their saturation water: z_w = FWATER + YWD FVAPOR + XWD FLIQHC.
      const double xwd = propmethods::THSETHEAD.xwsol, ywd = propmethods::THSETHEAD.kwpure;
      EXPECT_NEAR(f.x[kW], xwd, 1e-15);
      EXPECT_NEAR(f.y[kW], ywd, 1e-15);
      EXPECT_NEAR(c.zw, w + ywd * v + xwd * l, 1e-15);
    }
  }
}


// The flash with free water as a third phase (flash algorithm option 2)
// against the general flash on the same points: the water balance with the
// saturation water of each phase, equal hydrocarbon fugacities (the
// Rachford-Rice balance of the K-values), and the same phase amounts.
TEST_F(FreeWater, ThreePhaseAlgorithmAgreesWithTheGeneralFlash) {
  const Point cases[] = {
      {"vapour, hydrocarbon liquid and water", 0.0108781, 303.57, 7432.0, true, true, true},
      {"cold: three phases", 0.0108781, 280.0, 3000.0, true, true, true},
      {"much water: three phases", 0.2, 320.0, 5000.0, true, true, true},
      {"vapour and water", 0.2, 380.0, 2000.0, true, false, true},
      {"hot and low: vapour with its water dissolved", 0.0108781, 360.0, 500.0, true, false, false},
      {"vapour and hydrocarbon liquid, the water dissolved", 1e-5, 330.0, 2000.0, true, true, false},
      {"hydrocarbon liquid and water", 0.2, 250.0, 40000.0, false, true, true},
  };
  for (const Point& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec z = wellfeed(c.zw);
    fltest::Flash g(z, c.t, c.p);
    flash(g);
    ASSERT_EQ(g.a.iffail, 0);
    fltest::Flash f(z, c.t, c.p);
    threephase(f, [] {
      isoflash::FLALGOS.flasht = [](isoflash::TpFlashArgs& a) {
        a.iffail = 1;  // a fallback to the general flash would hide a failed free-water flash
      };
    });
    ASSERT_EQ(f.a.iffail, 0);
    const double v = f.a.fvapor, l = f.a.fliqhc, w = f.a.fwater;
    expectphases(c, f);
    EXPECT_NEAR(v + l + w, 1.0, 1e-12);
    expectsamefractions(f, g);
    const double xwd = propmethods::THSETHEAD.xwsol, ywd = propmethods::THSETHEAD.kwpure;
    if (c.water) {
      EXPECT_NEAR(c.zw, w + ywd * v + xwd * l, 1e-8);
      if (c.vapour) {
        EXPECT_NEAR(f.y[kW], ywd, 1e-8);
      }
      if (c.liquid) {
        EXPECT_NEAR(f.x[kW], xwd, 1e-8);
      }
    }
    // Every hydrocarbon's balance and, with both phases, y = K x (equal fugacities).
    for (std::size_t i = 0; i < z.size(); ++i) {
      if (i == kW) continue;
      EXPECT_NEAR(v * f.y[i] + l * f.x[i], z[i], 1e-7) << i;
      if (c.vapour && c.liquid) {
        EXPECT_NEAR(f.y[i], f.k[i] * f.x[i], 1e-4 * f.y[i]) << i;
      }
    }
  }
}

// The phase options of the K-value calls made through the recorder.
std::vector<int32_t> kphases;
void recorded(int32_t ncv, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
              double t, double p, double& zv, double& zl, int32_t& phasesel, int32_t kderiv, int32_t koption,
              int32_t& pkgstat, int32_t arg14, int32_t& status) {
  kphases.push_back(phasesel);
  kvalfug::KCALC(ncv, nc, y, x, k, t, p, zv, zl, phasesel, kderiv, koption, pkgstat, arg14, status);
}

// A K-value evaluation of the free-water stages after the vapour changed
// gives what an evaluation of both phases gives at the same state: the
// K-values, dK/dT and d ln K/dx (each to 1e-12 relative), also when the
// vapour holds fewer components (as the liquid-and-water region's search
// makes it). Only an option without composition derivatives may keep the
// liquid side of the call before (112); with them that liquid's matrix is
// not at hand.
TEST_F(FreeWater, KValuesAfterAChangedVapourAreThoseOfABothPhaseCall) {
  struct Case {
    const char* what;
    int32_t kvopt, kphase;  // the K-value option; the phase option of the call after the vapour changed
    bool light;             // the changed vapour holds nitrogen and methane only
  };
  const Case cases[] = {{"K-values only", 0, 112, false},
                        {"with dK/dT", 1, 112, false},
                        {"with d ln K/dx", 10, 12, false},
                        {"a vapour of nitrogen and methane", 0, 112, true}};
  // A hydrocarbon liquid and vapours of the well at its inlet.
  const Vec x{0.002, 0.01, 0.012, 0.0006, 0.15, 0.08, 0.11, 0.06, 0.09, 0.07, 0.07, 0.1, 0.2454};
  const Vec light{0.2, 0, 0, 0, 0.8, 0, 0, 0, 0, 0, 0, 0, 0};
  Vec y1(kWell);
  y1[4] *= 1.05;
  y1[6] *= 0.9;
  y1[12] *= 0.5;
  const std::size_t n = kWell.size();
  const std::size_t nn = n * n;
  auto work = [](int m, std::size_t count) {
    const propmethods::RealVec w = kvalfug::kwork(m);
    Vec v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = w.get(i);
    return v;
  };
  auto expect_same = [](const Vec& got, const Vec& want, const char* what) {
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-12 * std::abs(want[i])) << what << " " << i;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    isoflash::FLALGOS.kcalc = recorded;
    fltest::Flash f(kWell, 303.57, 7432.0);
    f.a.kvopt = c.kvopt;
    isoflash::FwState s(n);
    Vec xs(x), ya(kWell), yb(c.light ? light : y1);
    int32_t kxfail = 0;
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, ya, xs, false, kxfail));
    kphases.clear();
    ASSERT_TRUE(isoflash::fwkvalues(f.a, s, yb, xs, false, kxfail));
    EXPECT_EQ(kphases, std::vector<int32_t>{c.kphase});
    const Vec k(f.k), dkdt = work(kvalfug::kDkDtVec, n), dlnkx = work(kvalfug::kDlnKX, nn);
    ASSERT_TRUE(isoflash::fwkcalc(f.a, yb, xs, 1, isoflash::kFwBothPhases, kxfail));
    isoflash::FLALGOS = isoflash::FlAlgos{};
    expect_same(k, f.k, "K");
    if (c.kvopt % 10 == 1) expect_same(dkdt, work(kvalfug::kDkDtVec, n), "dK/dT");
    if (c.kvopt >= 10) {
      const Vec full = work(kvalfug::kDlnKX, nn);
      EXPECT_NE(*std::max_element(full.begin(), full.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }),
                0.0);
      expect_same(dlnkx, full, "d ln K/dx");
    }
  }
}

// The first flash after the set is selected starts with XWD and YWD 0 (the
// first pass's estimate evaluation leaves none): its phase decision must
// take those of its own evaluations, and the flash then solves by itself
// (no fallback) as a second flash does, here a hydrocarbon liquid with
// free water.
TEST_F(FreeWater, FirstFlashAfterTheSetSelection) {
  ASSERT_EQ(propmethods::THSETHEAD.xwsol, 0.0);
  const Vec z = wellfeed(0.2);
  simdb::runswitch(41) = 2;
  isoflash::FLALGOS.flasht = [](isoflash::TpFlashArgs& a) { a.iffail = 1; };
  fltest::Flash first(z, 250.0, 40000.0), second(z, 250.0, 40000.0);
  flash(first);
  flash(second);
  isoflash::FLALGOS = isoflash::FlAlgos{};
  simdb::runswitch(41) = 0;
  for (const fltest::Flash* f : {&first, &second}) {
    EXPECT_EQ(f->a.iffail, 0);
    EXPECT_EQ(f->a.fvapor, 0.0);
    EXPECT_NEAR(f->a.fliqhc, second.a.fliqhc, 1e-8);
    EXPECT_NEAR(f->a.fwater, second.a.fwater, 1e-8);
  }
  // The water balance with the saturated liquid: 0.2 = FWATER + XWD FLIQHC.
  EXPECT_NEAR(second.a.fwater + propmethods::THSETHEAD.xwsol * second.a.fliqhc, 0.2, 1e-8);
}

// With the three-phase algorithm option, a feed of water only and a feed
// without water do not reach the free-water flash: they are flashed as by
// the general flash (an all-water liquid, a two-phase hydrocarbon split).
TEST_F(FreeWater, FeedsOfWaterOnlyOrWithoutWater) {
  struct Case {
    const char* what;
    double zw, t, p;
  };
  const Case cases[] = {{"water only", 1.0, 300.0, 1000.0}, {"no water", 0.0, 280.0, 3000.0}};
  static int entered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec z = wellfeed(c.zw);
    fltest::Flash g(z, c.t, c.p);
    flash(g);
    ASSERT_EQ(g.a.iffail, 0);
    entered = 0;
    fltest::Flash f(z, c.t, c.p);
    threephase(f, [] {
      isoflash::FLALGOS.fls3w1 = [](isoflash::TpFlashArgs& a, int32_t threshold) {
        ++entered;
        isoflash::FLS3W1(a, threshold);
      };
    });
    EXPECT_EQ(entered, 0);
    ASSERT_EQ(f.a.iffail, 0);
    expectsamefractions(f, g);
    if (c.zw == 1.0) {
      EXPECT_EQ(f.a.fwater, 1.0);
    } else {
      EXPECT_EQ(f.a.fwater, 0.0);
      EXPECT_GT(f.a.fvapor, 0.0);
      EXPECT_GT(f.a.fliqhc, 0.0);
    }
  }
}

// At low pressure the vapour beside free water holds water at its vapour
// pressure: YWD = Psat(T)/P within the vapour's non-ideality. Psat from the
// saturation-pressure equation of the IAPWS industrial formulation 1997
// (region 4), written out here and checked against its published values.
TEST_F(FreeWater, SaturationWaterOfTheVapourAtLowPressure) {
  const auto psat = testsupport::watersat;  // MPa
  // The formulation's own check values: 300 K, 500 K, 600 K.
  EXPECT_NEAR(psat(300.0), 0.353658941e-2, 1e-11);
  EXPECT_NEAR(psat(500.0), 0.263889776e1, 1e-8);
  EXPECT_NEAR(psat(600.0), 0.123443146e2, 1e-7);
  struct Case {
    double t, p;  // K, kPa
  };
  for (const Case c : {Case{300.0, 100.0}, Case{330.0, 200.0}, Case{350.0, 150.0}}) {
    SCOPED_TRACE(c.t);
    fltest::Flash f(wellfeed(0.5), c.t, c.p);
    threephase(f);
    ASSERT_EQ(f.a.iffail, 0);
    ASSERT_GT(f.a.fwater, 0.0);
    const double ywd = propmethods::THSETHEAD.kwpure, ideal = 1000.0 * psat(c.t) / c.p;
    EXPECT_NEAR(f.y[kW], ywd, 1e-8);
    // The fugacity and Poynting corrections at or below 200 kPa stay under 1.5 %.
    EXPECT_NEAR(ywd, ideal, 0.015 * ideal);
  }
}

}  // namespace
