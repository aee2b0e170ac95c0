// Reading a unit's data block into the unit data buffer and describing its
// sectors in one of the two layout copies.
#include <algorithm>
#include <array>

#include "access/undata.h"
#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fbpaged.h"
#include "datamgr/messages.h"
#include "datamgr/sbio.h"
#include "datamgr/sbutil.h"
#include "simdb/unbuf.h"
#include "simdb/unslot.h"

namespace accessif {

namespace {

using datamgr::kSbUnset;

constexpr std::array<int32_t, 9> kHdrWords{31, 32, 35, 42, 43, 51, 52, 55, 63};
constexpr int kHdrSector = 4;

// Makes UNBUF hold at least n words (and one word at least, so that its
// handle always names an area): a larger need replaces the area.
void unbufhold(int32_t n) {
  auto& b = simdb::UNBUF;
  n = std::max(n, 1);
  if (n <= b.size) return;
  if (b.size > 0) datamgr::CMFREI(b.handle);
  b.handle = datamgr::ICMGTI(n, 0);
  b.size = n;
}

// Only the entries a read or a fetch set need clearing.
void clearcopy(UnSectorCopy& c) {
  const auto n = static_cast<std::ptrdiff_t>(std::clamp(c.used, 0, datamgr::kSbMax));
  std::fill_n(c.ibase, n, kSbUnset);
  std::fill_n(c.ilen, n, 0);
  std::fill_n(c.rbase, n, kSbUnset);
  std::fill_n(c.rlen, n, 0);
  c.used = 0;
}

// Sector n of a kind of the current block begins inside the words read.
bool inread(int kind, int n, int32_t nread) {
  return n <= datamgr::sbnsect(kind) && datamgr::sboffset(kind, n) < nread;
}

int32_t base(int kind, int n, int32_t nread) { return inread(kind, n, nread) ? datamgr::sbpos(kind, n) : kSbUnset; }

// Describes in a copy the INTEGER and REAL sectors of the current block that
// begin inside the words read; every other entry is reset.
void fillsectors(UnSectorCopy& c, int32_t nread) {
  const auto fill = [&c, nread](int kind, int32_t* base, int32_t* len) {
    const int n = datamgr::sbnsect(kind);
    for (int s = 1; s <= n; ++s) {
      const bool in = datamgr::sboffset(kind, s) < nread;
      base[s - 1] = in ? datamgr::sbpos(kind, s) : kSbUnset;
      len[s - 1] = in ? datamgr::sbcount(kind, s) : 0;
    }
    const int used = std::max(n, std::clamp(c.used, 0, datamgr::kSbMax));
    std::fill(base + n, base + used, kSbUnset);
    std::fill(len + n, len + used, 0);
  };
  fill(datamgr::kSbInteger, c.ibase, c.ilen);
  fill(datamgr::kSbReal, c.rbase, c.rlen);
  c.used = std::max(datamgr::sbnsect(datamgr::kSbInteger), datamgr::sbnsect(datamgr::kSbReal));
}

// The head of the table copy: buffer handle, sector bases, header words.
void fillhead(int32_t nread) {
  auto& d = UNITDATA;
  d.handle = simdb::UNBUF.handle;
  d.dpbase = base(datamgr::kSbDiskPointer, 1, nread);
  for (int q = 1; q <= kUnSystemSectors; ++q) d.sysbase[q - 1] = base(datamgr::kSbSystem, q, nread);
  // Only the words that sector 4 holds inside the words read.
  const bool held = inread(datamgr::kSbSystem, kHdrSector, nread);
  const int64_t words = held ? std::min<int64_t>(datamgr::sbcount(datamgr::kSbSystem, kHdrSector),
                                                 nread - int64_t{datamgr::sboffset(datamgr::kSbSystem, kHdrSector)})
                             : 0;
  for (std::size_t i = 0; i < kHdrWords.size(); ++i) {
    d.hdrword[i] = kHdrWords[i] <= words ? datamgr::iw(int64_t{d.sysbase[kHdrSector - 1]} + kHdrWords[i])
                                         : datamgr::kCmMissingInt;
  }
}

}  // namespace

int32_t HDRWORD(int32_t n) {
  const auto* at = std::find(kHdrWords.begin(), kHdrWords.end(), n);
  return at == kHdrWords.end() ? datamgr::kCmMissingInt : UNITDATA.hdrword[at - kHdrWords.begin()];
}

int32_t SYSBASE(int32_t q) { return q >= 1 && q <= kUnSystemSectors ? UNITDATA.sysbase[q - 1] : kSbUnset; }

void UNDATAREAD(int32_t code, int32_t unit) {
  if (simdb::IUNSTA(unit) < 2) {
    datamgr::msgint(1) = unit;
    datamgr::MSGABORT(1990001130, " ");
  }
  undataload(code, unit);
}

void undataload(int32_t code, int32_t unit) {
  const bool recorded = code / 10 % 10 == 2;
  const bool page = code % 10 == 2;

  // The unit's page entry gives where its data block is stored: total
  // length, recorded length and key; an entry without a block (word 8 is
  // 0) gives 0, 0 and no key.
  datamgr::BLOCKPTR p;
  datamgr::FBPPNT(1, simdb::UNREC.h.pages, unit, p);
  const bool stored = p(8) != 0;
  const int32_t part = stored ? p(5) : 0, total = stored ? p(4) : 0, key = stored ? p(8) : simdb::kNone;
  // A recorded part covers at least the block's header (page entry word
  // 6), without which its directories are unknown, and never more than
  // the block.
  const int32_t nread = recorded ? std::min(total, std::max(part, p(6))) : total;
  unbufhold(nread);
  const int32_t h = simdb::UNBUF.handle;
  if (nread == total) {
    // A unit without a data block asks for 0 words: refused by the disk-block layer.
    datamgr::SBWRD(h, nread, key);
  } else {
    const auto words = datamgr::sbcore(h, nread);
    datamgr::FILPRT(1, words, nread, total, key, 1);
    datamgr::SBLOAD(words, h, datamgr::SbStore::core);
    // The recorded length grows to the words read; an unchanged entry needs no storing.
    if (nread > part) {
      p(5) = nread;
      datamgr::FBPPNT(2, simdb::UNREC.h.pages, unit, p);
    }
  }

  // The copy chosen describes the block read, the other is reset.
  simdb::UNCOPYUNITS = simdb::UnCopyUnits{};
  if (page) {
    clearcopy(UNITDATA.sect);
    fillsectors(UNPAGEPTRS, nread);
    simdb::UNCOPYUNITS.page = unit;
  } else {
    clearcopy(UNPAGEPTRS);
    fillhead(nread);
    fillsectors(UNITDATA.sect, nread);
    simdb::UNCOPYUNITS.table = unit;
  }
}

}  // namespace accessif
