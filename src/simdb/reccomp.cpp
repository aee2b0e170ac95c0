/*
 * Opens, saves and clears the component record "CO" and keeps COMPDIR and PROBDIMS in step with
 * its blocks. On restore, blocks 1 and 2 give sector positions and block 3 fills PROBDIMS, whose
 * vector length then yields the list-2 positions; indexes, paged blocks and slot controls follow.
 * On save, PROBDIMS goes back into block 3, slots are written back, the blocks are closed and
 * recwrite stores the resulting pointers.
 */
#include "simdb/reccomp.h"

#include <algorithm>
#include <iterator>

#include "datamgr/fbindex.h"
#include "datamgr/fixedtext.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/recslots.h"

namespace simdb {

using datamgr::kSbInteger;
using datamgr::kSbReal;

namespace {

// Every position of COMPDIR that the record sets, unset.
void compdirclear() {
  // The core areas in d.extra are left alone: they own memory, which COSAVE and COCLEAR release
  // before they call this.
  auto& d = COMPDIR;
  const auto unset = [](auto& a) { std::fill(std::begin(a), std::end(a), kUnset); };
  unset(d.intpos);
  unset(d.realpos);
  d.int4list2 = d.int13list2 = d.real1list2 = kUnset;
  unset(d.b2intpos);
  unset(d.b2realpos);
  d.b4realpos = kUnset;
  d.b4half = 0;
  for (auto& k : d.sproppos) unset(k);
}

// p + the component-vector length, for a position that is set.
int32_t list2(int32_t p) { return p == kUnset ? kUnset : p + probdim(kPdVectorLength); }

// Block 3: its INTEGER sector 2 to or from PROBDIMS (as many words as both hold).
void probdimscopy(bool in) {
  const CoreBlock& b = COREC.h.block[2];
  if (!incore(b)) return;
  // Counts and positions are those of the current block, and another block may have become current
  // since block 3 was opened.
  datamgr::SBSETC(b.handle);
  // A sector of 300 words moves only words 1 to 300; on a restore words 301 to 336 keep the 0 that
  // CORESTORE gave them.
  const int n = std::min(kProbDimsWords, static_cast<int>(datamgr::sbcount(kSbInteger, 2)));
  const int64_t pos = datamgr::sbpos(kSbInteger, 2);
  for (int k = 1; k <= n; ++k) {
    if (in) {
      probdim(k) = datamgr::iw(pos + k);
    } else {
      datamgr::iw(pos + k) = probdim(k);
    }
  }
}

}  // namespace

void SPROPBLKREAD(int32_t kind) {
  // kind must be 1 or 2, as it selects both the row here and pointer 8 or 9 below.
  int32_t* pos = COMPDIR.sproppos[kind - 1];
  std::fill_n(pos, 7, kUnset);
  if (sbopen(COREC.p(7 + kind), COREC.h.sprop[kind - 1]) == 0) sbbases(kSbInteger, std::span<int32_t>(pos, 7));
}

int32_t COLIST3STATE(int32_t n) {
  if (n <= 0) return 0;
  datamgr::FText<16> key;
  datamgr::BLOCKPTR p;
  int32_t data[2] = {0, 0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, COREC.h.index[2], n, key.sp(), p, data, status);
  return status == 0 ? data[1] : 0;
}

void COLIST3COUNT() {
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(COREC.h.index[2], highest, live);
  int32_t count = 0;
  // Runs over entry numbers up to highest, not over the live count; a number whose entry cannot be
  // read has state 0 and is not counted.
  for (int32_t n = 1; n <= highest; ++n) count += COLIST3STATE(n) == 2 ? 1 : 0;
  COREC.h.list3count = count;
}

void CORESTORE(std::span<int32_t> mb, int32_t option) {
  recread(mb, "CO", COREC);
  auto& h = COREC.h;
  auto& d = COMPDIR;
  compdirclear();
  // Without a block 3 the problem has no dimensions, not those of an earlier open.
  std::fill(std::begin(PROBDIMS.word), std::end(PROBDIMS.word), 0);
  if (sbopen(COREC.p(1), h.block[0]) == 0) {
    sbbases(kSbInteger, d.intpos);
    sbbases(kSbReal, d.realpos);
  }
  if (sbopen(COREC.p(2), h.block[1]) == 0) {
    sbbases(kSbInteger, d.b2intpos);
    sbbases(kSbReal, d.b2realpos);
  }
  sbopen(COREC.p(3), h.block[2]);
  probdimscopy(true);
  // The list-2 positions need the component-vector length just read.
  d.int4list2 = list2(d.intpos[3]);
  // Sector 13 sits at index 12. With a vector length of 50, a sector at 1000 gives 1050; an unset
  // position stays unset instead of being shifted into a false one.
  d.int13list2 = list2(d.intpos[12]);
  d.real1list2 = list2(d.realpos[0]);
  if (sbopen(COREC.p(4), h.block[3]) == 0) {
    d.b4realpos = datamgr::sbpos(kSbReal, 1);
    // Integer division: 9 reals give 4.
    d.b4half = datamgr::sbcount(kSbReal, 1) / 2;
  }
  ixopen(kCoList12, h.index[0], COREC.p(5));
  ixopen(kCoList12, h.index[1], COREC.p(6));
  ixopen(kCoList3, h.index[2], COREC.p(7));
  SPROPBLKREAD(1);
  SPROPBLKREAD(2);
  for (int k = 0; k < 3; ++k) pgopen(kCoPaged, h.paged[k], COREC.p(10 + k));
  for (int k = 0; k < 3; ++k) sbopen(COREC.p(13 + k), d.extra[k]);
  scopen(kCoSlots, option, h.slots[0]);
  scopen(kCoSlots, option, h.slots[1]);
  // Needs component index 7, opened above, to read the states.
  COLIST3COUNT();
}

void COSAVE(std::span<int32_t> mb) {
  auto& h = COREC.h;
  // PROBDIMS must reach block 3 before the next call writes that block and frees its area.
  probdimscopy(false);
  sbsave(h.block[2], COREC.p(3));
  // Both slot saves precede the scdrop and ixsave calls that end the controls and indexes they
  // belong to.
  COSLOTSAVE1();
  COSLOTSAVE2();
  sbsave(h.block[0], COREC.p(1));
  sbsave(h.block[1], COREC.p(2));
  sbsave(h.block[3], COREC.p(4));
  for (int k = 0; k < 3; ++k) sbsave(COMPDIR.extra[k], COREC.p(13 + k));
  scdrop(h.slots[0]);
  scdrop(h.slots[1]);
  ixsave(h.index[0], COREC.p(5));
  ixsave(h.index[2], COREC.p(7));
  ixsave(h.index[1], COREC.p(6));
  sbsave(h.sprop[0], COREC.p(8));
  sbsave(h.sprop[1], COREC.p(9));
  for (int k = 0; k < 3; ++k) pgsave(h.paged[k], COREC.p(10 + k));
  recwrite(mb, "CO", COREC);
  // The positions refer to areas that are now freed, so none may stay set.
  compdirclear();
}

// Releases what CORESTORE opened without copying PROBDIMS back or changing the record's pointers.
void COCLEAR() {
  auto& h = COREC.h;
  sbdrop(h.block[2]);
  sbdrop(h.block[0]);
  sbdrop(h.block[1]);
  sbdrop(h.block[3]);
  for (CoreBlock& b : COMPDIR.extra) sbdrop(b);
  scdrop(h.slots[0]);
  scdrop(h.slots[1]);
  ixdrop(h.index[0]);
  ixdrop(h.index[2]);
  ixdrop(h.index[1]);
  sbdrop(h.sprop[0]);
  sbdrop(h.sprop[1]);
  for (int32_t& c : h.paged) pgdrop(c);
  compdirclear();
}

}  // namespace simdb
