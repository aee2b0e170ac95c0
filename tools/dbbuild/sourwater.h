// Sour-water method data for test databases: the published constants of
// water, ammonia, carbon dioxide and hydrogen sulphide behind both
// sour-water K-value methods, the stored block of either method and the
// equation-of-state data in front of it and of the amine method's block.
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
// whose vapour-side components are those given, in which the species lie at
// the component positions given (from 1; water, ammonia, carbon dioxide,
// hydrogen sulphide). The block starts with special_liquid_front
// (cubicdata.h).
// The dispatcher's check word (510: its first sour-water word, the slot
// count; 503: word 11 behind the data) holds the number of species, 4, so
// that the sour-water values alone are taken only when the problem has no
// other vapour-side component. Throws std::invalid_argument for another
// method, a position outside the components, a species given twice or a
// component without the critical constants of the equation.
BlockSpec sourwater_method_data(int method, const std::vector<ComponentDesc>& components,
                                const std::vector<int>& positions);

}  // namespace dbbuild
