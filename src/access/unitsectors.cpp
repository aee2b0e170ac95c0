// The sectors of a fetched unit data block as one array per kind, and the
// component ids the blocks store by list position.
#include "access/accessids.h"
#include "access/resulttables.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "flashdrv/compintattr.h"
#include "simdb/unbuf.h"

namespace accessif {

namespace {

// Work word w lies in the unit data buffer.
bool inbuffer(int64_t w) {
  const int64_t h = UNITDATA.handle;
  return simdb::UNBUF.size > 0 && w > h && w <= h + simdb::UNBUF.size;
}

int32_t bufint(int64_t w) { return inbuffer(w) ? datamgr::iw(w) : datamgr::kCmMissingInt; }

double bufreal(int64_t d) { return inbuffer(2 * d - 1) && inbuffer(2 * d) ? datamgr::dw(d) : kRealMissing; }

}  // namespace

int32_t unwork(int64_t w) { return bufint(w); }

int32_t unia(int64_t k) { return bufint(int64_t{UNITDATA.IBASE} + k); }

double unra(int64_t k) { return bufreal(int64_t{UNITDATA.RBASE} + k); }

int32_t unis(int32_t s, int64_t k) {
  if (s < 1 || s > datamgr::kSbMax || UNITDATA.sect.ilen[s - 1] <= 0) return datamgr::kCmMissingInt;
  return unia(int64_t{UNITDATA.sect.ibase[s - 1]} + k);
}

double unrs(int32_t s, int64_t k) {
  if (s < 1 || s > datamgr::kSbMax || UNITDATA.sect.rlen[s - 1] <= 0) return kRealMissing;
  return unrel(UNITDATA.sect.rbase[s - 1], k);
}

double unrel(int64_t b, int64_t k) { return unra(b + k); }

std::string_view blockcompid(int32_t v) {
  if (v < 1 || v > ACCESSIDS.ncomp) return {};
  const int32_t p = flashdrv::COMPINTATTR(v, 1);
  return p >= 1 && p <= kMaxComps ? compids(p).sv() : std::string_view{};
}

}  // namespace accessif
