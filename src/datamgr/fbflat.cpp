/*
 * Stores a plain array as a disk block with a single sector, and reads it back. The three public
 * routines differ only in their FlatKind and in two small copy functions; flat does the checking,
 * block handling and freeing for them. A write builds a new block in core, fills it and sends it
 * out through the pointer, while a read goes the other way. The fb helpers work on the current
 * block, and their checks end the run on failure, so code after a check may rely on it.
 */
#include "datamgr/fbflat.h"

#include <algorithm>
#include <bit>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/errreport.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"
#include "datamgr/textpack.h"
#include "datamgr/usercall.h"

namespace datamgr {

void fbfail(std::string_view routine, std::string_view message) {
  ERRREPORT("FB", routine, USERCALLNAME.FB, message);
}

// The type is taken from the pointer, so a wrong block is refused before anything is read from
// disk.
void fbtype(int32_t found, int32_t type, std::string_view routine, std::string_view message) {
  if (found == type) return;
  ERRVALUE("BLK TYP ", found);
  fbfail(routine, message);
}

void fbsize(int64_t stored, int64_t given, int64_t filsiz, std::string_view routine, std::string_view message) {
  if (given >= stored) return;
  ERRVALUE("FIL SIZ ", sbvalue(filsiz));
  ERRVALUE("ARR SIZ ", sbvalue(given));
  fbfail(routine, message);
}

void fbavail(int64_t given, std::size_t avail, std::string_view routine, std::string_view message) {
  if (given >= 0 && static_cast<uint64_t>(given) <= avail) return;
  ERRVALUE("ARR SIZ ", sbvalue(given));
  ERRVALUE("AVAIL   ", sbvalue(static_cast<int64_t>(avail)));
  fbfail(routine, message);
}

// Leaves the block current, which lets the caller use sbnsect, sbcount and sbpos directly. The
// caller owns the returned area and must free it.
int32_t fbread(const BLOCKPTR& p) {
  int32_t length = 0, handle = kSbUnset, status = 0;
  SBRDC(length, handle, p, status);
  return handle;
}

int32_t fblayout(const SbLayout& layout, int32_t type, std::string_view routine) {
  int32_t length = 0, handle = kSbUnset, status = 0;
  SBMLTC(length, handle, true, status, layout);
  if (status != 0) {
    ERRVALUE("REQUIRE ", sbtotal());
    ERRVALUE("STATUS  ", status);
    fbfail(routine, "NOT ENOUGH SPACE AVAILABLE TO GET NEW CORE AREA");
  }
  SBIDC(handle, type, 0, 0);
  return handle;
}

// handle is a copy, so the caller's variable keeps the old number after the area is freed and must
// not be used again.
void fbwrite(int32_t handle, BLOCKPTR& p, int32_t& status) {
  SBWTC(handle, p, status);
  CMFREI(handle);
}

// An absent or empty sector gives an empty span without asking for a core position.
std::span<int32_t> fbwords(int32_t pos, int64_t n) { return n > 0 ? sbcore(pos, n) : std::span<int32_t>{}; }

namespace {

// One kind of flat block: a single sector holding the caller's n values in
// (n + per - 1) / per words, per values to a word.
struct FlatKind {
  std::string_view routine;
  int32_t type;
  int sector;  // sector kind
  int per;
  std::string_view wrongtype, sizes;
};

constexpr FlatKind kFlatInteger{"FBFINT", kFlatIntegerType, kSbInteger, 1,
                                "BLOCK IS NOT A FLAT INTEGER BLOCK", "INTEGER SIZES DO NOT MATCH"};
constexpr FlatKind kFlatSingle{"FBFSGL", kFlatSingleType, kSbSingle, 1,
                               "BLOCK IS NOT A FLAT SINGLE BLOCK", "SINGLE PRECISION SIZES DO NOT MATCH"};
constexpr FlatKind kFlatCharacter{"FBFCHR", kFlatCharacterType, kSbInteger, 4,
                                  "BLOCK IS NOT A FLAT CHARACTER BLOCK", "CHARACTER SIZES DO NOT MATCH"};

// Reads or writes a flat block. load copies the stored words into the
// caller's array; store fills the words of a new block from it.
template <class Load, class Store>
void flat(const FlatKind& k, int32_t option, BLOCKPTR& p, int32_t size, std::size_t avail, int32_t& status,
          Load load, Store store) {
  // Set before any check, because fbfail reads it as the user call to report.
  USERCALLNAME.FB = k.routine;
  if (option == 1) {
    if (p(8) == kNoBlock) {
      status = 1;
      return;
    }
    fbtype(p(2), k.type, k.routine, k.wrongtype);
    // Together with fbsize below this bounds the copy: the stored values fit in size, and size
    // fits in the caller's array.
    fbavail(size, avail, k.routine, k.sizes);
    int32_t handle = fbread(p);
    const int32_t stored = sbnsect(k.sector) > 0 ? sbcount(k.sector, 1) : 0;
    // Capacity is compared in whole words. A text of 10 characters is stored in 3 words, so
    // reading it back needs room for 12.
    fbsize(int64_t{k.per} * stored, size, stored, k.routine, k.sizes);
    load(fbwords(sbpos(k.sector, 1), stored));
    CMFREI(handle);
    status = 0;
    return;
  }
  fbavail(size, avail, k.routine, k.sizes);
  // Rounds up in 64 bits, so that adding per - 1 cannot overflow for a large size. With 4
  // characters to a word, 7 characters give (7 + 3) / 4 = 2 words.
  const int32_t words = static_cast<int32_t>((int64_t{size} + k.per - 1) / k.per);
  SbLayout layout;
  // The layout only points at words, which must therefore stay alive until fblayout has used it.
  layout.kind(k.sector) = {1, std::span<const int32_t>(&words, 1), {}};
  const int32_t handle = fblayout(layout, k.type, k.routine);
  store(fbwords(sbpos(k.sector, 1), words));
  fbwrite(handle, p, status);
}

}  // namespace

void FBFINT(int32_t option, BLOCKPTR& p, int32_t size, std::span<int32_t> values, int32_t& status) {
  flat(
      kFlatInteger, option, p, size, values.size(), status,
      [&](std::span<const int32_t> w) { std::copy(w.begin(), w.end(), values.begin()); },
      [&](std::span<int32_t> w) { std::copy_n(values.begin(), w.size(), w.begin()); });
}

void FBFSGL(int32_t option, BLOCKPTR& p, int32_t size, std::span<float> values, int32_t& status) {
  flat(
      kFlatSingle, option, p, size, values.size(), status,
      [&](std::span<const int32_t> w) {
        // A sector word holds the float's bit pattern, so it is reinterpreted and not converted as
        // a number. If fewer words are stored than the array holds, the remaining elements keep
        // their values.
        std::transform(w.begin(), w.end(), values.begin(), [](int32_t x) { return std::bit_cast<float>(x); });
      },
      [&](std::span<int32_t> w) {
        // Takes w.size() elements, which equals size here as this kind keeps one value to a word.
        std::transform(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(w.size()), w.begin(),
                       [](float x) { return std::bit_cast<int32_t>(x); });
      });
}

void FBFCHR(int32_t option, BLOCKPTR& p, int32_t size, std::span<char> text, int32_t& status) {
  flat(
      kFlatCharacter, option, p, size, text.size(), status,
      [&](std::span<const int32_t> w) { UNPACKCH(w, text); },
      [&](std::span<int32_t> w) { PACKCH(std::string_view(text.data(), text.size()), w); });
}

}  // namespace datamgr
