// The open-time hook of the stream special properties, and the
// registration of the class "STREAM" with the access interface's class
// dispatcher (when the library is loaded: this unit is always linked, the
// open's reset calls the hook).
#include "streamprops/openresethook.h"

#include "access/classframe.h"
#include "addons/openinithook.h"
#include "streamprops/streamtable.h"

namespace streamprops {

namespace {

[[maybe_unused]] const bool kStreamClass = [] {
  accessif::CLASSREGISTER("STREAM", STREAMTABLE);
  return true;
}();

}  // namespace

void OPENRESETHOOK() { addons::OPENINITHOOK(); }

}  // namespace streamprops
