// The builder's thermodynamic part: method sets (the problem record "TH"
// with its method-set index and one set block per set), the settings
// blocks A and B and the directory of temperature-dependent data, each
// stored through the library's own routines. The database must be the
// attached write group.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "datamgr/sbpointer.h"
#include "dbbuild/sprops.h"

namespace dbbuild {

struct Settings;  // dbdesc.h
struct ThBlock;

inline constexpr int kSetPositions = 19;
inline constexpr datamgr::BLOCKPTR kNoBlock{{0, 0, 0, 0, 0, 0, 0, 990000000, 0}};

// One method set. Entry n of the set index (n from 1, in the order given)
// is set n; names must differ. The set block starts from the library's new
// block (default option words, every position without a method, position p
// naming MDDIR record p) and takes the values given here.
struct MethodSetDesc {
  std::string name;      // entry key, 12 characters ("POLYSYH", "NOPOLYSYH" or any)
  int32_t state = 2;     // entry data word: 2 a live set
  std::array<int32_t, kSetPositions> codes = [] {
    std::array<int32_t, kSetPositions> a{};
    a.fill(-2111111111);
    return a;
  }();                                      // method code per position
  std::array<int32_t, kSetPositions> options{};  // packed option word per position
  std::map<int, int32_t> setoptions;        // SETOPTIONS words (from 1) that differ from the defaults
  std::map<int, datamgr::BLOCKPTR> mddir;   // MDDIR record (= position) -> stored method-data block
  datamgr::BLOCKPTR compdata = kNoBlock;  // the set's own component-data block, if any
  std::vector<SpropDesc> sprops, usprops;  // generic and user special properties (sprops.h)
};

// Stores the block of one set; returns its pointer.
datamgr::BLOCKPTR write_method_set(const MethodSetDesc& set);

// Stores every set block and the method-set index that names them.
datamgr::BLOCKPTR write_set_index(const std::vector<MethodSetDesc>& sets);

// The record "TH": its storage block, the method-set index of the sets and
// an empty paged block, entered in the master block mb.
void write_th_record(std::span<int32_t> mb, const ThBlock& th, const std::vector<MethodSetDesc>& sets);

// Settings blocks A and B; their lengths and keys, and the size of the
// integer flash work area, go into the problem's "OLD" words.
void write_settings(const Settings& settings, std::vector<int32_t>& old);

// One stored block of temperature-dependent data: its data type and set.
struct XpEntry {
  int32_t type, set;
  datamgr::BLOCKPTR block;
};

// The directory of temperature-dependent data, as a block of `length` words:
// 1001 is the current layout (five columns of 200 rows); a shorter block is
// the older layout of (length - 1) / 5 rows a column. Entries beyond the
// rows are refused (std::invalid_argument). Its length and key go into "OLD".
void write_xpdatadir(const std::vector<XpEntry>& entries, std::vector<int32_t>& old, int32_t length = 1001);

}  // namespace dbbuild
