// The request check of the activity models that offer no diagonal
// composition term (Wilson, UNIQUAC, the solubility-parameter front).
#pragma once

#include <string_view>

#include "kvalfug/actmodel.h"

namespace kvalfug {

// When the tens digit of KTDERV is 1: writes the line
// " <label> : KTDERV = <units digit> OPTION NOT AVAILABLE" on the standard
// output unit, sets m.status = 100 and returns true (the model then returns
// without writing its outputs). Otherwise returns false.
bool ACTOPTREFUSE(ActModel& m, std::string_view label);

}  // namespace kvalfug
