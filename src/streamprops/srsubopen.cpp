/*
 * Tries SRSUBIO twice, read then create, and aborts if both fail.
 */
#include "streamprops/srsubopen.h"

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "simdb/srsub.h"

namespace streamprops {

// stream only fills the message; the sub-record is the current stream's.
void SRSUBOPEN(int32_t kind, int32_t stream, std::string_view caller) {
  int32_t st = 0;
  simdb::SRSUBIO(1, kind, 1, st);
  if (st != 0) simdb::SRSUBIO(0, kind, 1, st);
  if (st != 0) {
    datamgr::msgint(1) = stream;
    // The creation's status; the read's was overwritten.
    datamgr::msgint(2) = st;
    datamgr::MSGABORT(1990100000, caller);
  }
}

}  // namespace streamprops
