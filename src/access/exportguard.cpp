// The guard of every export: an escaping exception ends the run with its
// report; what a stop that ends only the call leaves half-way is put back.
#include "access/exportguard.h"

#include <exception>
#include <string>

// The unwinding type of a cancelled thread belongs to this C++ library.
#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include "datamgr/errreport.h"
#include "flashdrv/specentropy.h"
#include "isoflash/gibbsflash.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/dbstate.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace accessif {

void exportfault(std::string_view routine) {
  std::string what = "Internal failure in " + std::string(routine);
  try {
    throw;
#if defined(__GLIBCXX__)
  } catch (abi::__forced_unwind&) {
    // A thread being cancelled (or ended) is unwound: that goes on.
    throw;
#endif
  } catch (const platform::RunStopped&) {
    throw;
  } catch (const std::exception& e) {
    what.append(": ").append(e.what());
  } catch (...) {
  }
  datamgr::ERRREPORT("", "", "", what);
}

StopMark stopmark() {
  return {simdb::srtempmark(), simdb::srcurrent(2).number, simdb::srcurrent(1).number,
          propmethods::THSETHEAD.loadedset};
}

void stopreset(const StopMark& mark) {
  simdb::SRKILLSINCE(mark.temps);
  if (mark.primary > 0 && simdb::srcurrent(2).number != mark.primary) simdb::SRSET(mark.primary, 0);
  if (mark.secondary > 0 && simdb::srcurrent(1).number != mark.secondary) simdb::SRSETT(mark.secondary);
  // A set is loaded anew when it is selected while none is loaded.
  propmethods::THSETHEAD.loadedset = -1;
  if (mark.loadedset >= 1) {
    propmethods::selectset(mark.loadedset);
    isoflash::GBKRESET();
  }
  flashdrv::SPECENTROPY = flashdrv::kNoSpecEntropy;
  simdb::DBSTATE.discard = true;
}

}  // namespace accessif
