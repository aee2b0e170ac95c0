/*
 * Grows an integer core area on demand: one large enough is kept, otherwise it is freed and
 * replaced, losing its contents.
 */
#include "datamgr/coremem.h"
#include "propmethods/methsets.h"

namespace propmethods {

void THSETBUF(int32_t required, int32_t& capacity, int32_t& handle) {
  const bool held = handle != datamgr::kCmFreedHandle && handle != 0;
  if (held && capacity >= required) return;
  if (held) datamgr::CMFREI(handle);
  handle = datamgr::ICMGTI(required, 0);
  capacity = required;
}

}  // namespace propmethods
