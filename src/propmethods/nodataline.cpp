// NODATALINE and XPREADY: the line of a request that lacks stored data.
#include "propmethods/nodataline.h"

#include <string>

#include "access/msgsink.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

namespace {

// The last line written, the data request it belongs to, and whether a
// new flash or property request began since.
struct LastLine {
  std::string text;
  uint64_t request = 0;
  bool fresh = true;
};
LastLine LASTNODATA;

}  // namespace

void NODATALINE(std::string_view what) {
  const std::string line = "METHOD SET " + std::to_string(THSETHEAD.loadedset) + ": NO " + std::string(what);
  const bool fresh = LASTNODATA.fresh || LASTNODATA.request != accessif::MSGREQUESTS;
  if (!fresh && line == LASTNODATA.text) return;
  LASTNODATA = {line, accessif::MSGREQUESTS, false};
  accessif::MSGSINK(line);
}

void NODATANEWREQUEST() { LASTNODATA.fresh = true; }

bool XPREADY(int32_t type) {
  if (XPHASDATA(type)) return true;
  NODATALINE("CORRELATION DATA OF TYPE " + std::to_string(type) + " IN THE DATABASE");
  return false;
}

}  // namespace propmethods
