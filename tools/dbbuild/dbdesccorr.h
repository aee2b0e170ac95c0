// Reading the description's "correlations" section (see README.md).
#pragma once

#include <string>

#include "dbbuild/dbdescentities.h"

namespace dbbuild::descjson {

// The data sets of j into d.correlations; whole is the description (the
// components' library keys), componentfile the component data file, beside
// which the correlation data file correlations.tsv lies.
void correlations(const json& j, const json& whole, DbDesc& d, const std::string& componentfile);

}  // namespace dbbuild::descjson
