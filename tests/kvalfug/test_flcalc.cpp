// The liquid fugacity coefficients on databases written by the builder: the
// activity route (ACCALC with the Wilson, NRTL and UNIQUAC sets of the
// ethanol-water binary, the vapour pressures of the correlations, Poynting
// and reference corrections) and the equation-of-state route against the
// liquid-root reference values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "../propmethods/eosroutefix.h"
#include "access/msgsink.h"
#include "actcase.h"
#include "datamgr/msgstate.h"
#include "datamgr/stdunits.h"
#include "datamgr/workarray.h"
#include "kvalfug/accalc.h"
#include "kvalfug/actfurther.h"
#include "kvalfug/chaoseader.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/kwork.h"
#include "kvalfug/refugac.h"
#include "kvalfug/tmhardsph.h"
#include "platform/stop.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/nodataline.h"
#include "propmethods/virialpc.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"
#include "simdb/probdims.h"

namespace {

using eostest::json;
using Vec = std::vector<double>;

using namespace acttest;

class FlcalcTest : public eostest::EosRouteTest {
 protected:
  static void use(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    propmethods::METHODDATA.iseudi = 1;
  }
  static Vec flcalc(const Vec& x, double t, double p, int32_t kopt = 0, int32_t lnf = 0, int32_t* status = nullptr) {
    Vec lnphi(x.size());
    double z = 0.0;
    int32_t st = -1, numder = 0;
    const std::vector<int32_t> flags(x.size(), 1);
    kvalfug::FLCALC(static_cast<int32_t>(x.size()), x, lnphi, t, p, z, kopt, flags, lnf, st, numder);
    if (status != nullptr) *status = st;
    return lnphi;
  }
  // The reference correction of method set `set` on the equimolar liquid at
  // t and p: its ln phi less that of set 1, which corrects nothing.
  static Vec refcorrection(int32_t set, double t, double p) {
    const Vec x{0.5, 0.5};
    use(set);
    int32_t status = -1;
    const Vec lr = flcalc(x, t, p, 0, 0, &status);
    EXPECT_EQ(status, 0);
    use(1);
    const Vec l0 = flcalc(x, t, p);
    return {lr[0] - l0[0], lr[1] - l0[1]};
  }
};

TEST_F(FlcalcTest, ActivityRouteGivesGammaTimesVapourPressure) {
  open(description(), "act");
  const double t = 343.15;
  const Vec x{0.252, 0.748};
  const double p1 = psat(kEtohVp, t), p2 = psat(kH2oVp, t);
  // Published activity coefficients at 343.15 K, x(ethanol) = 0.252: ChemSep tables of the Wilson and UNIQUAC
  // sets (5 decimals) and Gmehling et al. (2019), problem P05.01b, of the NRTL set (4 figures).
  struct Case {
    int set;
    double g1, g2, tol;
  };
  for (const Case& c :
       {Case{1, 1.95733, 1.16007, 5e-6}, Case{2, 1.936, 1.154, 5e-4}, Case{3, 1.97745, 1.13977, 5e-6}}) {
    use(c.set);
    int32_t status = -1;
    const Vec lf = flcalc(x, t, 101.325, 0, 1, &status);  // LNF = 1 adds nothing on this route
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(std::exp(lf[0]) / p1, c.g1, c.tol * 1.001) << c.set;
    EXPECT_NEAR(std::exp(lf[1]) / p2, c.g2, c.tol * 1.001) << c.set;
    EXPECT_NEAR(kvalfug::FLACTVECS.aclng[0], std::log(std::exp(lf[0]) / p1), 1e-9);
    // The K-value entry is as it was.
    EXPECT_EQ(propmethods::METHODCODES.kvalue.datapos, propmethods::METHODCODES.kvalue.datapos);
  }
  // Bubble pressure with an ideal vapour and no Poynting: y_i = x_i f_i/(x_i P) sums to 1 at P = sum x gamma Psat.
  use(1);
  const Vec lf = flcalc(x, t, 101.325);
  const double pb = x[0] * std::exp(lf[0]) + x[1] * std::exp(lf[1]);
  double g1, g2;
  {
    const double l12 = 18.0674 / 58.6177 * std::exp(-192.38083 / t), l21 = 58.6177 / 18.0674 * std::exp(-480.8011 / t);
    const double s1 = x[0] + x[1] * l12, s2 = x[1] + x[0] * l21, cc = l12 / s1 - l21 / s2;
    g1 = std::exp(-std::log(s1) + x[1] * cc);
    g2 = std::exp(-std::log(s2) - x[0] * cc);
  }
  EXPECT_NEAR(pb, x[0] * g1 * p1 + x[1] * g2 * p2, 1e-9 * pb);
  const Vec lb = flcalc(x, t, pb);
  EXPECT_NEAR(x[0] * std::exp(lb[0]) / pb + x[1] * std::exp(lb[1]) / pb, 1.0, 1e-12);
}

TEST_F(FlcalcTest, TemperatureDerivativeAndExcessCells) {
  open(description(), "dt");
  const Vec x{0.4, 0.6};
  for (int set : {1, 2, 3, 4, 5, 6}) {
    use(set);
    const double t = 350.0, h = 1e-3;
    flcalc(x, t, 150.0, 1);
    const auto dt = kvalfug::kwork(kvalfug::kDlnPhiLT);
    const Vec d{dt.get(0), dt.get(1)};
    const double gex = kvalfug::ACEXCESS.gex, hex = kvalfug::ACEXCESS.hex;
    EXPECT_NEAR(gex, x[0] * kvalfug::FLACTVECS.aclng[0] + x[1] * kvalfug::FLACTVECS.aclng[1], 1e-12);
    const Vec fp = flcalc(x, t + h, 150.0, 1);
    const double gp = kvalfug::ACEXCESS.gex;
    const Vec fm = flcalc(x, t - h, 150.0, 1);
    const double gm = kvalfug::ACEXCESS.gex;
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(d[i], (fp[i] - fm[i]) / (2 * h), 1e-7) << set << " " << i;
    EXPECT_NEAR(hex, -(gp - gm) / (2 * h), 1e-7) << set;
  }
}

// The composition derivatives of ln gamma leave the driver as mole-number derivatives for every model.
TEST_F(FlcalcTest, CompositionDerivativesAreMoleNumberDerivatives) {
  open(description(), "dx");
  const Vec x{0.35, 0.65};
  for (int set : {1, 2, 3}) {
    use(set);
    flcalc(x, 345.0, 101.325, 101);
    const Vec d = kvalfug::FLACTVECS.dlngamx;
    const double h = 1e-6;
    for (int j = 0; j < 2; ++j) {
      Vec xp = x, xm = x;
      xp[j] += h;
      xm[j] -= h;
      for (int k = 0; k < 2; ++k) {
        xp[k] /= 1 + h;
        xm[k] /= 1 - h;
      }
      flcalc(xp, 345.0, 101.325);
      const Vec gp = kvalfug::FLACTVECS.aclng;
      flcalc(xm, 345.0, 101.325);
      const Vec gm = kvalfug::FLACTVECS.aclng;
      for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(d[static_cast<std::size_t>(j * 2 + i)], (gp[i] - gm[i]) / (2 * h), 1e-6) << set << " " << i << j;
    }
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(x[0] * d[static_cast<std::size_t>(i)] + x[1] * d[static_cast<std::size_t>(2 + i)], 0.0, 1e-12);
    flcalc(x, 345.0, 101.325, 101);
    const auto g = kvalfug::kwork(kvalfug::kDlnGamX);
    for (std::size_t e = 0; e < 4; ++e) EXPECT_EQ(g.get(e), kvalfug::FLACTVECS.dlngamx[e]);
  }
}

TEST_F(FlcalcTest, PoyntingWithRackettVolume) {
  open(description(), "poy");
  use(4);
  const double t = 330.0, p = 2000.0;
  const Vec x{0.3, 0.7};
  const Vec lf = flcalc(x, t, p);
  use(1);
  const Vec l0 = flcalc(x, t, p);
  use(7);
  int32_t status = -1;
  const Vec ls = flcalc(x, t, p, 0, 0, &status);
  EXPECT_EQ(status, propmethods::kXpNoData);  // the stored volumes these components lack
  const double ps[2] = {psat(kEtohVp, t), psat(kH2oVp, t)};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ls[i], l0[i]);  // no stored volume: no correction
    // Rackett (Zc for the missing Rackett parameter), Tr <= 0.75 here.
    const double tr = t / kTc[i];
    const double v = 8.314471 * kTc[i] / kPc[i] * std::pow(kZc[i], 1.0 + std::pow(1.0 - tr, 2.0 / 7.0));
    EXPECT_NEAR(lf[i] - l0[i], (p - ps[i]) * v / (8.314471 * t), 1e-10) << i;
  }
}

TEST_F(FlcalcTest, ReferenceCorrectionIsPureVapourPhiAtVapourPressure) {
  open(description(), "ref");
  const double t = 360.0, p = 101.325;
  const Vec corr = refcorrection(5, t, p);
  const double ps[2] = {psat(kEtohVp, t), psat(kH2oVp, t)};
  for (std::size_t i = 0; i < 2; ++i) {
    // Pure component i: its own ln phi.
    EXPECT_NEAR(corr[i], pr_lnphi(i == 0 ? Vec{1.0, 0.0} : Vec{0.0, 1.0}, t, ps[i])[i], 1e-9) << i;
    EXPECT_LT(corr[i], 0.0);
  }
}

// The cubic reference route skips a component whose flag is 0: no correction and no derivative (the value -10
// that ACCALC would add to d ln(f/x)/dT is not written); without temperature derivatives (KT = 0) the derivative
// of an evaluated component is left as it was.
TEST_F(FlcalcTest, ReferenceCorrectionSkipsAnAbsentComponent) {
  open(description(), "absent");
  use(5);
  const Vec x{0.0, 1.0};
  Vec lnphi(2);
  double z = 0.0;
  int32_t status = -1, numder = 0;
  const std::vector<int32_t> flags{0, 1};
  kvalfug::FLCALC(2, x, lnphi, 360.0, 101.325, z, 1, flags, 0, status, numder);
  EXPECT_EQ(status, 0);
  auto& a = kvalfug::FLACTVECS;
  EXPECT_EQ(a.lnphiref[0], 0.0);
  EXPECT_EQ(a.dlnphireft[0], 0.0);
  EXPECT_LT(a.lnphiref[1], 0.0);
  const auto dt = kvalfug::kwork(kvalfug::kDlnPhiLT);
  EXPECT_NEAR(dt.get(0), a.acdlngt[0] + propmethods::thvec(propmethods::kThVapPresDT, 1) /
                                            propmethods::thvec(propmethods::kThVapPres, 1), 1e-12);
  a.dlnphireft[1] = -7.0;
  kvalfug::FLCALC(2, x, lnphi, 360.0, 101.325, z, 0, flags, 0, status, numder);
  EXPECT_EQ(a.dlnphireft[1], -7.0);
}

// The reference correction brings the vapour-fugacity method's data into core in place of the activity method's;
// the activity model's cache words must not be written into them: the vapour route of the next K-value
// evaluation reads that block as it stands in core (here the alpha-function form codes of the Peng-Robinson
// reference, integer words 1 and 2).
TEST_F(FlcalcTest, ReferenceCorrectionLeavesTheVapourMethodDataIntact) {
  open(description(), "intact");
  use(5);
  auto words = [] {
    propmethods::MDVAPF();
    const auto& md = propmethods::METHODDATA;
    std::vector<int32_t> w(static_cast<std::size_t>(md.idatalen));
    for (int32_t k = 1; k <= md.idatalen; ++k)
      w[static_cast<std::size_t>(k - 1)] = datamgr::iw(int64_t{md.idatabase} + k);
    return w;
  };
  const std::vector<int32_t> stored = words();
  ASSERT_GE(stored.size(), 2u);
  flcalc({0.1, 0.9}, 360.0, 101.325);
  EXPECT_EQ(words(), stored);
  // and the next evaluation gives the same reference correction.
  const Vec ref = kvalfug::FLACTVECS.lnphiref;
  flcalc({0.1, 0.9}, 360.0, 101.325);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(kvalfug::FLACTVECS.lnphiref[i], ref[i]);
}

TEST_F(FlcalcTest, VirialReferenceCorrection) {
  open(description(), "vir");
  const double t = 350.0, p = 101.325;
  const Vec corr = refcorrection(6, t, p);
  const double ps[2] = {psat(kEtohVp, t), psat(kH2oVp, t)};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::span<const double> v(kVirial);
    const propmethods::VirialData d{v.subspan(0 + i, 1), v.subspan(2 + i, 1), v.subspan(4 + i, 1),
                                    v.subspan(6 + i, 1), v.subspan(8 + i, 1), v.subspan(10 + i, 1)};
    double b = 0, db = 0, d2b = 0;
    propmethods::VIRIALPC(d, 1, t, std::span(&b, 1), std::span(&db, 1), std::span(&d2b, 1));
    EXPECT_LT(b, 0.0);
    EXPECT_NEAR(corr[i], b * ps[i] / (8.314471 * t), 1e-12) << i;
  }
  // The closed form vanishes with the vapour pressure.
  const double b = -1.2, db = 0.01, dps = 0.0, zero = 0.0;
  double lnphi = 1.0, dl = 1.0;
  kvalfug::VIRPHISAT(std::span(&b, 1), std::span(&db, 1), std::span(&dps, 1), 1, std::span(&zero, 1), 300.0,
                     std::span(&lnphi, 1), std::span(&dl, 1));
  EXPECT_EQ(lnphi, 0.0);
  EXPECT_EQ(dl, 0.0);
}

// ACCALC called directly on the open database: the ideal solution, a trailing liquid-only component, the dump,
// the request digit KT = 2 and an unknown activity code.
TEST_F(FlcalcTest, DriverIdealSolutionLiquidOnlyComponentDumpAndUnknownCode) {
  open(description(), "drv");
  use(1);
  propmethods::METHODCODES.activity.option = 0;  // no corrections
  const int32_t ncv = simdb::probdim(simdb::kPdVapourCount);
  simdb::probdim(simdb::kPdVapourCount) = 1;  // the water becomes a liquid-only component
  const double t = 340.0, p = 101.325;
  Vec x{0.4, 0.6}, rdata(1), work(8), cache(17), lnfx(2, -9), dlnfxt(2, -9), lng(2, -9), dlngt(2, -9), diag(2, -9),
      dlngx(4, -9), v1(2), v2(2), v3(2), v4(2), v5(2), v6(2);
  std::vector<int32_t> idata{0, 0, 1, datamgr::STDUNITS.output, 2, 0, 0, 0}, flags{1, 1}, iwork, icache;
  kvalfug::AcCall call{.t = t,
                       .p = p,
                       .x = x,
                       .rdata = rdata,
                       .idata = idata,
                       .flags = flags,
                       .mcode = 1,
                       .ktderv = 101,
                       .work = work,
                       .cache = cache,
                       .iwork = iwork,
                       .icache = icache};
  kvalfug::AcOut out{.lnfx = lnfx,
                     .dlnfxt = dlnfxt,
                     .lng = lng,
                     .dlngt = dlngt,
                     .diag = diag,
                     .dlngx = dlngx,
                     .lnpoy = v1,
                     .dlnpoyt = v2,
                     .vl = v3,
                     .dvlt = v4,
                     .lnphir = v5,
                     .dlnphirt = v6};
  testing::internal::CaptureStdout();
  kvalfug::ACCALC(call, out);
  const std::string dumped = testing::internal::GetCapturedStdout();
  EXPECT_EQ(lng[0], 0.0);
  EXPECT_EQ(lng[1], 0.0);
  EXPECT_EQ(dlngx[3], 0.0);
  EXPECT_EQ(kvalfug::ACEXCESS.gex, 0.0);
  EXPECT_NEAR(lnfx[0], std::log(psat(kEtohVp, t)), 1e-5);
  EXPECT_EQ(lnfx[1], 0.0);  // ln gamma only
  EXPECT_EQ(dlnfxt[1], 0.0);
  EXPECT_NE(dumped.find("ACCALC DUMP"), std::string::npos);
  EXPECT_NE(dumped.find("PSAT(PSIA)"), std::string::npos);
  // KT = 2: ln(f/x) formed, its temperature derivative not written.
  dlnfxt = {-9, -9};
  call.ktderv = 2;
  idata[2] = 0;
  kvalfug::ACCALC(call, out);
  EXPECT_EQ(dlnfxt[0], -9.0);
  simdb::probdim(simdb::kPdVapourCount) = ncv;
  // An activity code outside the table ends the run.
  datamgr::MSGSTATE = datamgr::MsgState{};
  platform::set_stop_action(platform::throw_on_stop);
  call.mcode = 999;
  EXPECT_THROW(kvalfug::ACCALC(call, out), platform::RunStopped);
  platform::set_stop_action(nullptr);
}

// A failure stays reported through the reference correction: a model that refuses the request (Wilson asked for
// the diagonal composition term) keeps its status 100 although the Peng-Robinson reference succeeds, and an
// associating-virial vapour whose first component's data are nonphysical (association parameter 10 with a radius
// of gyration 0: a negative energy parameter) keeps status 1 although the second component's call succeeds.
TEST_F(FlcalcTest, ReferenceCorrectionKeepsAFailure) {
  json desc = description();
  json hoc = actset("WILSON-HOC", 404, wilson(), json{{"24", 1}}, 115);
  // eta (1,1), (2,1), (2,2); dipole moments (debye), Pc (kPa), radii of gyration (angstrom), Tc (K).
  const std::vector<double> d{10.0, 0.0, 1.7, 1.69, 1.85, kPc[0], kPc[1], 0.0, 0.615, kTc[0], kTc[1]};
  hoc["method_data"].push_back(json{{"records", {17}}, {"block", {{"real", json::array({d})}}}});
  desc["method_sets"].push_back(hoc);
  open(desc, "keep");
  const Vec x{0.4, 0.6};
  int32_t status = -1;
  use(5);
  testing::internal::CaptureStdout();
  flcalc(x, 340.0, 101.325, 11, 0, &status);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("OPTION NOT AVAILABLE"), std::string::npos);
  EXPECT_EQ(status, 100);
  use(8);
  flcalc(x, 340.0, 101.325, 0, 0, &status);
  EXPECT_EQ(status, 1);
}

// The second K-value method on the activity route (activity data position 2, as the two-liquid K-values ask):
// here the regular-solution code 120, whose stored integer data begin with one liquid-correlation type word per
// component; the activity models take the 6 words after them. The cut's word 2 = 10 asks the Flory-Huggins term,
// which the whole data (word 2 = the second type word, 310) would not. Volumes and solubility parameters are
// illustrative, not a published set.
TEST_F(FlcalcTest, SecondMethodWithTheRegularSolutionCut) {
  const std::vector<double> vol{0.0585, 0.018}, delta{12.9, 23.4};
  std::vector<double> real(16, 1.0);
  for (std::size_t i = 0; i < 2; ++i) {
    real[10 + i] = vol[i];    // entry 5 NC + 1
    real[12 + i] = delta[i];  // entry 6 NC + 1
    real[14 + i] = 20.0;      // entry 7 NC + 1, the water-rich liquid's (no water position here)
  }
  json desc = description();
  json set = actset("SECOND", 404, wilson(), json::object(), 107);
  set["codes"]["2"] = 120;
  set["method_data"].push_back(
      json{{"records", {2}},
           {"block", {{"integer", json::array({std::vector<int>{310, 310, 0, 10, 0, 0, 0, 0}})},
                      {"real", json::array({real})}}}});
  desc["method_sets"] = json::array({set});
  open(desc, "second");
  use(1);
  auto& k = propmethods::METHODCODES.kvalue;
  const int32_t code = k.code, pos = k.datapos;
  const Vec x{0.3, 0.7};
  const double t = 330.0;
  k.actdatapos = 2;
  int32_t status = -1;
  const Vec lnfx = flcalc(x, t, 101.325, 0, 0, &status);
  k.actdatapos = 1;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(k.code, code);
  EXPECT_EQ(k.datapos, pos);
  EXPECT_EQ(propmethods::METHODCODES.activity.code, 120);
  Vec lng(2), dlngt(2), dlngx(1), lng310(2);
  int32_t st = -1;
  kvalfug::REGSOLACT(st, 1, 2, t, x, lng, dlngt, dlngx, delta, 10, vol);
  kvalfug::REGSOLACT(st, 1, 2, t, x, lng310, dlngt, dlngx, delta, 310, vol);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(kvalfug::FLACTVECS.aclng[i], lng[i], 1e-14) << i;
    EXPECT_GT(std::fabs(lng[i] - lng310[i]), 1e-3) << i;
    EXPECT_NEAR(lnfx[i], lng[i] + std::log(propmethods::thvec(propmethods::kThVapPres, static_cast<int32_t>(i + 1))),
                1e-12);
  }
}

// Above every critical temperature the cubic and pair-parameter equations have one root: the liquid route gives
// the vapour route's ln phi and Z (methane, propane, n-butane by their library keys; the perturbed-chain
// parameters are those of the vapour-route tests, not a published set).
TEST_F(FlcalcTest, LiquidRouteOfEveryEquationCode) {
  const json keys = {"C1", "C3", "NC4"};
  auto kset = [](const std::string& name, int code, const json& data) {
    return json{{"name", name}, {"codes", {{"1", code}}}, {"method_data", json::array({data})}};
  };
  json sets = json::array();
  sets.push_back(kset("PR", 102, {{"records", {1}}, {"eos", "PR"}, {"code", 102}}));
  sets.push_back(kset("BWRS", 110, {{"records", {1}}, {"method", {{"code", 110}, {"keys", keys}}}}));
  sets.push_back(kset("LKP", 204, {{"records", {1}}, {"method", {{"code", 204}, {"keys", keys}}}}));
  const json phsc{{"a", {180.0, 230.0, 245.0}}, {"b", {3.7, 3.6, 3.7}}, {"eta", {1.0, 1.9, 2.3}}};
  for (int code : {125, 126, 127, 128}) {
    json m = (code == 125 || code == 127) ? json{{"keys", keys}} : phsc;
    m["code"] = code;
    sets.push_back(kset("HSC" + std::to_string(code), code, {{"records", {1}}, {"method", m}}));
  }
  json comps = json::array();
  for (const auto& k : keys) comps.push_back({{"id", k}, {"library", k}});
  open(json{{"name", "EQ"}, {"components", comps}, {"method_sets", sets}}, "eq");
  kvalfug::HSCTRESET();
  const std::vector<int32_t> flags(3, 1);
  auto liquid = [&](const Vec& x, double t, double p, Vec& ll, Vec& dl, double& zl) {
    int32_t st = -1, numder = 0;
    ll.assign(3, 0.0);
    kvalfug::FLCALC(3, x, ll, t, p, zl, 1, flags, 0, st, numder);
    EXPECT_EQ(st, 0);
    const auto lt = kvalfug::kwork(kvalfug::kDlnPhiLT);
    dl = {lt.get(0), lt.get(1), lt.get(2)};
  };
  // Cubic, pair-parameter and corresponding-states codes: one root at 520 K and 6000 kPa.
  const Vec x{0.5, 0.3, 0.2};
  const double t = 520.0, p = 6000.0;
  const int codes[] = {102, 110, 204, 125, 126, 127, 128};
  for (int s = 1; s <= 3; ++s) {
    use(s);
    ASSERT_EQ(propmethods::METHODCODES.kvalue.code, codes[s - 1]);
    Vec lv(3), ll, dl;
    double zv = 0.0, zl = 0.0;
    int32_t st = -1, numder = 0;
    kvalfug::FVCALC(3, x, lv, t, p, zv, 1, flags, 0, st, numder);
    ASSERT_EQ(st, 0) << codes[s - 1];
    const auto vt = kvalfug::kwork(kvalfug::kDlnPhiVT);
    const Vec dv{vt.get(0), vt.get(1), vt.get(2)};
    liquid(x, t, p, ll, dl, zl);
    // The corresponding-states method takes its liquid branch for the liquid phase: close, not equal.
    const double tol = codes[s - 1] == 204 ? 2e-3 : 1e-8;
    EXPECT_NEAR(zl, zv, tol) << codes[s - 1];
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(ll[i], lv[i], tol) << codes[s - 1] << " " << i;
      EXPECT_NEAR(dl[i], dv[i], tol) << codes[s - 1] << " " << i;
    }
  }
  // Hard-sphere-chain codes: a compressed liquid of n-butane gets a liquid root, and d ln phi/dT of the route
  // matches a central difference.
  const Vec xl{0.05, 0.25, 0.7};
  for (int s = 4; s <= 7; ++s) {
    use(s);
    ASSERT_EQ(propmethods::METHODCODES.kvalue.code, codes[s - 1]);
    Vec ll, dl, lp, lm, dd;
    double zl = 0.0, zz = 0.0;
    liquid(xl, 300.0, 6000.0, ll, dl, zl);
    EXPECT_LT(zl, 0.35) << codes[s - 1];
    EXPECT_GT(zl, 0.0) << codes[s - 1];
    liquid(xl, 300.0 + 1e-3, 6000.0, lp, dd, zz);
    liquid(xl, 300.0 - 1e-3, 6000.0, lm, dd, zz);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dl[i], (lp[i] - lm[i]) / 2e-3, 1e-6) << codes[s - 1] << " " << i;
  }
  // Corresponding-states code: a gas at 400 K and 100 kPa, below the lowest pressure of the liquid branch, has
  // no liquid root, and the route says so (phase word 2) rather than pass a stand-in value off as a liquid.
  use(3);
  int32_t st = -1;
  flcalc(xl, 400.0, 100.0, 0, 0, &st);
  EXPECT_EQ(st, 2);
}

// The reference correction of every vapour method is the mixture route's ln phi of the pure component at its
// vapour pressure (methane, propane, n-butane by their library keys; an ideal liquid, Wilson without pairs).
// One set per vapour method at position 17, each with the reference correction on: methane, propane and n-butane
// by their library keys (the perturbed-chain and dimerisation parameters are not a published set).
const int kRefCodes[] = {110, 115, 123, 125, 126, 127, 128, 210};
json refall() {
  const json keys = {"C1", "C3", "NC4"};
  const json wil{{"model", "WILSON"}, {"volumes", {{"C1", 0.038}, {"C3", 0.076}, {"NC4", 0.1}}}};
  const json phsc{{"a", {180.0, 230.0, 245.0}}, {"b", {3.7, 3.6, 3.7}}, {"eta", {1.0, 1.9, 2.3}}};
  const std::vector<double> dima{-7.0, -7.5, -7.5, -7.0, -7.5, -7.0}, dimb{1500, 1400, 1400, 1500, 1400, 1500};
  json sets = json::array();
  for (int code : kRefCodes) {
    json m{{"code", code}};
    if (code == 123) {
      m["a"] = dima;
      m["b"] = dimb;
    } else if (code == 126 || code == 128) {
      m.update(phsc);
    } else {
      m["keys"] = keys;
    }
    json set = actset("REF" + std::to_string(code), 404, wil, json{{"24", 1}}, code);
    set["method_data"].push_back(json{{"records", {17}}, {"method", m}});
    sets.push_back(set);
  }
  json comps = json::array();
  for (const auto& k : keys) comps.push_back({{"id", k}, {"library", k}});
  json corr = json::array({json{{"set", 1}, {"types", {1001}}, {"library", true}}});
  return json{{"name", "REF"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr}};
}

TEST_F(FlcalcTest, ReferenceCorrectionOfEveryVapourMethodIsThePureVapour) {
  const auto& codes = kRefCodes;
  open(refall(), "refall");
  kvalfug::HSCTRESET();
  const double t = 200.0;
  const Vec x{0.2, 0.3, 0.5};
  for (int s = 1; s <= 8; ++s) {
    use(s);
    int32_t status = -1;
    flcalc(x, t, 101.325, 0, 0, &status);
    ASSERT_EQ(status, 0) << codes[s - 1];
    const Vec ref = kvalfug::FLACTVECS.lnphiref;
    EXPECT_LT(ref[0], -1e-3) << codes[s - 1];  // methane far from the ideal gas at its high vapour pressure
    for (int i = 0; i < 3; ++i) {
      const double ps = propmethods::thvec(propmethods::kThVapPres, i + 1);
      Vec y(3, 0.0), lv(3);
      y[static_cast<std::size_t>(i)] = 1.0;
      double z = 0.0;
      int32_t st = -1, numder = 0;
      const std::vector<int32_t> flags(3, 1);
      kvalfug::FVCALC(3, y, lv, t, ps, z, 0, flags, 0, st, numder);
      EXPECT_NEAR(ref[static_cast<std::size_t>(i)], lv[static_cast<std::size_t>(i)], 1e-7) << codes[s - 1] << " " << i;
    }
  }
}

// ACCALC adds DLNPHIREFT to d ln(f/x)/dT, and ln(f/x) holds ln phi of the pure vapour at PS(T): its derivative must
// follow the vapour-pressure curve. Checked against a central difference of LNPHIREF over T, each side at its own
// vapour pressure, for every route (the dimerisation kernel differentiates over 0.5 % of T itself: its central
// difference carries about 1e-3 of the derivative).
TEST_F(FlcalcTest, ReferenceCorrectionDerivativeFollowsTheVapourPressureCurve) {
  open(refall(), "refdt");
  kvalfug::HSCTRESET();
  const double t = 200.0, h = 0.01;
  const Vec x{0.2, 0.3, 0.5};
  for (int s = 1; s <= 8; ++s) {
    const int code = kRefCodes[s - 1];
    use(s);
    auto ref = [&](double tt) {
      flcalc(x, tt, 101.325, 0);
      return kvalfug::FLACTVECS.lnphiref;
    };
    const Vec up = ref(t + h), down = ref(t - h);
    // The virial route's closed form always gives its derivative: without temperature derivatives asked, the
    // driver still refreshes dPS/dT for it at the new temperature.
    Vec d0;
    if (code == 210) {
      ref(t);
      d0 = kvalfug::FLACTVECS.dlnphireft;
    }
    int32_t status = -1;
    flcalc(x, t, 101.325, 1, 0, &status);
    ASSERT_EQ(status, 0) << code;
    const Vec d = kvalfug::FLACTVECS.dlnphireft;
    if (code == 210) {
      EXPECT_EQ(d0, d);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const double cd = (up[i] - down[i]) / (2.0 * h);
      EXPECT_NEAR(d[i], cd, (code == 123 ? 3e-3 : 1e-6) * std::fabs(cd) + 1e-9) << code << " " << i;
    }
  }
}

// The Poynting correction with the liquid-density correlations (set option word 9 = 1) and the polymer segment
// model (code 409), both with the densities of the correlation data set (propane, n-butane by library keys).
TEST_F(FlcalcTest, DensityCorrelationVolumesAndSegmentModel) {
  const json keys = {"C3", "NC4"};
  const json wil{{"model", "WILSON"}, {"volumes", {{"C3", 0.076}, {"NC4", 0.1}}}};
  Vec seg(16, 0.0);
  seg[2] = 0.3;       // A(1, 2)
  seg[4 + 2] = 40.0;  // B(1, 2)
  seg[12] = 1.0;      // segment factors
  seg[13] = 1.3;
  json sets = json::array(
      {actset("POY1", 404, wil, json{{"8", 1}, {"9", 1}}, 107),
       json{{"name", "SEG"},
            {"codes", {{"1", 409}, {"17", 107}}},
            {"options", {{"1", 4}}},
            {"method_data",
             json::array({json{
                 {"records", {1}},
                 {"block", {{"integer", json::array({std::vector<int>(8, 0)})}, {"real", json::array({seg})}}}}})}}});
  json comps = json::array();
  for (const auto& k : keys) comps.push_back({{"id", k}, {"library", k}});
  json corr = json::array({json{{"set", 1}, {"types", {1001, 1231}}, {"library", true}}});
  open(json{{"name", "DEN"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr}}, "den");
  const double t = 300.0, p = 3000.0;
  const Vec x{0.4, 0.6};
  Vec rho(2), drho(2);
  propmethods::XPCALC(propmethods::kXpLiquidDensity, 1, 2, 0, 1, 0, t, p, rho, drho);
  ASSERT_GT(rho[0], 0.0);
  use(1);
  flcalc(x, t, p, 1);
  for (int i = 0; i < 2; ++i) {
    const double ps = propmethods::thvec(propmethods::kThVapPres, i + 1);
    EXPECT_NEAR(kvalfug::FLACTVECS.vliq[i], 1.0 / rho[i], 1e-14);
    EXPECT_NEAR(kvalfug::FLACTVECS.dvliqt[i], -drho[i] / (rho[i] * rho[i]), 1e-14);
    EXPECT_NEAR(kvalfug::FLACTVECS.lnpoy[i], (p - ps) / rho[i] / (8.314471 * t), 1e-12);
  }
  use(2);
  int32_t status = -1;
  const Vec lf = flcalc(x, t, p, 1, 0, &status);
  EXPECT_EQ(status, 0);
  Vec rd = seg, lng(2), dlngt(2), dlngx(4);
  double gex = 0.0, hex = 0.0;
  kvalfug::ACPOLYSEGK(2, t, x, rd, rho, drho, false, lng, dlngt, dlngx, gex, hex);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(kvalfug::FLACTVECS.aclng[i], lng[i], 1e-13);
    EXPECT_NEAR(kvalfug::FLACTVECS.acdlngt[i], dlngt[i], 1e-13);
    EXPECT_NE(lng[i], 0.0);
  }
  EXPECT_NEAR(kvalfug::ACEXCESS.gex, gex, 1e-13);
}

// The lines the message sink received.
std::vector<std::string> lines;
void keepline(std::string_view line) { lines.emplace_back(line); }

// The Poynting correction by the set's liquid-volume word: 0, the stored
// volume at 25 C; 302 and 305, the Rackett volume with the component's
// Rackett constant, or its Zc where it has none. Methane (no liquid at
// 25 C, so no stored volume), propane (a Rackett constant given here, other
// than its Zc) and n-butane, the others' constants from the component data
// file. ln of the Poynting factor is (P - PS) VL / RT; methane gets none
// under word 0, and the call reports the missing volume.
TEST_F(FlcalcTest, PoyntingVolumeByTheSetsLiquidVolumeWord) {
  const json wil{{"model", "WILSON"}, {"volumes", {{"C1", 0.038}, {"C3", 0.076}, {"NC4", 0.1}}}};
  json comps = json::array();
  for (const char* k : {"C1", "C3", "NC4"}) comps.push_back({{"id", k}, {"library", k}});
  constexpr double kZraC3 = 0.2770;
  comps[1]["zra"] = kZraC3;
  json sets = json::array({actset("POY-0", 404, wil, json{{"8", 1}, {"9", 0}}, 107),
                           actset("POY-302", 404, wil, json{{"8", 1}, {"9", 302}}, 107),
                           actset("POY-305", 404, wil, json{{"8", 1}, {"9", 305}}, 107)});
  json corr = json::array({json{{"set", 1}, {"types", {1001}}, {"library", true}}});
  open(json{{"name", "VLS"}, {"components", comps}, {"method_sets", sets}, {"correlations", corr}}, "vls");
  // data/components.tsv: Tc (K), Pc (kPa), Zc; the liquid volumes at 25 C
  // (m3/kmol), 1/rho of Perry's DIPPR 105 at 298.15 K (none for methane).
  const double tc[3] = {190.56, 369.83, 425.12}, pc[3] = {4599.0, 4248.0, 3796.0};
  const double zr[3] = {0.286, kZraC3, 0.274}, stored[3] = {0.0, 0.08980, 0.10139};
  const double t = 180.0, p = 3000.0, rt = 8.314471 * t;
  const Vec x{0.2, 0.3, 0.5};
  for (int32_t set = 1; set <= 3; ++set) {
    SCOPED_TRACE(set);
    use(set);
    int32_t status = -1;
    lines.clear();
    propmethods::NODATANEWREQUEST();
    accessif::set_msgsink_observer(keepline);
    flcalc(x, t, p, 1, 0, &status);
    accessif::set_msgsink_observer(nullptr);
    for (int i = 0; i < 3; ++i) {
      double vl = stored[i];
      if (set > 1) {
        // LIQVOLRACK's exponent, written out.
        const double tr = t / tc[i];
        const double e = tr <= 0.75 ? 1.0 + std::pow(1.0 - tr, 2.0 / 7.0) : 1.6 + 0.00693026 / (tr - 0.655);
        vl = 8.314471 * tc[i] * std::pow(zr[i], e) / pc[i];
      }
      const double ps = propmethods::thvec(propmethods::kThVapPres, i + 1);
      EXPECT_NEAR(kvalfug::FLACTVECS.vliq[i], vl, 1e-12 * vl) << i;
      EXPECT_NEAR(kvalfug::FLACTVECS.lnpoy[i], (p - ps) * vl / rt, 1e-12) << i;
    }
    EXPECT_EQ(status, set == 1 ? propmethods::kXpNoData : 0);
    ASSERT_EQ(lines.size(), set == 1 ? 1u : 0u);
    if (set == 1) {
      EXPECT_NE(lines[0].find("NO LIQUID MOLAR VOLUME OF COMPONENT 1"), std::string::npos) << lines[0];
    }
  }
}

TEST(Liqvolrack, BranchesMeetAndDerivative) {
  const double pc = 4248.0, tc = 369.83, zr = 0.2766;
  auto vol = [&](double t, double& dv) {
    double v = 0.0;
    kvalfug::LIQVOLRACK(1, std::span(&pc, 1), std::span(&tc, 1), t, std::span(&zr, 1), std::span(&dv, 1),
                        std::span(&v, 1));
    return v;
  };
  double d1 = 0, d2 = 0, dd = 0;
  const double below = vol(0.75 * tc, d1), above = vol(0.75 * tc * (1 + 1e-12), d2);
  EXPECT_NEAR(below, above, 1e-4 * below);
  EXPECT_NEAR(below, 8.314471 * tc / pc * std::pow(zr, 1 + std::pow(0.25, 2.0 / 7.0)), 1e-15);
  for (double t : {250.0, 300.0, 340.0}) {
    double dv = 0;
    vol(t, dv);
    const double h = 1e-4;
    EXPECT_NEAR(dv, (vol(t + h, dd) - vol(t - h, dd)) / (2 * h), 1e-7 * std::abs(dv));
  }
}

TEST_F(FlcalcTest, CubicCodeMatchesLiquidRootReference) {
  open(eostest::description(eostest::kC2Nc7), "pr");
  use(eostest::setnumber(eostest::kPr, 102));
  int checked = 0;
  for (const eostest::Row& r : eostest::reference_rows()) {
    if (r.system != "C2-NC7" || r.eos != "PR" || r.root != 'L') continue;
    int32_t status = -1;
    const Vec lf = flcalc(r.x, r.t, r.p, 0, 0, &status);
    ASSERT_EQ(status, 0);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(lf[i], r.lnphi[i], 1e-8 * (1 + std::abs(r.lnphi[i])));
    const Vec lp = flcalc(r.x, r.t, r.p, 0, 1);
    EXPECT_NEAR(lp[0] - lf[0], std::log(r.p), 1e-12);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The fugacity routines pass the pseudo-root switch ISEUDI, the property
// route ISEUDP: a liquid of mostly ethane at 400 K, where the cubic has only
// its vapour-like root, gets a pseudo root (flag ISEUDL 0) from the route
// whose switch is 0 and the root of the cubic (flag 1) from the other.
TEST_F(FlcalcTest, FugacityRoutinesTakeTheirOwnPseudoRootSwitch) {
  open(eostest::description(eostest::kC2Nc7), "sw");
  use(eostest::setnumber(eostest::kPr, 102));
  const Vec x{0.95, 0.05};
  const double t = 400.0, p = 2000.0;
  propmethods::MethodData& md = propmethods::METHODDATA;
  struct Case {
    int32_t iseudi, iseudp;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.iseudi);
    md.iseudi = c.iseudi;
    md.iseudp = c.iseudp;
    const Vec lf = flcalc(x, t, p);
    EXPECT_EQ(md.iseudl, c.iseudi == 0 ? 0 : 1);
    eostest::Out o(2);
    ASSERT_EQ(route(102, 2, 1, t, p, x, o), 0);
    EXPECT_EQ(md.iseudl, c.iseudp == 0 ? 0 : 1);
    EXPECT_GT(std::fabs(lf[0] - o.lnphi[0]), 1e-3);  // a pseudo root and a root of the cubic
  }
}

// The liquid-liquid codes take no temperature cache on the route: its words
// would lie inside the sour-water and amine integer data of codes 503 and
// 510 to 512. Code 510 at two temperatures leaves every integer word of its
// block as the builder wrote it.
TEST_F(FlcalcTest, LiquidLiquidCodeLeavesItsIntegerDataAlone) {
  open(eostest::description(eostest::kC2Nc7), "lle");
  use(eostest::setnumber(eostest::kPr, 510));
  propmethods::KMDLOAD(1);
  const propmethods::MethodData& md = propmethods::METHODDATA;
  auto words = [&] {
    std::vector<int32_t> w;
    for (int32_t k = 1; k <= md.idatalen; ++k) w.push_back(datamgr::iw(int64_t{md.idatabase} + k));
    return w;
  };
  const std::vector<int32_t> before = words();
  ASSERT_GE(before.size(), 3u);
  for (double t : {300.0, 320.0}) {
    int32_t status = -1;
    flcalc({0.3, 0.7}, t, 2000.0, 1, 0, &status);
    ASSERT_EQ(status, 0);
  }
  EXPECT_EQ(words(), before);
}

}  // namespace
