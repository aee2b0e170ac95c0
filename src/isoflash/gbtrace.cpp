// GBLINE: trace lines of the Gibbs flash.
#include "isoflash/gbtrace.h"

#include <cstdarg>
#include <cstdio>

#include "platform/units.h"

namespace isoflash {

void GBLINE(int32_t unit, const char* format, ...) {
  char line[251];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  platform::write_record(unit, line);
}

}  // namespace isoflash
