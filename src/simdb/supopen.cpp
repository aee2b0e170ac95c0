/*
 * Opens and closes the support file around the state in SUPSTATE. Opening attaches the file, reads
 * its master block and restores the DM1 and VI data from it; closing saves both back through the
 * same block and pointer.
 */
#include "datamgr/dmrecords.h"
#include "datamgr/fiattach.h"
#include "datamgr/sbio.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/recvi.h"

namespace simdb {

void SUPOPEN(int32_t unit, std::string_view name, int32_t option, int32_t mode) {
  using namespace datamgr;
  auto& s = SUPSTATE;
  s.mode = mode;
  // The support file's header texts are not used.
  FText<1> file, levl, desc;
  int32_t iumlen = 0, iumpnt = 0, status = 0;
  FIATCH(kSupportGroup, s.seq, kSupportSizeCode, mode, unit, name, "SUPPORT", file.sp(), levl.sp(), desc.sp(),
         iumlen, iumpnt);
  s.mbptr = dbmasterptr(iumlen, iumpnt);
  SBRDA(s.mb, s.mbptr, status);
  DM1RESTORE(s.mb, option);
  VIRESTORE(s.mb, option);
}

void SUPCLOSE(int32_t detach) {
  auto& s = SUPSTATE;
  if (dbreadonly(s.mode)) {
    datamgr::DM1CLEAR();
    VICLEAR();
  } else {
    // Both saves take the master block, so they come before it is written, and the write before
    // the detach.
    datamgr::DM1SAVE(s.mb);
    VISAVE(s.mb);
    dbmasterwrite(s.seq, s.mb, s.mbptr);
  }
  datamgr::FIDTCH(s.seq, detach);
  s.mode = 0;
  s.seq = -1;
}

}  // namespace simdb
