// METHODSET: the block of one thermodynamic method set as it lies in core
// once loaded. It is one storage block of sizing value 19 (the number of
// property positions) with 17 INTEGER sectors and 5 DISK POINTER sectors
// of 9-word records:
//   INTEGER 1   SETOPTIONS   24 set-level option words
//   INTEGER 2   SETOPTIONS2  24 words, read only by the add-on package calls;
//                            words 6 and 7 are the set's two further method words
//   INTEGER 3   METHLIST     method code of each position
//   INTEGER 4   OPTLIST      packed option word of each position
//   INTEGER 5-8 PARMPTRS     four pointers per position into the set's scratch area
//   INTEGER 9   SETINDEX     per position, its record number in MDDIR
//   INTEGER 10-17            further per-position vectors (stored, defaulted)
//   DP 1        SPDIR        5 records: 1 generic, 2 user special-property blocks
//   DP 2                     19 records (stored, defaulted)
//   DP 3        MDDIR        method-data directory
//   DP 4        USERDIR      user-added coefficient blocks
//   DP 5        COMPDATADIR  record 1: the set's own component-data block
// A record's word 4 is a stored block's length in words and word 8 its key
// (990000000: none). THSETHEAD.sector holds the positions of the 17 INTEGER
// sectors followed by those of the 5 DISK POINTER sectors.
//
// Property positions: 1 K-values (and the activity method), 2 second
// K-value method, 6 liquid enthalpy, 7 vapour enthalpy, 8 liquid density,
// 9 vapour density, 10 liquid entropy, 11 vapour entropy, 12 liquid
// viscosity, 13 vapour viscosity, 14 liquid and 15 vapour thermal
// conductivity, 16 surface tension, 17 vapour fugacity method of activity
// liquids, 18 Henry's-law solutes (code above 0: present); 3, 4, 5 and 19
// carry no method.
#pragma once

#include <cstdint>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "propmethods/thsethead.h"

namespace propmethods {

inline constexpr int kPositions = 19;
inline constexpr int kSetVectors = 17;
inline constexpr int kSetTables = 5;
inline constexpr int kSetOptionWords = 24;
inline constexpr int kDirWords = 9;

// INTEGER sectors and DISK POINTER tables of the set block.
inline constexpr int kSetOptions = 1;
inline constexpr int kSetOptions2 = 2;
// The two further method words in SETOPTIONS2 (0 in a new set).
inline constexpr int kSetMethWord1 = 6;
inline constexpr int kSetMethWord2 = 7;
inline constexpr int kMethList = 3;
inline constexpr int kOptList = 4;
inline constexpr int kParmPtrs = 5;  // 5 to 8
inline constexpr int kSetIndex = 9;
inline constexpr int kSpDir = 1;
inline constexpr int kMdDir = 3;
inline constexpr int kUserDir = 4;
inline constexpr int kCompDataDir = 5;

// Directory record words.
inline constexpr int kDirLength = 4;
inline constexpr int kDirKey = 8;
inline constexpr int32_t kNoBlockKey = 990000000;

// Property positions with a name of their own.
inline constexpr int kPosKValue = 1;
inline constexpr int kPosKValue2 = 2;
inline constexpr int kPosLiqEnth = 6;
inline constexpr int kPosVapEnth = 7;
inline constexpr int kPosLiqDens = 8;
inline constexpr int kPosVapDens = 9;
inline constexpr int kPosLiqEntr = 10;
inline constexpr int kPosVapEntr = 11;
inline constexpr int kPosLiqVisc = 12;
inline constexpr int kPosVapVisc = 13;
inline constexpr int kPosLiqCond = 14;
inline constexpr int kPosVapCond = 15;
inline constexpr int kPosSurfTen = 16;
inline constexpr int kPosVapFug = 17;
inline constexpr int kPosHenry = 18;

// True when a sector position names a sector of the loaded block.
inline bool setsector_held(int32_t pos) { return pos != datamgr::kCmFreedHandle && pos != -datamgr::kCmFreedHandle; }

// Position of INTEGER sector v (1..17) / DISK POINTER table t (1..5).
inline int32_t setvecpos(int v) { return THSETHEAD.sector[v - 1]; }
inline int32_t settabpos(int t) { return THSETHEAD.sector[kSetVectors + t - 1]; }

// Word i of INTEGER sector v of the loaded set.
inline int32_t& setvec(int v, int i) { return datamgr::iw(int64_t{setvecpos(v)} + i); }
inline int32_t& setoption(int k) { return setvec(kSetOptions, k); }
inline int32_t& methlist(int p) { return setvec(kMethList, p); }
inline int32_t& optlist(int p) { return setvec(kOptList, p); }
inline int32_t& setindex(int p) { return setvec(kSetIndex, p); }
// Word w of record r of DISK POINTER table t of the loaded set.
inline int32_t& setdir(int t, int r, int w) {
  return datamgr::iw(int64_t{settabpos(t)} + int64_t{r - 1} * kDirWords + w);
}

// Word w (kDirLength or kDirKey) of the MDDIR record that SETINDEX names for
// position p; a record number outside the table, or a block without the
// table or the index, reads as no block.
inline int32_t mddir(int p, int w) {
  const bool held = setsector_held(settabpos(kMdDir)) && setsector_held(setvecpos(kSetIndex));
  const int32_t r = held ? setindex(p) : 0;
  if (r < 1 || r > kPositions) return w == kDirKey ? kNoBlockKey : 0;
  return setdir(kMdDir, r, w);
}

}  // namespace propmethods
