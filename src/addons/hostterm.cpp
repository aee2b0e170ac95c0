#include "addons/hostterm.h"

namespace addons {

int32_t TERMLINEGET(std::span<char>, const int16_t&) { return 1; }

int32_t TERMLINEEND(std::span<char>) { return 1; }

void PKGENDHOOK(int32_t& status, const int32_t&, const int32_t&) { status = 0; }

}  // namespace addons
