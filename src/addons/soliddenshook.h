// The add-on package's solid-density hook (replaceable,
// PkgEntry::SOLIDDENSHOOK). No add-on package is present.
#pragma once

namespace addons {

// Called on the stream that is current when the package's results are kept
// in it; does nothing.
void SOLIDDENSHOOK();

}  // namespace addons
