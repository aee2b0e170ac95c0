// SPEVSNC, the specification term of kind 5: the target of a specification
// that a unit operation lists.
#include <array>

#include "datamgr/diskblocks.h"
#include "datamgr/sblocate.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/unslot.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

// SYSTEM sector of a unit's data block that lists its specifications.
constexpr int32_t kSpecListSector = 15;

}  // namespace

void SPEVSNC(int32_t itemarg, SpecTerm t, double& value) {
  const int32_t d = itemarg / 10000 % 10, n = itemarg % 10000, position = t.w(19);
  int32_t reclen = 0, reckey = 0, part = 0, total = 0, key = 0;
  simdb::UNBLOCKS(t.w(5), reclen, reckey, part, total, key);
  int32_t status = 0, nwords = 0, offset = 0;
  datamgr::SBDLOC(total, key, datamgr::kSbSystem, kSpecListSector, status, nwords, offset);
  // A position outside the list names no specification.
  if (status != 0 || position < 1 || position > nwords) {
    value = kSpecMissing;
    return;
  }
  std::array<int32_t, 1> m{};
  datamgr::FILPRT(1, m, 1, total, key, offset + position);
  simdb::VSSET(m[0], 0);
  value = datamgr::dw(int64_t{simdb::VSCURRENT.real1} + 1);
  if (d == 1) simdb::NCSET(n, 0);
  else simdb::VSSET(n, 0);
}

}  // namespace streamprops
