// FITABLES: the state of the file-unit facility. It hands out the external
// unit numbers, keeps the file-name defaults, and holds the table of attached
// direct-access files (file slots), the groups they form, the header and
// free-space map buffers of the attached groups and the partial-record cache
// of the disk-block routines. FIINIT sets all of it up.
#pragma once

#include <cstdint>

#include "datamgr/fixedtext.h"

namespace datamgr {

inline constexpr int kMaxUnits = 100;       // external units 1..100
inline constexpr int kMaxFileSlots = 25;    // attached files
inline constexpr int kMaxGroupSlots = 10;   // attached groups
inline constexpr int kPathLength = 260;     // file names and their parts
inline constexpr int kHeaderWords = 125;    // header record and free-space map
inline constexpr int kMaxRecordWords = 1000;
inline constexpr int32_t kRecordCost = 35;  // allocation cost of one record written
inline constexpr int32_t kKeyFactor = 1000000;  // BLOCKKEY = file code x kKeyFactor + record

// Unit map characters.
inline constexpr char kUnitFree = '0';
inline constexpr char kUnitInUse = '1';
inline constexpr char kUnitReserved = '3';

// File states.
inline constexpr int32_t kFileMissing = 0;  // not created yet
inline constexpr int32_t kFileClosed = 1;   // exists, closed
inline constexpr int32_t kFileOpen = 2;

// One attached direct-access file.
struct FileSlot {
  FText<kPathLength> name;  // full name; a name beginning "SCRATCH" is a scratch file
  int32_t group;            // group slot 1..10
  int32_t groupid;          // 21 database, 3 support file
  int32_t filecode;         // group id x 10 + file number (1..9)
  int32_t unit;             // external unit, negative when none is assigned
  int32_t recsize;          // record length in four-byte words
  int32_t state;            // kFileMissing, kFileClosed, kFileOpen
  int32_t access;           // 1 read only, 2 read and write
  int32_t status;           // 0 inactive, 1 active for reading, 2 active for writing
};

// One attached group: its first and last file slot, 0 when the group slot is free.
struct GroupSlot {
  int32_t first;
  int32_t last;
};

// One record of an attached file kept in core by the partial block transfers.
struct RecordCache {
  int32_t key;    // BLOCKKEY of the record, 0 when empty
  int32_t valid;  // words held, from the first
  int32_t words[kMaxRecordWords];
};

// Trace level words of the traced routine families (0: silent).
struct FiTraceLevels {
  int32_t units;    // FIOPEN, FICLOS, FIUO, FIUC
  int32_t records;  // the six record transfers
  int32_t blocks;   // the disk-block routines
};

struct FiTables {
  FText<kMaxUnits> unitmap;     // character u is unit u: kUnitFree, kUnitInUse, kUnitReserved
  FText<kPathLength> defdir;    // file defaults of FIDFLT
  FText<kPathLength> defname;
  FText<kPathLength> defext;
  FileSlot file[kMaxFileSlots];  // file slot k at file[k - 1]
  int32_t nfiles;                // file slots in use
  GroupSlot group[kMaxGroupSlots];  // group slot k at group[k - 1]
  int32_t writegroup;            // group slot active for writing, 0 for none
  int32_t header[kHeaderWords];  // header record last read or written
  int32_t freemap[kHeaderWords];  // free-space map of the write group
  RecordCache cache;
  int32_t cost;                  // kRecordCost
  FiTraceLevels trace;
};
inline FiTables FITABLES{};

// File slot k (1..kMaxFileSlots).
inline FileSlot& fislot(int32_t k) { return FITABLES.file[k - 1]; }
// Group slot k (1..kMaxGroupSlots).
inline GroupSlot& figroup(int32_t k) { return FITABLES.group[k - 1]; }

}  // namespace datamgr
