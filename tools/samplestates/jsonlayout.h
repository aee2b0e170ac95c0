// The layout of the sample descriptions (data/samples/*.json): two blanks of
// indent a level; an object or array of plain values on one line, wrapped
// at 120 columns; any other one member a line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace samplestates {

std::string layout(const nlohmann::ordered_json& value);

}  // namespace samplestates
