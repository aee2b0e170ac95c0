#include "datamgr/masterblock.h"

#include "datamgr/errreport.h"
#include "datamgr/fixedtext.h"
#include "datamgr/sbtables.h"
#include "datamgr/textpack.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

constexpr int kNameWords = 3;
constexpr int kNameLength = 12;

[[noreturn]] void mbfail(std::string_view routine, std::string_view message) {
  ERRREPORT("MB", routine, USERCALLNAME.MB, message);
}

// The master block just made current: where its INTEGER sectors lie in the
// caller's array, its capacity and the number of entries in use.
struct MbView {
  std::span<int32_t> counts, names, words;
  int32_t capacity, inuse;
};

// INTEGER sector s of the current block, which must lie inside the array.
std::span<int32_t> int_sector(std::span<int32_t> mb, int s) {
  if (sbnsect(kSbInteger) < s) {
    ERRVALUE("SECTOR  ", s);
    ERRVALUE("AVAIL   ", sbnsect(kSbInteger));
    mbfail("MBFIND", "MASTER BLOCK LAYOUT INVALID");
  }
  const int64_t offset = sbpos(kSbInteger, s), count = sbcount(kSbInteger, s);
  if (offset < 0 || count < 0 || offset + count > static_cast<int64_t>(mb.size())) {
    ERRVALUE("SECTOR  ", s);
    ERRVALUE("OFFSET  ", static_cast<int32_t>(offset));
    ERRVALUE("COUNT   ", static_cast<int32_t>(count));
    mbfail("MBFIND", "MASTER BLOCK LAYOUT INVALID");
  }
  return mb.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

// Makes the array current and checks that it is a master block whose
// capacity its name and entry-word sectors can hold.
MbView mbview(std::span<int32_t> mb) {
  SBSETA(mb);
  if (sbhdr(0) != kMasterBlockType) {
    ERRVALUE("BLK TYP ", sbhdr(0));
    mbfail("MBFIND", "BLOCK IS NOT A MASTER BLOCK");
  }
  MbView v{int_sector(mb, 1), int_sector(mb, 2), int_sector(mb, 3), 0, 0};
  if (v.counts.size() < 2) {
    ERRVALUE("SECTOR  ", 1);
    ERRVALUE("COUNT   ", static_cast<int32_t>(v.counts.size()));
    mbfail("MBFIND", "MASTER BLOCK LAYOUT INVALID");
  }
  v.capacity = v.counts[0];
  v.inuse = v.counts[1];
  if (v.capacity < 0 || v.inuse < 0 || v.inuse > v.capacity ||
      static_cast<int64_t>(v.names.size()) < int64_t{kNameWords} * v.capacity ||
      static_cast<int64_t>(v.words.size()) < v.capacity) {
    ERRVALUE("CAPACITY", v.capacity);
    ERRVALUE("IN USE  ", v.inuse);
    ERRVALUE("NAMES   ", static_cast<int32_t>(v.names.size()));
    ERRVALUE("WORDS   ", static_cast<int32_t>(v.words.size()));
    mbfail("MBFIND", "MASTER BLOCK LAYOUT INVALID");
  }
  return v;
}

// The three name words of entry i.
std::span<int32_t> name_words(const MbView& v, int32_t i) {
  return v.names.subspan(static_cast<std::size_t>(kNameWords) * static_cast<std::size_t>(i - 1), kNameWords);
}

int32_t find(const MbView& v, std::string_view name) {
  const FText<kNameLength> wanted(name);
  FText<kNameLength> stored;
  for (int32_t i = 1; i <= v.inuse; ++i) {
    UNPACKCH(name_words(v, i), stored.sp());
    if (stored == wanted.sv()) return i;
  }
  return 0;
}

}  // namespace

int32_t MBFIND(std::span<int32_t> mb, std::string_view name) { return find(mbview(mb), name); }

void MBGET(std::span<int32_t> mb, std::string_view name, int32_t& entry, BLOCKPTR& p) {
  USERCALLNAME.MB = "MBGET";
  const MbView v = mbview(mb);
  const int32_t i = find(v, name);
  if (i > 0) {
    SBGETA(mb, 1, 1, i, p);
    entry = v.words[static_cast<std::size_t>(i - 1)];
    return;
  }
  // A full block refuses the look-up of a missing name as well.
  if (v.inuse >= v.capacity) mbfail("MBGET", "MASTER BLOCK IS FULL");
  SBDPCLR(p);
  entry = 0;
}

void MBPUT(std::span<int32_t> mb, std::string_view name, int32_t entry, const BLOCKPTR& p) {
  USERCALLNAME.MB = "MBPUT";
  MbView v = mbview(mb);
  int32_t i = find(v, name);
  if (i > 0) {
    SBPUTA(mb, 1, 1, i, p);
  } else {
    if (v.inuse >= v.capacity) mbfail("MBPUT", "MASTER BLOCK IS FULL");
    i = v.inuse + 1;
    // The pointer goes in first: a refused pointer leaves the entry unused.
    SBPUTA(mb, 1, 1, i, p);
    v.counts[1] = i;
    PACKCH(FText<kNameLength>(name).sv(), name_words(v, i));
  }
  v.words[static_cast<std::size_t>(i - 1)] = entry;
}

}  // namespace datamgr
