// The unit-of-measure dictionary as the readable tables of data/uom describe
// it, and the files that carry it: the support file, written whole from the
// tables, and the record "DM2" of a new database.
//
// Tables (see the comments in each file for its columns):
//   units.tsv     per class and unit code: factor, offset and label
//   classes.tsv   per class: its label-index key and its quantity name
//   sets.tsv      per class: the unit code of each of the sets 1 to 7
//   settings.tsv  the control words and the system words
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "access/uomtables.h"

namespace dbbuild {

// The support file's label index: per class its key and its block of the
// labels of unit codes 10 to 474 (empty for a class without units).
struct UomLabelIndex {
  std::array<std::string, accessif::kUomClasses> key;
  std::array<std::string, accessif::kUomClasses> labels;
};

// Fills accessif::UOMTABLES and datamgr::SUPSYSWORDS from the tables in dir,
// everything else in them cleared: the factors and offsets, sets 1 to 7,
// label block 0 from the quantity names and block s from the labels of the
// units of set s, the control words and the system words. Returns the
// label index. Throws std::runtime_error, naming the file and line, for a
// table that cannot be read or that names a class, unit code, set or word
// out of range, a unit twice, an offset outside classes 1 and 4, a set unit
// that units.tsv does not hold, or a text too long for its field.
UomLabelIndex load_dictionary(const std::string& dir);

// Writes a new support file from the tables in dir: the file group of the
// support file (group id 3, one file of 250-word records) at fullname,
// i.e. the file fullname + "1", with a master block of capacity 20 holding
// the record "DM1" (the whole dictionary and the label index, written by
// DM1SAVE) and the record "VI" (an empty index of 8-character keys, which
// the open restores). The data manager must be started (DMSTARTUP); no
// other group may be attached for writing.
void write_support_file(const std::string& fullname, const std::string& dir);

// Writes the record "DM2" into a database that has none, from the dictionary
// in UOMTABLES (its part for sets 5 to 7 and its control words), and enters
// it in the master block mb; the database must be the write group. The
// three further storage blocks of "DM2" are left empty.
void write_dm2(std::span<int32_t> mb);

}  // namespace dbbuild
