#include "datamgr/sblayout.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/sbutil.h"

namespace datamgr {

namespace {

constexpr std::string_view kKindName[kSbKinds] = {"DISK POINTER", "VAT",  "SYSTEM", "INTEGER",
                                                  "SINGLE",       "REAL", "DOUBLE"};

struct Entry {
  std::string_view name;
  int32_t value;
};

// A failure with status st: returned as the status when quiet, else reported
// with the entries (the run ends). Returns true when quiet.
bool refuse(bool quiet, int32_t& status, int32_t st, std::string_view routine, std::string_view message,
            std::initializer_list<Entry> entries) {
  if (quiet) {
    status = st;
    return true;
  }
  for (const auto& e : entries) ERRVALUE(e.name, e.value);
  sbfail(routine, message);
}

std::string kind_message(std::string_view head, int k, std::string_view tail) {
  return std::string(head).append(kKindName[k - 1]).append(tail);
}

// Element width in words of sector i (from 0) of kind k.
int32_t element_width(const SbSectorSizes& s, int k, int i) {
  if (k <= kSbVat) return s.widths[i];
  return k >= kSbReal ? 2 : 1;
}

// Builds the header words of a layout (header, sizing values, directories)
// into img and returns the block's total length. Lengths are counted up
// to 2111111111 only; beyond kSbMaxLength the offsets are meaningless.
int64_t plan(const SbLayout& l, std::vector<int32_t>& img) {
  std::array<int64_t, kSbKinds + 1> dir{};
  int64_t run = kSbHeaderWords + l.nsizing;
  for (int k = 1; k <= kSbKinds; ++k) {
    dir[k] = run;
    run += int64_t{l.kind(k).n} * sbdirwords(k);
  }
  const int64_t hdrlen = run;
  img.assign(static_cast<std::size_t>(hdrlen), 0);
  img[0] = 1;
  img[6] = l.nsizing;
  img[14] = l.nsizing > 0 ? kSbHeaderWords : kSbUnset;
  std::copy_n(l.sizing.begin(), l.nsizing, img.begin() + kSbHeaderWords);

  for (int k = 1; k <= kSbKinds; ++k) {
    const SbSectorSizes& s = l.kind(k);
    const int32_t n = s.n;
    const int64_t d = dir[k];
    img[6 + k] = n;
    img[14 + k] = n > 0 ? static_cast<int32_t>(d) : kSbUnset;
    for (int i = 0; i < n; ++i) {
      const int32_t code = s.codes[i];
      const int32_t width = element_width(s, k, i);
      // REAL and DOUBLE values start at even words: REAL sectors keep the
      // run even, so the padding word goes before the first REAL sector, or
      // before the first DOUBLE sector of a block without REAL sectors.
      if (k >= kSbReal && i == 0 && run % 2 != 0) ++run;
      img[d + i] = code;
      img[d + n + i] = static_cast<int32_t>(run);
      if (k <= kSbVat) img[d + 2 * n + i] = width;
      const int64_t c = code < 0 ? l.sizing[-code - 1] : code;
      const int64_t words = code > 0 ? c * width : std::max<int64_t>(c * width, k >= kSbReal ? 2 : 1);
      run = std::min<int64_t>(run + words, kSbUnset);
    }
  }
  img[2] = img[3] = static_cast<int32_t>(run);
  img[4] = static_cast<int32_t>(hdrlen);
  return run;
}

// Puts the planned block into core (a new area when handle is unset) and makes it current.
void to_core(std::string_view routine, const std::vector<int32_t>& img, int64_t total, int32_t& length,
             int32_t& handle, bool quiet, int32_t& status) {
  if (handle == kSbUnset) {
    const int32_t h = total <= kSbMaxLength ? ICMGTI(static_cast<int32_t>(total), 10) : 0;
    if (h == 0 && refuse(quiet, status, 3, routine, "NOT ENOUGH SPACE AVAILABLE TO GET NEW CORE AREA",
                         {{"REQUIRE ", sbvalue(total)}})) {
      return;
    }
    handle = h;
    length = static_cast<int32_t>(total);
  } else if (length < total &&
             refuse(quiet, status, 3, routine, "NOT ENOUGH SPACE AVAILABLE IN EXISTING CORE AREA",
                    {{"REQUIRE ", sbvalue(total)}, {"AVAIL   ", length}})) {
    return;
  }
  const auto block = sbcore(handle, length);
  std::fill(block.begin(), block.end(), 0);
  std::copy(img.begin(), img.end(), block.begin());
  SBLOAD(block.first(img.size()), handle, SbStore::core);
}

}  // namespace

void SBCHKA(const SbLayout& l, bool quiet, int32_t& status) {
  status = 0;
  for (int k = 1; k <= kSbKinds; ++k) {
    const int32_t n = l.kind(k).n;
    if ((n < 0 || n > kSbMax) &&
        refuse(quiet, status, 1, "SBCHKA", kind_message("MAXIMUM ", k, " SECTORS EXCEEDED"),
               {{"REQUEST ", n}, {"MAXIMUM ", kSbMax}})) {
      return;
    }
  }
  if ((l.nsizing < 0 || l.nsizing > kSbMax) &&
      refuse(quiet, status, 1, "SBCHKA", "MAXIMUM SIZING VALUES EXCEEDED",
             {{"REQUEST ", l.nsizing}, {"MAXIMUM ", kSbMax}})) {
    return;
  }
  assert(l.sizing.size() >= static_cast<std::size_t>(l.nsizing));
  for (int j = 1; j <= l.nsizing; ++j) {
    const int32_t v = l.sizing[j - 1];
    if (v < 0 && refuse(quiet, status, 2, "SBCHKA", "BAD SIZING VALUE", {{"NUM ER  ", j}, {"VALUE   ", v}})) {
      return;
    }
  }
  for (int k = 1; k <= kSbKinds; ++k) {
    const SbSectorSizes& s = l.kind(k);
    assert(s.codes.size() >= static_cast<std::size_t>(s.n));
    assert(k > kSbVat || s.widths.size() >= static_cast<std::size_t>(s.n));
    for (int i = 1; i <= s.n; ++i) {
      const int32_t code = s.codes[i - 1];
      if (code < -l.nsizing && refuse(quiet, status, 2, "SBCHKA", kind_message("BAD ", k, " SECTOR LENGTH"),
                                      {{"SECTOR  ", i}, {"VALUE   ", code}, {"MAXIMUM ", l.nsizing}})) {
        return;
      }
      // A negative entry width would overlap the sectors.
      if (k <= kSbVat && s.widths[i - 1] < 0 &&
          refuse(quiet, status, 2, "SBCHKA", kind_message("BAD ", k, " SECTOR LENGTH"),
                 {{"SECTOR  ", i}, {"VALUE   ", s.widths[i - 1]}})) {
        return;
      }
    }
  }
}

void SBMLTC(int32_t& length, int32_t& handle, bool quiet, int32_t& status, const SbLayout& layout) {
  USERCALLNAME.SB = "SBMLTC";
  SBCHKA(layout, quiet, status);
  if (status != 0) return;
  std::vector<int32_t> img;
  const int64_t total = plan(layout, img);
  to_core("SBMLTC", img, total, length, handle, quiet, status);
}

void SBMLTF(bool quiet, int32_t& status, const SbLayout& layout) {
  USERCALLNAME.SB = "SBMLTF";
  SBCHKA(layout, quiet, status);
  if (status != 0) return;
  std::vector<int32_t> img;
  const int64_t total = plan(layout, img);
  // A block longer than any core could hold is refused as no core space.
  if (total > kSbMaxLength &&
      refuse(quiet, status, 3, "SBMLTF", "NOT ENOUGH SPACE AVAILABLE TO GET NEW CORE AREA",
             {{"REQUIRE ", sbvalue(total)}})) {
    return;
  }
  SBLOAD(img, 0, SbStore::none);
}

void SBSGLC(int32_t& length, int32_t& handle, bool quiet, int32_t& status,
            std::span<const int32_t, kSbKinds> counts) {
  USERCALLNAME.SB = "SBSGLC";
  status = 0;
  static constexpr int32_t kDiskPointerWidth[1] = {9};
  static constexpr int32_t kVatWidth[1] = {4};
  SbLayout l;
  for (int k = 1; k <= kSbKinds; ++k) {
    SbSectorSizes& s = l.kind(k);
    s.n = counts[k - 1] > 0 ? 1 : 0;
    s.codes = counts.subspan(static_cast<std::size_t>(k - 1), 1);
  }
  l.diskptr.widths = kDiskPointerWidth;
  l.vat.widths = kVatWidth;
  std::vector<int32_t> img;
  const int64_t total = plan(l, img);
  to_core("SBSGLC", img, total, length, handle, quiet, status);
}

void SBIDC(int32_t handle, int32_t id1, int32_t id2, int32_t id3) {
  USERCALLNAME.SB = "SBIDC";
  const auto block = sbcore(handle, kSbHeaderWords);
  if (id1 > 0) block[0] = id1;
  if (id2 > 0) block[1] = id2;
  if (id3 > 0) block[5] = id3;
}

}  // namespace datamgr
