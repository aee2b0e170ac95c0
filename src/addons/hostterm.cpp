// The termination entries, through their replaceable entries.
#include "addons/hostterm.h"

#include <array>

#include "addons/pkgcalls.h"

namespace addons {

// The words array holds bare addresses: the line's length does not travel with it, and const is
// cast away only because the words are plain void pointers.
int32_t TERMLINEGET(std::span<char> line, const int16_t& value) {
  const std::array<void*, 2> w{line.data(), const_cast<int16_t*>(&value)};
  PKGCALL(PkgEntry::TERMLINEGET, w);
  // Read straight after the call, since any later PKGCALL resets this shared value.
  return PKGFUNCVALUE();
}

int32_t TERMLINEEND(std::span<char> line) {
  const std::array<void*, 1> w{line.data()};
  PKGCALL(PkgEntry::TERMLINEEND, w);
  return PKGFUNCVALUE();
}

void PKGENDHOOK(int32_t& status, const int32_t& a, const int32_t& b) {
  const std::array<void*, 3> w{&status, const_cast<int32_t*>(&a), const_cast<int32_t*>(&b)};
  PKGCALL(PkgEntry::PKGENDHOOK, w);
}

}  // namespace addons
