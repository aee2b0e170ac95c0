// The petroleum-fraction enthalpy correlations of the Chao-Seader enthalpy
// route: Kistiakowsky's rule, the Watson-factor heat-capacity table and the
// Watson-Nelson liquid, and the liquid component enthalpies' consistency.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "propmethods/cshcomp.h"

namespace {

using namespace propmethods;

TEST(ChaoSeaderEnthalpy, LatentHeatAndHeatCapacityTable) {
  double l = -1.0;
  EXPECT_EQ(LATENTHEAT(350.0, l), 0);
  EXPECT_DOUBLE_EQ(l, 350.0 * (8.75 + 1.98721 * std::log(350.0)));
  l = -1.0;
  EXPECT_EQ(LATENTHEAT(0.0, l), 2);
  EXPECT_EQ(l, -1.0);
  // Kw 11.8 is its own row; 13.5 extrapolates from rows 12.5 and 13.0 (w = 2).
  const double t2 = 400.0, f2 = 1.8 * t2 - 459.67;
  double dh = 0.0, cp = 0.0;
  CPINTEGRAL(1.0, dh, cp, t2, t2, 11.8);
  EXPECT_NEAR(cp, -1.53e-07 * f2 * f2 + 0.00064886 * f2 + 0.298, 1e-14);
  EXPECT_EQ(dh, 0.0);
  CPINTEGRAL(2.0, dh, cp, t2, t2, 13.5);
  const double c125 = -1.583e-07 * f2 * f2 + 0.00062 * f2 + 0.356, c13 = -1.653e-07 * f2 * f2 + 0.00062917 * f2 + 0.364;
  EXPECT_NEAR(cp, 2.0 * (c125 + 2.0 * (c13 - c125)), 1e-13);
  // The integral is that of the heat capacity (central difference in t2).
  double dhp = 0.0, dhm = 0.0, unused = 0.0;
  CPINTEGRAL(1.0, dhp, unused, 300.0, t2 + 1e-3, 12.2);
  CPINTEGRAL(1.0, dhm, unused, 300.0, t2 - 1e-3, 12.2);
  CPINTEGRAL(1.0, dh, cp, 300.0, t2, 12.2);
  EXPECT_NEAR((dhp - dhm) / 2e-3, cp, 1e-8);
}

TEST(ChaoSeaderEnthalpy, PetroleumFraction) {
  double cp = 0.0, h = 1.0;
  // Liquid at 32 F: the reference state.
  PETLIQENTH(120.0, cp, h, 2, 0.75, 400.0, 273.15, 12.0);
  EXPECT_NEAR(h, 0.0, 1e-9);
  // Liquid heat capacity is the temperature derivative of its enthalpy.
  double hp = 0.0, hm = 0.0;
  PETLIQENTH(120.0, cp, hp, 2, 0.75, 400.0, 350.001, 12.0);
  PETLIQENTH(120.0, cp, hm, 2, 0.75, 400.0, 349.999, 12.0);
  PETLIQENTH(120.0, cp, h, 2, 0.75, 400.0, 350.0, 12.0);
  EXPECT_NEAR((hp - hm) / 0.002, cp, 1e-6 * cp);
  // Vapour at its boiling point: liquid there plus the latent heat.
  double hl = 0.0, cpv = 0.0, hv = 0.0, l = 0.0;
  PETLIQENTH(120.0, cp, hl, 2, 0.75, 400.0, 400.0, 12.0);
  PETLIQENTH(120.0, cpv, hv, 1, 0.75, 400.0, 400.0, 12.0);
  LATENTHEAT(400.0, l);
  EXPECT_NEAR(hv, hl + 4.1868 * l, 1e-9 * hv);
  double dh = 0.0, cpt = 0.0;
  CPINTEGRAL(120.0, dh, cpt, 400.0, 400.0, 12.0);
  EXPECT_NEAR(cpv, 4.1868 * cpt, 1e-12);
}

// A liquid of library components whose type words are all negative: the
// ideal gas less the regular-solution term, whose enthalpy is -R T^2 d ln
// gamma/dT = R T ln gamma.
TEST(ChaoSeaderEnthalpy, LiquidOfLibraryComponentsWithoutPureLiquidTerm) {
  const std::vector<double> mw{16.0, 100.0}, cpig{35.0, 165.0}, hig{-74000.0, -187000.0}, x{0.3, 0.7};
  const std::vector<double> rdata{190.56, 540.2, 4599.0, 2740.0, 0.011, 0.35};
  const std::vector<double> extra{5.68, 7.43, 0.052, 0.1475, 12.0, 12.0, 0.3, 0.68, 111.7, 371.6};
  const std::vector<int32_t> lib{1, 2}, types{-1, -1};
  CsHcompIn in{.phase = 2, .nc = 2, .p = 1000.0, .t = 320.0, .code = 217, .mw = mw, .cpig = cpig, .hig = hig,
               .x = x, .rdata = rdata, .extra = extra, .libnum = lib, .types = types, .k = 6};
  std::vector<double> cp(2), h(2), work(8);
  double d1 = -1.0, d2 = -1.0;
  int32_t st = -1;
  CSHCOMP(in, d1, d2, cp, h, work, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(d1, 0.0);
  const double vm = 0.3 * 52.0 + 0.7 * 147.5, dm = (0.3 * 52.0 * 5.68 + 0.7 * 147.5 * 7.43) / vm;
  const double v[2] = {52.0, 147.5}, dl[2] = {5.68, 7.43};
  for (int i = 0; i < 2; ++i) {
    const double lng = v[i] * std::pow(dl[i] - dm, 2) / (1.98721 * 320.0);
    EXPECT_NEAR(h[i], hig[i] + 8.314471 * 320.0 * lng, 1e-9 * std::fabs(h[i]));
    EXPECT_DOUBLE_EQ(cp[i], cpig[i]);
  }
  // A work vector shorter than 4 NC: status 2, the ideal-gas values stand.
  std::vector<double> shortwork(7);
  CSHCOMP(in, d1, d2, cp, h, shortwork, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(h[0], hig[0]);
}

}  // namespace
