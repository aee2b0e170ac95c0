// The dispatch of the user-added thermodynamic methods on a built database
// whose input set is degC and bar: routines put in the slots through the C
// interface, the interface areas as a routine finds them, the answer of
// the compact area, the water words, the coefficient block held per key,
// and the requests that cannot be served.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "access/msgsink.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "mevlon511_useradd.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/utrandisp.h"
#include "propmethods/liqenthalpy.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcache.h"
#include "simdb/postopen.h"
#include "datamgr/stdunits.h"
#include "kvalfug/kcalc.h"
#include "userfix.h"

namespace {

using namespace propmethods;

// Ethane and n-heptane; set 1 names user method 901 for K-values,
// enthalpies, entropies and densities; its user block (record 1) and the transport
// block (record 12) hold different coefficients. Set 2 names a method of
// the add-on package 2; set 3 user method 907 for K-values.
constexpr const char* kDesc = R"({"name": "USER",
  "components": [{"id": "ETHANE", "tc": 305.32, "pc": 4872.0, "omega": 0.099, "mw": 30.07},
                 {"id": "HEPTANE", "tc": 540.2, "pc": 2740.0, "omega": 0.35, "mw": 100.204}],
  "method_sets": [{"name": "USER", "codes": {"1": 901, "6": 901, "7": 901, "8": 901, "9": 901, "10": 901, "11": 901},
                   "method_data": [{"records": [1], "block": {"real": [[1.5, 2.5, 3.5]]}},
                                   {"records": [12], "block": {"real": [[9.0, 8.0]]}}]},
                  {"name": "PACKAGE", "codes": {"1": 711, "6": 711, "7": 711}},
                  {"name": "RAOULT", "codes": {"1": 907}}],
  "correlations": [{"type": 1001, "set": 1, "entries": [
      {"component": "ETHANE", "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 90.35,
       "tmax": 305.32, "coefficients": [51.857, -2598.7, -5.1283, 1.4913E-05, 2]},
      {"component": "HEPTANE", "form": 20, "unit": "K", "log": 1, "basis": 1, "factor": 0.001, "tmin": 177.83,
       "tmax": 507.6, "coefficients": [104.65, -6995.5, -12.702, 1.2381E-05, 2]}]}]})";

// The vapour pressures of the set (Perry's Chemical Engineers' Handbook,
// 8th ed. (2008), Table 2-8: ethane, and n-hexane's standing in for the
// second component; ln P[Pa] = C1 + C2/T + C3 ln T + C4 T^C5), in kPa.
double psat(int i, double t) {
  static constexpr double c[2][5] = {{51.857, -2598.7, -5.1283, 1.4913E-05, 2},
                                     {104.65, -6995.5, -12.702, 1.2381E-05, 2}};
  return 0.001 * std::exp(c[i][0] + c[i][1] / t + c[i][2] * std::log(t) + c[i][3] * std::pow(t, c[i][4]));
}

// What the routines of the slots saw: the slot called last and a copy of
// both areas as they found them.
struct Seen {
  int slot = 0;
  mevlon511_useraddcom full{};
  mevlon511_useradd50 compact{};
};
Seen seen;
template <int K>
void recorder() {
  seen.slot = K;
  seen.full = *USERADDCOMAREA();
  seen.compact = *USERADD50AREA();
}
void (*const kRecorders[15])() = {recorder<1>,  recorder<2>,  recorder<3>,  recorder<4>,  recorder<5>,
                                   recorder<6>,  recorder<7>,  recorder<8>,  recorder<9>,  recorder<10>,
                                   recorder<11>, recorder<12>, recorder<13>, recorder<14>, recorder<15>};

class UserDispatch : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    openbuilt(std::string(kDesc), "user");
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, 1);
    // The user blocks of positions 1 and 12.
    for (int pos : {kPosKValue, kPosLiqVisc}) {
      setdir(kUserDir, pos, kDirKey) = mddir(pos, kDirKey);
      setdir(kUserDir, pos, kDirLength) = mddir(pos, kDirLength);
    }
    for (int k = 1; k <= 15; ++k) {
      int ierr = -1;
      UKHSSET(&k, kRecorders[k - 1], &ierr);
      ASSERT_EQ(ierr, 0);
    }
    seen = Seen{};
  }
  void TearDown() override {
    for (int k = 1; k <= 15; ++k) {
      int ierr = -1;
      UKHSSET(&k, nullptr, &ierr);
    }
    THSETHEAD.xwsol = THSETHEAD.kwpure = 0.0;
    BuiltDbTest::TearDown();
  }
  // A request of kind with compositions c1 to c3 at 300 K and 500 kPa.
  static int32_t call(int32_t code, int32_t kind, const std::vector<double>& c1, const std::vector<double>& c2,
                      const std::vector<double>& c3, int32_t deriv = 0, int32_t prop = 1) {
    double zl = -1.0, zv = -1.0;
    int32_t handled = -1;
    addons::UKHSDISP(code, prop, kind, 2, static_cast<int32_t>(c1.size()), c1, c2, c3, 300.0, 500.0, deriv, zl, zv,
                     handled);
    return handled;
  }
};

TEST_F(UserDispatch, RoutineBySlotOfTheCode) {
  struct Case {
    int32_t code;
    int slot;
  };
  const std::vector<double> x{1.0, 1.0};
  for (const Case& c : {Case{901, 1}, Case{916, 1}, Case{902, 2}, Case{915, 15}, Case{900, 1}, Case{999, 1},
                        Case{908, 8}, Case{-902, 1}}) {
    seen.slot = 0;
    call(c.code, 1, x, x, x);
    EXPECT_EQ(seen.slot, c.slot) << c.code;
  }
  // A slot outside 1 to 15 is refused.
  int slot = 16, ierr = 0;
  UKHSSET(&slot, recorder<1>, &ierr);
  EXPECT_EQ(ierr, 1);
}

TEST_F(UserDispatch, RequestInTheInputSetWithEachCompositionNormalised) {
  THSETHEAD.xwsol = 0.25;
  THSETHEAD.kwpure = 0.5;
  USERADDCOMAREA()->iuwork[0] = -2111111111;
  USERADD50AREA()->iuwork[3] = 7;
  call(903, 4, {2.0, 6.0}, {0.0, 0.0}, {1.0, 0.0}, 1, kPosLiqDens);
  for (const auto* a : {&seen.full.tuser, &seen.compact.tuser}) EXPECT_NEAR(*a, 300.0 - 273.15, 1e-4);
  for (const auto* a : {&seen.full.puser, &seen.compact.puser}) EXPECT_NEAR(*a, 500.0 / 100.0, 1e-6);
  // One kelvin as a difference is one degree Celsius.
  for (const auto* a : {&seen.full.dtuser, &seen.compact.dtuser}) EXPECT_NEAR(*a, 1.0, 1e-6);
  EXPECT_EQ(seen.full.xuser1[0], 0.25f);
  EXPECT_EQ(seen.full.xuser1[1], 0.75f);
  EXPECT_EQ(seen.compact.xuser1[1], 0.75f);
  EXPECT_EQ(seen.full.xuser2[0], 0.0f);  // a zero sum is left as it is
  EXPECT_EQ(seen.full.xuser3[0], 1.0f);
  EXPECT_EQ(seen.full.ywd, 0.5f);
  EXPECT_EQ(seen.compact.xwd, 0.25f);
  EXPECT_EQ(seen.full.ixxflg, 4);
  EXPECT_EQ(seen.compact.iuflag, 4);
  EXPECT_EQ(seen.full.iktype, 0);
  EXPECT_EQ(seen.compact.iwatfl, 1);
  EXPECT_EQ(seen.full.ncuser, 2);
  // The marker clears the work words of both areas.
  EXPECT_EQ(seen.full.iuwork[0], 0);
  EXPECT_EQ(seen.compact.iuwork[3], 0);
  call(901, 0, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, 0, 2);
  EXPECT_EQ(seen.full.iktype, 2);
  EXPECT_EQ(seen.full.dtuser, 0.0f);
}

// A K-value routine answering in the compact area, and a water routine that
// changes the water words.
void compactkvalues() {
  mevlon511_useradd50& c = *USERADD50AREA();
  for (int i = 0; i < c.ncuser; ++i) {
    c.ruser1[i] = 2.0f + static_cast<float>(i);
    c.ruser2[i] = 0.5f;
  }
  c.ywd = 0.125f;
  c.xwd = 0.0625f;
  c.iuwork[2] = 42;
}

TEST_F(UserDispatch, CompactAnswerAndTheWaterWordsOfKValueRequests) {
  int slot = 2, ierr = 0;
  UKHSSET(&slot, compactkvalues, &ierr);
  THSETHEAD.xwsol = THSETHEAD.kwpure = 0.75;
  call(902, 4, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0});  // a density request keeps the flash's words
  EXPECT_EQ(THSETHEAD.kwpure, 0.75);
  EXPECT_EQ(THSETHEAD.xwsol, 0.75);
  call(902, 1, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0});
  const mevlon511_useraddcom& u = *USERADDCOMAREA();
  EXPECT_EQ(u.ruser1[0], 2.0f);
  EXPECT_EQ(u.ruser1[1], 3.0f);
  EXPECT_EQ(u.ruser2[1], 0.5f);
  EXPECT_EQ(u.iuwork[2], 42);
  EXPECT_EQ(THSETHEAD.kwpure, 0.125);
  EXPECT_EQ(THSETHEAD.xwsol, 0.0625);
}

TEST_F(UserDispatch, CoefficientBlockReadOncePerKey) {
  const std::vector<double> x{1.0, 1.0};
  call(901, 1, x, x, x);
  EXPECT_EQ(USERCOEFAREA()[0], 1.5f);
  EXPECT_EQ(USERCOEFAREA()[2], 3.5f);
  // A mark in the coefficients survives calls of the same block: it is not read again.
  USERCOEFAREA()[0] = -1.0f;
  for (int k = 0; k < 10000; ++k) call(901, 1, x, x, x);
  EXPECT_EQ(USERCOEFAREA()[0], -1.0f);
  // The transport dispatch loads its own block; the next call reads the
  // thermodynamic block again.
  double r = 0.0;
  UTRANDISP(901, kPosLiqVisc, 2, 2, 2, x, 300.0, 500.0, r);
  EXPECT_EQ(USERCOEFAREA()[0], 9.0f);
  call(901, 1, x, x, x);
  EXPECT_EQ(USERCOEFAREA()[0], 1.5f);
}

void fullstatus5() {
  USERADDCOMAREA()->iustat = 5;
  USERADDCOMAREA()->iunew = 1;
}

// The lines the message sink received.
std::vector<std::string> sunk;
void sink(std::string_view line) { sunk.emplace_back(line); }

TEST_F(UserDispatch, RequestsThatCannotBeServed) {
  accessif::set_msgsink_observer(sink);
  sunk.clear();
  // More than 50 components answered in the compact area, which carries
  // the first 50: the request is not available (K-values, a density), one
  // line says why, and the run goes on.
  const std::vector<double> many(51, 1.0);
  int32_t handled = 0;
  EXPECT_NO_THROW(handled = usertest::runs_on([&] { return call(901, 1, many, many, many); }));
  EXPECT_EQ(handled, addons::kUserUnavailable);
  EXPECT_EQ(seen.compact.ncuser, 50);
  EXPECT_EQ(seen.full.ncuser, 51);
  EXPECT_EQ(USERADDCOMAREA()->iustat, addons::kUserUnavailable);
  double zl = -1.0, zv = -1.0;
  addons::UKHSDISP(901, 9, 4, 1, 51, many, many, many, 300.0, 500.0, 0, zl, zv, handled);
  EXPECT_EQ(handled, addons::kUserUnavailable);
  EXPECT_EQ(zv, 0.0);
  ASSERT_EQ(sunk.size(), 2u);
  EXPECT_NE(sunk[0].find("K-VALUES OF 51 COMPONENTS"), std::string::npos) << sunk[0];
  EXPECT_NE(sunk[1].find("DENSITY"), std::string::npos) << sunk[1];
  // Answered in the full area they are served.
  int slot = 1, ierr = 0;
  UKHSSET(&slot, fullstatus5, &ierr);
  EXPECT_EQ(call(901, 2, many, many, many), 0);  // status 5: not handled
  // Above the problem's limit of 300 components: not available before any
  // routine runs.
  seen.slot = 0;
  const std::vector<double> toomany(301, 1.0);
  EXPECT_EQ(usertest::runs_on([&] { return call(901, 1, toomany, toomany, toomany); }), addons::kUserUnavailable);
  EXPECT_EQ(seen.slot, 0);
  ASSERT_EQ(sunk.size(), 3u);
  EXPECT_NE(sunk[2].find("301 COMPONENTS"), std::string::npos) << sunk[2];
  accessif::set_msgsink_observer(nullptr);
}

TEST_F(UserDispatch, AbsentPackageAnswersNotAvailable) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  THSETSELECT(a, b, c, d, 2);
  // K-values of a package method: a failed evaluation, the start values kept.
  const std::vector<double> x{0.5, 0.5};
  std::vector<double> k(2, -1.0);
  double zv = 0.0, zl = 0.0;
  int32_t phasesel = 0, pkgstat = 0, status = 0;
  kvalfug::KCALC(2, 2, x, x, k, 300.0, 500.0, zv, zl, phasesel, 0, 11, pkgstat, 0, status);
  EXPECT_EQ(status, 11);
  EXPECT_EQ(k, (std::vector<double>{1.0, 1.0}));
  // Ideal-gas enthalpies of the package: missing, not stale or zero.
  XPCACHE(1, 310.0, 500.0);
  EXPECT_EQ(thvec(kThIdealGasH, 1), -1.5e35);
  EXPECT_EQ(thvec(kThIdealGasCp, 2), -1.5e35);
}

TEST_F(UserDispatch, MethodNotSuppliedFailsTheRequestAndTheRunGoesOn) {
  // The library's own routines: UKHS1 without its test word (set 1, code
  // 901) and the placeholder UKHS7 (set 3, code 907).
  for (int k : {1, 7}) {
    int ierr = 0;
    UKHSSET(&k, nullptr, &ierr);
  }
  const std::vector<double> x{0.4, 0.6};
  for (int32_t set : {1, 3}) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, set);
    // A failed K-value evaluation, the start values kept, on both routes.
    for (int32_t mode : {11, 10}) {
      std::vector<double> k(2, -1.0);
      double zv = 0.0, zl = 0.0;
      int32_t phasesel = 0, pkgstat = 0, status = 0;
      kvalfug::KCALC(2, 2, x, x, k, 300.0, 500.0, zv, zl, phasesel, 0, mode, pkgstat, 0, status);
      EXPECT_EQ(status, 11) << set << " " << mode;
      EXPECT_EQ(k, (std::vector<double>{1.0, 1.0})) << set << " " << mode;
    }
  }
  // The enthalpies and entropy of set 1: missing.
  int32_t a = 0, b = 0, c = 0, d = 0;
  THSETSELECT(a, b, c, d, 1);
  double t = 300.0, h = 0.0, dh = 0.0, hw = 0.0, dhw = 0.0, z = 1.0, dep = 0.0;
  int32_t status = 0, partial = 0;
  VAPENTHALPY(2, t, 500.0, x, h, dh, hw, dhw, z, 1, status, partial, dep);
  EXPECT_EQ(status, 11);
  EXPECT_EQ(h, -1.5e35);
  std::vector<double> hl(2, 0.0);
  LiqEnthalpyOut out;
  int32_t pflag = 0;
  LIQENTHALPY(2, 300.0, 500.0, x, 1, pflag, hl, out);
  EXPECT_EQ(out.status, 11);
  EXPECT_EQ(out.h, -1.5e35);
  double s = 0.0, ds = 0.0;
  VAPENTROPY(2, 300.0, 500.0, x, s, ds, z, 0, 0, status);
  EXPECT_EQ(s, -1.5e35);
}

// A routine answering its set-up call with the option flags 3 (slot 1) or
// 45 (slot 7), as it found the request.
template <int Flags>
void setupanswer() {
  recorder<Flags>();
  if (USERADDCOMAREA()->ixxflg == -1) USERADD50AREA()->iustat = Flags;
}

TEST_F(UserDispatch, SetUpPassKeepsTheAnswerInTheKValueOptionWord) {
  struct Case {
    int32_t set, want;
  };
  // At the fixture's open the library's own routines answered: no flags
  // from a method that is not available, the units digit 2.
  for (const Case& c : {Case{1, 2}, Case{3, 2}}) {
    int32_t a = 0, b = 0, cc = 0, d = 0;
    THSETSELECT(a, b, cc, d, c.set);
    EXPECT_EQ(optlist(kPosKValue), c.want) << c.set;
  }
  int slot = 1, ierr = 0;
  UKHSSET(&slot, setupanswer<3>, &ierr);
  slot = 7;
  UKHSSET(&slot, setupanswer<45>, &ierr);
  simdb::DBMETHINIT();
  EXPECT_EQ(seen.full.ixxflg, -1);
  EXPECT_EQ(seen.full.ncuser, 1);
  EXPECT_EQ(seen.full.iuphas, 1);
  EXPECT_EQ(seen.full.iktype, 1);
  // The answer's digits above the units digit, read back from the stored set.
  for (const Case& c : {Case{1, 302}, Case{3, 4502}}) {
    int32_t a = 0, b = 0, cc = 0, d = 0;
    THSETSELECT(a, b, cc, d, 2);
    THSETSELECT(a, b, cc, d, c.set);
    EXPECT_EQ(optlist(kPosKValue), c.want) << c.set;
  }
}

class Demonstrations : public UserDispatch {
 protected:
  void SetUp() override {
    UserDispatch::SetUp();
    for (int k : {2, 4}) {
      int ierr = 0;
      UKHSSET(&k, nullptr, &ierr);  // the library's own routines
    }
    // The set's block loaded, then the test word and the coefficients.
    const std::vector<double> x{1.0, 1.0};
    call(901, 4, x, x, x);
    USERCOEFAREA()[2598] = 1234.0f;
    // The output conversion words of an open that asks for them, for the
    // input set degC and bar: T_R = (t + 273.15) 1.8, psia = bar x 14.503774.
    simdb::OutputFactors& f = simdb::CONVFACTORS.out;
    f.tempoffset = 273.15f;
    f.tempfactor = 1.8f;
    f.presfactor = 14.503774f;
  }
  void TearDown() override {
    simdb::CONVFACTORS.out = {};
    UserDispatch::TearDown();
  }
  // K-values (and dK/dT with deriv) of the routine of code at T and 500 kPa.
  static std::vector<float> kvalues(int32_t code, double t, int32_t deriv, std::vector<float>* dk = nullptr) {
    const std::vector<double> x{0.4, 0.6};
    double zl = 0.0, zv = 0.0;
    int32_t handled = 0;
    addons::UKHSDISP(code, 1, 1, 1, 2, x, x, x, t, 500.0, deriv, zl, zv, handled);
    const mevlon511_useraddcom& u = *USERADDCOMAREA();
    if (dk != nullptr) *dk = {u.ruser2[0], u.ruser2[1]};
    return {u.ruser1[0], u.ruser1[1]};
  }
};

TEST_F(Demonstrations, RaoultKValuesAndTheirDerivativeRecord) {
  const int32_t saved = datamgr::STDUNITS.trace;
  usertest::LineFile report;
  datamgr::STDUNITS.trace = report.open();
  std::vector<float> dk;
  const std::vector<float> k = kvalues(902, 250.0, 1, &dk);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(k[i], psat(i, 250.0) / 500.0, 1e-5 * k[i]) << i;
    // Per degree Celsius of the input set: the forward step of one degree.
    EXPECT_NEAR(dk[i], (psat(i, 251.0) - psat(i, 250.0)) / 500.0, 2e-4 * dk[i]) << i;
  }
  // The derivative record: "0  DRIV=" and one value per component.
  std::vector<std::string> lines = report.lines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].substr(0, 8), "0  DRIV=");
  std::istringstream values(lines[0].substr(8));
  for (int i = 0; i < 2; ++i) {
    double v = 0.0;
    ASSERT_TRUE(values >> v) << lines[0];
    EXPECT_NEAR(v, (psat(i, 251.0) - psat(i, 250.0)) / 500.0, 2e-4 * v) << i;
  }
  // Without the derivative: K-values only, no record.
  kvalues(902, 250.0, 0);
  EXPECT_TRUE(report.lines().empty());
  report.close();
  datamgr::STDUNITS.trace = saved;
}

TEST_F(Demonstrations, RegularSolutionDerivativeAgainstItsKValues) {
  // Molar volumes and solubility parameters of the two components.
  float* c = USERCOEFAREA();
  c[0] = 68.0f;
  c[1] = 147.0f;
  c[300] = 6.05f;
  c[301] = 7.43f;
  std::vector<float> dk;
  kvalues(904, 250.0, 1, &dk);
  const std::vector<float> kp = kvalues(904, 250.05, 0), km = kvalues(904, 249.95, 0);
  for (int i = 0; i < 2; ++i) {
    const double central = (kp[i] - km[i]) / 0.1;
    // The forward vapour-pressure step of one degree against the central
    // difference: within the step's truncation.
    EXPECT_NEAR(dk[i], central, 0.03 * std::fabs(central)) << i;
  }
}

// A client's Raoult K-value routine, written against the C interface
// alone: the vapour pressures of the stream-vector service over the
// pressure.
void clientroutine() {
  mevlon511_useraddcom& u = *USERADDCOMAREA();
  u.iunew = 1;
  std::vector<float> vec(MEVLON511_USER_VECTOR, 0.0f), vp(MEVLON511_USER_COMPONENTS, 0.0f);
  vec[0] = 1.0f;
  vec[1] = u.tuser;
  vec[2] = u.puser;
  for (int i = 0; i < u.ncuser; ++i) vec[10 + static_cast<std::size_t>(i)] = 1.0f;
  const int property = 1, phase = 1;
  int status = 0;
  UAVECPHPROP(&property, &phase, vp.data(), vec.data(), &status);
  if (status != 0) {
    u.iustat = 99;
    return;
  }
  for (int i = 0; i < u.ncuser; ++i) u.ruser1[i] = vp[static_cast<std::size_t>(i)] / u.puser;
}

TEST_F(UserDispatch, ClientKValueMethodThroughKCALC) {
  int slot = 7, ierr = 0;
  UKHSSET(&slot, clientroutine, &ierr);
  int32_t a = 0, b = 0, c = 0, d = 0;
  THSETSELECT(a, b, c, d, 3);
  const std::vector<double> x{0.4, 0.6};
  std::vector<double> k(2, 0.0);
  double zv = 0.0, zl = 0.0;
  int32_t phasesel = 0, pkgstat = 0, status = 0;
  kvalfug::KCALC(2, 2, x, x, k, 250.0, 500.0, zv, zl, phasesel, 0, 11, pkgstat, 0, status);
  EXPECT_EQ(status, 0);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(k[i], psat(i, 250.0) / 500.0, 1e-5 * k[i]) << i;
}

// A client's liquid-liquid routine: K = 0.25 and 4 in the full area.
void llroutine() {
  mevlon511_useraddcom& u = *USERADDCOMAREA();
  u.iunew = 1;
  u.ruser1[0] = 0.25f;
  u.ruser1[1] = 4.0f;
}

// The liquid-liquid distribution of a user method: the routine's answer;
// with no routine supplied (the library's placeholder) a failed evaluation
// that leaves the caller's values.
TEST_F(UserDispatch, LiquidLiquidKValuesOfAUserMethod) {
  methlist(kPosKValue2) = 906;
  int slot = 6, ierr = 0;
  struct Case {
    void (*routine)();
    int32_t status;
    std::vector<double> kll, phi1;
  };
  for (const Case& c : {Case{llroutine, 0, {0.25, 4.0}, {1.0, 1.0}}, Case{nullptr, 2, {-1.0, -1.0}, {-1.0, -1.0}}}) {
    UKHSSET(&slot, c.routine, &ierr);
    std::vector<int32_t> flags{1, 1};
    std::vector<double> x1{0.9, 0.1}, x2{0.1, 0.9}, y{0.5, 0.5}, kll(2, -1.0), phi1(2, -1.0), phi2(2, -1.0);
    double z1 = 0.0, z2 = 0.0;
    int32_t status = -1;
    kvalfug::KCLLE(flags, 2, 2, 2, 500.0, 300.0, x1, x2, y, kll, phi1, phi2, z1, z2, 0, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(kll, c.kll);
    EXPECT_EQ(phi1, c.phi1);
    EXPECT_EQ(phi2, c.kll);
  }
}

}  // namespace
