// Perturbed hard-sphere-chain kernels: the universal temperature functions,
// the pair routine (TMPHSCPAIR) and the pressure residual (TMPHSCRES).
#include <cmath>

#include "kvalfug/hsckern.h"
#include "kvalfug/hscrecord.h"

namespace kvalfug {

// Evaluates the perturbed hard-sphere-chain terms in two stages. TMPHSCPAIR turns the universal
// functions of reduced temperature into packed pair co-volumes b and attractions a, with
// derivatives scaled as T d/dT and T^2 d2/dT2; TMPHSCRES then works from a record of such pair
// values at a trial eta. The scaling lets derivatives in T/eps serve unchanged as derivatives in
// T.
PhscF phscfa(double t) {
  const double t15 = t * std::sqrt(t);
  const double e1 = std::exp(-0.0619 * t), e2 = std::exp(-1.7317 * t15);
  return {1.8681 * e1 + 0.6715 * e2, -0.11563539 * t * e1 - 1.744254825 * t15 * e2,
          0.007157830641 * t * t * e1 - 0.8721274125 * (t15 - 5.1951 * t15 * t15) * e2};
}

PhscF phscfb(double t) {
  const double t05 = std::sqrt(t), t15 = t * t05;
  const double e1 = std::exp(-0.1649 * t05), e2 = std::exp(-2.3973 * t15);
  return {0.7303 * e1 + 0.2697 * e2, -0.06021323499999999 * t05 * e1 - 0.9698277149999999 * t15 * e2,
          0.030106617499999995 * (t05 + 0.1649 * t) * e1 - 0.48491385749999993 * (t15 - 7.1919 * t15 * t15) * e2};
}

void TMPHSCPAIR(double t, int32_t n, std::span<const double> eps, std::span<const double> sigma,
                std::span<double> b, std::span<double> tb, std::span<double> ttb, std::span<double> a,
                std::span<double> ta, std::span<double> tta) {
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t p = hscpair(i, j);
      const double tr = t / eps[p];
      const double b0 = kHscTwoPiOver3 * sigma[p] * sigma[p] * sigma[p];
      const PhscF fa = phscfa(tr);
      a[p] = (b0 / tr) * fa.f;
      ta[p] = (b0 / tr) * (fa.tf - fa.f);
      // From a proportional to f/T: T^2 a'' = (b0/tr)(ttf - 2 tf + 2 f), and the last two terms
      // are -2 ta.
      tta[p] = (b0 / tr) * fa.ttf - 2.0 * ta[p];
      if (i == j) {
        const PhscF fb = phscfb(tr);
        b[p] = b0 * fb.f;
        tb[p] = b0 * fb.tf;
        ttb[p] = b0 * fb.ttf;
      }
    }
  }
  // Cross co-volumes need both diagonal values, so they wait until the first loop has set them.
  for (int32_t i = 1; i < n; ++i) {
    const int32_t pi = hscpair(i, i);
    for (int32_t j = 0; j < i; ++j) {
      const int32_t pj = hscpair(j, j), p = hscpair(i, j);
      hsccrossb(b[pi], tb[pi], ttb[pi], b[pj], tb[pj], ttb[pj], b[p], tb[p], ttb[p]);
    }
  }
}

// Returns given pressure minus model pressure, so its zero is the eta sought. An eta of 1 or more
// gives a huge negative value, as if the model pressure were enormous.
double TMPHSCRES(double eta, std::span<const double> rec) {
  const HscRecord r(rec, 2);
  if (eta >= 1.0) return -1e20;
  const HscSums s = hscsums(r, eta);
  if (!(s.s3 > 0.0)) return r.p;
  double z = 1.0;
  for (int32_t i = 0; i < r.n; ++i) {
    if (!r.present(i)) continue;
    const double g = hsccontact(s.xi * std::cbrt(r.b[hscpair(i, i)]), eta);
    // The chain term vanishes for a component with m = 1.
    z -= r.x[i] * (r.m[i] - 1.0) * (g - 1.0);
  }
  z += hschardsphere(r, s, eta, r.pair1);
  return r.p - s.rho * r.t * z;
}

}  // namespace kvalfug
