// Component constants from published tables: the component data file
// (data/components.tsv), read into the units of the component record "CO"
// (K, kPa, m3/kmol, kJ/kmol).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/entities.h"

namespace dbbuild {

// The rows of the component data file by key ("C1", "H2O", ...), each a
// ComponentDesc whose id is the key. The file holds SI units (pressure in
// MPa, critical volume and the liquid volume at 25 C in cm3/mol, formation
// properties in kJ/mol); a "-" is a value the tables do not give (missing).
// The gross and net heating values come from the heating-value file
// heating_values.tsv beside it, where there is one (data/heating_values.tsv,
// kJ/mol). Throws std::runtime_error for a file that cannot be read or a
// line that does not parse.
std::map<std::string, ComponentDesc> read_component_file(const std::string& path);

}  // namespace dbbuild
