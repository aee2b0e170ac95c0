// The guard of every export: a C++ exception that would leave an export (a
// failure no check foresaw) ends the run as a fatal failure with its report;
// and the return of the exports that must answer whatever their input: a
// fatal stop reached inside their work ends the call, not the process.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/stop.h"

namespace accessif {

// Called from the handler of an export's function-try-block
// (`catch (...) { accessif::exportfault("PADATR"); }`): ends the run with
// the abort report "Internal failure in ROUTINE: WHAT" and stop code 15. The
// stop of a test's stop action (platform::RunStopped) and the unwinding of a
// thread being cancelled pass on unchanged.
[[noreturn]] void exportfault(std::string_view routine);

// What a call's stop may leave half-way, as it stood when the call began.
struct StopMark {
  int32_t temps;      // the temporary streams' name counter
  int32_t primary;    // the current streams
  int32_t secondary;
  int32_t loadedset;  // the method set loaded
};
StopMark stopmark();
// Puts back what a stop left half-way: the temporary streams made since the
// mark are deleted, the current streams are those of the mark, the method
// set of the mark is loaded afresh (its method codes and the temperature
// caches of its K-value data read anew) and no entropy specification is
// left for a later flash. What the stopped call may have left in records
// is not known: the session's update is dropped at its close
// (DBSTATE.discard), so that nothing of it reaches the files.
void stopreset(const StopMark& mark);

// Runs work so that a fatal stop reached inside it writes its report as
// always (standard error, the report file) and then ends the work instead
// of the process: false when it did, true when the work returned. The
// caller puts back what the stop left half-way.
template <class Work>
bool unwindstop(Work&& work) {
  const platform::StopReturn scope;
  try {
    work();
    return true;
  } catch (const platform::StopUnwound&) {
    return false;
  }
}

// Runs work, the own work of an export that must answer whatever its input
// (the flashes, the property export, the data requests), through
// unwindstop; after a stop, what it left half-way is put back (stopreset)
// and false is returned, for the export to answer its failure status.
template <class Work>
bool stopreturns(Work&& work) {
  const StopMark mark = stopmark();
  if (unwindstop(work)) return true;
  stopreset(mark);
  return false;
}

}  // namespace accessif
