// The guard of every export: an escaping exception ends the run with its report.
#include "access/exportguard.h"

#include <exception>
#include <string>

// The unwinding type of a cancelled thread belongs to this C++ library.
#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include "datamgr/errreport.h"
#include "platform/stop.h"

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

}  // namespace accessif
