/*
 * Adds unit operations to an open "UN" record. The number that the index gives a new unit ties its
 * parts together: the description and the data-page pointer are filed under it, so the index entry
 * is made first. The unit's own record is written before the entry, which carries its pointer.
 */
#include "dbbuild/units.h"

#include <stdexcept>

#include "datamgr/fbpaged.h"
#include "datamgr/fixedtext.h"
#include "datamgr/textpack.h"
#include "simdb/recun.h"

namespace dbbuild {

namespace {

// The unit record as the unit module keeps it.
BlockSpec record(const Unit& u) {
  BlockSpec b;
  b.diskptrs = 1;
  std::vector<int32_t> vat;
  for (const auto& item : u.items) vat.insert(vat.end(), item.begin(), item.end());
  // Four words an item: 3 items give 12 words and 388 missing markers. A table of more than 100
  // items keeps its full length.
  vat.resize(4 * static_cast<std::size_t>(std::max<std::size_t>(u.items.size(), simdb::kUnitItems)),
             simdb::kIntMissing);
  b.vat = {vat};
  std::vector<int32_t> words = u.words;
  if (words.size() < kUnitRecordWords) words.resize(kUnitRecordWords, 0);
  b.integer = {words};
  return b;
}

}  // namespace

std::vector<int32_t> write_units(std::span<const Unit> units) {
  const auto& h = simdb::UNREC.h;
  if (h.index == simdb::kUnset || h.pages == simdb::kUnset || h.descs == simdb::kUnset) {
    throw std::logic_error("record not restored: UN");
  }
  std::vector<int32_t> numbers;
  for (const Unit& u : units) {
    check_id(u.id, 12);
    if (u.desc.size() > 40) throw std::invalid_argument("unit description longer than 40 characters: " + u.desc);
    datamgr::BLOCKPTR p;
    // A unit of status below 2 enters the index with this cleared pointer.
    datamgr::SBDPCLR(p);
    if (u.status >= 2) p = write_block(record(u));
    const int32_t data[2] = {u.status, u.type};
    const int32_t n = add_entry(h.index, u.id, data, p);
    datamgr::FText<40> desc(u.desc);
    datamgr::FBPCHR(2, h.descs, n, 40, desc.sp());
    if (u.status >= 2) {
      datamgr::BLOCKPTR q = write_block(u.data);
      // Changes the page entry only; the data block is already written whole.
      if (u.recorded > 0) q(5) = u.recorded;
      datamgr::FBPPNT(2, h.pages, n, q);
    }
    numbers.push_back(n);
  }
  return numbers;
}

std::vector<int32_t> pack_keys(std::span<const std::string> keys) {
  std::vector<int32_t> words;
  for (const std::string& k : keys) {
    check_id(k, 12);
    int32_t w[3];
    // Four characters a word, so key i starts at word 3 * i of the result, counted from 0.
    datamgr::PACKCH(datamgr::FText<12>(k).sv(), w);
    words.insert(words.end(), w, w + 3);
  }
  return words;
}

}  // namespace dbbuild
