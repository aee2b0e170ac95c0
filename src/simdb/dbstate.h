// The state of the open database and of the support file, and the "OLD"
// records of the problem and of the current case.
#pragma once

#include <array>
#include <cstdint>

#include "datamgr/fixedtext.h"
#include "datamgr/sbpointer.h"
#include "simdb/recdesc.h"

namespace simdb {

// Open modes: attached for update, attached for reading only.
inline constexpr int32_t kDbUpdate = 20;
inline constexpr int32_t kDbReadOnly = 10;

// The pointer a reset leaves: empty (all 0, no block).
constexpr datamgr::BLOCKPTR dbemptyptr() { return {{0, 0, 0, 0, 0, 0, 0, kNone, 0}}; }

// The case index: 12-character case names, no data words, the entry's
// pointer naming the case's master block.
inline constexpr IndexShape kCaseIndex{6, 12, 0, 20, 2};

inline constexpr int kGlobalWords = 100;
inline constexpr int kOldWords = 250;

// DBSTATE: the database attached by DBOPEN.
struct DbState {
  int32_t mode = 0;                                  // open mode, 20 or 10
  int32_t seq = -1;                                  // group slot of the attachment
  datamgr::BLOCKPTR mbptr = dbemptyptr();            // problem master block
  std::array<int32_t, kProblemMasterSize> mb{};
  int32_t caseentry = 0;                             // "CASE" record: entry word,
  datamgr::BLOCKPTR caserec = dbemptyptr();          // its block
  datamgr::BLOCKPTR caseindexptr = dbemptyptr();     // and its one pointer, the case index
  int32_t caseindex = kUnset;                        // control handle of the open case index
  datamgr::BLOCKPTR casembptr = dbemptyptr();        // master block of the current case
  std::array<int32_t, kCaseMasterSize> casemb{};
  datamgr::FText<12> casename;                       // blank: no case is current
  std::array<int32_t, kGlobalWords> global{};        // the "GLOBAL" record
  bool discard = false;  // a request stopped half-way: the close writes nothing of the session back
};
inline DbState DBSTATE{};

// SUPSTATE: the support file attached by SUPOPEN.
struct SupState {
  int32_t mode = 0;
  int32_t seq = -1;
  datamgr::BLOCKPTR mbptr = dbemptyptr();
  std::array<int32_t, kSupportMasterSize> mb{};
};
inline SupState SUPSTATE{};

// OLDPROBLEM and OLDCASE: the "OLD" records of the problem and of the
// current case, words from 1. OLDPROBLEM words 1 to 3 hold the name of the
// case current at the last close, packed four characters a word; OLDCASE
// word 5 is the solution flag.
struct OldRecord {
  std::array<int32_t, kOldWords> word{};
};
inline OldRecord OLDPROBLEM{};
inline OldRecord OLDCASE{};
inline int32_t& oldproblem(int k) { return OLDPROBLEM.word[static_cast<std::size_t>(k - 1)]; }
inline int32_t& oldcase(int k) { return OLDCASE.word[static_cast<std::size_t>(k - 1)]; }

inline constexpr int kOldCaseSolved = 5;    // OLDCASE: the solution flag
inline constexpr int kOldIntFlashSize = 31; // OLDPROBLEM: size of the integer flash work area
inline constexpr int kOldXpLength = 41;     // OLDPROBLEM: XPDATADIR block length and key
inline constexpr int kOldXpKey = 42;
inline constexpr int kOldSetALength = 56;   // OLDPROBLEM: settings block A length and key
inline constexpr int kOldSetAKey = 57;
inline constexpr int kOldSetBLength = 58;   // OLDPROBLEM: settings block B length and key
inline constexpr int kOldSetBKey = 59;

}  // namespace simdb
