// The open-time hook of the stream special properties.
#pragma once

namespace streamprops {

// Called by the reset before every open; calls the add-on package's
// open-time hook, which does nothing.
void OPENRESETHOOK();

}  // namespace streamprops
