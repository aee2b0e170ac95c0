// The stream-vector flash: a feed given as a single-precision stream vector
// (210 words in unit set 5) flashed into vapour, liquid and water vectors.
#pragma once

#include <cstdint>

namespace flashdrv {

// Words of a stream vector and the largest component count it holds.
inline constexpr int kVectorWords = 210;
inline constexpr int32_t kVectorComps = 200;

// Status values of the stream-vector flash.
inline constexpr int32_t kUflOk = 0, kUflFailed = 1, kUflBadType = 2, kUflNoFeed = 3, kUflTooMany = 4,
                         kUflBadFeed = 5;

// The flash of UFLSH under an explicit method set (the internal entry):
// feed read only; vapour, liquid and water vectors and the per-component
// values (the K-values of the flash) written; type 1 to 11. A method set
// the database does not hold answers status 1 (failed). inner (out,
// optional): the isothermal flashes made.
void uflshset(const float* feed, float* vapour, float* liquid, float* water, float* compvals, int32_t type,
              int32_t& status, int32_t methodset, int32_t* inner = nullptr);

// Whether t and p (in any unit; below -1e35 missing) give what flash type
// `type` holds: type 1 both, the even types 2 to 10 the temperature, the
// odd types 3 to 11 and the vapour-fraction type 12 the pressure. Only the
// variable a type solves may be missing, as its start.
bool heldgiven(int32_t type, double t, double p);

// The method set the exported entry flashes with: while a unit's data is
// decoded, the unit's set (the first integer word of its data, when it
// names a set); else the loaded set, else the problem's default set.
int32_t uflshdefaultset();

}  // namespace flashdrv
