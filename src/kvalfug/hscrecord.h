// The parameter record of the hard-sphere-chain residuals cut into its parts,
// and the mixture sums at one packing fraction that both residuals start from.
#pragma once

#include <cstdint>
#include <span>

namespace kvalfug {

struct HscRecord {
  double t, p;
  int32_t n, np;
  std::span<const double> x, m, b, pair1, pair2;  // pair1: u/kT or a/kT; pair2: s (SAFT only)
  // blocks: 3 for the SAFT record (b, u/kT, s), 2 for the perturbed chain (b, a/kT).
  HscRecord(std::span<const double> rec, int blocks)
      : t(rec[0]), p(rec[1]), n(static_cast<int32_t>(rec[2])), np(static_cast<int32_t>(rec[3])) {
    const size_t nn = static_cast<size_t>(n), npp = static_cast<size_t>(np);
    x = rec.subspan(4, nn);
    m = rec.subspan(4 + nn, nn);
    b = rec.subspan(4 + 2 * nn, npp);
    pair1 = rec.subspan(4 + 2 * nn + npp, npp);
    if (blocks == 3) pair2 = rec.subspan(4 + 2 * nn + 2 * npp, npp);
  }
  // Exactly what FUZZYCMP2(x_i, 0) != 0 says: a non-zero fraction.
  bool present(int32_t i) const { return x[i] != 0.0; }
};

struct HscSums {
  double s3 = 0.0, s2 = 0.0, mbar = 0.0, rho = 0.0, xi = 0.0;
};

HscSums hscsums(const HscRecord& r, double eta);
// rho times the double sum of x_i x_j m_i m_j (b_ij g_ij - attr_ij) over the
// present components (attr empty: no attraction).
double hschardsphere(const HscRecord& r, const HscSums& s, double eta, std::span<const double> attr);

}  // namespace kvalfug
