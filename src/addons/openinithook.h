// The add-on package's open-time hook (replaceable, PkgEntry::OPENINITHOOK).
// No add-on package is present.
#pragma once

namespace addons {

// Does nothing.
void OPENINITHOOK();

}  // namespace addons
