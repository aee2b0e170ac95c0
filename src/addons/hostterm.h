// Entries of the host terminal and of the add-on package that run
// termination calls. No host terminal and no add-on package are present, so
// each answers the fixed value that means "nothing further". Each is a
// replaceable entry of pkgcalls.h (PKGREPLACE).
#pragma once

#include <cstdint>
#include <span>

namespace addons {

// Would supply an extra terminal line; answers 1 (no line) and leaves it unchanged.
int32_t TERMLINEGET(std::span<char> line, const int16_t& value);
// Ends the extra terminal lines; answers 1.
int32_t TERMLINEEND(std::span<char> line);
// The add-on package's end hook: status := 0, the other words are not read.
void PKGENDHOOK(int32_t& status, const int32_t& a, const int32_t& b);

}  // namespace addons
