/*
 * Looks up component ids and list positions in tables held in core. A list position first yields
 * an entry number from the id-entry table, and that entry then yields the id from the list's own
 * index. The reverse search, from a component number, scans the number tables directly and needs
 * no index.
 */
#include "simdb/compids.h"

#include "datamgr/fbindex.h"
#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/reccomp.h"
#include "simdb/recdesc.h"

namespace simdb {

namespace {

// Length of list 1 or 2.
int32_t listlength(int32_t list) { return probdim(list == 1 ? kPdVectorLength : kPdList2Length); }

// Word `position` of a table whose base for the list is given; false when
// the table is not in core.
bool tableword(int32_t base, int32_t position, int32_t& value) {
  // Positions count from 1, so the base is the word before the table's first.
  if (base == kUnset) return false;
  value = datamgr::iw(int64_t{base} + position);
  return true;
}

// The id of entry n of a component id index.
datamgr::FText<16> indexid(int32_t ctl, int32_t n) {
  datamgr::FText<16> id;
  if (n <= 0 || ctl == kUnset || ctl == 0) return id;
  datamgr::BLOCKPTR p;
  int32_t data[3] = {0, 0, 0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, ctl, n, id.sp(), p, data, status);
  // The read may have filled id already, so it is blanked again for a failed read or an entry
  // whose status is not 2.
  if (status != 0 || data[0] != 2) id.blank();
  return id;
}

}  // namespace

datamgr::FText<16> COMPIDL1(int32_t entry) { return indexid(COREC.h.index[0], entry); }

datamgr::FText<16> COMPIDL2(int32_t entry) { return indexid(COREC.h.index[1], entry); }

datamgr::FText<16> COMPID(int32_t list, int32_t position) {
  if ((list != 1 && list != 2) || position <= 0 || position > listlength(list)) return {};
  int32_t entry = 0;
  if (!tableword(list == 1 ? COMPDIR.intpos[12] : COMPDIR.int13list2, position, entry)) return {};
  return list == 1 ? COMPIDL1(entry) : COMPIDL2(entry);
}

void COMPLISTPOS(int32_t number, int32_t& list, int32_t& position) {
  list = 0;
  position = 0;
  // Without this test, a table word holding the missing marker would count as a match.
  if (number == kIntMissing) return;
  const int32_t base[2] = {COMPDIR.intpos[3], COMPDIR.int4list2};
  for (int32_t l = 1; l <= 2; ++l) {
    for (int32_t k = 1; k <= listlength(l); ++k) {
      int32_t value = 0;
      // A table not in core ends the search of this list only; list 2 is still tried after list 1.
      if (!tableword(base[l - 1], k, value)) break;
      if (value == number) {
        list = l;
        position = k;
        return;
      }
    }
  }
}

int32_t ISMETH600(int32_t code) {
  return (code >= 601 && code <= 660) || code == 705 || code == 706 ? kLogicalTrue : kLogicalFalse;
}

}  // namespace simdb
