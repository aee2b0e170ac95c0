// The guard of every export: a C++ exception that would leave an export (a
// failure no check foresaw) ends the run as a fatal failure with its report.
#pragma once

#include <string_view>

namespace accessif {

// Called from the handler of an export's function-try-block
// (`catch (...) { accessif::exportfault("PADATR"); }`): ends the run with
// the abort report "Internal failure in ROUTINE: WHAT" and stop code 15. The
// stop of a test's stop action (platform::RunStopped) and the unwinding of a
// thread being cancelled pass on unchanged.
[[noreturn]] void exportfault(std::string_view routine);

}  // namespace accessif
