/*
 * Carries the plain-value records between the database and their working blocks. A restore reads
 * the record's arrays and then copies them out with option 2, while a save writes only the arrays,
 * so working values reach the database after a copy with option 1. "GLOBAL" takes no such detour:
 * the caller's own array serves as the record's integer array for both reading and writing.
 */
#include "simdb/recglobals.h"

#include <algorithm>

#include "simdb/gscvalues.h"
#include "simdb/gvalues.h"
#include "simdb/runswitches.h"
#include "simdb/titleblock.h"

namespace simdb {

namespace {

// One copy between record arrays (r) and a working block (w), both of the same sizes.
template <class T>
void copyvalues(int32_t option, std::span<T> r, std::span<T> w, T missing) {
  // The destination must be at least as long as the source, since std::copy checks no bounds.
  // Option 0 touches only w, so the record's arrays keep their values.
  if (option == 2) std::copy(r.begin(), r.end(), w.begin());
  if (option == 1) std::copy(w.begin(), w.end(), r.begin());
  if (option == 0) std::fill(w.begin(), w.end(), missing);
}

// Fixing the type here lets callers pass a std::array directly; T could not be deduced from one
// for a span parameter.
void copyints(int32_t option, std::span<int32_t> r, std::span<int32_t> w) {
  copyvalues<int32_t>(option, r, w, kIntMissing);
}
void copyreals(int32_t option, std::span<double> r, std::span<double> w) {
  copyvalues<double>(option, r, w, kRealMissing);
}
void copytext(int32_t option, std::span<char> r, std::span<char> w) { copyvalues<char>(option, r, w, ' '); }

// Reads the record, then copies its arrays into its working block.
template <class R>
void restorecopy(std::span<int32_t> mb, std::string_view name, R& rec, void (*copy)(int32_t)) {
  // The status is not needed: a record that is not stored leaves integers 0, reals missing and
  // text blank, and the copy passes these on. The integers then differ from those of option 0,
  // which are -2111111111.
  recread(mb, name, rec);
  copy(2);
}

}  // namespace

void GCLCOPY(int32_t option) {
  copyints(option, GCLREC.ints, GCLVALUES.ints);
  copyreals(option, GCLREC.reals, GCLVALUES.reals);
}

void GDBCOPY(int32_t option) { copyints(option, GDBREC.ints, GDBVALUES.ints); }

void GDPCOPY(int32_t option) {
  // One record feeds two working blocks: integers 1 to 100 belong to GDPVALUES and 101 to 200 to
  // RUNSWITCHES, so integer 101 lands in RUNSWITCHES.word[0]. Any option acts on both halves.
  const std::span<int32_t> r(GDPREC.ints);
  copyints(option, r.first(100), GDPVALUES.ints);
  copyints(option, r.last(100), RUNSWITCHES.word);
}

void GPRCOPY(int32_t option) {
  copyints(option, GPRREC.ints, GPRVALUES.ints);
  copyreals(option, GPRREC.reals, GPRVALUES.reals);
  copytext(option, GPRREC.text, GPRVALUES.text.sp());
}

void GSCCOPY(int32_t option) {
  copyints(option, GSCREC.ints, GSCVALUES.ints);
  copyreals(option, GSCREC.reals, GSCVALUES.reals);
  copytext(option, GSCREC.text, GSCVALUES.text.sp());
}

void GTICOPY(int32_t option) {
  copyints(option, GTIREC.ints, TITLEBLOCK.ints);
  copytext(option, GTIREC.text, TITLEBLOCK.area.sp());
}

void GTOCOPY(int32_t option) { copyreals(option, GTOREC.reals, GTOVALUES.reals); }

void GCLRESTORE(std::span<int32_t> mb) { restorecopy(mb, "GCL", GCLREC, GCLCOPY); }
void GCLSAVE(std::span<int32_t> mb) { recwrite(mb, "GCL", GCLREC); }
void GDBRESTORE(std::span<int32_t> mb) { restorecopy(mb, "GDB", GDBREC, GDBCOPY); }
void GDBSAVE(std::span<int32_t> mb) { recwrite(mb, "GDB", GDBREC); }
void GDPRESTORE(std::span<int32_t> mb) { restorecopy(mb, "GDP", GDPREC, GDPCOPY); }
void GDPSAVE(std::span<int32_t> mb) { recwrite(mb, "GDP", GDPREC); }
void GPRRESTORE(std::span<int32_t> mb) { restorecopy(mb, "GPR", GPRREC, GPRCOPY); }
void GPRSAVE(std::span<int32_t> mb) { recwrite(mb, "GPR", GPRREC); }
void GSCRESTORE(std::span<int32_t> mb) { restorecopy(mb, "GSC", GSCREC, GSCCOPY); }
void GSCSAVE(std::span<int32_t> mb) { recwrite(mb, "GSC", GSCREC); }
void GTIRESTORE(std::span<int32_t> mb) { restorecopy(mb, "GTI", GTIREC, GTICOPY); }
void GTISAVE(std::span<int32_t> mb) { recwrite(mb, "GTI", GTIREC); }
void GTORESTORE(std::span<int32_t> mb) { restorecopy(mb, "GTO", GTOREC, GTOCOPY); }
void GTOSAVE(std::span<int32_t> mb) { recwrite(mb, "GTO", GTOREC); }

namespace {

// GLOBALREC has no arrays of its own and supplies only the entry word, the block pointer and empty
// arrays; the integers are lent by the caller for the length of the call.
datamgr::FbRecord globalarrays(int32_t n, std::span<int32_t> ints) {
  datamgr::FbRecord r = GLOBALREC.arrays();
  // Only the first n words are the record's; FBSHRT refuses an n that
  // does not fit the caller's array.
  r.ni = n;
  // Taking more words than the span has would be undefined. With n = 100 and 80 words the span
  // gets 80 while ni stays 100, and a negative n gives an empty span.
  r.ints = ints.first(static_cast<std::size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(ints.size()))));
  return r;
}

}  // namespace

void GLOBALRESTORE(std::span<int32_t> mb, int32_t n, std::span<int32_t> ints) {
  // Only the first n words are reset and read; words of the caller's array beyond them are
  // untouched.
  recread(mb, "GLOBAL", GLOBALREC.entry, GLOBALREC.self, globalarrays(n, ints));
}

void GLOBALSAVE(std::span<int32_t> mb, int32_t n, std::span<int32_t> ints) {
  recwrite(mb, "GLOBAL", GLOBALREC.entry, GLOBALREC.self, globalarrays(n, ints));
}

}  // namespace simdb
