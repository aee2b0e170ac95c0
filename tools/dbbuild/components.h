// Component constants from published tables: the component data file
// (data/components.tsv), read into the units of the component record "CO"
// (K, kPa, m3/kmol, kJ/kmol), and the stored method data of the cubic
// equations of state that the builder derives from a problem's constants.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/entities.h"

namespace dbbuild {

// The rows of the component data file by key ("C1", "H2O", ...), each a
// ComponentDesc whose id is the key. The file holds SI units (pressure in
// MPa, critical volume in cm3/mol, formation properties in kJ/mol); a "-"
// is a value the tables do not give (missing). Throws std::runtime_error
// for a file that cannot be read or a line that does not parse.
std::map<std::string, ComponentDesc> read_component_file(const std::string& path);

// The method-data block of a cubic equation of state ("PR": Peng and
// Robinson 1976; "SRK": Soave 1972) for the components in order: INTEGER
// sector 1 the alpha-function form code of each component (1, the Soave
// form with the equation's own slope) and the three words of the
// temperature cache (mode 2, not valid, level 0); REAL sector 1 the two
// constants of the attractive denominator, the square roots of the critical
// attraction parameters, the co-volumes, three alpha parameters per
// component (the slope, 0, 0), the critical temperatures and three zero
// interaction vectors of n(n-1)/2 pairs (at least 1). Components need
// their critical temperature, pressure and acentric factor; throws
// std::invalid_argument otherwise, or for another equation name.
BlockSpec eos_method_data(const std::string& eos, const std::vector<ComponentDesc>& components);

}  // namespace dbbuild
