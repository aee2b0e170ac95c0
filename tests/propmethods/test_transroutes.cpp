// Transport routes that read the method set of a built database: the vapour
// density of code 124 against P/(Z R T) with Z of the independent cubic
// reference, the corresponding-states method on the component data of its
// method-data block, and the user-added transport dispatch with the unit
// conversions of a new database's input set (degC, bar, cP, dyn/cm).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "addons/useraddcom.h"
#include "addons/utran.h"
#include "eosroutefix.h"
#include "propmethods/cstransport.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/transkern.h"
#include "propmethods/utrandisp.h"

namespace {

using eostest::json;
using namespace propmethods;

constexpr double R = 8.314471;

// Sets 1: PR of code 124 (vapour density included), the Peng-Robinson
// equation with volume shifts; 2: PR of code 102; 3: the corresponding-states
// method (codes 6) with its data; 4: the same with a block too short for two
// components.
constexpr int32_t kSetPr124 = 1, kSetPr102 = 2, kSetEcs = 3, kSetEcsShort = 4;

// Ethane and n-heptane (Poling, Prausnitz, O'Connell, The Properties of
// Gases and Liquids, 5th ed. (2001), Appendix A): Tc, rhoc = 1000/Vc, Zc,
// omega, M and Cp/R a0..a4 in cal/(mol K) (x 8.314471/4.184).
const std::vector<double> kTc{305.32, 540.2}, kRhoc{1000.0 / 145.5, 1000.0 / 428.0}, kZc{0.279, 0.261},
    kW{0.099, 0.350}, kM{30.07, 100.204};
std::vector<double> cpcal() {
  const double a[2][5] = {{4.178, -4.427E-03, 5.660E-05, -6.651E-08, 2.487E-11},
                          {9.634, 4.156E-03, 1.544E-04, -2.093E-07, 8.047E-11}};
  std::vector<double> c(14, 0.0);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 5; ++k) c[static_cast<std::size_t>(7 * i + k)] = a[i][k] * R / 4.184;
  return c;
}
std::vector<double> ecsblock() {
  std::vector<double> v;
  for (const auto* l : {&kTc, &kRhoc, &kZc, &kW, &kM}) v.insert(v.end(), l->begin(), l->end());
  const std::vector<double> cp = cpcal();
  v.insert(v.end(), cp.begin(), cp.end());
  return v;
}

class TransportRoutes : public eostest::EosRouteTest {
 protected:
  void SetUp() override {
    eostest::EosRouteTest::SetUp();
    const eostest::System& s = eostest::kC2Nc7;
    json desc = eostest::description(s);
    json sets = json::array();
    sets.push_back(eostest::methodset(s, eostest::kPr, 124, "PR-124"));
    sets.push_back(eostest::methodset(s, eostest::kPr, 102, "PR-102"));
    for (const auto& [name, block] : {std::pair{"ECS", ecsblock()}, std::pair{"ECS-SHORT", std::vector<double>(5, 1.0)}})
      sets.push_back({{"name", name},
                      {"codes", {{"12", 6}, {"13", 6}, {"14", 6}, {"15", 6}}},
                      {"method_data", json::array({{{"records", {12, 13, 14, 15}}, {"block", {{"real", {block}}}}}})}});
    desc["method_sets"] = sets;
    open(desc, "trans");
  }
  static void selectset(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    THSETSELECT(a, b, c, d, set);
    METHODDATA.iseudp = 1;  // the roots of the cubic, as the reference has them
  }
};

TEST_F(TransportRoutes, EosMolarDensityOfCode124) {
  int checked = 0;
  for (const eostest::Row& r : eostest::reference_rows()) {
    if (r.system != eostest::kC2Nc7.name || r.root != 'V' || r.eos != "PR") continue;
    selectset(kSetPr124);
    double rho = 0.0;
    int32_t status = -1;
    EOSMOLDENS(2, r.t, r.p, r.x, rho, status);
    EXPECT_EQ(status, 0);
    const double want = r.p / (R * r.t * r.z);
    EXPECT_NEAR(rho, want, 1e-9 * want) << r.eos << " " << r.t << " " << r.p;
    // Amounts instead of fractions: the composition is normalised first.
    const std::vector<double> amounts{3.0 * r.x[0], 3.0 * r.x[1]};
    EOSMOLDENS(2, r.t, r.p, amounts, rho, status);
    EXPECT_NEAR(rho, want, 1e-9 * want);
    ++checked;
  }
  EXPECT_GT(checked, 5);
  // The free-water component is left out: with the second component as free
  // water an equimolar mixture has the density of the first alone.
  selectset(kSetPr124);
  double pure = 0.0, dry = 0.0;
  int32_t st = -1;
  EOSMOLDENS(2, 350.0, 2000.0, std::vector<double>{1.0, 0.0}, pure, st);
  const int32_t fw = THSETHEAD.fwpos;
  THSETHEAD.fwpos = 2;
  EOSMOLDENS(2, 350.0, 2000.0, std::vector<double>{0.5, 0.5}, dry, st);
  THSETHEAD.fwpos = fw;
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(dry, pure, 1e-12 * pure);
  // Another vapour-density method: nothing is done, the density is kept.
  selectset(kSetPr102);
  double rho = 42.0;
  int32_t status = -1;
  EOSMOLDENS(2, 300.0, 100.0, std::vector<double>{0.5, 0.5}, rho, status);
  EXPECT_EQ(rho, 42.0);
  EXPECT_EQ(status, 0);
}

TEST_F(TransportRoutes, CorrespondingStatesOnItsMethodData) {
  const std::vector<double> cp = cpcal();
  const CsTransData d{kTc, kRhoc, kZc, kW, kM, cp};
  const std::vector<double> x{0.7, 0.3};
  struct Case {
    int32_t phase, property;
    double t, p;
  };
  for (const Case& c : {Case{2, 1, 400.0, 1000.0}, Case{2, 2, 400.0, 1000.0}, Case{1, 1, 300.0, 3000.0},
                        Case{1, 2, 300.0, 3000.0}}) {
    selectset(kSetEcs);
    int32_t flag = 9, want = 9;
    double got = 0.0, ref = 0.0;
    CSTRANSPORT(x, c.t, c.p, c.phase, c.property, flag, 2, got);
    CSTRANSPORT(x, c.t, c.p, c.phase, c.property, want, 2, ref, d);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(want, 0);
    EXPECT_GT(ref, 0.0);
    EXPECT_EQ(got, ref) << c.phase << " " << c.property;
    // A block without the data of two components: the solution cannot be formed.
    selectset(kSetEcsShort);
    CSTRANSPORT(x, c.t, c.p, c.phase, c.property, flag, 2, got);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(got, 0.0);
  }
}

// What the user routines saw and answer.
struct Seen {
  int32_t routine = 0, phase = 0, property = 0;
  std::vector<float> vector;
  float answer = 0.0f;
};
Seen seen;
template <int K>
void utran(int32_t phase, int32_t property, std::span<float> v, float& result) {
  seen.routine = K;
  seen.phase = phase;
  seen.property = property;
  seen.vector.assign(v.begin(), v.end());
  result = seen.answer;
}

class UserTransport : public TransportRoutes {
 protected:
  void SetUp() override {
    TransportRoutes::SetUp();
    saved = addons::UTRANROUTINES;
    addons::UTRANROUTINES = {{utran<1>, utran<2>, utran<3>, utran<4>, utran<5>}};
    seen = Seen{};
    selectset(kSetEcs);
  }
  void TearDown() override {
    addons::UTRANROUTINES = saved;
    TransportRoutes::TearDown();
  }
  addons::UtranRoutines saved{};
};

TEST_F(UserTransport, RoutineByCodeAndUnitsOfTheInputSet) {
  const std::vector<double> x{2.0, 1.0};
  struct Case {
    int32_t code, routine, property;
    float answer;  // cP, W/(m K), dyn/cm in the input set
    double want;   // Pa s, W/(m K), N/m
  };
  for (const Case& c : {Case{901, 1, 2, 0.0123f, 0.0123e-3}, Case{905, 5, 1, 0.125f, 0.125},
                        Case{903, 3, 3, 18.5f, 18.5e-3}, Case{900, 1, 2, 1.0f, 1e-3}, Case{907, 1, 2, 1.0f, 1e-3},
                        Case{902, 2, 4, 1.0f, 0.0}}) {
    seen.answer = c.answer;
    double result = -1.0;
    UTRANDISP(c.code, 13, c.property, 1, 2, x, 300.0, 500.0, result);
    EXPECT_EQ(seen.routine, c.routine) << c.code;
    EXPECT_EQ(seen.property, c.property);
    EXPECT_EQ(seen.phase, 1);
    EXPECT_NEAR(result, c.want, 1e-6 * std::fabs(c.want)) << c.code;
  }
  // The stream vector: total 1, degC, bar, seven zeros, the composition as
  // given, zeros to 310 words.
  ASSERT_EQ(seen.vector.size(), 310u);
  EXPECT_EQ(seen.vector[0], 1.0f);
  EXPECT_NEAR(seen.vector[1], 26.85f, 1e-4f);
  EXPECT_NEAR(seen.vector[2], 5.0f, 1e-6f);
  for (int k = 3; k < 10; ++k) EXPECT_EQ(seen.vector[static_cast<std::size_t>(k)], 0.0f);
  EXPECT_EQ(seen.vector[10], 2.0f);
  EXPECT_EQ(seen.vector[11], 1.0f);
  EXPECT_EQ(seen.vector[12], 0.0f);
  // The interface words.
  EXPECT_EQ(addons::USERADDCOM.ncuser, 2);
  EXPECT_NEAR(addons::USERADDCOM.tuser, 26.85f, 1e-4f);
  EXPECT_NEAR(addons::USERADD50.puser, 5.0f, 1e-6f);
  EXPECT_EQ(addons::USERADD50.iwatfl, 1);  // no free water in the set
  EXPECT_EQ(addons::USERADDCOM.iustat, 0);
}

TEST_F(UserTransport, CoefficientBlockOfTheSlot) {
  const std::vector<double> x{1.0, 0.0};
  double result = 0.0;
  // No block (990000000): the coefficients stay what they were.
  std::fill(std::begin(addons::USERCOEF), std::end(addons::USERCOEF), 7.0f);
  setdir(kUserDir, 12, kDirKey) = kNoBlockKey;
  UTRANDISP(901, 12, 2, 2, 2, x, 300.0, 100.0, result);
  EXPECT_EQ(addons::USERCOEF[0], 7.0f);
  // The slot's block: its REAL values in single precision, the rest kept.
  setdir(kUserDir, 12, kDirKey) = mddir(kPosLiqVisc, kDirKey);
  setdir(kUserDir, 12, kDirLength) = mddir(kPosLiqVisc, kDirLength);
  UTRANDISP(901, 12, 2, 2, 2, x, 300.0, 100.0, result);
  const std::vector<double> block = ecsblock();
  for (std::size_t k = 0; k < block.size(); ++k) EXPECT_EQ(addons::USERCOEF[k], static_cast<float>(block[k])) << k;
  EXPECT_EQ(addons::USERCOEF[block.size()], 7.0f);
  std::fill(std::begin(addons::USERCOEF), std::end(addons::USERCOEF), 0.0f);
}

TEST_F(UserTransport, StatusOfTheAreaTheRoutineAnswersIn) {
  // A routine that leaves the selector at 0 answers in the second group;
  // status 99 there ends the run.
  addons::UTRANROUTINES.routine[0] = [](int32_t, int32_t, std::span<float>, float& r) {
    addons::USERADD50.iustat = 99;
    r = 1.0f;
  };
  const std::vector<double> x{1.0, 0.0};
  double result = 0.0;
  EXPECT_EXIT(UTRANDISP(901, 13, 2, 1, 2, x, 300.0, 100.0, result), ::testing::ExitedWithCode(15), "");
  // A status in the full area counts only when the routine sets the selector.
  addons::UTRANROUTINES.routine[0] = [](int32_t, int32_t, std::span<float>, float& r) {
    addons::USERADDCOM.iustat = 99;
    addons::USERADD50.iustat = 3;
    r = 1.0f;
  };
  UTRANDISP(901, 13, 2, 1, 2, x, 300.0, 100.0, result);
  EXPECT_EQ(addons::USERADDCOM.iustat, 3);
  EXPECT_NEAR(result, 1e-3, 1e-7 * 1e-3);  // single-precision answer
  // An absent routine: a message, and the result 0.
  addons::UTRANROUTINES.routine[0] = nullptr;
  UTRANDISP(901, 13, 2, 1, 2, x, 300.0, 100.0, result);
  EXPECT_EQ(result, 0.0);
}

}  // namespace
