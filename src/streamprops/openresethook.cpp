// The open-time hook of the stream special properties, and what the stream
// evaluation puts behind the access interface when the library is loaded
// (this unit is always linked, the open's reset calls the hook): the table
// of the class "STREAM", the evaluation of rebuilt tray properties and the
// specification evaluator of the specified-variable flash.
#include "streamprops/openresethook.h"

#include "access/classframe.h"
#include "access/coltables.h"
#include "addons/openinithook.h"
#include "flashdrv/specevalhook.h"
#include "streamprops/phasepropvec.h"
#include "streamprops/speceval.h"
#include "streamprops/streamtable.h"

namespace streamprops {

namespace {

[[maybe_unused]] const bool kStreamClass = [] {
  accessif::CLASSREGISTER("STREAM", STREAMTABLE);
  accessif::TRAYEVAL = {PHASEPROPVEC, TRAYENTROPY};
  flashdrv::SPECEVALHOOK = SPECEVAL;
  return true;
}();

}  // namespace

void OPENRESETHOOK() { addons::OPENINITHOOK(); }

}  // namespace streamprops
