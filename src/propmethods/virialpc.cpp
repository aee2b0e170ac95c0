// Second virial coefficients of the Pitzer-Curl correlation with polar and
// association terms, and the truncated virial equation's fugacity coefficients.
#include "propmethods/virialpc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "propmethods/pmbadinput.h"

namespace propmethods {

namespace {

// Builds second virial coefficients and their temperature derivatives for each component pair,
// then turns them into vapour fugacity coefficients and a compressibility factor. VIRIALFV drives
// the chain: VIRIALPC fills the packed pair arrays, VIRBMIX weights them by composition, and
// VIRLNPHI combines pair and mixture values. The three share one packing, the lower triangle by
// rows, so a change of order in one must be made in all. Input checks sit in VIRIALPC and
// VIRIALFV; the two inner steps rely on them.
constexpr double kR = 8.314471;

void check_data(const VirialData& d, int32_t nc, double t, std::size_t np, std::size_t outlen) {
  constexpr const char* kName = "VIRIALPC";
  if (nc < 1) PMFATAL(kName, "COMPONENT COUNT BELOW 1");
  PMCHECKPOS(kName, "TEMPERATURE", t);
  const auto n = static_cast<std::size_t>(nc);
  for (auto v : {d.vc, d.tc, d.pc, d.omega, d.mu, d.eta}) {
    // The length test comes first because first(n) is undefined on a shorter span. Longer vectors
    // pass, with the excess unread.
    if (v.size() < n) PMFATAL(kName, "METHOD DATA SHORTER THAN THE COMPONENT COUNT NEEDS");
    PMCHECKFINITE(kName, "METHOD DATA", v.first(n));
  }
  if (outlen < np) PMFATAL(kName, "PAIR ARRAYS SHORTER THAN NC(NC+1)/2");
  // These three are divisors in the pair rules or the reduced temperature; omega, mu and eta need
  // only be finite, so zero is accepted there.
  for (std::size_t i = 0; i < n; ++i) {
    PMCHECKPOS(kName, "CRITICAL TEMPERATURE", d.tc[i]);
    PMCHECKPOS(kName, "CRITICAL PRESSURE", d.pc[i]);
    PMCHECKPOS(kName, "CRITICAL VOLUME", d.vc[i]);
  }
}

}  // namespace

void VIRIALPC(const VirialData& d, int32_t nc, double t, std::span<double> b, std::span<double> dbdt,
              std::span<double> d2bdt2) {
  const auto np = static_cast<std::size_t>(nc) * static_cast<std::size_t>(nc + 1) / 2;
  check_data(d, nc, t, np, std::min({b.size(), dbdt.size(), d2bdt2.size()}));
  std::size_t k = 0;
  for (int i = 0; i < nc; ++i) {
    for (int j = 0; j <= i; ++j, ++k) {
      double tc = d.tc[i], pc = d.pc[i], w = d.omega[i], eta = d.eta[i];
      // Unlike pairs get combined constants. For two identical components s cubed is 8 Vc and the
      // rule gives back the pure Pc, so it agrees with the diagonal.
      if (j < i) {
        tc = std::sqrt(d.tc[i] * d.tc[j]);
        const double s = std::cbrt(d.vc[i]) + std::cbrt(d.vc[j]);
        pc = 4.0 * tc * (d.pc[i] * d.vc[i] / d.tc[i] + d.pc[j] * d.vc[j] / d.tc[j]) / (s * s * s);
        w = 0.5 * (d.omega[i] + d.omega[j]);
        eta = 0.5 * (d.eta[i] + d.eta[j]);
      }
      const double tr = t / tc, r1 = 1.0 / tr, r2 = r1 * r1, r3 = r2 * r1, r4 = r3 * r1, r5 = r4 * r1;
      const double f0 = 0.1445 - 0.330 * r1 - 0.1385 * r2 - 0.0121 * r3;
      // Derivatives here are with respect to Tr, not T; the scaling at the end of the loop
      // converts them.
      const double df0 = 0.330 * r2 + 0.277 * r3 + 0.0363 * r4;
      const double d2f0 = -(0.66 * r3 + 0.831 * r4 + 0.1452 * r5);
      const double r8 = r4 * r4;
      const double f1 = 0.073 + 0.46 * r1 - 0.5 * r2 - 0.097 * r3 - 0.0073 * r8;
      const double df1 = -0.46 * r2 + r3 + 0.291 * r4 + 0.0584 * r8 * r1;
      const double d2f1 = 0.92 * r3 - 3.0 * r4 - 1.164 * r5 - 0.5256 * r8 * r2;
      double f = f0 + w * f1, fd = df0 + w * df1, fdd = d2f0 + w * d2f1;
      // Both components must be polar. Otherwise, or above Tr 0.95, or with a reduced dipole below
      // 4, the pair keeps only f0 + w f1, and eta has no effect either.
      if (d.mu[i] > 0.0 && d.mu[j] > 0.0 && tr <= 0.95) {
        const double mur = 986.9232667160128 * d.mu[i] * d.mu[j] * pc / (tc * tc);
        if (mur >= 4.0) {
          const double l = std::log(mur);
          const double a = -5.23722 + 5.665807 * l - 2.133816 * l * l + 0.2525373 * l * l * l;
          // bb varies as 1/Tr and fa as exp(-6.6 Tr), which is why their derivatives below are
          // simple multiples of the terms themselves.
          const double bb = (5.76977 - 6.181427 * l + 2.28327 * l * l - 0.2649074 * l * l * l) / tr;
          const double fa = eta * std::exp(6.6 * (0.7 - tr));
          f += a + bb - fa;
          fd += -bb / tr + 6.6 * fa;
          fdd += 2.0 * bb / (tr * tr) - 6.6 * 6.6 * fa;
        }
      }
      b[k] = kR * tc / pc * f;
      // dTr/dT is 1/Tc, so one Tc cancels here and a further one divides the second derivative.
      dbdt[k] = kR / pc * fd;
      d2bdt2[k] = kR / pc * fdd / tc;
    }
  }
}

void VIRBMIX(std::span<const double> b, std::span<const double> dbdt, std::span<const double> d2bdt2, int32_t nc,
             std::span<const double> y, double& bm, double& dbm, double& d2bm) {
  bm = dbm = d2bm = 0.0;
  std::size_t k = 0;
  for (int i = 0; i < nc; ++i) {
    for (int j = 0; j <= i; ++j, ++k) {
      // The triangle holds each unlike pair once, hence the factor 2. For y = (0.4, 0.6) the
      // weights are 0.16, 0.48 and 0.36, which sum to 1.
      const double w = (j < i ? 2.0 : 1.0) * y[i] * y[j];
      bm += w * b[k];
      dbm += w * dbdt[k];
      d2bm += w * d2bdt2[k];
    }
  }
}

void VIRLNPHI(std::span<const double> b, double bm, std::span<const double> dbdt, double dbm, int32_t nc, double p,
              double t, std::span<const double> y, std::span<double> lnphi, std::span<double> dlnphidt, double& dzdt,
              double& z) {
  const double q = p / (kR * t);
  // Zero-based packed index, symmetric in its arguments: (2, 1) and (1, 2) both give 3 + 1 = 4.
  const auto at = [](int i, int j) {
    const int m = i > j ? i : j, n = i > j ? j : i;
    return static_cast<std::size_t>(m * (m + 1) / 2 + n);
  };
  for (int i = 0; i < nc; ++i) {
    double s = 0.0, sd = 0.0;
    for (int j = 0; j < nc; ++j) {
      s += y[j] * b[at(i, j)];
      sd += y[j] * dbdt[at(i, j)];
    }
    lnphi[i] = q * (2.0 * s - bm);
    // q varies as 1/T, so its own derivative contributes -lnphi/T; lnphi[i] must therefore be set
    // first.
    dlnphidt[i] = q * (2.0 * sd - dbm) - lnphi[i] / t;
  }
  z = 1.0 + q * bm;
  dzdt = q * dbm - q * bm / t;
}

void VIRIALFV(const VirialData& d, std::span<const double> y, int32_t nc, double p, double t,
              std::span<double> lnphi, std::span<double> dlnphidt, double& z, double& dzdt, std::span<double> b,
              std::span<double> dbdt, std::span<double> d2bdt2) {
  VIRIALPC(d, nc, t, b, dbdt, d2bdt2);
  PMCHECKPOS("VIRIALFV", "PRESSURE", p);
  const auto n = static_cast<std::size_t>(nc);
  if (y.size() < n || lnphi.size() < n || dlnphidt.size() < n) {
    PMFATAL("VIRIALFV", "COMPOSITION OR RESULT VECTORS SHORTER THAN THE COMPONENT COUNT");
  }
  PMCHECKCOMP("VIRIALFV", y.first(n));
  double bm = 0.0, dbm = 0.0, d2bm = 0.0;
  VIRBMIX(b, dbdt, d2bdt2, nc, y, bm, dbm, d2bm);
  // VIRLNPHI takes dzdt before z, the reverse of this function's order; both are double
  // references, so a swap would compile unnoticed.
  VIRLNPHI(b, bm, dbdt, dbm, nc, p, t, y, lnphi, dlnphidt, dzdt, z);
}

}  // namespace propmethods
