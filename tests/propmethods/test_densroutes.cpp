// The density routes of the pair-parameter, corresponding-states mixture,
// virial and dimerisation methods on method sets of a built database: the
// dispatchers give P/(Z R T) with Z of the method's kernel on the stored
// data, a plausible Z, and the ideal gas at low pressure; the vapour entropy
// of the virial and dimerisation methods; the hard-sphere-chain methods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamgr/msgstate.h"
#include "eosroutefix.h"
#include "methodkernel.h"
#include "kvalfug/tmdimer.h"
#include "kvalfug/tmvirhoc.h"
#include "mevlon511.h"
#include "platform/stop.h"
#include "propmethods/csmixmethod.h"
#include "propmethods/densadapt.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methsets.h"
#include "propmethods/pairmethod.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/realvec.h"
#include "propmethods/xpsvap.h"
#include "propmethods/vapdensity.h"

namespace {

using eostest::json;

constexpr double R = 8.314471;

void selectset(int32_t set) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  propmethods::THSETSELECT(a, b, c, d, set);
}

// Z of the kernel of a code on the block the vapour (phase 1) or liquid
// density loader brings in, for methane and propane.
double kernelz(int code, int phase, double t, double p, const std::vector<double>& y) {
  using propmethods::mdreals;
  if (phase == 1) {
    propmethods::MDVAPD();
  } else {
    propmethods::MDLIQD();
  }
  if (code == 110) {
    propmethods::PairOut out;
    methodkernel::pair(4, phase, t, p, y, out);
    return out.z;
  }
  if (code == 211) {
    double hr = 0.0;
    return methodkernel::csmix(4, phase, t, p, y, hr);
  }
  std::vector<double> lnphi(2), dt(2);
  if (code == 115) {
    std::vector<double> parea(7 * 3 + 2), work(7 * 3 + 12);
    kvalfug::VirHocOut out;
    out.lnphi = lnphi;
    kvalfug::TMVIRHOC(mdreals(1, 3 + 8), 1, 9, 2, p, t, y, out, parea, work);
    return out.z;
  }
  std::vector<int32_t> iw(4);
  std::vector<double> w(3 + 8 + 4);
  kvalfug::DimerOut out;
  out.lnphi = lnphi;
  out.dlnphidt = dt;
  kvalfug::TMDIMER(t, p, 2, 2, y, iw, w, mdreals(1, 3), mdreals(4, 3), 1, out);
  return out.z;
}

class DensityRoutes : public eostest::EosRouteTest {};

TEST_F(DensityRoutes, MethodsGiveTheKernelCompressibility) {
  auto set = [](const char* name, int code, json method) {
    return json{{"name", name},
                {"codes", {{"8", code}, {"9", code}, {"11", code}}},
                {"options", {{"11", 3}}},
                {"method_data", json::array({{{"records", {8, 9, 11}}, {"method", method}}})}};
  };
  const json keys = {"C1", "C3"};
  // Dimerisation constants of our own choosing (log10 K in 1/kPa = A + B/T), by rows of the triangle.
  const json sets = json::array({set("BWRS", 110, {{"code", 110}, {"keys", keys}}),
                                 set("LK", 211, {{"code", 211}, {"keys", keys}}),
                                 set("HOC", 115, {{"code", 115}, {"keys", keys}}),
                                 set("DIMER", 123, {{"code", 123}, {"a", {-6.0, -6.5, -7.0}}, {"b", {600.0, 500.0, 400.0}}})});
  auto vapour = [](const char* id, double p, double t = 300.0) {
    return json{{"id", id}, {"temperature", t}, {"pressure", p}, {"vapour", {0.7, 0.3}}, {"vapour_fraction", 1.0},
                {"flow", 1.0}};
  };
  const json desc{{"name", "RT"},
                  {"components", json::array({{{"id", "C1"}, {"library", "C1"}}, {{"id", "C3"}, {"library", "C3"}}})},
                  {"method_sets", sets},
                  {"correlations", json::array({{{"set", 1}, {"types", {110}}, {"library", true}}})},
                  {"cases", json::array({{{"streams", json::array({vapour("HP", 2000.0), vapour("LP", 1.0),
                                                                  vapour("COLD", 3000.0, 150.0)})}}})}};
  open(desc, "routes");
  const std::vector<double> y = {0.7, 0.3}, x = {0.1, 0.9};
  const int codes[] = {110, 211, 115, 123};
  for (int k = 0; k < 4; ++k) {
    selectset(k + 1);
    double rhod = 0, rhov = 0, f1 = 0, f2 = 0;
    int32_t st = -1;
    propmethods::VAPDENSITY(1, rhod, rhov, f1, f2, st);
    EXPECT_EQ(st, 0) << codes[k];
    const double z = kernelz(codes[k], 1, 300.0, 2000.0, y);
    EXPECT_GT(z, 0.7) << codes[k];
    EXPECT_LT(z, 1.0) << codes[k];
    EXPECT_NEAR(rhov, 2000.0 / (R * 300.0 * z), 1e-12 * rhov) << codes[k];
    propmethods::VAPDENSITY(2, rhod, rhov, f1, f2, st);
    EXPECT_NEAR(rhov * R * 300.0 / 1.0, 1.0, 2e-3) << codes[k];  // the ideal gas at 1 kPa
    if (codes[k] == 115 || codes[k] == 123) {
      // Vapour entropy: the ideal gas of the stored correlations plus R (SR/R + ln(101.325/P) - sum y ln y).
      std::vector<double> si(2), dsi(2);
      const std::vector<int32_t> kinds(2, 0);
      propmethods::XPSVAP(kinds, 1, 1, 2, 0, 300.0, 2000.0, 0, propmethods::RealVec(si), propmethods::RealVec(dsi));
      const double sig = 0.7 * si[0] + 0.3 * si[1], mix = 0.7 * std::log(0.7) + 0.3 * std::log(0.3);
      for (double p : {2000.0, 1.0}) {
        double s = 0, ds = 0, zz = 1.0, sr = 0;
        int32_t vs = 0;
        propmethods::VAPENTROPY(2, 300.0, p, y, s, ds, zz, 0, 0, vs);
        propmethods::MDVAPS();
        propmethods::VAPVIRIAL(codes[k], 2, 2, 300.0, p, y, sr, vs);
        EXPECT_NEAR(s, sig + R * (sr - mix), 1e-9) << codes[k] << " " << p;
        if (p == 1.0) {
          EXPECT_NEAR(sr, std::log(101.325), 1e-3) << codes[k];  // the ideal gas
        }
      }
    }
    if (codes[k] == 115) {
      // Far beyond the virial's densities (150 K, 3000 kPa) 1 + B P/(R T) is below 0: the kernel has no
      // vapour there (Z = 0) and the route no density.
      ASSERT_LE(kernelz(115, 1, 150.0, 3000.0, y), 0.0);
      propmethods::VAPDENSITY(3, rhod, rhov, f1, f2, st);
      EXPECT_EQ(st, 99);
      EXPECT_EQ(rhod, -1.5e35);
      // Its entropy there is the ideal gas at 3000 kPa, as its enthalpy: the ideal-gas entropies refer to
      // 101.325 kPa.
      std::vector<double> si(2), dsi(2);
      const std::vector<int32_t> kinds(2, 0);
      propmethods::XPSVAP(kinds, 1, 1, 2, 0, 150.0, 3000.0, 0, propmethods::RealVec(si), propmethods::RealVec(dsi));
      const double sig = 0.7 * si[0] + 0.3 * si[1], mix = 0.7 * std::log(0.7) + 0.3 * std::log(0.3);
      double s = 0, ds = 0, zz = 1.0;
      int32_t vs = -1;
      propmethods::VAPENTROPY(2, 150.0, 3000.0, y, s, ds, zz, 0, 0, vs);
      EXPECT_NEAR(s, sig + R * (std::log(101.325 / 3000.0) - mix), 1e-9);
    }
    if (codes[k] == 110 || codes[k] == 211) {
      double rho = 0;
      propmethods::LIQMOLDENS(2, 250.0, 3000.0, x, rho, st);
      EXPECT_EQ(st, 0);
      const double zl = kernelz(codes[k], 2, 250.0, 3000.0, x);
      EXPECT_LT(zl, 0.2) << codes[k];
      EXPECT_NEAR(rho, 3000.0 / (R * 250.0 * zl), 1e-12 * rho) << codes[k];
    }
  }
}

TEST_F(DensityRoutes, HardSphereChainMethodsGiveTheKernelCompressibility) {
  // SAFT (125, Huang and Radosz parameters) and the perturbed chain (126,
  // parameters of our own choosing) for methane and propane.
  auto set = [](const char* name, int code, json method) {
    return json{{"name", name},
                {"codes", {{"8", code}, {"9", code}}},
                {"method_data", json::array({{{"records", {8, 9}}, {"method", method}}})}};
  };
  const json sets = json::array(
      {set("SAFT", 125, {{"code", 125}, {"keys", {"C1", "C3"}}}),
       set("PHSC", 126, {{"code", 126}, {"a", {150.0, 210.0}}, {"b", {3.7, 3.6}}, {"eta", {1.0, 2.0}}}),
       {{"name", "BARE"}, {"codes", {{"8", 125}}}}});
  auto vapour = [](const char* id, double p) {
    return json{{"id", id}, {"temperature", 300.0}, {"pressure", p}, {"vapour", {0.7, 0.3}}, {"vapour_fraction", 1.0},
                {"flow", 1.0}};
  };
  const json desc{{"name", "HS"},
                  {"components", json::array({{{"id", "C1"}, {"library", "C1"}}, {{"id", "C3"}, {"library", "C3"}}})},
                  {"method_sets", sets},
                  {"cases", json::array({{{"streams", json::array({vapour("HP", 2000.0), vapour("LP", 1.0)})}}})}};
  open(desc, "hsc");
  const std::vector<double> y = {0.7, 0.3}, x = {0.1, 0.9};
  for (int k = 0; k < 2; ++k) {
    const int code = 125 + k;
    selectset(k + 1);
    double rhod = 0, rhov = 0, f1 = 0, f2 = 0;
    int32_t st = -1;
    propmethods::VAPDENSITY(1, rhod, rhov, f1, f2, st);
    EXPECT_EQ(st, 0);
    propmethods::MDVAPD();
    const double z = methodkernel::residual(code, 1, 300.0, 2000.0, y).z;
    EXPECT_GT(z, 0.7) << code;
    EXPECT_LT(z, 1.0) << code;
    EXPECT_NEAR(rhov, 2000.0 / (R * 300.0 * z), 1e-12 * rhov) << code;
    EXPECT_EQ(rhod, rhov);
    propmethods::VAPDENSITY(2, rhod, rhov, f1, f2, st);
    EXPECT_NEAR(rhov * R * 300.0 / 1.0, 1.0, 2e-3) << code;  // the ideal gas at 1 kPa
    // The liquid, on amounts summing to 2 (the kernel normalises them).
    double rho = 0;
    propmethods::LIQMOLDENS(2, 250.0, 3000.0, std::vector<double>{0.2, 1.8}, rho, st);
    EXPECT_EQ(st, 0);
    propmethods::MDLIQD();
    const double zl = methodkernel::residual(code, 2, 250.0, 3000.0, x).z;
    EXPECT_LT(zl, 0.2) << code;
    EXPECT_NEAR(rho, 3000.0 / (R * 250.0 * zl), 1e-10 * rho) << code;
  }
  // A set without the method's data ends the run instead of reading past them.
  selectset(3);
  double rho = 0;
  int32_t st = -1;
  platform::set_stop_action(platform::throw_on_stop);
  try {
    propmethods::LIQMOLDENS(2, 250.0, 3000.0, x, rho, st);
    ADD_FAILURE() << "no fatal report";
  } catch (const platform::RunStopped& stop) {
    EXPECT_EQ(stop.code, 15);
    std::string all;
    for (int i = 0; i < datamgr::MSGSTATE.nlines; ++i) all += std::string(datamgr::MSGSTATE.lines[i].sv());
    EXPECT_NE(all.find("METHOD DATA TOO SHORT"), std::string::npos) << all;
  }
  platform::set_stop_action(nullptr);
}

// The vapour-like root search of a liquid where it has no vapour root finds
// the liquid's root and keeps it as the last vapour root; a liquid search
// close to that root then takes its start value instead of the root. That
// memory belongs to the session: the next database open starts afresh, and
// its liquid density is the one a first search gives.
TEST_F(DensityRoutes, HardSphereChainRootsStartAfreshAtEachOpen) {
  const json desc{{"name", "HSR"},
                  {"components", json::array({{{"id", "C1"}, {"library", "C1"}}, {{"id", "C3"}, {"library", "C3"}}})},
                  {"method_sets", json::array({{{"name", "SAFT"},
                                                {"codes", {{"8", 125}, {"9", 125}}},
                                                {"method_data", json::array({{{"records", {8, 9}},
                                                                              {"method", {{"code", 125}, {"keys", {"C1", "C3"}}}}}})}}})}};
  const std::vector<double> x = {0.1, 0.9};
  const auto liquid = [&] {
    selectset(1);
    double rho = 0;
    int32_t st = -1;
    propmethods::LIQMOLDENS(2, 250.0, 3000.0, x, rho, st);
    EXPECT_EQ(st, 0);
    return rho;
  };
  open(desc, "first");
  const double first = liquid();
  propmethods::MDLIQD();
  double sr = 0;
  const double zv = propmethods::HSCPHASE(125, 1, 1, 2, 250.0, 2990.0, x, sr);
  ASSERT_LT(zv, 0.2);  // the vapour search ended on the liquid root
  PACLOS();
  open(desc, "second");
  const double second = liquid();
  EXPECT_NEAR(second, first, 1e-12 * first);
  EXPECT_LT(3000.0 / (R * 250.0 * second), 0.2);  // Z of a liquid
}

}  // namespace
