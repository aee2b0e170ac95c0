// Correlation sour-water K-values (SWKVAL2, SWCOEFTBL): fixed correlations of
// the dissociation constants, a pH search on the charge balance and
// correlated partial pressures.
#include "kvalfug/swkval2.h"

#include <algorithm>
#include <cmath>

#include "datamgr/textutil.h"
#include "numerics/xextrp.h"

namespace kvalfug {

namespace {

constexpr double kPsi = 6.895;       // kPa per psi
constexpr double kGas = 8.314471;    // kPa m3/(kmol K)
constexpr double kVanishing = 1e-12;  // vapour fraction of the species taken for none

// Quartics in u = 1000/TR of ln K1 .. ln K5.
constexpr double kQuartic[5][5] = {
    {-39.1757, 255.51, -627.125, 683.858, -293.88},
    {-29.6445, 194.0, -481.23, 536.256, -241.79},
    {-37.192, 242.49, -596.67, 655.893, -295.6},
    {14.292, -85.41, 184.3, -177.822, 39.5554},
    {-106.043, 672.472, -1589.64, 1649.36, -657.965},
};
// The three tables hold one entry per slot for the attraction terms c and g below. Slots 2 and 3
// have kPowG = 0, so their g is 0 whatever the temperature.
constexpr std::array<double, 4> kLead{0.384, 0.384, 0.365, 0.384};
constexpr std::array<double, 4> kPowG{0.12089, 0.0, 0.0, 0.06163};
constexpr std::array<double, 4> kPowE{4.45, 0.0, 0.0, 4.75};

}  // namespace

// For each temperature an outer search moves the pH until the charges balance, an inner loop
// settles the species at that pH, and the free species then give partial pressures and K-values.
void SWCOEFTBL(const SwCorrData& d, const std::array<int32_t, 6>& f, int32_t request, double Pp, double T,
               const std::array<double, 6>& x, const std::array<double, 6>& y, std::array<double, 4>& Ks,
               std::array<double, 4>& dKs) {
  std::array<double, 6> xk{}, m{};
  double sx = 0.0, sy = 0.0;
  // The 1e-15 floor keeps an absent slot from giving a zero divisor: the inner loop divides by m2
  // and the K-value by xk. Slots 5 and 6 keep m = 1e-15, since the later loops overwrite slots 1
  // to 4 only.
  for (std::size_t k = 0; k < 6; ++k) {
    m[k] = 1e-15;
    if (f[k] != 0) {
      xk[k] = std::max(x[k], 1e-15);
      sx += xk[k];
      sy += y[k];
    } else {
      xk[k] = 1e-15;
    }
  }
  std::array<double, 4> yp{};
  double sm = 0.0;
  for (std::size_t k = 0; k < 4; ++k) {
    if (f[k] == 0) continue;
    xk[k] /= sx;
    sm += xk[k] * d.M[k];
    yp[k] = sy > 0.0 ? y[k] / sy : 0.0;
  }
  // Moles per kg of the whole liquid, not of the water alone: sm is the mean molar mass, so pure
  // water with M = 18 gives 1000 / 18 = 55.6.
  for (std::size_t k = 0; k < 4; ++k) m[k] = 1000.0 * xk[k] / sm;
  const double m1 = m[0], m2 = m[1], m3 = m[2], m4 = m[3], m5 = m[4], m6 = m[5];
  // The tolerance of the charge balance scales with the larger possible charge: m1 = 2, m2 = 0.5
  // and m3 = 1 give i0 = 2 and tol = 4e-6.
  const double i0 = std::max(m1, 2.0 * m2 + m3);
  const double tol = 2e-6 * std::abs(i0);
  const double y0 = 0.06 * (2.0 * m2 + m3);

  // The second pass runs 1 K higher, so the plain difference of the two K-values is already a
  // change per kelvin. Below 273.15 K both passes count from 273.15 K.
  double tp = std::max(T, 273.15);
  const int passes = request == 1 ? 1 : 2;
  // The pH search keeps its last three points for the shared search step.
  double ph = 7.0;
  // These and ph live outside the temperature loop, so the second pass starts from the pH that the
  // first one reached.
  std::array<double, 3> rhist{}, phhist{};
  int s = 1;
  for (int pass = 0; pass < passes; ++pass, tp += 1.0) {
    const double tr = 1.8 * tp, u = 1000.0 / tr;
    std::array<double, 8> lk{};
    for (int j = 0; j < 5; ++j) {
      const double* r = kQuartic[j];
      lk[static_cast<std::size_t>(j)] = (((r[0] * u + r[1]) * u + r[2]) * u + r[3]) * u + r[4];
    }
    lk[5] = 11.16 * u + 1.587;
    lk[6] = 3.465 * u - 5.4;
    lk[7] = -11.28;
    lk[0] += 0.427 * m2;
    lk[1] -= 0.278 * m3;
    std::array<double, 8> kk{};
    // The clamp keeps each constant finite and above zero, which matters because k1, k2 and k6
    // also serve as divisors.
    for (std::size_t j = 0; j < 8; ++j) kk[j] = std::exp(std::clamp(lk[j], -68.0, 68.0));
    const double k1 = kk[0], k2 = kk[1], k3 = kk[2], k4 = kk[3], k5 = kk[4], k6 = kk[5], k7 = kk[6], k8 = kk[7];

    const double ci = 1.5588 * u - 1.32;
    double ionic = m1;
    double h = 0.0, a = 0.0, e = 1.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, q1 = 0.0, q2 = 0.0, q3 = 0.0, q4 = 0.0;
    for (int step = 0; step < 40; ++step) {
      h = std::pow(10.0, -ph);
      const double h6 = h * k6, a1 = m1 * h6;
      a = m2;
      // Successive substitution for a at fixed pH: a is scaled by m2 / sum until the species that
      // carry m2 add up to it within 1e-5. With m2 = 1 and sum = 4, a drops to a quarter. The
      // ionic strength is renewed on the way and feeds back into e.
      for (int inner = 0; inner < 40; ++inner) {
        e = k2 * std::exp(ci * std::pow(ionic, 0.4));
        const double t1 = a * h / e;
        t2 = a * k3 / h;
        const double d1 = a * k7 + 1.0;
        t3 = a1 / (d1 + h6);
        t4 = (m1 - t3) * k7 * a / d1;
        const double sum = a + t1 + t2 + t4;
        if (std::abs(sum / m2 - 1.0) <= 1e-5) break;
        // With next to nothing dissolved the scaling by m2 / sum would be meaningless, so fixed
        // trace values are set and t3 takes its form for a = 0.
        if (sum <= 1e-16) {
          a = m2 / 2.0;
          t2 = t4 = 1e-19;
          t3 = a1 / (h6 + 1.0);
          break;
        }
        a = a * m2 / sum;
        // d2 is the sum of the undissociated, once and twice dissociated shares, so m3 / d2 + q1 +
        // q2 equals m3 at any pH.
        const double d2 = (k5 / h + 1.0) * k1 / h + 1.0;
        q1 = k1 * m3 / (h * d2);
        q2 = q1 * k5 / h;
        q3 = k4 / h - m6;
        q4 = m5 * k8 / (h + k8);
        ionic = 0.5 * (4.0 * (q2 + t2) + a + t3 + t4 + q1 + q3 + h + q4 + m6 + (m6 - q3));
      }
      // Negative less positive charge, with doubly charged species counted twice. A positive r
      // means the pH is too high.
      const double r = 2.0 * (q2 + t2) + a + q1 - t3 + q3 - h + t4 + q4 - m6;
      if (std::abs(r) <= tol) break;
      double delta = 0.0;
      numerics::XEXTRP(s, r, ph, rhist, phhist, 1.0, delta);
      // One point gives no slope, so the first move is a whole pH unit against the sign of r: from
      // 7 to 6 for r >= 0, otherwise to 8. Later moves come from XEXTRP.
      if (s == 1) {
        ph += r >= 0.0 ? -1.0 : 1.0;
      } else {
        if (delta == 0.0 || std::abs(delta / ph) < 5e-7) break;
        ph += delta;
      }
      ++s;
    }

    // Partial pressures, psia.
    const double x1 = a * h / e, x2 = q1 * h / k1, x3 = t3 / (h * k6);
    std::array<double, 4> p{};
    p[0] = x3 * std::exp(0.01966 * tr - 25.6767 * std::log(tr) - 15.5179 * u + 178.339 + (0.1314 * u - 0.1682) * x3 + y0);
    p[1] = x1 * std::exp(((((1.2601 * u - 9.0918) * u + 22.3996) * u - 24.8951) * u + 18.33));
    p[2] = x2 * std::exp(((((15.9734 * u - 101.898) * u + 239.029) * u - 246.254) * u + 100.684) +
                         (0.965 - 0.486 * u) * m2 - 0.05 * x3);
    // Vapour pressure of pure water in psia: at 373.15 K, tr = 671.67 and pw is about 14.7.
    const double pw = std::exp(14.466 - 6996.6 / (tr - 77.67));
    // Water left after the reactions that use it up. Its share of all species, zw / sig, scales
    // pw, and the floor at 0 stops a negative zw from giving a negative pressure.
    const double zw = m4 - a + t4 - q3;
    const double sig = m1 + m2 + m3 + t2 - t3 + q1 + q2 + q3 + zw + q4 + 2.0 * m6 + m5;
    p[3] = std::max(pw * zw / sig, 0.0);

    // Non-ideal water vapour.
    if (sx > 0.0 && f[3] != 0) {
      std::array<double, 4> sa{}, sb{}, c{}, g{}, vl{};
      for (std::size_t k = 0; k < 4; ++k) {
        if (f[k] == 0) continue;
        const double trk = tp / d.Tc[k], w = 1.0 / trk;
        c[k] = ((kLead[k] * w - 0.864) * w + 1.181) * w + 0.396;
        g[k] = kPowG[k] * std::pow(w, kPowE[k]);
        sa[k] = std::sqrt(d.D[k] * c[k]);
        sb[k] = std::sqrt(d.D[k] * g[k]);
        vl[k] = std::min(d.Vn[k] / (1.70897 - 0.26085 * std::pow(trk, 5) - 0.74575 * trk), d.Vmax[k]);
      }
      const double rr = 1.0 / (kGas * tp);
      double ssa = 0.0, ssb = 0.0;
      for (std::size_t j = 0; j < 4; ++j) {
        // Differences from water weighted by the vapour: pure water vapour gives 0 for both sums.
        ssa += yp[j] * (sa[3] - sa[j]);
        ssb += yp[j] * (sb[3] - sb[j]);
      }
      // The first term is zero when Pp equals the vapour pressure in kPa, so pure water vapour at
      // saturation is left uncorrected.
      p[3] /= std::exp((Pp - kPsi * pw) * rr * (d.B[3] - vl[3] - (c[3] + g[3]) * d.D[3] * rr) +
                       (ssa * ssa + ssb * ssb) * rr * rr * Pp);
    }

    for (std::size_t k = 0; k < 4; ++k) {
      // From psia to kPa, then over the pressure and the original liquid fraction sx * xk: p = 10,
      // Pp = 100, sx = 1 and xk = 0.5 give 1.379.
      const double kv = f[k] != 0 ? p[k] * kPsi / (sx * Pp * xk[k]) : 0.0;
      if (pass == 0) {
        Ks[k] = kv;
        if (f[k] == 0) dKs[k] = 0.0;
      } else {
        dKs[k] = f[k] != 0 ? kv - Ks[k] : 0.0;
      }
    }
  }
}

void SWKVAL2(const SwCorrData& d, std::array<int32_t, 6>& f, int32_t request, double P, double T,
             std::span<const double> x, std::span<const double> y, std::span<double> K, std::span<double> dKdT,
             const std::array<int32_t, 4>& positions, int32_t force) {
  std::array<double, 6> xs{}, ys{};
  double sx = 0.0, sy = 0.0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int32_t c = positions[k];
    if (c < 1 || static_cast<std::size_t>(c) > x.size()) continue;
    xs[k] = x[static_cast<std::size_t>(c - 1)];
    ys[k] = y[static_cast<std::size_t>(c - 1)];
    sx += xs[k];
    sy += ys[k];
  }
  // The test uses the fractions before scaling. A solute above 1e-9 also keeps sx from being zero
  // in the divisions below.
  if (!((xs[3] >= 0.4 || force == 1) && (xs[0] > 1e-9 || xs[1] > 1e-9 || xs[2] > 1e-9))) return;

  // Without species in the vapour their fraction cancels from the ratio
  // and P': the limit is taken at a vanishing fraction instead of dividing
  // by zero.
  const bool novap = datamgr::FUZZYCMP2(sy, 0.0) == 0;
  const double vap = novap ? kVanishing : sy;
  // SWCOEFTBL divides by pp, so vap cancels against ratio except in the water vapour correction.
  // With sx = 0.5, vap = 0.25 and P = 400, ratio is 0.5 and pp is 100.
  const double ratio = vap / sx;
  const double pp = vap * P;
  for (std::size_t k = 0; k < 4; ++k) {
    xs[k] /= sx;
    if (!novap) ys[k] /= sy;
    // A species found in just one phase still counts as present; the flag is 0 only when both
    // fractions are negligible.
    f[k] = xs[k] <= 1e-9 && ys[k] <= 1e-9 ? 0 : 1;
  }
  f[4] = f[5] = 0;

  std::array<double, 4> ks{}, dks{};
  SWCOEFTBL(d, f, request, pp, T, xs, ys, ks, dks);
  for (std::size_t k = 0; k < 4; ++k) {
    const int32_t c = positions[k];
    // A position beyond the end of x left both fractions at zero, so its flag is 0 and nothing is
    // written through it.
    if (f[k] != 1 || c < 1) continue;
    K[static_cast<std::size_t>(c - 1)] = ratio * ks[k];
    if (request > 1) dKdT[static_cast<std::size_t>(c - 1)] = ratio * dks[k];
  }
}

}  // namespace kvalfug
