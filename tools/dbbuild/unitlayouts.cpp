// Sector counts that serve the class tables of the unit types.
#include "dbbuild/unitlayouts.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace dbbuild {

namespace {

struct TypeWords {
  int32_t type;
  std::vector<int32_t> ints, reals;  // offset words read as INTEGER and as REAL vectors
  // Sectors read by number, which must exist and be none of the vectors above.
  std::vector<int32_t> intsectors = {}, realsectors = {};
  int32_t system = 23;     // SYSTEM sectors of the block
  bool anchored = false;   // the first of each names sector 1
};

// The column's INTEGER sectors 1 (its header) to 50 and REAL sectors 1 to
// 118 (the tray vectors R(859) ... R(970)).
constexpr int32_t kColumnInt1 = 491, kColumnInts = 50, kColumnReal1 = 853, kColumnReals = 118;
const std::vector<int32_t> kColumnIntWords{kColumnInt1, kColumnInt1 + kColumnInts - 1};
const std::vector<int32_t> kColumnRealWords{kColumnReal1, kColumnReal1 + kColumnReals - 1};

// Flash, valve, compressor, expander, pump, pipe; Hx, LngHx, HxRig; the
// shortcut column, the heating curves and their point blocks, the phase
// envelope, the calculator, the reactors (the conversion reactor reads its
// sectors by number), the user-added unit; the columns.
const TypeWords kTypes[] = {
    {10001, {}, {109}},
    {10004, {}, {89}},
    {10005, {119}, {181}},
    {10006, {86}, {92}},
    {10007, {}, {91}},
    {10012, {87}, {94, 98}},
    {20001, {96}, {112}},
    {20002, {104, 105}, {121, 124, 126}},
    {20003, {98}, {124}},
    {110001, {95}, {121, 126, 127, 128, 129, 130, 131, 132, 133}},
    {310001, {105, 106, 107, 112, 113, 116, 119}, {}, {11}, {9}},
    {kCurvePointBlock, {}, {78, 79, 80, 81, 82, 83, 85, 86, 87, 89, 91, 93, 94, 96, 97, 99, 100, 108, 124}, {}, {}, 0},
    {310002, {126, 132}, {167, 168, 169, 170, 171, 172, 173, 174}},
    {220002, {106, 107}, {117, 118, 119}},
    {10008, {108, 109}, {120, 121}},
    {10025, {114, 120}, {147, 148}},
    {10024, {}, {}, {1, 2}, {1, 2}},
    {10010, {144, 145}, {201}},
    {20004, {140, 141}, {216, 230, 242}},
    {10009, {113}, {149}},
    {410000, {96}, {104, 106, 108}},
    {120001, kColumnIntWords, kColumnRealWords, {}, {}, 23, true},
    {120002, kColumnIntWords, kColumnRealWords, {}, {}, 23, true},
};

// The feed list of a column, SYSTEM sector 11, has its offset word at 368.
constexpr int32_t kColumnFeedWord = 368, kFeedSector = 11, kColumnSystem = 23;

constexpr int32_t kHeader = 22;  // words of a block's header
constexpr int32_t kMaxSectors = 250;

// The sector that offset word w names in a directory of n sectors from word dir.
int32_t sector(int32_t w, int32_t dir, int32_t n) { return w - (dir + n) + 1; }

// The offset words leave the sectors read by number to their own values.
bool apart(const std::vector<int32_t>& words, const std::vector<int32_t>& sectors, int32_t dir, int32_t n) {
  const int32_t most = sectors.empty() ? 0 : *std::max_element(sectors.begin(), sectors.end());
  return n >= most && std::none_of(words.begin(), words.end(), [&](int32_t w) {
           return std::find(sectors.begin(), sectors.end(), sector(w, dir, n)) != sectors.end();
         });
}

// n sectors whose directory starts at word `dir` (counts, then offsets)
// give every word of `words` an offset word.
bool covers(const std::vector<int32_t>& words, int32_t dir, int32_t n) {
  return std::all_of(words.begin(), words.end(), [&](int32_t w) { return w >= dir + n && w < dir + 2 * n; });
}

}  // namespace

bool unit_layout(int32_t type, int32_t before, int32_t single, int32_t integer, UnitLayout& layout) {
  const auto* t =
      std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeWords& x) { return x.type == type; });
  if (t == std::end(kTypes)) return false;
  // Block words from 1: the directories follow the header and the words before them.
  const int32_t intdir = kHeader + before + 2 * t->system + 1;
  if (t->anchored) {
    const int32_t i = t->ints.front() - intdir;
    const int32_t r = t->reals.front() - (intdir + 2 * i + 2 * single);
    if ((integer >= 0 && integer != i) || r < 1 || r > kMaxSectors || !covers(t->ints, intdir, i) ||
        !covers(t->reals, intdir + 2 * i + 2 * single, r)) {
      return false;
    }
    layout = {i, r};
    return true;
  }
  const int32_t lo = integer >= 0 ? integer : t->ints.empty() && t->intsectors.empty() ? 0 : 1;
  const int32_t hi = integer >= 0 ? integer : kMaxSectors;
  for (int32_t i = lo; i <= hi; ++i) {
    if (!t->ints.empty() && !covers(t->ints, intdir, i)) continue;
    if (!apart(t->ints, t->intsectors, intdir, i)) continue;
    const int32_t realdir = intdir + 2 * i + 2 * single;
    for (int32_t r = 1; r <= kMaxSectors; ++r) {
      if (!covers(t->reals, realdir, r) || !apart(t->reals, t->realsectors, realdir, r)) continue;
      layout = {i, r};
      return true;
    }
  }
  return false;
}

int32_t column_vat(int32_t type, int32_t diskptrs) {
  if (type != 120001 && type != 120002) return -1;
  // The SYSTEM directory (counts, then offsets) follows the header and the words before it.
  const int32_t before = kColumnFeedWord - kHeader - kColumnSystem - kFeedSector;
  return (before - 3 * diskptrs) / 3;
}

}  // namespace dbbuild
