// The description of the sour-water test databases: methane and the four
// sour species (water, ammonia, carbon dioxide, hydrogen sulphide at
// positions 2 to 5) under the method sets given.
#pragma once

#include <string>

namespace sourdb {

// methodsets: the JSON array of the database's method sets.
inline std::string description(const std::string& methodsets) {
  return R"({
  "name": "SOUR",
  "components": [
    {"id": "METHANE", "library": "C1"},
    {"id": "WATER", "library": "H2O"},
    {"id": "AMMONIA", "mw": 17.031, "tc": 405.6, "pc": 11277.47, "omega": 0.25},
    {"id": "CO2", "library": "CO2"},
    {"id": "H2S", "library": "H2S"}
  ],
  "method_sets": )" + methodsets + "}";
}

}  // namespace sourdb
