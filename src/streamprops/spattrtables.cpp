// SPATTRTABLES: the attribute tables of the 90 generic special properties.
#include "streamprops/spattrtables.h"

namespace streamprops {

namespace {

// The generic properties that are temperatures: cloud, pour and flash
// point, freeze point, initial and final boiling point, aniline point,
// cold filter plugging point, open-cup flash point and the mean, cubic and
// molal average boiling points.
constexpr int32_t kTemperatures[] = {2, 3, 4, 38, 60, 61, 64, 67, 82, 85, 86, 87};

}  // namespace

void SPATTRTABLES(SpAttrTable& dimkind, SpAttrTable& t2, SpAttrTable& t3, SpAttrTable& t4, SpAttrTable& t5) {
  for (SpAttrTable* t : {&dimkind, &t2, &t3, &t4, &t5}) t->fill(0);
  for (int32_t k : kTemperatures) dimkind[static_cast<std::size_t>(k - 1)] = kSpDimTemperature;
}

}  // namespace streamprops
