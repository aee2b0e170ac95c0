// The layouts of the stream main record (kind 0) and of the sub-record
// kinds 1 to 31, their initial values, and their publication in SRPOINTERS.
//
// Sector lengths that depend on the problem (the component-vector length
// NC, PROBDIMS words 3, 30 and 31), on the stream words of the "SR" record
// or on the dimension words SRSUBDIMS are carried as sizing values of the
// block, one per distinct value; fixed lengths are plain size codes. The
// main record thus has exactly one sizing value, NC.
//
// Every new stream, temporary streams included, lays out a main record, and
// its words as laid out, initial values included, depend on NC alone: they
// are kept, with the NC they were laid out for, and copied into the next
// main record's area while NC is unchanged.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "datamgr/sblayout.h"
#include "datamgr/sbpointer.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "simdb/probdims.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"
#include "simdb/srsub.h"

namespace simdb {

namespace {

using datamgr::kSbDiskPointer;
using datamgr::kSbDouble;
using datamgr::kSbInteger;
using datamgr::kSbReal;

constexpr int32_t kPtrWidth = 9;

// The sectors of a kind, as size codes per sector kind, and its sizing values.
struct Shape {
  std::vector<int32_t> sizing;
  std::array<std::vector<int32_t>, datamgr::kSbKinds> codes;
  std::vector<int32_t> widths;  // DISK POINTER entries

  // n sectors of a fixed length.
  void fixed(int kind, int32_t len, int n = 1) { add(kind, len, n); }
  // n sectors whose length depends on dimensions: a sizing value.
  void sized(int kind, int64_t len, int n = 1) {
    const auto v = static_cast<int32_t>(std::clamp<int64_t>(len, 0, INT32_MAX));
    auto at = std::find(sizing.begin(), sizing.end(), v);
    if (at == sizing.end()) at = sizing.insert(sizing.end(), v);
    add(kind, -static_cast<int32_t>(at - sizing.begin() + 1), n);
  }
  void add(int kind, int32_t code, int n) {
    auto& c = codes[static_cast<std::size_t>(kind - 1)];
    c.insert(c.end(), static_cast<std::size_t>(n), code);
    if (kind == kSbDiskPointer) widths.insert(widths.end(), static_cast<std::size_t>(n), kPtrWidth);
  }
  datamgr::SbLayout layout() const {
    datamgr::SbLayout l;
    for (int k = 1; k <= datamgr::kSbKinds; ++k) {
      const auto& c = codes[static_cast<std::size_t>(k - 1)];
      l.kind(k) = {static_cast<int32_t>(c.size()), c, k == kSbDiskPointer ? std::span<const int32_t>(widths)
                                                                          : std::span<const int32_t>()};
    }
    l.nsizing = static_cast<int32_t>(sizing.size());
    l.sizing = sizing;
    return l;
  }
};

int32_t streamword(int n) { return SRREC.ints[static_cast<std::size_t>(n - 1)]; }
int32_t dimd(int n) { return SRSUBDIMS.d[n - 1]; }
int32_t dime(int n) { return SRSUBDIMS.e[n - 1]; }

// The sectors of a kind; false for a kind without layout.
bool shape(int kind, Shape& s) {
  const int64_t nc = probdim(kPdVectorLength);
  const int64_t p0 = probdim(kPdFirstSolid);
  const int64_t p = std::max<int64_t>(p0, 1);
  constexpr int I = kSbInteger, R = kSbReal, D = kSbDouble, P = kSbDiskPointer;
  switch (kind) {
    case 0:
      s.fixed(P, 31);
      s.fixed(I, 46);
      s.fixed(R, 95);
      s.sized(R, nc, 4);
      return true;
    case 1:
      s.sized(R, streamword(5));
      s.sized(R, streamword(6), 16);
      for (int w : {7, 9, 10, 11, 12, 13}) s.sized(R, streamword(w), 8);
      s.sized(R, streamword(8), 2);
      s.sized(R, streamword(14), 4);
      return true;
    case 2:
      s.fixed(R, 5);
      s.sized(R, streamword(3), 2);
      s.sized(R, nc, 2);
      s.sized(R, streamword(4));
      return true;
    case 3:
      s.sized(I, nc);
      for (int half = 0; half < 2; ++half) {
        s.fixed(R, 7);
        s.sized(R, nc, 5);
      }
      s.sized(R, 3 * nc);
      return true;
    case 4:
      s.fixed(R, 26, 3);
      s.sized(R, probdim(kPdSolidsSwitch1) > 0 ? 26 : 0);
      s.sized(R, probdim(kPdSolidsSwitch2) > 0 ? 15 : 0);
      return true;
    case 5:
      s.fixed(I, 2);
      s.fixed(I, 4);
      for (int k = 0; k < 4; ++k) {
        s.fixed(R, 11);
        s.sized(R, nc);
      }
      return true;
    case 6:
    case 7:
    case 28: {
      const int phases = kind == 6 ? 4 : kind == 7 ? 5 : 2;
      s.fixed(I, 4, phases);
      s.fixed(R, 40, phases);
      return true;
    }
    case 8:
      s.fixed(I, 70);
      s.sized(I, dimd(1));
      s.sized(I, nc, 2);
      s.fixed(I, 8);
      s.fixed(R, 41);
      s.sized(R, dimd(1));
      s.sized(R, nc, 2);
      return true;
    case 9:
      s.sized(P, dime(8));
      s.sized(P, dime(9));
      s.fixed(I, 35);
      s.sized(I, dime(8), 2);
      s.sized(I, dime(9), 2);
      s.sized(I, dime(7));
      for (int k = 0; k < 2; ++k) {
        s.sized(I, 3 * int64_t{dime(8)});
        s.sized(I, 3 * int64_t{dime(9)});
      }
      s.fixed(R, 16);
      s.sized(R, dime(4), 2);
      s.sized(R, dime(5), 2);
      s.sized(R, dime(6), 2);
      s.sized(R, dime(7));
      return true;
    case 10:
      s.fixed(P, 89);
      s.fixed(P, 60);
      s.fixed(I, 6);
      s.sized(I, dime(11));
      s.fixed(R, 5);
      s.sized(R, dime(10), 7);
      s.sized(R, dime(11), 5);
      s.sized(R, dime(12));
      return true;
    case 11:
    case 31:
      s.fixed(I, 90);
      s.fixed(R, 90);
      return true;
    case 12:
      s.fixed(I, 60);
      s.fixed(R, 60);
      return true;
    case 13:
      s.fixed(I, 10);
      s.fixed(I, 30);
      s.fixed(R, 20);
      s.fixed(R, 30, 3);
      return true;
    case 14:
      s.fixed(I, 7);
      s.fixed(R, 20);
      s.sized(R, nc, 5);
      s.sized(R, nc * nc, 2);
      s.sized(R, nc, 11);
      s.sized(R, nc * nc, 2);
      return true;
    case 15:
      s.sized(P, dime(3));
      s.fixed(I, 4);
      s.sized(I, dime(3), 2);
      s.sized(I, dime(2));
      s.sized(I, dime(1));
      s.sized(I, 3 * int64_t{dime(3)}, 2);
      s.sized(R, dime(2), 6);
      s.sized(R, dime(1));
      s.sized(R, dime(2), 2);
      return true;
    case 16:
      s.sized(I, nc);
      s.fixed(R, 2);
      s.sized(R, nc, 2);
      s.sized(R, 3 * nc);
      s.sized(R, nc);
      s.sized(R, 5 * nc * (nc - 1) / 2, 4);
      return true;
    case 17:
      s.fixed(R, 303, 4);
      return true;
    case 18:
      s.fixed(I, 10);
      s.sized(I, dimd(1));
      return true;
    case 19:
    case 20:
      s.fixed(I, 33);
      s.sized(I, p);
      s.sized(I, dimd(4), 2);
      s.sized(I, p, 5);
      s.fixed(R, 20);
      for (int d = 1; d <= 3; ++d) s.sized(R, dimd(d), 2);
      s.sized(R, p, 3);
      return true;
    case 22:
    case 23:
    case 25:
    case 26:
      s.fixed(I, 2);
      s.sized(I, 3 * int64_t{dimd(1)});
      s.sized(D, dimd(2));
      return true;
    case 24:
    case 27: {
      s.fixed(I, 103);
      int32_t group = 0, cls = 0;
      for (int item = 1; item <= 85; ++item) {
        SRITEMGROUP(item, group, cls);
        s.sized(I, dimd(group));
      }
      for (int item = 1; item <= 85; ++item) {
        SRITEMGROUP(item, group, cls);
        s.sized(D, dimd(group + 9));
      }
      return true;
    }
    case 29:
      s.fixed(I, 1);
      s.fixed(R, 72);
      return true;
    case 30:
      s.fixed(R, 127);
      return true;
    default:
      return false;  // kind 21 and unknown kinds
  }
}

// The sectors of a kind laid out in the current-block tables. The layer pads
// only before REAL sectors, so a block holding DOUBLE but no REAL sectors
// gets one further sizing value when its DOUBLE values would start at an odd
// word.
bool plan(int kind, Shape& s) {
  if (!shape(kind, s)) return false;
  int32_t status = 0;
  datamgr::SBMLTF(false, status, s.layout());
  if (datamgr::sbnsect(kSbReal) == 0 && datamgr::sbnsect(kSbDouble) > 0 &&
      datamgr::sboffset(kSbDouble, 1) % 2 != 0) {
    s.sizing.push_back(0);
    datamgr::SBMLTF(false, status, s.layout());
  }
  return true;
}

// Every element of the INTEGER sectors first to last (0: the last there is),
// or of the REAL or DOUBLE sectors, of the current block set to v.
void fillint(int first, int last, int32_t v) {
  if (last == 0) last = datamgr::sbnsect(kSbInteger);
  for (int s = first; s <= last; ++s) {
    const int64_t pos = datamgr::sbpos(kSbInteger, s);
    for (int32_t i = 1; i <= datamgr::sbcount(kSbInteger, s); ++i) datamgr::iw(pos + i) = v;
  }
}
void fillreal(int kind, int first, int last, double v) {
  if (last == 0) last = datamgr::sbnsect(kind);
  for (int s = first; s <= last; ++s) {
    const int64_t pos = datamgr::sbpos(kind, s);
    for (int32_t i = 1; i <= datamgr::sbcount(kind, s); ++i) datamgr::set_dw(pos + i, v);
  }
}
// Words first to last of INTEGER sector 1.
void setwords(int first, int last, int32_t v) {
  const int64_t pos = datamgr::sbpos(kSbInteger, 1);
  for (int k = first; k <= last; ++k) datamgr::iw(pos + k) = v;
}
// A blank text of n characters packed into the words from word first of INTEGER sector 1.
void blanktext(int first, int n) {
  const int64_t pos = datamgr::sbpos(kSbInteger, 1) + first;
  datamgr::PACKCH("", std::span<int32_t>(&datamgr::iw(pos), static_cast<std::size_t>(n / 4)));
}

// Every DISK POINTER entry of the block just laid out in area made empty: a
// zero-filled entry would name a block at key 0.
void emptypointers(int32_t area) {
  datamgr::BLOCKPTR empty;
  datamgr::SBDPCLR(empty);
  for (int s = 1; s <= datamgr::sbnsect(kSbDiskPointer); ++s) {
    for (int32_t e = 1; e <= datamgr::sbcount(kSbDiskPointer, s); ++e) datamgr::SBPUTC(area, s, e, 1, empty);
  }
}

// The initial values of a sub-record just laid out, the current block.
void initial(int kind) {
  switch (kind) {
    case 0:
      // Integers 0 but 19 and 20, the reals and the total composition
      // missing but reals 31 and 35.
      setwords(19, 20, kIntMissing);
      fillreal(kSbReal, 1, 2, kRealMissing);
      for (int k : {31, 35}) datamgr::set_dw(int64_t{datamgr::sbpos(kSbReal, 1)} + k, 0.0);
      break;
    case 2:
    case 4:
    case 6:
    case 7:
    case 30:
      fillreal(kSbReal, 1, 0, kRealMissing);
      break;
    case 3:
      fillreal(kSbReal, 1, 6, kRealMissing);
      break;
    case 5:
      setwords(1, 2, 0);
      for (int k = 1; k <= 4; ++k) datamgr::iw(int64_t{datamgr::sbpos(kSbInteger, 2)} + k) = 5 - k;
      break;
    case 8:
      fillreal(kSbReal, 1, 0, kRealMissing);
      setwords(9, 9, 110330000);
      blanktext(13, 40);
      for (int w : {26, 50, 53}) blanktext(w, 12);
      setwords(42, 42, kIntMissing);
      setwords(43, 43, SRSUBDIMS.d[0]);
      setwords(44, 45, probdim(kPdVectorLength));
      break;
    case 9:
      fillint(1, 6, kIntMissing);
      setwords(12, 17, 0);
      setwords(25, 26, 0);
      fillreal(kSbReal, 1, 0, kRealMissing);
      break;
    case 13:
      fillint(1, 1, kIntMissing);
      fillreal(kSbReal, 1, 1, kRealMissing);
      break;
    case 15:
      fillint(4, 4, kIntMissing);
      fillreal(kSbReal, 1, 0, kRealMissing);
      break;
    case 18:
      setwords(2, 2, SRSUBDIMS.d[0]);
      break;
    case 19:
    case 20:
      fillint(1, 0, kIntMissing);
      setwords(19, 22, probdim(kPdFirstSolid));
      if (kind == 19) {
        setwords(10, 13, 0);
        setwords(23, 26, 0);
      }
      fillreal(kSbReal, 1, 0, kRealMissing);
      break;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
      fillreal(kSbDouble, 1, 0, kRealMissing);
      break;
    case 28:
    case 29:
      fillreal(kSbReal, 1, 0, kRealMissing);
      break;
    default:
      break;  // as laid out: zero
  }
  if (kind == 4 && srcurrent(2).number != 0) {
    int32_t& word = datamgr::iw(int64_t{srcurrent(2).int1} + 11);
    word &= 1;
  }
}

// Publishes the sub-record that is the current block in area.
void publish(int kind, int32_t area) {
  SrPointers& sp = SRPOINTERS;
  const auto real = [](int s) { return datamgr::sbpos(kSbReal, s); };
  const auto integer = [](int s) { return datamgr::sbpos(kSbInteger, s); };
  switch (kind) {
    case 2:
      for (int i = 1; i <= 5; ++i) sp.k2[i - 1] = real(1) + i;
      for (int s = 2; s <= 6; ++s) sp.k2[s + 3] = real(s);
      break;
    case 3: {
      const int32_t h = static_cast<int32_t>(7 + 5 * int64_t{probdim(kPdVectorLength)});
      sp.k3half = h;
      sp.k3int1 = integer(1);
      for (int s = 1; s <= 6; ++s) sp.k3real[s - 1] = real(s) - h;
      sp.k3real13 = real(13);
      break;
    }
    case 6:
      for (int s = 1; s <= 4; ++s) sp.k6real[s - 1] = real(s);
      sp.k6handle = area;
      break;
    case 7:
      for (int s = 1; s <= 5; ++s) sp.k7real[s - 1] = real(s);
      sp.k7handle = area;
      break;
    case 11:
    case 31:
      sp.k11real1 = real(1);
      sp.k11int1 = integer(1);
      break;
    case 12:
      sp.k12real1 = real(1);
      sp.k12int1 = integer(1);
      break;
    case 14:
      sp.k14int1 = integer(1);
      for (int s = 1; s <= 21; ++s) sp.k14real[s - 1] = real(s);
      break;
    case 26:
      sp.k26handle = area;
      break;
    case 28:
      sp.k28handle = area;
      break;
    case 29:
      sp.k29handle = area;
      break;
    default:
      break;
  }
}

// The main record as laid out for a component-vector length (nc -1: none
// kept yet): its words from the header to the last sector, the header's
// length among them.
struct MainImage {
  int64_t nc = -1;
  std::vector<int32_t> words;
  int32_t header = 0;
};
MainImage mainimage;

bool mainkept() { return mainimage.nc == probdim(kPdVectorLength); }

// The main record laid out in the area of length words from the kept words;
// false when none are kept for this NC or the area is too short (laid out as
// any other kind then, which refuses the short area).
bool mainfromimage(int32_t length, int32_t area) {
  if (!mainkept() || std::ssize(mainimage.words) > length) return false;
  const auto block = datamgr::sbcore(area, length);
  const auto end = std::copy(mainimage.words.begin(), mainimage.words.end(), block.begin());
  std::fill(end, block.end(), 0);
  datamgr::SBLOAD(block.first(static_cast<std::size_t>(mainimage.header)), area, datamgr::SbStore::core);
  return true;
}

// Keeps the main record just laid out in area, the current block.
void keepmain(int32_t area) {
  const auto block = datamgr::sbcore(area, datamgr::sbtotal());
  mainimage.words.assign(block.begin(), block.end());
  mainimage.header = datamgr::sbhdr(4);
  mainimage.nc = probdim(kPdVectorLength);
}

}  // namespace

void SRLAYOUT(int32_t option, int32_t kind, int32_t& length, int32_t area) {
  if (kind < 0 || kind > kSubRecordKinds || kind == 21) return;
  if (option == 1) {
    int32_t total = 0;
    if (kind == 0 && mainkept()) {
      total = static_cast<int32_t>(mainimage.words.size());
    } else {
      Shape s;
      plan(kind, s);
      total = datamgr::sbtotal();
    }
    length = total + total % 2;
    if (kind == 0) SRREC.ints[1] = length;
    return;
  }
  if (option == 2 && !(kind == 0 && mainfromimage(length, area))) {
    Shape s;
    plan(kind, s);
    int32_t status = 0;
    datamgr::SBMLTC(length, area, false, status, s.layout());
    emptypointers(area);
    initial(kind);
    if (kind == 0) keepmain(area);
  }
  publish(kind, area);
  if (option == 2) SRPHASETOT(kind);
}

}  // namespace simdb
