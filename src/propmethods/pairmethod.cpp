// PAIRMETHOD: compressibility factor, departures and fugacity coefficients of
// the Benedict-Webb-Rubin-Starling equation, and Starling's mixing rules (PAIRMIX).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "propmethods/pairmethod.h"
#include "propmethods/pmbadinput.h"

namespace propmethods {

namespace {

constexpr const char* kName = "PAIRMETHOD";

std::size_t pair_at(int i, int j) {  // from 0, i != j: factor of the pair (max, min)
  const int m = std::max(i, j), n = std::min(i, j);
  // Rows before m hold m(m - 1)/2 pairs, so (1,0) lands at 0, (2,0) at 1, (2,1) at 2 and (3,1) at
  // 3 + 1 = 4.
  return static_cast<std::size_t>(m * (m - 1) / 2 + n);
}

// The diagonal is not stored, and with one component d.k is never read and may be empty.
double kfac(const PairData& d, int i, int j) { return i == j ? 1.0 : d.k[pair_at(i, j)]; }

void check_input(std::span<const double> x, int32_t nc, int32_t rootkind, int32_t deriv,
                 std::span<const int32_t> flags, double t, double p, const PairData& d) {
  if (nc < 1) PMFATAL(kName, "COMPONENT COUNT BELOW 1");
  PMCHECKPOS(kName, "TEMPERATURE", t);
  PMCHECKPOS(kName, "PRESSURE", p);
  const auto n = static_cast<std::size_t>(nc), nb = std::max<std::size_t>(1, n * (n - 1) / 2);
  // The lengths must be tested before the first(...) calls below, which are undefined on a shorter
  // span. The 11 is kPairRows; three components need 33 values per block and 3 pair factors.
  if (x.size() < n || flags.size() < n || d.par.size() < 11 * n || d.sqr.size() < 11 * n || d.cbr.size() < 11 * n ||
      (nc > 1 && d.k.size() < nb)) {
    PMFATAL(kName, "COMPOSITION, FLAGS OR METHOD DATA SHORTER THAN THE COMPONENT COUNT NEEDS");
  }
  PMCHECKCOMP(kName, x.first(n));
  PMCHECKFINITE(kName, "PARAMETER BLOCK", d.par.first(11 * n));
  PMCHECKFINITE(kName, "SQUARE-ROOT BLOCK", d.sqr.first(11 * n));
  PMCHECKFINITE(kName, "CUBE-ROOT BLOCK", d.cbr.first(11 * n));
  if (nc > 1) PMCHECKFINITE(kName, "PAIR FACTORS", d.k.first(nb));
  if (rootkind != 1 && rootkind != 2) PMFATAL(kName, "ROOT KIND IS NOT 1 OR 2");
  if (deriv != 0 && deriv != 1) PMFATAL(kName, "DERIVATIVE SWITCH IS NOT 0 OR 1");
}

// ln(f_i/(x_i rho R T)) of component i and its partial derivatives in rho and T (internal units).
struct LnfTerm {
  double l, dldrho, dldt;
};

// Composition derivative of the mixing rules for component i: the pair sums run over j with x_i
// factored out, and the cube-root rows enter through prime. PAIRMIX must have filled m from the
// same x and d.
LnfTerm lnf_term(int i, int nc, std::span<const double> x, const PairData& d, const PairMix& m, double rho,
                 double t, double r) {
  const auto at = [nc](int row, int j) { return static_cast<std::size_t>(row * nc + j); };
  double sa = 0.0, sc = 0.0, sd = 0.0, se = 0.0;
  for (int j = 0; j < nc; ++j) {
    const double k = kfac(d, i, j), k2 = k * k;
    // The pair factor enters as K for A0, K^3 for C0, K^4 for D0 and K^5 for E0; PAIRMIX has to
    // use the same powers, or the fugacities no longer belong to the mixture's pressure.
    sa += x[j] * d.sqr[at(kPA0, i)] * d.sqr[at(kPA0, j)] * k;
    sc += x[j] * d.sqr[at(kPC0, i)] * d.sqr[at(kPC0, j)] * k2 * k;
    sd += x[j] * d.sqr[at(kPD0, i)] * d.sqr[at(kPD0, j)] * k2 * k2;
    se += x[j] * d.sqr[at(kPE0, i)] * d.sqr[at(kPE0, j)] * k2 * k2 * k;
  }
  // p'_i = p^(2/3) p_i^(1/3): mixture value and component cube root.
  const auto prime = [&](int row) { return std::cbrt(m[row] * m[row]) * d.cbr[at(row, i)]; };
  // For a pure component each of these equals the mixture value: with 8, cbrt(64) * 2 = 8.
  const double bp = prime(kPb), ap = prime(kPa), alp = prime(kPAlpha), cp = prime(kPc), dp = prime(kPd);
  const double g = m[kPGamma], c = m[kPc], alpha = m[kPAlpha], a = m[kPa], dd = m[kPd];
  // Weight of component i in the mixture gamma, 1 for a pure component. The mixture gamma must not
  // be zero, as it divides here and in the terms below.
  const double gi = std::sqrt(d.par[at(kPGamma, i)] / g);
  const double r2 = rho * rho, e = std::exp(-g * r2), t2 = t * t, t3 = t2 * t;
  const double u = alpha * ap + a * alp, w = alpha * dp + dd * alp;
  const double sat = -2.0 * sa / t - 2.0 * sc / t3 + 2.0 * sd / (t3 * t) - 2.0 * se / (t3 * t2);  // Sa/T
  // Both vanish at zero density. Their slopes in rho, rho e (1 + g rho^2) and g^3 rho^5 e, are
  // what dldrho uses.
  const double g6 = (1.0 - e) / g - r2 * e / 2.0, g7 = 1.0 - (1.0 + g * r2 + g * g * r2 * r2 / 2.0) * e;
  const double t6 = 3.0 * cp / (r * t3) * g6, t7 = -2.0 * c * gi / (g * r * t3) * g7;
  LnfTerm out{};
  out.l = rho * (m[kPB0] + d.par[at(kPB0, i)]) + 1.5 * r2 * bp + rho * sat / r -
          1.5 * r2 * (ap / t + dp / t2) / r + 0.6 * r2 * r2 * rho * (u / t + w / t2) / r + t6 + t7;
  out.dldrho = m[kPB0] + d.par[at(kPB0, i)] + 3.0 * rho * bp + sat / r - 3.0 * rho * (ap / t + dp / t2) / r +
               3.0 * r2 * r2 * (u / t + w / t2) / r + 3.0 * cp / (r * t3) * rho * e * (1.0 + g * r2) -
               2.0 * c * gi / (g * r * t3) * g * g * g * r2 * r2 * rho * e;
  const double dsat = 2.0 * sa / t2 + 6.0 * sc / (t2 * t2) - 8.0 * sd / (t3 * t2) + 10.0 * se / (t3 * t3);
  // At fixed density the B0 and b terms do not depend on T and drop out, while t6 and t7 go as
  // 1/T^3, hence the factor -3/T.
  out.dldt = rho * dsat / r + 1.5 * r2 * (ap / t2 + 2.0 * dp / t3) / r -
             0.6 * r2 * r2 * rho * (u / t2 + 2.0 * w / t3) / r - 3.0 * (t6 + t7) / t;
  return out;
}

}  // namespace

void PAIRMIX(std::span<const double> x, int32_t nc, const PairData& d, PairMix& m) {
  const auto at = [nc](int row, int j) { return static_cast<std::size_t>(row * nc + j); };
  m.fill(0.0);
  double sg = 0.0;
  PairMix cube{};
  for (int i = 0; i < nc; ++i) {
    m[kPB0] += x[i] * d.par[at(kPB0, i)];
    sg += x[i] * d.sqr[at(kPGamma, i)];
    for (int row : {kPb, kPa, kPAlpha, kPc, kPd}) cube[row] += x[i] * d.cbr[at(row, i)];
    for (int row : {kPA0, kPC0, kPD0, kPE0}) m[row] += x[i] * x[i] * d.par[at(row, i)];
    // Each pair is visited once and doubled for both orders. With x = 0.5 and 0.5, roots of A0 2
    // and 4 and K = 1, the sum is 1 + 4 + 4 = 9, the square of the mean root 3; K = 0.9 makes it
    // 8.6.
    for (int j = 0; j < i; ++j) {
      const double k = kfac(d, i, j), xx = 2.0 * x[i] * x[j];
      m[kPA0] += xx * d.sqr[at(kPA0, i)] * d.sqr[at(kPA0, j)] * k;
      m[kPC0] += xx * d.sqr[at(kPC0, i)] * d.sqr[at(kPC0, j)] * k * k * k;
      m[kPD0] += xx * d.sqr[at(kPD0, i)] * d.sqr[at(kPD0, j)] * k * k * k * k;
      m[kPE0] += xx * d.sqr[at(kPE0, i)] * d.sqr[at(kPE0, j)] * k * k * k * k * k;
    }
  }
  m[kPGamma] = sg * sg;
  // These rows mix linearly in their cube roots, so the cube can only be taken once the sum over
  // the components is complete.
  for (int row : {kPb, kPa, kPAlpha, kPc, kPd}) m[row] = cube[row] * cube[row] * cube[row];
}

// Checks the input, mixes the parameters, solves the isotherm for rho and then evaluates closed
// expressions in rho and T for the request. Every output rests on that one density.
void PAIRMETHOD(std::span<const double> x, int32_t nc, int32_t request, int32_t rootkind, int32_t deriv,
                std::span<const int32_t> flags, double tk, double pk, const PairData& d, PairOut& out) {
  check_input(x, nc, rootkind, deriv, flags, tk, pk, d);
  // From here on all is in the internal units: 300 K becomes 540 degR and 100 kPa becomes 14.5038
  // psia.
  const double t = kPairTfac * tk, p = kPairPfac * pk, r = kPairR;
  PairMix m{};
  PAIRMIX(x, nc, d, m);
  const PairCoef c = PAIRCOEF(m, t, r);
  double rho = 0.0;
  int32_t status = 0;
  PAIRROOT(rootkind, p, c, rho, status);
  // Written as a negated test so that a NaN is caught too. A root from the chord fallback is
  // accepted like a Newton one, since only the value is tested.
  if (!(rho > 0.0) || !std::isfinite(rho)) PMFATAL(kName, "NO POSITIVE DENSITY ROOT");
  out.z = p / (rho * r * t);
  if (request == 4 && deriv == 0) return;

  const double r2 = rho * rho, g = m[kPGamma], e = std::exp(-g * r2), t2 = t * t, t3 = t2 * t;
  const double b0 = m[kPB0], c0 = m[kPC0], d0 = m[kPD0], e0 = m[kPE0], bb = m[kPb], aa = m[kPa],
               al = m[kPAlpha], cc = m[kPc], dd = m[kPd], a0 = m[kPA0];
  double dpdt = 0.0, dpdrho = 0.0, drhodt = 0.0;
  if (deriv == 1) {
    // Slope of P in T at constant density; A0 and a are absent because their pressure terms carry
    // no T.
    dpdt = r * rho * (1.0 + b0 * rho + bb * r2) + r2 * (2.0 * c0 / t3 - 3.0 * d0 / (t3 * t) + 4.0 * e0 / (t3 * t2)) +
           (dd * r2 * rho / t2) * (1.0 - al * r2 * rho) - (2.0 * cc * r2 * rho / t3) * (1.0 + g * r2) * e;
    double f = 0.0;
    PAIRPRES(p, c, rho, f, dpdrho);
    // At constant pressure dP = 0, so the density must offset the temperature's effect on P.
    // Without deriv this stays 0.
    drhodt = -dpdt / dpdrho;
  }
  switch (request) {
    case 4:
      // Derivative of P/(rho R T) at constant P, brought from degR to kelvin. An ideal gas has
      // drhodt = -rho/T, which makes it 0.
      out.dzdt = -kPairTfac * p * (rho + t * drhodt) / (r * r2 * t2);
      break;
    case 3: {
      double mix = 0.0;
      for (int i = 0; i < nc; ++i) {
        // The test on x keeps log(0) out, whose product with 0 would be NaN.
        if (flags[i] != 0 && x[i] > 0.0) mix += x[i] * std::log(x[i]);
      }
      // kPairAtm turns rho R T from psia into atm, which refers the entropy to ideal gas at 1 atm.
      const double s = -r * std::log(kPairAtm * rho * r * t) -
                       rho * (b0 * r + 2.0 * c0 / t3 - 3.0 * d0 / (t3 * t) + 4.0 * e0 / (t3 * t2)) -
                       (r2 / 2.0) * (bb * r + dd / t2) + al * dd * r2 * r2 * rho / (5.0 * t2) +
                       (2.0 * cc / (g * t3)) * (1.0 - (1.0 + g * r2 / 2.0) * e) - r * mix;
      out.sr = s / r;
      break;
    }
    case 2: {
      // Internal energy departure plus P/rho - RT, which explains the coefficients: A0 gives 1 + 1
      // = 2, C0 gives 3 + 1 = 4.
      const double h = (b0 * r * t - 2.0 * a0 - 4.0 * c0 / t2 + 5.0 * d0 / t3 - 6.0 * e0 / (t3 * t)) * rho +
                       (bb * r * t - 1.5 * aa - 2.0 * dd / t) * r2 + al * r2 * r2 * rho * (1.2 * aa + 1.4 * dd / t) +
                       (cc / (g * t2)) * (3.0 - (3.0 + g * r2 / 2.0 - g * g * r2 * r2) * e);
      out.hr = h / (r * t);
      if (deriv == 1) {
        // q is (Cv - Cv0 - R)/T, so adding R back gives cvr, and adding T xx = Cp - Cv gives cpr.
        // For an ideal gas q = -R/T and xx = R/T: cvr and cpr are 0 and cpmcv is 1.
        const double q = -r / t + rho * (6.0 * c0 / (t3 * t) - 12.0 * d0 / (t3 * t2) + 20.0 * e0 / (t3 * t3)) +
                         (dd * r2 / t3) * (1.0 - 0.4 * al * r2 * rho) -
                         (6.0 * cc / (g * t3 * t)) * (1.0 - (1.0 + g * r2 / 2.0) * e);
        const double xx = dpdt * dpdt / (r2 * dpdrho);
        out.cpr = t * (q + xx) / r;
        out.cvr = (t * q + r) / r;
        out.cpmcv = t * xx / r;
      }
      break;
    }
    case 1:
      for (int i = 0; i < nc; ++i) {
        // Zeroed first because both continue statements below leave the values as they are. The
        // caller's lnphi must hold NC elements, and dlnphidt too when deriv is 1.
        out.lnphi[i] = 0.0;
        if (deriv == 1) out.dlnphidt[i] = 0.0;
        if (flags[i] == 0) continue;
        const LnfTerm lt = lnf_term(i, nc, x, d, m, rho, t, r);
        // The bound keeps exp(l) finite and well above zero, between about 1e-26 and 1e26.
        const double l = std::clamp(lt.l, -60.0, 60.0);
        const double f = x[i] * rho * r * t * std::exp(l);
        if (datamgr::FUZZYCMP(f, 0.0) == 0) continue;
        out.lnphi[i] = l - std::log(out.z);  // ln(f/(x P)) with P = Z rho R T
        if (deriv == 1) {
          // The first two terms are -d ln Z/dT at constant P; the other two follow l directly in T
          // and through the density. For an ideal gas drhodt/rho = -1/T cancels 1/T.
          out.dlnphidt[i] = kPairTfac * (drhodt / rho + 1.0 / t + lt.dldt + lt.dldrho * drhodt);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace propmethods
