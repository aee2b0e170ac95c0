// Unit conversion through the dictionary of uomtables.h.
//
// FROM and TO are each 0 (the current set), a set 1 to 7, or a unit code 10
// to 162. A negative class converts the reverse way: the value is taken in
// the unit of TO and expressed in the unit of FROM, which is how a quantity
// per unit of that class is converted from FROM to TO. An invalid class, set
// or unit code, or a unit without a factor, gives no conversion, and values
// below -1e35 (missing) pass unchanged.
#pragma once

#include <cstdint>

namespace accessif {

// Conversion kinds of UOMLOOKUP.
inline constexpr int32_t kUomNone = -1;     // no conversion
inline constexpr int32_t kUomSame = 0;      // the same unit
inline constexpr int32_t kUomLinear = 1;    // (x + off1) f1 / f2 - off2
inline constexpr int32_t kUomFromApi = 2;   // from API gravity
inline constexpr int32_t kUomToApi = 3;     // to API gravity

// The common look-up: the kind of conversion and the factors and offsets of
// both units, the basis scale folded into f1.
void UOMLOOKUP(int32_t cls, int32_t from, int32_t to, int32_t& kind, double& f1, double& f2, double& off1,
               double& off2);
// The basis scale of the basis-scaled classes (25, 26, 27, 31, 32, 33, 34,
// 38) from the "GSC" values; a kind 0 becomes 1 when the scale applies.
// Other classes leave s and kind as they are.
void UOMBASIS(int32_t cls, double& s, int32_t& kind);
// A conversion looked up once (UOMLOOKUP's kind, factors and offsets), for
// a table that converts many values of one class between the same units.
struct UomConversion {
  int32_t kind = kUomNone;
  double f1 = 1.0, f2 = 1.0, off1 = 0.0, off2 = 0.0;
};
UomConversion uomresolve(int32_t cls, int32_t from, int32_t to);
// x converted by c exactly as UOMCONVERT converts it (inline: a table
// applies it to every value).
inline double uomapply(const UomConversion& c, double x) {
  if (x < -1e35) return x;
  switch (c.kind) {
    case kUomLinear:
      return (x + c.off1) * c.f1 / c.f2 - c.off2;
    case kUomFromApi:
      // An API gravity at or below -131.5 has no specific gravity.
      return x + 131.5 > 0.0 ? (141.5 / (x + 131.5) + c.off1) * c.f1 / c.f2 - c.off2 : x;
    case kUomToApi: {
      const double t = (x + c.off1) * c.f1 / c.f2 - c.off2;
      return t > 0.0 ? 141.5 / t - 131.5 : x;
    }
    default:
      return x;
  }
}
// x converted. Counts its calls and times itself under the timing level.
double UOMCONVERT(double x, int32_t cls, int32_t from, int32_t to);
// The same conversion as y = factor x + offset; factor 1 and offset 0 when
// it is not linear or there is none. Counts its calls and times itself
// under the timing level.
void UOMFACTOR(int32_t cls, int32_t from, int32_t to, double& factor, double& offset);

}  // namespace accessif
