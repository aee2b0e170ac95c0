/*
 * Stores blocks built from sector contents and enters ids, with pointers to those blocks, in open
 * indexes. The usual path is write_block, which lays a block out in core, fills it, writes it and
 * frees the area, followed by add_entry with the pointer it returned. Component lists differ:
 * their tables go into blocks that stay in core for the caller's save. The layout routines act on
 * a current block shared by all calls, so the order of block operations matters.
 */
#include "dbbuild/entities.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "datamgr/coremem.h"
#include "datamgr/fbindex.h"
#include "datamgr/fixedtext.h"
#include "datamgr/sbio.h"
#include "datamgr/sblayout.h"
#include "datamgr/sbtables.h"
#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/reccase.h"
#include "simdb/reccomp.h"
#include "simdb/recproblem.h"

namespace dbbuild {

using datamgr::BLOCKPTR;
using datamgr::iw;

namespace {

constexpr int32_t kUnset = simdb::kUnset;
constexpr int32_t kVatWidth = 4;
constexpr int32_t kDpWidth = 9;
constexpr int kCoIntSectors = 27;
constexpr int kCoRealSectors = 45;

void check_open(int32_t ctl, const char* record) {
  if (ctl == kUnset || ctl == 0) throw std::logic_error(std::string("record not restored: ") + record);
}

template <class T>
int32_t count(const std::vector<T>& v) {
  return static_cast<int32_t>(v.size());
}

// Sizes of the sectors of one kind: one code per sector.
template <class T>
std::vector<int32_t> codes(const std::vector<std::vector<T>>& sectors, int32_t per = 1) {
  // The code counts entries, not words: a VAT sector of 8 words with per = 4 gives 2.
  std::vector<int32_t> c;
  for (const auto& s : sectors) c.push_back(count(s) / per);
  return c;
}

BLOCKPTR empty_pointer() {
  BLOCKPTR p;
  datamgr::SBDPCLR(p);
  return p;
}

// Lays out and fills the block in a new core area; returns its handle. The
// blocks its disk pointers name are stored first.
int32_t lay_block(const BlockSpec& b) {
  // codes drops a remainder when it divides by this width: 6 words would be laid out as one entry,
  // and the copy below would write two words past it.
  for (const auto& s : b.vat) {
    if (s.size() % kVatWidth != 0) throw std::invalid_argument("a VAT sector holds 4 words an entry");
  }
  if (count(b.blocks) > b.diskptrs) throw std::invalid_argument("more blocks than disk pointers");
  std::vector<BLOCKPTR> named;
  // Must come before SBMLTC. Each child passes through lay_block and becomes the current block,
  // while the sbpos calls below, which take no handle, have to refer to this one.
  for (const BlockSpec& child : b.blocks) named.push_back(write_block(child));
  const std::vector<int32_t> dpcodes = b.diskptrs > 0 ? std::vector<int32_t>{b.diskptrs} : std::vector<int32_t>{};
  const std::vector<int32_t> dpwidths(dpcodes.size(), kDpWidth);
  const std::vector<int32_t> vatcodes = codes(b.vat, kVatWidth);
  const std::vector<int32_t> vatwidths(vatcodes.size(), kVatWidth);
  const std::vector<int32_t> syscodes = codes(b.system), intcodes = codes(b.integer), sglcodes = codes(b.single),
                             realcodes = codes(b.real);
  datamgr::SbLayout l;
  l.diskptr = {count(dpcodes), dpcodes, dpwidths};
  l.vat = {count(vatcodes), vatcodes, vatwidths};
  l.system = {count(syscodes), syscodes, {}};
  l.integer = {count(intcodes), intcodes, {}};
  l.single = {count(sglcodes), sglcodes, {}};
  l.real = {count(realcodes), realcodes, {}};
  int32_t length = 0, handle = kUnset, status = 0;
  datamgr::SBMLTC(length, handle, true, status, l);
  if (status != 0) throw std::invalid_argument("block layout refused");

  const auto words = [](int kind, const auto& sectors) {
    for (std::size_t k = 0; k < sectors.size(); ++k) {
      const int64_t pos = datamgr::sbpos(kind, static_cast<int>(k + 1));
      for (std::size_t i = 0; i < sectors[k].size(); ++i) {
        // sbpos gives the position just before the sector, hence the + 1. The bit cast leaves
        // integers unchanged and stores a float's bit pattern instead of converting its value.
        iw(pos + static_cast<int64_t>(i) + 1) = std::bit_cast<int32_t>(sectors[k][i]);
      }
    }
  };
  words(datamgr::kSbVat, b.vat);
  words(datamgr::kSbSystem, b.system);
  words(datamgr::kSbInteger, b.integer);
  words(datamgr::kSbSingle, b.single);
  // Reals need their own loop because the index of set_dw advances by one per double, not per
  // 4-byte word.
  for (std::size_t k = 0; k < b.real.size(); ++k) {
    const int64_t pos = datamgr::sbpos(datamgr::kSbReal, static_cast<int>(k + 1));
    for (std::size_t i = 0; i < b.real[k].size(); ++i) datamgr::set_dw(pos + static_cast<int64_t>(i) + 1, b.real[k][i]);
  }
  // Every entry is written: with diskptrs = 3 and one child, entry 1 names the child and entries 2
  // and 3 get cleared pointers.
  for (int32_t e = 1; e <= b.diskptrs; ++e) {
    datamgr::SBPUTC(handle, 1, e, 0, e <= count(named) ? named[static_cast<std::size_t>(e - 1)] : empty_pointer());
  }
  return handle;
}

// Entities of an index with one status word.
std::vector<int32_t> write_status_entities(int32_t ctl, const char* record, std::span<const Entity> entities) {
  check_open(ctl, record);
  std::vector<int32_t> numbers;
  for (const Entity& e : entities) {
    check_id(e.id, 12);
    const BLOCKPTR p = e.status >= 2 ? write_block(e.record) : empty_pointer();
    const int32_t data[1] = {e.status};
    numbers.push_back(add_entry(ctl, e.id, data, p));
  }
  return numbers;
}

// A block of the "CO" record in core, laid out new when there is none.
void co_block(simdb::CoreBlock& b, const BlockSpec& spec) {
  // A block already in core is kept as it is, and spec is then ignored.
  if (simdb::incore(b)) return;
  b.handle = lay_block(spec);
  b.length = iw(int64_t{b.handle} + 3);
}

}  // namespace

void check_id(std::string_view id, std::size_t n) {
  if (id.size() > n) throw std::invalid_argument("id longer than " + std::to_string(n) + " characters: " + std::string(id));
}

int32_t add_entry(int32_t ctl, std::string_view key, std::span<const int32_t> data, const BLOCKPTR& p) {
  // Holds at most four data words; shorter data is padded with zeros, so a lone status of 2 goes
  // in as 2, 0, 0, 0.
  int32_t words[4] = {0, 0, 0, 0};
  std::copy(data.begin(), data.end(), words);
  BLOCKPTR q = p;
  int32_t entry = 0, status = 0;
  datamgr::FBINAM(datamgr::kFbiPut, ctl, key, datamgr::kFbiMustBeNew, entry, q, words, status);
  if (status != 0) throw std::invalid_argument("id given twice: " + std::string(key));
  return entry;
}

BLOCKPTR write_block(const BlockSpec& block) {
  int32_t handle = lay_block(block);
  BLOCKPTR p = empty_pointer();
  int32_t status = 0;
  datamgr::SBWTC(handle, p, status);
  datamgr::CMFREI(handle);
  return p;
}

std::vector<int32_t> write_specs(std::span<const Entity> specs) {
  return write_status_entities(simdb::VSREC.h.index, "VS", specs);
}

std::vector<int32_t> write_control_items(std::span<const Entity> items) {
  return write_status_entities(simdb::NCREC.h.index, "NC", items);
}

std::vector<int32_t> write_reaction_sets(std::span<const Entity> sets) {
  return write_status_entities(simdb::RXREC.h.setindex, "RX", sets);
}

std::vector<int32_t> write_reactions(std::span<const Reaction> reactions) {
  const int32_t ctl = simdb::RXREC.h.index;
  check_open(ctl, "RX");
  std::vector<int32_t> numbers;
  for (const Reaction& r : reactions) {
    check_id(r.id, 12);
    check_id(r.set, 12);
    std::string key = r.id;
    // Padding puts the set id at character 13 whatever the length of the id: R1 in set S1 becomes
    // R1, ten blanks, S1. resize would cut a longer id, so check_id has to run first.
    key.resize(12, ' ');
    key += r.set;
    const BLOCKPTR p = r.status >= 2 ? write_block(r.record) : empty_pointer();
    int32_t data[4] = {r.status, r.word2, 0, 0};
    // The entry is put twice: here with zeros in words 3 and 4 to learn its number, then by that
    // number with the final words. Entry 7 with word3 unset and word4 = 2 ends with 7 and 2.
    const int32_t n = add_entry(ctl, key, data, p);
    // Words 3 and 4 may name the reaction's own number, known only now.
    data[2] = r.word3.value_or(n);
    data[3] = r.word4.value_or(n);
    datamgr::FText<24> k;
    BLOCKPTR q = p;
    int32_t status = 0;
    datamgr::FBINUM(datamgr::kFbiPut, ctl, n, k.sp(), q, data, status);
    numbers.push_back(n);
  }
  return numbers;
}

void write_component_lists(std::span<const Component> list1, std::span<const Component> list2) {
  auto& h = simdb::COREC.h;
  check_open(h.index[0], "CO");
  const int32_t n1 = static_cast<int32_t>(list1.size()), n2 = static_cast<int32_t>(list2.size());
  // At least 1, so that two empty lists still give real sectors; size code 0 would read as no
  // sector.
  const int32_t n = std::max(n1 + n2, 1);

  BlockSpec first;
  first.integer.assign(kCoIntSectors, std::vector<int32_t>(static_cast<std::size_t>(n), 0));
  first.real.assign(kCoRealSectors, std::vector<double>(static_cast<std::size_t>(n), 0.0));
  co_block(h.block[0], first);
  BlockSpec third;
  third.integer = {{0}, std::vector<int32_t>(simdb::kProbDimsWords, 0)};
  co_block(h.block[2], third);

  // co_block may have left the third block current, and the size checks and positions below refer
  // to the current block.
  datamgr::SBSETC(h.block[0].handle);
  if (datamgr::sbnsect(datamgr::kSbInteger) < 13 || datamgr::sbcount(datamgr::kSbInteger, 4) < n1 + n2 ||
      datamgr::sbcount(datamgr::kSbInteger, 13) < n1 + n2) {
    throw std::invalid_argument("component block too small for the lists");
  }
  const int64_t numbers = datamgr::sbpos(datamgr::kSbInteger, 4);
  const int64_t entries = datamgr::sbpos(datamgr::kSbInteger, 13);
  // Runs on across both lists: with 3 components in list 1, the first of list 2 takes position 4.
  // Each list has its own index, so the must-be-new rule of add_entry applies within one list.
  int64_t at = 0;
  for (int list = 0; list < 2; ++list) {
    for (const Component& c : list == 0 ? list1 : list2) {
      check_id(c.id, 16);
      const int32_t data[1] = {c.status};
      ++at;
      iw(entries + at) = add_entry(h.index[list], c.id, data, empty_pointer());
      iw(numbers + at) = c.number;
    }
  }
  simdb::probdim(simdb::kPdVectorLength) = n1;
  simdb::probdim(simdb::kPdList2Length) = n2;
}

}  // namespace dbbuild
