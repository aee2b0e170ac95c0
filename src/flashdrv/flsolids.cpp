// FLSOLIDSTRIP, FLSOLIDBACK and the solids scan of the flash driver.
#include "flashdrv/flsolids.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "flashdrv/flstream.h"
#include "numerics/vecnormchk.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"

namespace flashdrv {
namespace {

// The secondary current stream's record value k and composition c.
double rv2(int k) { return datamgr::dw(int64_t{simdb::srcurrent(1).real[0]} + k); }
double cv2(Comp c, int i) { return datamgr::dw(int64_t{simdb::srcurrent(1).real[static_cast<int>(c) - 1]} + i); }

bool hassolids() {
  return simdb::probdim(simdb::kPdSolidsSwitch1) != 0 || simdb::probdim(simdb::kPdSolidsSwitch2) != 0;
}

// Normalises composition c of the current stream over components 1..n.
void normalise(Comp c, int32_t n) {
  // The values pass through a vector because stream components count from 1 and the vector from 0;
  // entries above n keep their values.
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int32_t i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = cv(c, i);
  numerics::VECNORMCHK(n, v);
  for (int32_t i = 1; i <= n; ++i) setcv(c, i, v[static_cast<std::size_t>(i - 1)]);
}

}  // namespace

FlBounds flbounds() {
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  // Without solids b1, d1 and e1 start one past the last component, so with nc = 5 the loops
  // b1..e2 and d1..b2 run from 6 to 5, that is, not at all.
  FlBounds b{1, nc, nc + 1, nc + 1, nc + 1, nc, nc, simdb::probdim(simdb::kPdVapourCount),
             simdb::probdim(simdb::kPdLiquidCount)};
  if (b.ncx <= 0) b.ncx = nc;
  if (b.nca < b.ncx) b.nca = b.ncx;
  if (!hassolids()) return b;
  b.a1 = simdb::probdim(kPdFluidFirst);
  b.a2 = simdb::probdim(kPdFluidLast);
  b.b1 = simdb::probdim(kPdSolidCapable);
  b.d1 = simdb::probdim(kPdDissolving);
  b.e1 = simdb::probdim(kPdSolidOnly);
  b.b2 = simdb::probdim(kPdFluidCapableLast);
  return b;
}

FlSolids flsolidscan() {
  const FlBounds b = flbounds();
  FlSolids r;
  const double sf = rv(31);
  for (int32_t i = b.b1; i <= b.e2; ++i) {
    if (cv(Comp::S, i) > 0.0 || (i >= b.e1 && cv(Comp::Z, i) > 0.0)) r.solids = true;
  }
  for (int32_t i = b.d1; i <= b.b2; ++i) {
    const double z = cv(Comp::Z, i);
    // S is a fraction of the solid phase, so sf * s puts it on the stream's total: z = 0.2, sf =
    // 0.5 and s = 0.4 leave nothing fluid, while s = 0.3 leaves a quarter of z.
    if (z > 0.0 && std::fabs(z - sf * cv(Comp::S, i)) / z > 1e-6) r.mismatch = true;
  }
  if (!hassolids()) return r;
  // Assumed until a fluid amount is found, so a stream with every z at zero stays allsolid.
  r.allsolid = true;
  for (int32_t i = b.a1; i <= b.a2; ++i)
    if (cv(Comp::Z, i) > 0.0) r.allsolid = false;
  for (int32_t i = b.b1; i <= b.b2; ++i) {
    const double z = cv(Comp::Z, i);
    if (z > 0.0 && (z - sf * cv(Comp::S, i)) / z > 1e-6) r.allsolid = false;
  }
  return r;
}

void FLSOLIDSTRIP() {
  const FlBounds b = flbounds();
  // Both are read before R11 is overwritten below, since the amounts refer to the unstripped
  // total.
  const double total = rv(11), sf = rv(31);
  for (int32_t i = b.a1; i <= b.a2; ++i) setcv(Comp::Z, i, cv(Comp::Z, i) * total);
  // With total = 10, z = 0.3, sf = 0.2 and s = 0.5 the fluid share is 3 - 1 = 2; the clamp stops
  // rounding from leaving a negative amount.
  for (int32_t i = b.b1; i <= b.b2; ++i)
    setcv(Comp::Z, i, std::max(0.0, cv(Comp::Z, i) * total - total * sf * cv(Comp::S, i)));
  for (int32_t i = b.e1; i <= b.e2; ++i) setcv(Comp::Z, i, 0.0);
  double sum = 0.0;
  for (int32_t i = 1; i <= b.e2; ++i) sum += cv(Comp::Z, i);
  setrv(11, sum);
  normalise(Comp::Z, b.b2);
}

void FLSOLIDBACK(int32_t o, int32_t b, int32_t a) {
  const FlBounds d = flbounds();
  simdb::SRSET(b, 0);
  simdb::SRSETT(a);
  const int32_t nc = simdb::probdim(simdb::kPdVectorLength);
  for (Comp c : {Comp::Z, Comp::Y, Comp::X, Comp::S}) {
    if (c == Comp::S && !hassolids()) continue;
    for (int32_t i = 1; i <= nc; ++i) setcv(c, i, cv2(c, i));
  }
  const int32_t set = datamgr::iw(int64_t{simdb::srcurrent(1).int1} + 20);
  const int32_t state = datamgr::iw(int64_t{simdb::srcurrent(1).int1} + 8);
  iwd(20) = set;
  iwd(8) = state;
  simdb::SRSETT(o);
  simdb::SRSET(b, 0);
  // Ratio of the fluid total to b's own total, which must be set and nonzero beforehand: 8 over 10
  // turns a vapour fraction of 0.5 in o into 0.4 in b.
  const double r = rv2(11) / rv(11);
  for (int k : {19, 25, 14}) setrv(k, r * rv2(k));
  for (int32_t i = d.a1; i <= d.ncx; ++i) {
    setcv(Comp::X, i, cv2(Comp::X, i));
    setcv(Comp::Y, i, cv2(Comp::Y, i));
  }
  if (simdb::probdim(kPdLiquidRecompute) <= 0) return;
  // The fractions are read after their rescaling, so every term below is an amount on b's total.
  const double total = rv(11), sf = rv(31), lf = rv(25), vf = rv(19);
  for (int32_t i = d.a1; i <= d.a2; ++i) setcv(Comp::X, i, cv(Comp::X, i) * total * lf);
  // What is neither solid nor vapour is liquid; this replaces the x just copied from o.
  for (int32_t i = d.b1; i <= d.ncx; ++i)
    setcv(Comp::X, i,
          std::max(0.0, total * cv(Comp::Z, i) - total * sf * cv(Comp::S, i) - total * vf * cv(Comp::Y, i)));
  // Dissolving components have no vapour term; any that also lie within ncx are overwritten here,
  // so this loop must come second.
  for (int32_t i = d.d1; i <= d.b2; ++i)
    setcv(Comp::X, i, std::max(0.0, total * cv(Comp::Z, i) - total * sf * cv(Comp::S, i)));
  normalise(Comp::X, d.b2);
}

}  // namespace flashdrv
