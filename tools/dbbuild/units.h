// Writing the unit operations of a test database through the library's
// own routines: the unit index (id, status word and type code), the unit
// records, the descriptions and the data-page pointers of the "UN" record,
// and a stored data block (the result pages) per unit.
//
// The "UN" record must be restored (open) on a database attached for
// writing; the caller's save of the record stores the index, the two paged
// blocks and the record. Input the library could not hold throws
// std::invalid_argument; a record that is not open throws std::logic_error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dbbuild/entities.h"

namespace dbbuild {

// Words of the unit record's INTEGER sector 1 at least (word 1 the
// solution flags, word 2 and word 10 the output requested and done digits).
inline constexpr int32_t kUnitRecordWords = 10;

struct Unit {
  std::string id;    // at most 12 characters; one beginning with "$" reads as blank
  int32_t status = 2;
  int32_t type = 0;  // type code (data word 2)
  std::string desc;  // at most 40 characters
  // INTEGER sector 1 of the unit record, padded with zeros to kUnitRecordWords.
  std::vector<int32_t> words;
  // The item descriptor table (VAT sector 1), padded to the unit item count
  // (100) with descriptors of missing markers.
  std::vector<std::array<int32_t, 4>> items;
  // The unit data block, and the page entry's partial length (word 5) when
  // above 0, else the whole block.
  BlockSpec data;
  int32_t recorded = 0;
};

// Adds the units to the unit index, numbered in the order given after
// those already there, and returns their numbers. Every unit gets its
// description; a unit of status 2 or more also gets its record (DISK
// POINTER sector 1 of one empty entry, VAT sector 1, INTEGER sector 1) and
// its data block, named by its entry in the data-page pointer block.
std::vector<int32_t> write_units(std::span<const Unit> units);

// 12-character keys packed 3 words each, as the key lists of the unit data
// blocks hold them.
std::vector<int32_t> pack_keys(std::span<const std::string> keys);

}  // namespace dbbuild
