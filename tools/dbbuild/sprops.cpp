/*
 * Reads lists of special properties from JSON and writes them as one block with a data sub-block
 * for each entry that has data. sprops_desc turns the list into descriptions, and write_sprops
 * lays out the block, fills its words by position and has write_data store the sub-blocks while
 * the block is still in core. Words are reached through the library's shared pointers, so each
 * layout call must come before the filling and each write call after it.
 */
#include "dbbuild/sprops.h"

#include <stdexcept>

#include "datamgr/coremem.h"
#include "datamgr/workarray.h"
#include "dbbuild/dbdescentities.h"
#include "streamprops/spropblocks.h"
#include "streamprops/spropstore.h"

namespace dbbuild {

namespace {

using datamgr::iw;
using streamprops::sproptr;

int32_t count(std::size_t n) { return static_cast<int32_t>(n); }

// Writes the data sub-block of the entry at position pos of the block at bhandle.
void write_data(int32_t kind, const SpropDesc& d, int32_t pos, int32_t blen, int32_t bhandle) {
  int32_t len = 0, handle = streamprops::kSpEmpty, ierr = 0;
  // Mode 0 lays out the sub-block for these list lengths; the loops below rely on that room. Mode
  // 2 further down writes it.
  streamprops::SPROPDATAIO(0, count(d.ints.size()), count(d.constants.size()), count(d.values.size()),
                           count(d.extra.size()), count(d.second.size()), kind, len, handle, blen, bhandle, pos, ierr);
  if (ierr != 0) throw std::runtime_error("no core for a special-property data block");
  const int w = streamprops::spdataword(kind);
  iw(int64_t{sproptr(w)} + 1) = count(d.ints.size());
  iw(int64_t{sproptr(w)} + 3) = count(d.extra.size());
  // Words count from 1, so element 0 goes to word 1. The cast makes the address sum 64-bit.
  for (std::size_t i = 0; i < d.ints.size(); ++i) iw(int64_t{sproptr(w + 1)} + count(i) + 1) = d.ints[i];
  // This order is that of the REAL sectors 1 to 4, not that of the members in SpropDesc; changing
  // it would put values in the wrong sector.
  const std::vector<double>* columns[4] = {&d.constants, &d.values, &d.extra, &d.second};
  for (int s = 0; s < 4; ++s) {
    for (std::size_t i = 0; i < columns[s]->size(); ++i)
      datamgr::set_dw(int64_t{sproptr(w + 2 + s)} + count(i) + 1, (*columns[s])[i]);
  }
  streamprops::SPROPDATAIO(2, 0, 0, 0, 0, 0, kind, len, handle, blen, bhandle, pos, ierr);
  datamgr::CMFREI(handle);
}

}  // namespace

void write_sprops(int32_t kind, const std::vector<SpropDesc>& props, int32_t capacity, int32_t handle) {
  if (props.empty()) return;
  // A copy taken before the layout calls, put back only after the last use of sproptr.
  const streamprops::SpropPtrs saved = streamprops::SPROPPTRS;
  int32_t numsp = count(props.size()), blen = 0, bhandle = streamprops::kSpEmpty, ierr = 0;
  streamprops::SSPPTR(numsp, kind, 0, blen, bhandle, capacity, handle, ierr);
  if (ierr != 0) throw std::runtime_error("no core for a special-property block");
  const int w = streamprops::spblockword(kind);
  for (std::size_t k = 0; k < props.size(); ++k) {
    const SpropDesc& d = props[k];
    // The position is the place in the list, not the property number: property 40 listed first
    // stands at position 1.
    const int32_t pos = count(k) + 1;
    iw(int64_t{sproptr(w + 1)} + pos) = d.property;
    iw(int64_t{sproptr(w + 2)} + pos) = d.method;
    iw(int64_t{sproptr(w + 3)} + pos) = d.basis;
    datamgr::set_dw(int64_t{sproptr(w + 8)} + pos, d.r1);
    datamgr::set_dw(int64_t{sproptr(w + 9)} + pos, d.r2);
    if (!d.nodata) write_data(kind, d, pos, blen, bhandle);
  }
  // Comes after the loop because mode 2 writes the block, with the entries' words as they are by
  // then.
  streamprops::SSPPTR(numsp, kind, 2, blen, bhandle, capacity, handle, ierr);
  datamgr::CMFREI(bhandle);
  streamprops::SPROPPTRS = saved;
}

// Only "property" is required; an absent key leaves the default of SpropDesc, such as method 372
// or an empty list. List lengths are not compared with the number of components, and repeated
// properties are kept as separate entries.
std::vector<SpropDesc> sprops_desc(const nlohmann::json& j, int32_t kind, const std::string& where) {
  using namespace descjson;
  if (!j.is_array()) fail(where, "an array of properties is expected");
  const int32_t limit = kind == 1 ? 90 : 60;
  std::vector<SpropDesc> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& p = j[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    SpropDesc d;
    const json* number = member(p, "property");
    // fail must not return, since number is dereferenced next.
    if (number == nullptr) fail(at, "a property number is expected");
    d.property = toint(*number, at + ".property");
    if (d.property < 1 || d.property > limit) fail(at + ".property", "properties 1 to " + std::to_string(limit));
    if (const json* x = member(p, "method")) d.method = toint(*x, at + ".method");
    if (const json* x = member(p, "basis")) d.basis = toint(*x, at + ".basis");
    if (const json* x = member(p, "r1")) d.r1 = toreal(*x, at + ".r1");
    if (const json* x = member(p, "r2")) d.r2 = toreal(*x, at + ".r2");
    const auto reals = [&](const char* key, std::vector<double>& v) {
      if (const json* x = member(p, key)) {
        if (!x->is_array()) fail(at + "." + key, "an array is expected");
        for (std::size_t k = 0; k < x->size(); ++k) v.push_back(toreal((*x)[k], at + "." + key));
      }
    };
    reals("values", d.values);
    reals("second", d.second);
    reals("constants", d.constants);
    reals("extra", d.extra);
    if (const json* x = member(p, "ints")) {
      if (!x->is_array()) fail(at + ".ints", "an array is expected");
      for (std::size_t k = 0; k < x->size(); ++k) d.ints.push_back(toint((*x)[k], at + ".ints"));
    }
    // A value that is not a boolean raises the JSON library's own type error, without the path
    // that fail would give.
    if (const json* x = member(p, "no_data")) d.nodata = x->get<bool>();
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace dbbuild
