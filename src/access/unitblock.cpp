// The unit of a class-table request: found, checked, fetched and released,
// and the values of its data block as the tables address them.
#include <algorithm>

#include "access/accessids.h"
#include "access/msgsink.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "simdb/unbuf.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

// Word index of buffer word n (from 1); 0 when the buffer does not hold it.
int64_t bufword(int64_t n) {
  const auto& b = simdb::UNBUF;
  if (b.size <= 0 || n < 1 || n > b.size) return 0;
  return int64_t{UNITDATA.handle} + n;
}

// Buffer word of element k of the vector whose offset is B[n]; 0 when none.
int64_t vectorword(int32_t n, int64_t k) {
  const int32_t w = unword(n);
  if (w == datamgr::kCmMissingInt || bufword(n) == 0) return 0;
  return int64_t{w} + k;
}

// The real value of double-precision element d of the work array, when
// both of its words lie in the buffer.
double bufreal(int64_t d) {
  const int64_t first = 2 * d - 1 - UNITDATA.handle;  // buffer word of its first half
  if (bufword(first) == 0 || bufword(first + 1) == 0) return kRealMissing;
  return datamgr::dw(d);
}

}  // namespace

int32_t unitfetch(ClassFrame& f, std::span<const int32_t> types, std::string_view clstext, int32_t kind) {
  const int32_t unit = UNITLOOKUP(f.id);
  // One look-up of the unit's index entry gives its status and type code (0 and 0 for none).
  datamgr::FText<12> id;
  datamgr::BLOCKPTR p;
  int32_t data[2] = {0, 0};
  simdb::unentry(unit, id, p, data);
  const int32_t status = data[0], type = data[1];
  // An id-table entry of a unit the slot module cannot make current is no unit of the simulation.
  if (unit == 0 || status < 2) {
    MSGBADUNIT(f.id);
    f.ierr = 1;
    f.ndata = 0;
    return 0;
  }
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    MSGUNITCLASS(f.id, clstext);
    f.ierr = 1;
    f.ndata = 0;
    return 0;
  }
  int32_t flags = 0;
  UNDATAFETCH(unit, kind, flags);
  f.ndata = 1;
  f.dtype = kDtReal;
  f.lenitem = 4;
  return unit;
}

void unitrelease(int32_t unit) { simdb::UNFREE(unit, 0); }

int32_t unword(int32_t n) {
  const int64_t at = bufword(n);
  return at == 0 ? datamgr::kCmMissingInt : datamgr::iw(at);
}

int32_t unint(int32_t n, int32_t k) {
  const int64_t at = bufword(vectorword(n, k));
  return at == 0 ? datamgr::kCmMissingInt : datamgr::iw(at);
}

double unreal(int32_t n, int32_t k) {
  const int32_t w = unword(n);
  if (w == datamgr::kCmMissingInt) return kRealMissing;
  return bufreal((int64_t{UNITDATA.handle} + w) / 2 + k);
}

double unrealall(int32_t k) { return bufreal(int64_t{UNITDATA.RBASE} + k); }

int32_t unsys(int32_t q, int64_t k) {
  const int64_t base = SYSBASE(q);
  if (base == datamgr::kSbUnset || k < 1) return datamgr::kCmMissingInt;
  const int64_t at = bufword(base + k - UNITDATA.handle);
  return at == 0 ? datamgr::kCmMissingInt : datamgr::iw(at);
}

void unitfinish(ClassFrame& f, int32_t unit, bool known, std::string_view clstext) {
  if (!known) {
    MSGNOATTR(f.attr, clstext);
    f.ierr = 1;
    f.ndata = 0;
  }
  if (f.dtype == kDtReal) zeromissing(f.ndata);
  unitrelease(unit);
}

}  // namespace accessif
