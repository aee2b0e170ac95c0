// SPECENTROPY: the entropy specification of the exported flash for its
// entropy flash types, single precision. A caller stores the specification
// before the call; the flash leaves it divided by the feed total. Every
// open sets it to 0.
#pragma once

namespace flashdrv {

inline float SPECENTROPY = 0.0f;

}  // namespace flashdrv
