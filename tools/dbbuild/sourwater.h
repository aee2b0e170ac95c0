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

// The front of the stored K-method block of a method (sour-water 510 and
// 503, amine 511) whose other components take their fugacities from a cubic
// equation of state: the Peng-Robinson data of the components given
// (cubicdata.h, pair data in the layout of the method code, k_ij = 0), the
// alpha form codes, then d1, d2 and the component and pair data, the real
// words padded with zeros up to where the K-value dispatcher's base shift
// places the method's own data. Throws std::invalid_argument for a
// component without the critical constants of the equation.
BlockSpec special_liquid_front(int method, const std::vector<ComponentDesc>& components);

// The stored K-method block of sour-water method 510 or 503 for a problem
// whose vapour-side components are those given, in which the species lie at
// the component positions given (from 1; water, ammonia, carbon dioxide,
// hydrogen sulphide). The block starts with special_liquid_front.
// The dispatcher's check word (510: its first sour-water word, the slot
// count; 503: word 11 behind the data) holds the number of species, 4, so
// that the sour-water values alone are taken only when the problem has no
// other vapour-side component. Throws std::invalid_argument for another
// method, a position outside the components, a species given twice or a
// component without the critical constants of the equation.
BlockSpec sourwater_method_data(int method, const std::vector<ComponentDesc>& components,
                                const std::vector<int>& positions);

}  // namespace dbbuild
