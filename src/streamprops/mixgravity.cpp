// MIXGRAVITY: mole averages, gravities and standard volumes of a mixture.
#include "streamprops/mixgravity.h"

#include <algorithm>

#include "propmethods/xpcomp.h"

namespace streamprops {

namespace {

// REAL sectors of the component block.
constexpr int kSecMw = 1, kSecSg = 2, kSecTb = 3, kSecTc = 5, kSecPc = 6, kSecZc = 8, kSecOmega = 9;

int column(int32_t mode) {
  switch (mode) {
    case kMgMolWeight: return kSecMw;
    case kMgTc: return kSecTc;
    case kMgPc: return kSecPc;
    case kMgZc: return kSecZc;
    case kMgOmega: return kSecOmega;
    case kMgTb: return kSecTb;
    default: return 0;
  }
}

double amount(std::span<const double> n, int32_t i) { return n[static_cast<std::size_t>(i - 1)]; }

// Molar volume factor MW / SG of a component (standard volume x 999.014).
double mwsg(int32_t i) { return propmethods::compconst(kSecMw, i) / propmethods::compconst(kSecSg, i); }

}  // namespace

void MIXGRAVITY(int32_t mode, int32_t first, int32_t last, int32_t excluded, std::span<const double> n, double& vx,
                double& va, double& ax, double& aa) {
  vx = va = ax = aa = 0.0;
  const bool inrange = excluded >= first && excluded <= last && excluded >= 1;
  const double nx = inrange ? amount(n, excluded) : 0.0;
  if (mode == kMgPlain) {
    for (int32_t i = first; i <= last; ++i) aa += amount(n, i);
    ax = inrange ? std::max(aa - nx, 0.0) : aa;
    vx = va = 1.0;
    return;
  }
  if (mode == kMgGravity || mode == kMgDensity || mode == kMgApi) {
    double mass = 0.0, vol = 0.0;
    for (int32_t i = first; i <= last; ++i) {
      const double m = std::max(amount(n, i) * propmethods::compconst(kSecMw, i), 0.0);
      mass += m;
      vol += m / propmethods::compconst(kSecSg, i);
    }
    va = vol > 0.0 ? mass / vol : 0.0;
    vx = va;
    if (inrange) {
      const double mx = std::max(nx * propmethods::compconst(kSecMw, excluded), 0.0);
      const double den = vol - mx / propmethods::compconst(kSecSg, excluded);
      vx = den > 0.0 ? (mass - mx) / den : 0.0;
    }
    if (mode == kMgDensity) {
      vx *= kMgWaterDensity;
      va *= kMgWaterDensity;
    } else if (mode == kMgApi) {
      for (double* v : {&vx, &va})
        if (*v > 0.0) *v = 141.5 / *v - 131.5;
    }
    ax = aa = 1.0;
    return;
  }
  const int col = column(mode);
  if (col == 0 && mode != kMgStdVolume) return;
  auto value = [&](int32_t i) { return mode == kMgStdVolume ? mwsg(i) : propmethods::compconst(col, i); };
  for (int32_t i = first; i <= last; ++i) {
    const double a = std::max(amount(n, i), 0.0);
    aa += a;
    if (a > 0.0) va += a * value(i);
  }
  ax = aa;
  vx = va;
  if (inrange) {
    ax = std::max(aa - nx, 0.0);
    vx = std::max(va - (nx != 0.0 ? nx * value(excluded) : 0.0), 0.0);
  }
  if (mode == kMgStdVolume) {
    vx /= kMgWaterDensity;
    va /= kMgWaterDensity;
  }
  if (ax > 0.0) vx /= ax;
  if (aa > 0.0) va /= aa;
}

}  // namespace streamprops
