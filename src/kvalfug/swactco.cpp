// Sour-water activity coefficients (SWACTCO, SWDEBYE): a Debye-Hueckel-type
// ionic term for every species and a two-suffix term for water and ammonia.
#include <algorithm>
#include <cmath>

#include "kvalfug/sourwater.h"

namespace kvalfug {

// Fills the logarithms only; SWACTCO takes the exponentials. Entries 0 and 1 of xm are water and
// ammonia, so d.n must be at least 2.
void SWDEBYE(const SwData& d, double T, const std::vector<double>& V, std::span<const double> xm,
             std::span<const double> xi, std::span<const double> xo, SwGamma& g) {
  const auto nn = static_cast<std::size_t>(d.n);
  g.lnm.assign(nn, 0.0);
  double xn = 0.0, q = 0.0, xion = 0.0;
  for (std::size_t i = 0; i < nn; ++i) xn += xm[i];
  for (std::size_t j = 0; j < kSwOthers; ++j) xn += xo[j];
  for (std::size_t j = 0; j < kSwIons; ++j) {
    q += d.z[j] * d.z[j] * xi[j];
    xion += xi[j];
  }
  const double x = xn + xion;
  // Two ions of charge +1 and -1 at 0.01 each with 0.98 neutral give q = 0.02 and f = 0.02.
  // Without ions f is 0, and both the ionic and the neutral terms below vanish.
  const double f = std::max(q / (q + xn), 0.0);

  const double r = d.W[0] / V[0];
  const double dd = 0.2944 + 0.01712 * (std::exp(0.00635 * T) - 1.0);
  const double aprime = 4.45 * std::pow(dd, 0.66667) / std::pow(r, 0.33333);
  const double rhoprime = 2.3672 * std::pow(dd * r, 0.33333);

  const double y = 2.603 * rhoprime * std::sqrt(f);
  const double e = std::exp(-y);
  const double gg = 1.0 - 0.5 * (1.0 - f) * y;
  for (std::size_t j = 0; j < kSwIons; ++j) g.lni[j] = d.z[j] * d.z[j] * (aprime / 2.603) * (gg * e - 1.0);

  const double cn = 0.5 * rhoprime * aprime * f * std::sqrt(f) * e;
  for (std::size_t i = 0; i < nn; ++i) g.lnm[i] = cn;
  for (std::size_t j = 0; j < kSwOthers; ++j) g.lno[j] = cn;

  // Two-suffix term of water (1) and ammonia (2).
  const double w = 0.006 * T - 1.1;
  const double u = (2.593 - 1469.0 / T) / w;
  // Ammonia counts w times in the total, and ions and other species dilute both shares. With water
  // and ammonia alone, p1 + q2 = 1.
  const double v = x + (w - 1.0) * xm[1];
  const double p1 = xm[0] / v;
  const double q2 = w * xm[1] / v;
  g.lnm[0] = cn + u * q2 * (1.0 - p1);
  // Subtracting u w makes the two-suffix part zero for ammonia at infinite dilution in water,
  // where p1 = 1 and q2 = 0.
  g.lnm[1] = cn + u * w * p1 * (1.0 - q2) - u * w;
}

// SWDEBYE has to run first, because it sizes lnm, from which g.m takes its length.
void SWACTCO(const SwData& d, double T, const std::vector<double>& V, std::span<const double> xm,
             std::span<const double> xi, std::span<const double> xo, SwGamma& g) {
  SWDEBYE(d, T, V, xm, xi, xo, g);
  g.m.resize(g.lnm.size());
  for (std::size_t i = 0; i < g.lnm.size(); ++i) g.m[i] = std::exp(g.lnm[i]);
  for (std::size_t j = 0; j < kSwIons; ++j) g.gi[j] = std::exp(g.lni[j]);
  for (std::size_t j = 0; j < kSwOthers; ++j) g.go[j] = std::exp(g.lno[j]);
}

}  // namespace kvalfug
