#include <array>

#include "access/uomlabel.h"
#include "access/uomtables.h"
#include "datamgr/dmrecords.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"

namespace accessif {

void UOMLABELCACHE(int32_t cls) {
  UomClassLabels& c = UOMCLASSLABELS;
  if (cls == c.key) return;
  // A class without an entry or a block, or no label index open, gives blanks.
  c.label.fill(' ');
  c.key = cls;
  const int32_t ctl = datamgr::DMTABLES.dm1.index;
  if (ctl == datamgr::kCmFreedHandle || cls < 1) return;
  std::array<char, 8> key;
  std::array<int32_t, 14> data;
  datamgr::BLOCKPTR p = datamgr::kDmEmptyPointer;
  int32_t status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, ctl, cls, key, p, data, status);
  if (status == 0) datamgr::FBFCHR(1, p, kUomClassLabelChars, c.label, status);
}

}  // namespace accessif
