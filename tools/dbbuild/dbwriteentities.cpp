/*
 * Turns the description of a database into stored blocks and index entries. block_of does the
 * groundwork: it merges values addressed by offset word into their sectors and expands the result
 * to a BlockSpec. write_methods stores such blocks and passes their pointers on to the TH record.
 * The problem and case steps instead work through records in shared state: each checks that the
 * record was not omitted, restores it from mb, runs the writers that fill its open indexes, and
 * saves it back, in that order. A record with nothing to write is left alone.
 */
#include "dbbuild/dbwriteentities.h"
#include "dbbuild/csdata.h"
#include "dbbuild/hscdata.h"

#include <algorithm>
#include <stdexcept>

#include "datamgr/sblayout.h"
#include "dbbuild/components.h"
#include "dbbuild/cubicdata.h"
#include "dbbuild/liqdensdata.h"
#include "dbbuild/sourwater.h"
#include "simdb/probdims.h"
#include "simdb/reccase.h"
#include "simdb/reccomp.h"
#include "simdb/recproblem.h"
#include "simdb/recsr.h"
#include "simdb/recun.h"

namespace dbbuild {

namespace {

// Words per entry in disk pointer and VAT sectors. Keep them equal to the widths lay_block uses in
// entities.cpp, so that the layout tried here is the one made later.
constexpr int32_t kDpWidth = 9, kVatWidth = 4;

// Where the block's directories lie once its sectors are laid out: the
// offset of the directory of each kind and its sector count. The sizes of
// the sectors do not move them, so a layout of the counts alone tells.
struct Directory {
  int32_t dir[datamgr::kSbKinds];
  int32_t n[datamgr::kSbKinds];
};

// Makes a trial layout and reads it back through sbhdr and sbnsect. These take no block argument
// and report the latest layout, so their values are copied out before another layout can be made.
Directory directory(const BlockDesc& d, const std::string& owner) {
  const std::vector<int32_t> dpcodes = d.diskptrs > 0 ? std::vector<int32_t>{d.diskptrs} : std::vector<int32_t>{};
  const std::vector<int32_t> dpwidths(dpcodes.size(), kDpWidth);
  const std::vector<int32_t> vatcodes(static_cast<std::size_t>(d.vat.count), 0);
  const std::vector<int32_t> vatwidths(vatcodes.size(), kVatWidth);
  const std::vector<int32_t> sys(static_cast<std::size_t>(d.system.count), 0),
      ints(static_cast<std::size_t>(d.integer.count), 0), sgl(static_cast<std::size_t>(d.single.count), 0),
      reals(static_cast<std::size_t>(d.real.count), 0);
  const auto n = [](const std::vector<int32_t>& v) { return static_cast<int32_t>(v.size()); };
  datamgr::SbLayout l;
  l.diskptr = {n(dpcodes), dpcodes, dpwidths};
  l.vat = {n(vatcodes), vatcodes, vatwidths};
  l.system = {n(sys), sys, {}};
  l.integer = {n(ints), ints, {}};
  l.single = {n(sgl), sgl, {}};
  l.real = {n(reals), reals, {}};
  int32_t status = 0;
  datamgr::SBMLTF(true, status, l);
  if (status != 0) throw std::invalid_argument(owner + ": block layout refused");
  Directory dir;
  for (int k = 1; k <= datamgr::kSbKinds; ++k) {
    dir.dir[k - 1] = datamgr::sbhdr(14 + k);
    dir.n[k - 1] = datamgr::sbnsect(k);
  }
  return dir;
}

// The sector whose offset word is block word `word` (from 1), among the
// kinds given; 0 when it is none of theirs.
int sector_of(const Directory& d, int32_t word, std::initializer_list<int> kinds, int& kind) {
  const int64_t w = int64_t{word} - 1;  // offset in the block
  for (int k : kinds) {
    // A kind's directory has n other words before its n offset words. With a directory at 50 and n
    // = 3, the offset words lie at offsets 53 to 55, so block word 55 (offset 54) names sector 2.
    const int64_t first = int64_t{d.dir[k - 1]} + d.n[k - 1];
    if (d.n[k - 1] > 0 && w >= first && w < first + d.n[k - 1]) {
      kind = k;
      return static_cast<int>(w - first + 1);
    }
  }
  return 0;
}

// The sectors of one kind, each as long as its highest element given (a
// whole number of entries of width), filled with fill elsewhere.
template <class T>
std::vector<std::vector<T>> expand(const SectorSet<T>& set, T fill, std::size_t width = 1) {
  std::vector<std::vector<T>> out(static_cast<std::size_t>(set.count));
  for (const auto& [n, values] : set.values) {
    // A sector without values stays empty and so gets size code 0 when the block is laid out.
    if (values.empty()) continue;
    std::size_t size = static_cast<std::size_t>(values.rbegin()->first);
    // Rounds up to whole entries: highest element 6 with width 4 gives (6 + 3) / 4 * 4 = 8.
    size = (size + width - 1) / width * width;
    auto& sector = out[static_cast<std::size_t>(n - 1)];
    sector.assign(size, fill);
    for (const auto& [k, v] : values) sector[static_cast<std::size_t>(k - 1)] = v;
  }
  return out;
}

// The components of component list 1 in order: the constants of the
// component vector.
std::vector<ComponentDesc> vector_components(const DbDesc& d) {
  // Without component lists the vector is simply the described components. With them, list 1 sets
  // the order, and a component listed twice contributes its constants twice.
  if (!d.complists) return d.components;
  std::vector<ComponentDesc> out;
  for (const Component& c : d.list1) {
    if (c.number < 1 || c.number > static_cast<int32_t>(d.components.size())) {
      throw std::invalid_argument("component " + c.id + " of list 1 names no component's constants");
    }
    out.push_back(d.components[static_cast<std::size_t>(c.number - 1)]);
  }
  return out;
}

// True for a stream given by its id and status alone.
bool bare(const Stream& s) {
  return s.description.empty() && s.ints.empty() && s.reals.empty() && s.total.empty() && s.vapour.empty() &&
         s.liquid.empty() && s.solid.empty() && s.subrecords.empty();
}

void need(const std::set<std::string>& omit, const char* record, const char* what) {
  if (omit.contains(record)) throw std::invalid_argument(std::string(what) + " need the record " + record);
}

template <class D, class E, class Make>
std::vector<E> entities(const std::vector<D>& list, Make make) {
  std::vector<E> out;
  for (const D& x : list) out.push_back(make(x));
  return out;
}

// Specifications, control items or reaction sets (what) with their records laid out.
std::vector<Entity> status_entities(const std::vector<EntityDesc>& list, const std::string& what) {
  return entities<EntityDesc, Entity>(list, [&](const EntityDesc& x) {
    Entity e = x.entity;
    e.record = block_of(x.record, what + " " + e.id);
    return e;
  });
}

}  // namespace

BlockSpec block_of(const BlockDesc& desc, const std::string& owner) {
  SectorSet<int32_t> system = desc.system, integer = desc.integer;
  SectorSet<double> real = desc.real;
  if (!desc.at.empty()) {
    const Directory dir = directory(desc, owner);
    for (const OffsetValues& o : desc.at) {
      int kind = 0;
      // An integer value may belong to a SYSTEM or an INTEGER sector, so both directories are
      // searched and kind tells which set receives it.
      const int n = o.real ? sector_of(dir, o.word, {datamgr::kSbReal}, kind)
                           : sector_of(dir, o.word, {datamgr::kSbSystem, datamgr::kSbInteger}, kind);
      if (n == 0) {
        throw std::invalid_argument(owner + ": block word " + std::to_string(o.word) + " is not the offset word of " +
                                    (o.real ? "a REAL sector" : "an INTEGER or SYSTEM sector"));
      }
      if (o.real) {
        // Assigned on top of the values given by sector, so for the same element the one addressed
        // by offset word wins. An element beyond the sector's current end makes it longer.
        for (const auto& [k, v] : o.reals) real.values[n][k] = v;
      } else {
        auto& set = kind == datamgr::kSbSystem ? system : integer;
        for (const auto& [k, v] : o.ints) set.values[n][k] = v;
      }
    }
  }
  BlockSpec b;
  b.diskptrs = desc.diskptrs;
  // A child resolves its offset words against its own layout, not its parent's, but its errors
  // carry the parent's owner name.
  for (const BlockDesc& child : desc.blocks) b.blocks.push_back(block_of(child, owner));
  b.vat = expand(desc.vat, 0, kVatWidth);
  b.system = expand(system, 0);
  b.integer = expand(integer, 0);
  b.single = expand(desc.single, 0.0f);
  b.real = expand(real, kDescRealMissing);
  return b;
}

void write_methods(std::span<int32_t> mb, const DbDesc& desc) {
  std::vector<MethodSetDesc> sets;
  for (const MethodSetSpec& m : desc.methodsets) {
    MethodSetDesc s = m.set;
    for (const MethodDataDesc& data : m.data) {
      // The first case that holds decides, so a sourwater value other than 0 wins over any method
      // code. Code 126 goes to hsc_method_data unless is_cs_code claims it first; other nonzero
      // codes end at pairvirial_method_data, and code 0 takes the block as described.
      const BlockSpec b =
          data.sourwater != 0       ? sourwater_method_data(data.sourwater, vector_components(desc), data.sourpositions)
          : data.liqdens != 0       ? liqdens_method_data(data.liqdens, data.liqdenskeys, vector_components(desc))
          : !data.cubic.eos.empty() ? cubic_method_data(data.cubic, vector_components(desc))
          : is_cs_code(data.method.code) ? cs_method_data(data.method, vector_components(desc))
          : data.method.code >= 125 && data.method.code <= 128
              ? hsc_method_data(data.method, vector_components(desc).size(), desc.methodsdir)
          : data.method.code != 0 ? pairvirial_method_data(data.method, vector_components(desc), desc.methodsdir)
                                  : block_of(data.block, "method set " + s.name);
      // Stored once, with the one pointer shared by every record number listed. This has to happen
      // before write_th_record, which receives only the pointers.
      const datamgr::BLOCKPTR p = write_block(b);
      for (int r : data.records) s.mddir[r] = p;
    }
    sets.push_back(std::move(s));
  }
  write_th_record(mb, desc.th, sets);
}

void write_problem_entities(std::span<int32_t> mb, const DbDesc& desc) {
  if (desc.complists) {
    need(desc.omit, "CO", "component lists");
    simdb::CORESTORE(mb, 0);
    write_component_lists(desc.list1, desc.list2);
    simdb::COSAVE(mb);
  }
  if (!desc.controls.empty()) {
    need(desc.omit, "NC", "control items");
    simdb::NCRESTORE(mb, 0);
    write_control_items(status_entities(desc.controls, "control item"));
    simdb::NCSAVE(mb);
  }
}

void write_case_entities(std::span<int32_t> mb, const CaseDesc& c, const DbDesc& desc) {
  // PROBDIMS is shared state, so it is set from the description before any writer of the case
  // runs.
  const std::vector<int32_t> dims = probdims_of(desc);
  std::copy(dims.begin(), dims.end(), simdb::PROBDIMS.word);
  if (!std::all_of(c.streams.begin(), c.streams.end(), bare)) {
    need(c.omit, "SR", "streams");
    simdb::SRRESTORE(mb, 0);
    // i counts the bare streams too, because they have index entries: if the first stream is bare,
    // the second (i = 1) must still come back as entry 2.
    for (std::size_t i = 0; i < c.streams.size(); ++i) {
      if (bare(c.streams[i])) continue;
      // The index holds every stream already: the writer finds its entry.
      if (write_stream(c.streams[i]) != static_cast<int32_t>(i + 1)) {
        throw std::logic_error("stream " + c.streams[i].id + " is not entry " + std::to_string(i + 1));
      }
    }
    simdb::SRSAVE(mb);
  }
  if (!c.units.empty()) {
    need(c.omit, "UN", "units");
    simdb::UNRESTORE(mb, 0);
    write_units(entities<UnitDesc, Unit>(c.units, [](const UnitDesc& x) {
      Unit u = x.unit;
      u.data = block_of(x.data, "unit " + u.id);
      return u;
    }));
    simdb::UNSAVE(mb);
  }
  if (!c.specs.empty()) {
    need(c.omit, "VS", "specifications");
    simdb::VSRESTORE(mb, 0);
    write_specs(status_entities(c.specs, "specification"));
    simdb::VSSAVE(mb);
  }
  // Reaction sets and reactions live in the same record, so either kind alone is enough to open
  // it, and one restore and save cover both.
  if (!c.reactionsets.empty() || !c.reactions.empty()) {
    need(c.omit, "RX", "reactions");
    simdb::RXRESTORE(mb, 0);
    write_reaction_sets(status_entities(c.reactionsets, "reaction set"));
    write_reactions(entities<ReactionDesc, Reaction>(c.reactions, [](const ReactionDesc& x) {
      Reaction r = x.reaction;
      r.record = block_of(x.record, "reaction " + r.id);
      return r;
    }));
    simdb::RXSAVE(mb);
  }
}

}  // namespace dbbuild
