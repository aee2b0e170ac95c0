// The set-up that follows the restore of a database at open: the problem
// settings into global option words (DBSETTINGS), the default method set
// and the user-added method sets (DBMETHINIT), the thermodynamic work
// vectors inside the flash work areas (PARTTN, thworkptrs.h), the directory
// of temperature-dependent data (DBTBLUPGRADE), the completeness of the
// output calculations (UNSOLSET, UNSOLCHECK) and the result pages of
// composite columns (DBUNITPASS), and for converted output the output
// conversion factors and converted component constants (DBUOMFACT,
// DBUOMCONV). The open runs them in this order: DBSETTINGS; the flash work
// areas are taken; DBMETHINIT; PARTTN with option 2; DBTBLUPGRADE with
// option 1 and the directory's length and key; DBUOMFACT and DBUOMCONV when
// the open's conversion option is above 0; UNSOLSET; SOLSTAT "COMPLETE";
// DBUNITPASS.
#pragma once

#include <cstdint>

#include "datamgr/fbindex.h"
#include "datamgr/fixedtext.h"
#include "datamgr/workarray.h"
#include "simdb/recth.h"
#include "simdb/uncurrent.h"

namespace simdb {

// The flash work areas among the FLASHWORK words (flashwork.h): the
// double-precision vectors of THWORKPTRS lie in the third double area
// (size word 12, settings word 134), the integer vectors in the integer
// area, whose handle and size are words 10 (its size is OLDPROBLEM word 31).
inline constexpr int kFwThReal = 12;
inline constexpr int kFwThInt = 10;

// Settings block B as read at the last open, words from 1; the words past
// the stored block hold 0. Most words are copied to where the library reads
// them (DBSETTINGS); the others are kept here.
inline constexpr int kSettingsBWords = 270;
struct SettingsB {
  int32_t word[kSettingsBWords];
  int32_t length;  // words read
};
inline SettingsB SETTINGSB{};
inline int32_t& settingsb(int k) { return SETTINGSB.word[k - 1]; }

// Reads settings block A into the property layer's control words and
// settings block B, and distributes block B.
void DBSETTINGS();

// Selects the default method set (loading it), clears the flash driver's
// words that the open's reset leaves (CFLASHCTL words 1, 2, 4, 5 and 11)
// and sets up the method sets whose K-value method is user-added.
void DBMETHINIT();

// Clears the stream phase pointers (STRMPHPTRS), builds THWORKPTRS for
// every live method set and returns the total lengths of the double and
// integer vectors. Option 1 lays the vectors out from 0;
// any other option inside the flash work areas, growing an area that is too
// small for them.
void PARTTN(int32_t& realtotal, int32_t& inttotal, int32_t option);

// Reads the directory of temperature-dependent data (option above 0) from
// the block of length and key, widening a table of the older layout and
// storing it as a new block (length and key updated), and sets the
// temperature conversion words.
void DBTBLUPGRADE(int32_t option, int32_t& length, int32_t& key);

// Marks the output calculations complete (SOLSTAT "SET") unless a unit's
// check finds them outstanding.
void UNSOLSET();

// 1 when the unit's output calculations are outstanding, else 0; type
// returns the unit's type code. A request flag of 1 also looks at the
// unit's record.
int32_t UNSOLCHECK(int32_t unit, int32_t request, int32_t& type);

// Restores the result pages of the composite column units.
void DBUNITPASS();

// The output conversion words of CONVFACTORS (convfactors.h) from the unit
// tables and the run's unit sets.
void DBUOMFACT();
// The component constants of the first min(component count, 300) positions
// converted into the output set: CONVCOMPS (convcomps.h).
void DBUOMCONV();

// The highest entry number of the method-set index (0 without an index).
// Sets are looked at up to it, since deleted entries leave gaps below it.
inline int32_t thsethighest() {
  int32_t highest = 0, live = 0;
  if (THREC.h.setindex != kUnset) datamgr::FBICNT(THREC.h.setindex, highest, live);
  return highest;
}

// The state word of entry k of the method-set index (2: a live set); 0 for
// k below 1, a free or missing entry, or no index.
inline int32_t thsetstate(int32_t k) {
  if (k < 1 || THREC.h.setindex == kUnset) return 0;
  datamgr::FText<12> name;
  datamgr::BLOCKPTR p{};
  int32_t state[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, THREC.h.setindex, k, name.sp(), p, state, status);
  return status == 0 ? state[0] : 0;
}

// Units digit of word k of INTEGER sector 1 of the record of the current
// unit of hierarchy 2 (1: the solution-flags word, 2: its units digit 1
// when the unit's output calculations are requested, 10: 1 when done).
inline int32_t unrecdigit(int k) { return datamgr::iw(int64_t{uncurrent(2).int1} + k) % 10; }

}  // namespace simdb
