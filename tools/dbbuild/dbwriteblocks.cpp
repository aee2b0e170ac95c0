/*
 * Turns plain vectors into stored blocks through the data manager, handing back the pointer or key
 * that a record will hold. Indexes and paged blocks are begun, filled and ended through a control
 * handle; storage blocks are laid out in memory, filled sector by sector, written and then freed.
 * Records go the other way: their values and pointers are packed together and put into a master
 * block under a name.
 */
#include "dbbuild/dbwriteblocks.h"

#include <algorithm>
#include <stdexcept>

#include "datamgr/coremem.h"
#include "datamgr/diskblocks.h"
#include "datamgr/fbflat.h"
#include "datamgr/fbindex.h"
#include "datamgr/fbpaged.h"
#include "datamgr/masterblock.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/workarray.h"

namespace dbbuild {

using namespace datamgr;

BLOCKPTR emptyptr() {
  BLOCKPTR p;
  SBDPCLR(p);
  return p;
}

// The counts come from the vectors' own sizes, so values must already have the lengths the record
// is meant to have.
void putrecord(std::span<int32_t> mb, std::string_view name, RecordValues& values, std::span<BLOCKPTR> pointers) {
  const auto n = [](std::size_t size) { return static_cast<int32_t>(size); };
  BLOCKPTR p = emptyptr();
  int32_t status = 0;
  FBSHRT(2, p,
         {n(values.ints.size()), values.ints, n(values.reals.size()), values.reals, n(pointers.size()), pointers,
          n(values.text.size()), values.text},
         status);
  MBPUT(mb, name, 0, p);
}

BLOCKPTR newindex(const simdb::IndexShape& s, const std::vector<IndexEntry>& entries) {
  int32_t ctl = kCmFreedHandle, status = 0;
  BLOCKPTR p = emptyptr();
  FBIBEG(s.width, s.keylen, s.ndata, s.perpage, s.slots, ctl, p, status);
  std::vector<int32_t> data(static_cast<std::size_t>(s.ndata), 0);
  for (const IndexEntry& e : entries) {
    // One buffer serves all entries, so it is cleared each time. With ndata 3, data {7} is stored
    // as 7, 0, 0; longer data is cut to ndata.
    std::fill(data.begin(), data.end(), 0);
    std::copy_n(e.data.begin(), std::min(e.data.size(), data.size()), data.begin());
    int32_t entry = 0;
    BLOCKPTR ep = e.pointer;
    FBINAM(kFbiPut, ctl, e.key, kFbiMustBeNew, entry, ep, data, status);
    if (status != 0) {
      // The control is released before throwing, since FBIEND is not reached on this path.
      FBICLR(ctl);
      throw std::runtime_error("index entry '" + e.key + "' given twice");
    }
  }
  FBIEND(ctl, p);
  return p;
}

BLOCKPTR newpaged(const simdb::PagedShape& s) {
  int32_t ctl = kCmFreedHandle, status = 0;
  BLOCKPTR p = emptyptr();
  FBPBEG(s.type, s.length, s.perpage, s.slots, ctl, p, status);
  FBPEND(ctl, p);
  return p;
}

// The caller owns the returned handle and must free it, as newblock does.
int32_t layblock(const BlockSectors& b) {
  const auto sizes = [](const auto& sectors, const std::vector<int32_t>& codes) {
    // Given codes take precedence; without them, sectors of 5 and 2 values give the sizes 5 and 2.
    if (!codes.empty()) return codes;
    std::vector<int32_t> n;
    for (const auto& v : sectors) n.push_back(static_cast<int32_t>(v.size()));
    return n;
  };
  const std::vector<int32_t> intcodes = sizes(b.ints, b.intcodes), realcodes = sizes(b.reals, b.realcodes);
  SbLayout layout;
  layout.integer = {static_cast<int32_t>(intcodes.size()), intcodes, {}};
  layout.real = {static_cast<int32_t>(realcodes.size()), realcodes, {}};
  layout.nsizing = static_cast<int32_t>(b.sizing.size());
  layout.sizing = b.sizing;
  int32_t length = 0, handle = kCmFreedHandle, status = 0;
  SBMLTC(length, handle, false, status, layout);
  // sbpos and sbcount take no handle, so the filling must directly follow the layout call above.
  // Values beyond a sector's count are dropped, and the first value goes to pos + 1.
  for (std::size_t s = 0; s < b.ints.size(); ++s) {
    const int n = static_cast<int>(s + 1);
    const int64_t pos = sbpos(kSbInteger, n);
    const auto count = std::min<std::size_t>(b.ints[s].size(), static_cast<std::size_t>(sbcount(kSbInteger, n)));
    for (std::size_t k = 0; k < count; ++k) iw(pos + 1 + static_cast<int64_t>(k)) = b.ints[s][k];
  }
  for (std::size_t s = 0; s < b.reals.size(); ++s) {
    const int n = static_cast<int>(s + 1);
    const int64_t pos = sbpos(kSbReal, n);
    const auto count = std::min<std::size_t>(b.reals[s].size(), static_cast<std::size_t>(sbcount(kSbReal, n)));
    for (std::size_t k = 0; k < count; ++k) set_dw(pos + 1 + static_cast<int64_t>(k), b.reals[s][k]);
  }
  return handle;
}

BLOCKPTR newblock(const BlockSectors& b) {
  int32_t handle = layblock(b), status = 0;
  BLOCKPTR p = emptyptr();
  SBWTC(handle, p, status);
  // Only the memory copy is released; p refers to the written block.
  CMFREI(handle);
  return p;
}

// The words are taken by value, so FILEIO works on a copy and not on the caller's vector.
int32_t rawblock(std::vector<int32_t> words) {
  int32_t key = datamgr::kNoBlock;
  const auto n = static_cast<int32_t>(words.size());
  FILEIO(2, words, n, n, key);
  return key;
}

}  // namespace dbbuild
