// Writing the entities of a test database through the library's own
// routines: stored blocks from their sector contents, specifications,
// control items, reactions and reaction sets with their indexes, and the
// component lists with their ids.
//
// These work on the records as the restores of the record dictionary leave
// them open ("VS", "NC", "RX", "CO" must be restored, on a database attached
// for writing); the caller's save of the records then stores the indexes,
// the blocks in core and the records in the master blocks. Input the
// library could not hold (an id too long, an id given twice, a sector
// layout the storage blocks refuse) throws std::invalid_argument; a record
// that is not open throws std::logic_error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/sbpointer.h"

namespace dbbuild {

// The contents of a stored block, sector by sector and kind by kind (sector
// k of a kind is element k - 1). An empty sector gets size code 0 (the
// minimum size, read as no sector by a partial locate).
struct BlockSpec {
  int32_t diskptrs = 0;                      // entries of DISK POINTER sector 1; 0 no sector
  std::vector<BlockSpec> blocks;             // stored first and named by those entries, in order; the rest empty
  std::vector<std::vector<int32_t>> vat;     // VAT sectors, 4 words an entry
  std::vector<std::vector<int32_t>> system;  // SYSTEM sectors
  std::vector<std::vector<int32_t>> integer; // INTEGER sectors
  std::vector<std::vector<float>> single;    // SINGLE sectors
  std::vector<std::vector<double>> real;     // REAL sectors
};

// Lays the block out in core, fills it, writes it as a new stored block in
// the write group and frees the core area. Returns its pointer.
datamgr::BLOCKPTR write_block(const BlockSpec& block);

// An entity of an index with one status word and a stored record: a
// specification ("VS"), a control item ("NC") or a reaction set ("RX"; the
// reaction module records INTEGER sectors 1 and 2 of its record). A status
// of 2 or more makes it usable; a record is written only for those.
struct Entity {
  std::string id;  // at most 12 characters
  int32_t status = 2;
  BlockSpec record;
};

// A reaction: its id and the id of its set form the 24-character key.
// Data words 3 and 4 default to the reaction's own number.
struct Reaction {
  std::string id;   // at most 12 characters
  std::string set;  // at most 12 characters
  int32_t status = 2;
  int32_t word2 = 0;
  std::optional<int32_t> word3, word4;
  BlockSpec record;
};

// The entities are numbered in the order given, after those already in the
// index; each call returns their numbers.
std::vector<int32_t> write_specs(std::span<const Entity> specs);
std::vector<int32_t> write_control_items(std::span<const Entity> items);
std::vector<int32_t> write_reaction_sets(std::span<const Entity> sets);
std::vector<int32_t> write_reactions(std::span<const Reaction> reactions);

// A component of a component list: its id, the status of its id-index
// entry (2 valid) and its component number.
struct Component {
  std::string id;  // at most 16 characters
  int32_t number = 0;
  int32_t status = 2;
};

// Writes the two component lists into the "CO" record: the ids into the
// component id indexes of list 1 and list 2 (an id given again in the same
// list reuses its entry), PROBDIMS words 4 and 5 (the list lengths), and
// the component-number table (INTEGER sector 4) and id-entry table (INTEGER
// sector 13) of the record's first block, list 1's positions followed by
// list 2's. A first block that is not in core is laid out new, with every
// one of its 27 INTEGER and 45 REAL sectors one value per component
// position; one in core must hold the two tables at their full length. A
// third block is laid out when there is none, so that the save keeps
// PROBDIMS. COMPDIR describes the new blocks after the next restore.
void write_component_lists(std::span<const Component> list1, std::span<const Component> list2);

// Adds the entry key to the open index ctl (it must be new) with its data
// words and pointer; returns its number. Shared by the writers above.
int32_t add_entry(int32_t ctl, std::string_view key, std::span<const int32_t> data, const datamgr::BLOCKPTR& p);

// Refuses an id longer than n characters.
void check_id(std::string_view id, std::size_t n);

}  // namespace dbbuild
