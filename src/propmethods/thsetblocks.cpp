#include <array>

#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "streamprops/spropstore.h"

namespace propmethods {

namespace {

constexpr int32_t kIntUnset = datamgr::kCmMissingInt;

// Lays a new set block out in core: 5 tables of 9-word records (5, then 4
// x 19 records) and 17 INTEGER vectors (24, 24, then 15 of the sizing value 19).
void create(int32_t& capacity, int32_t& handle, int32_t& status) {
  static constexpr std::array<int32_t, kSetTables> tables{5, kPositions, kPositions, kPositions, kPositions};
  static constexpr std::array<int32_t, kSetTables> widths{kDirWords, kDirWords, kDirWords, kDirWords, kDirWords};
  static constexpr std::array<int32_t, kSetVectors> vectors{kSetOptionWords, kSetOptionWords, -1, -1, -1, -1,
                                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  static constexpr std::array<int32_t, 1> sizing{kPositions};
  datamgr::SbLayout layout;
  layout.diskptr = {kSetTables, tables, widths};
  layout.integer = {kSetVectors, vectors, {}};
  layout.nsizing = 1;
  layout.sizing = sizing;
  datamgr::SBMLTC(capacity, handle, true, status, layout);
}

// The positions of the sectors of the current block.
void sectorscopy() {
  for (int v = 1; v <= kSetVectors; ++v) THSETHEAD.sector[v - 1] = datamgr::sbpos(datamgr::kSbInteger, v);
  for (int t = 1; t <= kSetTables; ++t) {
    THSETHEAD.sector[kSetVectors + t - 1] = datamgr::sbpos(datamgr::kSbDiskPointer, t);
  }
}

// The default option words of a set.
void optionsdefault() {
  for (int k = 1; k <= kSetOptionWords; ++k) setvec(kSetOptions2, k) = kIntUnset;
  setvec(kSetOptions2, kSetMethWord1) = 0;
  setvec(kSetOptions2, kSetMethWord2) = 0;
  for (int k = 2; k <= 22; ++k) setoption(k) = 0;
  setoption(10) = 1;
  setoption(11) = 1;
  setoption(12) = 7;
  setoption(17) = 1;
  setoption(24) = 1;
}

// Every position without a method, option or stored block.
void contentsreset() {
  for (int i = 1; i <= kPositions; ++i) {
    methlist(i) = kIntUnset;
    optlist(i) = 0;
    for (int v = kParmPtrs; v < kParmPtrs + 4; ++v) setvec(v, i) = 0;
    setindex(i) = i;
    setvec(10, i) = kIntUnset;
    setvec(11, i) = kIntUnset;
    for (int v = 12; v <= 15; ++v) setvec(v, i) = i;
    setvec(16, i) = kIntUnset;
    setvec(17, i) = kIntUnset;
    for (int t = 2; t <= kSetTables; ++t) setdir(t, i, kDirKey) = kNoBlockKey;
  }
  setvec(10, kPosVapFug) = 107;
  // Records 3 and 4 too: a pointer of key 0 would make the block's deletion fail.
  for (int r = 1; r <= 5; ++r) setdir(kSpDir, r, kDirKey) = kNoBlockKey;
  streamprops::sproptr(streamprops::kSpGenericHandle) = streamprops::kSpEmpty;
  streamprops::sproptr(streamprops::kSpUserHandle) = streamprops::kSpEmpty;
}

}  // namespace

void THSETBLOCKS(int32_t option, int32_t& capacity, int32_t& handle, datamgr::BLOCKPTR& p, int32_t& status) {
  status = 0;
  int32_t sbstatus = 0;
  switch (option) {
    case 2:
      datamgr::SBWTC(handle, p, sbstatus);
      return;
    case 1:
      datamgr::SBRDC(capacity, handle, p, sbstatus);
      break;
    case 0:
      create(capacity, handle, sbstatus);
      break;
    case -1:
      break;
    default:
      status = 1;
      return;
  }
  // An empty pointer reads nothing: the block in core is not this set's.
  if (sbstatus != 0) {
    status = 1;
    return;
  }
  if (option >= 0) sectorscopy();
  if (option <= 0) optionsdefault();
  if (option == -1) contentsreset();
}

}  // namespace propmethods
