#include "datamgr/fiattach.h"
#include "datamgr/fileunits.h"
#include "datamgr/fitables.h"
#include "datamgr/sbio.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"

namespace simdb {

bool dbreadonly(int32_t mode) { return datamgr::readonlymode(mode); }

datamgr::BLOCKPTR dbmasterptr(int32_t iumlen, int32_t iumpnt) {
  datamgr::BLOCKPTR p = dbemptyptr();
  p(4) = iumlen;
  p(5) = iumlen;
  p(6) = 1;
  p(8) = iumpnt;
  return p;
}

void dbmasterwrite(int32_t seq, std::span<int32_t> mb, datamgr::BLOCKPTR& p) {
  using namespace datamgr;
  int32_t status = 0;
  SBWTA(mb, p, status);
  // The pointer built from the header never matches the block's own header
  // length, so the block is always written at a newly allocated place, which
  // may lie in another file: the header must follow it or the next open
  // reads freed space.
  const int32_t first = figroup(seq).first;
  const int32_t key = fislot(first).filecode * kKeyFactor + 1;
  int32_t header[kHeaderWords];
  FIURN(first, key, header, kHeaderWords);
  header[kHdrMasterLength] = p(4);
  header[kHdrMasterKey] = p(8);
  FIUWN(first, key, header, kHeaderWords);
}

}  // namespace simdb
