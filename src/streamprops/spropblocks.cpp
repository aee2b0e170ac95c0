// SSPPTR and SPROPDATAIO: laying out, writing and reading the special-property
// block of a kind and the data sub-block of one property.
#include "streamprops/spropblocks.h"

#include <algorithm>
#include <array>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/coremem.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/workarray.h"
#include "simdb/runswitches.h"
#include "streamprops/spropstore.h"

namespace streamprops {

namespace {

using datamgr::kSbDiskPointer;
using datamgr::kSbInteger;
using datamgr::kSbReal;

// Goes into word 8 of every disk pointer entry of a new block, to mark that nothing is stored
// behind the entry yet.
constexpr int32_t kNoKey = 990000000;
constexpr int kParentTable = 1;  // the method-set block's table of the two blocks
constexpr int kDataTable = 2;    // the block's table of the data sub-blocks

void trace(const std::string& label, int32_t v) { accessif::RPTWRITE(label + " " + std::to_string(v)); }

// Integer division drops the units digit, which is the octane trace level: 9 gives 0 and stays
// quiet, 10 gives 1 and traces.
bool tracing() { return simdb::runswitch(kSpTraceWord) / 10 > 0; }

const char* optiontext(int32_t iopt) {
  switch (iopt) {
    case 0: return "INITIALIZE";
    case 1: return "READ";
    case 2: return "WRITE";
    case -1: return "SET ALL ENTRIES TO 0";
    default: return "";
  }
}

// A new block of n entries, numsp in use.
void create(int32_t n, int32_t numsp, int32_t& length, int32_t& handle, int32_t& status) {
  static constexpr std::array<int32_t, 2> tables{-1, -1};
  static constexpr std::array<int32_t, 2> widths{9, 9};
  // A positive size is a fixed length; -k takes the k-th value of sizing. With n = 90 and numsp =
  // 20 the integer sectors hold 3, seven times 90, then 270 and 270 words.
  static constexpr std::array<int32_t, 10> ints{3, -1, -1, -1, -1, -1, -1, -1, -2, -3};
  static constexpr std::array<int32_t, 2> reals{-1, -1};
  const std::array<int32_t, 3> sizing{n, 3 * n, 3 * std::max(n, numsp)};
  datamgr::SbLayout layout;
  layout.diskptr = {2, tables, widths};
  layout.integer = {10, ints, {}};
  layout.real = {2, reals, {}};
  layout.nsizing = 3;
  layout.sizing = sizing;
  length = 0;
  handle = kSpEmpty;
  datamgr::SBMLTC(length, handle, true, status, layout);
}

// Sector offsets of the current block into SPROPPTRS from word w.
void blockpublish(int w) {
  // The offsets come from whichever block is current, so this must follow directly on the layout
  // or read of that block. Integer sectors 9 and 10 go last, at w + 12 and w + 13, which makes 14
  // words per kind: 13 to 26 for kind 1, 27 to 40 for kind 2.
  for (int s = 1; s <= 8; ++s) sproptr(w + s - 1) = datamgr::sbpos(kSbInteger, s);
  sproptr(w + 8) = datamgr::sbpos(kSbReal, 1);
  sproptr(w + 9) = datamgr::sbpos(kSbReal, 2);
  sproptr(w + 10) = datamgr::sbpos(kSbDiskPointer, 1);
  sproptr(w + 11) = datamgr::sbpos(kSbDiskPointer, 2);
  sproptr(w + 12) = datamgr::sbpos(kSbInteger, 9);
  sproptr(w + 13) = datamgr::sbpos(kSbInteger, 10);
}

// The contents of a new block: nothing defined, texts blank, pointers empty.
void blockdefaults(int w, int32_t n, int32_t numsp) {
  using datamgr::iw;
  const int32_t hdr = sproptr(w);
  iw(int64_t{hdr} + 1) = numsp;
  iw(int64_t{hdr} + 2) = numsp;
  iw(int64_t{hdr} + 3) = 0;
  const int32_t blank = 0x20202020;
  for (int32_t i = 1; i <= n; ++i) {
    // Offsets point one word before their sector, so i runs from 1 and element i is offset + i.
    for (int s : {2, 3, 4, 7, 8}) iw(int64_t{sproptr(w + s - 1)} + i) = 0;
    for (int s : {5, 6}) iw(int64_t{sproptr(w + s - 1)} + i) = datamgr::kCmMissingInt;
    // Entry i owns words 3(i - 1) + 1 to 3i of each text sector, so entry 2 has words 4 to 6.
    for (int k = 1; k <= 3; ++k) iw(int64_t{sproptr(w + 12)} + 3 * (i - 1) + k) = blank;
    for (int k = 1; k <= 3; ++k) iw(int64_t{sproptr(w + 13)} + 3 * (i - 1) + k) = blank;
    // Offsets of real sectors count doubles, not words, hence set_dw here and iw elsewhere.
    datamgr::set_dw(int64_t{sproptr(w + 8)} + i, 0.0);
    datamgr::set_dw(int64_t{sproptr(w + 9)} + i, 0.0);
    // Disk pointer entries are nine words wide, so the key of entry 2 is word 17 of its table. The
    // other eight words are not set here.
    iw(int64_t{sproptr(w + 10)} + 9 * (i - 1) + 8) = kNoKey;
    iw(int64_t{sproptr(w + 11)} + 9 * (i - 1) + 8) = kNoKey;
  }
}

// Reads (option 1) or writes (option 2) the block at handle through entry
// `entry` of DISK POINTER table `table` of the parent block at phandle.
void transfer(int32_t iopt, int table, int32_t entry, int32_t& length, int32_t& handle, int32_t phandle,
              int32_t& ierr) {
  // The stored pointer is needed in both directions: a read locates the block by it, and a write
  // hands it on to be updated.
  datamgr::BLOCKPTR p;
  datamgr::SBGETC(phandle, table, entry, 0, p);
  int32_t status = 0;
  if (iopt == 1) {
    datamgr::SBRDC(length, handle, p, status);
    ierr = status;
    return;
  }
  datamgr::SBWTC(handle, p, status);
  // Status 1 means the pointer changed, and without this step the parent would keep the old one. A
  // write leaves ierr as the caller set it.
  if (status == 1) datamgr::SBPUTC(phandle, table, entry, 0, p);
}

}  // namespace

void SSPPTR(int32_t& numsp, int32_t ityp, int32_t iopt, int32_t& icblnl, int32_t& icbptl, int32_t icblen,
            int32_t icbpnt, int32_t& ierr) {
  ierr = 0;
  const int32_t n = ityp == 1 ? 90 : 60;
  const bool traced = tracing();
  if (traced) {
    trace(" ENTERED SSPPTR - NUMSP =", numsp);
    trace("  ITYP=", ityp);
    accessif::RPTWRITE("  IOPT= " + std::to_string(iopt) + " " + optiontext(iopt));
    accessif::RPTWRITE(ityp == 1 ? " GENERIC PROPERITIES" : " USER PROPERITIES");
    trace(" PARENT BLOCK LENGTH     = ICBLEN =", icblen);
    trace(" PARENT BLOCK POINTER    = ICBPNT =", icbpnt);
  }
  const int w = spblockword(ityp == 1 ? 1 : 2);
  if (iopt == 0) {
    int32_t status = 0;
    create(n, numsp, icblnl, icbptl, status);
    if (status != 0) ierr = 1;
  } else if (iopt == 1 || iopt == 2) {
    transfer(iopt, kParentTable, ityp == 1 ? 1 : 2, icblnl, icbptl, icbpnt, ierr);
  }
  // The order matters: blockdefaults and the read of numsp both address the block through the
  // offsets published here. After a failure the earlier offsets stay in place.
  if (ierr == 0 && (iopt == 0 || iopt == 1)) blockpublish(w);
  if (ierr == 0 && iopt == 0) blockdefaults(w, n, numsp);
  if (ierr == 0 && iopt == 1) numsp = datamgr::iw(int64_t{sproptr(w)} + 1);
  if (traced) {
    trace(" LOCAL CORE BLOCK LENGTH = ICBLNL =", icblnl);
    trace(" LOCAL BLOCK POINTER     = ICBPTL =", icbptl);
    trace(" LEAVING SSPPTR - NUMSP =", numsp);
  }
}

void SPROPDATAIO(int32_t iopt, int32_t s1, int32_t f, int32_t s2, int32_t s3, int32_t s4, int32_t kind, int32_t& len,
                 int32_t& handle, int32_t /*plen*/, int32_t phandle, int32_t entry, int32_t& ierr) {
  ierr = 0;
  if (iopt == 0) {
    static constexpr std::array<int32_t, 2> ints{4, -1};
    // The constants have the fixed length f, so sizing value 1 serves only the integer list and
    // the remaining real sectors start at -2.
    const std::array<int32_t, 4> reals{f, -2, -3, -4};
    const std::array<int32_t, 4> sizing{s1, s2, s3, s4};
    datamgr::SbLayout layout;
    layout.integer = {2, ints, {}};
    layout.real = {4, reals, {}};
    layout.nsizing = 4;
    layout.sizing = sizing;
    len = 0;
    handle = kSpEmpty;
    int32_t status = 0;
    datamgr::SBMLTC(len, handle, true, status, layout);
    if (status != 0) ierr = 1;
  } else if (iopt == 1 || iopt == 2) {
    transfer(iopt, kDataTable, entry, len, handle, phandle, ierr);
  }
  // A write moves no sectors and publishes nothing. With a kind other than 1 or 2 the sub-block is
  // still laid out or read, but the current offsets of both kinds are kept.
  if (ierr != 0 || (iopt != 0 && iopt != 1) || (kind != 1 && kind != 2)) return;
  const int w = spdataword(kind);
  sproptr(w) = datamgr::sbpos(kSbInteger, 1);
  sproptr(w + 1) = datamgr::sbpos(kSbInteger, 2);
  // Real sectors 1 to 4 land on w + 2 to w + 5; SPROPFIND takes the component values from w + 3
  // and the second column from w + 5.
  for (int s = 1; s <= 4; ++s) sproptr(w + 1 + s) = datamgr::sbpos(kSbReal, s);
}

}  // namespace streamprops
