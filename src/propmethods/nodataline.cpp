// NODATALINE and XPREADY: the line of a request that lacks stored data.
#include "propmethods/nodataline.h"

#include <string>

#include "access/msgsink.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcalc.h"

namespace propmethods {

void NODATALINE(std::string_view what) {
  accessif::MSGSINK("METHOD SET " + std::to_string(THSETHEAD.loadedset) + ": NO " + std::string(what));
}

bool XPREADY(int32_t type) {
  if (XPHASDATA(type)) return true;
  NODATALINE("CORRELATION DATA OF TYPE " + std::to_string(type) + " IN THE DATABASE");
  return false;
}

}  // namespace propmethods
