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
};

// Flash, valve, compressor, expander, pump, pipe; Hx, LngHx, HxRig.
const TypeWords kTypes[] = {
    {10001, {}, {109}},     {10004, {}, {89}},       {10005, {119}, {181}}, {10006, {86}, {92}},
    {10007, {}, {91}},      {10012, {87}, {94, 98}}, {20001, {96}, {112}},  {20002, {104, 105}, {121, 124, 126}},
    {20003, {98}, {124}},
};

constexpr int32_t kHeader = 22;  // words of a block's header
constexpr int32_t kSystem = 23;
constexpr int32_t kMaxSectors = 250;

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
  const int32_t intdir = kHeader + before + 2 * kSystem + 1;
  const int32_t lo = integer >= 0 ? integer : t->ints.empty() ? 0 : 1, hi = integer >= 0 ? integer : kMaxSectors;
  for (int32_t i = lo; i <= hi; ++i) {
    if (!t->ints.empty() && !covers(t->ints, intdir, i)) continue;
    const int32_t realdir = intdir + 2 * i + 2 * single;
    for (int32_t r = 1; r <= kMaxSectors; ++r) {
      if (!covers(t->reals, realdir, r)) continue;
      layout = {i, r};
      return true;
    }
  }
  return false;
}

}  // namespace dbbuild
