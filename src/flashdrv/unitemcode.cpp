/*
 * Packs and unpacks the four-integer item descriptors of a table, with the single global
 * UNITEMCODE as the other side of each transfer. A decode overwrites the fields left by the one
 * before, so callers must use or copy them before the next call. An encode writes whatever the
 * record holds at that moment.
 */
#include "flashdrv/unitemcode.h"

#include "datamgr/coremem.h"

namespace flashdrv {

namespace {

constexpr int32_t kMissing = datamgr::kCmMissingInt;

// Descriptor n lies inside the table.
bool inside(int32_t n, std::size_t size) { return n >= 1 && 4 * int64_t{n} <= static_cast<int64_t>(size); }

// Words 1 to 4 of descriptor n.
std::span<const int32_t, 4> words(int32_t n, std::span<const int32_t> table) {
  return table.subspan(static_cast<std::size_t>(4 * (int64_t{n} - 1))).first<4>();
}

// Fields of words 1 and 2; false when either is missing.
bool head(std::span<const int32_t, 4> w) {
  auto& c = UNITEMCODE;
  bool ok = true;
  if (w[0] == kMissing) {
    ok = false;
  } else {
    // Word 1 of 212340567 gives class 2, section 21234 - 20000 = 1234 and code section 567.
    c.itemclass = w[0] / 100000000 % 10;
    c.section = w[0] / 10000 - 10000 * (w[0] / 100000000);
    c.codesection = w[0] % 10000;
  }
  if (w[1] == kMissing) {
    ok = false;
  } else {
    c.entry = w[1];
  }
  return ok;
}

}  // namespace

void DECODEUNITEM(int32_t n, std::span<const int32_t> table, int32_t& status) {
  status = 1;
  if (!inside(n, table.size())) return;
  const auto w = words(n, table);
  bool ok = head(w);
  auto& c = UNITEMCODE;
  if (w[2] == kMissing) {
    ok = false;
  } else {
    int32_t div = 1000000;
    // Walks down from the seventh digit: 1234507 gives flags 1, 2, 3, 4, 5 and read option 7.
    for (int32_t& f : c.flag) {
      f = w[2] / div % 10;
      div /= 10;
    }
    c.readoption = w[2] % 10;
  }
  c.linked = w[3];
  status = ok ? 0 : 1;
}

void UNITEMHEAD(int32_t n, std::span<const int32_t> table, int32_t& status) {
  // A descriptor outside the table stops before head runs, so UNITEMCODE stays untouched.
  status = inside(n, table.size()) && head(words(n, table)) ? 0 : 1;
}

void UNITEMENCODE(int32_t n, std::span<int32_t> table, int32_t& status) {
  status = 1;
  if (!inside(n, table.size())) return;
  const auto& c = UNITEMCODE;
  const auto at = static_cast<std::size_t>(4 * (int64_t{n} - 1));
  // Fields are not range-checked: a section above 9999 would carry into the class digit.
  table[at] = c.itemclass * 100000000 + c.section * 10000 + c.codesection;
  table[at + 1] = c.entry;
  int32_t w3 = 0;
  for (int32_t f : c.flag) w3 = 10 * w3 + f;
  table[at + 2] = w3 * 100 + c.readoption;
  table[at + 3] = c.linked;
  status = 0;
}

}  // namespace flashdrv
