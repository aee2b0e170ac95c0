// The add-on package's open-time hook. No add-on package is present.
#pragma once

namespace addons {

// Does nothing.
void OPENINITHOOK();

}  // namespace addons
