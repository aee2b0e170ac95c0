#include "addons/pkgenthcall.h"

namespace addons {

void PKGENTHCALL(int32_t, int32_t, std::span<const double>, double& term, int32_t&) { term = 0.0; }

}  // namespace addons
