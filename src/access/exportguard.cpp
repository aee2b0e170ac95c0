// The guard of every export: an escaping exception ends the run with its report.
#include "access/exportguard.h"

#include <exception>
#include <string>

#include "datamgr/errreport.h"
#include "platform/stop.h"

namespace accessif {

void exportfault(std::string_view routine) {
  std::string what = "Internal failure in " + std::string(routine);
  try {
    throw;
  } catch (const platform::RunStopped&) {
    throw;
  } catch (const std::exception& e) {
    what.append(": ").append(e.what());
  } catch (...) {
  }
  datamgr::ERRREPORT("", "", "", what);
}

}  // namespace accessif
