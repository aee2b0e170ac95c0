// FLASC1: one update of the K-values of a two-phase split: a substitution
// step on the fugacity coefficients or a Newton step on ln K.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "isoflash/flhist.h"
#include "isoflash/fltwophase.h"
#include "kvalfug/flcalc.h"
#include "kvalfug/fvcalc.h"
#include "kvalfug/kwork.h"
#include "numerics/linin.h"
#include "platform/units.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methoddata.h"

namespace isoflash {

namespace {

using propmethods::METHODDATA;

constexpr double kStep = 7.0;  // the largest change of ln K in one update

// The composition derivatives n d ln phi_i/dn_j of the phase just
// evaluated, from work vector `vec` (columns of nc) into m; false when the
// vector holds fewer than nc x nc values.
bool derivatives(int vec, int32_t nc, std::span<double> m) {
  const propmethods::RealVec w = kvalfug::kwork(vec);
  const auto nn = static_cast<std::size_t>(nc) * static_cast<std::size_t>(nc);
  if (w.size() < nn) return false;
  for (std::size_t k = 0; k < nn; ++k) m[k] = w.get(k);
  return true;
}

// The kind of the K-value method: 3 an equation of state, 4 an activity
// method, 0 any other.
int kind() {
  const int32_t code = propmethods::METHODCODES.kvalue.code;
  if (code / 100 == 1) return 3;
  return propmethods::ISACTMETH(code) ? 4 : 0;
}

}  // namespace

void FLASC1(const FlasC1Call& c) {
  const int32_t n = c.nc;
  const auto un = static_cast<std::size_t>(n);
  if (c.print > 2) {
    platform::write_record(c.unit, "");
    platform::write_record(c.unit, " ENTERED FLASC1");
  }
  c.ierr = 0;
  const bool newton = c.mode == 2;
  // d = K teta + 1 - teta, 1e-30 at a pole.
  const auto den = [&c](std::size_t i) {
    const double d = c.k[i] * c.teta + 1.0 - c.teta;
    return d == 0.0 ? 1e-30 : d;
  };
  // The split of z at teta: x and, for the Newton step, S = sum z (K - 1)^2/d^2
  // (d = K teta + 1 - teta), the slope of the Rachford-Rice function, whose
  // ratio to z K/d^2 is the change of teta with ln K (argument 13).
  double s = 0.0;
  for (std::size_t i = 0; i < un; ++i) {
    const double dd = den(i);
    c.x[i] = c.z[i] / dd;
    s += c.z[i] * (c.k[i] - 1.0) * (c.k[i] - 1.0) / (dd * dd);
  }
  double zf = 0.0;
  int32_t status = 0, numder = 0;
  const int32_t kopt = newton ? 100 : 0;
  // Liquid.
  METHODDATA.iseudi = 0;
  kvalfug::FLCALC(n, c.x, c.lnphi, c.t, c.p, zf, kopt, c.flags, 0, status, numder);
  if (status > 0) {
    // Fugacity coefficients that are not to be used: no update.
    c.ierr = 1;
    return;
  }
  std::copy_n(c.lnphi.begin(), un, c.dlnf.begin());
  const int k = kind();
  // A method of another kind leaves no composition derivatives to assemble
  // a Newton step from: the step is a substitution, as for a pseudo root.
  if (k == 0 && newton && c.print > 0)
    platform::write_record(c.unit, " FLASC1 - K-VALUE METHOD WITHOUT DERIVATIVES - SUBSTITUTION STEP");
  // Without derivatives of a true liquid root the step is a substitution.
  if (k == 0 || (k == 3 && METHODDATA.iseudl == 0) || !newton ||
      !derivatives(k == 4 ? kvalfug::kDlnGamX : kvalfug::kDlnPhiLX, n, c.m14))
    c.mode = 1;
  if (c.mode == 2) {
    // Row sums r_i = sum_j D(i, j) x_j (K_j - 1)/d_j; the columns of the
    // liquid's share -teta D(i, j) y_j/d_j, with y_j/d_j = K_j x_j^2/z_j.
    for (std::size_t i = 0; i < un; ++i) {
      double r = 0.0;
      for (std::size_t j = 0; j < un; ++j) {
        r += c.m14[j * un + i] * c.x[j] * (c.k[j] - 1.0) / den(j);
      }
      c.r[i] = r;
    }
    for (std::size_t j = 0; j < un; ++j) {
      const double yd = c.k[j] * c.x[j] / den(j);
      c.c[j] = s > 0.0 ? yd / s : 0.0;
      for (std::size_t i = 0; i < un; ++i) c.m16[j * un + i] = -c.teta * c.m14[j * un + i] * yd;
    }
  }
  // Vapour.
  METHODDATA.iseudi = 0;
  kvalfug::FVCALC(n, c.y, c.lnphi, c.t, c.p, zf, kopt, c.flags, 0, status, numder);
  if (status > 0) {
    c.ierr = 1;
    return;
  }
  if (METHODDATA.iseudv == 0 || c.mode == 1 || !derivatives(kvalfug::kDlnPhiVY, n, c.m14)) {
    for (std::size_t i = 0; i < un; ++i) c.dlnf[i] -= c.lnphi[i];
    c.mode = 1;
  } else {
    const std::span<double> rhs = c.m16.subspan(un * un, un);
    for (std::size_t i = 0; i < un; ++i) {
      rhs[i] = std::log(c.k[i]) + c.lnphi[i] - c.dlnf[i];
      c.l[i] = c.z[i] - c.teta * c.k[i] * c.x[i];
      double r = 0.0;
      for (std::size_t j = 0; j < un; ++j) {
        r += c.m14[j * un + i] * c.k[j] * c.x[j] * (c.k[j] - 1.0) / den(j);
      }
      c.r[i] -= r;
    }
    // The Jacobian J of g = ln K + ln phi(V) - ln phi(L) in ln K:
    // J(i, j) = delta(i, j) + (y_j/d_j)((1 - teta) DV(i, j) + teta DL(i, j))
    // + r_i dteta/dlnK_j; the system holds -J, so that -J dlnK = g.
    for (std::size_t j = 0; j < un; ++j) {
      const double yd = c.k[j] * c.x[j] / den(j);
      for (std::size_t i = 0; i < un; ++i) {
        double& a = c.m16[j * un + i];
        a -= (1.0 - c.teta) * c.m14[j * un + i] * yd + c.c[j] * c.r[i];
        if (i == j) a -= 1.0;
      }
    }
    double det = 0.0;
    numerics::LININ(n, 1, n, c.m16, det, c.iperm, c.print, c.unit, c.ierr);
    if (c.ierr != 0) return;
  }
  for (std::size_t i = 0; i < un; ++i) {
    if (c.mode == 2) {
      c.k[i] *= std::exp(std::clamp(c.m16[un * un + i], -kStep, kStep));
    } else {
      c.k[i] = std::exp(std::clamp(c.dlnf[i], -kStep, kStep));
    }
  }
  if (c.print > 1) {
    char line[96];
    std::snprintf(line, sizeof line, " LEAVING FLASC1 - KXITER=%4d   TETA=%20.12G", c.kxiter, c.teta);
    platform::write_record(c.unit, line);
  }
}

}  // namespace isoflash
