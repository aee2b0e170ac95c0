#include <algorithm>
#include <iterator>

#include "datamgr/fbindex.h"
#include "datamgr/fixedtext.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/sbio.h"
#include "datamgr/sbtables.h"
#include "propmethods/compoverride.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "simdb/compdir.h"
#include "simdb/recth.h"

namespace propmethods {

namespace {

// Puts the database's component-data entries back after a set's override.
void compdirrestore() {
  auto& o = COMPOVERRIDE;
  if (o.active == 0) return;
  std::copy(std::begin(o.intpos), std::end(o.intpos), std::begin(simdb::COMPDIR.intpos));
  std::copy(std::begin(o.realpos), std::end(o.realpos), std::begin(simdb::COMPDIR.realpos));
  o.active = 0;
}

// Points the COMPDIR entries of the sectors that the current block (the
// set's component-data block) holds with a length above 0 at that block.
void compdiroverride() {
  auto& o = COMPOVERRIDE;
  auto& d = simdb::COMPDIR;
  std::copy(std::begin(d.intpos), std::end(d.intpos), std::begin(o.intpos));
  std::copy(std::begin(d.realpos), std::end(d.realpos), std::begin(o.realpos));
  o.active = 1;
  const auto point = [](int kind, std::span<int32_t> entries) {
    const int n = std::min<int>(static_cast<int>(entries.size()), datamgr::sbnsect(kind));
    for (int k = 1; k <= n; ++k) {
      if (datamgr::sbcount(kind, k) > 0) entries[static_cast<std::size_t>(k - 1)] = datamgr::sbpos(kind, k);
    }
  };
  point(datamgr::kSbInteger, d.intpos);
  point(datamgr::kSbReal, d.realpos);
}

[[noreturn]] void nosuchset(int32_t s) {
  datamgr::msgint(1) = s;
  datamgr::MSGABORT(1990020003, "FCINIT");
}

}  // namespace

void FCINIT(int32_t set) {
  auto& h = THSETHEAD;
  const int32_t s = set >= 1 ? set : h.defaultset;
  h.loadedset = s;
  h.namedset = 0;

  // A number below 1 or a database without a method-set index names no set either.
  const int32_t ctl = simdb::THREC.h.setindex;
  if (s < 1 || ctl == simdb::kUnset) nosuchset(s);
  datamgr::FText<12> name;
  datamgr::BLOCKPTR p{};
  int32_t state[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, ctl, s, name.sp(), p, state, status);
  if (status != 0) nosuchset(s);
  h.loadedname = name;
  h.namedset = s;
  h.namedindex = ctl;

  THSETBUF(p(4), h.setblocklength, h.setblockhandle);
  THSETBLOCKS(1, h.setblocklength, h.setblockhandle, p, status);
  if (status != 0) nosuchset(s);
  for (int k = 2; k <= 5; ++k) h.setopt[k - 2] = setoption(k);

  compdirrestore();
  if (setsector_held(settabpos(kCompDataDir))) {
    const int32_t key = setdir(kCompDataDir, 1, kDirKey);
    const int32_t length = setdir(kCompDataDir, 1, kDirLength);
    if (key != kNoBlockKey && length >= 1) {
      THSETBUF(length, h.compdatalength, h.compdatahandle);
      datamgr::SBWRD(h.compdatahandle, length, key);
      compdiroverride();
    }
  }
  // A set without the component-data table still gets its own method codes.
  THSETLOAD();
}

}  // namespace propmethods
