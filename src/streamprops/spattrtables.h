// SPATTRTABLES: the attribute tables of the 90 generic special properties.
#pragma once

#include <array>
#include <cstdint>

namespace streamprops {

// One table: entry k - 1 belongs to generic property k.
using SpAttrTable = std::array<int32_t, 90>;

// Dimension kind of a generic property: 4 a temperature (K), 0 a value
// without unit conversion.
inline constexpr int32_t kSpDimTemperature = 4;

// Fills the five attribute tables. The first is the dimension kind; the
// other four carry no attribute in this library and are filled with 0.
void SPATTRTABLES(SpAttrTable& dimkind, SpAttrTable& t2, SpAttrTable& t3, SpAttrTable& t4, SpAttrTable& t5);

}  // namespace streamprops
