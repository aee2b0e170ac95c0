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

// The database with two sets: 1 the rigorous method (510), 2 the
// correlation (503), each with the builder's sour-water data of the four
// species.
inline std::string rigorous_and_correlation() {
  return description(R"([
    {"name": "RIGOROUS", "codes": {"1": 510},
     "method_data": [{"records": [1], "sour_water": {"method": 510, "species": ["WATER", "AMMONIA", "CO2", "H2S"]}}]},
    {"name": "CORREL", "codes": {"1": 503},
     "method_data": [{"records": [1], "sour_water": {"method": 503, "species": ["WATER", "AMMONIA", "CO2", "H2S"]}}]}
  ])");
}

}  // namespace sourdb
