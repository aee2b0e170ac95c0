// The data manager's own records: "DM1" in the support file and "DM2" in the
// database. Between them they carry the unit-of-measure dictionary
// (access/uomtables.h), the system words SUPSYSWORDS and a few storage
// blocks. "DM1" supplies the whole dictionary; "DM2", restored after it,
// replaces the database's own part.
//
// Each record is a shortcut block found in a master block, holding only
// pointers:
//   "DM1" (7): 1 flat single, the 7,650 unit factors; 2 flat single, the 300
//     offsets; 3 flat integer, the 1,000-word integer area; 4 flat character,
//     the 8,000-character label table; 5 flat character, the 7,400-character
//     second label table; 6 a storage block kept in core, whose SYSTEM sector
//     1 holds SUPSYSWORDS, INTEGER sector 1 the 15 integer and SINGLE sector
//     1 the 12 single-precision control words; 7 the per-class label index
//     (width code 3, 6-character keys, 14 data words, 20 entries a page, 5
//     initial page slots), kept open; entry c leads to the labels of class c.
//   "DM2" (9): 1 flat single, the factors of unit codes 160 to 162 (the last
//     150 factors); 2 flat single, the 150 pressure offsets; 3 flat integer,
//     the last 150 words of the integer area (sets 5 to 7); 4 flat
//     character, label blocks 5 to 7 (characters 5,001 to 8,000); 5 flat
//     character, characters 4,401 to 7,400 of the second label table; 6 a
//     storage block kept in core with the integer and single-precision
//     control words; 7 to 9 storage blocks kept in core and written back
//     unread.
//
// A record the master block does not hold leaves the tables as they are and
// takes nothing into core; its save then writes the flat blocks and the
// record and skips the storage blocks and index that are not in core.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/coremem.h"
#include "datamgr/sbpointer.h"

namespace datamgr {

// SUPSYSWORDS: 40 words of system settings restored from "DM1".
inline constexpr int kSupSysWords = 40;
struct SupSysWords {
  std::array<int32_t, kSupSysWords> word{};
};
inline SupSysWords SUPSYSWORDS{};
inline int32_t& supsysword(int k) { return SUPSYSWORDS.word[static_cast<std::size_t>(k - 1)]; }

// Words of SUPSYSWORDS (from 1): the unit codes of API gravity and of
// specific gravity (classes 19 and 21), of kelvin, Celsius, Rankine and
// Fahrenheit (class 1) and of atmospheres (class 4).
inline constexpr int kSupApiCode = 1;
inline constexpr int kSupSgCode = 2;
inline constexpr int kSupKelvinCode = 3;
inline constexpr int kSupCelsiusCode = 4;
inline constexpr int kSupRankineCode = 5;
inline constexpr int kSupFahrenheitCode = 6;
inline constexpr int kSupAtmCode = 7;

inline constexpr BLOCKPTR kDmEmptyPointer{{0, 0, 0, 0, 0, 0, 0, 990000000, 0}};
template <std::size_t N>
constexpr std::array<BLOCKPTR, N> dmempty() {
  std::array<BLOCKPTR, N> a{};
  a.fill(kDmEmptyPointer);
  return a;
}

inline constexpr int kDm1Pointers = 7;
inline constexpr int kDm2Pointers = 9;
inline constexpr int kDm2Blocks = 4;  // storage blocks of pointers 6 to 9

// DMTABLES: the state of both records between restore and save or clear.
struct Dm1State {
  int32_t entry = 0;                   // master-block entry word
  BLOCKPTR record = kDmEmptyPointer;   // the record's block
  std::array<BLOCKPTR, kDm1Pointers> ptr = dmempty<kDm1Pointers>();
  int32_t handle = kCmFreedHandle;     // core area of the storage block (pointer 6)
  int32_t length = 0;
  int32_t index = kCmFreedHandle;      // control handle of the open label index (pointer 7)
};
struct Dm2State {
  int32_t entry = 0;
  BLOCKPTR record = kDmEmptyPointer;
  std::array<BLOCKPTR, kDm2Pointers> ptr = dmempty<kDm2Pointers>();
  // Core areas of the storage blocks of pointers 6 to 9.
  std::array<int32_t, kDm2Blocks> handle{kCmFreedHandle, kCmFreedHandle, kCmFreedHandle, kCmFreedHandle};
  std::array<int32_t, kDm2Blocks> length{};
};
struct DmTables {
  Dm1State dm1;
  Dm2State dm2;
};
inline DmTables DMTABLES{};

// The master block is the caller's array (see masterblock.h). The option of
// the restores is not consulted.
void DM1RESTORE(std::span<int32_t> mb, int32_t option);
void DM2RESTORE(std::span<int32_t> mb, int32_t option);
// Write the record back and release its core areas and index.
void DM1SAVE(std::span<int32_t> mb);
void DM2SAVE(std::span<int32_t> mb);
// Release the core areas and the index without writing.
void DM1CLEAR();
void DM2CLEAR();

// ---- Steps shared by both records.

// Reads (option 1) or writes (any other option) one flat block of a record
// from or into the table part given.
void dmflat(int32_t option, BLOCKPTR& p, std::span<float> values);
void dmflat(int32_t option, BLOCKPTR& p, std::span<int32_t> values);
void dmflat(int32_t option, BLOCKPTR& p, std::span<char> text);
// Copies the control words between the current block's sectors and the
// tables: restore true into the tables, false into the block; system also
// moves SUPSYSWORDS. A sector holding fewer words than the tables ends the
// run with a report naming routine.
void dmcontrol(bool restore, bool system, std::string_view routine);
// Reads the storage block of p into a new core area when p is not empty.
void dmblockread(const BLOCKPTR& p, int32_t& handle, int32_t& length);
// Writes the storage block in core at handle through p and frees the area;
// nothing when no area is held.
void dmblockwrite(int32_t& handle, BLOCKPTR& p);
// Frees the area at handle when one is held.
void dmblockfree(int32_t& handle);
// Writes the record's pointers as its shortcut block and enters a moved
// block in the master block under name.
void dmrecordwrite(std::span<int32_t> mb, std::string_view name, int32_t entry, BLOCKPTR& record,
                   std::span<BLOCKPTR> ptr);
// Finds the record under name and reads its pointers; false when the master
// block has no such record (the pointers stay empty).
bool dmrecordread(std::span<int32_t> mb, std::string_view name, int32_t& entry, BLOCKPTR& record,
                  std::span<BLOCKPTR> ptr);

}  // namespace datamgr
