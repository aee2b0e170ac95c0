// The builder's steps that store one structure each through the data
// manager's routines; the database must be the attached write group.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/sbpointer.h"
#include "dbbuild/dbdesc.h"
#include "simdb/recdesc.h"

namespace dbbuild {

datamgr::BLOCKPTR emptyptr();

// Stores the record's arrays and pointers as its shortcut block and enters
// it under name in the master block mb.
void putrecord(std::span<int32_t> mb, std::string_view name, RecordValues& values,
               std::span<datamgr::BLOCKPTR> pointers);

// One entry of an index to be written.
struct IndexEntry {
  std::string key;
  std::vector<int32_t> data;  // the index's data words
  datamgr::BLOCKPTR pointer = emptyptr();
};
// A new index of the given shape holding the entries in order (entry n is
// the n-th); returns its pointer. A key given twice throws.
datamgr::BLOCKPTR newindex(const simdb::IndexShape& shape, const std::vector<IndexEntry>& entries);
// A new, empty paged block.
datamgr::BLOCKPTR newpaged(const simdb::PagedShape& shape);

// A new storage block of INTEGER and REAL sectors. Without codes each
// sector holds its values; with sizing values and codes (one per sector,
// as the layout takes them) the values fill each sector from its start.
struct BlockSectors {
  std::vector<std::vector<int32_t>> ints;
  std::vector<std::vector<double>> reals;
  std::vector<int32_t> sizing, intcodes, realcodes;
};
datamgr::BLOCKPTR newblock(const BlockSectors& sectors);
// The same block laid out in a new core area (it becomes the current
// block); returns the area's handle.
int32_t layblock(const BlockSectors& sectors);

// Writes words as a new raw block; returns its key.
int32_t rawblock(std::vector<int32_t> words);

// The component record "CO" of the description.
void writecomponents(std::span<int32_t> mb, const DbDesc& desc);

}  // namespace dbbuild
