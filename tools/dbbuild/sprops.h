// The builder's special properties of a method set: the generic and the user
// property block and one data sub-block per defined property, laid out,
// filled and written through the library's own block routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dbbuild {

// One defined property, in block position order.
struct SpropDesc {
  int32_t property = 0;  // generic 1 to 90, user 1 to 60
  int32_t method = 372;
  int32_t basis = 3;     // 1 mole, 2 weight, other liquid volume
  double r1 = 0.0, r2 = 0.0;
  std::vector<double> values;     // one per component (REAL 2)
  std::vector<double> second;     // second column (REAL 4)
  std::vector<double> constants;  // property constants (REAL 1)
  std::vector<double> extra;      // extra values (REAL 3)
  std::vector<int32_t> ints;      // integer list (INTEGER 2)
  bool nodata = false;            // no data sub-block stored for the entry
};

// Lays out the block of kind 1 (generic) or 2 (user), enters the properties,
// writes each data sub-block and the block, and stores the block's pointer
// in the method-set block at handle (length capacity). Nothing for an
// empty list. Keeps the library's special-property words as they were.
void write_sprops(int32_t kind, const std::vector<SpropDesc>& props, int32_t capacity, int32_t handle);

// The properties of a method set's "special_properties" or
// "user_properties" list: objects with "property", "method", "basis", "r1",
// "r2", "values", "second", "constants", "extra", "ints" and "no_data".
std::vector<SpropDesc> sprops_desc(const nlohmann::json& j, int32_t kind, const std::string& where);

}  // namespace dbbuild
