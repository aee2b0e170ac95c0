// Enthalpy, entropy and vapour-fraction flashes of mixtures near an
// azeotrope, whose bubble and dew points lie within a band of 1e-5 to 0.3 K
// though no component dominates: ethane / carbon dioxide 0.3/0.7 under
// Peng-Robinson and acetone / chloroform 0.2/0.8 under NRTL with an ideal
// vapour. The band's ends and the equilibrium of each answer come from the
// published equations written out in the test: the cubic of cubicpoint.h,
// and NRTL (Renon and Prausnitz 1968) with the modified Raoult law; the
// targets are the library's own liquid enthalpy (entropy) at the bubble
// point and vapour's at the dew point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bandmodel.h"
#include "cubicpoint.h"
#include "nrtlbinary.h"

namespace {

using namespace bandmodel;

// Ethane and carbon dioxide: Tc (K), Pc (kPa), omega and k_ij of the
// request; ideal-gas heat capacities of the reference binaries' ethane and
// carbon dioxide (cubic_systems.json).
const eostest::System kC2Co2{"C2-CO2", "ETHANE", "CO2", {305.4, 304.2}, {4883.9, 7376.5}, {0.098, 0.225}, 0.13};

eostest::json c2co2() {
  eostest::json d = vfltest::binary(kC2Co2);
  const eostest::json c2 = ufltest::dbdescription(eostest::kC2Nc7)["correlations"][0]["entries"][0];
  eostest::json co2 = ufltest::dbdescription(eostest::kCo2C3)["correlations"][0]["entries"][0];
  co2["component"] = kC2Co2.id2;
  d["correlations"][0]["entries"] = eostest::json::array({c2, co2});
  return d;
}

// Acetone (1) / chloroform (2): NRTL, tau_ij = A_ij / (R T) with A in
// cal/mol (DECHEMA I/3+4, p. 92); vapour pressures ln P[Pa] = C1 + C2/T +
// C3 ln T + C4 T^C5 (Perry's Handbook, 8th ed., Table 2-8).
Model nrtlmodel() {
  return bandmodel::nrtlmodel({{{0.0, -651.1909}, {301.8389, 0.0}},
                               0.3054,
                               {{69.006, -5599.6, -7.0985, 6.2237e-06, 2}, {146.43, -7792.3, -20.614, 0.024578, 1}}});
}

class AzeotropeTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs["C2-CO2"] = builtdb::write(c2co2().dump(), (dir / "c2co2").string());
    std::ifstream in(builtdb::source("tests/flashdrv/data/acnrtl.json"));
    dbs["ACNRTL"] = builtdb::write(eostest::json::parse(in).dump(), (dir / "acnrtl").string());
  }
};

// One request on a stream: at `fixed` (T in K for types 2 and 8, which
// solve P; P in kPa for the others) with the target at `frac` of the jump
// between the liquid at the bubble point and the vapour at the dew point;
// from a missing start and from `start`. A type-12 request searches
// between the bubble and the dew point, its own (limits false) or the
// caller's: the enthalpies of the liquid and the vapour just beyond them.
struct Row {
  const char* db;
  int type;
  double fixed, frac, start;
  bool limits = false;
};

void run(const Model& m, const std::string& stream, const Vec& z, const Row& r) {
  const bool pressure = r.type == 2 || r.type == 8, entropy = isentropic(r.type);
  const bool nrtl = std::string(r.db) == "ACNRTL";
  const double guess = pressure ? (nrtl ? 100.0 : 1500.0) : (nrtl ? 337.0 : 250.0);
  const double bub = saturation(m, z, true, !pressure, r.fixed, guess);
  const double dew = saturation(m, z, false, !pressure, r.fixed, bub);
  ASSERT_TRUE(std::isfinite(bub) && std::isfinite(dew));
  VfIn in;
  in.id = stream;
  in.z = z;
  // The liquid just beyond the bubble point and the vapour just beyond the dew point, single phases.
  const auto at = [&](double t, double p) {
    VfIn tp = in;
    tp.t = t, tp.p = p;
    const Vf o = vfltest::vflash(tp);
    EXPECT_EQ(o.ierr, m.answered);
    EXPECT_TRUE(o.f[0] == 0.0 || o.f[1] == 0.0) << "two phases at " << t << " K " << p << " kPa";
    return o;
  };
  const double tb = pressure ? r.fixed : bub - 0.05, pb = pressure ? bub * (1.0 + 1e-4) : r.fixed;
  const double td = pressure ? r.fixed : dew + 0.05, pd = pressure ? dew * (1.0 - 1e-4) : r.fixed;
  const Vf liq = at(tb, pb), vap = at(td, pd);
  const double lo = total(liq, entropy), hi = total(vap, entropy), target = lo + r.frac * (hi - lo);
  // An enthalpy's scale: at least 50 times the vapour's heat capacity.
  const double scale = entropy ? 0.0 : 50.0 * (total(at(td + 1.0, pd), false) - total(vap, false));
  in.type = r.type;
  (pressure ? in.t : in.p) = r.fixed;
  (entropy ? in.s : in.h) = target;
  SCOPED_TRACE("band " + std::to_string(bub) + " .. " + std::to_string(dew));
  for (const double start : {kMissing, r.start}) {
    SCOPED_TRACE("from " + std::to_string(start));
    (pressure ? in.p : in.t) = start;
    if (r.type == 12) {
      in.vfrac = r.frac;
      in.tol = 1e-4;
      in.maxit = 100;
      in.iesti = r.limits ? 1 : 0;
      in.hmin = total(liq, false);
      in.hmax = total(vap, false);
    }
    const Vf o = vfltest::vflash(in);
    // The activity model's flashes converge ln K to some 1e-4.
    equilibrium(m, nrtl ? 1e-4 : 1e-5, z, o);
    if (r.type == 12) {
      EXPECT_NEAR(o.f[0], r.frac, in.tol);
    } else {
      EXPECT_NEAR(total(o, entropy), target, 2e-5 * std::max(std::fabs(target), std::fabs(scale)));
    }
  }
}

// Ethane / carbon dioxide 0.3/0.7 at 235 to 265 K, a band of a third of a
// kelvin to 5e-3 K; a type-12 request between its own limits and the
// caller's.
TEST_F(AzeotropeTest, EthaneCarbonDioxideInsideTheBand) {
  open("C2-CO2");
  const Model m = cubicmodel(cubicpoint::binary(kC2Co2));
  const Vec z{0.3, 0.7};
  const auto pbub = [&](double t) { return saturation(m, z, true, false, t, 1000.0); };
  const Row rows[] = {
      {"C2-CO2", 3, pbub(250.0), 0.5, 249.0},  {"C2-CO2", 3, pbub(235.0), 0.05, 240.0},
      {"C2-CO2", 3, pbub(260.0), 0.95, 265.0}, {"C2-CO2", 9, pbub(250.0), 0.5, 245.0},
      {"C2-CO2", 9, pbub(265.0), 0.25, 265.0}, {"C2-CO2", 2, 250.0, 0.5, 1500.0},
      {"C2-CO2", 8, 260.0, 0.75, 2000.0},      {"C2-CO2", 12, pbub(250.0), 0.5, 250.0},
      {"C2-CO2", 12, pbub(250.0), 0.5, 250.0, true}, {"C2-CO2", 3, pbub(265.0), 0.95, 265.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " at " + std::to_string(r.fixed) + " frac " + std::to_string(r.frac));
    run(m, "FEEDPR", z, r);
  }
}

// Acetone / chloroform 0.2/0.8 at 101.325 kPa, between 336.953 and 337.221 K.
TEST_F(AzeotropeTest, AcetoneChloroformInsideTheBand) {
  open("ACNRTL");
  const Model m = nrtlmodel();
  const Vec z{0.2, 0.8};
  const Row rows[] = {
      {"ACNRTL", 3, 101.325, 0.5, 330.0}, {"ACNRTL", 3, 101.325, 0.5, 337.1}, {"ACNRTL", 3, 101.325, 0.1, 345.0},
      {"ACNRTL", 2, 337.0, 0.5, 90.0}, {"ACNRTL", 12, 101.325, 0.5, 330.0},
      {"ACNRTL", 12, 101.325, 0.5, 330.0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " frac " + std::to_string(r.frac) + " from " + std::to_string(r.start));
    run(m, "FEED", z, r);
  }
}

// The vapour fraction of the binary z split at t, p on the model: the
// tie line x1 = (1 - K2)/(K1 - K2), y1 = K1 x1 of the K-values of the
// present phases, by successive substitution from the phases x, y.
double tieline(const Model& m, const Vec& z, double t, double p, Vec x, Vec y) {
  for (int it = 0; it < 2000; ++it) {
    const Vec fl = m.lnfliq(x, t, p), fv = m.lnfvap(y, t, p);
    const double k1 = y[0] / x[0] * std::exp(fl[0] - fv[0]), k2 = y[1] / x[1] * std::exp(fl[1] - fv[1]);
    x = {(1.0 - k2) / (k1 - k2), 1.0 - (1.0 - k2) / (k1 - k2)};
    y = {k1 * x[0], 1.0 - k1 * x[0]};
  }
  return (z[0] - x[0]) / (y[0] - x[0]);
}

// Ethane / carbon dioxide 0.3/0.7 between its dew and bubble pressures at
// 235 to 267.5 K (a band of 15 to 0.13 kPa): the T-P flash answers the split
// at a tenth to nine tenths of the band and at 2,134 kPa at 250 K, a fifth
// of a kPa below the bubble pressure, with the vapour fraction of the
// cubic's tie line there. The bubble and dew pressures at each
// temperature, from a missing start and from starts 3 % either side, are
// the cubic's own; so is the bubble temperature at 2,824 kPa (a band of
// 0.019 K), from a missing start and from starts on either side.
TEST_F(AzeotropeTest, EthaneCarbonDioxideSplitsAndSaturationInsideTheBand) {
  open("C2-CO2");
  const Model m = cubicmodel(cubicpoint::binary(kC2Co2));
  const Vec z{0.3, 0.7};
  for (const double t : {235.0, 245.0, 250.0, 255.0, 257.5, 262.5, 265.0, 267.5}) {
    const double pb = saturation(m, z, true, false, t, 2000.0), pd = saturation(m, z, false, false, t, pb);
    ASSERT_LT(pd, pb);
    std::vector<double> pressures;
    if (t == 250.0) pressures.push_back(2134.0);
    for (int k = 1; k < 10; ++k) pressures.push_back(pd + 0.1 * k * (pb - pd));
    for (const double p : pressures) {
      SCOPED_TRACE(std::to_string(t) + " K, " + std::to_string(p) + " kPa, band " + std::to_string(pd) + " .. " +
                   std::to_string(pb));
      VfIn in;
      in.z = z;
      in.t = t;
      in.p = p;
      const Vf o = vfltest::vflash(in);
      // The split's own tolerance on ln f (1e-4); its amounts within 1e-3
      // of the tie line at the T and P flashed (the answer's single-precision
      // words: in the band of 0.13 kPa the vapour fraction moves by more than
      // 1e-3 per 1e-7 of P).
      equilibrium(m, 1e-4, z, o);
      EXPECT_NEAR(o.f[0], tieline(m, z, o.t, o.p, o.c[1], o.c[0]), 1e-3);
    }
    for (const int type : {6, 4}) {
      const double want = type == 6 ? pb : pd;
      for (const double start : {kMissing, 0.97 * want, 1.03 * want}) {
        SCOPED_TRACE("type " + std::to_string(type) + " at " + std::to_string(t) + " K from " + std::to_string(start));
        VfIn in;
        in.z = z;
        in.type = type;
        in.t = t;
        in.p = start;
        const Vf o = vfltest::vflash(in);
        EXPECT_EQ(o.ierr, 0);
        if (o.ierr != 0) continue;
        // A hundredth of the band (the search closes on 5e-6 of the pressure).
        EXPECT_NEAR(o.p, want, 0.01 * (pb - pd));
        EXPECT_NEAR(o.f[type == 6 ? 1 : 0], 1.0, 1e-9);
      }
    }
  }
  const double tb = saturation(m, z, true, true, 2824.0, 260.0), td = saturation(m, z, false, true, 2824.0, tb);
  ASSERT_GT(td - tb, 0.01);
  for (const double start : {kMissing, 250.0, 260.0, 270.0}) {
    SCOPED_TRACE("bubble temperature at 2,824 kPa from " + std::to_string(start));
    VfIn in;
    in.z = z;
    in.type = 7;
    in.t = start;
    in.p = 2824.0;
    const Vf o = vfltest::vflash(in);
    ASSERT_EQ(o.ierr, 0);
    EXPECT_NEAR(o.t, tb, 1e-4);
    EXPECT_NEAR(o.f[1], 1.0, 1e-9);
  }
}

}  // namespace
