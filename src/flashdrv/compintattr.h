// Integer attributes of the components, by component position and column of
// the component data directory.
#pragma once

#include <cstdint>

namespace flashdrv {

// Element `position` of integer component-attribute column `column`; 0 when
// either is not positive or the element does not exist. Column 1 is the
// component order table: the component number held at each position of
// component list 1, followed by those of list 2 (the component-number table
// of the component record). No other column is read by this library; they
// give 0.
int32_t COMPINTATTR(int32_t position, int32_t column);

}  // namespace flashdrv
