// SPROPTABLE: the 90 generic special properties (code, name, right-aligned
// short name; the entry number is the property number), SPROPTABCOPY, which
// hands the table out, and RONTABCOPY, the copy that octane traces keep.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "datamgr/fixedtext.h"

namespace streamprops {

inline constexpr int kSpTableSize = 90;

struct SpropEntry {
  const char* code;   // up to 4 characters
  const char* name;   // up to 24 characters
  const char* sname;  // short name, up to 12 characters (right-aligned on copy)
};
extern const std::array<SpropEntry, kSpTableSize> SPROPTABLE;

struct SpropTabCopy {
  std::array<datamgr::FText<12>, kSpTableSize> sname, code;
  std::array<datamgr::FText<24>, kSpTableSize> name;
};
inline SpropTabCopy RONTABCOPY{};

// Short names (right-aligned in 12), names (left-aligned in 24) and codes
// (blank-padded to 12) of the 90 entries. While the problem's add-on package
// option is above 0, entry 4 reads as the closed-cup flash point; the table
// itself never changes, so a database opened later without the option shows
// the plain name again.
void SPROPTABCOPY(std::span<datamgr::FText<12>, kSpTableSize> sname, std::span<datamgr::FText<24>, kSpTableSize> name,
                  std::span<datamgr::FText<12>, kSpTableSize> code);

}  // namespace streamprops
