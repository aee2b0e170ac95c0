// TMVIRHOC: Z, dZ/dT and the departures of the Hayden-O'Connell virial vapour.
#include "kvalfug/tmvirhoc.h"

#include <cmath>
#include <cstddef>

#include "datamgr/textutil.h"
#include "kvalfug/kvbadinput.h"

namespace kvalfug {

namespace {

// Turns the virial coefficients and fugacity results of TMHOCPHI into Z and the departure
// functions of a vapour. Input is checked first, then the caller's parea and work are cut into
// blocks that TMHOCPHI fills and the later sums read back. A nonzero status ends the work with
// zero results. Otherwise the mixture takes either the plain virial formulas or, if associating,
// sums over monomers and dimers, with higher levels building on lower ones.
constexpr const char* kName = "TMVIRHOC";

// Place of pair (i, i) in the packed lower triangle: i = 0, 1, 2 gives 0, 2, 5.
std::size_t own(int i) { return static_cast<std::size_t>(i * (i + 1) / 2 + i); }  // from 0

}  // namespace

void TMVIRHOC(std::span<const double> data, int32_t level, int32_t recompute, int32_t nc, double p, double t,
              std::span<const double> y, VirHocOut& out, std::span<double> parea, std::span<double> work) {
  if (nc < 1) KVFATAL(kName, "COMPONENT COUNT BELOW 1");
  KVCHECKPOS(kName, "TEMPERATURE", t);
  KVCHECKPOS(kName, "PRESSURE", p);
  if (level < 1 || level > 4) KVFATAL(kName, "LEVEL OUTSIDE 1 TO 4");
  const auto n = static_cast<std::size_t>(nc), np = n * (n + 1) / 2;
  // Sizes come first, because the loop and the subspan cuts below rely on them. For nc = 2, np is
  // 3, so data needs 11 values, parea 23 and work 33.
  if (data.size() < np + 4 * n || y.size() < n || parea.size() < 7 * np + n || work.size() < 7 * np + 6 * n ||
      out.lnphi.size() < n || (level >= 2 && out.dlnphidt.size() < n)) {
    KVFATAL(kName, "METHOD DATA, COMPOSITION, WORK OR RESULT VECTORS TOO SHORT");
  }
  for (std::size_t k = 0; k < np + 4 * n; ++k) {
    if (!std::isfinite(data[k])) KVFATAL(kName, "METHOD DATA HOLD A VALUE THAT IS NOT A NUMBER");
  }
  KVCHECKCOMP(kName, y.first(n));
  const HocInput in{.mu = data.subspan(np, n), .pc = data.subspan(np + n, n), .rd = data.subspan(np + 2 * n, n),
                    .tc = data.subspan(np + 3 * n, n), .eta = data.first(np)};
  for (std::size_t i = 0; i < n; ++i) {
    KVCHECKPOS(kName, "CRITICAL TEMPERATURE", in.tc[i]);
    KVCHECKPOS(kName, "CRITICAL PRESSURE", in.pc[i]);
  }
  const auto cut = [](std::span<double> v, std::size_t block, std::size_t len) { return v.subspan(block * len, len); };
  const HocB b{cut(parea, 0, np), cut(parea, 1, np), cut(parea, 2, np), cut(parea, 3, np), cut(parea, 4, np),
               cut(parea, 5, np)};
  const HocParams par{cut(work, 0, np), cut(work, 1, np), cut(work, 2, np), cut(work, 3, np), cut(work, 4, np),
                      cut(work, 5, np), cut(work, 6, np)};
  const std::span<double> pcw = work.subspan(7 * np, 6 * n);
  // The association flag follows from eta before the call.
  int32_t assoc = 0;
  // One strongly associating pair is enough to put the whole mixture on the chemical path.
  for (std::size_t k = 0; k < np; ++k) {
    if (in.eta[k] >= 4.49) assoc = 1;
  }
  const bool associating = assoc != 0;
  HocPhiOut ph;
  ph.k = cut(parea, 6, np);
  ph.lnphi = out.lnphi;
  ph.dlnphidt = level >= 2 ? out.dlnphidt : std::span<double>{};
  ph.dlnphidp = level >= 3 ? out.dlnphidp : std::span<double>{};
  ph.dlnphidn = level >= 3 ? out.dlnphidn : std::span<double>{};
  ph.z = parea.subspan(7 * np, n);
  ph.s = cut(pcw, 0, n);
  ph.zprev = cut(pcw, 1, n);
  ph.dzdt = cut(pcw, 4, n);  // v, read at level 3
  ph.d2zdt2 = cut(pcw, 5, n);
  TMHOCPHI(in, b, level, recompute, assoc, static_cast<int32_t>(np), nc, p, t, y, par, ph);
  out.status = ph.status;
  // q is the ideal-gas density in kmol/m3, about 0.0409 at 298.15 K and 101.325 kPa, so B q is
  // dimensionless.
  const double rt = kRgas * t, q = p / rt, qt = q / t;
  if (out.status != 0) {
    out.z = 0.0;
    if (level >= 2) out.dzdt = out.hr = out.sr = 0.0;
    if (level >= 3) out.cpr = out.cvr = out.cpmcv = 0.0;
    return;
  }
  const double bm = ph.bmix, b1 = ph.tdbmix, b2 = ph.t2d2bmix;
  if (!associating) {
    out.zt = 1.0;
    out.z = 1.0 + bm * q;
    if (level >= 2) {
      out.hr = (bm - b1) * q;
      out.sr = -b1 * q + std::log(101.325 / p);
      // Z - 1 = B q and q falls as 1/T, so dZ/dT = (T B' q - B q)/T.
      out.dzdt = (1.0 - out.z + b1 * q) / t;
    }
    if (level >= 3) {
      out.cpr = -b2 * q;
      out.cvr = -q * (b2 + 2.0 * b1 + b1 * b1 * q);
      // Equals (1 + b1 q)^2, which is 1 + cpr - cvr: b1 q = 0.05 gives 1.1025.
      out.cpmcv = 1.0 + q * (2.0 * b1 + b1 * b1 * q);
    }
    if (level >= 4) out.zm1p = (out.z - 1.0) / p;
    return;
  }
  const double zt = ph.rsigma, dzt = ph.drsigmadt;
  out.zt = zt;
  out.z = zt * (1.0 + bm * q);
  if (level < 2) return;
  // Product rule on zt (1 + B q), where zt varies with temperature too.
  out.dzdt = dzt * (1.0 + bm * q) + qt * zt * (b1 - bm);
  const std::span<const double> e1 = b.b, e2 = b.bd, e3 = b.tdb, e4 = b.tdbd, e5 = b.t2d2b, e6 = b.t2d2bd, e7 = ph.k;
  const std::span<const double> z = ph.z, v = ph.dzdt;
  double acc1 = 0.0, g = 0.0, accx = 0.0, accs = 0.0;
  for (int i = 0; i < nc; ++i) {
    acc1 += z[i] * (e1[own(i)] - e3[own(i)]);
    g += y[i] * out.lnphi[i];
  }
  std::size_t k = 0;
  for (int i = 0; i < nc; ++i) {
    for (int j = 0; j <= i; ++j, ++k) {
      // w weights the dimer of i and j by z_i z_j K_ij. r is T dB/dT over B for the bd
      // coefficient, so 1 - r carries the heat of dimerisation.
      const double w = z[i] * z[j] * e7[k], r = e4[k] / e2[k];
      accx += w * (1.0 - r);
      accs += w * (e1[k] - e3[k]);
    }
  }
  const double x = q * (accs + acc1) - accx;
  out.hr = zt * x;
  // Entropy follows from S = (H - G)/T, with g, the y-weighted sum of ln phi, as G/RT.
  out.sr = out.hr - g + std::log(101.325 / p);
  if (level < 3) return;
  double nn = 0.0, uu = 0.0, ss = 0.0;
  k = 0;
  for (int i = 0; i < nc; ++i) {
    for (int j = 0; j <= i; ++j, ++k) {
      const std::size_t ii = own(i), jj = own(j);
      const double w = z[i] * z[j] * e7[k], r = e4[k] / e2[k];
      // a is dK_ij/dT: the first term comes from bd/T, the second from the exponential of q (B_ii
      // + B_jj - B_ij).
      const double a = e7[k] * ((r - 1.0) / t + qt * ((e1[k] - e1[ii] - e1[jj]) - (e3[k] - e3[ii] - e3[jj])));
      // m is dw/dT, with v holding dz/dT.
      const double m = a * z[i] * z[j] + e7[k] * (z[i] * v[j] + v[i] * z[j]);
      if (datamgr::FUZZYCMP(w, 0.0) != 0) {
        nn += -w * e6[k] / e2[k] + w * (r - 1.0) * r + m * t * (1.0 - r);
        uu += -w * e5[k] + m * t * (e1[k] - e3[k]);
      }
    }
  }
  for (int i = 0; i < nc; ++i) ss += -z[i] * e5[own(i)] + t * v[i] * (e1[own(i)] - e3[own(i)]);
  // CpR/R is d(T HR/RT)/dT. In T dx/dT the falling q yields -q (accs + acc1), which cancels the
  // same term in x and leaves -accx; nn is T d(accx)/dT.
  out.cpr = zt * (q * (uu + ss) - accx - nn) + x * t * dzt;
  out.cvr = 0.0;
  out.cpmcv = out.cpr + 1.0;
}

}  // namespace kvalfug
