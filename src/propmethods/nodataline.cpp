// NODATALINE and XPREADY: the line of a request that lacks stored data.
#include "propmethods/nodataline.h"

#include <string>

#include "access/msgsink.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

namespace {

// The last line written, and whether a new request began since.
struct LastLine {
  std::string text;
  bool fresh = true;
};
LastLine LASTNODATA;

}  // namespace

void NODATALINE(std::string_view what) {
  const std::string line = "METHOD SET " + std::to_string(THSETHEAD.loadedset) + ": NO " + std::string(what);
  if (!LASTNODATA.fresh && line == LASTNODATA.text) return;
  LASTNODATA = {line, false};
  accessif::MSGSINK(line);
}

void NODATANEWREQUEST() { LASTNODATA.fresh = true; }

bool XPREADY(int32_t type) {
  if (XPHASDATA(type)) return true;
  NODATALINE("CORRELATION DATA OF TYPE " + std::to_string(type) + " IN THE DATABASE");
  return false;
}

}  // namespace propmethods
