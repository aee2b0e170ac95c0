// SPROPOPEN, SPROPINDEX and SPROPFIND: the resident special-property blocks
// of the loaded method set and the per-property cache of their data.
#include <cstddef>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "propmethods/methodset.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"

namespace streamprops {

namespace {

using datamgr::iw;

// The cache slots of property p of a kind.
struct Slots {
  int32_t* off[4];  // header, integer list, constants, extra values
  int32_t* handle;
  int32_t* values;
  int32_t* length;
};
Slots slots(int32_t kind, int32_t p) {
  auto& c = SPROPCACHE;
  const auto k = static_cast<std::size_t>(p - 1);
  if (kind == 1) return {{&c.genoff[0][k], &c.genoff[1][k], &c.genoff[2][k], &c.genoff[3][k]}, &c.genblk[0][k],
                         &c.genblk[1][k], &c.genblk[2][k]};
  return {{&c.useroff[0][k], &c.useroff[1][k], &c.useroff[2][k], &c.useroff[3][k]}, &c.userblk[0][k],
          &c.userblk[1][k], &c.userblk[2][k]};
}

// Slot of the second column of generic property 1.
int32_t& secondslot() { return SPROPCACHE.genblk[1][kSpGeneric - 1]; }

// SPROPINDEX, answered from the cache when the property is the one found last.
int32_t entry(int32_t propno, int32_t kind) {
  auto& c = SPROPCACHE;
  if (c.lastentry != 0 && c.lastprop == propno && c.lastkind == kind && sproptr(sphandleword(kind)) != kSpEmpty)
    return c.lastentry;
  const int32_t p = SPROPINDEX(propno, kind);
  if (p != 0) {
    c.lastkind = kind;
    c.lastprop = propno;
    c.lastentry = p;
  }
  return p;
}

}  // namespace

void SPROPOPEN(int32_t kind, int32_t& ierr) {
  namespace pm = propmethods;
  ierr = 0;
  const int32_t entry = kind == 1 ? 1 : 2;
  const int k = kind == 1 ? 1 : 2;
  if (pm::THSETHEAD.setblockhandle == datamgr::kCmFreedHandle || !pm::setsector_held(pm::settabpos(pm::kSpDir)) ||
      pm::setdir(pm::kSpDir, entry, pm::kDirKey) == pm::kNoBlockKey) {
    ierr = 1;
    return;
  }
  int32_t length = pm::setdir(pm::kSpDir, entry, pm::kDirLength);
  sproptr(sphandleword(k) + 1) = length;
  int32_t& handle = sproptr(sphandleword(k));
  if (handle != kSpEmpty) return;
  SPROPCACHE.lastentry = 0;  // the entries of the block read now
  handle = datamgr::ICMGTI(length, 0);
  int32_t numsp = 0;
  SSPPTR(numsp, k, 1, length, handle, pm::THSETHEAD.setblocklength, pm::THSETHEAD.setblockhandle, ierr);
  if (ierr != 0) datamgr::CMFREI(handle);
}

int32_t SPROPINDEX(int32_t propno, int32_t kind) {
  if ((kind != 1 && kind != 2) || sproptr(sphandleword(kind)) == kSpEmpty) return 0;
  const int w = spblockword(kind);
  const int32_t numsp = iw(int64_t{sproptr(w)} + 1);
  const int64_t numbers = sproptr(w + 1);
  for (int32_t i = 1; i <= numsp; ++i) {
    if (iw(numbers + i) == propno) return i;
  }
  return 0;
}

void SPROPFIND(int32_t kind, int32_t propno, int32_t& basis, int32_t& notlinear, int32_t& method, double& param1,
               double& param2, int32_t& data, int32_t& data2, int32_t& ierr) {
  ierr = 0;
  // A number beyond the kind's range has no cache slot, whatever the block holds.
  const int32_t p = propno >= 1 && propno <= (kind == 1 ? 90 : kSpUser) ? entry(propno, kind) : 0;
  if (p == 0) {
    ierr = 1;
    return;
  }
  const int w = spblockword(kind);
  basis = iw(int64_t{sproptr(w + 3)} + p);
  method = iw(int64_t{sproptr(w + 2)} + p);
  param1 = datamgr::dw(int64_t{sproptr(w + 8)} + p);
  param2 = datamgr::dw(int64_t{sproptr(w + 9)} + p);
  notlinear = method == 372 ? 0 : 1;
  const Slots s = slots(kind, propno);
  const bool second = kind == 1 && propno == 1;
  data = *s.values;
  data2 = second ? secondslot() : data;
  const int d = spdataword(kind);
  if (data == kSpEmpty) {
    // Read once per method-set load; an absent sub-block leaves the cache
    // empty, so the property stays unavailable on every call.
    int32_t len = 0, handle = kSpEmpty;
    SPROPDATAIO(1, 0, 0, 0, 0, 0, kind, len, handle, sproptr(sphandleword(kind) + 1), sproptr(sphandleword(kind)), p,
                ierr);
    if (ierr != 0) {
      ierr = 1;
      return;
    }
    *s.handle = handle;
    *s.length = len;
    *s.off[0] = sproptr(d);
    *s.off[1] = sproptr(d + 1);
    *s.off[2] = sproptr(d + 2);
    *s.values = sproptr(d + 3);
    *s.off[3] = sproptr(d + 4);
    if (second) secondslot() = sproptr(d + 5);
    data = sproptr(d + 3);
    data2 = sproptr(d + 5);
    return;
  }
  sproptr(d) = *s.off[0];
  sproptr(d + 1) = *s.off[1];
  sproptr(d + 2) = *s.off[2];
  sproptr(d + 3) = data;
  sproptr(d + 4) = *s.off[3];
  sproptr(d + 5) = data2;
}

}  // namespace streamprops
