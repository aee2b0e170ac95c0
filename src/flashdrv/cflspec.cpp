// CFLSPECITEM and CFLSPECAPPLY: a specification item in the flash driver;
// SPECREADSENTHALPY and SPECREADSENTROPY: whether its terms read the
// stream's enthalpies or entropies.
#include "flashdrv/cflspec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "datamgr/workarray.h"
#include "propmethods/thsethead.h"
#include "simdb/gvalues.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"

namespace flashdrv {

namespace {

constexpr int32_t kNoPreparation = 50, kFixesLiquid = 12, kVapourFraction = 219, kLiquidFraction = 225;
constexpr int32_t kStreamTerm = 1;
// The stream property codes of the record values that FLENTHALPY fills,
// and of those that FLENTROPY fills.
constexpr std::array<int32_t, 11> kEnthalpyCodes = {212, 215, 217, 220, 222, 226, 228, 232, 234, 236, 238};
constexpr std::array<int32_t, 6> kEntropyCodes = {213, 216, 221, 227, 233, 237};

int32_t word(int sector, int k) { return datamgr::iw(int64_t{simdb::VSCURRENT.intpos[sector - 1]} + k); }
double real(int k) { return datamgr::dw(int64_t{simdb::VSCURRENT.real1} + k); }
// The tolerance that stands for none given, as a fraction specification
// without an item takes it.
constexpr double kNoTolerance = 0.01;

}  // namespace

double spectolerance(int32_t source) {
  const double t = source >= 1 && source <= 4 ? simdb::GTOVALUES.reals[12 + source] : real(4);
  return t < -1e35 ? kNoTolerance : t;
}

CflSpecItem CFLSPECITEM(int32_t spec, int32_t item) {
  CflSpecItem s;
  s.spec = spec;
  const bool general = spec == 12 && item != kNoPreparation, fraction = spec >= 5 && spec <= 7 && item > 0;
  if (!general && !fraction) return s;
  simdb::VSSET(item, 0);
  s.read = true;
  const int32_t kind = word(1, 7);
  s.spvalu = real(1);
  if (fraction) {
    s.sptol = spectolerance(kind == 4 ? 3 : 0);  // the problem's default 3, else the item's own
    return s;
  }
  s.sptol = spectolerance(kind);
  if (!(std::fabs(s.sptol) > 0.0)) s.sptol = kNoTolerance;
  if (word(2, 10) == kFixesLiquid) {
    s.option = 13;
    return s;
  }
  s.option = 12;
  const int32_t w11 = word(2, 11), code = word(2, 13);
  const bool alone = word(3, 1) <= 0 || (word(3, 1) == 2 && word(3, 11) == w11 && word(3, 13) == code);
  if (word(2, 1) != 1 || !alone || w11 / 100 % 10 != 2 || w11 / 10 % 10 != 1) return s;
  if (code == kVapourFraction) s.spec = 7;
  else if (code == kLiquidFraction) s.spec = propmethods::THSETHEAD.fwpos > 0 && w11 / 10000 == 2 ? 6 : 5;
  else return s;
  s.sptol = spectolerance(kind == 4 ? 3 : 0);
  return s;
}

namespace {

// Item reads, in a stream term on stream, one of the codes.
bool specreads(int32_t item, int32_t stream, std::span<const int32_t> codes) {
  if (item == kNoPreparation) return false;  // not read, as for CFLSPECITEM
  simdb::VSSET(item, 0);
  const int32_t op = word(1, 6);
  const int32_t last = op >= 1 && op <= 4 ? 3 : 2;  // the sectors of the terms
  for (int n = 2; n <= last; ++n) {
    const bool own = word(n, 3) == 1 || word(n, 4) == stream;
    if (word(n, 1) == kStreamTerm && own && std::ranges::find(codes, word(n, 13)) != codes.end()) return true;
  }
  return false;
}

}  // namespace

bool SPECREADSENTHALPY(int32_t item, int32_t stream) { return specreads(item, stream, kEnthalpyCodes); }

bool SPECREADSENTROPY(int32_t item, int32_t stream) { return specreads(item, stream, kEntropyCodes); }

void CFLSPECAPPLY(const CflSpecItem& s, CflTarget& g, int32_t& item) {
  if (!s.read) return;
  if (s.spec == 12) {
    g.option = s.option;
    g.spvalu = s.spvalu;
    g.sptol = s.sptol;
    return;
  }
  g.sptol = s.sptol;
  item = 0;
}

}  // namespace flashdrv
