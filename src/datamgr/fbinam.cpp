// Index entries: found, added, read, written and deleted by key or by entry
// number, and counted.
#include <algorithm>
#include <array>
#include <cstdint>

#include "datamgr/diskblocks.h"
#include "datamgr/errreport.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/sbdelete.h"
#include "datamgr/sbtables.h"
#include "datamgr/sbutil.h"
#include "datamgr/textpack.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

constexpr int32_t kFreeSlotKey = -1;

// The checks of FBINAM and FBINUM. The data words of an entry must fit the
// caller's array.
void check_call(int32_t option, int32_t ctl, std::span<const int32_t> data, std::string_view routine) {
  if (option != kFbiGet && option != kFbiPut && option != kFbiDelete) {
    ERRVALUE("OPTION  ", option);
    fbfail(routine, "INVALID INDEX OPTION");
  }
  fbichk(ctl, routine);
  const int32_t ndata = fbpgctl(ctl, kFbcEntryLength);
  if (data.size() >= static_cast<std::size_t>(ndata)) return;
  ERRVALUE("FIL SIZ ", ndata);
  ERRVALUE("ARR SIZ ", sbvalue(static_cast<int64_t>(data.size())));
  fbfail(routine, "DATA LENGTHS DO NOT MATCH");
}

// The key and data words of slot s of the page in the buffer.
std::span<int32_t> key_words(int32_t c, int32_t s) {
  const int32_t kw = fbpgctl(c, kFbcEntryWords);
  return fbwords(fbpgctl(c, kFbcKeyPos) + (s - 1) * kw, kw);
}
std::span<int32_t> data_words(int32_t c, int32_t s) {
  const int32_t nd = fbpgctl(c, kFbcEntryLength);
  return fbwords(fbpgctl(c, kFbcDataPos) + (s - 1) * nd, nd);
}

bool is_free(std::span<const int32_t> key) { return key[0] < 0; }

// Blank-padded, case-sensitive equality of a stored key with the key argument.
bool key_matches(std::span<const int32_t> stored, std::string_view key) {
  FText<kFbMaxKeyLength> field;
  UNPACKCH(stored, field.sp());
  return txteq(field.sv(), key);
}

// Words that hold text bytes 32 to 127 only: they unpack as they are.
bool clean(std::span<const int32_t> words) {
  return std::all_of(words.begin(), words.end(), [](int32_t w) {
    const auto x = static_cast<uint32_t>(w);
    return (((x - 0x20202020u) | x) & 0x80808080u) == 0;
  });
}

// The key argument packed as the key words of an index hold a key, for
// comparing with stored keys without unpacking them: key_matches(stored,
// key) answered from the words. A key with a character outside 32 to 127,
// or a non-blank one past the key words, equals no unpacked stored key
// (those hold blanks and bytes 32 to 127 only); stored words that are not
// such bytes are unpacked, as are keys of more words than a key field holds.
class PackedKey {
 public:
  PackedKey(std::string_view key, int32_t nwords) : key_(key), n_(nwords) {
    PACKCH(key, w_);
    const std::size_t width = static_cast<std::size_t>(std::max(n_, 0)) * 4;
    exact_ = std::all_of(key.begin(), key.end(), [](char ch) { return static_cast<unsigned char>(ch) - 32u < 96u; }) &&
             (key.size() <= width || std::all_of(key.begin() + static_cast<std::ptrdiff_t>(width), key.end(),
                                                 [](char ch) { return ch == ' '; }));
  }
  bool matches(std::span<const int32_t> stored) const {
    if (n_ > std::ssize(w_) || !clean(stored)) return key_matches(stored, key_);
    if (!exact_) return false;
    for (std::size_t k = 0; k < stored.size(); ++k) {
      if (stored[k] != w_[k]) return false;
    }
    return true;
  }

 private:
  std::array<int32_t, (kFbMaxKeyLength + 3) / 4> w_{};
  std::string_view key_;
  int32_t n_;
  bool exact_;
};

// Visits the used slots of the index: the page in the buffer first, then the
// pages from the last in use down to 1, each from its highest used slot
// down. f(entry, key words) returns true to stop the walk; returns whether it did.
template <class F>
bool scan(int32_t c, F&& f) {
  const int32_t first = fbpgctl(c, kFbcPage);
  const auto page = [&](int32_t pg) {
    IDXPAGESWAP(c, pg);
    const int64_t e = fbpgctl(c, kFbcPerPage), base = int64_t{pg - 1} * e;
    const int64_t used = std::clamp<int64_t>(fbpgctl(c, kFbcHighest) - base, 0, e);
    const std::size_t kw = static_cast<std::size_t>(fbpgctl(c, kFbcEntryWords));
    const auto keys = fbwords(fbpgctl(c, kFbcKeyPos), used * static_cast<int64_t>(kw));
    for (int64_t s = used; s >= 1; --s) {
      if (f(static_cast<int32_t>(base + s), keys.subspan(static_cast<std::size_t>(s - 1) * kw, kw))) return true;
    }
    return false;
  };
  if (first != 0 && page(first)) return true;
  for (int32_t pg = fbpgctl(c, kFbcPages); pg >= 1; --pg) {
    if (pg != first && page(pg)) return true;
  }
  return false;
}

// Carries out option 1, 2 or 4 on slot s of the page in the buffer.
void operate(int32_t c, int32_t option, int32_t s, BLOCKPTR& p, std::span<int32_t> data) {
  const int32_t page = fbpgctl(c, kFbcPageHandle);
  const auto d = data_words(c, s);
  if (option == kFbiGet) {
    SBGETC(page, 1, 1, s, p);
    std::copy(d.begin(), d.end(), data.begin());
    return;
  }
  fbpgctl(c, kFbcModified) = 1;
  if (option == kFbiPut) {
    SBPUTC(page, 1, 1, s, p);
    std::copy_n(data.begin(), d.size(), d.begin());
    return;
  }
  // Delete: the stored blocks the entry reaches go, the slot becomes free.
  SBGETC(page, 1, 1, s, p);
  if (p(8) != kNoBlock) SBDELT(p);
  SBDPCLR(p);
  SBPUTC(page, 1, 1, s, p);
  std::fill(d.begin(), d.end(), 0);
  const auto key = key_words(c, s);
  std::fill(key.begin(), key.end(), 0);
  key[0] = kFreeSlotKey;
}

}  // namespace

void FBINAM(int32_t option, int32_t ctl, std::string_view key, int32_t mode, int32_t& entry, BLOCKPTR& p,
            std::span<int32_t> data, int32_t& status) {
  USERCALLNAME.FB = "FBINAM";
  check_call(option, ctl, data, "FBINAM");
  const int32_t c = ctl;
  // A free slot never matches (its unpacked key reads as blanks); the lowest
  // free entry is kept for a new key.
  int32_t found = 0, freeentry = 0;
  const PackedKey packed(key, fbpgctl(c, kFbcEntryWords));
  scan(c, [&](int32_t n, std::span<const int32_t> words) {
    if (is_free(words)) {
      if (freeentry == 0 || n < freeentry) freeentry = n;
      return false;
    }
    if (!packed.matches(words)) return false;
    found = n;
    return true;
  });
  status = 1;
  if (found != 0 ? mode == kFbiMustBeNew : mode == kFbiMustExist) return;
  const int32_t n = found != 0 ? found : freeentry != 0 ? freeentry : fbpgctl(c, kFbcHighest) + 1;
  const FbSlot at = fbpgslot(n, fbpgctl(c, kFbcPerPage));
  IDXPAGESWAP(c, at.page);
  if (found == 0) {
    fbpgctl(c, kFbcHighest) = std::max(fbpgctl(c, kFbcHighest), n);
    fbpgctl(c, kFbcModified) = 1;
    const std::size_t width = static_cast<std::size_t>(fbpgctl(c, kFbcKeyLength));
    PACKCH(key.substr(0, width), key_words(c, at.slot));
  }
  operate(c, option, at.slot, p, data);
  entry = n;
  status = 0;
}

void FBINUM(int32_t option, int32_t ctl, int32_t entry, std::span<char> key, BLOCKPTR& p,
            std::span<int32_t> data, int32_t& status) {
  USERCALLNAME.FB = "FBINUM";
  check_call(option, ctl, data, "FBINUM");
  fbpgentry(entry, "FBINUM");
  status = 1;
  if (entry > fbpgctl(ctl, kFbcHighest)) return;
  const FbSlot at = fbpgslot(entry, fbpgctl(ctl, kFbcPerPage));
  IDXPAGESWAP(ctl, at.page);
  const auto words = key_words(ctl, at.slot);
  if (is_free(words)) return;
  UNPACKCH(words, key);
  operate(ctl, option, at.slot, p, data);
  status = 0;
}

void FBICNT(int32_t ctl, int32_t& highest, int32_t& live) {
  USERCALLNAME.FB = "FBICNT";
  fbichk(ctl, "FBICNT");
  int32_t free = 0;
  scan(ctl, [&](int32_t, std::span<const int32_t> words) {
    free += is_free(words) ? 1 : 0;
    return false;
  });
  highest = fbpgctl(ctl, kFbcHighest);
  live = highest - free;
}

}  // namespace datamgr
