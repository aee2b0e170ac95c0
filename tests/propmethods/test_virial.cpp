// Second virial coefficients of the Pitzer-Curl correlation with the polar
// and association terms: against the published correlation written out here,
// against measured values, derivatives against central differences, and the
// fugacity front end against the isotherm integral of Z.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/stop.h"
#include "propmethods/virialpc.h"

namespace {

constexpr double kR = 8.314471;

// Components: Tc (K), Pc (kPa), Vc (m3/kmol), omega (PSRK appendix, Horstmann et al. 2005) and dipole moment
// (debye; Poling et al. 5th ed. App. A): methane, propane, acetone.
struct Comp {
  double tc, pc, vc, w, mu, eta;
};
const Comp kMethane{190.6, 4600.155, 0.099, 0.008, 0.0, 0.0};
const Comp kPropane{369.95, 4245.518, 0.203, 0.152, 0.0, 0.0};
const Comp kAcetone{508.1, 4701.48, 0.209, 0.309, 2.9, 0.0};

struct Data {
  std::vector<double> vc, tc, pc, w, mu, eta;
  explicit Data(const std::vector<Comp>& cs) {
    for (const Comp& c : cs) {
      vc.push_back(c.vc), tc.push_back(c.tc), pc.push_back(c.pc), w.push_back(c.w), mu.push_back(c.mu),
          eta.push_back(c.eta);
    }
  }
  propmethods::VirialData view() const { return {vc, tc, pc, w, mu, eta}; }
};

std::vector<double> coefs(const Data& d, double t, int which) {
  const int nc = static_cast<int>(d.tc.size());
  std::vector<double> b(nc * (nc + 1) / 2), db(b.size()), d2b(b.size());
  propmethods::VIRIALPC(d.view(), nc, t, b, db, d2b);
  return which == 0 ? b : (which == 1 ? db : d2b);
}

// Pitzer and Curl, J. Am. Chem. Soc. 79 (1957) 2369, in its published grouped form:
// B Pc/(R Tc) = (0.1445 + 0.073 w) - (0.330 - 0.46 w)/Tr - (0.1385 + 0.50 w)/Tr^2 - (0.0121 + 0.097 w)/Tr^3
//               - 0.0073 w/Tr^8.
double pitzer_curl(double t, double tc, double pc, double w) {
  const double tr = t / tc;
  return kR * tc / pc *
         ((0.1445 + 0.073 * w) - (0.330 - 0.46 * w) / tr - (0.1385 + 0.50 * w) / (tr * tr) -
          (0.0121 + 0.097 * w) / std::pow(tr, 3) - 0.0073 * w / std::pow(tr, 8));
}

}  // namespace

TEST(Virial, NonpolarPairIsThePublishedCorrelation) {
  // Methane-propane at 250 and 400 K: pure and cross coefficients, with the cross constants
  // Tc12 = sqrt(Tc1 Tc2), Pc12 = 4 Tc12 (Pc1 Vc1/Tc1 + Pc2 Vc2/Tc2)/(Vc1^1/3 + Vc2^1/3)^3, w12 the mean.
  const Data d({kMethane, kPropane});
  for (double t : {250.0, 400.0}) {
    const auto b = coefs(d, t, 0);
    const double tc12 = std::sqrt(kMethane.tc * kPropane.tc);
    const double pc12 = 4 * tc12 * (kMethane.pc * kMethane.vc / kMethane.tc + kPropane.pc * kPropane.vc / kPropane.tc) /
                        std::pow(std::cbrt(kMethane.vc) + std::cbrt(kPropane.vc), 3);
    EXPECT_NEAR(b[0], pitzer_curl(t, kMethane.tc, kMethane.pc, kMethane.w), 1e-12);
    EXPECT_NEAR(b[1], pitzer_curl(t, tc12, pc12, 0.5 * (kMethane.w + kPropane.w)), 1e-12);
    EXPECT_NEAR(b[2], pitzer_curl(t, kPropane.tc, kPropane.pc, kPropane.w), 1e-12);
  }
}

TEST(Virial, PolarComponentAgainstMeasuredValues) {
  // Acetone: CRC Handbook table "Virial coefficients of selected gases" (smoothing equation with its published
  // coefficients): -1522.0, -1074.9 and -683.2 cm3/mol at 320, 350 and 400 K. The polar extension of the
  // correlation reproduces polar gases within about 10 %. The polar term itself, written out here (O'Connell
  // and Prausnitz), is matched exactly.
  const Data d({kAcetone});
  for (auto [t, measured] : {std::pair{320.0, -1.5220}, std::pair{350.0, -1.0749}, std::pair{400.0, -0.6832}}) {
    const double b = coefs(d, t, 0)[0];
    EXPECT_NEAR(b / measured, 1.0, 0.10) << t;
    const double tr = t / kAcetone.tc, mur = 986.9232667160128 * 2.9 * 2.9 * kAcetone.pc / (kAcetone.tc * kAcetone.tc);
    const double l = std::log(mur);
    const double polar = -5.23722 + 5.665807 * l - 2.133816 * l * l + 0.2525373 * l * l * l +
                         (5.76977 - 6.181427 * l + 2.28327 * l * l - 0.2649074 * l * l * l) / tr;
    EXPECT_NEAR(b, pitzer_curl(t, kAcetone.tc, kAcetone.pc, kAcetone.w) + kR * kAcetone.tc / kAcetone.pc * polar,
                1e-12);
  }
}

TEST(Virial, PolarTermsOnlyWhereTheyApply) {
  // Above Tr = 0.95, or with a reduced dipole below 4, the polar and association terms vanish; at
  // Tr = 0.95 exactly they apply.
  Comp weak = kAcetone;
  weak.mu = 0.1;  // mu_R = 0.18
  Comp assoc = kAcetone;
  assoc.eta = 1.0;
  for (const Comp& c : {weak, assoc}) {
    const Data d({c});
    const double hot = 0.96 * c.tc;
    EXPECT_NEAR(coefs(d, hot, 0)[0], pitzer_curl(hot, c.tc, c.pc, c.w), 1e-13);
  }
  const Data d({assoc});
  const double t = 0.95 * assoc.tc;
  EXPECT_LT(coefs(d, t, 0)[0], pitzer_curl(t, assoc.tc, assoc.pc, assoc.w) - 1e-3);
}

TEST(Virial, DerivativesAgainstCentralDifferences) {
  Comp polar = kAcetone;
  polar.eta = 0.5;
  const Data d({kMethane, polar, kPropane});
  for (double t : {300.0, 420.0}) {
    const double h = 1e-3;
    const auto db = coefs(d, t, 1), d2b = coefs(d, t, 2);
    const auto bp = coefs(d, t + h, 0), bm = coefs(d, t - h, 0), dbp = coefs(d, t + h, 1), dbm = coefs(d, t - h, 1);
    for (std::size_t k = 0; k < db.size(); ++k) {
      EXPECT_NEAR(db[k], (bp[k] - bm[k]) / (2 * h), 1e-9) << k;
      EXPECT_NEAR(d2b[k], (dbp[k] - dbm[k]) / (2 * h), 1e-9) << k;
    }
  }
}

TEST(Virial, FugacityFrontEnd) {
  // sum y ln phi = integral of (Z - 1)/P dP (exact for the truncated equation: Bm P/(R T)); each ln phi_j is
  // d(n sum y ln phi)/dn_j; d ln phi/dT and dZ/dT against central differences; P -> 0 gives ln phi -> 0, Z -> 1.
  const Data d({kMethane, kAcetone, kPropane});
  const std::vector<double> y = {0.5, 0.2, 0.3};
  auto fv = [&](const std::vector<double>& yy, double t, double p, std::vector<double>& lnphi,
                std::vector<double>& dl, double& z, double& dz) {
    std::vector<double> b(6), db(6), d2b(6);
    lnphi.assign(3, 0.0);
    dl.assign(3, 0.0);
    propmethods::VIRIALFV(d.view(), yy, 3, p, t, lnphi, dl, z, dz, b, db, d2b);
  };
  std::vector<double> lnphi, dl, lp, dp, lm, dm;
  double z = 0, dz = 0, zp = 0, zm = 0, x = 0;
  const double t = 380.0, p = 300.0, h = 1e-3;
  fv(y, t, p, lnphi, dl, z, dz);
  double g = 0.0;
  for (int i = 0; i < 3; ++i) g += y[i] * lnphi[i];
  EXPECT_NEAR(g, z - 1.0, 1e-14);  // (Z - 1) is linear in P, so the integral is Z - 1
  fv(y, t + h, p, lp, dp, zp, x);
  fv(y, t - h, p, lm, dm, zm, x);
  EXPECT_NEAR(dz, (zp - zm) / (2 * h), 1e-10);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(dl[i], (lp[i] - lm[i]) / (2 * h), 1e-10);
  for (int j = 0; j < 3; ++j) {
    auto ng = [&](double dn) {
      std::vector<double> n = y;
      n[j] += dn;
      const double tot = n[0] + n[1] + n[2];
      std::vector<double> yy = n, l, dd;
      for (double& v : yy) v /= tot;
      double zz = 0, dzz = 0;
      fv(yy, t, p, l, dd, zz, dzz);
      return n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
    };
    EXPECT_NEAR((ng(1e-5) - ng(-1e-5)) / 2e-5, lnphi[j], 1e-9) << j;
  }
  fv(y, t, 1e-9, lnphi, dl, z, dz);
  EXPECT_NEAR(z, 1.0, 1e-12);
  EXPECT_NEAR(lnphi[1], 0.0, 1e-12);
}

TEST(Virial, BadInputIsFatal) {
  platform::set_stop_action(platform::throw_on_stop);
  Comp zero = kMethane;
  zero.pc = 0.0;
  std::vector<double> lnphi(1), dl(1), b(1), db(1), d2b(1);
  double z = 0, dz = 0;
  const Data good({kMethane}), bad({zero});
  EXPECT_ANY_THROW(propmethods::VIRIALPC(bad.view(), 1, 300.0, b, db, d2b));
  EXPECT_ANY_THROW(propmethods::VIRIALPC(good.view(), 1, 0.0, b, db, d2b));
  EXPECT_ANY_THROW(propmethods::VIRIALFV(good.view(), std::vector<double>{0.0}, 1, 100.0, 300.0, lnphi, dl, z, dz, b,
                                         db, d2b));
  EXPECT_ANY_THROW(propmethods::VIRIALFV(good.view(), std::vector<double>{1.0}, 1, -1.0, 300.0, lnphi, dl, z, dz, b,
                                         db, d2b));
  platform::set_stop_action(nullptr);
}
