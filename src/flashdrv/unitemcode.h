// Unit item descriptors: four integers per item in a unit's item
// descriptor table (item n at words 4n - 3 to 4n), and UNITEMCODE, the one
// shared record holding the fields of the descriptor decoded last.
//   word 1: digit 9 the class (1 real item, 2 real array item, 3 integer
//           item, 5 linked item), digits 5 to 8 the section, digits 1 to 4
//           the code section of an array item's code pairs
//   word 2: the entry within the section
//   word 3: digits 7 to 3 flags 1 to 5 (carried), units digit the read
//           option; the tens digit is not kept
//   word 4: the linked item of a class-5 item
#pragma once

#include <cstdint>
#include <span>

namespace flashdrv {

struct UnitItemCode {
  int32_t itemclass;
  int32_t section;
  int32_t codesection;
  int32_t entry;
  int32_t flag[5];
  int32_t readoption;
  int32_t linked;
};
inline UnitItemCode UNITEMCODE{};

// Decodes descriptor n of table into UNITEMCODE. Status 1 when word 1, 2 or
// 3 is the missing marker -2111111111; the fields of such a word keep their
// values. Word 4 is always copied. A descriptor outside the table decodes
// nothing and gives status 1 (also for the two routines below).
void DECODEUNITEM(int32_t n, std::span<const int32_t> table, int32_t& status);
// Decodes only words 1 and 2; status 1 when either is missing.
void UNITEMHEAD(int32_t n, std::span<const int32_t> table, int32_t& status);
// Encodes UNITEMCODE into descriptor n of table; status 0.
void UNITEMENCODE(int32_t n, std::span<int32_t> table, int32_t& status);

}  // namespace flashdrv
