// SPROPGEN and SPROPUSER: a generic or user special property of a
// composition by its entry in the loaded method set.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "datamgr/coremem.h"
#include "simdb/probdims.h"
#include "streamprops/spblend.h"
#include "streamprops/spcorrseam.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"
#include "streamprops/spvisc.h"

namespace streamprops {

namespace {

struct Entry {
  int32_t basis = 0, notlinear = 0, method = 0, data = 0, data2 = 0;
  double r1 = 0.0, r2 = 0.0;
};

// A composition the routines can take: nc values, each a finite number.
// A value is infinite or not a number when its exponent bits are all set;
// adding one unit of the exponent to them then carries into the sign bit,
// so one pass of integer operations, four values abreast, tests them all.
bool usable(std::span<const double> x, int32_t nc) {
  if (nc < 1 || static_cast<std::size_t>(nc) > x.size()) return false;
  constexpr uint64_t kExponent = 0x7ff0000000000000, kUnit = 0x0010000000000000;
  const auto n = static_cast<std::size_t>(nc);
  uint64_t carry[4] = {0, 0, 0, 0};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (std::size_t j = 0; j < 4; ++j) carry[j] |= (std::bit_cast<uint64_t>(x[i + j]) & kExponent) + kUnit;
  }
  for (; i < n; ++i) carry[0] |= (std::bit_cast<uint64_t>(x[i]) & kExponent) + kUnit;
  return ((carry[0] | carry[1] | carry[2] | carry[3]) >> 63) == 0;
}

bool generic(int32_t method) { return method == 371 || method == 372 || method == 374 || method == 375; }

// The distillation-curve properties: generic blending for the methods
// listed per property, the correlations for the others; preset 0 for 40,
// 48, 49, 52 and 85 to 87.
void curveprop(int32_t propno, const Entry& e, std::span<const double> x, int32_t nc, double extra, double& value) {
  const int32_t m = e.method;
  bool blended = false;
  switch (propno) {
    case 4:
    case 82:
      blended = m == 371 || m == 374 || m == 375;
      break;
    case 47:
      blended = generic(m);
      break;
    case 52:
      value = 0.0;
      blended = generic(m);
      break;
    case 40:
    case 48:
    case 49:
      value = 0.0;
      blended = m != 378;
      break;
    case 85:
    case 86:
    case 87:
      value = 0.0;
      break;
    default:
      break;
  }
  if (blended) {
    SPBLENDGEN(propno == 82 ? 4 : propno, m, e.basis, x, e.data, nc, e.r1, e.r2, value);
    return;
  }
  int32_t status = 0;
  SPCORRGEN(propno, m, e.basis, x, e.data, nc, e.r1, e.r2, extra, value, status);
}

void route(int32_t propno, const Entry& e, std::span<const double> x, int32_t nc, double extra, double& value) {
  const int32_t m = e.method, b = e.basis, d = e.data;
  switch (propno) {
    case 2: SPCLOUD(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 3: SPPOUR(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 38: SPFREEZE(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 67: SPCFPP(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 37: SPPENETR(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 7: SPSMOKE(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 6: SPCETANE(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 45:
    case 46: SPOCTANE(propno, m, b, x, d, nc, e.r1, e.r2, value); return;
    case 35: SPV50(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 36: SPVISCIDX(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 50: SPGRADEIDX(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 51: SPSTRUCIDX(m, b, x, d, nc, e.r1, e.r2, value); return;
    case 4: case 82: case 47: case 52: case 59: case 88: case 60: case 61:
    case 85: case 86: case 87: case 40: case 48: case 49:
      curveprop(propno, e, x, nc, extra, value);
      return;
    default:
      if (generic(m)) SPBLENDGEN(propno, m, b, x, d, nc, e.r1, e.r2, value);
  }
}

// Opens the block of kind and finds the property's entry; false when either fails.
bool find(int32_t kind, int32_t propno, Entry& e) {
  int32_t ierr = 0;
  SPROPOPEN(kind, ierr);
  if (ierr != 0) return false;
  SPROPFIND(kind, propno, e.basis, e.notlinear, e.method, e.r1, e.r2, e.data, e.data2, ierr);
  return ierr == 0;
}

}  // namespace

void SPROPGEN(int32_t propno, std::span<const double> x, int32_t nc, double& value, double extra) {
  value = kSpMissing;
  if (propno < 2 || propno > 90 || !usable(x, nc)) return;
  Entry e;
  if (!find(1, propno, e)) return;
  if (e.method == 390) {
    SPROPBLEND(propno, x, std::min(simdb::probdim(simdb::kPdComponents), nc), value, 300.0);
  } else {
    route(propno, e, x, nc, extra, value);
  }
  for (int32_t& h : SPROPCACHE.work) {
    if (h != kSpEmpty) datamgr::CMFRER(h);
  }
}

void SPROPUSER(int32_t upropno, std::span<const double> x, int32_t nc, double& value) {
  value = kSpMissing;
  Entry e;
  if (upropno < 1 || upropno > 60 || !usable(x, nc) || !find(2, upropno, e)) return;
  SPBLENDUSER(e.method, e.basis, x, e.data, nc, e.r1, e.r2, value, upropno);
}

}  // namespace streamprops
