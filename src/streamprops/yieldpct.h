// SPEYIELDPCT: the cumulative yield of a product stream of the current
// unit operation, in per cent of the standard liquid volume of a reference
// stream.
#pragma once

#include <cstdint>

namespace streamprops {

// pct: 100 x the water-free standard liquid volume of the products of the
// current unit (the unit whose data was decoded last) up to and including
// stream, over that of the reference stream ref. The products are the ten
// product positions of one product group of the unit (integer data 1 entry
// 16 the number of groups, data 3 the group numbers, data 81 the product
// stream numbers ten per group): the group whose number is word 3 of the
// current specification item's first integer sector, else group 1. A
// stream that is not among them adds every product of the group. pct is 0
// when the reference stream has no volume; returns 1 (pct 0) when there is
// no current unit or it has no product groups, else 0.
int32_t SPEYIELDPCT(int32_t ref, int32_t stream, double& pct);

}  // namespace streamprops
