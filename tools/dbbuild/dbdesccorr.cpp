// The description's "correlations": data sets of temperature-dependent
// correlations, given entry by entry or taken from the correlation data
// file by the components' library keys.
#include <filesystem>
#include <set>

#include "dbbuild/correlations.h"
#include "dbbuild/dbdesccorr.h"
#include "dbbuild/dbdescentities.h"

namespace dbbuild::descjson {

namespace {

// Component number (from 1) of an id.
int32_t componentnumber(const json& j, const DbDesc& d, const std::string& where) {
  // The number comes from the position in d.components, so the order of that vector fixes it: with
  // components A and B, the id "B" gives 2. Ids must match exactly, and an unknown one ends in
  // fail with the path in where.
  const std::string id = totext(j, where, 16);
  for (std::size_t i = 0; i < d.components.size(); ++i) {
    if (d.components[i].id == id) return static_cast<int32_t>(i + 1);
  }
  fail(where, "no component '" + id + "'");
}

// A JSON string becomes the coefficient's rule and anything else goes through toreal as its value,
// so only one of the two fields is set here. The rule's text is stored without being checked
// against known rules.
CorrCoef coefficient(const json& j, const std::string& where) {
  CorrCoef c;
  if (j.is_string()) {
    c.rule = totext(j, where, 32);
  } else {
    c.value = toreal(j, where);
  }
  return c;
}

// Only the component is required. Each other key overwrites its CorrEntry field when present, so
// an absent key leaves the default of the type.
CorrEntry entry(const json& j, const DbDesc& d, const std::string& where) {
  if (!j.is_object()) fail(where, "an object is expected");
  CorrEntry e;
  const json* c = member(j, "component");
  if (c == nullptr) fail(where, "an entry names its component");
  e.component = componentnumber(*c, d, where + ".component");
  if (const json* x = member(j, "form")) e.form = toint(*x, where + ".form");
  if (const json* x = member(j, "code")) e.rawcode = toint(*x, where + ".code");
  if (const json* x = member(j, "unit")) {
    const std::string u = totext(*x, where + ".unit", 1);
    // The letter is case-sensitive: "K" is accepted and "k" is refused.
    if (u.empty() || std::string("KCRF").find(u[0]) == std::string::npos) fail(where + ".unit", "K, C, R or F");
    e.unit = u[0];
  }
  if (const json* x = member(j, "log")) e.logbase = toint(*x, where + ".log");
  if (const json* x = member(j, "basis")) e.basis = toint(*x, where + ".basis");
  if (const json* x = member(j, "factor")) e.factor = toreal(*x, where + ".factor");
  if (const json* x = member(j, "aux")) e.aux = toreal(*x, where + ".aux");
  if (const json* x = member(j, "tmin")) e.tmin = toreal(*x, where + ".tmin");
  if (const json* x = member(j, "tmax")) e.tmax = toreal(*x, where + ".tmax");
  if (const json* x = member(j, "grid")) e.grid = toint(*x, where + ".grid");
  if (const json* x = member(j, "coefficients")) {
    if (!x->is_array()) fail(where + ".coefficients", "an array is expected");
    for (std::size_t i = 0; i < x->size(); ++i) {
      // Coefficients keep the order of the array, and numbers and rule names may be mixed within
      // it.
      e.coef.push_back(coefficient((*x)[i], where + ".coefficients[" + std::to_string(i) + "]"));
    }
  }
  if (const json* x = member(j, "bounds")) {
    // The flag records that the key was given, separately from the values read into atbounds.
    e.bounds = true;
    realwords(*x, e.atbounds, where + ".bounds");
  }
  return e;
}

// The row of a key and type, with the tie entries of its rule.
CorrEntry libraryrow(const CorrTable& table, const std::string& key, int32_t type, const std::string& where) {
  const auto row = table.find({key, type});
  if (row == table.end()) fail(where, "the correlation data file has no type " + std::to_string(type) + " for '" + key + "'");
  // This is a copy, so the tie entries added here and the component number set later by the caller
  // do not alter the shared table.
  CorrEntry e = row->second;
  if (!e.coef.empty() && e.coef.front().rule == "tie@tb") {
    // The liquid enthalpy meets the ideal gas less the heat of vaporization.
    e.tie = {libraryrow(table, key, 110, where), libraryrow(table, key, 903, where)};
  }
  return e;
}

}  // namespace

// The library key of each component (empty when it names none).
std::vector<std::string> librarykeys(const json& whole, std::size_t n) {
  // The result has n places whatever the description holds, so callers can index it by component.
  // Keys are matched by position in the "components" array, not by id.
  std::vector<std::string> keys(n);
  const json* list = member(whole, "components");
  if (list == nullptr || !list->is_array()) return keys;
  for (std::size_t i = 0; i < list->size() && i < n; ++i) {
    if (const json* x = member((*list)[i], "library"); x != nullptr && x->is_string()) keys[i] = x->get<std::string>();
  }
  return keys;
}

// Each element of the array yields one CorrSet per data type it names. With types [110, 903] and
// two entries, two sets are appended, each with its own copy of both entries.
void correlations(const json& j, const json& whole, DbDesc& d, const std::string& componentfile) {
  if (!j.is_array()) fail("correlations", "an array is expected");
  // The pairs of type and set are collected over the whole array, so a repeat is caught between
  // elements as well as inside one.
  std::set<std::pair<int32_t, int32_t>> seen;
  CorrTable table;
  // The correlation data file is read at most once, when the first element asks for it; a
  // description with no such element needs no component data file.
  bool tableread = false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = "correlations[" + std::to_string(i) + "]";
    const json& s = j[i];
    if (!s.is_object()) fail(at, "an object is expected");
    int32_t set = 1;
    if (const json* x = member(s, "set")) set = toint(*x, at + ".set");
    // "type" and "types" may be given together; the single one comes first.
    std::vector<int32_t> types;
    if (const json* x = member(s, "type")) types.push_back(toint(*x, at + ".type"));
    if (const json* x = member(s, "types")) {
      if (!x->is_array()) fail(at + ".types", "an array is expected");
      for (const json& t : *x) types.push_back(toint(t, at + ".types"));
    }
    if (types.empty()) fail(at, "a data type is expected");
    const json* library = member(s, "library");
    // Only the boolean true selects the file. False or a value of another kind counts as not
    // asking for it.
    const bool fromfile = library != nullptr && library->is_boolean() && library->get<bool>();
    if (fromfile && !tableread) {
      if (componentfile.empty()) fail(at + ".library", "no component data file, so no correlation data file");
      // The file is sought in the component file's directory: data/components.tsv leads to
      // data/correlations.tsv.
      table = read_correlation_file((std::filesystem::path(componentfile).parent_path() / "correlations.tsv").string());
      tableread = true;
    }
    for (int32_t type : types) {
      if (!seen.insert({type, set}).second) fail(at, "type " + std::to_string(type) + " given twice for its set");
      CorrSet cs;
      cs.type = type;
      cs.set = set;
      if (fromfile) {
        const std::vector<std::string> keys = librarykeys(whole, d.components.size());
        for (std::size_t c = 0; c < keys.size(); ++c) {
          // The library form covers all components of the description, so one without a key stops
          // the reading instead of being left out.
          if (keys[c].empty()) fail(at, "component '" + d.components[c].id + "' names no library entry");
          CorrEntry e = libraryrow(table, keys[c], type, at);
          // The row is found by library key, so the component number of this description has to be
          // put in afterwards.
          e.component = static_cast<int32_t>(c + 1);
          cs.entries.push_back(e);
        }
      }
      if (const json* x = member(s, "grids")) {
        if (!x->is_array()) fail(at + ".grids", "an array of grids is expected");
        for (const json& g : *x) {
          // The vector is sized before the call so that realwords has a place for each value of
          // the array.
          std::vector<double> grid(g.is_array() ? g.size() : 0);
          realwords(g, grid, at + ".grids");
          cs.grids.push_back(grid);
        }
      }
      // Entries given here follow those taken from the file and do not replace them.
      if (const json* x = member(s, "entries")) {
        if (!x->is_array()) fail(at + ".entries", "an array is expected");
        for (std::size_t k = 0; k < x->size(); ++k) {
          cs.entries.push_back(entry((*x)[k], d, at + ".entries[" + std::to_string(k) + "]"));
        }
      }
      d.correlations.push_back(cs);
    }
  }
}

}  // namespace dbbuild::descjson
