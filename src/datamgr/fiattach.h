// Database file groups: a group is a set of direct-access files sharing one
// name and differing in a final digit (file 1 to 9). Attaching a group reads
// the header record of its first file, enters its files in the file slots of
// FITABLES and makes the group active for reading or writing; at most one
// group is active for writing, and its free-space map is held in core.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/fitables.h"

namespace datamgr {

// Header record: record 1 of the group's first file, 125 words counted from
// 0, whatever the file's record size. Words not named here are carried
// unchanged when the header is written back.
inline constexpr int kHdrGroupId = 0;       // group id
inline constexpr int kHdrFiles = 1;         // number of files, 1 to 9
inline constexpr int kHdrReadOnly = 2;      // 1: the group may only be read
inline constexpr int kHdrMasterLength = 4;  // length of the group's master block
inline constexpr int kHdrMasterKey = 5;     // BLOCKKEY of the group's master block
inline constexpr int kHdrExists = 9;        // + j: 1 when file j exists
inline constexpr int kHdrRecordSize = 19;   // + j: record length of file j in words
inline constexpr int kHdrFileText = 30;     // FILE text, 3 words
inline constexpr int kHdrLevlText = 33;     // LEVL text, 3 words
inline constexpr int kHdrDescText = 40;     // DESC text, 25 words
inline constexpr int kMaxGroupFiles = 9;

// Whether an attach mode asks for reading only (1, 10 or 11). Every place
// that asks whether an attachment may be written asks this.
constexpr bool readonlymode(int32_t irw) { return irw == 1 || irw == 10 || irw == 11; }

// Group status: inactive, active for reading, active for writing.
inline constexpr int32_t kGroupInactive = 0;
inline constexpr int32_t kGroupReading = 1;
inline constexpr int32_t kGroupWriting = 2;

// The words of a record of size code code (1 to 4: 125, 250, 500 or 1000).
inline constexpr int32_t recordwords(int32_t code) { return 125 << (code - 1); }

// Attaches the group igroup whose first file has the record size code irsiz1
// (1 to 4: 125, 250, 500 or 1000 words). fullname is the common name without
// the file digit. irw 1, 10 or 11 asks for reading, 2, 20, 21 or 22 for
// writing. lun is the unit of the first file (the others take the following
// units), or negative to have units assigned on first use. Returns the group
// slot in iseq, the header's texts (cut or blank-padded to the caller's
// lengths) and the master block's length and key. The short name is not
// consulted.
void FIATCH(int32_t igroup, int32_t& iseq, int32_t irsiz1, int32_t irw, int32_t lun,
            std::string_view fullname, std::string_view shortname, std::span<char> file,
            std::span<char> levl, std::span<char> desc, int32_t& iumlen, int32_t& iumpnt);
// The number of records file `file` (1 to 9) of the group igroup must hold
// for its attach and its reads, told from the header record and the
// free-space map of the first file (records 1 and 2, kHeaderWords words
// each) before the group is attached: the header and the map (first file),
// the master block where it lies in the file, and every record below the
// free extent that reaches the file's last record. 0 when the header is not
// that of the group whose first file has records of recsize words, and for
// a file that needs none.
int32_t FIRECS(int32_t igroup, int32_t recsize, std::span<const int32_t> header, std::span<const int32_t> freemap,
               int32_t file = 1);
// Detaches the group in group slot iseq; mode 3 keeps its files, any other
// mode deletes them. A write group's header and free-space map are written
// back first.
void FIDTCH(int32_t iseq, int32_t mode);
// Sets the status of the group in group slot iseq (kGroupInactive,
// kGroupReading, kGroupWriting). Activating a group makes every other
// attachment of the same group id inactive; making it the write group
// demotes the previous write group to reading.
void FISTA2(int32_t iseq, int32_t istnew);
// Carries out a status change of the group in group slot group, whose files
// are in file slots first to last.
void FISTA1(int32_t group, int32_t first, int32_t last, int32_t oldstatus, int32_t newstatus);

// Refuses (code 11, in routine) a group slot outside 1..10, a free one, or
// one whose first file has no positive group id.
void fichkseq(std::string_view routine, int32_t iseq);

}  // namespace datamgr
