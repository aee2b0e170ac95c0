// TMDIMER: ln phi, Z and the departures of the vapour-dimerisation method.
#include "kvalfug/tmdimer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmdimersolve.h"

namespace kvalfug {

namespace {

constexpr const char* kName = "TMDIMER";
constexpr double kLog10KMax = 248.0;  // log10 of the largest constant over 101.325

// p counts through the packed upper triangle in the order PACKEDINDEX assumes. With A = -3 and B =
// 1000 at 500 K the exponent is -1 and the constant 10.1325.
void constants(double t, int32_t nc, std::span<const double> a, std::span<const double> b, std::span<double> k) {
  std::size_t p = 0;
  for (int32_t i = 1; i <= nc; ++i) {
    for (int32_t j = i; j <= nc; ++j, ++p) {
      // A constant above 1e250 (a dimerising pair a few kelvin above 0) is
      // held there: the pair is wholly dimerised to the solver's tolerance
      // either way, and the solver's products of it and P stay finite.
      k[p] = (std::fabs(a[p]) < 1e-30 && std::fabs(b[p]) < 1e-30)
                 ? 0.0
                 : 101.325 * std::pow(10.0, std::min(a[p] + b[p] / t, kLog10KMax));
    }
  }
  // The cross rule needs a second pass: K_jj is packed after K_ij, so it is not yet set when the
  // first loop reaches the pair. Self constants of 4 and 9 give 12; if either is 0 the cross pair
  // stays at 0.
  for (int32_t i = 1; i <= nc; ++i) {
    for (int32_t j = i + 1; j <= nc; ++j) {
      double& kij = k[static_cast<std::size_t>(PACKEDINDEX(i, j, nc) - 1)];
      if (kij < 1e-30) {
        // The square roots apart: the product of two large constants overflows.
        kij = 2.0 * std::sqrt(k[static_cast<std::size_t>(PACKEDINDEX(i, i, nc) - 1)]) *
              std::sqrt(k[static_cast<std::size_t>(PACKEDINDEX(j, j, nc) - 1)]);
      }
    }
  }
}

}  // namespace

void TMDIMER(double t, double p, int32_t method, int32_t nc, std::span<const double> y, std::span<int32_t> iw,
             std::span<double> w, std::span<const double> a, std::span<const double> b, int32_t level,
             DimerOut& out) {
  if (nc < 1) KVFATAL(kName, "COMPONENT COUNT BELOW 1");
  KVCHECKPOS(kName, "TEMPERATURE", t);
  KVCHECKPOS(kName, "PRESSURE", p);
  if (level < 1 || level > 3) KVFATAL(kName, "LEVEL OUTSIDE 1 TO 3");
  const auto n = static_cast<std::size_t>(nc), np = n * (n + 1) / 2;
  if (y.size() < n || a.size() < np || b.size() < np || iw.size() < 2 * n || w.size() < np + 4 * n + n * n ||
      out.lnphi.size() < n || (level >= 2 && out.dlnphidt.size() < n)) {
    KVFATAL(kName, "COMPOSITION, DATA, WORK OR RESULT VECTORS TOO SHORT");
  }
  KVCHECKCOMP(kName, y.first(n));
  for (std::size_t q = 0; q < np; ++q) {
    if (!std::isfinite(a[q]) || !std::isfinite(b[q])) KVFATAL(kName, "DIMERISATION COEFFICIENTS NOT FINITE");
  }
  // w is cut into constants, solver work, then phi at the raised and at the lowered temperature.
  // For two components that is 3 + 8 + 2 + 2 = 15 values.
  std::span<double> k = w.first(np), solver = w.subspan(np, 2 * n + n * n);
  std::span<double> phip = w.subspan(np + 2 * n + n * n, n), phim = w.subspan(np + 3 * n + n * n, n);
  std::vector<double> ys(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));  // the solver normalises its copy
  // The constants are rebuilt for each solution because they depend on the temperature. ys is
  // normalised in place, so the sums below use normalised fractions.
  const auto solve = [&](double tt, double pp, std::span<double> phi, double& z) {
    constants(tt, nc, a, b, k);
    TMDIMERSPLIT(pp, method, nc, ys, k, phi, z, iw, solver);
  };
  // out.lnphi holds phi itself, not its logarithm, until the last loop; the differences below
  // divide by phi[i].
  std::span<double> phi = out.lnphi;
  solve(t, p, phi, out.z);
  if (level >= 2) {
    const double dt = 0.005 * t, dp = 0.005 * p;
    double zp = 0.0, zm = 0.0;
    solve(t + dt, p, phip, zp);
    solve(t - dt, p, phim, zm);
    double sg = 0.0, sh = 0.0, slnphi = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      // g is d ln phi/dT as phi'/phi, and h is d2 ln phi/dT2 as phi''/phi - g^2.
      const double g = (phip[i] - phim[i]) / (2.0 * dt) / phi[i];
      const double h = (((phip[i] - phi[i]) / dt - (phi[i] - phim[i]) / dt) / dt) / phi[i] - g * g;
      out.dlnphidt[i] = g;
      sg += ys[i] * g;
      sh += ys[i] * h;
      slnphi += ys[i] * std::log(phi[i]);
    }
    // HR/RT = -T sum(y d ln phi/dT), and SR/R follows as HR/RT - GR/RT with GR/RT = sum(y ln phi).
    out.hr = -t * sg;
    out.sr = out.hr - slnphi + std::log(101.325 / p);
    if (level >= 3) {
      // This is the T derivative of T HR/RT = -T^2 sg.
      out.cpr = -2.0 * t * sg - t * t * sh;
      const double dzdt = (zp - zm) / (2.0 * dt);
      double zpp = 0.0;
      // phip can be overwritten here because the loop above has finished with it. The pressure
      // step is taken at T - dT, so that zm serves as its base point.
      solve(t - dt, p + dp, phip, zpp);
      const double dzdp = (zpp - zm) / dp, tm = t - dt;
      // aa is (dv/dT)/v and bb is -(dv/dP)/v, both at T - dT. With Z constant at 1 they are 1/T
      // and 1/P, and (Cp - Cv)/R comes out as 1.
      const double aa = 1.0 / tm + dzdt / zm, bb = 1.0 / p - dzdp / zm;
      out.cpmcv = (aa * tm) * (aa * tm) * zm / (p * bb);
      out.cvr = out.cpr + 1.0 - out.cpmcv;
    }
  }
  for (std::size_t i = 0; i < n; ++i) out.lnphi[i] = std::log(phi[i]);
}

}  // namespace kvalfug
