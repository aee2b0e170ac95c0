// Sour-water method data for test databases: the published constants of
// water, ammonia, carbon dioxide and hydrogen sulphide behind both
// sour-water K-value methods, and the stored block of either method.
#pragma once

#include <string>
#include <vector>

#include "dbbuild/dbdesc.h"
#include "dbbuild/entities.h"
#include "kvalfug/sourwater.h"
#include "kvalfug/swkval2.h"

namespace dbbuild {

// The rigorous method's data of the four species (water, ammonia, carbon
// dioxide, hydrogen sulphide), sources in sourwater.cpp.
kvalfug::SwData sourwater_data();

// The correlation method's data of its slots (ammonia, carbon dioxide,
// hydrogen sulphide, water).
kvalfug::SwCorrData sourwater_corr_data();

// The stored K-method block of sour-water method 510 or 503 for a problem
// of ncv vapour-side components in which the species lie at the component
// positions given (from 1; water, ammonia, carbon dioxide, hydrogen
// sulphide). The block holds zeros before the sour-water data, where the
// dispatcher's base shift places them; behind the data of 503, word 11
// holds ncv (the dispatcher's check word). Throws std::invalid_argument for
// another method or a position outside 1..ncv.
BlockSpec sourwater_method_data(int method, int ncv, const std::vector<int>& positions);

}  // namespace dbbuild
