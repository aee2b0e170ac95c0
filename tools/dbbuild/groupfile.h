// New file groups written by hand. A file group is what the library attaches
// as a database (group id 21, files ".nv1" to ".nv3") or a support file
// (group id 3, one file): direct-access files sharing one name and differing
// in a final digit. The library reads and updates groups but never creates
// one; this writes the two records a new group needs, the header record and
// the free-space map, so that the library can attach it for writing and
// store everything else through its own routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dbbuild {

struct GroupOptions {
  std::string fullname;           // common name without the file digit, e.g. "/tmp/x/CASE.nv"
  int32_t groupid = 21;           // 1 to 213: 21 for a database, 3 for a support file
  std::vector<int32_t> recsizes;  // record length in words of files 1, 2, ...: 125, 250, 500 or 1000
  int32_t readonly = 0;           // header word 2; 1 lets the group only be read
  std::string file;               // header texts, at most 12, 12 and 100 characters
  std::string levl;
  std::string desc;
};

// Creates (or replaces) the files fullname + "1" to fullname + n, n being the
// number of record sizes (1 to 9). File 1 gets two records, the other files
// stay empty:
// - record 1, the header: group id, n, the read-only word, master block
//   length 0 and key 990000000 (none yet), every file marked existing, the
//   record sizes, and the texts blank-padded as raw bytes;
// - record 2, the free-space map: 9 map slots in use, slot j holding file
//   j's free extent, records 3 to 999,999 of file 1 and 1 to 999,999 of the
//   others.
// Words not named are 0 and records are zero-filled to their length, all
// little-endian. Throws std::invalid_argument for options outside these
// ranges and std::runtime_error when a file cannot be written.
void create_group(const GroupOptions& options);

}  // namespace dbbuild
