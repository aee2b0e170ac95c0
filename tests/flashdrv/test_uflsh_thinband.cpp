// Phase amounts where the two-phase band is narrow: there the phases'
// compositions lie close to the feed's, and an answer whose fugacities
// agree only to the flash's test of 1e-4 in ln f can carry phase amounts
// far from the equilibrium's. Each request must answer, its vapour
// fraction within 1e-3 of the equilibrium computed here from the published
// cubic equations (cubicpoint.h on the sets' constants), balancing the feed
// and giving equal fugacities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cubicpoint.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

// The vapour fraction of the binary feed (first component z1) at t (K),
// p (kPa) on the cubic: successive substitution on K = phi^L(x) / phi^V(y),
// x on the cubic's liquid root and y on its vapour root, from the K of the
// feed's own two roots; the split of the binary x1 = (1 - K2)/(K1 - K2),
// y1 = K1 x1, or where these K give none the feed and its incipient phase;
// until ln K changes by less than 1e-14 in a pass; the lever rule
// (z1 - x1)/(y1 - x1) held to 0..1. Not a number when it does not settle.
double refvapour(const cubicpoint::Cubic& eq, double z1, double t, double p) {
  Vec lx = eq.lnphi({z1, 1.0 - z1}, t, p, -1), ly = eq.lnphi({z1, 1.0 - z1}, t, p, 1);
  double k1 = std::exp(lx[0] - ly[0]), k2 = std::exp(lx[1] - ly[1]), x1 = z1, y1 = z1;
  for (int pass = 0; pass < 100000; ++pass) {
    x1 = (1.0 - k2) / (k1 - k2), y1 = k1 * x1;
    if (!(x1 > 0.0 && x1 < 1.0 && y1 > 0.0 && y1 < 1.0)) {
      if (z1 * k1 + (1.0 - z1) * k2 >= 1.0) {  // a vapour and its incipient liquid
        y1 = z1, x1 = z1 / k1 / (z1 / k1 + (1.0 - z1) / k2);
      } else {  // a liquid and its incipient vapour
        x1 = z1, y1 = z1 * k1 / (z1 * k1 + (1.0 - z1) * k2);
      }
    }
    lx = eq.lnphi({x1, 1.0 - x1}, t, p, -1), ly = eq.lnphi({y1, 1.0 - y1}, t, p, 1);
    const double n1 = std::exp(lx[0] - ly[0]), n2 = std::exp(lx[1] - ly[1]);
    const double change = std::fabs(std::log(n1 / k1)) + std::fabs(std::log(n2 / k2));
    k1 = n1, k2 = n2;
    if (change < 1e-14) return std::clamp((z1 - x1) / (y1 - x1), 0.0, 1.0);
  }
  return std::nan("");
}

// The state the export flashes for a request at t (K), p (kPa) of the
// binary feed z1: its vector's single-precision words hold the temperature
// in degrees Celsius (the offset itself a single-precision 273.15), the
// pressure in bar and each amount. In a band 0.01 kPa wide that rounding
// (up to 1.2e-4 kPa and 5e-7 K) moves the vapour fraction by up to 1e-2.
struct Flashed {
  double z1, t, p;
};
Flashed flashed(double z1, double t, double p) {
  const double offset = static_cast<float>(273.15);
  return {static_cast<float>(z1), static_cast<double>(static_cast<float>(t - offset)) + offset,
          static_cast<double>(static_cast<float>(p / 100.0)) * 100.0};
}

// The pressure between lo and hi at which refvapour gives the vapour
// fraction v (it falls as the pressure rises), by 60 bisections.
double refpressure(const cubicpoint::Cubic& eq, double z1, double t, double v, double lo, double hi) {
  for (int k = 0; k < 60; ++k) {
    const double mid = 0.5 * (lo + hi);
    (refvapour(eq, z1, t, mid) > v ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Ethane/CO2 0.3/0.7 under Soave-Redlich-Kwong with k_ij 0.13 near its
// azeotrope (at 272 K the feed lies in one of the two narrow
// bands either side of the azeotrope; at 280 K and 4,500 kPa it is one
// phase; at 262 K and 2,963.08 kPa it splits in a band of 0.09 kPa;
// from 267 to 269 K, under Soave-Redlich-Kwong and Peng-Robinson, in bands
// of 0.04 to 0.2 kPa whose Gibbs energy lies so little below the feed's
// that the flash once answered one liquid; at 263 and 264 K in bands of
// 0.034 and 0.005 kPa, where it once answered a phase of a few percent
// that the equilibrium does not have), and on the sample gas plant's
// Peng-Robinson set CO2 with 1e-4
// methane and propane with 0.1 % n-butane at the pressures where the
// cubic's split has a vapour fraction of 0.1, 0.5 or 0.9, and CO2 with
// 1e-4 methane at 243.38 K and 1,421.73 kPa. VFLASH type 1:
// each answers (status 0) with the vapour fraction of the equilibrium
// computed on the cubic at the state the export flashes (flashed) within
// 1e-3, balances the feed and gives equal fugacities on the cubic within
// 1e-4.
class ThinBandCubic : public vfltest::VflashTest {
 protected:
  static inline const eostest::System kC2Co2{"C2-CO2", "ETHANE", "CO2", {305.4, 304.2}, {4883.9, 7376.5},
                                             {0.098, 0.225}, 0.13};
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    dbs[kC2Co2.name] = builtdb::write(vfltest::binary(kC2Co2).dump(), (dir / kC2Co2.name).string());
  }
};

TEST_F(ThinBandCubic, NarrowBandAmounts) {
  struct Case {
    const char* db;
    const char* id;
    cubicpoint::Cubic eq;
    std::size_t i1, i2;  // the binary's components in the export's composition
    double z1, t, p;
    double v = 0.0, lo = 0.0, hi = 0.0;  // p 0: the pressure of the vapour fraction v between lo and hi
  };
  const cubicpoint::Cubic c2co2 = cubicpoint::binary(kC2Co2, false), c2co2pr = cubicpoint::binary(kC2Co2),
                          co2c1 = gasplantpr::cubic({1, 4}),
                          c3c4 = gasplantpr::cubic({6, 8});
  const Case cases[] = {
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 272.0, 3826.85},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 262.0, 2963.08},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 267.0, 3375.1228},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 268.0, 3462.1954},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 269.0, 3550.8041},
      {"C2-CO2", "FEEDPR", c2co2pr, 0, 1, 0.3, 269.0, 3575.1866},
      // Bands 0.005 to 0.35 kPa wide, at 10 to 90 % of the band (the flash
      // answered V 0.039 for 0.455, 0.966 for 0.955, one liquid for 0.947 and
      // 0.874, and 0.038 for 0.163).
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 263.0, 3042.4424},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 264.0, 3123.3027},
      {"C2-CO2", "FEEDPR", c2co2pr, 0, 1, 0.3, 269.0, 3575.1821},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 269.0, 3550.8275},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 270.0, 3641.3243},
      {"C2-CO2", "FEEDSRK", c2co2, 0, 1, 0.3, 280.0, 4500.0},
      {"GASPLANT", "SALES-GAS", co2c1, 1, 4, 0.9999, 243.38, 0.0, 0.5, 1400.0, 1450.0},
      {"GASPLANT", "SALES-GAS", co2c1, 1, 4, 0.9999, 243.38, 0.0, 0.1, 1400.0, 1450.0},
      {"GASPLANT", "SALES-GAS", co2c1, 1, 4, 0.9999, 243.38, 1421.73},
      {"GASPLANT", "SALES-GAS", c3c4, 6, 8, 0.999, 300.0, 0.0, 0.5, 900.0, 1100.0},
      {"GASPLANT", "SALES-GAS", c3c4, 6, 8, 0.999, 300.0, 0.0, 0.9, 900.0, 1100.0},
  };
  for (const Case& c : cases) {
    const double p = c.p > 0.0 ? c.p : refpressure(c.eq, c.z1, c.t, c.v, c.lo, c.hi);
    const std::string at = std::string(c.db) + " " + std::to_string(c.t) + " K " + std::to_string(p) + " kPa";
    open(c.db);
    vfltest::VfIn in;
    in.id = c.id, in.t = c.t, in.p = p;
    in.z.assign(std::string(c.db) == "GASPLANT" ? 13 : 2, 0.0);
    in.z[c.i1] = c.z1, in.z[c.i2] = 1.0 - c.z1;
    const vfltest::Vf o = vfltest::vflash(in);
    const Flashed f = flashed(c.z1, c.t, p);
    const double v = refvapour(c.eq, f.z1, f.t, f.p);
    ASSERT_TRUE(std::isfinite(v)) << at;
    ASSERT_EQ(o.ierr, 0) << at;
    EXPECT_NEAR(o.f[0], v, 1e-3) << at;
    for (std::size_t i : {c.i1, c.i2})
      EXPECT_NEAR(o.f[0] * o.c[0][i] + o.f[1] * o.c[1][i], o.comp[i], 1e-6) << at << " balance " << i;  // single-precision vectors
    if (o.f[0] > 0.0 && o.f[1] > 0.0) {
      const Vec y{o.c[0][c.i1], o.c[0][c.i2]}, x{o.c[1][c.i1], o.c[1][c.i2]};
      EXPECT_LT(c.eq.lnfgap(x, y, f.t, f.p), 1e-4) << at;
    }
  }
}

}  // namespace
