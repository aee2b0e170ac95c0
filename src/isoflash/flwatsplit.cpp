// FLWATSPLIT: the phase split with free water at water saturation.
#include <algorithm>
#include <cmath>
#include <limits>

#include "isoflash/flsplit.h"
#include "propmethods/thsethead.h"
#include "simdb/flashtol.h"

namespace isoflash {

// With ifixlw 2 the total liquid and vapour are given and fliqhc follows; otherwise fliqhc is
// given and the other two follow. The free water must be settled first, since both the phase
// amounts and the water left to dissolve depend on it.
void FLWATSPLIT(int32_t /*ncomp*/, int32_t n, int32_t ifixlw, double zwater, double& ftotlq, double& fliqhc,
                double& fwater, double& fvapor, double& gflsh, std::span<const double> z, std::span<double> x,
                std::span<double> y, std::span<const double> k) {
  const propmethods::ThSetHead& h = propmethods::THSETHEAD;
  const int32_t w = h.fwpos;
  const double xwd = h.xwsol, ywd = h.kwpure, all = simdb::flashtol(10);
  const double kw = w > 0 ? k[static_cast<std::size_t>(w - 1)] : 0.0;
  // The residual is the material balance unless the water decides it.
  bool balance = true;
  if (w == 0) {
    fwater = 0.0;
  } else if (xwd > all && zwater > all) {
    // All or nothing for now; the limits on the total liquid below cut the 1 back.
    fwater = kw <= 1.0 ? 1.0 : 0.0;
  } else if (ifixlw == 2 && fwater > 0.0 && fliqhc == 0.0) {
    balance = false;
  } else {
    const double l = ifixlw == 2 ? ftotlq : fliqhc;
    const double a = ifixlw == 2 ? 1.0 - xwd : 1.0 - ywd;
    const double b = ifixlw == 2 ? fvapor : 1.0 - l;
    // The water fraction the hydrocarbon liquid would hold without free water.
    const double den = b * kw + l;
    // An infinite value sends feed water with no phase to hold it on to the balance below.
    const double xhc = den > 0.0 ? zwater / den : (zwater > 0.0 ? std::numeric_limits<double>::infinity() : 0.0);
    // Free water displaces vapour, or liquid when ifixlw is 2, hence the division by a. With l
    // 0.5, ywd 0.02, xwd 0 and zwater 0.1 it is 0.09 / 0.98 = 0.0918.
    fwater = a <= 0.0 || xhc <= xwd ? 0.0 : (zwater - (ywd * b + xwd * l)) / a;
  }
  if (ifixlw == 2) {
    if (zwater <= all) {
      gflsh = ftotlq - fwater;
    } else {
      balance = false;
      gflsh = kw - 1.0;
    }
    if (ftotlq < fwater) {
      // The residual formed before the cut stays.
      if (ftotlq > 0.0) balance = false;
      fwater = ftotlq;
    }
    fliqhc = std::max(0.0, 1.0 - fvapor - fwater);
  } else {
    gflsh = 0.0;
    ftotlq = fliqhc + fwater;
    if (ftotlq > 1.0) {
      ftotlq = 1.0;
      // No vapour is left, so water is balanced over two liquids: zwater 0.208 and xwd 0.01 give
      // 0.198 / 0.99 = 0.2.
      if (fwater != 0.0) fwater = xwd >= 1.0 ? 1.0 : (zwater - xwd) / (1.0 - xwd);
      if (ifixlw == 0) {
        fliqhc = 1.0 - fwater;
      } else {
        // A fixed fliqhc wins over that balance.
        fwater = 1.0 - fliqhc;
      }
    }
    fvapor = 1.0 - ftotlq;
  }
  if (fvapor != 0.0 || fliqhc != 0.0) {
    const double klo = simdb::flashtol(12), khi = simdb::flashtol(13);
    double sx = 0.0, sy = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      // The water that is not free is dissolved in the two phases.
      const double zi = i + 1 == w ? std::max(0.0, zwater - fwater) : z[i];
      if (zi > 0.0) {
        const double kk = std::clamp(k[i], klo, khi);
        // The floor guards against division by zero.
        x[i] = zi / std::max(kk * fvapor + fliqhc, 1e-10);
        y[i] = kk * x[i];
      } else {
        x[i] = y[i] = 0.0;
      }
      sx += x[i];
      sy += y[i];
    }
    // The sums of x and y agree at the solution.
    if (balance) gflsh = sy - sx;
    gflsh = std::clamp(gflsh, -1e30, 1e30);
  } else if (fwater != 0.0) {
    gflsh = (kw - 1.0) * zwater / fwater;
  }
}

}  // namespace isoflash
