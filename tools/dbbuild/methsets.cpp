/*
 * Stores the thermodynamic blocks of a new database and hands back or records where they went. Set
 * blocks are written first, because the set index holds their pointers and the "TH" record in turn
 * holds the pointer of the index. The settings blocks and the data directory are assembled as
 * plain word arrays, and their lengths and keys go into the caller's "OLD" words, which must
 * already be long enough.
 */
#include "dbbuild/methsets.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "datamgr/coremem.h"
#include "datamgr/sbpointer.h"
#include "datamgr/textpack.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwriteblocks.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/xpcurrent.h"
#include "simdb/dbopen.h"
#include "simdb/dbstate.h"
#include "simdb/postopen.h"
#include "simdb/recth.h"
#include "simdb/xpdatadir.h"

namespace dbbuild {

using datamgr::BLOCKPTR;

namespace {

// Word k counts from 1 and the value fills words k and k + 1. Copying bytes avoids reading int32_t
// storage through a double pointer, which alignment and aliasing rules forbid.
void putdouble(std::vector<int32_t>& w, int k, double v) { std::memcpy(&w[static_cast<std::size_t>(k - 1)], &v, 8); }

void packtext(std::vector<int32_t>& w, int k, int nwords, std::string_view text) {
  datamgr::PACKCH(text, std::span(w).subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(nwords)));
}

}  // namespace

BLOCKPTR write_method_set(const MethodSetDesc& set) {
  namespace pm = propmethods;
  // The set block routines work on the loaded set's words: keep them.
  const pm::ThSetHead saved = pm::THSETHEAD;
  int32_t capacity = 0, handle = datamgr::kCmFreedHandle, status = 0;
  BLOCKPTR p = emptyptr();
  // The first call supplies the handle that the later calls and writes work on, and the call with
  // 2 at the end supplies the pointer returned to the caller.
  pm::THSETBLOCKS(0, capacity, handle, p, status);
  if (status != 0) throw std::runtime_error("no core for a method-set block");
  pm::THSETBLOCKS(-1, capacity, handle, p, status);
  // Replaces the code and option word of all 19 positions, including those the description left at
  // its defaults, whereas the set options below change just the words listed.
  for (int i = 1; i <= kSetPositions; ++i) {
    pm::methlist(i) = set.codes[static_cast<std::size_t>(i - 1)];
    pm::optlist(i) = set.options[static_cast<std::size_t>(i - 1)];
  }
  for (const auto& [word, value] : set.setoptions) {
    if (word < 1 || word > pm::kSetOptionWords) throw std::invalid_argument("no such set option word");
    pm::setoption(word) = value;
  }
  for (const auto& [record, block] : set.mddir) {
    if (record < 1 || record > kSetPositions) throw std::invalid_argument("no such method-data record");
    datamgr::SBPUTC(handle, pm::kMdDir, record, 0, block);
  }
  datamgr::SBPUTC(handle, pm::kCompDataDir, 1, 0, set.compdata);
  // Special properties go into the block while it is still in core, so both calls must precede the
  // storing one.
  write_sprops(1, set.sprops, capacity, handle);
  write_sprops(2, set.usprops, capacity, handle);
  pm::THSETBLOCKS(2, capacity, handle, p, status);
  datamgr::CMFREI(handle);
  // Puts back the head of the set that was loaded on entry, which the block calls above work
  // through.
  pm::THSETHEAD = saved;
  return p;
}

BLOCKPTR write_set_index(const std::vector<MethodSetDesc>& sets) {
  std::vector<IndexEntry> entries;
  // Writes the set block as the entry is made, so blocks and index entries follow the order of the
  // list.
  for (const MethodSetDesc& s : sets) entries.push_back({s.name, {s.state}, write_method_set(s)});
  return newindex(simdb::kThSetIndex, entries);
}

void write_th_record(std::span<int32_t> mb, const ThBlock& th, const std::vector<MethodSetDesc>& sets) {
  // Braced initialisers are evaluated left to right, so the blocks are stored in the order listed;
  // the third pointer stays empty.
  std::array<BLOCKPTR, 4> p{newblock({{th.int1, th.int2}, {th.real1}, {}, {}, {}}), write_set_index(sets),
                            emptyptr(), newpaged(simdb::kThPaged)};
  RecordValues none;
  putrecord(mb, "TH", none, p);
}

void write_settings(const Settings& s, std::vector<int32_t>& old) {
  std::vector<int32_t> b(simdb::kSettingsBWords, 0);
  putdouble(b, 1, s.petroreal1);
  putdouble(b, 3, s.petroreal2);
  double molvol = 0.0;
  // The molar volume is derived from the standard temperature and pressure, so the three stored
  // values agree unless a listed word replaces one.
  simdb::MOLVOLRTP(s.stdtemp, s.stdpres, molvol);
  putdouble(b, 9, molvol);
  putdouble(b, 11, s.stdtemp);
  putdouble(b, 13, s.stdpres);
  // Offsets here count from 0, unlike the word numbers passed to the helpers: offset 100 is word
  // 101 and offset 122 is word 123.
  std::copy(s.petroptions.begin(), s.petroptions.end(), b.begin() + 100);
  std::copy(s.flashsizes.begin(), s.flashsizes.end(), b.begin() + 122);
  packtext(b, 150, 8, s.heading32);
  packtext(b, 158, 20, s.heading80);
  b[235] = 1;  // the fourth pseudo-root word
  // Applied last so that a listed word overrides whatever was set above, including half of a
  // two-word real.
  for (const auto& [word, value] : s.words) {
    if (word < 1 || word > simdb::kSettingsBWords) throw std::invalid_argument("no such settings word");
    b[static_cast<std::size_t>(word - 1)] = value;
  }
  old[simdb::kOldSetALength - 1] = static_cast<int32_t>(s.blocka.size());
  old[simdb::kOldSetAKey - 1] = rawblock(s.blocka);
  old[simdb::kOldSetBLength - 1] = simdb::kSettingsBWords;
  old[simdb::kOldSetBKey - 1] = rawblock(b);
  old[simdb::kOldIntFlashSize - 1] = s.intflashsize;
}

void write_xpdatadir(const std::vector<XpEntry>& entries, std::vector<int32_t>& old, int32_t length) {
  if (length < 1 || length > simdb::kXpWords) throw std::invalid_argument("bad directory length");
  // A length of 501 gives (501 - 1) / 5 = 100 rows.
  const int rows = length == simdb::kXpWords ? simdb::kXpRows : (length - 1) / simdb::kXpColumns;
  if (static_cast<int>(entries.size()) > rows) throw std::invalid_argument("too many directory entries");
  std::vector<int32_t> w(static_cast<std::size_t>(length), 0);
  // Columns are stored one after another behind the count word. With 200 rows, column 2, row 3 is
  // at offset 1 + 200 + 2 = 203.
  const auto cell = [&](int j, int i) -> int32_t& { return w[static_cast<std::size_t>(1 + rows * (j - 1) + i - 1)]; };
  w[0] = static_cast<int32_t>(entries.size());
  for (int j = 1; j <= simdb::kXpColumns; ++j) {
    // Fills every row with its column's empty value first; used rows then replace columns 1 to 3
    // and keep the empty values in the others.
    for (int i = 1; i <= rows; ++i) cell(j, i) = simdb::xpempty(j);
  }
  for (int i = 1; i <= static_cast<int>(entries.size()); ++i) {
    const XpEntry& e = entries[static_cast<std::size_t>(i - 1)];
    cell(1, i) = static_cast<int32_t>(propmethods::xpkey(e.type, e.set));
    // Pointer word 8 is the block's key and word 4 its length, so the key comes first here.
    cell(2, i) = e.block(8);
    cell(3, i) = e.block(4);
  }
  old[simdb::kOldXpLength - 1] = length;
  old[simdb::kOldXpKey - 1] = rawblock(w);
}

}  // namespace dbbuild
