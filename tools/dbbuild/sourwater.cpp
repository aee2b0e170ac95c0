// Sour-water method data for test databases, with the source of each value.
#include "dbbuild/sourwater.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "dbbuild/cubicdata.h"
#include "kvalfug/swlayout.h"

namespace dbbuild {

namespace {

// Species constants: molar mass from IUPAC/CIAAW 2013 atomic weights;
// Tc (K), Pc (kPa), Vc (cm3/mol) and the acentric factor from the PSRK
// appendix (Horstmann et al., Fluid Phase Equilib. 227 (2005) 157).
struct Species {
  double m, tc, pc, vc, omega;
};
constexpr Species kWater{18.015, 647.3, 22048.321, 56.0, 0.344};
constexpr Species kAmmonia{17.031, 405.6, 11277.47, 72.5, 0.25};
constexpr Species kCarbonDioxide{44.009, 304.2, 7376.46, 94.0, 0.2252};
constexpr Species kHydrogenSulphide{34.076, 372.8, 8936.865, 98.5, 0.1};
constexpr double kAtm = 101.325;  // kPa
constexpr double kGas = 8.314471;

// Tyn and Calus: molar volume at the normal boiling point, cm3/mol, from the
// critical volume (Poling, Prausnitz, O'Connell, The Properties of Gases and
// Liquids, 5th ed., eq. 4-12.1).
double tyncalus(double vc) { return 0.285 * std::pow(vc, 1.048); }

}  // namespace

kvalfug::SwData sourwater_data() {
  kvalfug::SwData d;
  d.n = 4;
  const Species sp[4] = {kWater, kAmmonia, kCarbonDioxide, kHydrogenSulphide};
  // Henry constants: ln(H/Pw) = (647.3/T - 1)^c (a/T + b), fitted (273 to
  // 423 K, largest deviation 0.009 in ln H) to the IAPWS correlation of
  // Fernandez-Prini, Alvarez and Harvey, J. Phys. Chem. Ref. Data 32 (2003)
  // 903 (CO2: -8.55445, 4.01195, 9.52345; H2S: -4.51499, 5.23538, 4.42126).
  // Water's is its vapour pressure (a = b = 0); ammonia's is replaced by the
  // model's own form.
  d.a = {0.0, 0.0, -418.368, 187.847};
  d.b = {0.0, 0.0, 11.3129, 8.25774};
  d.c = {1.0, 1.0, 0.58, 0.58};
  // Second virial coefficients B = c' + b'(exp(X Tc/T) - 1) (cm3/mol),
  // fitted (273 to 473 K, within 0.2 %) to the Abbott correlation
  // B Pc/(R Tc) = 0.083 - 0.422/Tr^1.6 + omega (0.139 - 0.172/Tr^4.2)
  // (Smith, Van Ness, Abbott, Introduction to Chemical Engineering
  // Thermodynamics, 7th ed., eqs. 3.65-3.66); Y = Tc, Q = Pc in atm,
  // v = Vc, and omega the acentric factor.
  d.X = {1.21, 1.15, 1.12, 0.84};
  d.bp = {-58.9931, -70.4566, -83.6982, -133.019};
  d.cp = {58.9107, 48.2307, 54.0673, 56.3659};
  for (const Species& s : sp) {
    d.Y.push_back(s.tc);
    d.Q.push_back(s.pc / kAtm);
    d.v.push_back(s.vc);
    d.omega.push_back(s.omega);
    d.V0.push_back(tyncalus(s.vc));
  }
  // No solvent-deviation data: the per-volume values are 0.
  d.E1.assign(4, 0.0);
  d.E2.assign(4, 0.0);
  d.W = {kWater.m, 0.0, 0.0, 0.0};
  d.K1.assign(16, 0.0);
  d.K0.assign(16, 0.0);
  d.z = {1, -1, 1, -1, -2, -1, -2, -1};
  d.V0o = {60.0, 60.0};
  // Reactions, ln K = (-A + B T + C d)/(1.987 T) on the molality basis: A
  // the heat and B the entropy of reaction at 298.15 K (cal/mol, cal/(mol K))
  // from the NBS tables (Wagman et al., J. Phys. Chem. Ref. Data 11 (1982)
  // Suppl. 2), C the heat-capacity change where the tables give it.
  //  1 H2O = H+ + OH-            (dCp = -223.8 J/(mol K), NBS)
  //  2 NH3 + H+ = NH4+
  //  3 H2S + OH- = HS- + H2O
  //  4 HS- + OH- = S2- + H2O
  //  5 CO2 + OH- = HCO3-
  //  6 HCO3- + OH- = CO3 2- + H2O
  //  7 with 8: NH3 + CO2 + OH- = NH2COO- + H2O, from reaction 5 and the
  //    carbamate constant ln K = 2895.65/T - 8.5994 of NH3 + HCO3- =
  //    NH2COO- + H2O in the form of Edwards, Maurer, Newman, Prausnitz,
  //    AIChE J. 24 (1978) 966, less reaction 8's ln K. These two
  //    coefficients have not been checked against the paper's table: the
  //    carbamate share of ammonia-carbon dioxide liquids is unverified;
  //  8, 9 the neutral carbamate-type species, for which no constants are
  //    at hand: ln K = -30 and -60 keep them below 1e-13 of the liquid.
  d.rA = {13345.1, -12480.9, -8063.1, -1227.5, -11519.1, -9795.9, -17272.8, 0.0, 0.0};
  d.rB = {-19.2784, 0.4730, 5.0014, 0.8249, -3.7276, -16.0815, 38.7954, -59.61, -119.22};
  d.rC = {-53.4873, 0, 0, 0, 0, 0, 0, 0, 0};
  return d;
}

kvalfug::SwCorrData sourwater_corr_data() {
  kvalfug::SwCorrData d;
  const Species sp[4] = {kAmmonia, kCarbonDioxide, kHydrogenSulphide, kWater};
  // The critical constants of the Redlich-Kwong equation (d1 = 0, d2 = -1).
  const CubicCritical rk = cubic_critical(0.0, -1.0);
  for (std::size_t k = 0; k < 4; ++k) {
    const Species& s = sp[k];
    // Redlich-Kwong critical attraction and co-volume.
    d.D[k] = rk.omegaa * kGas * kGas * s.tc * s.tc / s.pc;
    d.B[k] = rk.omegab * kGas * s.tc / s.pc;
    d.M[k] = s.m;
    d.Tc[k] = s.tc;
    d.Vmax[k] = s.vc / 1000.0;
    d.Vn[k] = tyncalus(s.vc) / 1000.0;
  }
  // Water's liquid volume constant makes its liquid volume 18.068 cm3/mol
  // at 298.15 K (density 0.997047 g/cm3, Kell, J. Chem. Eng. Data 20
  // (1975) 97): Vn = V (1.70897 - 0.26085 Tr^5 - 0.74575 Tr). The solutes'
  // Vn (their Tyn-Calus volumes) are not read by the correlation.
  const double tr = 298.15 / kWater.tc;
  d.Vn[3] = kWater.m / 0.997047 / 1000.0 * (1.70897 - 0.26085 * std::pow(tr, 5) - 0.74575 * tr);
  return d;
}

BlockSpec sourwater_method_data(int method, const std::vector<ComponentDesc>& components,
                                const std::vector<int>& positions) {
  if (method != 503 && method != 510) throw std::invalid_argument("sour-water method 503 or 510 is expected");
  const int ncv = static_cast<int>(components.size());
  if (positions.size() != 4) throw std::invalid_argument("four sour-water species positions are expected");
  for (int p : positions) {
    if (p < 1 || p > ncv) throw std::invalid_argument("sour-water species position outside the components");
  }
  if (std::set<int>(positions.begin(), positions.end()).size() != positions.size()) {
    throw std::invalid_argument("a component is given for two sour-water species");
  }
  BlockSpec block = special_liquid_front(method, components);
  std::vector<int32_t>& ints = block.integer[0];
  std::vector<double>& reals = block.real[0];
  if (method == 510) {
    std::vector<int32_t> si;
    std::vector<double> sr;
    const std::vector<int32_t> pos(positions.begin(), positions.end()), order{1, 2, 3, 4};
    kvalfug::swdatawrite(sourwater_data(), pos, order, si, sr);
    ints.insert(ints.end(), si.begin(), si.end());
    reals.insert(reals.end(), sr.begin(), sr.end());
  } else {
    // Slots: ammonia, carbon dioxide, hydrogen sulphide, water; six flags;
    // the number of components the correlation covers (as 510's slot
    // count): the K-value dispatcher takes the correlation alone only when
    // it equals the vapour-side count, that is when no other component
    // needs the fugacity route.
    for (int k : {1, 2, 3, 0}) ints.push_back(positions[static_cast<std::size_t>(k)]);
    ints.insert(ints.end(), 6, 0);
    ints.push_back(static_cast<int32_t>(positions.size()));
    const std::vector<double> r = kvalfug::swcorrwrite(sourwater_corr_data());
    reals.insert(reals.end(), r.begin(), r.end());
  }
  return block;
}

}  // namespace dbbuild
