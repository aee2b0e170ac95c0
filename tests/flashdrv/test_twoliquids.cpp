// Two liquids of a partially miscible binary, water and benzene at 298.15 K
// under the published UNIQUAC parameters of tests/isoflash/test_vlle.cpp,
// through the stream-vector flash and the flash driver: the split each
// reports (equal activities by the UNIQUAC equations written out here, the
// balance), the same split read back by the liquid density of the stream
// (the Rackett volumes written out here), the phase enthalpies of two
// liquids with free water on, and the vectors of free water.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../kvalfug/uniquacref.h"
#include "../propmethods/eosroutefix.h"
#include "addons/altwater.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "flashdrv/uflsh.h"
#include "flashdrv/vlledump.h"
#include "isoflash/fl3phase.h"
#include "kvalfug/twoliq.h"
#include "mevlon511.h"
#include "platform/units.h"
#include "propmethods/liqdensity.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/thsethead.h"
#include "simdb/dbfileunits.h"
#include "simdb/runswitches.h"
#include "simdb/srslot.h"
#include "uflfixture.h"
#include "flgtracefix.h"
#include "waterbenzene.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;
using namespace wbtest;

// ln gamma of a binary by the UNIQUAC equations (z = 10).
Vec lngamma(const Vec& x) {
  return uniquacref::lngamma(x, kRu, kQu, [](std::size_t i, std::size_t j) { return std::exp(-kA[i][j] / kT); });
}

// The Rackett saturated-liquid volume (m3/kmol) of component i at kT.
double rackett(int i) { return kR * kTc[i] / kPc[i] * std::pow(kZc[i], 1.0 + std::pow(1.0 - kT / kTc[i], 2.0 / 7.0)); }

class TwoLiquids : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    open(wbtest::description(), "wb");
  }
  void TearDown() override {
    simdb::runswitch(flashdrv::kVlleDumpWord) = 0;
    simdb::runswitch(41) = 0;
    eostest::EosRouteTest::TearDown();
  }

  // The lines that run(unit) writes to the report unit.
  template <class Run>
  static std::vector<std::string> report(Run run) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vlledump" + std::to_string(::getpid()));
    EXPECT_EQ(platform::open_sequential(61, file.string(), platform::FileStatus::Unknown,
                                        platform::FileForm::Formatted, false),
              0);
    const int32_t unit = simdb::fileunit(simdb::kFuReport);
    simdb::fileunit(simdb::kFuReport) = 61;
    run(61);
    simdb::fileunit(simdb::kFuReport) = unit;
    platform::close_unit(61, true);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::filesystem::remove(file);
    return lines;
  }

  // The report of the driver's isothermal flash of the case's stream under
  // set 1 at t, with the VLLE print level word at level.
  static std::vector<std::string> flashreport(double t, int32_t level) {
    simdb::runswitch(flashdrv::kVlleDumpWord) = level;
    return report([t](int) {
      const int32_t stream = simdb::ISRNO("FEED");
      simdb::SRSET(stream, 0);
      flashdrv::iwd(20) = 1;
      int32_t status = -1;
      flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, t, kP, status);
      EXPECT_EQ(status, 0);
    });
  }
};

// The position of the line that is exactly text (or starts with it), -1
// when there is none.
int find(const std::vector<std::string>& lines, const std::string& text, bool start = false) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (start ? lines[i].rfind(text, 0) == 0 : lines[i] == text) return static_cast<int>(i);
  return -1;
}

// The numbers of a table line after its component number.
Vec numbers(const std::string& line) {
  std::istringstream in(line);
  int comp = 0;
  in >> comp;
  Vec v;
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// The rows of the two components under the heading at position at.
std::vector<Vec> rows(const std::vector<std::string>& lines, int at) {
  EXPECT_GE(at, 0);
  if (at < 0 || static_cast<std::size_t>(at) + 2 >= lines.size()) return {Vec(4, 0.0), Vec(4, 0.0)};
  return {numbers(lines[static_cast<std::size_t>(at) + 1]), numbers(lines[static_cast<std::size_t>(at) + 2])};
}

TEST_F(TwoLiquids, SplitOfTheVectorFlashIsTheOneTheStreamHolds) {
  const ufltest::Vector f = ufltest::feed(2.0, kT, kP, {0.5, 0.5});
  const ufltest::Products o = ufltest::flash(f, 1, 1);
  ASSERT_EQ(o.status, 0);
  // Two liquids below their bubble pressure: no vapour; liquid 1 in the
  // liquid vector, liquid 2 in the water vector.
  EXPECT_EQ(o.vap[0], 0.0f);
  ASSERT_GT(o.liq[0], 0.0f);
  ASSERT_GT(o.wat[0], 0.0f);
  EXPECT_EQ(o.liq[4], 1.0f);
  EXPECT_EQ(o.liq[5], 0.0f);
  EXPECT_EQ(o.wat[4], 0.0f);
  EXPECT_EQ(o.wat[5], 1.0f);
  Vec x1(2), x2(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(o.liq[10 + i] + o.wat[10 + i] + o.vap[10 + i], f[10 + i], 1e-5 * f[0]) << i;
    x1[i] = o.liq[10 + i] / o.liq[0];
    x2[i] = o.wat[10 + i] / o.wat[0];
  }
  EXPECT_GT(std::fabs(x1[0] - x2[0]), 0.5);  // one water-rich, one benzene-rich liquid
  const Vec g1 = lngamma(x1), g2 = lngamma(x2);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(x1[i]) + g1[i], std::log(x2[i]) + g2[i], 2e-3) << i;

  // The case's stream flashed by the driver: the phase state of a split and
  // the split above in its liquid sub-record, where the liquid density reads it.
  const int32_t stream = simdb::ISRNO("FEED");
  ASSERT_GT(stream, 0);
  simdb::SRSET(stream, 0);
  flashdrv::iwd(20) = 1;
  int32_t status = -1;
  flashdrv::CFLASH(stream, 0, 1, 0, 0.0, 0, 0, kT, kP, status);
  ASSERT_EQ(status, 0);
  simdb::SRSET(stream, 0);
  EXPECT_EQ(flashdrv::iwd(8), flashdrv::kPhaseStateFlashed + flashdrv::kPhaseStateSplit);
  double rhohc = 0, rhol = 0, rhohw = 0, fdry = 0, ftot = 0, fl = 0;
  propmethods::LIQDENSITY(stream, rhohc, rhol, rhohw, fdry, ftot, fl, status);
  EXPECT_EQ(status, 0);
  const double a1 = o.liq[0] / (o.liq[0] + o.wat[0]);
  const double v1 = x1[0] * rackett(0) + x1[1] * rackett(1), v2 = x2[0] * rackett(0) + x2[1] * rackett(1);
  EXPECT_NEAR(rhol, 1.0 / (a1 * v1 + (1.0 - a1) * v2), 2e-5 * rhol);
  EXPECT_EQ(rhohc, rhol);
  EXPECT_EQ(fl, 1.0);
}

TEST_F(TwoLiquids, EnthalpyOfTwoLiquidsWithFreeWaterKeepsBothLiquids) {
  // Set 2 has free water on. The stream holds two liquids (fractions 0.3
  // and 0.7 of the liquid) and a free-water fraction.
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, 2);
  ASSERT_GT(propmethods::THSETHEAD.fwpos, 0);
  const int32_t stream = simdb::ISRNO("FEED");
  simdb::SRSET(stream, 0);
  kvalfug::TWOLIQSIZE(2);
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const Vec x1{0.999, 0.001}, x2{0.004, 0.996};
  r.x1 = x1;
  r.x2 = x2;
  r.fracl1 = 0.3;
  r.fracl2 = 0.7;
  // Away from the enthalpies' zero at 298.15 K.
  const double t = 340.0;
  flashdrv::setrv(1, t);
  flashdrv::setrv(11, 1.0);
  flashdrv::setrv(19, 0.0);
  flashdrv::setrv(25, 0.8);
  flashdrv::setrv(14, 0.2);
  for (int k : {31, 35}) flashdrv::setrv(k, 0.0);
  for (int i = 1; i <= 2; ++i) flashdrv::setcv(flashdrv::Comp::X, i, 0.3 * x1[i - 1] + 0.7 * x2[i - 1]);
  int32_t status = -1;
  flashdrv::FLENTHALPY(status);
  double h[2];
  Vec hl(2);
  for (int n = 0; n < 2; ++n) {
    int32_t pflag = 0;
    propmethods::LiqEnthalpyOut o;
    propmethods::LIQENTHALPY(2, t, kP, n == 0 ? x1 : x2, 1, pflag, hl, o);
    h[n] = o.h;
  }
  const double hliq = 0.3 * h[0] + 0.7 * h[1];
  ASSERT_NE(hliq, 0.0);
  EXPECT_NEAR(flashdrv::rv(26), hliq, 1e-9 * std::fabs(hliq));
  EXPECT_NE(flashdrv::rv(15), 0.0);
  EXPECT_NEAR(flashdrv::rv(12), 0.8 * hliq + 0.2 * flashdrv::rv(15), 1e-9 * std::fabs(hliq));
}

// The electrolyte flash takes no liquid-liquid method: with the electrolyte
// switch on, this set fails the flash instead of ending the run.
TEST_F(TwoLiquids, ElectrolyteSwitchWithALiquidLiquidMethodFailsTheFlash) {
  const ufltest::Vector f = ufltest::feed(2.0, kT, kP, {0.5, 0.5});
  addons::PKGWATERMODE = 1;
  const ufltest::Products o = ufltest::flash(f, 1, 1);
  addons::PKGWATERMODE = 0;
  EXPECT_EQ(o.status, 1);
  EXPECT_FLOAT_EQ(o.vap[0], f[0]);  // the feed left as vapour, not flashed
  EXPECT_EQ(o.liq[0], 0.0f);
  EXPECT_EQ(o.wat[0], 0.0f);
}

// The K-value entry of the three-phase stages with every evaluation after
// the closing loop of a one-liquid answer (its option 112) failing: the
// tangent-plane test of that answer cannot be made.
bool g_closed = false;
int32_t untestable(int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k, double t,
                   double p, int32_t option, std::span<int32_t> flags, int32_t kpass) {
  if (option == 112) {
    g_closed = true;
  } else if (g_closed) {
    return 1;
  }
  return isoflash::FL3KCALC1(nc, y, x, k, t, p, option, flags, kpass);
}

// The stream-vector flash by the specific algorithms (flash option 2),
// which take the vapour-liquid-liquid flash for this set. A feed read from
// single-precision amounts sums to 1 only to some 1e-8: a benzene-rich feed
// still splits into two liquids. Water with a little benzene at 6 kPa lies
// between its dew and bubble pressures: vapour and liquid, not the one
// liquid a least-squares stage stopped at a false minimum would leave,
// also when the tangent-plane test of that liquid cannot be evaluated (the
// liquid above its bubble point is refused before it). Each answer: the
// phases expected, the balance, and equal fugacities of both components
// in every phase (x gamma Psat of a liquid by the UNIQUAC equations
// written out, y P of the ideal vapour).
TEST_F(TwoLiquids, VapourLiquidLiquidAlgorithmFindsThePhases) {
  const auto psat = [](int i) {
    const double* c = kVp[i];
    return 0.001 * std::exp(c[0] + c[1] / kT + c[2] * std::log(kT) + c[3] * std::pow(kT, c[4]));
  };
  const auto lnf = [&](const Vec& x, bool vapour, double p, int i) {
    return vapour ? std::log(x[i] * p) : std::log(x[i]) + lngamma(x)[i] + std::log(psat(i));
  };
  struct Case {
    Vec z;
    double p;
    bool vapour, liquids;  // the phases expected: a vapour, two liquids
    bool untested = false;  // the stages' evaluations fail after a one-liquid closing loop
  };
  const Vec rich{0.1, 0.9}, lean{0.999, 0.001};
  // Why: the rich feed as one liquid is unstable against a water-rich
  // liquid (its tangent-plane distance there is below 0); the lean feed's
  // bubble pressure as a liquid is above 6 kPa and its dew pressure below.
  const Vec w{0.999, 0.001};
  double tpd = 0.0, bubble = 0.0, dew = 0.0;
  for (int i = 0; i < 2; ++i) {
    tpd += w[i] * (std::log(w[i]) + lngamma(w)[i] - std::log(rich[i]) - lngamma(rich)[i]);
    bubble += lean[i] * std::exp(lngamma(lean)[i]) * psat(i);
    dew += lean[i] / psat(i);
  }
  ASSERT_LT(tpd, 0.0);
  ASSERT_GT(bubble, 6.0);
  ASSERT_LT(1.0 / dew, 6.0);
  simdb::runswitch(41) = 2;
  for (const Case& c :
       {Case{rich, kP, false, true}, Case{lean, 6.0, true, false}, Case{lean, 6.0, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << "z1 " << c.z[0] << " P " << c.p << (c.untested ? " untested" : ""));
    const ufltest::Vector f = ufltest::feed(2.0, kT, c.p, c.z);
    g_closed = false;
    if (c.untested) isoflash::FL3K.kcalc1 = untestable;
    const ufltest::Products o = ufltest::flash(f, 1, 1);
    isoflash::FL3K = isoflash::Fl3K{};
    EXPECT_EQ(g_closed, c.untested);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.vap[0] > 0.0f, c.vapour);
    EXPECT_EQ(o.wat[0] > 0.0f, c.liquids);
    ASSERT_GT(o.liq[0], 0.0f);
    std::vector<std::pair<Vec, bool>> phases;
    for (const ufltest::Vector* v : {&o.vap, &o.liq, &o.wat})
      if ((*v)[0] > 0.0f) phases.push_back({{(*v)[10] / (*v)[0], (*v)[11] / (*v)[0]}, v == &o.vap});
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(o.vap[10 + i] + o.liq[10 + i] + o.wat[10 + i], f[10 + i], 1e-5 * f[0]) << i;
      for (std::size_t q = 1; q < phases.size(); ++q)
        EXPECT_NEAR(lnf(phases[q].first, phases[q].second, c.p, i), lnf(phases[0].first, phases[0].second, c.p, i),
                    1e-4)
            << i << " phase " << q;
    }
  }
}

// Free water without a liquid-liquid method: the water vector holds the
// free water in the water component's word alone, words 5 and 6 both 1.
TEST_F(TwoLiquids, FreeWaterVectorHoldsTheWaterAlone) {
  const ufltest::Vector f = ufltest::feed(2.0, 340.0, kP, {0.3, 0.7});
  const ufltest::Products o = ufltest::flash(f, 1, 3);
  ASSERT_EQ(o.status, 0);
  ASSERT_GT(o.wat[0], 0.0f);
  EXPECT_EQ(o.wat[4], 1.0f);
  EXPECT_EQ(o.wat[5], 1.0f);
  EXPECT_EQ(o.wat[6], 0.0f);
  EXPECT_EQ(o.wat[10], o.wat[0]);
  EXPECT_EQ(o.wat[11], 0.0f);
  EXPECT_EQ(o.liq[4], 1.0f);
  EXPECT_EQ(o.liq[5], 0.0f);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(o.liq[10 + i] + o.wat[10 + i] + o.vap[10 + i], f[10 + i], 1e-5 * f[0]) << i;
}

// A feed of water alone under a set with free water, with and without the
// liquid-liquid method (sets 2 and 3): below its boiling point (373.1 K at
// one atmosphere) all of it is free water, none hydrocarbon liquid; above
// it all of it is vapour.
TEST_F(TwoLiquids, WaterAloneIsFreeWater) {
  for (const auto& [set, t] : {std::pair{3, 298.15}, {3, 400.0}, {2, 298.15}, {2, 400.0}}) {
    SCOPED_TRACE(testing::Message() << "set " << set << " T " << t);
    const ufltest::Products o = ufltest::flash(ufltest::feed(2.0, t, kP, {1.0, 0.0}), 1, set);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.liq[0], 0.0f);
    EXPECT_NEAR(ufltest::fromset5(t < 373.0 ? o.wat[0] : o.vap[0], 31), 2.0, 1e-6);
    EXPECT_EQ(t < 373.0 ? o.vap[0] : o.wat[0], 0.0f);
  }
}

// The re-flash export on a set with a liquid-liquid method (ideal entropies
// from the vapour pressures, so that the call is served whole): the
// second liquid comes back as the water phase, the two liquids in
// equilibrium (equal activities by the UNIQUAC equations written out) and
// in balance with the feed; the split is the stream-vector flash's. Each
// liquid's entropy is that of its own composition as a liquid at the
// flash's T and P (the set's liquid entropy route called here), the
// second liquid's in ENTRW.
TEST_F(TwoLiquids, ReflashExportReturnsBothLiquids) {
  json d = wbtest::description();
  d["method_sets"][0]["codes"]["10"] = 1;
  d["method_sets"][0]["codes"]["11"] = 1;
  d["method_sets"][0]["options"]["10"] = 3;
  d["method_sets"][0]["options"]["11"] = 3;
  PACLOS();
  opened = false;
  open(d, "wb2");
  const std::string id = "FEED";
  const double t = kT, p = kP * 1000.0, zero = 0.0, tol = 1e-5;
  Vec z{0.5, 0.5}, cv(2, -1.0), cl(2, -1.0), cw(2, -1.0);
  const int debug = 0, type = 1, nc = 2, iesti = 1, maxit = 50;
  double tout = 0, pout = 0, h[3], s[3], f[3];
  int ierr = 99;
  VFLASH(&debug, id.data(), static_cast<int>(id.size()), &t, &p, &zero, &zero, &zero, z.data(), &type, &nc, &iesti,
         &zero, &zero, &maxit, &tol, &tout, &pout, &h[0], &h[1], &h[2], &s[0], &s[1], &s[2], &f[0], &f[1], &f[2],
         cv.data(), cl.data(), cw.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(tout, kT, 1e-4);  // through the single-precision vectors
  EXPECT_EQ(f[0], 0.0);
  EXPECT_NEAR(f[1] + f[2], 1.0, 1e-6);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(f[1] * cl[i] + f[2] * cw[i], 0.5, 1e-5) << i;
  EXPECT_GT(std::fabs(cl[0] - cw[0]), 0.5);
  const Vec g1 = lngamma(cl), g2 = lngamma(cw);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(cl[i]) + g1[i], std::log(cw[i]) + g2[i], 2e-3) << i;
  const ufltest::Products o = ufltest::flash(ufltest::feed(1.0, kT, kP, {0.5, 0.5}), 1, 1);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(f[1], o.liq[0] / (o.liq[0] + o.wat[0]), 1e-5);
  const std::vector<int32_t> kinds(2, 0);
  for (const auto& [x, got] : {std::pair{cl, s[1]}, std::pair{cw, s[2]}}) {
    double sl = 0.0, ds = 0.0, zl = 0.0;
    int32_t st = 0;
    propmethods::LIQENTROPY(2, kT, kP, x, sl, ds, zl, 0, 0, kinds, st);
    ASSERT_EQ(st, 0);
    // The compositions pass through single precision.
    EXPECT_NEAR(got, sl * 1000.0, 1e-4 * std::fabs(sl * 1000.0)) << x[0];
  }
  EXPECT_GT(std::fabs(s[2] - s[1]), 1.0);
}

// The two-liquid dump of the driver's flash of the equimolar feed at 298.15
// K: the fractions and temperature, the compositions and activity
// coefficients of both liquids (the UNIQUAC equations written out here,
// equal activities x1 gamma1 = x2 gamma2), the ratio tables (K1 x1 = K2 x2
// = y, so K2/K1 = x1/x2) and the feed, vapour and liquid table (the liquid
// the two liquids in their shares).
TEST_F(TwoLiquids, DumpOfATwoLiquidFlash) {
  const std::vector<std::string> l = flashreport(kT, 1);
  const int head = find(l, "--- VLLE DUMP ---");
  ASSERT_GE(head, 0);
  ASSERT_LT(head + 1, static_cast<int>(l.size()));
  double a1 = 0, a2 = 0, t = 0, c = 0;
  ASSERT_EQ(std::sscanf(l[head + 1].c_str(), "FRAC L1 = %lf FRAC L2 = %lf TEMP = %lf K %lf C", &a1, &a2, &t, &c), 4)
      << l[head + 1];
  EXPECT_GT(a1, 0.0);
  EXPECT_NEAR(a1 + a2, 1.0, 1e-6);
  EXPECT_EQ(t, kT);
  EXPECT_EQ(c, 25.0);

  const std::vector<Vec> g = rows(l, find(l, " COMP     X(L1)", true));
  Vec x1(2), x2(2), g1(2), g2(2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(g[i].size(), 4u);
    x1[i] = g[i][0];
    x2[i] = g[i][1];
    g1[i] = g[i][2];
    g2[i] = g[i][3];
  }
  EXPECT_GT(std::fabs(x1[0] - x2[0]), 0.5);
  const Vec l1 = lngamma(x1), l2 = lngamma(x2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(g1[i], std::exp(l1[i]), 1e-5 * g1[i]);
    EXPECT_NEAR(g2[i], std::exp(l2[i]), 1e-5 * g2[i]);
    EXPECT_NEAR(std::log(x1[i] * g1[i]), std::log(x2[i] * g2[i]), 2e-3);
  }

  const std::vector<Vec> k = rows(l, find(l, " COMP      L1            L2        ( GAMMA1/GAMMA2 )  XL2/XL1"));
  const std::vector<Vec> d = rows(l, find(l, " COMP  ( KVAL(L2)/KVAL(L1) ) = \"D\"  XL1/XL2"));
  const std::vector<Vec> m = rows(l, find(l, " MOLE FRACS ...   FEED          VAPOR         LIQUID"));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(k[i].size(), 4u);
    ASSERT_EQ(d[i].size(), 2u);
    ASSERT_EQ(m[i].size(), 3u);
    EXPECT_NEAR(k[i][2], g1[i] / g2[i], 2e-6 * k[i][2]);
    EXPECT_NEAR(k[i][3], x2[i] / x1[i], 2e-6 * k[i][3]);
    EXPECT_NEAR(d[i][0], k[i][1] / k[i][0], 2e-6 * d[i][0]);
    EXPECT_NEAR(d[i][1], x1[i] / x2[i], 2e-6 * d[i][1]);
    EXPECT_NEAR(std::log(k[i][0] * x1[i]), std::log(k[i][1] * x2[i]), 2e-3);
    EXPECT_EQ(m[i][0], 0.5);
    EXPECT_NEAR(m[i][2], a1 * x1[i] + a2 * x2[i], 1e-5);
  }
  EXPECT_EQ(l.back(), " END OF VLLE DUMP ");
}

// Above both boiling points the feed is all vapour: the short form with
// the temperature and the table, the vapour the feed. With the word at 0
// nothing is written.
TEST_F(TwoLiquids, DumpOfAFlashWithoutASplitAndNoneByDefault) {
  const std::vector<std::string> l = flashreport(400.0, 1);
  const int head = find(l, " VLLE DUMP ");
  ASSERT_GE(head, 0);
  ASSERT_LT(head + 2, static_cast<int>(l.size()));
  EXPECT_EQ(l[head + 1], " LIQUID PHASE DID NOT SPLIT ");
  EXPECT_EQ(l[head + 2], " TEMP = 400.000 K 126.850 C");
  const std::vector<Vec> m = rows(l, find(l, " MOLE FRACS ...   FEED          VAPOR         LIQUID"));
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(m[i].size(), 3u);
    EXPECT_EQ(m[i][0], 0.5);
    EXPECT_EQ(m[i][1], 0.5);
  }
  EXPECT_EQ(find(l, "--- VLLE DUMP ---"), -1);
  EXPECT_TRUE(flashreport(kT, 0).empty());
}

// A liquid without a component: ratios over its zero fraction and over a
// zero K-value show 1e-30; its activity coefficients are those of the
// UNIQUAC equations at that composition (pure water: 1, benzene at
// infinite dilution).
TEST_F(TwoLiquids, DumpRatiosOverAZeroDivisor) {
  int32_t a = 0, b = 0, c = 0, d4 = 0;
  propmethods::THSETSELECT(a, b, c, d4, 1);
  const int32_t stream = simdb::ISRNO("FEED");
  simdb::SRSET(stream, 0);
  flashdrv::setrv(1, kT);
  flashdrv::setrv(2, kP);
  kvalfug::TWOLIQSIZE(2);
  kvalfug::TwoLiqRec& r = kvalfug::TWOLIQREC;
  const Vec x1{1.0, 0.0}, x2{0.004, 0.996};
  r.x1 = x1;
  r.x2 = x2;
  r.k1 = {0.03, 0.0};
  r.k2 = {7.5, 0.12};
  r.fracl1 = 0.3;
  r.fracl2 = 0.7;
  const std::vector<std::string> l = report([](int unit) { flashdrv::VLLEDUMP(unit, 2); });
  const std::vector<Vec> g = rows(l, find(l, " COMP     X(L1)", true));
  const std::vector<Vec> k = rows(l, find(l, " COMP      L1            L2        ( GAMMA1/GAMMA2 )  XL2/XL1"));
  const std::vector<Vec> d = rows(l, find(l, " COMP  ( KVAL(L2)/KVAL(L1) ) = \"D\"  XL1/XL2"));
  ASSERT_EQ(g[1].size(), 4u);
  ASSERT_EQ(k[1].size(), 4u);
  ASSERT_EQ(d[1].size(), 2u);
  const Vec l1 = lngamma(x1), l2 = lngamma(x2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(g[i][2], std::exp(l1[i]), 1e-5 * g[i][2]) << i;
    EXPECT_NEAR(g[i][3], std::exp(l2[i]), 1e-5 * g[i][3]) << i;
  }
  EXPECT_EQ(g[0][2], 1.0);
  EXPECT_EQ(k[1][3], flashdrv::kVlleNoRatio);  // x2/x1 over benzene's zero in liquid 1
  EXPECT_EQ(d[1][0], flashdrv::kVlleNoRatio);  // K2/K1 over its zero K-value
  EXPECT_NEAR(d[1][1], 0.0, 1e-30);            // x1/x2 of benzene: 0 over a positive divisor
  EXPECT_NEAR(k[0][3], 0.004, 1e-9);
  // The record is left as it was.
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.fracl1, 0.3);
}

}  // namespace
namespace {

// An adiabatic flash of the two liquids at 300 K to the enthalpy of 345 K,
// above the three-phase temperature (342 K at 1 atm): the temperature
// iterations bracket the answer between two liquids and a vapour, and the
// set's liquid-liquid method has the phases of both sides noted; they
// differ, so the flash after the bracket starts from fresh K-values. The
// answer lies at 345 K.
TEST_F(TwoLiquids, AdiabaticFlashAcrossTheThreePhaseTemperature) {
  const ufltest::Products iso = ufltest::flash(ufltest::feed(1.0, 345.0, kP, {0.5, 0.5}), 1, 1);
  ASSERT_EQ(iso.status, 0);
  ufltest::Vector f = ufltest::feed(1.0, 300.0, kP, {0.5, 0.5});
  f[3] = iso.vap[3] + iso.liq[3] + iso.wat[3];
  ufltest::Products o;
  const auto lines =
      flgtrace::tracelines(dir / "wbtrace.txt", [&] { o = ufltest::flash(f, 3, 1); });
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(ufltest::fromset5(o.vap[1], 1), 345.0, 1e-3);
  const std::size_t low = flgtrace::find(lines, "KLV,KLL1,KLL2= 0 1 1  KHV,KHL1,KHL2= 1 0 0  IMBRLO= 1 IMBRHI= 2");
  EXPECT_LT(low, lines.size());
  EXPECT_LT(flgtrace::find(lines, "    K1V       KXOPT=1  -  RESET FROM =2", low), lines.size());
}

}  // namespace
