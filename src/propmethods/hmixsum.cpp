// HMIXSUM and HMIXSUMR: the solid enthalpy of a range of components
// weighted by their mole fractions.
#include <array>

#include "addons/pkgenthcall.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcache.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

namespace {

// False, with h and dh missing, when the range holds components and the
// database has no solid enthalpy data for them.
bool sum(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& h, double& dh) {
  if (first <= last && !XPHASDATA(kXpSolidH)) {
    h = dh = kXpMissingValue;
    return false;
  }
  for (int32_t k = first; k <= last; ++k) {
    std::array<double, 1> v{}, dv{};
    XPCALC(kXpSolidH, XPSETNUMBER(kXpSolidH), 1, k, 1, 1, t, p, std::span(v), std::span(dv));
    const double xk = x[static_cast<std::size_t>(k - first)];
    h += xk * v[0];
    dh += xk * dv[0];
  }
  return true;
}

}  // namespace

void HMIXSUM(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& h, double& dh) {
  h = 0.0;
  dh = 0.0;
  double extra = 0.0;
  if (METHPACKAGE(METHODCODES.kvalue.code) == 1) {
    int32_t status = 0;
    addons::PKGENTHCALL(first, last, x, extra, status);
  }
  if (sum(first, last, t, p, x, h, dh)) h += extra;
}

void HMIXSUMR(int32_t first, int32_t last, double t, double p, std::span<const double> x, double& h, double& dh) {
  h = 0.0;
  dh = 0.0;
  sum(first, last, t, p, x, h, dh);
}

}  // namespace propmethods
