// FVCALC on the method sets of a database the builder writes: each vapour
// fugacity method code against its method called directly, the temperature
// derivative against a central difference, and ln phi -> 0 as P -> 0.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "datamgr/workarray.h"
#include "descjson.h"
#include "hsccase.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/kwork.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/tmhardsph.h"
#include "mevlon511.h"
#include "kvalfug/tmvirhoc.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/eosroute.h"
#include "propmethods/methoddata.h"
#include "propmethods/methsets.h"
#include "propmethods/pairmethod.h"
#include "propmethods/virialpc.h"

namespace {

using kvtest::HscCase;
using json = descjson::Value;


const std::vector<std::string> kKeys{"C1", "C3", "NC4"};
// Perturbed-chain parameters of the test (no published set): eps/k (K), diameter (A), segments.
const std::vector<double> kEps{180.0, 230.0, 245.0}, kSigA{3.7, 3.6, 3.7}, kSeg{1.0, 1.9, 2.3};
// Dimerisation: log10 K(1/kPa) = a + b/T for every pair (upper triangle by rows).
const std::vector<double> kDimA{-7.0, -7.5, -7.5, -7.0, -7.5, -7.0}, kDimB{1500, 1400, 1400, 1500, 1400, 1500};

json kset(const std::string& name, int code, const json& data) {
  return {{"name", name}, {"state", 2}, {"codes", {{"1", code}}}, {"method_data", json::array({data})}};
}
// (Its activity K-value method has neither its data nor vapour pressures:
// an incomplete set, only the vapour's fugacities are asked.)
json vset(const std::string& name, int vcode, const json& method) {
  json s{{"name", name}, {"state", 2}, {"incomplete", true}, {"codes", {{"1", 404}, {"17", vcode}}}};
  s["method_data"] = method.is_null() ? json::array() : json::array({{{"records", {17}}, {"method", method}}});
  return s;
}

// Sets in order: K-value methods 102, 110, 204, 125, 126, 127, 128; activity
// K-value method with vapour methods 107, 115, 210, 123, 102; then (set 13)
// the associating cubic 122.
struct SetCase {
  int set, code;
  bool vapour;
};
const SetCase kSets[] = {{1, 102, false},  {2, 110, false}, {3, 204, false}, {4, 125, false},
                         {5, 126, false},  {6, 127, false}, {7, 128, false}, {8, 107, true},
                         {9, 115, true},   {10, 210, true}, {11, 123, true}, {12, 102, true}};

json description() {
  const json keys = kKeys;
  json sets = json::array();
  sets.push_back(kset("PR", 102, {{"records", {1}}, {"eos", "PR"}, {"code", 102}}));
  sets.push_back(kset("BWRS", 110, {{"records", {1}}, {"method", {{"code", 110}, {"keys", keys}}}}));
  sets.push_back(kset("LKP", 204, {{"records", {1}}, {"method", {{"code", 204}, {"keys", keys}}}}));
  const json phsc{{"a", kEps}, {"b", kSigA}, {"eta", kSeg}};
  for (int code : {125, 126, 127, 128}) {
    json m = (code == 125 || code == 127) ? json{{"keys", keys}} : phsc;
    m["code"] = code;
    sets.push_back(kset("HSC" + std::to_string(code), code, {{"records", {1}}, {"method", m}}));
  }
  sets.push_back(vset("IDEAL", 107, nullptr));
  sets.push_back(vset("HOC", 115, {{"code", 115}, {"keys", keys}}));
  sets.push_back(vset("VIRIAL", 210, {{"code", 210}, {"keys", keys}}));
  sets.push_back(vset("DIMER", 123, {{"code", 123}, {"a", kDimA}, {"b", kDimB}}));
  json cub = vset("PRV", 102, nullptr);
  cub["method_data"] = json::array({{{"records", {17}}, {"eos", "PR"}, {"code", 102}}});
  sets.push_back(cub);
  sets.push_back(kset("PR122", 122, {{"records", {1}}, {"eos", "PR"}, {"code", 122}, {"designated", {"NC4"}}}));
  json comps = json::array();
  for (const std::string& k : kKeys) comps.push_back({{"id", k}, {"library", k}});
  return {{"name", "FV"}, {"components", comps}, {"method_sets", sets}};
}

class FvcalcTest : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    builtdb::BuiltDbTest::SetUp();
    openbuilt(description().dump(), "db");
    ASSERT_TRUE(opened);
    kvalfug::HSCTRESET();
  }
  static void select(int32_t set) {
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, set);
    propmethods::METHODDATA.iseudi = 1;
  }
  // FVCALC of the current set; kopt 1: temperature derivatives.
  static std::vector<double> fv(double t, double p, const std::vector<double>& y, double& z, int32_t kopt = 0,
                                int32_t lnf = 0) {
    std::vector<double> lnphi(y.size());
    const std::vector<int32_t> flags(y.size(), 1);
    int32_t status = -1, numder = 0;
    kvalfug::FVCALC(static_cast<int32_t>(y.size()), y, lnphi, t, p, z, kopt, flags, lnf, status, numder);
    EXPECT_EQ(status, 0);
    return lnphi;
  }
  static std::vector<double> stored() {
    const propmethods::MethodData& md = propmethods::METHODDATA;
    std::vector<double> d(static_cast<size_t>(md.rdatalen));
    for (size_t k = 0; k < d.size(); ++k) d[k] = datamgr::dw(int64_t{md.rdatabase} + 1 + static_cast<int64_t>(k));
    return d;
  }
  // The corresponding-states method (code 204) called directly on the stored
  // data for the vapour: ln phi and d ln phi/dT into lnphi and dt, its
  // status word into status; returns Z.
  static double csmixvapour(double t, double p, const std::vector<double>& y, std::span<double> lnphi,
                            std::span<double> dt, int32_t& status) {
    const std::vector<double> d = stored();
    const std::span<const double> s(d);
    double zz[2] = {0.0, 0.0};
    propmethods::CsMixOut out;
    out.z = zz;
    out.lnphi = lnphi;
    out.dlnphidt = dt;
    status = 0;
    propmethods::CSMIXMETHOD(static_cast<int32_t>(y.size()), 0, 0, 0, 1, 1, status, p, t, y,
                             {s.subspan(0, 24), s.subspan(24, 40), s.subspan(64, 50), s.subspan(114)}, 204, out);
    return zz[0];
  }
};

const std::vector<double> kY{0.7, 0.2, 0.1};

}  // namespace

TEST_F(FvcalcTest, EachCodeAgainstItsMethodCalledDirectly) {
  const double t = 320.0, p = 1500.0;
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.code);
    select(c.set);
    double z = 0.0;
    const std::vector<double> lnphi = fv(t, p, kY, z);
    std::vector<double> want(3, 0.0), dt(3);
    double zw = 1.0;
    if (c.code == 102) {
      std::vector<double> dp(3), dn(9), v1(3), v2(3);
      kvalfug::CubicOut out;
      out.lnphi = want;
      out.dlnphidt = dt;
      out.dlnphidp = dp;
      out.dlnphidn = dn;
      out.dhrdn = v1;
      out.dzdn = v2;
      int32_t status = 0;
      propmethods::EOSROUTE({.code = 102, .phase = 1, .level = 1, .nc = 3, .t = t, .p = p, .y = kY,
                             .caller = propmethods::EosCaller::Fugacity, .nocache = true},
                            out, status);
      zw = out.z;
    } else if (c.code == 110) {
      const std::vector<double> d = stored();
      const std::span<const double> s(d);
      const propmethods::PairData data{s.subspan(0, 3), s.subspan(3, 33), s.subspan(36, 33), s.subspan(69)};
      propmethods::PairOut out;
      out.lnphi = want;
      out.dlnphidt = dt;
      const std::vector<int32_t> flags(3, 1);
      propmethods::PAIRMETHOD(kY, 3, 1, 1, 0, flags, t, p, data, out);
      zw = out.z;
    } else if (c.code >= 125 && c.code <= 128) {
      // The kernel on parameters converted here from the published rows (or the test's own set).
      const bool saft = c.code == 125 || c.code == 127;
      HscCase h = saft ? HscCase::hr({kvtest::kMethane, kvtest::kPropane, kvtest::kButane}) : HscCase(false, 3);
      if (!saft) {
        for (int i = 0; i < 3; ++i) {
          h.m[i] = kSeg[i];
          for (int j = 0; j <= i; ++j) {
            h.d1[kvalfug::hscpair(i, j)] = std::sqrt(kEps[i] * kEps[j]);
            h.sigma[kvalfug::hscpair(i, j)] = (kSigA[i] + kSigA[j]) / 8.0;
          }
        }
      }
      h.run(t, p, kY, 1, 1);
      want = h.lnphi;
      zw = h.out.z;
    } else if (c.code == 123) {
      std::vector<int32_t> iw(6);
      std::vector<double> w(6 + 12 + 9);
      kvalfug::DimerOut out;
      out.lnphi = want;
      out.dlnphidt = dt;
      kvalfug::TMDIMER(t, p, 2, 3, kY, iw, w, kDimA, kDimB, 1, out);
      zw = out.z;
    } else if (c.code == 107) {
      zw = 1.0;
    } else if (c.code == 204) {
      int32_t status = 0;
      zw = csmixvapour(t, p, kY, want, dt, status);
    } else if (c.code == 115) {
      const std::vector<double> d = stored();
      std::vector<double> parea(7 * 6 + 3), work(7 * 6 + 18), dp(3), dn(9);
      kvalfug::VirHocOut out;
      out.lnphi = want;
      out.dlnphidt = dt;
      out.dlnphidp = dp;
      out.dlnphidn = dn;
      kvalfug::TMVIRHOC(d, 1, 9, 3, p, t, kY, out, parea, work);
      zw = out.z;
    } else if (c.code == 210) {
      const std::vector<double> d = stored();
      const std::span<const double> s(d);
      std::vector<double> b(6), db(6), d2b(6);
      double dzdt = 0.0;
      propmethods::VIRIALFV({s.subspan(0, 3), s.subspan(3, 3), s.subspan(6, 3), s.subspan(9, 3), s.subspan(12, 3),
                             s.subspan(15, 3)},
                            kY, 3, p, t, want, dt, zw, dzdt, b, db, d2b);
    }
    EXPECT_NEAR(z, zw, 1e-9 * zw);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lnphi[i], want[i], 1e-9) << i;
  }
}

TEST_F(FvcalcTest, TemperatureDerivativeAndTheLowPressureLimit) {
  const double t = 330.0, p = 1200.0, h = 1e-3;
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.code);
    select(c.set);
    double z = 0.0;
    // ln phi -> 0 as P -> 0; with LNF = 1 every ln phi carries ln P once.
    const std::vector<double> l0 = fv(t, 1e-3, kY, z);
    const std::vector<double> l0f = fv(t, 1e-3, kY, z, 0, 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(std::fabs(l0[i]), 2e-5) << i;
      EXPECT_NEAR(l0f[i] - l0[i], std::log(1e-3), 1e-12) << i;
    }
    if (c.code == 123 || c.code == 107) continue;  // no temperature derivative at level 1 / ideal
    fv(t, p, kY, z, 1);
    const propmethods::RealVec v = kvalfug::kwork(kvalfug::kDlnPhiVT);
    const std::vector<double> dt{v.get(0), v.get(1), v.get(2)};
    const std::vector<double> up = fv(t + h, p, kY, z), dn = fv(t - h, p, kY, z);
    // 204 differentiates over 1 K itself: its accuracy is that of the difference.
    const double tol = c.code == 204 ? 2e-5 : 1e-7;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dt[i], (up[i] - dn[i]) / (2 * h), tol) << i;
  }
}

TEST_F(FvcalcTest, IdealVapourOfAnActivityMethod) {
  select(8);
  double z = 0.0;
  const std::vector<double> l = fv(300.0, 500.0, kY, z, 1, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(l[i], std::log(500.0));
    EXPECT_EQ(kvalfug::kwork(kvalfug::kDlnPhiVT).get(static_cast<size_t>(i)), 0.0);
  }
  EXPECT_EQ(z, 1.0);
}

TEST_F(FvcalcTest, HardSphereCompositionDerivativesReachTheWorkArea) {
  for (int set : {4, 5}) {
    select(set);
    double z = 0.0;
    fv(310.0, 2000.0, kY, z, 101);
    const propmethods::RealVec dn = kvalfug::kwork(kvalfug::kDlnPhiVY);
    for (int j = 0; j < 3; ++j) {
      const double hn = 1e-5;
      std::vector<double> yu = kY, yd = kY;
      yu[j] += hn;
      yd[j] -= hn;
      for (double& x : yu) x /= 1 + hn;
      for (double& x : yd) x /= 1 - hn;
      const std::vector<double> lu = fv(310.0, 2000.0, yu, z), ld = fv(310.0, 2000.0, yd, z);
      fv(310.0, 2000.0, kY, z, 101);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(dn.get(static_cast<size_t>(j * 3 + i)), (lu[i] - ld[i]) / (2 * hn), 1e-6) << set << i << j;
      }
    }
  }
}

TEST_F(FvcalcTest, AssociatingCubicLeavesCompositionDerivativesToTheCaller) {
  // Code 122 with composition derivatives asked for: the first call computes
  // the temperature derivatives only and sets NUMDER; with NUMDER 1 only values.
  select(13);
  const std::vector<int32_t> flags(3, 1);
  std::vector<double> lnphi(3);
  int32_t status = 0, numder = 0;
  double z = 0.0;
  kvalfug::kwork(kvalfug::kDlnPhiVY).fill(9, -7.0);
  kvalfug::kwork(kvalfug::kDlnPhiVT).fill(3, -7.0);
  kvalfug::FVCALC(3, kY, lnphi, 320.0, 1500.0, z, 101, flags, 0, status, numder);
  EXPECT_EQ(numder, 1);
  for (size_t k = 0; k < 9; ++k) EXPECT_EQ(kvalfug::kwork(kvalfug::kDlnPhiVY).get(k), -7.0);
  EXPECT_NE(kvalfug::kwork(kvalfug::kDlnPhiVT).get(0), -7.0);
  kvalfug::kwork(kvalfug::kDlnPhiVT).fill(3, -7.0);
  const std::vector<double> first = lnphi;
  kvalfug::FVCALC(3, kY, lnphi, 320.0, 1500.0, z, 101, flags, 0, status, numder);
  EXPECT_EQ(numder, 1);
  EXPECT_EQ(kvalfug::kwork(kvalfug::kDlnPhiVT).get(0), -7.0);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(lnphi[i], first[i]);
}

TEST_F(FvcalcTest, CorrespondingStatesVapourWithoutARootAnswers) {
  // At 150 K and 3000 kPa this feed is a liquid: the vapour branch of the
  // corresponding-states equation never reaches the pressure, and the method
  // called directly says so with its phase word. FVCALC answers with the
  // method's values (the pressure rule) and no failure, as the cubic route
  // answers with its lone root.
  const std::vector<double> y{0.34, 0.33, 0.33};
  const double t = 150.0, p = 3000.0;
  select(3);
  double z = 0.0;
  const std::vector<double> lnphi = fv(t, p, y, z);  // expects status 0; loads the method data
  std::vector<double> want(3), dt(3);
  int32_t search = 0;
  const double zdirect = csmixvapour(t, p, y, want, dt, search);
  EXPECT_EQ(search, 1);
  EXPECT_NEAR(z, zdirect, 1e-12);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(lnphi[i])) << i;
    EXPECT_NEAR(lnphi[i], want[i], 1e-9) << i;
  }
}
