// The description of the sour-water test databases: methane and the four
// sour species (water, ammonia, carbon dioxide, hydrogen sulphide at
// positions 2 to 5), or the four species alone (positions 1 to 4), under
// the method sets given.
#pragma once

#include <string>

namespace sourdb {

// methodsets: the JSON array of the database's method sets; methane: whether
// methane comes first.
inline std::string description(const std::string& methodsets, bool methane = true) {
  return std::string(R"({
  "name": "SOUR",
  "components": [
)") + (methane ? R"(    {"id": "METHANE", "library": "C1"},
)" : "") + R"(    {"id": "WATER", "library": "H2O"},
    {"id": "AMMONIA", "mw": 17.031, "tc": 405.6, "pc": 11277.47, "omega": 0.25},
    {"id": "CO2", "library": "CO2"},
    {"id": "H2S", "library": "H2S"}
  ],
  "method_sets": )" + methodsets + "}";
}

// A method set of the sour-water method (510 or 503) with the builder's
// sour-water data of the four species, as a JSON object.
inline std::string sourset(const std::string& name, int method) {
  const std::string m = std::to_string(method);
  return R"({"name": ")" + name + R"(", "codes": {"1": )" + m + R"(},
     "method_data": [{"records": [1], "sour_water": {"method": )" + m +
         R"(, "species": ["WATER", "AMMONIA", "CO2", "H2S"]}}]})";
}

// The database with two sets: 1 the rigorous method (510), 2 the
// correlation (503).
inline std::string rigorous_and_correlation(bool methane = true) {
  return description("[" + sourset("RIGOROUS", 510) + ", " + sourset("CORREL", 503) + "]", methane);
}

}  // namespace sourdb
