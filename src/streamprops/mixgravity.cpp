// MIXGRAVITY and MIXGRAVLIST: mole averages, gravities and standard volumes
// of a mixture; MIXPOWERAVG: its bulk Watson characterization factor.
#include "streamprops/mixgravity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flashdrv/compintattr.h"
#include "propmethods/xpcomp.h"
#include "simdb/compids.h"
#include "simdb/probdims.h"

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

constexpr double kMissing = -1.5e35, kMissingBelow = -1e35;

double amount(std::span<const double> n, int32_t i) { return n[static_cast<std::size_t>(i - 1)]; }

// Molar volume factor MW / SG of a component (standard volume x 999.014).
double mwsg(int32_t i) { return propmethods::compconst(kSecMw, i) / propmethods::compconst(kSecSg, i); }


// The run of positions first..last for a range-for (empty when last < first).
struct Run {
  struct It {
    int32_t i;
    int32_t operator*() const { return i; }
    It& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const It& o) const { return i != o.i; }
  };
  int32_t first, last;
  It begin() const { return {first}; }
  It end() const { return {std::max(first, last + 1)}; }
};

// The sums of MIXGRAVITY and MIXGRAVLIST over the components at the
// positions pos (internal positions from 1), with the excluded component at
// position xpos (0 when it does not count); clip holds negative amounts at
// 0, raw leaves VX and VA as sums. The positions are any range of them (a
// list, or a run of numbers that needs no list).
template <class Positions>
void mixsums(int32_t mode, const Positions& pos, int32_t xpos, std::span<const double> n, bool clip, bool raw,
             double& vx, double& va, double& ax, double& aa) {
  vx = va = ax = aa = 0.0;
  const bool inrange = xpos >= 1;
  const double nx = inrange ? amount(n, xpos) : 0.0;
  const auto held = [&](int32_t i) { return clip ? std::max(amount(n, i), 0.0) : amount(n, i); };
  if (mode == kMgPlain) {
    for (int32_t i : pos) aa += amount(n, i);
    ax = inrange ? std::max(aa - nx, 0.0) : aa;
    vx = va = 1.0;
    return;
  }
  if (mode == kMgGravity || mode == kMgDensity || mode == kMgApi) {
    double mass = 0.0, vol = 0.0;
    for (int32_t i : pos) {
      const double m = amount(n, i) * propmethods::compconst(kSecMw, i);
      const double mc = clip ? std::max(m, 0.0) : m;
      mass += mc;
      vol += mc / propmethods::compconst(kSecSg, i);
    }
    va = vol > 0.0 ? mass / vol : 0.0;
    vx = va;
    if (inrange) {
      const double m = nx * propmethods::compconst(kSecMw, xpos);
      const double mx = clip ? std::max(m, 0.0) : m;
      const double den = vol - mx / propmethods::compconst(kSecSg, xpos);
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
  for (int32_t i : pos) {
    const double a = held(i);
    aa += a;
    if (a != 0.0) va += a * value(i);
  }
  ax = aa;
  vx = va;
  if (inrange) {
    ax = std::max(aa - nx, 0.0);
    vx = std::max(va - (nx != 0.0 ? nx * value(xpos) : 0.0), 0.0);
  }
  if (mode == kMgStdVolume) {
    vx /= kMgWaterDensity;
    va /= kMgWaterDensity;
  }
  if (raw) return;
  if (ax > 0.0) vx /= ax;
  if (aa > 0.0) va /= aa;
}

// The internal position of a component number (0 when no list holds it).
int32_t listpos(int32_t number) {
  int32_t list = 0, position = 0;
  simdb::COMPLISTPOS(number, list, position);
  if (list == 2) return simdb::probdim(simdb::kPdVectorLength) + position;
  return list == 1 ? position : 0;
}

}  // namespace

void MIXGRAVITY(int32_t mode, int32_t first, int32_t last, int32_t excluded, std::span<const double> n, double& vx,
                double& va, double& ax, double& aa) {
  const int32_t xpos = excluded >= first && excluded <= last && excluded >= 1 ? excluded : 0;
  mixsums(mode, Run{first, last}, xpos, n, true, false, vx, va, ax, aa);
}

void MIXGRAVLIST(int32_t mode, int32_t first, int32_t last, int32_t excluded, std::span<const double> n, double& vx,
                 double& va, double& ax, double& aa, double& ab, int32_t rawsums, int32_t listflag) {
  const int32_t ntotal = simdb::probdim(simdb::kPdComponents);
  std::vector<int32_t> pos;
  ab = 0.0;
  for (int32_t i = first; i <= last; ++i) {
    const int32_t p = listflag == 1 ? listpos(i) : i;
    if (p < 1) continue;
    if (p > ntotal) {
      if (mode == kMgMolWeight) ab += amount(n, p);
      continue;
    }
    pos.push_back(p);
  }
  // The range test of the excluded component on the numbers the range names.
  const int32_t xnum = listflag == 1 ? flashdrv::COMPINTATTR(excluded, 1) : excluded;
  const int32_t xpos = excluded >= 1 && excluded <= ntotal && xnum >= first && xnum <= last ? excluded : 0;
  mixsums(mode, pos, xpos, n, false, rawsums == 1, vx, va, ax, aa);
  if (rawsums == 1) ax = aa = ab = 1.0;
}

double MIXPOWERAVG(int32_t first, int32_t last, int32_t excluded, std::span<const double> n) {
  const auto tb = [](int32_t i) { return propmethods::compconst(kSecTb, i); };
  const auto sg = [](int32_t i) { return propmethods::compconst(kSecSg, i); };
  const auto mw = [](int32_t i) { return propmethods::compconst(kSecMw, i); };
  double total = 0.0;
  for (int32_t i = first; i <= last; ++i) {
    const double a = amount(n, i);
    if (a > 0.0 && (tb(i) < kMissingBelow || sg(i) < kMissingBelow)) return kMissing;
    total += a;
  }
  double scale = 1.0, d = 0.0, num = 0.0;
  if (excluded < first || excluded > last || excluded < 1) {
    if (total <= 0.0) return 0.0;
  } else {
    const double nx = amount(n, excluded);
    if (total - nx <= 0.0) return 0.0;
    scale = total / (total - nx);
    // The excluded component's term leaves both sums again below.
    d = -(scale * nx * mw(excluded));
    num = d * std::cbrt(1.8 * tb(excluded)) / sg(excluded);
  }
  for (int32_t i = first; i <= last; ++i) {
    const double a = amount(n, i);
    if (a <= 0.0) continue;
    const double w = scale * a * mw(i);
    d += w;
    num += w * std::cbrt(1.8 * tb(i)) / sg(i);
  }
  return num / d;
}

}  // namespace streamprops
