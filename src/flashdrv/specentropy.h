// SPECENTROPY: the entropy specification of the stream-vector flash's
// entropy types 8 and 9, single precision, set 5 entropy flow of the feed.
// A caller that flashes at an entropy stores the specification before the
// call and gives the word back what it held when it is done, so that no
// later flash finds its value; the flash leaves it divided by the feed
// total.
// Every open sets it to kNoSpecEntropy: the entropy types of a flash that
// finds no specification fail.
#pragma once

namespace flashdrv {

inline constexpr float kNoSpecEntropy = -1.5e35f;

inline float SPECENTROPY = kNoSpecEntropy;

// Whether SPECENTROPY holds a specification.
inline bool specentropygiven() { return SPECENTROPY > -1e35f; }

}  // namespace flashdrv
