// The description's cubic equation-of-state data of a method-data entry:
// the equation, the method code, the critical constants of the equation,
// the binary interaction parameters (by component ids, or the published
// table data/cubic_kij.tsv by the components' library keys) and the
// designated components of code 122.
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "dbbuild/cubicdata.h"
#include "dbbuild/dbdescentities.h"

namespace dbbuild::descjson {

namespace {

// Numbers count from 1 in the order of d.components. They key the kij map and fill the designated
// list, so both depend on that order.
int componentnumber(const std::string& id, const DbDesc& d, const std::string& where) {
  for (std::size_t i = 0; i < d.components.size(); ++i)
    if (d.components[i].id == id) return static_cast<int>(i + 1);
  fail(where, "no component '" + id + "'");
}

}  // namespace

// The caller must have found "eos" in md, because the member pointer is dereferenced without a
// test. Optional keys that are absent leave the defaults of CubicSpec.
CubicSpec cubic_spec(const json& md, const json& whole, const DbDesc& d, const std::string& componentfile,
                     const std::string& where) {
  CubicSpec c;
  c.eos = totext(*member(md, "eos"), where + ".eos", 8);
  if (c.eos != "PR" && c.eos != "SRK") fail(where + ".eos", "PR or SRK is expected");
  if (const json* x = member(md, "code")) {
    c.code = toint(*x, where + ".code");
    // The check applies only to a code that is given; without the key the default stays.
    const int32_t codes[] = {101, 102, 108, 111, 114, 116, 117, 121, 122, 124, 502, 503, 510, 511, 512};
    if (std::find(std::begin(codes), std::end(codes), c.code) == std::end(codes))
      fail(where + ".code", "a cubic method code with stored pair data is expected");
  }
  if (const json* x = member(md, "omega_a")) c.omegaa = toreal(*x, where + ".omega_a");
  if (const json* x = member(md, "omega_b")) c.omegab = toreal(*x, where + ".omega_b");
  if (const json* x = member(md, "kij")) {
    const std::string at = where + ".kij";
    if (x->is_string()) {
      if (x->get<std::string>() != "library") fail(at, "\"library\" or an object of pairs is expected");
      if (componentfile.empty()) fail(at, "no component data file, so no interaction parameter file");
      // The equation is passed along, so the table read is the one for PR or for SRK.
      const auto table = read_kij_file(
          (std::filesystem::path(componentfile).parent_path() / "cubic_kij.tsv").string(), c.eos);
      const std::vector<std::string> keys = librarykeys(whole, d.components.size());
      // With m below q each pair is visited once: three components give (1,2), (1,3) and (2,3).
      for (std::size_t q = 0; q < keys.size(); ++q)
        for (std::size_t m = 0; m < q; ++m) {
          // The keys are looked up with the lower component number first. A pair that the table
          // does not hold gets no entry and is no error.
          const auto row = table.find({keys[m], keys[q]});
          if (row != table.end()) c.kij[{static_cast<int>(m + 1), static_cast<int>(q + 1)}] = row->second;
        }
    } else if (x->is_object()) {
      for (const auto& [pair, value] : x->items()) {
        // The first slash divides the pair, so "A/B/C" is read as "A" and "B/C".
        const std::size_t slash = pair.find('/');
        if (slash == std::string::npos) fail(at, "pairs are given as \"ID1/ID2\"");
        int m = componentnumber(pair.substr(0, slash), d, at + "." + pair);
        int q = componentnumber(pair.substr(slash + 1), d, at + "." + pair);
        if (m == q) fail(at + "." + pair, "a pair of two components is expected");
        // Pairs are stored with the lower number first, as in the library branch. With A as 1 and
        // B as 2, "B/A" is stored under {1, 2}.
        if (m > q) std::swap(m, q);
        c.kij[{m, q}] = toreal(value, at + "." + pair);
      }
    } else {
      fail(at, "\"library\" or an object of pairs is expected");
    }
  }
  if (const json* x = member(md, "designated")) {
    // This test needs the code read above, so the order of the two steps matters.
    if (c.code != 122) fail(where + ".designated", "designated components belong to code 122");
    if (!x->is_array()) fail(where + ".designated", "an array of component ids is expected");
    for (const json& id : *x)
      c.designated.push_back(componentnumber(totext(id, where + ".designated", 16), d, where + ".designated"));
  }
  return c;
}

}  // namespace dbbuild::descjson
