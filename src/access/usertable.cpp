// The class "User": the four stored result vectors of a user-added unit
// operation, returned as stored.
#include <algorithm>

#include "access/resulttables.h"
#include "access/unittables.h"

namespace accessif {

namespace {

constexpr std::string_view kClassText = "USER ADDED";

struct Vector {
  std::string_view name;
  int32_t word, count;
};
constexpr Vector kReals[] = {{"RealVector", 104, 500}, {"HeatVector", 106, 10}, {"SupplVector", 108, 10000}};

bool userattr(ClassFrame& f) {
  if (attris(f, "IntegerVector")) {
    constexpr int32_t kInts = 250;
    // The integer missing marker reads as 0.
    for (int32_t k = 1; k <= kInts; ++k) putint(k, unint(96, k) == kIntMissing ? 0 : unint(96, k));
    f.dtype = kDtInteger;
    f.ndata = kInts;
    return true;
  }
  const auto* v =
      std::find_if(std::begin(kReals), std::end(kReals), [&](const Vector& x) { return attris(f, x.name); });
  if (v == std::end(kReals)) return false;
  for (int32_t k = 1; k <= v->count; ++k) putreal(k, unreal(v->word, k));
  f.ndata = v->count;
  return true;
}

}  // namespace

void USERTABLE(ClassFrame& f) {
  const int32_t types[] = {kTypeUser};
  const int32_t unit = unitfetch(f, types, kClassText);
  if (unit == 0) return;
  f.idim = 0;
  const bool known = userattr(f);
  unitfinish(f, unit, known, kClassText);
}

}  // namespace accessif
