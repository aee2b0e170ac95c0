#include "simdb/recbp.h"

#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/recth.h"
#include "streamprops/petroptions.h"

namespace simdb {

namespace {

using datamgr::kSbInteger;
using datamgr::kSbReal;

// Word k of sector n of a kind of the current block, or the missing marker
// when the sector is shorter.
int32_t intword(int n, int k) {
  return k <= datamgr::sbcount(kSbInteger, n) ? datamgr::iw(int64_t{datamgr::sbpos(kSbInteger, n)} + k)
                                             : kIntMissing;
}
double realword(int n, int k) {
  return k <= datamgr::sbcount(kSbReal, n) ? datamgr::dw(int64_t{datamgr::sbpos(kSbReal, n)} + k) : kRealMissing;
}

// The "TH" block holds a set word 7 in INTEGER sector 1 and a word 7 other
// than 0 in INTEGER sector 2.
bool thwords7() {
  if (!incore(THREC.h.block)) return false;
  datamgr::SBSETC(THREC.h.block.handle);
  return intword(1, 7) != kIntMissing && intword(2, 7) != 0;
}

}  // namespace

void BPDEFAULTS() {
  if (!incore(BPREC.h.block)) return;
  const bool th = thwords7();
  const int32_t idefault[7] = {th ? 7 : 3, th ? 7 : 3, 1, 0, th ? 5 : 2, 2, 0};
  const double rdefault[2] = {1.0, 98.0};
  datamgr::SBSETC(BPREC.h.block.handle);
  for (int k = 1; k <= 7; ++k) {
    int32_t v = intword(1, k);
    if (v == kIntMissing) v = idefault[k - 1];
    if (k <= datamgr::sbcount(kSbInteger, 2)) datamgr::iw(int64_t{datamgr::sbpos(kSbInteger, 2)} + k) = v;
    streamprops::petroption(k) = v;
  }
  double r[2];
  for (int k = 1; k <= 2; ++k) {
    r[k - 1] = realword(1, k);
    if (r[k - 1] < -1e35) r[k - 1] = rdefault[k - 1];
    if (k <= datamgr::sbcount(kSbReal, 2)) datamgr::set_dw(int64_t{datamgr::sbpos(kSbReal, 2)} + k, r[k - 1]);
  }
  streamprops::PETROPTIONS.real2 = r[0];
  streamprops::PETROPTIONS.real1 = r[1];
}

void BPRESTORE(std::span<int32_t> mb, int32_t /*option*/) {
  recread(mb, "BP", BPREC);
  ixopen(kBpIndex, BPREC.h.index, BPREC.p(1));
  sbopen(BPREC.p(2), BPREC.h.block);
  BPDEFAULTS();
}

void BPSAVE(std::span<int32_t> mb) {
  sbsave(BPREC.h.block, BPREC.p(2));
  ixsave(BPREC.h.index, BPREC.p(1));
  recwrite(mb, "BP", BPREC);
}

void BPCLEAR() {
  sbdrop(BPREC.h.block);
  ixdrop(BPREC.h.index);
}

}  // namespace simdb
