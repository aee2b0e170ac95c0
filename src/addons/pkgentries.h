// Placeholder entries of the add-on method package that the library calls:
// its restart-file entry and its message query. No package is present, so
// the restart entry touches nothing and no package message ever waits.
// Both are replaceable entries of pkgcalls.h (PKGREPLACE).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace addons {

// The package's restart-file entry for an operation ("WRITE " or "READ  ")
// on the restart file of a method set; sets nothing, reads nothing.
void RSTFILEIO(std::string_view operation, std::string_view name, int32_t& status);
// The next waiting package message: its 6-character code, its 256-character
// text, the number of messages waiting and a fifth word. Answers both texts
// blank, count 0 and fifth word 0.
void PKGMSGNEXT(const int32_t& status, std::span<char> code, std::span<char> text, int32_t& count,
                int32_t& fifth);

}  // namespace addons
