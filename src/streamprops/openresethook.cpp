#include "streamprops/openresethook.h"

#include "addons/openinithook.h"

namespace streamprops {

void OPENRESETHOOK() { addons::OPENINITHOOK(); }

}  // namespace streamprops
