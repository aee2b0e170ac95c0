#include "addons/useraddcom.h"

#include <algorithm>
#include <iterator>

namespace addons {

void USERADDRESET() { std::fill(std::begin(USERADDCOM.iuwork), std::end(USERADDCOM.iuwork), -2111111111); }

}  // namespace addons
