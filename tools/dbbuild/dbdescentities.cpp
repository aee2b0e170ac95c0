// The description's entities: method sets, control items, component lists,
// and per case the streams, unit operations, specifications, reaction sets
// and reactions, with the stored blocks they hold.
#include <cstdio>
#include <set>

#include "dbbuild/dbdescentities.h"

#include "dbbuild/activitydata.h"
#include "dbbuild/kvaldata.h"
#include "dbbuild/sprops.h"
#include "dbbuild/unitlayouts.h"
#include "propmethods/methodset.h"
#include "simdb/srsub.h"

namespace dbbuild::descjson {

namespace {

// Passed to wordmap as the limit for element numbers, and to wordnumber for the word number of an
// offset key.
constexpr int kMaxElements = 1000000;  // elements of one described sector
// Checked for arrays, sector numbers and plain counts alike; the error texts repeat the figure 250
// and must follow a change here.
constexpr int kMaxSectors = 250;
constexpr int kUnitSystemSectors = 23;  // a unit data block has at least these
constexpr int kUnitRecordMax = 100;     // words of a unit record's INTEGER sector 1 that can be given
// Units of this type also go through curveblocks, which completes their point blocks and size
// codes.
constexpr int32_t kTypeHeatCurves = 310001;

// Stream ids of a case and their numbers (index entries 1, 2, ... in order).
using StreamNumbers = std::map<std::string, int32_t>;

std::vector<int32_t> intlist(const json& j, const std::string& where) {
  if (!j.is_array()) fail(where, "an array is expected");
  std::vector<int32_t> v;
  for (std::size_t i = 0; i < j.size(); ++i) v.push_back(toint(j[i], where + "[" + std::to_string(i) + "]"));
  return v;
}

// An integer word of a stored block: a number, or the id of a stream of the
// case, which stands for its number.
int32_t blockint(const json& j, const StreamNumbers* streams, const std::string& where) {
  // Without a stream table a string falls through to toint like any other value. With one, every
  // string is taken as a stream id, and an unknown id fails.
  if (j.is_string() && streams != nullptr) {
    const auto it = streams->find(j.get<std::string>());
    if (it == streams->end()) fail(where, "no stream '" + j.get<std::string>() + "' in this case");
    return it->second;
  }
  return toint(j, where);
}

// The sectors of one kind: a count, an array of sectors, or an object of
// sector numbers (with "count" for sectors beyond the last one given).
template <class T, class Convert>
SectorSet<T> sectors(const json& j, const std::string& where, Convert convert) {
  // Values are kept sparsely by sector number from 1, while count tells how many sectors the block
  // has. The count may exceed the highest sector that has values.
  SectorSet<T> set;
  const auto sector = [&](const json& v, int n, const std::string& at) {
    set.values[n] = wordmap<T>(v, kMaxElements, at, convert);
    // The count is only ever raised, so it covers the highest sector given: sectors 4 and 22 with
    // a "count" of 10 end with 22.
    set.count = std::max(set.count, n);
  };
  if (j.is_number_integer()) {
    // A bare number declares that many sectors without giving any values.
    set.count = toint(j, where);
  } else if (j.is_array()) {
    // The size is tested before any element is converted, which also keeps the cast of the index
    // to int in range.
    if (j.size() > static_cast<std::size_t>(kMaxSectors)) fail(where, "more than 250 sectors");
    for (std::size_t i = 0; i < j.size(); ++i) sector(j[i], static_cast<int>(i + 1), where + "[" + std::to_string(i) + "]");
  } else if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (key == "count") {
        // Taking the maximum makes the result independent of where "count" stands among the keys.
        set.count = std::max(set.count, toint(value, where + ".count"));
      } else {
        sector(value, wordnumber(key, kMaxSectors, where), where + "." + key);
      }
    }
  } else {
    fail(where, "a sector count, an array of sectors or an object of sector numbers is expected");
  }
  // This test catches the two forms that no earlier check limits: the bare number and the "count"
  // key.
  if (set.count < 0 || set.count > kMaxSectors) fail(where, "0 to 250 sectors");
  return set;
}

// Nested blocks are read by recursion with the same stream table, so stream ids work at any depth.
// Parts that are absent from the object keep the defaults of BlockDesc.
BlockDesc block(const json& j, const StreamNumbers* streams, const std::string& where) {
  if (!j.is_object()) fail(where, "an object is expected");
  const auto ints = [&](const json& v, const std::string& at) { return blockint(v, streams, at); };
  const auto floats = [](const json& v, const std::string& at) { return static_cast<float>(toreal(v, at)); };
  BlockDesc b;
  if (const json* x = member(j, "diskptrs")) b.diskptrs = toint(*x, where + ".diskptrs");
  if (const json* x = member(j, "blocks")) {
    if (!x->is_array()) fail(where + ".blocks", "an array is expected");
    for (std::size_t i = 0; i < x->size(); ++i) b.blocks.push_back(block((*x)[i], streams, where + ".blocks[" + std::to_string(i) + "]"));
  }
  // Each nested block needs a pointer of its own: a "diskptrs" of 1 with two blocks becomes 2,
  // while a larger number leaves room for more pointers than blocks.
  b.diskptrs = std::max(b.diskptrs, static_cast<int32_t>(b.blocks.size()));
  if (b.diskptrs < 0) fail(where + ".diskptrs", "a count of 0 or more is expected");
  if (const json* x = member(j, "vat")) b.vat = sectors<int32_t>(*x, where + ".vat", ints);
  if (const json* x = member(j, "system")) b.system = sectors<int32_t>(*x, where + ".system", ints);
  if (const json* x = member(j, "integer")) b.integer = sectors<int32_t>(*x, where + ".integer", ints);
  if (const json* x = member(j, "single")) b.single = sectors<float>(*x, where + ".single", floats);
  if (const json* x = member(j, "real")) b.real = sectors<double>(*x, where + ".real", toreal);
  if (const json* x = member(j, "at")) {
    if (!x->is_object()) fail(where + ".at", "an object of offset words is expected");
    for (const auto& [key, value] : x->items()) {
      const std::string at = where + ".at." + key;
      // The key is a letter with a word number after it: "R12" gives real values at word 12, "I5"
      // integers at word 5. The length test comes first because the number is cut from the second
      // character on.
      if (key.size() < 2 || (key[0] != 'R' && key[0] != 'I')) fail(at, "R or I and a word number are expected");
      OffsetValues o;
      o.real = key[0] == 'R';
      o.word = wordnumber(key.substr(1), kMaxElements, at);
      if (o.real) {
        // Only one of the two maps is filled, chosen by the flag; blockwords relies on the same
        // flag when it measures the entry.
        o.reals = wordmap<double>(value, kMaxElements, at, toreal);
      } else {
        o.ints = wordmap<int32_t>(value, kMaxElements, at, ints);
      }
      b.at.push_back(std::move(o));
    }
  }
  return b;
}

// Positions of component list 1 by id.
std::map<std::string, int> positions(const DbDesc& d) {
  // Once component_lists has set the flag, list 1 decides the positions; before that, or without
  // such lists, the described components do. Callers therefore need the lists read before they ask
  // for positions.
  std::map<std::string, int> pos;
  int p = 0;
  if (d.complists) {
    for (const Component& c : d.list1) pos.emplace(c.id, ++p);
  } else {
    for (const ComponentDesc& c : d.components) pos.emplace(c.id, ++p);
  }
  return pos;
}

// A composition: an array by position or an object of component ids; the
// positions not given hold 0.
std::vector<double> composition(const json& j, const std::map<std::string, int>& pos, const std::string& where) {
  // The vector has one place per known component, so an array may be shorter but not longer.
  // Values are stored as given and are not scaled to a sum of 1.
  std::vector<double> v(pos.size(), 0.0);
  if (j.is_array()) {
    if (j.size() > v.size()) fail(where, "more values than components");
    for (std::size_t i = 0; i < j.size(); ++i) v[i] = toreal(j[i], where + "[" + std::to_string(i) + "]");
  } else if (j.is_object()) {
    for (const auto& [id, value] : j.items()) {
      const auto it = pos.find(id);
      if (it == pos.end()) fail(where, "no component '" + id + "'");
      // Positions count from 1 and the vector from 0. With A, B and C, the object {"B": 0.4} gives
      // 0, 0.4, 0.
      v[static_cast<std::size_t>(it->second - 1)] = toreal(value, where + "." + id);
    }
  } else {
    fail(where, "an array or an object of component ids is expected");
  }
  return v;
}

// Named values of the main record of a stream: real words, and integer word
// 20, its method set.
constexpr std::pair<const char*, int> kStreamReals[] = {
    {"temperature", 1},      {"pressure", 2},          {"vapour_z", 9},          {"liquid_z", 10},
    {"flow", 11},            {"enthalpy", 12},         {"entropy", 13},          {"water_fraction", 14},
    {"water_enthalpy", 15},  {"water_cp", 17},         {"vapour_fraction", 19},  {"vapour_enthalpy", 20},
    {"vapour_entropy", 21},  {"vapour_cp", 22},        {"liquid_fraction", 25},  {"liquid_enthalpy", 26},
    {"liquid_entropy", 27},  {"liquid_cp", 28},        {"solid_fraction", 31}};

SubRecord subrecord(const json& j, const std::string& where) {
  SubRecord s;
  if (const json* x = member(j, "kind")) s.kind = toint(*x, where + ".kind");
  // The range is tested after the optional key, so it also covers the default when no kind is
  // given.
  if (s.kind < 1 || s.kind > simdb::kSubRecordKinds) fail(where + ".kind", "a kind from 1 to 31 is expected");
  // The lambda is generic because the three maps and their converters differ in type. An absent
  // key leaves its map empty.
  const auto sectormap = [&](const char* key, auto& out, auto convert) {
    const json* x = member(j, key);
    if (x == nullptr) return;
    if (!x->is_object()) fail(where + "." + key, "an object of sector numbers is expected");
    for (const auto& [n, values] : x->items()) {
      const std::string at = where + "." + key + "." + n;
      if (!values.is_array()) fail(at, "an array is expected");
      // Indexing creates the sector at once, so an empty array still records that sector with no
      // values.
      auto& v = out[wordnumber(n, kMaxSectors, where + "." + key)];
      for (std::size_t i = 0; i < values.size(); ++i) v.push_back(convert(values[i], at + "[" + std::to_string(i) + "]"));
    }
  };
  sectormap("ints", s.ints, toint);
  sectormap("reals", s.reals, toreal);
  sectormap("doubles", s.doubles, toreal);
  return s;
}

// A bare string is a stream with only an id. A missing or empty id is not refused here but in
// streams, where every stream passes through add.
Stream stream(const json& s, const std::map<std::string, int>& pos, const std::string& at) {
  Stream e;
  if (const json* x = s.is_string() ? &s : member(s, "id")) e.id = totext(*x, at, 12);
  // The keys below belong to the object form, so a bare id is complete at this point.
  if (!s.is_object()) return e;
  if (const json* x = member(s, "status")) e.status = toint(*x, at + ".status");
  if (const json* x = member(s, "description")) e.description = totext(*x, at + ".description", 40);
  if (const json* x = member(s, "method_set")) e.ints[20] = toint(*x, at + ".method_set");
  for (const auto& [key, word] : kStreamReals) {
    if (const json* x = member(s, key)) e.reals[word] = toreal(*x, at + "." + key);
  }
  // Word maps are applied after the named values, so they win: word 20 given here replaces
  // "method_set", and word 1 of "reals" replaces "temperature".
  if (const json* x = member(s, "ints")) {
    for (const auto& [k, v] : wordmap<int32_t>(*x, 46, at + ".ints", toint)) e.ints[k] = v;
  }
  if (const json* x = member(s, "reals")) {
    for (const auto& [k, v] : wordmap<double>(*x, 95, at + ".reals", toreal)) e.reals[k] = v;
  }
  // Pairs each key with the Stream member it fills, so one loop serves the four compositions.
  const std::pair<const char*, std::vector<double> Stream::*> comps[] = {
      {"composition", &Stream::total}, {"vapour", &Stream::vapour}, {"liquid", &Stream::liquid}, {"solid", &Stream::solid}};
  for (const auto& [key, field] : comps) {
    if (const json* x = member(s, key)) e.*field = composition(*x, pos, at + "." + key);
  }
  if (const json* x = member(s, "subrecords")) {
    if (!x->is_array()) fail(at + ".subrecords", "an array is expected");
    for (std::size_t i = 0; i < x->size(); ++i) e.subrecords.push_back(subrecord((*x)[i], at + ".subrecords[" + std::to_string(i) + "]"));
  }
  return e;
}

// Listed streams come first and generated ones after them. The order in cs.streams matters,
// because case_entities derives the stream numbers from it.
void streams(const json& c, const DbDesc& d, CaseDesc& cs, const std::string& where) {
  const auto pos = positions(d);
  std::set<std::string> seen;
  // Listed and generated streams share this check, so a generated id that repeats a listed one is
  // refused too.
  const auto add = [&](Stream e, const std::string& at) {
    if (e.id.empty()) fail(at, "a stream needs an id");
    if (!seen.insert(e.id).second) fail(at, "stream '" + e.id + "' given twice");
    cs.streams.push_back(std::move(e));
  };
  if (const json* list = member(c, "streams")) {
    if (!list->is_array()) fail(where + ".streams", "an array is expected");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = where + ".streams[" + std::to_string(i) + "]";
      add(stream((*list)[i], pos, at), at);
    }
  }
  if (const json* n = member(c, "stream_count")) {
    const int32_t count = toint(*n, where + ".stream_count");
    std::string prefix = "S";
    if (const json* p = member(c, "stream_prefix")) prefix = totext(*p, where + ".stream_prefix", 6);
    // The upper limit keeps the number within the six digits of the format, and so within the
    // buffer. It is tested before the loop starts.
    if (count < 0 || count > 999999) fail(where + ".stream_count", "0 to 999999 streams");
    for (int32_t k = 1; k <= count; ++k) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%06d", k);
      Stream e;
      // The zero-padded number follows the prefix: with the default prefix the first stream is
      // S000001.
      e.id = prefix + digits;
      add(std::move(e), where + ".stream_count");
    }
  }
}

// Feed or product entries: the stream's number, plus 10^4 x its tray and
// 10^8 x a code digit when given.
std::map<int, int32_t> streamlist(const json& j, const StreamNumbers& numbers, const std::string& where) {
  // The result is keyed from 1 in list order, so it can be stored directly as the words of a
  // sector.
  if (!j.is_array()) fail(where, "an array is expected");
  std::map<int, int32_t> entries;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const json& e = j[i];
    const json* id = e.is_string() ? &e : member(e, "stream");
    if (id == nullptr) fail(at, "a stream id is expected");
    // The sum is built in 64 bits so that the range test below sees its true value. Stream 3 with
    // tray 12 and code 2 gives 3 + 120000 + 200000000 = 200120003.
    int64_t entry = blockint(*id, &numbers, at);
    if (const json* x = member(e, "tray")) entry += 10000LL * toint(*x, at + ".tray");
    if (const json* x = member(e, "code")) entry += 100000000LL * toint(*x, at + ".code");
    // A code of 30 alone gives 3000000000, more than 32 bits with a sign can hold, and is refused
    // before the cast.
    if (entry > INT32_MAX) fail(at, "entry out of range");
    entries[static_cast<int>(i + 1)] = static_cast<int32_t>(entry);
  }
  return entries;
}

// The INTEGER and REAL sector counts that the description leaves to the
// builder: those that serve the class table of the unit's type.
void unitcounts(const json* data, int32_t type, BlockDesc& b) {
  // A column's directory words before its SYSTEM sectors, and its SINGLE sector.
  if (const int32_t vat = column_vat(type, b.diskptrs > 0 ? 1 : 0); vat >= 0) {
    // A count is filled in only when the description has no "vat" key, so a given one stays, even
    // if it is 0. This must come before the word count below, which uses it.
    if (data == nullptr || member(*data, "vat") == nullptr) b.vat.count = vat;
    if (data == nullptr || member(*data, "single") == nullptr) b.single.count = kColumnSingle;
  }
  const bool ints = data != nullptr && member(*data, "integer") != nullptr;
  const bool reals = data != nullptr && member(*data, "real") != nullptr;
  // With both counts given there is nothing left to derive.
  if (ints && reals) return;
  // Directory words that stand ahead: three if the block has disk pointers and three for each VAT
  // sector. With pointers and two VAT sectors this is 3 + 6 = 9.
  const int32_t before = 3 * (b.diskptrs > 0 ? 1 : 0) + 3 * b.vat.count;
  UnitLayout l;
  // A given INTEGER count is passed on so that the layout can take account of it, and -1 stands
  // for one still open. If no layout is found, both counts stay as they are.
  if (!unit_layout(type, before, b.single.count, ints ? b.integer.count : -1, l)) return;
  if (!ints) b.integer.count = l.integer;
  if (!reals) b.real.count = l.real;
}

// Words a block needs at most: its header and directories, and each
// sector's last element given (with room for its alignment).
template <class T>
int64_t sectorwords(const SectorSet<T>& set, int64_t width) {
  // Each sector counts 8 words, with or without values. Three REAL sectors of which one is given
  // up to element 40 come to 24 + 2 x 40 + 2 = 106.
  int64_t w = 8 * int64_t{set.count};
  for (const auto& [n, values] : set.values) {
    // The map is ordered, so its last key is the highest element given; gaps below it count as
    // well.
    if (!values.empty()) w += width * values.rbegin()->first + 2;
  }
  return w;
}
int64_t blockwords(const BlockDesc& b) {
  // REAL sectors count two words per element and the other kinds one. Nested blocks add only their
  // pointers here, as they are measured by calls of their own.
  int64_t w = 64 + 12 * int64_t{b.diskptrs} + sectorwords(b.vat, 1) + sectorwords(b.system, 1) +
              sectorwords(b.integer, 1) + sectorwords(b.single, 1) + sectorwords(b.real, 2);
  for (const OffsetValues& o : b.at) {
    // An offset entry adds the span up to its highest element, two words each for reals and one
    // for integers.
    if (o.real && !o.reals.empty()) w += 2 * int64_t{o.reals.rbegin()->first} + 2;
    if (!o.real && !o.ints.empty()) w += o.ints.rbegin()->first + 2;
  }
  return w;
}

// A heating-curve unit: the point blocks that its DISK POINTER entries name
// get the REAL sectors that put their vectors where the curve table reads
// them, unless given; and its data block the size codes of the point area
// unless given (SYSTEM sector 22, their number word 42 of SYSTEM sector 4):
// one code of reals that hold the largest point block.
void curveblocks(BlockDesc& b) {
  // The largest size is taken over all nested blocks, including those whose REAL sectors were
  // given; with no nested block it stays 0.
  int64_t largest = 0;
  for (BlockDesc& c : b.blocks) {
    UnitLayout l;
    // A block that has a REAL count or any REAL values is left as described.
    if (c.real.count == 0 && c.real.values.empty() &&
        unit_layout(kCurvePointBlock, 3 * (c.diskptrs > 0 ? 1 : 0) + 3 * c.vat.count, c.single.count,
                    c.integer.count, l)) {
      // The count has to be set before blockwords runs, since each added sector raises the size by
      // 8 words.
      c.real.count = l.real;
    }
    largest = std::max(largest, blockwords(c));
  }
  // A given sector 22 is kept whole, and word 42 of sector 4 is then left alone too.
  if (b.system.values.contains(22)) return;
  // Words are rounded up to reals of two words each, times 10, plus 2. A largest block of 250
  // words gives 125 reals and the code 1252.
  b.system.values[22][1] = static_cast<int32_t>((largest + 1) / 2 * 10 + 2);
  b.system.values[4][42] = 1;
}

// The numbers must already cover all streams of the case, because the data block, feeds and
// products name them by id. The data block is read first, then its counts are completed, and feeds
// and products are written into it last.
UnitDesc unit(const json& j, const StreamNumbers& numbers, const std::string& where) {
  if (!j.is_object()) fail(where, "an object is expected");
  UnitDesc u;
  Unit& x = u.unit;
  if (const json* v = member(j, "id")) x.id = totext(*v, where + ".id", 12);
  if (x.id.empty()) fail(where, "a unit needs an id");
  if (const json* v = member(j, "status")) x.status = toint(*v, where + ".status");
  if (const json* v = member(j, "type")) x.type = toint(*v, where + ".type");
  if (const json* v = member(j, "description")) x.desc = totext(*v, where + ".description", 40);
  // Record words: 1 the solution flags, 2 and 10 the units digits of
  // outputs requested and done (both 1 unless given).
  std::map<int, int32_t> words{{1, 0}, {2, 1}, {10, 1}};
  if (const json* v = member(j, "flags")) words[1] = toint(*v, where + ".flags");
  if (const json* v = member(j, "requested")) words[2] = toint(*v, where + ".requested");
  if (const json* v = member(j, "done")) words[10] = toint(*v, where + ".done");
  if (const json* v = member(j, "words")) {
    // These come after the named keys and override them: a "done" of 2 with word 10 given as 5
    // ends as 5.
    for (const auto& [k, w] : wordmap<int32_t>(*v, kUnitRecordMax, where + ".words", toint)) words[k] = w;
  }
  // The record is as long as the highest word number, and gaps hold 0. Words 1, 2 and 10 are
  // present from the start, so it has at least 10 words; giving word 14 makes it 14.
  x.words.assign(static_cast<std::size_t>(words.rbegin()->first), 0);
  for (const auto& [k, w] : words) x.words[static_cast<std::size_t>(k - 1)] = w;
  if (const json* v = member(j, "items")) {
    if (!v->is_array()) fail(where + ".items", "an array of 4-word descriptors is expected");
    for (std::size_t i = 0; i < v->size(); ++i) {
      const std::string at = where + ".items[" + std::to_string(i) + "]";
      const std::vector<int32_t> w = intlist((*v)[i], at);
      if (w.size() != 4) fail(at, "4 words are expected");
      x.items.push_back({w[0], w[1], w[2], w[3]});
    }
  }
  if (const json* v = member(j, "recorded")) x.recorded = toint(*v, where + ".recorded");
  if (const json* v = member(j, "data")) u.data = block(*v, &numbers, where + ".data");
  // Raising the count here makes room for sectors 4, 11, 12 and 22, which later steps write
  // without touching the count themselves.
  u.data.system.count = std::max(u.data.system.count, kUnitSystemSectors);
  // This has to follow the reading of the block, since it depends on the pointers and on the
  // sectors that were given.
  unitcounts(member(j, "data"), x.type, u.data);
  if (x.type == kTypeHeatCurves) curveblocks(u.data);
  // Feeds and products: their counts are words 51 and 52 of SYSTEM sector
  // 4, their entries SYSTEM sectors 11 and 12.
  const std::pair<const char*, int> lists[] = {{"feeds", 11}, {"products", 12}};
  for (const auto& [key, sector] : lists) {
    const json* v = member(j, key);
    // Without the key, whatever the data block holds in these sectors stays in place.
    if (v == nullptr) continue;
    auto entries = streamlist(*v, numbers, where + "." + key);
    // The offset of 40 turns sector 11 into word 51 and sector 12 into word 52. The count is taken
    // before the entries are moved away on the next line.
    u.data.system.values[4][40 + sector] = static_cast<int32_t>(entries.size());
    // The whole sector is replaced, so entries for it in the data block are dropped when the list
    // is given.
    u.data.system.values[sector] = std::move(entries);
  }
  return u;
}

// An entity with its id, status and record, the record under key.
EntityDesc entity(const json& j, const std::string& where, const char* key) {
  // Shared by control items, specifications and reaction sets, which differ in the name of the key
  // that holds their block. An entity without that key keeps an empty description of its record.
  if (!j.is_object()) fail(where, "an object is expected");
  EntityDesc d;
  Entity& e = d.entity;
  if (const json* v = member(j, "id")) e.id = totext(*v, where + ".id", 12);
  if (e.id.empty()) fail(where, "an id is expected");
  if (const json* v = member(j, "status")) e.status = toint(*v, where + ".status");
  // No stream table is passed, so integer words must be numbers here, not stream ids.
  if (const json* v = member(j, key)) d.record = block(*v, nullptr, where + "." + key);
  return d;
}

// Sour-water method data: {"method": 503 or 510, "species": [ids of water,
// ammonia, carbon dioxide, hydrogen sulphide]}.
void sourwater_desc(const json& j, const std::map<std::string, int>& pos, MethodDataDesc& data,
                    const std::string& where) {
  const json* m = member(j, "method");
  const json* sp = member(j, "species");
  if (m == nullptr || sp == nullptr || !sp->is_array() || sp->size() != 4) {
    fail(where, "a method and four species are expected");
  }
  data.sourwater = toint(*m, where + ".method");
  if (data.sourwater != 503 && data.sourwater != 510) fail(where + ".method", "503 or 510 is expected");
  for (const json& id : *sp) {
    const auto it = pos.find(totext(id, where + ".species", 16));
    if (it == pos.end()) fail(where + ".species", "a component id is expected");
    // The positions are kept in the order of the species, so the order in the description carries
    // the meaning. They refer to component list 1 when lists are given.
    data.sourpositions.push_back(it->second);
  }
}

// Liquid-density method data: {"method": 302, 303 or 305, "library": [the
// library key of each component, in order]}.
void liqdens_desc(const json& j, MethodDataDesc& data, const std::string& where) {
  const json* m = member(j, "method");
  const json* keys = member(j, "library");
  if (m == nullptr || keys == nullptr || !keys->is_array()) fail(where, "a method and the library keys are expected");
  // The method is stored first and then checked, and the keys are read only once it has been
  // accepted.
  data.liqdens = toint(*m, where + ".method");
  if (data.liqdens != 302 && data.liqdens != 303 && data.liqdens != 305) {
    fail(where + ".method", "302, 303 or 305 is expected");
  }
  for (const json& k : *keys) data.liqdenskeys.push_back(totext(k, where + ".library", 16));
}

// A method written from the published tables: {"code": 110, "keys": [...], "a": [...], "b": [...], "eta": [...]}.
PairVirialDesc pairvirial_desc(const json& j, const std::string& at) {
  PairVirialDesc m;
  if (const json* x = member(j, "code")) m.code = toint(*x, at + ".code");
  // A code of 0 is refused here, so a table method cannot be stored under it.
  if (m.code == 0) fail(at + ".code", "a method code is expected");
  if (const json* x = member(j, "keys")) {
    if (!x->is_array()) fail(at + ".keys", "an array of table keys is expected");
    for (std::size_t i = 0; i < x->size(); ++i) m.keys.push_back(totext((*x)[i], at + ".keys", 16));
  }
  // Pairs each key with the list of m that it fills, so the loop writes straight into the result.
  // An absent key leaves its list empty.
  for (auto [key, list] : {std::pair{"a", &m.a}, std::pair{"b", &m.b}, std::pair{"eta", &m.eta}}) {
    if (const json* x = member(j, key)) {
      if (!x->is_array()) fail(at + "." + key, "an array of numbers is expected");
      for (std::size_t i = 0; i < x->size(); ++i) list->push_back(toreal((*x)[i], at + "." + key));
    }
  }
  return m;
}

// Calls f for each element of the array list at where (nothing when null).
template <class F>
void each(const json* list, const std::string& where, F f) {
  // A null list means the key was absent, which is allowed; a value that is there but is no array
  // fails. The path handed to f names the element, as in "units[2]", counted from 0.
  if (list == nullptr) return;
  if (!list->is_array()) fail(where, "an array is expected");
  for (std::size_t i = 0; i < list->size(); ++i) f((*list)[i], where + "[" + std::to_string(i) + "]");
}

}  // namespace

// Each set is built in a local and appended only when complete, so a failure adds no half-read set
// to d.methodsets. Codes are read before the method data, whose check of the equation uses them.
void method_sets(const json& j, const json& whole, DbDesc& d, const std::string& componentfile) {
  each(&j, "method_sets", [&](const json& s, const std::string& at) {
    if (!s.is_object()) fail(at, "an object is expected");
    MethodSetSpec m;
    if (const json* x = member(s, "name")) m.set.name = totext(*x, at + ".name", 12);
    if (m.set.name.empty()) fail(at, "a method set needs a name");
    // Only the sets appended earlier are compared, which is enough because each new one is tested
    // in turn.
    for (const MethodSetSpec& other : d.methodsets) {
      if (other.set.name == m.set.name) fail(at, "method set '" + m.set.name + "' given twice");
    }
    if (const json* x = member(s, "state")) m.set.state = toint(*x, at + ".state");
    if (const json* x = member(s, "incomplete")) {
      if (!x->is_boolean()) fail(at + ".incomplete", "true or false is expected");
      m.incomplete = x->get<bool>();
    }
    if (const json* x = member(s, "codes")) intwords(*x, m.set.codes, at + ".codes");
    if (const json* x = member(s, "options")) intwords(*x, m.set.options, at + ".options");
    if (const json* x = member(s, "set_options")) {
      m.set.setoptions = wordmap<int32_t>(*x, propmethods::kSetOptionWords, at + ".set_options", toint);
    }
    if (const json* x = member(s, "special_properties")) {
      // The result is assigned as a whole, so kvis_library has to come after it to work on the
      // properties just read.
      m.set.sprops = sprops_desc(*x, 1, at + ".special_properties");
      kvis_library(*x, whole, d, componentfile, m.set.sprops, at + ".special_properties");
    }
    if (const json* x = member(s, "user_properties")) m.set.usprops = sprops_desc(*x, 2, at + ".user_properties");
    each(member(s, "method_data"), at + ".method_data", [&](const json& md, const std::string& mat) {
      MethodDataDesc data;
      if (const json* x = member(md, "records")) {
        for (int32_t r : intlist(*x, mat + ".records")) {
          // The range also protects the check further down, which uses r - 1 as an index into the
          // set's codes.
          if (r < 1 || r > kSetPositions) fail(mat + ".records", "records 1 to 19");
          data.records.push_back(r);
        }
      }
      if (data.records.empty()) fail(mat, "the records that name the block are expected");
      // The kind of data is chosen by the first test that succeeds, with "eos" ahead of the
      // others. Further keys that would select another kind are then not read.
      if (member(md, "eos") != nullptr) {
        data.cubic = cubic_spec(md, whole, d, componentfile, mat);
        // Codes 101 (Soave-Redlich-Kwong) and 102, 124 (Peng-Robinson) name
        // their equation, whose constants a parameter specification takes
        // by the code: the other equation's data under them are refused.
        std::vector<int32_t> named{cubic_code(data.cubic)};
        // Both the code of the data and the codes the set holds for the named records are tested.
        // Data for SRK naming record 1 are refused if the set's first code is 102, even when the
        // data give no code.
        for (int r : data.records) named.push_back(m.set.codes[static_cast<std::size_t>(r - 1)]);
        for (int32_t code : named)
          if ((code == 101 && data.cubic.eos != "SRK") || ((code == 102 || code == 124) && data.cubic.eos != "PR"))
            fail(mat, "method code " + std::to_string(code) + " is " +
                          (code == 101 ? "Soave-Redlich-Kwong's" : "Peng-Robinson's") + " equation");
      } else if (kvaldata_desc(md, d, data.block, mat)) {
      } else if (const json* x = member(md, "activity")) {
        data.block = activity_block(*x, d, mat + ".activity");
      } else if (const json* x = member(md, "method")) {
        data.method = pairvirial_desc(*x, mat + ".method");
      } else if (const json* x = member(md, "sour_water")) {
        // The positions are worked out at this moment, so component lists must be read before
        // method sets if list 1 is to apply.
        sourwater_desc(*x, positions(d), data, mat + ".sour_water");
      } else if (const json* x = member(md, "liquid_density")) {
        liqdens_desc(*x, data, mat + ".liquid_density");
      } else if (const json* x = member(md, "block")) {
        // A method set lies outside any case, so there are no stream ids to resolve and null is
        // passed.
        data.block = block(*x, nullptr, mat + ".block");
      } else {
        fail(mat, "an equation of state, a method, sour-water, liquid-density, activity, amine, Henry or 10-psia data or a block is expected");
      }
      m.data.push_back(std::move(data));
    });
    d.methodsets.push_back(std::move(m));
  });
}

void control_items(const json& j, DbDesc& d) {
  each(&j, "control_items",
       [&](const json& x, const std::string& at) { d.controls.push_back(entity(x, at, "record")); });
}

// Must run after the components are read, since their ids supply the default numbers, and before
// positions is used for compositions.
void component_lists(const json& j, DbDesc& d) {
  if (!j.is_object()) fail("component_lists", "an object of lists 1 and 2 is expected");
  std::map<std::string, int32_t> numbers;
  for (std::size_t i = 0; i < d.components.size(); ++i) numbers.emplace(d.components[i].id, static_cast<int32_t>(i + 1));
  // Set even if both lists turn out empty; from here on positions looks at list 1 instead of the
  // described components.
  d.complists = true;
  const std::pair<const char*, std::vector<Component>*> lists[] = {{"1", &d.list1}, {"2", &d.list2}};
  for (const auto& entry : lists) {
    const char* key = entry.first;
    std::vector<Component>* list = entry.second;
    each(member(j, key), std::string("component_lists.") + key, [&](const json& e, const std::string& at) {
      Component c;
      if (const json* x = e.is_string() ? &e : member(e, "id")) c.id = totext(*x, at, 16);
      if (c.id.empty()) fail(at, "a component id is expected");
      const auto it = numbers.find(c.id);
      // The number follows from the id, and a given "number" replaces it. An id that is not among
      // the components can therefore still be listed if it brings its own number.
      if (it != numbers.end()) c.number = it->second;
      if (const json* x = member(e, "number")) c.number = toint(*x, at + ".number");
      // Tested after both sources of the number, so it catches an unknown id without a number as
      // well as a given number of 0 or less.
      if (c.number < 1) fail(at, "a component number is expected for '" + c.id + "'");
      if (const json* x = member(e, "status")) c.status = toint(*x, at + ".status");
      list->push_back(c);
    });
  }
}

// Streams have to be complete before the units are read, because units refer to them by id and
// store their numbers.
void case_entities(const json& c, const DbDesc& d, CaseDesc& cs, const std::string& where) {
  streams(c, d, cs, where);
  StreamNumbers numbers;
  // The number is the index plus 1, so the third stream of the case becomes 3 wherever its id is
  // used.
  for (std::size_t i = 0; i < cs.streams.size(); ++i) numbers.emplace(cs.streams[i].id, static_cast<int32_t>(i + 1));
  std::set<std::string> ids;
  each(member(c, "units"), where + ".units", [&](const json& u, const std::string& at) {
    cs.units.push_back(unit(u, numbers, at));
    // The unit is appended first and its id then read back from the end of the list. Ids are
    // compared within this case only, since the set is local to the call.
    if (!ids.insert(cs.units.back().unit.id).second) fail(at, "unit '" + cs.units.back().unit.id + "' given twice");
  });
  each(member(c, "specs"), where + ".specs",
       [&](const json& x, const std::string& at) { cs.specs.push_back(entity(x, at, "record")); });
  each(member(c, "reaction_sets"), where + ".reaction_sets",
       [&](const json& x, const std::string& at) { cs.reactionsets.push_back(entity(x, at, "block")); });
  each(member(c, "reactions"), where + ".reactions", [&](const json& x, const std::string& at) {
    ReactionDesc r;
    if (!x.is_object()) fail(at, "an object is expected");
    Reaction& y = r.reaction;
    if (const json* v = member(x, "id")) y.id = totext(*v, at + ".id", 12);
    if (y.id.empty()) fail(at, "an id is expected");
    // The name of the set is stored as given and is not looked up among the reaction sets read
    // above.
    if (const json* v = member(x, "set")) y.set = totext(*v, at + ".set", 12);
    if (const json* v = member(x, "status")) y.status = toint(*v, at + ".status");
    if (const json* v = member(x, "word2")) y.word2 = toint(*v, at + ".word2");
    if (const json* v = member(x, "word3")) y.word3 = toint(*v, at + ".word3");
    if (const json* v = member(x, "word4")) y.word4 = toint(*v, at + ".word4");
    // As with the other records, no stream table is passed, so its integer words must be plain
    // numbers.
    if (const json* v = member(x, "record")) r.record = block(*v, nullptr, at + ".record");
    cs.reactions.push_back(std::move(r));
  });
}

}  // namespace dbbuild::descjson
