// Opening a simulation database: the reset of the library's global state
// before every open, the support file, the identification of the database,
// the restore of the problem records and of the current case, and at the end
// their write-back and the detach of both files.
//
// The open worker calls, in this order: DBRESET; SUPOPEN(support unit,
// support name, 0, 10); DBOPEN(database unit, database name, 0, 20);
// DBBASECASE; then the post-open set-up. The close worker: DBCLOSE(3);
// SUPCLOSE(3).
//
// An open for update protects the database files with the record layer's
// rollback journal: DBOPEN takes the database's lock (one process at a
// time) and replays a journal left by an interrupted update before reading
// anything and starts a new update before anything is written; DBCLOSE
// commits it once everything is written and detached, and releases the
// lock. A fatal stop in between leaves the files as they were before the
// open.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/fiattach.h"
#include "datamgr/sbpointer.h"

namespace simdb {

struct OldRecord;

// Resets the library's global state before an open: STDCONDRESET,
// DBDEFAULTS, TEXTCLEAR, CLOCKRESET, DBRESETHOOK, every FILEUNITS word but
// 27 to -1; it also forgets the database and support state of an earlier
// open (the case-level records included) and undoes an update that an
// earlier open never committed.
void DBRESET();
// Standard conditions (60 F, 101.325 kPa, their molar volume), the control
// words of the unit-of-measure dictionary and UNITEMCODE.
void STDCONDRESET();
// The defaults other subsystems read before restored data replaces them.
void DBDEFAULTS();
// An empty hook of the reset.
void DBRESETHOOK();
// v = 8.314471 t / p: the molar volume of an ideal gas (m3/kmol) at t (K), p (kPa).
void MOLVOLRTP(double t, double p, double& v);

// The support file's group and the size code of its records (250 words).
inline constexpr int32_t kSupportGroup = 3;
inline constexpr int32_t kSupportSizeCode = 2;
inline constexpr int32_t kSupportRecordWords = datamgr::recordwords(kSupportSizeCode);

// Attaches the support file (group 3) and restores its records "DM1" and "VI".
void SUPOPEN(int32_t unit, std::string_view name, int32_t option, int32_t mode);
// Clears (mode 10) or writes back the support records, then detaches the file.
void SUPCLOSE(int32_t detach);

// Attaches and identifies the database (group 21) and restores its problem
// records. name is the path ending in ".nv" (the files add the digits 1 to 3).
void DBOPEN(int32_t unit, std::string_view name, int32_t option, int32_t mode);
// Loads the case that was current at the last close; a case missing from the
// case index leaves no case current.
void DBBASECASE();
// Makes the named case current (blank: "BASECASE"), writing the previous
// one back. Status 1 when the case index has no such case: nothing is loaded.
void CASELOAD(std::string_view name, int32_t option, int32_t& status);
// Writes back (or, read-only, clears) the current case; no case stays current.
void CASESAVE();
// Writes back the current case and every problem record (read-only: clears
// the records that have a clear step), detaches the database and commits
// the update.
void DBCLOSE(int32_t detach);
// Deletes the scratch work file when a unit is assigned to it.
void DBSCRATCHDEL();

// ---- Steps shared by the routines above.

// True for the open modes that attach for reading only.
bool dbreadonly(int32_t mode);
// The pointer an open builds from a header's master-block words.
datamgr::BLOCKPTR dbmasterptr(int32_t iumlen, int32_t iumpnt);
// Writes the master block through p and names it, as last written, in words
// 4 and 5 of the header record of group slot seq on disk (the detach
// re-reads that record before writing it back).
void dbmasterwrite(int32_t seq, std::span<int32_t> mb, datamgr::BLOCKPTR& p);
// The journal steps of an open and of a close of the database name; each
// failure is a fatal report. dbrecover takes the database's lock (a lock
// another process holds is such a failure); dbcommit releases it.
void dbrecover(std::string_view name);
void dbbegin(std::string_view name);
void dbcommit();
// Reads the "OLD" record of the master block mb into old (all 0 when it is
// not stored), or writes old as that record.
void oldread(std::span<int32_t> mb, OldRecord& old);
void oldwrite(std::span<int32_t> mb, OldRecord& old);

}  // namespace simdb
