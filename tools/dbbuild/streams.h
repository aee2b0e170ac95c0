// Streams of a database case, written through the library's own stream
// slot module: an index entry with its status word, a main record and the
// sub-records the stream holds.
//
// The case record "SR" must be restored (simdb::SRRESTORE) and PROBDIMS
// word 4 (the component-vector length) set before; the streams reach the
// disk when the record is saved (simdb::SRSAVE) or their slots are taken.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace dbbuild {

// A sub-record: laid out with the initial values of its kind, then the
// values given replace the first elements of the sectors they name
// (sector numbers from 1 within each sector kind).
// Sectors sized by the stream module's dimension words (which the library
// leaves at 0) get the sizes of dims: dimension word Dk at key k (1 to 18).
struct SubRecord {
  int32_t kind = 0;  // 1 to 31, not 21
  std::map<int, std::vector<int32_t>> ints;
  std::map<int, std::vector<double>> reals;
  std::map<int, std::vector<double>> doubles;
  std::map<int, int32_t> dims;
};

struct Stream {
  std::string id;           // at most 12 characters; blank: a generated name
  int32_t status = 2;       // 2 a stream of the simulation, 3 temporary, 1 name only
  std::string description;  // at most 40 characters (integer words 33 to 42)
  // Main-record values over those of a new record: integer words 1 to 46,
  // reals 1 to 95.
  std::map<int, int32_t> ints;
  std::map<int, double> reals;
  // Per-component values from position 1 (REAL sectors 2 to 5): total,
  // vapour, liquid and solid composition.
  std::vector<double> total, vapour, liquid, solid;
  std::vector<SubRecord> subrecords;
};

// Writes one stream and returns its number. A name-only stream (status 1)
// gets its index entry only. Throws std::invalid_argument for an id that
// exists with another status, a kind without layout, a dimension word
// outside 1 to 18 or below 0, and word numbers,
// sector numbers or value counts outside the record.
int32_t write_stream(const Stream& stream);

// Writes the streams in order and returns their numbers.
std::vector<int32_t> write_streams(std::span<const Stream> streams);

}  // namespace dbbuild
