// UOMTABLES: the unit-of-measure dictionary. A value belongs to a dimension
// class (1 to 50) and is expressed in a unit known by its unit code; a unit
// set (1 to 7) names one unit code for every class. A value x in unit u of
// class c is (x + offset(u)) x factor(u, c) base units of the class, the
// offset applying to temperatures (class 1) and pressures (class 4) only.
//
// The tables are data: the support file's record "DM1" fills all of them and
// the database's record "DM2" then replaces its own part (the factors of unit
// codes 160 to 162, the pressure offsets, sets 5 to 7, label blocks 5 to 7,
// the tail of the second label table and the control words); see
// datamgr/dmrecords.h. The arrays below are laid out exactly as those records
// store them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace accessif {

inline constexpr int kUomClasses = 50;
inline constexpr int kUomSets = 7;
inline constexpr int kUomFirstCode = 10;   // unit codes of the factor table: 10 to 162
inline constexpr int kUomLastCode = 162;
inline constexpr int kUomOffsetCodes = 150;  // offsets exist for unit codes 10 to 159
inline constexpr int kUomFactorCount = (kUomLastCode - kUomFirstCode + 1) * kUomClasses;  // 7,650
inline constexpr int kUomOffsetCount = 2 * kUomOffsetCodes;                                 // 300
inline constexpr int kUomIntCount = 1000;
inline constexpr int kUomSetTableStart = 650;  // words 651 to 1000 of the integer area
inline constexpr int kUomLabelWidth = 20;
inline constexpr int kUomLabelBlocks = 8;      // block 0: quantity names; block s: set s
inline constexpr int kUomLabelChars = kUomLabelBlocks * kUomClasses * kUomLabelWidth;  // 8,000
inline constexpr int kUomLabel2Chars = 7400;
inline constexpr int kUomCtlSingles = 12;
inline constexpr int kUomCtlInts = 15;
// Per-class label blocks of the support file: unit codes 10 to 474.
inline constexpr int kUomLastClassCode = 474;
inline constexpr int kUomClassLabelChars = (kUomLastClassCode - kUomFirstCode + 1) * kUomLabelWidth;  // 9,300
// Labels are composed in a field of this many characters at most.
inline constexpr int kUomLabelMax = 24;

template <std::size_t N>
constexpr std::array<char, N> uomblanks() {
  std::array<char, N> a{};
  a.fill(' ');
  return a;
}

struct UomTables {
  // factor(u, c) at element (u - 10) x 50 + c - 1: class varying fastest.
  std::array<float, kUomFactorCount> factor{};
  // Temperature offsets of unit codes 10 to 159, then their pressure offsets.
  std::array<float, kUomOffsetCount> offset{};
  // The integer area; words 651 to 1000 hold the set table, set s and class
  // c at word 650 + 50 (s - 1) + c. Words 1 to 650 are carried unread.
  std::array<int32_t, kUomIntCount> area{};
  // Label block b, class c: characters 1000 b + 20 (c - 1) + 1 to + 20.
  std::array<char, kUomLabelChars> label = uomblanks<kUomLabelChars>();
  // Stored and restored with the records; read by no routine of this library.
  std::array<char, kUomLabel2Chars> label2 = uomblanks<kUomLabel2Chars>();
  // Control words, the tail of the dictionary: 12 single-precision words,
  // carried unread, then the 15 integer words below.
  std::array<float, kUomCtlSingles> ctlsingle{};
  std::array<int32_t, kUomCtlInts> ctl{};
};
inline UomTables UOMTABLES{};

// Integer control words (from 1).
inline constexpr int kUomCurrentSet = 1;  // the set of a set argument 0
inline constexpr int kUomModeSet1 = 2;    // 2 to 5: label multiplier modes of sets 1 to 4
inline constexpr int kUomTempSet = 6;     // the run's unit sets of temperatures,
inline constexpr int kUomPresSet = 7;     // pressures,
inline constexpr int kUomGravitySet = 8;  // gravities (stored component data)
inline constexpr int kUomResultSet = 9;   // and results

// Word of RUNSWITCHES whose value 1 turns label multiplier mode 1 into mode 2.
inline constexpr int kLabelStyleWord = 50;

inline int32_t& uomctl(int k) { return UOMTABLES.ctl[static_cast<std::size_t>(k - 1)]; }
// factor(u, c), u in 10..162, c in 1..50.
inline float& uomfactor(int u, int c) {
  return UOMTABLES.factor[static_cast<std::size_t>((u - kUomFirstCode) * kUomClasses + c - 1)];
}
// Temperature and pressure offset of unit code u in 10..159.
inline float& uomtempoffset(int u) { return UOMTABLES.offset[static_cast<std::size_t>(u - kUomFirstCode)]; }
inline float& uompresoffset(int u) {
  return UOMTABLES.offset[static_cast<std::size_t>(kUomOffsetCodes + u - kUomFirstCode)];
}
// Unit code of class c in set s (1..7).
inline int32_t& uomsetunit(int s, int c) {
  return UOMTABLES.area[static_cast<std::size_t>(kUomSetTableStart + kUomClasses * (s - 1) + c - 1)];
}
// The 20-character label of class c in label block b (0..7).
inline std::span<char, kUomLabelWidth> uomsetlabel(int b, int c) {
  return std::span<char, kUomLabelWidth>(
      UOMTABLES.label.data() + static_cast<std::size_t>(b * kUomClasses * kUomLabelWidth + (c - 1) * kUomLabelWidth),
      kUomLabelWidth);
}

// The per-class label block in core: the labels of every unit code of one
// class, read on demand from the support file's label index.
struct UomClassLabels {
  int32_t key = 0;  // the class whose block is in core; 0 none
  std::array<char, kUomClassLabelChars> label = uomblanks<kUomClassLabelChars>();
};
inline UomClassLabels UOMCLASSLABELS{};

}  // namespace accessif
