// The amine test databases: water, carbon dioxide, hydrogen sulphide and an
// amine (n-octane's constants stand in its slot: the route, not the
// chemistry, is under test) under the amine method (511).
#pragma once

#include <string>

namespace aminedb {

// The four components, as entries of a JSON components array.
inline const std::string kComponents =
    R"({"id": "WATER", "library": "H2O"}, {"id": "CO2", "library": "CO2"}, {"id": "H2S", "library": "H2S"},
    {"id": "AMINE", "library": "NC8"})";

// The amine method set of the four components, as a JSON object.
inline const std::string kSet = R"({"name": "AMINE", "codes": {"1": 511},
     "method_data": [{"records": [1], "amine": {"water": "WATER", "co2": "CO2", "h2s": "H2S",
       "amines": [{"id": "AMINE", "form": 0, "ka": [-21.874, 0, 0, 0, 0], "kb": [-3.5, 0, 0, 0, 0]}]}}]})";

}  // namespace aminedb
